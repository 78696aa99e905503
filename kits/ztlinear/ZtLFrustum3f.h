#ifndef ZTLINEAR_ZTLFRUSTUM3F_H
#define ZTLINEAR_ZTLFRUSTUM3F_H

/// \file
/// A viewing frustum: a view volume described in its own local frame, and a
/// placement of that frame in the world.
///
/// Local frame: the apex (eye) at the origin, looking along -Z, +Y up, +X
/// right. The volume spans left..right and bottom..top (on the near plane for
/// a perspective frustum, everywhere for an orthographic one) and the
/// distances near..far along the view axis, i.e. local z from -near to -far.
///
/// Placement: Rotate(M) carries the frame by M about the world origin (row
/// vectors: a local point p lies at p * M), Translate(v) moves it by v. A
/// point of the placed frustum in world coordinates is p_local * O + origin,
/// with O = GetOrientation() and origin = GetOrigin().
///
/// GetMatrix() maps world coordinates to normalised device coordinates:
/// x from -1 (left) to 1 (right), y from -1 (bottom) to 1 (top) and z from
/// -1 (near plane) to 1 (far plane), with the perspective division that the
/// point-times-ZtLMatrix4f operator performs. ProjectClipPointToDist is its
/// inverse for a given distance: it gives the point, in the same (placed)
/// coordinates, that maps to the given NDC x, y and lies at the given distance
/// along the view axis. For a frustum that has not been placed these are the
/// local coordinates.

#include <cmath>

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec2f.h"
#include "ztlinear/ZtLVec3f.h"
/// A viewing frustum: a view volume described in its own local frame, and a
/// placement of that frame in the world.  Local frame: the apex (eye) at the
/// origin, looking along -Z, +Y up, +X right. The volume spans left..right
/// and bottom..top (on the near plane for a perspective frustum, everywhere
/// for an orthographic one) and the distances near..far along the view axis,
/// i.e. local z from -near to -far.  Placement: Rotate(M) carries the frame
/// by M about the world origin (row vectors: a local point p lies at p * M),
/// Translate(v) moves it by v. A point of the placed frustum in world
/// coordinates is p_local * O + origin, with O = GetOrientation() and origin
/// = GetOrigin().  GetMatrix() maps world coordinates to normalised device
/// coordinates: x from -1 (left) to 1 (right), y from -1 (bottom) to 1 (top)
/// and z from -1 (near plane) to 1 (far plane), with the perspective division
/// that the point-times-ZtLMatrix4f operator performs. ProjectClipPointToDist
/// is its inverse for a given distance: it gives the point, in the same
/// (placed) coordinates, that maps to the given NDC x, y and lies at the
/// given distance along the view axis. For a frustum that has not been placed
/// these are the local coordinates.
class ZTLINEAR_EXPORT ZtLFrustum3f
{
public:
    /// Kind of projection.
    enum Type
    {
        TYPE_PERSPECTIVE = 0,  ///< rays through the apex
        TYPE_ORTHOGRAPHIC = 1  ///< parallel rays along the view axis
    };

    /// A perspective frustum with a quarter-turn vertical angle, aspect 1, near
    /// 1, far 10 (left -1, right 1, bottom -1, top 1), not placed.
    ZtLFrustum3f()
        : type_(TYPE_PERSPECTIVE),
          left_(-1.0),
          right_(1.0),
          bottom_(-1.0),
          top_(1.0),
          near_(1.0),
          far_(10.0),
          orientation_(),
          origin_()
    {
    }

    /// A symmetric perspective frustum: fullVerticalAngle is the full vertical
    /// view angle (radians), aspect the width divided by the height. top =
    /// near * tan(angle / 2), right = top * aspect. Resets the placement.
    /// The values are not checked; see GetMatrix for degenerate volumes.
    void MakePerspective(double fullVerticalAngle, double aspect, double nearDist, double farDist);
    /// type 1 (TYPE_ORTHOGRAPHIC) is orthographic, any other value perspective.
    /// Resets the placement. The values are stored unchanged.
    void SetValue(int type, double left, double right, double bottom, double top, double nearDist,
                  double farDist);

    /// Places the frustum: carries it by m about the world origin (its origin
    /// and its orientation both turn).
    void Rotate(const ZtLMatrix3f& m);
    /// Places the frustum: carries it by m about the world origin (its origin
    /// and its orientation both turn).
    void Rotate(const ZtLRotation3f& r) { Rotate(ZtLMatrix3f(r)); }
    /// Moves the frustum's origin by v.
    void Translate(const ZtLVec3f& v) { origin_ += v; }

    /// World to NDC (see the top of this header). A degenerate volume (left ==
    /// right, bottom == top, near == far, or a perspective near of 0) gives the
    /// identity.
    ZtLMatrix4f GetMatrix() const;

    /// The point at distance dist along the view axis that the frustum shows at
    /// the screen position screen (fractions: (0, 0) lower left, (1, 1) upper
    /// right). Same as ProjectClipPointToDist(2 * screen - 1, dist).
    ZtLPos3f ProjectPointToDist(const ZtLPos2f& screen, double dist) const;
    /// The point at distance dist along the view axis that the frustum shows at
    /// the NDC position clip (-1..1 in x and y). Perspective: local
    /// (X * dist / near, Y * dist / near, -dist) with X, Y the point of the near
    /// rectangle at clip; a perspective near of 0 gives the axis point
    /// (0, 0, -dist). Orthographic: local (X, Y, -dist). Returned in placed
    /// coordinates.
    ZtLPos3f ProjectClipPointToDist(const ZtLPos2f& clip, double dist) const;

