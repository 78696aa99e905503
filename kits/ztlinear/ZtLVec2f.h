#ifndef ZTLINEAR_ZTLVEC2F_H
#define ZTLINEAR_ZTLVEC2F_H

/// \file
/// Two-dimensional vectors, points and unit vectors, used for positions in a
/// view (screen fractions or normalised device coordinates, x right, y up).
/// Same conventions as the 3D types in ZtLVec3f.h: doubles, exact ==,
/// point - point = vector, point +/- vector = point, explicit conversions.

#include <cmath>

#include "ztlinear/ZtLExport.h"

class ZtLPos2f;

/// A 2D displacement. Public members x, y; default zero.
class ZTLINEAR_EXPORT ZtLVec2f
{
public:
    double x, /**< The components; zero by default. */ y;  ///< The components; zero by default.

    /// The zero vector.
    ZtLVec2f()
        : x(0.0),
          y(0.0)
    {
    }
    /// The vector (vx, vy).
    ZtLVec2f(double vx, double vy)
        : x(vx),
          y(vy)
    {
    }
    explicit ZtLVec2f(const ZtLPos2f& p);  ///< The vector from the origin to the point.

    /// Sets both components.
    void SetValue(double vx, double vy)
    {
        x = vx;
        y = vy;
    }
    /// Copies the components to *vx and *vy.
    void GetValue(double* vx, double* vy) const
    {
        *vx = x;
        *vy = y;
    }
    /// Component i (0 = x; any other index reads y).
    double operator[](int i) const { return i == 0 ? x : y; }
    /// Component i, writable (0 = x; any other index is y).
    double& operator[](int i) { return i == 0 ? x : y; }

    double Dot(const ZtLVec2f& v) const { return x * v.x + y * v.y; }  ///< The dot product.
    /// The z component of the 3D cross product (this, 0) x (v, 0): positive when
    /// v lies counter-clockwise of this.
    double Cross(const ZtLVec2f& v) const { return x * v.y - y * v.x; }
    double Length2() const { return x * x + y * y; }        ///< The squared length.
    double Length() const { return std::sqrt(Length2()); }  ///< The length.
    /// In place; returns the former length. A vector already unit length up to
    /// rounding is left bit for bit. Zero stays zero (returns 0.0); a
    /// vector with a non-finite component is left unchanged.
    double Normalize();
    /// A unit-length copy (zero stays zero).
    ZtLVec2f GetNormalized() const
    {
        ZtLVec2f v(*this);
        v.Normalize();
        return v;
    }
    /// Non-zero when both components are exactly zero.
    int IsZero() const { return x == 0.0 && y == 0.0; }

    ZtLVec2f operator-() const { return ZtLVec2f(-x, -y); }  ///< The opposite vector.
    /// Adds v componentwise.
    ZtLVec2f& operator+=(const ZtLVec2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    /// Subtracts v componentwise.
    ZtLVec2f& operator-=(const ZtLVec2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    /// Scales both components by s.
    ZtLVec2f& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides both components by s (no check for zero).
    ZtLVec2f& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }
};

/// A 2D location. Public members x, y; default the origin.
class ZTLINEAR_EXPORT ZtLPos2f
{
public:
    double x, /**< The coordinates; the origin by default. */
        y;    ///< The coordinates; the origin by default.

    /// The origin.
    ZtLPos2f()
        : x(0.0),
          y(0.0)
    {
    }
    /// The point (px, py).
    ZtLPos2f(double px, double py)
        : x(px),
          y(py)
    {
    }
    /// The point at the tip of the vector placed at the origin.
    explicit ZtLPos2f(const ZtLVec2f& v)
        : x(v.x),
          y(v.y)
    {
    }

    /// Sets both coordinates.
    void SetValue(double px, double py)
    {
        x = px;
        y = py;
    }
    /// Copies the coordinates to *px and *py.
    void GetValue(double* px, double* py) const
    {
        *px = x;
        *py = y;
    }
    /// The vector from the origin to this point.
    ZtLVec2f GetVec() const { return ZtLVec2f(x, y); }
    /// Coordinate i (0 = x; any other index reads y).
    double operator[](int i) const { return i == 0 ? x : y; }
    /// Coordinate i, writable (0 = x; any other index is y).
    double& operator[](int i) { return i == 0 ? x : y; }

    /// The squared distance to p.
    double Distance2(const ZtLPos2f& p) const
    {
        return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
    }
    /// The distance to p.
    double Distance(const ZtLPos2f& p) const { return std::sqrt(Distance2(p)); }
    /// Non-zero when the point is exactly the origin.
    int IsZero() const { return x == 0.0 && y == 0.0; }

