#ifndef ZTLINEAR_ZTLROTATION3F_H
#define ZTLINEAR_ZTLROTATION3F_H

/// \file
/// A rotation of 3D space stored as a unit quaternion (x, y, z, w).
///
/// - Storage order x, y, z, w; the identity is (0, 0, 0, 1) and is the default.
///   x, y, z is the axis times sin(angle / 2), w is cos(angle / 2).
/// - Right-handed: a positive angle about an axis turns counter-clockwise as
///   seen from the tip of the axis looking back at the origin. For example the
///   quarter turn about +Z takes +X onto +Y.
/// - Row vectors: v * R is v turned by R.
/// - Composition: a *= b and a.MultRight(b) give "a then b", so
///   v * (a * b) = (v * a) * b. a.MultLeft(b) gives "b then a".
/// - Every operation of the kit that builds or composes rotations returns a
///   quaternion of unit length; composition renormalises, so long chains of
///   compositions do not drift away from unit length.
/// - SetValue stores its four doubles unchanged (they are expected to form a
///   unit quaternion); == and != compare the four stored doubles exactly.

#include <cmath>

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec.h"
#include "ztlinear/ZtLVec3f.h"

class ZtUXMLDOMStream;
/// A rotation of 3D space stored as a unit quaternion (x, y, z, w); Storage
/// order x, y, z, w; the identity is (0, 0, 0, 1) and is the default. x, y, z
/// is the axis times sin(angle / 2), w is cos(angle / 2); Right-handed: a
/// positive angle about an axis turns counter-clockwise as seen from the tip
/// of the axis looking back at the origin. For example the quarter turn about
/// +Z takes +X onto +Y.; Row vectors: v * R is v turned by R; Composition: a
/// *= b and a.MultRight(b) give "a then b", so v * (a * b) = (v * a) * b.
/// a.MultLeft(b) gives "b then a"; Every operation of the kit that builds or
/// composes rotations returns a quaternion of unit length; composition
/// renormalises, so long chains of compositions do not drift away from unit
/// length; SetValue stores its four doubles unchanged (they are expected to
/// form a unit quaternion); == and != compare the four stored doubles
/// exactly.
class ZTLINEAR_EXPORT ZtLRotation3f
{
public:
    /// The identity.
    ZtLRotation3f()
        : q_{0.0, 0.0, 0.0, 1.0}
    {
    }
    /// The four stored components, unchanged.
    ZtLRotation3f(double qx, double qy, double qz, double qw)
        : q_{qx, qy, qz, qw}
    {
    }
    /// The turn by angle (radians) about axis, right-handed. The axis need not
    /// be unit length; a zero or non-finite axis gives the identity.
    ZtLRotation3f(const ZtLVec3f& axis, double angle) { SetValue(axis, angle); }
    /// The same turn for a caller that knows the sine and cosine of half the
    /// angle (see SetValue(axis, angle, sinHalf, cosHalf)).
    ZtLRotation3f(const ZtLVec3f& axis, double angle, double sinHalf, double cosHalf)
    {
        SetValue(axis, angle, sinHalf, cosHalf);
    }
    /// The shortest arc that turns the direction of from onto the direction of
    /// to (neither need be unit length). Parallel directions give the identity;
    /// opposite directions give a half turn about an axis perpendicular to from.
    /// A zero input gives the identity.
    ZtLRotation3f(const ZtLVec3f& from, const ZtLVec3f& to) { SetValue(from, to); }
    /// The turn about axis that carries from onto to, measured in the plane
    /// perpendicular to axis: the components of from and to along axis are
    /// ignored. The angle is signed by the right-hand rule about axis and lies
    /// in (-pi, pi]. Gives the identity when axis is zero, or when from or to is
    /// parallel to axis (or zero).
    ZtLRotation3f(const ZtLVec3f& axis, const ZtLVec3f& from, const ZtLVec3f& to)
    {
        SetValue(axis, from, to);
    }

