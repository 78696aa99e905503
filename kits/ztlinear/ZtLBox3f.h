#ifndef ZTLINEAR_ZTLBOX3F_H
#define ZTLINEAR_ZTLBOX3F_H

/// \file
/// An axis-aligned 3D box given by its minimum and maximum corners, read with
/// GetMin() and GetMax().
///
/// - Empty when max.x < min.x (only the x extent is tested). The default box
///   and MakeEmpty() hold min = (+DBL_MAX, ...) and max = (-DBL_MAX, ...), so
///   that ExtendBy a point gives the box of that point.
/// - An empty box stays empty under ExtendBy of an empty box, Rotate,
///   Translate and Transform; its centre is the origin, its size the zero
///   vector, its area and volume 0.
/// - == and != compare both corners exactly.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec3f.h"

class ZtLTransform3f;
/// An axis-aligned 3D box given by its minimum and maximum corners, read with
/// GetMin() and GetMax(); Empty when max.x < min.x (only the x extent is
/// tested). The default box and MakeEmpty() hold min = (+DBL_MAX, ...) and
/// max = (-DBL_MAX, ...), so that ExtendBy a point gives the box of that
/// point; An empty box stays empty under ExtendBy of an empty box, Rotate,
/// Translate and Transform; its centre is the origin, its size the zero
/// vector, its area and volume 0. - == and != compare both corners exactly.
class ZTLINEAR_EXPORT ZtLBox3f
{
public:
    /// An empty box.
    ZtLBox3f() { MakeEmpty(); }
    /// The box with the given corners, stored unchanged (no reordering).
    ZtLBox3f(const ZtLPos3f& min, const ZtLPos3f& max)
        : min_(min),
          max_(max)
    {
    }
    /// The box with the given corners, stored unchanged (no reordering).
    ZtLBox3f(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax)
        : min_(xmin, ymin, zmin),
          max_(xmax, ymax, zmax)
    {
    }

    const ZtLPos3f& GetMin() const { return min_; }  ///< The minimum corner.
    const ZtLPos3f& GetMax() const { return max_; }  ///< The maximum corner.
    /// Copies the corners to *min and *max.
    void GetBounds(ZtLPos3f* min, ZtLPos3f* max) const
    {
        *min = min_;
        *max = max_;
    }
    void SetMin(const ZtLPos3f& min) { min_ = min; }  ///< Sets the minimum corner, unchanged.
    void SetMax(const ZtLPos3f& max) { max_ = max; }  ///< Sets the maximum corner, unchanged.
    /// Stores the corners unchanged.
    void SetValue(const ZtLPos3f& min, const ZtLPos3f& max)
    {
        min_ = min;
        max_ = max;
    }
    /// Stores the corners unchanged.
    void SetValue(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax)
    {
        min_.SetValue(xmin, ymin, zmin);
        max_.SetValue(xmax, ymax, zmax);
    }

    void MakeEmpty();  ///< Makes the box empty: min = (+DBL_MAX, ...), max = (-DBL_MAX, ...).
    /// Non-zero when max.x < min.x (only the x extent is tested).
    int IsEmpty() const { return max_.x < min_.x; }

    /// Grows the box to contain the point (an empty box becomes that point).
    void ExtendBy(const ZtLPos3f& p);
    /// Grows the box to contain b; an empty b changes nothing.
    void ExtendBy(const ZtLBox3f& b);
    /// Non-zero when p lies inside or on the box (never for an empty box).
    int Contains(const ZtLPos3f& p) const
    {
        return !IsEmpty() && p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y &&
               p.z >= min_.z && p.z <= max_.z;
    }

    /// (min + max) / 2; the origin for an empty box.
    ZtLPos3f GetCenter() const;
    /// max - min; the zero vector for an empty box.
    ZtLVec3f GetSize() const { return IsEmpty() ? ZtLVec3f() : max_ - min_; }
    /// Surface area 2 (xy + yz + zx) of the size; 0 for an empty box.
    double Area() const;
    /// x * y * z of the size; 0 for an empty box.
    double Volume() const
    {
        ZtLVec3f s = GetSize();
        return s.x * s.y * s.z;
    }

    /// Corner i (0..7): x from min (bit 2 clear) or max (bit 2 set), y by bit 1,
    /// z by bit 0. So the order is x over min then max, within it y over min then
    /// max, within it z over min then max.
    ZtLPos3f GetCorner(int i) const
    {
        return ZtLPos3f((i & 4) ? max_.x : min_.x, (i & 2) ? max_.y : min_.y,
                        (i & 1) ? max_.z : min_.z);
    }

    /// Replaces the box by the axis-aligned box of its eight corners carried by
    /// m (row vectors, about the origin).
    void Rotate(const ZtLMatrix3f& m);
    /// Replaces the box by the axis-aligned box of its eight corners carried
    /// by m (row vectors, about the origin).
    void Rotate(const ZtLRotation3f& r) { Rotate(ZtLMatrix3f(r)); }
    /// The box of the eight corners carried by t.
    void Transform(const ZtLTransform3f& t);
    /// Moves both corners by v.
    void Translate(const ZtLVec3f& v)
    {
        if (IsEmpty()) return;
        min_ += v;
        max_ += v;
    }

private:
    ZtLPos3f min_, max_;
};

/// Exact comparison of both corners.
inline bool operator==(const ZtLBox3f& a, const ZtLBox3f& b)
{
    return a.GetMin() == b.GetMin() && a.GetMax() == b.GetMax();
}
/// Exact comparison of both corners.
inline bool operator!=(const ZtLBox3f& a, const ZtLBox3f& b) { return !(a == b); }

#endif
