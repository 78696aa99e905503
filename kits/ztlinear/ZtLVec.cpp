// Normalisation of 2D vectors, and of 3D vectors outside the normal range
// (the common 3D cases are inline in the header).

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLVec.h"
#include "ztlinear/ZtLVec2f.h"
#include "ztlinear/ZtLVec3f.h"

namespace {

// Scales the n components of c to unit length and returns the former length.
// The plain sum of squares is used when it is a normal finite number; otherwise
// the components are first divided by the largest magnitude so that tiny
// vectors do not underflow and huge ones do not overflow.
double NormalizeComponents(double* c, int n)
{
    double l2 = 0.0;
    for (int i = 0; i < n; ++i) l2 += c[i] * c[i];
    // A vector that is unit length up to rounding is kept bit for bit, so that
    // normalising a normalised vector (e.g. after reading it back) changes
    // nothing and exact comparisons stay stable.
    if (ZtLVec::IsUnitLength2(l2)) return std::sqrt(l2);
    if (l2 >= DBL_MIN && l2 <= DBL_MAX) {
        double len = std::sqrt(l2);
        for (int i = 0; i < n; ++i) c[i] /= len;
        return len;
    }
    double m = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(c[i])) return std::sqrt(l2);  // NaN or infinite: unchanged
        m = std::max(m, std::fabs(c[i]));
    }
    if (m == 0.0) return 0.0;  // zero stays zero
    double s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        c[i] /= m;
        s2 += c[i] * c[i];
    }
    double s = std::sqrt(s2);
    for (int i = 0; i < n; ++i) c[i] /= s;
    return m * s;
}

}  // namespace

double ZtLVec3f::NormalizeScaled()
{
    double c[3] = {x, y, z};
    double len = NormalizeComponents(c, 3);
    x = c[0];
    y = c[1];
    z = c[2];
    return len;
}

double ZtLVec2f::Normalize()
{
    double c[2] = {x, y};
    double len = NormalizeComponents(c, 2);
    x = c[0];
    y = c[1];
    return len;
}