    /// Stored components.
    void GetValue(double* qx, double* qy, double* qz, double* qw) const
    {
        *qx = q_[0];
        *qy = q_[1];
        *qz = q_[2];
        *qw = q_[3];
    }
    /// Pointer to the four stored doubles in storage order x, y, z, w.
    const double* GetValue() const { return q_; }
    /// Stores the four components unchanged.
    void SetValue(double qx, double qy, double qz, double qw)
    {
        q_[0] = qx;
        q_[1] = qy;
        q_[2] = qz;
        q_[3] = qw;
    }
    /// Four doubles in storage order x, y, z, w.
    void SetValue(const double* xyzw) { SetValue(xyzw[0], xyzw[1], xyzw[2], xyzw[3]); }
    double GetX() const { return q_[0]; }  ///< The stored x component.
    double GetY() const { return q_[1]; }  ///< The stored y component.
    double GetZ() const { return q_[2]; }  ///< The stored z component.
    double GetW() const { return q_[3]; }  ///< The stored w component.
    /// The squared length x^2 + y^2 + z^2 + w^2 of the stored quaternion.
    double Length2() const { return q_[0] * q_[0] + q_[1] * q_[1] + q_[2] * q_[2] + q_[3] * q_[3]; }

    /// Builders with the meaning of the matching constructors.
    ZtLRotation3f& SetValue(const ZtLVec3f& axis, double angle)
    {
        // Inline for the usual case, a unit axis (kept as it is: normalising
        // would not change it) and a finite angle; the rest normalises the
        // axis first, out of line.
        if (ZtLVec::IsUnitLength2(axis.Length2()) && std::isfinite(angle)) {
            const double h = angle * 0.5;
            return SetHalfAngle(axis, std::sin(h), std::cos(h));
        }
        *this = TurnNormalizingAxis(axis, angle);
        return *this;
    }
    /// SetValue(axis, angle) for a caller that knows sinHalf = sin(angle / 2)
    /// and cosHalf = cos(angle / 2): when the axis is unit length up to
    /// rounding (ZtLVec::IsUnitLength2) and both are finite, the quaternion
    /// (axis sinHalf, cosHalf) without trigonometry; otherwise
    /// SetValue(axis, angle), and sinHalf and cosHalf are not used.
    ZtLRotation3f& SetValue(const ZtLVec3f& axis, double angle, double sinHalf, double cosHalf)
    {
        if (ZtLVec::IsUnitLength2(axis.Length2()) && std::isfinite(sinHalf) &&
            std::isfinite(cosHalf))
            return SetHalfAngle(axis, sinHalf, cosHalf);
        return SetValue(axis, angle);
    }
    /// The turn about unitAxis whose half angle has the sine sinHalf and the
    /// cosine cosHalf: stores (unitAxis sinHalf, cosHalf) as computed, without
    /// checks; the axis is expected to be unit length and sinHalf^2 +
    /// cosHalf^2 to be 1.
    ZtLRotation3f& SetHalfAngle(const ZtLVec3f& unitAxis, double sinHalf, double cosHalf)
    {
        SetValue(unitAxis.x * sinHalf, unitAxis.y * sinHalf, unitAxis.z * sinHalf, cosHalf);
        return *this;
    }
    /// SetHalfAngle for a sine and cosine of the half angle that are both
    /// scaled by the same unknown positive factor (for instance the sine and
    /// cosine of a turn between two vectors, times their lengths, give those
    /// of its half angle in this form): both are divided by
    /// sqrt(sinHalf^2 + cosHalf^2) through one reciprocal. The axis is used as
    /// given (expected unit length); sinHalf and cosHalf must not both be 0.
    ZtLRotation3f& SetScaledHalfAngle(const ZtLVec3f& unitAxis, double sinHalf, double cosHalf)
    {
        const double inv = 1.0 / std::sqrt(sinHalf * sinHalf + cosHalf * cosHalf);
        return SetHalfAngle(unitAxis, sinHalf * inv, cosHalf * inv);
    }
    /// SetHalfAngle for a sine and cosine of the half angle that are both
    /// scaled by the same unknown positive factor (for instance the sine and
    /// cosine of a turn between two vectors, times their lengths, give those
    /// of its half angle in this form): both are divided by sqrt(sinHalf^2 +
    /// cosHalf^2) through one reciprocal. The axis is used as given (expected
    /// unit length); sinHalf and cosHalf must not both be 0.
    ZtLRotation3f& SetValue(const ZtLVec3f& from, const ZtLVec3f& to);
    /// SetHalfAngle for a sine and cosine of the half angle that are both
    /// scaled by the same unknown positive factor (for instance the sine and
    /// cosine of a turn between two vectors, times their lengths, give those
    /// of its half angle in this form): both are divided by sqrt(sinHalf^2 +
    /// cosHalf^2) through one reciprocal. The axis is used as given (expected
    /// unit length); sinHalf and cosHalf must not both be 0.
    ZtLRotation3f& SetValue(const ZtLVec3f& axis, const ZtLVec3f& from, const ZtLVec3f& to);

