#ifndef ZTLINEAR_ZTLLINE3F_H
#define ZTLINEAR_ZTLLINE3F_H

/// \file
/// An infinite line through a point with a unit direction.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec3f.h"
/// An infinite line through a point with a unit direction.
class ZTLINEAR_EXPORT ZtLLine3f
{
public:
    /// The z axis.
    ZtLLine3f()
        : position_(),
          direction_(0.0, 0.0, 1.0)
    {
    }
    /// The line through point along direction (made unit length; a zero
    /// direction stays zero and the line degenerates to the point).
    ZtLLine3f(const ZtLPos3f& point, const ZtLVec3f& direction) { SetValue(point, direction); }

    /// As the constructor from a point and a direction.
    void SetValue(const ZtLPos3f& point, const ZtLVec3f& direction)
    {
        position_ = point;
        direction_ = direction;
        direction_.Normalize();
    }
    const ZtLPos3f& GetPosition() const { return position_; }  ///< The line's point.
    /// The unit direction (zero for a degenerate line).
    const ZtLVec3f& GetDirection() const { return direction_; }

    /// The point of the infinite line nearest to q; the line's point when the
    /// direction is zero.
    ZtLPos3f ClosestPoint(const ZtLPos3f& q) const
    {
        return position_ + direction_ * direction_.Dot(q - position_);
    }

private:
    ZtLPos3f position_;
    ZtLVec3f direction_;
};

#endif
