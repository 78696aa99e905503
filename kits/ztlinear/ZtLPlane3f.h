#ifndef ZTLINEAR_ZTLPLANE3F_H
#define ZTLINEAR_ZTLPLANE3F_H

/// \file
/// A plane n . p = d with a unit normal n. DistanceFromPlane(q) = n . q - d is
/// the signed distance of q, positive on the side the normal points to.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec3f.h"
/// A plane n . p = d with a unit normal n. DistanceFromPlane(q) = n . q - d
/// is the signed distance of q, positive on the side the normal points to.
class ZTLINEAR_EXPORT ZtLPlane3f
{
public:
    /// The plane z = 0 with normal (0, 0, 1).
    ZtLPlane3f()
        : normal_(0.0, 0.0, 1.0),
          distance_(0.0)
    {
    }
    /// The plane through point with the direction of normal (made unit length).
    /// A zero normal stays zero and gives d = 0: every point is at distance 0.
    ZtLPlane3f(const ZtLVec3f& normal, const ZtLPos3f& point) { SetValue(normal, point); }
    /// The plane n . p = distance, n the direction of normal. When normal is not
    /// unit length, distance is scaled with it so that the same points satisfy
    /// the equation. A zero normal stays zero and gives d = 0.
    ZtLPlane3f(const ZtLVec3f& normal, double distance) { SetValue(normal, distance); }

    /// As the constructor from a normal and a point.
    void SetValue(const ZtLVec3f& normal, const ZtLPos3f& point)
    {
        normal_ = normal;
        normal_.Normalize();
        distance_ = normal_.Dot(ZtLVec3f(point));
    }
    /// As the constructor from a normal and a distance.
    void SetValue(const ZtLVec3f& normal, double distance)
    {
        normal_ = normal;
        double len = normal_.Normalize();
        distance_ = len > 0.0 ? distance / len : 0.0;
    }

    /// The unit normal n (zero for a degenerate plane).
    const ZtLVec3f& GetNormal() const { return normal_; }
    /// d: the signed distance of the plane from the origin along n.
    double GetDistance() const { return distance_; }
    /// n . q - d: the signed distance of q, positive on the side n points to.
    double DistanceFromPlane(const ZtLPos3f& q) const
    {
        return normal_.Dot(ZtLVec3f(q)) - distance_;
    }
    /// Non-zero when q lies strictly on the side the normal points to.
    int IsInHalfSpace(const ZtLPos3f& q) const { return DistanceFromPlane(q) > 0.0; }
    /// The foot of the perpendicular from q.
    ZtLPos3f Project(const ZtLPos3f& q) const { return q - normal_ * DistanceFromPlane(q); }

private:
    ZtLVec3f normal_;
    double distance_;
};

/// Exact comparison of the normal and the distance.
inline bool operator==(const ZtLPlane3f& a, const ZtLPlane3f& b)
{
    return a.GetNormal() == b.GetNormal() && a.GetDistance() == b.GetDistance();
}
/// Exact comparison of the normal and the distance.
inline bool operator!=(const ZtLPlane3f& a, const ZtLPlane3f& b) { return !(a == b); }

#endif