    /// The unit axis and the angle in [0, 2 pi]. The identity gives the axis
    /// (0, 0, 1) and the angle 0.
    void GetValue(ZtLVec3f* axis, double* angle) const;

    /// Sets the identity (0, 0, 0, 1); returns this rotation.
    ZtLRotation3f& MakeIdentity()
    {
        SetValue(0.0, 0.0, 0.0, 1.0);
        return *this;
    }
    /// Non-zero when the stored value is exactly (0, 0, 0, +-1).
    int IsIdentity() const
    {
        return q_[0] == 0.0 && q_[1] == 0.0 && q_[2] == 0.0 && (q_[3] == 1.0 || q_[3] == -1.0);
    }

    /// The opposite turn (conjugate of the unit quaternion).
    ZtLRotation3f Inverse() const { return ZtLRotation3f(-q_[0], -q_[1], -q_[2], q_[3]); }
    /// Replaces the rotation by its inverse; returns it.
    ZtLRotation3f& Invert()
    {
        *this = Inverse();
        return *this;
    }

    /// this then r.
    ZtLRotation3f& operator*=(const ZtLRotation3f& r) { return MultRight(r); }
    /// this then r, as *=; the result is renormalised.
    ZtLRotation3f& MultRight(const ZtLRotation3f& r)
    {
        double out[4];
        QuatMult(r.q_, q_, out);  // this first, then r
        SetValue(out);
        Normalize();
        return *this;
    }
    /// r then this.
    ZtLRotation3f& MultLeft(const ZtLRotation3f& r)
    {
        double out[4];
        QuatMult(q_, r.q_, out);  // r first, then this
        SetValue(out);
        Normalize();
        return *this;
    }

    /// Rescales the stored quaternion to unit length; returns its former length.
    /// A quaternion already unit length up to rounding (|length^2 - 1| <= 8
    /// epsilon) is kept bit for bit. A zero or non-finite quaternion becomes the
    /// identity.
    double Normalize()
    {
        // Rescaled only when the squared length is further from 1 than a few
        // rounding steps: below that it is kept bit for bit, so normalising
        // twice changes nothing and composing with the identity returns the
        // other operand unchanged.
        const double n2 = Length2();
        if (ZtLVec::IsUnitLength2(n2)) return std::sqrt(n2);
        const double n = std::sqrt(n2);
        if (!(n > 0.0) || !std::isfinite(n)) {
            MakeIdentity();
            return n;
        }
        const double inv = 1.0 / n;
        for (double& c : q_) c *= inv;
        return n;
    }

    /// v turned by this rotation (same as v * rotation).
    ZtLVec3f MultVec(const ZtLVec3f& v) const
    {
        // v' = v + s (w (u x v) + u x (u x v)), s = 2 / |q|^2, which is
        // q v q^-1 for any non-zero quaternion.
        const double n2 = Length2();
        if (!(n2 > 0.0) || !std::isfinite(n2)) return v;
        const double s = 2.0 / n2;
        const ZtLVec3f u(q_[0], q_[1], q_[2]);
        const ZtLVec3f uv = u.Cross(v);
        const ZtLVec3f uuv = u.Cross(uv);
        return v + (uv * q_[3] + uuv) * s;
    }