    /// Moves the point by v.
    ZtLPos2f& operator+=(const ZtLVec2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    /// Moves the point by -v.
    ZtLPos2f& operator-=(const ZtLVec2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    /// Scales the coordinates by s (about the origin).
    ZtLPos2f& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
};

/// A 2D unit vector or the zero vector; normalised on construction and by
/// SetUnitValue, zero stays zero. Converts implicitly to const ZtLVec2f&.
/// Default: the zero vector.
class ZTLINEAR_EXPORT ZtLUnitVec2f
{
public:
    /// The zero vector.
    ZtLUnitVec2f()
        : v_()
    {
    }
    /// (ux, uy) made unit length (zero stays zero).
    ZtLUnitVec2f(double ux, double uy)
        : v_(ux, uy)
    {
        v_.Normalize();
    }
    /// v made unit length (zero stays zero).
    explicit ZtLUnitVec2f(const ZtLVec2f& v)
        : v_(v)
    {
        v_.Normalize();
    }

    /// Stores v made unit length; returns the former length of v.
    double SetUnitValue(const ZtLVec2f& v)
    {
        v_ = v;
        return v_.Normalize();
    }
    /// Stores (ux, uy) made unit length; returns its former length.
    double SetUnitValue(double ux, double uy) { return SetUnitValue(ZtLVec2f(ux, uy)); }

    const ZtLVec2f& GetVec() const { return v_; }  ///< The stored vector.
    /// The stored vector, for reading as a vector.
    operator const ZtLVec2f&() const { return v_; }
    /// Copies the components to *ux and *uy.
    void GetValue(double* ux, double* uy) const { v_.GetValue(ux, uy); }
    double GetX() const { return v_.x; }  ///< The x component.
    double GetY() const { return v_.y; }  ///< The y component.
    /// Component i (0 = x; any other index reads y).
    double operator[](int i) const { return v_[i]; }

    int IsZero() const { return v_.IsZero(); }                 ///< Non-zero for the zero vector.
    double Dot(const ZtLVec2f& v) const { return v_.Dot(v); }  ///< The dot product with v.
    /// The cross product with v, as ZtLVec2f::Cross.
    double Cross(const ZtLVec2f& v) const { return v_.Cross(v); }
    /// 1 up to rounding; 0 for the zero vector, not finite for a non-finite
    /// input.
    double Length() const { return v_.Length(); }
    /// The opposite direction (zero stays zero).
    ZtLUnitVec2f operator-() const
    {
        ZtLUnitVec2f u;
        u.v_ = -v_;
        return u;
    }

private:
    ZtLVec2f v_;
};

inline ZtLVec2f::ZtLVec2f(const ZtLPos2f& p)
    : x(p.x),
      y(p.y)
{
}

/// Componentwise sum.
inline ZtLVec2f operator+(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return ZtLVec2f(a.x + b.x, a.y + b.y);
}
/// Componentwise difference.
inline ZtLVec2f operator-(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return ZtLVec2f(a.x - b.x, a.y - b.y);
}
/// v scaled by s.
inline ZtLVec2f operator*(const ZtLVec2f& v, double s) { return ZtLVec2f(v.x * s, v.y * s); }
/// v scaled by s.
inline ZtLVec2f operator*(double s, const ZtLVec2f& v) { return ZtLVec2f(v.x * s, v.y * s); }
/// v divided by s (no check for zero).
inline ZtLVec2f operator/(const ZtLVec2f& v, double s) { return ZtLVec2f(v.x / s, v.y / s); }
/// Exact comparison of the components.
inline bool operator==(const ZtLVec2f& a, const ZtLVec2f& b) { return a.x == b.x && a.y == b.y; }
/// Exact comparison of the components.
inline bool operator!=(const ZtLVec2f& a, const ZtLVec2f& b) { return !(a == b); }

/// The vector from b to a.
inline ZtLVec2f operator-(const ZtLPos2f& a, const ZtLPos2f& b)
{
    return ZtLVec2f(a.x - b.x, a.y - b.y);
}
/// p moved by v.
inline ZtLPos2f operator+(const ZtLPos2f& p, const ZtLVec2f& v)
{
    return ZtLPos2f(p.x + v.x, p.y + v.y);
}
/// p moved by v.
inline ZtLPos2f operator+(const ZtLVec2f& v, const ZtLPos2f& p)
{
    return ZtLPos2f(p.x + v.x, p.y + v.y);
}
/// p moved by -v.
inline ZtLPos2f operator-(const ZtLPos2f& p, const ZtLVec2f& v)
{
    return ZtLPos2f(p.x - v.x, p.y - v.y);
}
/// The coordinates scaled by s (about the origin).
inline ZtLPos2f operator*(const ZtLPos2f& p, double s) { return ZtLPos2f(p.x * s, p.y * s); }
/// The coordinates scaled by s (about the origin).
inline ZtLPos2f operator*(double s, const ZtLPos2f& p) { return ZtLPos2f(p.x * s, p.y * s); }
/// Exact comparison of the coordinates.
inline bool operator==(const ZtLPos2f& a, const ZtLPos2f& b) { return a.x == b.x && a.y == b.y; }
/// Exact comparison of the coordinates.
inline bool operator!=(const ZtLPos2f& a, const ZtLPos2f& b) { return !(a == b); }

#endif