    Type GetType() const { return type_; }  ///< The kind of projection.
    /// Non-zero for an orthographic frustum.
    int IsOrthographic() const { return type_ == TYPE_ORTHOGRAPHIC; }
    /// Left edge of the volume, local x (on the near plane in perspective).
    double GetLeft() const { return left_; }
    /// Right edge of the volume, local x (on the near plane in perspective).
    double GetRight() const { return right_; }
    /// Bottom edge of the volume, local y (on the near plane in perspective).
    double GetBottom() const { return bottom_; }
    /// Top edge of the volume, local y (on the near plane in perspective).
    double GetTop() const { return top_; }
    double GetNear() const { return near_; }  ///< Distance of the near plane along the view axis.
    double GetFar() const { return far_; }    ///< Distance of the far plane along the view axis.
    /// The placement's orientation O (the identity until placed).
    const ZtLMatrix3f& GetOrientation() const { return orientation_; }
    /// The placement's origin (the world origin until placed).
    const ZtLPos3f& GetOrigin() const { return origin_; }
    /// The placed view axis: (0, 0, -1) * orientation.
    ZtLVec3f GetViewDirection() const { return ZtLVec3f(0.0, 0.0, -1.0) * orientation_; }

    /// Exact comparison of the type, the six bounds and the placement.
    friend bool operator==(const ZtLFrustum3f& a, const ZtLFrustum3f& b)
    {
        return a.type_ == b.type_ && a.left_ == b.left_ && a.right_ == b.right_ &&
               a.bottom_ == b.bottom_ && a.top_ == b.top_ && a.near_ == b.near_ &&
               a.far_ == b.far_ && a.orientation_ == b.orientation_ && a.origin_ == b.origin_;
    }

private:
    Type type_;
    double left_, right_, bottom_, top_, near_, far_;
    ZtLMatrix3f orientation_;
    ZtLPos3f origin_;
};

/// Exact comparison of the type, the six bounds and the placement.
inline bool operator!=(const ZtLFrustum3f& a, const ZtLFrustum3f& b) { return !(a == b); }

/// Building, placing and the world-to-NDC matrix, inline: the camera
/// projects boxes on the per-event paths.
inline void ZtLFrustum3f::MakePerspective(double fullVerticalAngle, double aspect, double nearDist,
                                          double farDist)
{
    double top = nearDist * std::tan(fullVerticalAngle * 0.5);
    double right = top * aspect;
    SetValue(TYPE_PERSPECTIVE, -right, right, -top, top, nearDist, farDist);
}

inline void ZtLFrustum3f::SetValue(int type, double left, double right, double bottom, double top,
                                   double nearDist, double farDist)
{
    type_ = (type == TYPE_ORTHOGRAPHIC) ? TYPE_ORTHOGRAPHIC : TYPE_PERSPECTIVE;
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
    near_ = nearDist;
    far_ = farDist;
    orientation_.MakeIdentity();
    origin_ = ZtLPos3f();
}

inline void ZtLFrustum3f::Rotate(const ZtLMatrix3f& m)
{
    orientation_.MultRight(m);
    origin_ = origin_ * m;
}

inline ZtLMatrix4f ZtLFrustum3f::GetMatrix() const
{
    double w = right_ - left_, h = top_ - bottom_, d = far_ - near_;
    if (w == 0.0 || h == 0.0 || d == 0.0) return ZtLMatrix4f();
    if (type_ == TYPE_PERSPECTIVE && near_ == 0.0) return ZtLMatrix4f();

    // Local to NDC, for row vectors (the transpose of the usual column form):
    // a local point (x, y, z, 1) times proj gives clip coordinates whose
    // division by w yields NDC.
    ZtLMatrix4f proj(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (type_ == TYPE_ORTHOGRAPHIC) {
        proj[0][0] = 2.0 / w;
        proj[1][1] = 2.0 / h;
        proj[2][2] = -2.0 / d;
        proj[3][0] = -(right_ + left_) / w;
        proj[3][1] = -(top_ + bottom_) / h;
        proj[3][2] = -(far_ + near_) / d;
        proj[3][3] = 1.0;
    } else {
        proj[0][0] = 2.0 * near_ / w;
        proj[1][1] = 2.0 * near_ / h;
        proj[2][0] = (right_ + left_) / w;
        proj[2][1] = (top_ + bottom_) / h;
        proj[2][2] = -(far_ + near_) / d;
        proj[2][3] = -1.0;  // w = -z, the distance in front of the eye
        proj[3][2] = -2.0 * far_ * near_ / d;
    }

    // World to local: undo the placement, local = (p - origin) * O^-1.
    ZtLMatrix3f inv = orientation_.Inverse();
    ZtLMatrix4f view(inv, -(ZtLVec3f(origin_) * inv));
    return view * proj;
}

#endif
