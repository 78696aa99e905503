#ifndef ZTLINEAR_ZTLVIEWCRITERIA_H
#define ZTLINEAR_ZTLVIEWCRITERIA_H

/// \file
/// Where a view stands and where it looks: a position, a unit view direction
/// and a unit up vector.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLVec3f.h"
/// Where a view stands and where it looks: a position, a unit view direction and a unit up vector.
class ZTLINEAR_EXPORT ZtLViewCriteria
{
public:
    /// At the origin, looking along -Z with +Y up.
    ZtLViewCriteria()
        : position_(),
          viewDirection_(0.0, 0.0, -1.0),
          upVector_(0.0, 1.0, 0.0)
    {
    }
    /// The given position, view direction and up vector, stored unchanged.
    ZtLViewCriteria(const ZtLPos3f& position, const ZtLUnitVec3f& viewDirection,
                    const ZtLUnitVec3f& upVector)
        : position_(position),
          viewDirection_(viewDirection),
          upVector_(upVector)
    {
    }

    const ZtLPos3f& GetPosition() const { return position_; }  ///< Where the view stands.
    /// Sets where the view stands.
    void SetPosition(const ZtLPos3f& position) { position_ = position; }
    /// The unit direction the view looks along.
    const ZtLUnitVec3f& GetViewDirection() const { return viewDirection_; }
    /// Sets the view direction.
    void SetViewDirection(const ZtLUnitVec3f& viewDirection) { viewDirection_ = viewDirection; }
    /// The unit up vector of the view.
    const ZtLUnitVec3f& GetUpVector() const { return upVector_; }
    /// Sets the up vector.
    void SetUpVector(const ZtLUnitVec3f& upVector) { upVector_ = upVector; }

private:
    ZtLPos3f position_;
    ZtLUnitVec3f viewDirection_;
    ZtLUnitVec3f upVector_;
};

/// Exact comparison of the position and both vectors.
inline bool operator==(const ZtLViewCriteria& a, const ZtLViewCriteria& b)
{
    return a.GetPosition() == b.GetPosition() &&
           a.GetViewDirection().GetVec() == b.GetViewDirection().GetVec() &&
           a.GetUpVector().GetVec() == b.GetUpVector().GetVec();
}
/// Exact comparison of the position and both vectors.
inline bool operator!=(const ZtLViewCriteria& a, const ZtLViewCriteria& b) { return !(a == b); }

#endif
