#ifndef ZTLINEAR_ZTLVEC3F_H
#define ZTLINEAR_ZTLVEC3F_H

/// \file
/// Three-dimensional vectors, points and unit vectors.
///
/// Conventions of the whole kit (see also ztlinear.h):
/// - All values are doubles; angles are radians; the world is right-handed.
/// - Vectors are rows: a vector v is transformed by a matrix M as v * M.
/// - Comparisons with == and != are exact (IEEE comparison, no tolerance;
///   0.0 == -0.0, NaN differs from everything).
/// - Points and vectors are distinct types: point - point = vector,
///   point +/- vector = point. Converting between them is explicit.
/// - Binary operators are free functions, so a ZtLUnitVec3f (which converts
///   implicitly to const ZtLVec3f&) can be used wherever a vector is read.

#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec.h"

class ZtUXMLDOMStream;
class ZtLPos3f;

/// A direction or displacement. Public members x, y, z; default zero.
class ZTLINEAR_EXPORT ZtLVec3f
{
public:
    double x, /**< The components; zero by default. */ y,
        /**< The components; zero by default. */ z;  ///< The components; zero by default.

    /// The zero vector.
    ZtLVec3f()
        : x(0.0),
          y(0.0),
          z(0.0)
    {
    }
    /// The vector (vx, vy, vz).
    ZtLVec3f(double vx, double vy, double vz)
        : x(vx),
          y(vy),
          z(vz)
    {
    }
    /// The vector from the origin to the point.
    explicit ZtLVec3f(const ZtLPos3f& p);

    /// Sets the three components.
    void SetValue(double vx, double vy, double vz)
    {
        x = vx;
        y = vy;
        z = vz;
    }
    /// Copies the components to *vx, *vy and *vz.
    void GetValue(double* vx, double* vy, double* vz) const
    {
        *vx = x;
        *vy = y;
        *vz = z;
    }

