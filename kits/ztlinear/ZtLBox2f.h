#ifndef ZTLINEAR_ZTLBOX2F_H
#define ZTLINEAR_ZTLBOX2F_H

/// \file
/// An axis-aligned 2D box (a rectangle of the view) given by its minimum and
/// maximum corners, read with GetMin() and GetMax(). Same rules as ZtLBox3f:
/// empty when max.x < min.x; the default box and MakeEmpty() hold
/// min = (+DBL_MAX, +DBL_MAX), max = (-DBL_MAX, -DBL_MAX); an empty box has
/// centre (0, 0), size zero and area 0; == is exact.

#include <algorithm>

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLRotation2f.h"
#include "ztlinear/ZtLVec2f.h"
/// An axis-aligned 2D box (a rectangle of the view) given by its minimum and
/// maximum corners, read with GetMin() and GetMax(). Same rules as ZtLBox3f:
/// empty when max.x < min.x; the default box and MakeEmpty() hold min =
/// (+DBL_MAX, +DBL_MAX), max = (-DBL_MAX, -DBL_MAX); an empty box has centre
/// (0, 0), size zero and area 0; == is exact.
class ZTLINEAR_EXPORT ZtLBox2f
{
public:
    /// An empty box.
    ZtLBox2f() { MakeEmpty(); }
    /// The box with the given corners, stored unchanged.
    ZtLBox2f(const ZtLPos2f& min, const ZtLPos2f& max)
        : min_(min),
          max_(max)
    {
    }
    /// The box with the given corners, stored unchanged.
    ZtLBox2f(double xmin, double ymin, double xmax, double ymax)
        : min_(xmin, ymin),
          max_(xmax, ymax)
    {
    }

    const ZtLPos2f& GetMin() const { return min_; }  ///< The minimum corner.
    const ZtLPos2f& GetMax() const { return max_; }  ///< The maximum corner.
    /// Copies the corners to *min and *max.
    void GetBounds(ZtLPos2f* min, ZtLPos2f* max) const
    {
        *min = min_;
        *max = max_;
    }
    void SetMin(const ZtLPos2f& min) { min_ = min; }  ///< Sets the minimum corner, unchanged.
    void SetMax(const ZtLPos2f& max) { max_ = max; }  ///< Sets the maximum corner, unchanged.
    /// Stores the corners unchanged.
    void SetValue(const ZtLPos2f& min, const ZtLPos2f& max)
    {
        min_ = min;
        max_ = max;
    }
    /// Stores the corners (xmin, ymin) and (xmax, ymax) unchanged.
    void SetValue(double xmin, double ymin, double xmax, double ymax)
    {
        min_.SetValue(xmin, ymin);
        max_.SetValue(xmax, ymax);
    }

    void
    MakeEmpty();  ///< Makes the box empty: min = (+DBL_MAX, +DBL_MAX), max = (-DBL_MAX, -DBL_MAX).
    /// Non-zero when max.x < min.x (only the x extent is tested).
    int IsEmpty() const { return max_.x < min_.x; }

    /// Grows the box to contain the point (an empty box becomes that point).
    void ExtendBy(const ZtLPos2f& p)
    {
        if (IsEmpty()) {
            min_ = p;
            max_ = p;
            return;
        }
        min_.SetValue(std::min(min_.x, p.x), std::min(min_.y, p.y));
        max_.SetValue(std::max(max_.x, p.x), std::max(max_.y, p.y));
    }
    void ExtendBy(const ZtLBox2f& b);  ///< Grows the box to contain b; an empty b changes nothing.
    /// Non-zero when p lies inside or on the box (never for an empty box).
    int Contains(const ZtLPos2f& p) const
    {
        return !IsEmpty() && p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y;
    }

    /// (min + max) / 2; (0, 0) for an empty box.
    ZtLPos2f GetCenter() const;
    /// max - min; zero for an empty box.
    ZtLVec2f GetSize() const { return IsEmpty() ? ZtLVec2f() : max_ - min_; }
    /// Width times height; 0 for an empty box.
    double Area() const
    {
        ZtLVec2f s = GetSize();
        return s.x * s.y;
    }

    /// The box of the four corners turned by r about the origin.
    void Rotate(const ZtLRotation2f& r);
    /// Moves both corners by v; an empty box stays as it is.
    void Translate(const ZtLVec2f& v)
    {
        if (IsEmpty()) return;
        min_ += v;
        max_ += v;
    }

private:
    ZtLPos2f min_, max_;
};

/// Exact comparison of both corners.
inline bool operator==(const ZtLBox2f& a, const ZtLBox2f& b)
{
    return a.GetMin() == b.GetMin() && a.GetMax() == b.GetMax();
}
/// Exact comparison of both corners.
inline bool operator!=(const ZtLBox2f& a, const ZtLBox2f& b) { return !(a == b); }

#endif
