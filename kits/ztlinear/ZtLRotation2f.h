#ifndef ZTLINEAR_ZTLROTATION2F_H
#define ZTLINEAR_ZTLROTATION2F_H

/// \file
/// A rotation of the plane, held as a signed angle in radians.
///
/// Sign: positive is counter-clockwise, from +x towards +y (with y up, as in
/// view positions). ZtLRotation2f(from, to).GetValue() is the angle that turns
/// the direction of from onto the direction of to, in (-pi, pi]; for example
/// from (1, 0) to (0, 1) is +pi/2. Row vectors: v * R is v turned by R.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec2f.h"
/// A rotation of the plane, held as a signed angle in radians.  Sign:
/// positive is counter-clockwise, from +x towards +y (with y up, as in view
/// positions). ZtLRotation2f(from, to).GetValue() is the angle that turns the
/// direction of from onto the direction of to, in (-pi, pi]; for example from
/// (1, 0) to (0, 1) is +pi/2. Row vectors: v * R is v turned by R.
class ZTLINEAR_EXPORT ZtLRotation2f
{
public:
    /// No turn.
    ZtLRotation2f()
        : angle_(0.0)
    {
    }
    /// The turn by angle (radians, counter-clockwise), stored unchanged.
    explicit ZtLRotation2f(double angle)
        : angle_(angle)
    {
    }
    /// The signed angle from the direction of from to the direction of to
    /// (neither need be unit length). A zero input gives 0.0; opposite
    /// directions give +pi.
    ZtLRotation2f(const ZtLVec2f& from, const ZtLVec2f& to)
        : angle_(0.0)
    {
        SetValue(from, to);
    }

    double GetValue() const { return angle_; }       ///< The angle, radians.
    void SetValue(double angle) { angle_ = angle; }  ///< Sets the angle (radians), unchanged.
    void SetValue(const ZtLVec2f& from,
                  const ZtLVec2f& to);  ///< As the constructor from two vectors.

    /// this then r.
    ZtLRotation2f& operator*=(const ZtLRotation2f& r)
    {
        angle_ += r.angle_;
        return *this;
    }
    ZtLRotation2f Inverse() const { return ZtLRotation2f(-angle_); }  ///< The opposite turn.

    /// v turned counter-clockwise by the angle.
    ZtLVec2f MultVec(const ZtLVec2f& v) const;

private:
    double angle_;
};

/// v turned by r.
inline ZtLVec2f operator*(const ZtLVec2f& v, const ZtLRotation2f& r) { return r.MultVec(v); }
/// Exact comparison of the angles.
inline bool operator==(const ZtLRotation2f& a, const ZtLRotation2f& b)
{
    return a.GetValue() == b.GetValue();
}
/// Exact comparison of the angles.
inline bool operator!=(const ZtLRotation2f& a, const ZtLRotation2f& b) { return !(a == b); }

#endif