    /// Component i (0 = x, 1 = y, 2 = z; any other index reads z).
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    /// Component i, writable (0 = x, 1 = y; any other index is z).
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    /// The dot product.
    double Dot(const ZtLVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    /// this x v (right-handed).
    ZtLVec3f Cross(const ZtLVec3f& v) const
    {
        return ZtLVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    double Length2() const { return x * x + y * y + z * z; }  ///< The squared length.
    double Length() const { return std::sqrt(Length2()); }    ///< The length.

    /// Scales the vector to unit length in place and returns its former length.
    /// A vector already unit length up to rounding (|length^2 - 1| <= 8 epsilon)
    /// is left bit for bit, so normalising twice changes nothing.
    /// A zero vector stays zero and 0.0 is returned. Very small and very large
    /// vectors are normalised without underflow or overflow. A vector with a
    /// non-finite component is left unchanged and its (non-finite) length is
    /// returned.
    double Normalize()
    {
        // Inline for the two common cases (already unit, ordinary length);
        // tiny, huge and non-finite vectors go to the scaled form.
        const double l2 = x * x + y * y + z * z;
        if (ZtLVec::IsUnitLength2(l2)) return std::sqrt(l2);
        if (l2 >= DBL_MIN && l2 <= DBL_MAX) {
            const double len = std::sqrt(l2);
            ScaleByReciprocal(len);
            return len;
        }
        return NormalizeScaled();
    }
    /// Normalize() for a caller that has already taken the squared length
    /// length2 = x^2 + y^2 + z^2 and the length sqrt(length2): the same
    /// result, without computing them again.
    void Normalize(double length2, double length)
    {
        if (ZtLVec::IsUnitLength2(length2)) return;
        if (length2 >= DBL_MIN && length2 <= DBL_MAX) {
            ScaleByReciprocal(length);
            return;
        }
        Normalize();
    }
    /// A unit-length copy (zero stays zero), the same as a copy normalised
    /// with Normalize(). A vector already unit length up to rounding is
    /// returned as it is without the copy being normalised: most vectors
    /// normalised on the per-event paths (rotated axes, view directions)
    /// already are.
    ZtLVec3f GetNormalized() const
    {
        if (ZtLVec::IsUnitLength2(x * x + y * y + z * z)) return *this;
        ZtLVec3f v(*this);
        v.Normalize();
        return v;
    }
    /// The length as Normalize() returns it, without normalising: the plain
    /// Length() for a squared length in the normal range of doubles; for tiny
    /// and huge vectors measured without underflow or overflow (0 for the zero
    /// vector, not finite for a non-finite vector).
    double StableLength() const
    {
        const double l2 = x * x + y * y + z * z;
        if (l2 >= DBL_MIN && l2 <= DBL_MAX) return std::sqrt(l2);
        ZtLVec3f u(*this);
        return u.Normalize();
    }

    /// Non-zero when all three components are exactly zero.
    int IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    ZtLVec3f operator-() const { return ZtLVec3f(-x, -y, -z); }  ///< The opposite vector.
    /// Adds v componentwise.
    ZtLVec3f& operator+=(const ZtLVec3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    /// Subtracts v componentwise.
    ZtLVec3f& operator-=(const ZtLVec3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    /// Scales the components by s.
    ZtLVec3f& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides the components by s (no check for zero).
    ZtLVec3f& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

private:
    /// Normalize for a squared length outside the normal range of doubles:
    /// the components are divided by the largest magnitude first.
    double NormalizeScaled();
    /// Normalisation of an ordinary vector of length len: one division, the
    /// three components scaled by its reciprocal.
    void ScaleByReciprocal(double len)
    {
        const double inv = 1.0 / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
};

/// A location. Public members x, y, z; default the origin.
class ZTLINEAR_EXPORT ZtLPos3f
{
public:
    double x, /**< The coordinates; the origin by default. */ y,
        /**< The coordinates; the origin by default. */
        z;  ///< The coordinates; the origin by default.

    /// The origin.
    ZtLPos3f()
        : x(0.0),
          y(0.0),
          z(0.0)
    {
    }
    /// The point (px, py, pz).
    ZtLPos3f(double px, double py, double pz)
        : x(px),
          y(py),
          z(pz)
    {
    }
    /// The point at the tip of the vector placed at the origin.
    explicit ZtLPos3f(const ZtLVec3f& v)
        : x(v.x),
          y(v.y),
          z(v.z)
    {
    }

    /// Sets the three coordinates.
    void SetValue(double px, double py, double pz)
    {
        x = px;
        y = py;
        z = pz;
    }
    /// Copies the coordinates to *px, *py and *pz.
    void GetValue(double* px, double* py, double* pz) const
    {
        *px = x;
        *py = y;
        *pz = z;
    }
    /// The vector from the origin to this point.
    ZtLVec3f GetVec() const { return ZtLVec3f(x, y, z); }

    /// Coordinate i (0 = x, 1 = y; any other index reads z).
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    /// Coordinate i, writable (0 = x, 1 = y; any other index is z).
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    /// The squared distance to p.
    double Distance2(const ZtLPos3f& p) const
    {
        return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + (z - p.z) * (z - p.z);
    }
    /// The distance to p.
    double Distance(const ZtLPos3f& p) const { return std::sqrt(Distance2(p)); }

    /// Non-zero when the point is exactly the origin.
    int IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    /// Moves the point by v.
    ZtLPos3f& operator+=(const ZtLVec3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    /// Moves the point by -v.
    ZtLPos3f& operator-=(const ZtLVec3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    /// Componentwise scaling about the origin.
    ZtLPos3f& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    /// XML: attributes "x", "y", "z" on the stream's current element. Writing
    /// writes all three; reading reads each with the current value as default,
    /// so an absent attribute leaves its component unchanged. Returns true when
    /// all three were written (writing) or found (reading).
    bool SerialiseXML(ZtUXMLDOMStream* stream);
};

/// A unit-length direction, or the zero vector. Normalised on construction and
/// by SetUnitValue; a zero (or non-finite) input is stored as given (zero stays
/// zero, IsZero() tells). Read-only as a vector: converts implicitly to
/// const ZtLVec3f&. Default: the zero vector.
class ZTLINEAR_EXPORT ZtLUnitVec3f
{
public:
    /// The zero vector.
    ZtLUnitVec3f()
        : v_()
    {
    }
    /// (ux, uy, uz) made unit length (zero stays zero).
    ZtLUnitVec3f(double ux, double uy, double uz)
        : v_(ux, uy, uz)
    {
        v_.Normalize();
    }
    /// v made unit length (zero stays zero).
    explicit ZtLUnitVec3f(const ZtLVec3f& v)
        : v_(v)
    {
        v_.Normalize();
    }

    /// Stores v made unit length; returns the former length of v.
    double SetUnitValue(const ZtLVec3f& v)
    {
        v_ = v;
        return v_.Normalize();
    }
    /// Stores (ux, uy, uz) made unit length; returns its former length.
    double SetUnitValue(double ux, double uy, double uz)
    {
        return SetUnitValue(ZtLVec3f(ux, uy, uz));
    }

    const ZtLVec3f& GetVec() const { return v_; }  ///< The stored vector.
    /// The stored vector, for reading as a vector.
    operator const ZtLVec3f&() const { return v_; }
    /// Copies the components to *ux, *uy and *uz.
    void GetValue(double* ux, double* uy, double* uz) const { v_.GetValue(ux, uy, uz); }
    double GetX() const { return v_.x; }  ///< The x component.
    double GetY() const { return v_.y; }  ///< The y component.
    double GetZ() const { return v_.z; }  ///< The z component.
    /// Component i (0 = x, 1 = y; any other index reads z).
    double operator[](int i) const { return v_[i]; }

    int IsZero() const { return v_.IsZero(); }                 ///< Non-zero for the zero vector.
    double Dot(const ZtLVec3f& v) const { return v_.Dot(v); }  ///< The dot product with v.
    ZtLVec3f Cross(const ZtLVec3f& v) const { return v_.Cross(v); }  ///< this x v (right-handed).
    /// 1 up to rounding; 0 for the zero vector, not finite for a non-finite
    /// input.
    double Length() const { return v_.Length(); }
    /// The opposite direction (zero stays zero).
    ZtLUnitVec3f operator-() const
    {
        ZtLUnitVec3f u;
        u.v_ = -v_;
        return u;
    }

    /// XML: attributes "x", "y", "z" on the current element, as ZtLPos3f does.
    /// After reading, the value is made unit length again (zero stays zero).
    bool SerialiseXML(ZtUXMLDOMStream* stream);

private:
    ZtLVec3f v_;
};

inline ZtLVec3f::ZtLVec3f(const ZtLPos3f& p)
    : x(p.x),
      y(p.y),
      z(p.z)
{
}

/// Componentwise sum.
inline ZtLVec3f operator+(const ZtLVec3f& a, const ZtLVec3f& b)
{
    return ZtLVec3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
/// Componentwise difference.
inline ZtLVec3f operator-(const ZtLVec3f& a, const ZtLVec3f& b)
{
    return ZtLVec3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
/// v scaled by s.
inline ZtLVec3f operator*(const ZtLVec3f& v, double s)
{
    return ZtLVec3f(v.x * s, v.y * s, v.z * s);
}
/// v scaled by s.
inline ZtLVec3f operator*(double s, const ZtLVec3f& v)
{
    return ZtLVec3f(v.x * s, v.y * s, v.z * s);
}
/// v divided by s (no check for zero).
inline ZtLVec3f operator/(const ZtLVec3f& v, double s)
{
    return ZtLVec3f(v.x / s, v.y / s, v.z / s);
}
/// Exact comparison of the components.
inline bool operator==(const ZtLVec3f& a, const ZtLVec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
/// Exact comparison of the components.
inline bool operator!=(const ZtLVec3f& a, const ZtLVec3f& b) { return !(a == b); }

/// The vector from b to a.
inline ZtLVec3f operator-(const ZtLPos3f& a, const ZtLPos3f& b)
{
    return ZtLVec3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
/// p moved by v.
inline ZtLPos3f operator+(const ZtLPos3f& p, const ZtLVec3f& v)
{
    return ZtLPos3f(p.x + v.x, p.y + v.y, p.z + v.z);
}
/// p moved by v.
inline ZtLPos3f operator+(const ZtLVec3f& v, const ZtLPos3f& p)
{
    return ZtLPos3f(p.x + v.x, p.y + v.y, p.z + v.z);
}
/// p moved by -v.
inline ZtLPos3f operator-(const ZtLPos3f& p, const ZtLVec3f& v)
{
    return ZtLPos3f(p.x - v.x, p.y - v.y, p.z - v.z);
}
/// Componentwise scaling of a point about the origin.
inline ZtLPos3f operator*(const ZtLPos3f& p, double s)
{
    return ZtLPos3f(p.x * s, p.y * s, p.z * s);
}
/// Componentwise scaling of a point about the origin.
inline ZtLPos3f operator*(double s, const ZtLPos3f& p)
{
    return ZtLPos3f(p.x * s, p.y * s, p.z * s);
}
/// Exact comparison of the coordinates.
inline bool operator==(const ZtLPos3f& a, const ZtLPos3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
/// Exact comparison of the coordinates.
inline bool operator!=(const ZtLPos3f& a, const ZtLPos3f& b) { return !(a == b); }

#endif
