#ifndef ZTLINEAR_ZTLVEC2F_H
#define ZTLINEAR_ZTLVEC2F_H

// Two-dimensional vectors, points and unit vectors, used for positions in a
// view (screen fractions or normalised device coordinates, x right, y up).
// Same conventions as the 3D types in ZtLVec3f.h: doubles, exact ==,
// point - point = vector, point +/- vector = point, explicit conversions.

#include <cmath>

#include "ztlinear/ZtLExport.h"

class ZtLPos2f;

// A 2D displacement. Public members x, y; default zero.
class ZTLINEAR_EXPORT ZtLVec2f
{
public:
    double x, y;

    ZtLVec2f() : x(0.0), y(0.0) {}
    ZtLVec2f(double vx, double vy) : x(vx), y(vy) {}
    explicit ZtLVec2f(const ZtLPos2f& p);

    void SetValue(double vx, double vy)
    {
        x = vx;
        y = vy;
    }
    void GetValue(double* vx, double* vy) const
    {
        *vx = x;
        *vy = y;
    }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    double Dot(const ZtLVec2f& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product (this, 0) x (v, 0): positive when
    // v lies counter-clockwise of this.
    double Cross(const ZtLVec2f& v) const { return x * v.y - y * v.x; }
    double Length2() const { return x * x + y * y; }
    double Length() const { return std::sqrt(Length2()); }
    // In place; returns the former length. A vector already unit length up to
    // rounding is left bit for bit. Zero stays zero (returns 0.0); a
    // vector with a non-finite component is left unchanged.
    double Normalize();
    ZtLVec2f GetNormalized() const
    {
        ZtLVec2f v(*this);
        v.Normalize();
        return v;
    }
    int IsZero() const { return x == 0.0 && y == 0.0; }

    ZtLVec2f operator-() const { return ZtLVec2f(-x, -y); }
    ZtLVec2f& operator+=(const ZtLVec2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    ZtLVec2f& operator-=(const ZtLVec2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    ZtLVec2f& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    ZtLVec2f& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }
};

// A 2D location. Public members x, y; default the origin.
class ZTLINEAR_EXPORT ZtLPos2f
{
public:
    double x, y;

    ZtLPos2f() : x(0.0), y(0.0) {}
    ZtLPos2f(double px, double py) : x(px), y(py) {}
    explicit ZtLPos2f(const ZtLVec2f& v) : x(v.x), y(v.y) {}

    void SetValue(double px, double py)
    {
        x = px;
        y = py;
    }
    void GetValue(double* px, double* py) const
    {
        *px = x;
        *py = y;
    }
    ZtLVec2f GetVec() const { return ZtLVec2f(x, y); }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    double Distance2(const ZtLPos2f& p) const { return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y); }
    double Distance(const ZtLPos2f& p) const { return std::sqrt(Distance2(p)); }
    int IsZero() const { return x == 0.0 && y == 0.0; }

    ZtLPos2f& operator+=(const ZtLVec2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    ZtLPos2f& operator-=(const ZtLVec2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    ZtLPos2f& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
};

// A 2D unit vector or the zero vector; normalised on construction and by
// SetUnitValue, zero stays zero. Converts implicitly to const ZtLVec2f&.
// Default: the zero vector.
class ZTLINEAR_EXPORT ZtLUnitVec2f
{
public:
    ZtLUnitVec2f() : v_() {}
    ZtLUnitVec2f(double ux, double uy) : v_(ux, uy) { v_.Normalize(); }
    explicit ZtLUnitVec2f(const ZtLVec2f& v) : v_(v) { v_.Normalize(); }

    double SetUnitValue(const ZtLVec2f& v)
    {
        v_ = v;
        return v_.Normalize();
    }
    double SetUnitValue(double ux, double uy) { return SetUnitValue(ZtLVec2f(ux, uy)); }

    const ZtLVec2f& GetVec() const { return v_; }
    operator const ZtLVec2f&() const { return v_; }
    void GetValue(double* ux, double* uy) const { v_.GetValue(ux, uy); }
    double GetX() const { return v_.x; }
    double GetY() const { return v_.y; }
    double operator[](int i) const { return v_[i]; }

    int IsZero() const { return v_.IsZero(); }
    double Dot(const ZtLVec2f& v) const { return v_.Dot(v); }
    double Cross(const ZtLVec2f& v) const { return v_.Cross(v); }
    double Length() const { return v_.Length(); }
    ZtLUnitVec2f operator-() const
    {
        ZtLUnitVec2f u;
        u.v_ = -v_;
        return u;
    }

private:
    ZtLVec2f v_;
};

inline ZtLVec2f::ZtLVec2f(const ZtLPos2f& p) : x(p.x), y(p.y) {}

inline ZtLVec2f operator+(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return ZtLVec2f(a.x + b.x, a.y + b.y);
}
inline ZtLVec2f operator-(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return ZtLVec2f(a.x - b.x, a.y - b.y);
}
inline ZtLVec2f operator*(const ZtLVec2f& v, double s)
{
    return ZtLVec2f(v.x * s, v.y * s);
}
inline ZtLVec2f operator*(double s, const ZtLVec2f& v)
{
    return ZtLVec2f(v.x * s, v.y * s);
}
inline ZtLVec2f operator/(const ZtLVec2f& v, double s)
{
    return ZtLVec2f(v.x / s, v.y / s);
}
inline bool operator==(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const ZtLVec2f& a, const ZtLVec2f& b)
{
    return !(a == b);
}

inline ZtLVec2f operator-(const ZtLPos2f& a, const ZtLPos2f& b)
{
    return ZtLVec2f(a.x - b.x, a.y - b.y);
}
inline ZtLPos2f operator+(const ZtLPos2f& p, const ZtLVec2f& v)
{
    return ZtLPos2f(p.x + v.x, p.y + v.y);
}
inline ZtLPos2f operator+(const ZtLVec2f& v, const ZtLPos2f& p)
{
    return ZtLPos2f(p.x + v.x, p.y + v.y);
}
inline ZtLPos2f operator-(const ZtLPos2f& p, const ZtLVec2f& v)
{
    return ZtLPos2f(p.x - v.x, p.y - v.y);
}
inline ZtLPos2f operator*(const ZtLPos2f& p, double s)
{
    return ZtLPos2f(p.x * s, p.y * s);
}
inline ZtLPos2f operator*(double s, const ZtLPos2f& p)
{
    return ZtLPos2f(p.x * s, p.y * s);
}
inline bool operator==(const ZtLPos2f& a, const ZtLPos2f& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const ZtLPos2f& a, const ZtLPos2f& b)
{
    return !(a == b);
}

#endif
