// Rotations: quaternion construction, composition and vector rotation, and
// the signed angle of plane rotations.

#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLRotation2f.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec.h"

namespace {

const double kPi = 3.14159265358979323846;

// A quaternion is rescaled only when its squared length is further from 1
// than a few rounding steps. Below that bound it is kept bit for bit, so that
// normalising twice changes nothing and composing with the identity returns
// the other operand unchanged.
const double kUnitSlack = 8.0 * DBL_EPSILON;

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

} // namespace

ZtLRotation3f& ZtLRotation3f::SetValue(const ZtLVec3f& axis, double angle)
{
    ZtLVec3f a(axis);
    double len = a.Normalize();
    if (!(len > 0.0) || !std::isfinite(len) || !std::isfinite(angle)) return MakeIdentity();
    double h = angle * 0.5;
    double s = std::sin(h);
    SetValue(a.x * s, a.y * s, a.z * s, std::cos(h));
    return *this;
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

ZtLRotation3f& ZtLRotation3f::SetValue(const ZtLVec3f& axis, const ZtLVec3f& from, const ZtLVec3f& to)
{
    ZtLVec3f a(axis);
    double alen = a.Normalize();
    if (!(alen > 0.0) || !std::isfinite(alen)) return MakeIdentity();
    ZtLVec3f f = from - a * a.Dot(from);
    ZtLVec3f t = to - a * a.Dot(to);
    // Directions (nearly) along the axis have no defined turn about it.
    if (!(f.Length() > ZtLVec::GetResop() * from.Length()) ||
        !(t.Length() > ZtLVec::GetResop() * to.Length()))
        return MakeIdentity();
    f.Normalize();
    t.Normalize();
    double angle = std::atan2(a.Dot(f.Cross(t)), f.Dot(t));
    if (angle == -kPi) angle = kPi;
    return SetValue(a, angle);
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

double ZtLRotation3f::Normalize()
{
    double n2 = q_[0] * q_[0] + q_[1] * q_[1] + q_[2] * q_[2] + q_[3] * q_[3];
    if (std::fabs(n2 - 1.0) <= kUnitSlack) return std::sqrt(n2);
    double n = std::sqrt(n2);
    if (!(n > 0.0) || !std::isfinite(n)) {
        MakeIdentity();
        return n;
    }
    for (double& c : q_)
        c /= n;
    return n;
}

namespace {

// Hamilton product p (x) q: the rotation "q then p".
void QuatMult(const double* p, const double* q, double* out)
{
    double x = p[3] * q[0] + p[0] * q[3] + p[1] * q[2] - p[2] * q[1];
    double y = p[3] * q[1] - p[0] * q[2] + p[1] * q[3] + p[2] * q[0];
    double z = p[3] * q[2] + p[0] * q[1] - p[1] * q[0] + p[2] * q[3];
    double w = p[3] * q[3] - p[0] * q[0] - p[1] * q[1] - p[2] * q[2];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

} // namespace

ZtLRotation3f& ZtLRotation3f::MultRight(const ZtLRotation3f& r)
{
    double out[4];
    QuatMult(r.q_, q_, out); // this first, then r
    SetValue(out);
    Normalize();
    return *this;
}

ZtLRotation3f& ZtLRotation3f::MultLeft(const ZtLRotation3f& r)
{
    double out[4];
    QuatMult(q_, r.q_, out); // r first, then this
    SetValue(out);
    Normalize();
    return *this;
}

ZtLVec3f ZtLRotation3f::MultVec(const ZtLVec3f& v) const
{
    // v' = v + s (w (u x v) + u x (u x v)), s = 2 / |q|^2, which is q v q^-1
    // for any non-zero quaternion.
    double n2 = q_[0] * q_[0] + q_[1] * q_[1] + q_[2] * q_[2] + q_[3] * q_[3];
    if (!(n2 > 0.0) || !std::isfinite(n2)) return v;
    double s = 2.0 / n2;
    ZtLVec3f u(q_[0], q_[1], q_[2]);
    ZtLVec3f uv = u.Cross(v);
    ZtLVec3f uuv = u.Cross(uv);
    return v + (uv * q_[3] + uuv) * s;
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
