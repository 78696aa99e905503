#ifndef ZTLINEAR_ZTLVEC_H
#define ZTLINEAR_ZTLVEC_H

#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLExport.h"

/// The kit's two tolerances, kept in one place. Every geometric decision of
/// the kit that needs a tolerance uses one of these, and callers are expected
/// to use them too rather than inventing their own.
///
/// - GetResop():  1e-12, the operation tolerance. An absolute bound below which
///   a length, a sine or a determinant ratio counts as zero (degenerate cross
///   products, vanishing motion, near-singular transforms).
/// - GetResnor(): 1e-9, the normalisation tolerance. A bound on deviations of
///   dimensionless quantities that should be exactly 0 or 1 for normalised
///   data, e.g. 1 - cos(angle) between unit vectors, or |scale - 1|.
///
/// Beside them, IsUnitLength2 is the rounding guard that recognises a vector
/// or quaternion already unit length: normalising one keeps it bit for bit,
/// and the fast paths for unit input (the matrix of a unit rotation, the
/// turn about a unit axis) take it as exactly unit.
class ZTLINEAR_EXPORT ZtLVec
{
public:
    static double GetResop() { return 1e-12; }  ///< The operation tolerance, 1e-12.
    static double GetResnor() { return 1e-9; }  ///< The normalisation tolerance, 1e-9.
    /// Non-zero when length2, the squared length of a vector or quaternion,
    /// is 1 up to a few rounding steps: |length2 - 1| <= 8 DBL_EPSILON. A
    /// NaN gives zero.
    static int IsUnitLength2(double length2)
    {
        return std::fabs(length2 - 1.0) <= 8.0 * DBL_EPSILON;
    }

private:
    ZtLVec();
};

#endif
