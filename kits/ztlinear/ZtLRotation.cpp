// Rotations: the turn about an axis that is not unit length, the quaternion
// between two directions, the axis and angle of a quaternion, and plane
// rotations. Composition, normalisation, vector rotation, the turn about a
// unit axis and the turn about an axis from one vector to another are inline
// in the header.

#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLRotation2f.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec.h"

namespace {

const double kPi = 3.14159265358979323846;

// A unit vector perpendicular to the unit vector u.
ZtLVec3f AnyPerpendicular(const ZtLVec3f& u)
{
    double ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
    ZtLVec3f e = (ax <= ay && ax <= az) ? ZtLVec3f(1.0, 0.0, 0.0)
                 : (ay <= az)           ? ZtLVec3f(0.0, 1.0, 0.0)
                                        : ZtLVec3f(0.0, 0.0, 1.0);
    ZtLVec3f p = u.Cross(e);
    p.Normalize();
    return p;
}

}  // namespace

ZtLRotation3f ZtLRotation3f::TurnNormalizingAxis(const ZtLVec3f& axis, double angle)
{
    ZtLVec3f a(axis);
    // An axis already unit length up to rounding is kept as it is, and its
    // length (the square root of nearly 1) is positive and finite.
    if (!ZtLVec::IsUnitLength2(a.Length2())) {
        const double len = a.Normalize();
        if (!(len > 0.0) || !std::isfinite(len)) return ZtLRotation3f();
    }
    if (!std::isfinite(angle)) return ZtLRotation3f();
    const double h = angle * 0.5;
    ZtLRotation3f r;
    r.SetHalfAngle(a, std::sin(h), std::cos(h));
    return r;
}

ZtLRotation3f& ZtLRotation3f::SetValue(const ZtLVec3f& from, const ZtLVec3f& to)
{
    ZtLVec3f f(from), t(to);
    if (!(f.Normalize() > 0.0) || !(t.Normalize() > 0.0)) return MakeIdentity();
    if (!std::isfinite(f.x + f.y + f.z + t.x + t.y + t.z)) return MakeIdentity();
    // The half-way vector h = f + t gives the quaternion (f x h, f . h) up to
    // its length. The sum is computed almost exactly even when f and t are
    // nearly opposite, so this stays accurate close to the half turn.
    ZtLVec3f h = f + t;
    if (h.Length() < ZtLVec::GetResop()) {
        ZtLVec3f p = AnyPerpendicular(f);
        SetValue(p.x, p.y, p.z, 0.0);
        return *this;
    }
    ZtLVec3f c = f.Cross(h);
    SetValue(c.x, c.y, c.z, f.Dot(h));
    Normalize();
    return *this;
}

void ZtLRotation3f::GetValue(ZtLVec3f* axis, double* angle) const
{
    ZtLVec3f v(q_[0], q_[1], q_[2]);
    double s = v.Normalize();
    if (!(s > 0.0)) {
        if (axis) axis->SetValue(0.0, 0.0, 1.0);
        if (angle) *angle = 0.0;
        return;
    }
    if (axis) *axis = v;
    if (angle) *angle = 2.0 * std::atan2(s, q_[3]);
}

void ZtLRotation2f::SetValue(const ZtLVec2f& from, const ZtLVec2f& to)
{
    ZtLVec2f f(from), t(to);
    if (!(f.Normalize() > 0.0) || !(t.Normalize() > 0.0)) {
        angle_ = 0.0;
        return;
    }
    double a = std::atan2(f.Cross(t), f.Dot(t));
    if (a == -kPi) a = kPi;
    angle_ = std::isfinite(a) ? a : 0.0;
}

ZtLVec2f ZtLRotation2f::MultVec(const ZtLVec2f& v) const
{
    double c = std::cos(angle_), s = std::sin(angle_);
    return ZtLVec2f(v.x * c - v.y * s, v.x * s + v.y * c);
}