    /// XML: a child element "rotation" of the current element with attributes
    /// "x", "y", "z", "w" (the stored components). Writing creates the child and
    /// writes all four. Reading opens the child as optional; when it is absent
    /// the value stays as it was and false is returned; each attribute is read
    /// with the current component as default. Returns true when the child and
    /// all four attributes were written (writing) or found (reading).
    bool SerialiseXML(ZtUXMLDOMStream* stream);

private:
    /// ZtLRotation3f(axis, angle) for an axis that is not unit length or an
    /// angle that is not finite.
    static ZtLRotation3f TurnNormalizingAxis(const ZtLVec3f& axis, double angle);

    /// Hamilton product p (x) q: the rotation "q then p".
    static void QuatMult(const double* p, const double* q, double* out)
    {
        const double x = p[3] * q[0] + p[0] * q[3] + p[1] * q[2] - p[2] * q[1];
        const double y = p[3] * q[1] - p[0] * q[2] + p[1] * q[3] + p[2] * q[0];
        const double z = p[3] * q[2] + p[0] * q[1] - p[1] * q[0] + p[2] * q[3];
        const double w = p[3] * q[3] - p[0] * q[0] - p[1] * q[1] - p[2] * q[2];
        out[0] = x;
        out[1] = y;
        out[2] = z;
        out[3] = w;
    }

    double q_[4];
};

/// a then b.
inline ZtLRotation3f operator*(const ZtLRotation3f& a, const ZtLRotation3f& b)
{
    ZtLRotation3f r(a);
    r.MultRight(b);
    return r;
}
/// v turned by r (row vector times rotation).
inline ZtLVec3f operator*(const ZtLVec3f& v, const ZtLRotation3f& r) { return r.MultVec(v); }
/// p turned by r about the origin.
inline ZtLPos3f operator*(const ZtLPos3f& p, const ZtLRotation3f& r)
{
    return ZtLPos3f(r.MultVec(ZtLVec3f(p)));
}
/// Exact comparison of the four stored components.
inline bool operator==(const ZtLRotation3f& a, const ZtLRotation3f& b)
{
    const double* p = a.GetValue();
    const double* q = b.GetValue();
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == q[3];
}
/// Exact comparison of the four stored components.
inline bool operator!=(const ZtLRotation3f& a, const ZtLRotation3f& b) { return !(a == b); }

/// The turn about an axis, inline: the upright tools take the roll out after
/// every step with it, so the usual case (less than a quarter turn) takes
/// no trigonometry.
inline ZtLRotation3f& ZtLRotation3f::SetValue(const ZtLVec3f& axis, const ZtLVec3f& from,
                                              const ZtLVec3f& to)
{
    ZtLVec3f a(axis);
    double alen = a.Normalize();
    if (!(alen > 0.0) || !std::isfinite(alen)) return MakeIdentity();
    ZtLVec3f f = from - a * a.Dot(from);
    ZtLVec3f t = to - a * a.Dot(to);
    // Directions (nearly) along the axis have no defined turn about it.
    const double f2 = f.Length2(), t2 = t.Length2();
    const double fl = std::sqrt(f2), tl = std::sqrt(t2);
    if (!(fl > ZtLVec::GetResop() * from.Length()) || !(tl > ZtLVec::GetResop() * to.Length()))
        return MakeIdentity();
    // With the sine S and cosine C of the turn scaled by L = |f| |t|, the
    // quaternion (a S, L + C) is the turn's quaternion scaled by
    // 2 L cos(angle / 2): the half angle without trigonometry. Within a
    // quarter turn L + C > L keeps it accurate; beyond, and for lengths out
    // of the ordinary range, the angle is measured.
    const double S = a.Dot(f.Cross(t));
    const double C = f.Dot(t);
    const double L = fl * tl;
    if (C > 0.0 && L + C <= 1e150 && L >= 1e-150) return SetScaledHalfAngle(a, S, L + C);
    // f.Normalize() and t.Normalize(), reusing the lengths just taken.
    f.Normalize(f2, fl);
    t.Normalize(t2, tl);
    const double halfTurn = 3.14159265358979323846;
    double angle = std::atan2(a.Dot(f.Cross(t)), f.Dot(t));
    if (angle == -halfTurn) angle = halfTurn;
    return SetValue(a, angle);
}

#endif
