// Axis-aligned boxes: growth, centre, area and the box of a carried box.

#include <algorithm>
#include <cfloat>

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLTransform3f.h"

// ---------------------------------------------------------------------------
// ZtLBox3f

void ZtLBox3f::MakeEmpty()
{
    min_.SetValue(DBL_MAX, DBL_MAX, DBL_MAX);
    max_.SetValue(-DBL_MAX, -DBL_MAX, -DBL_MAX);
}

void ZtLBox3f::ExtendBy(const ZtLPos3f& p)
{
    if (IsEmpty()) {
        min_ = p;
        max_ = p;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        min_[i] = std::min(min_[i], p[i]);
        max_[i] = std::max(max_[i], p[i]);
    }
}

void ZtLBox3f::ExtendBy(const ZtLBox3f& b)
{
    if (b.IsEmpty()) return;
    if (IsEmpty()) {
        *this = b;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        min_[i] = std::min(min_[i], b.min_[i]);
        max_[i] = std::max(max_[i], b.max_[i]);
    }
}

ZtLPos3f ZtLBox3f::GetCenter() const
{
    if (IsEmpty()) return ZtLPos3f();
    // Halves first so that huge boxes do not overflow.
    return ZtLPos3f(min_.x * 0.5 + max_.x * 0.5, min_.y * 0.5 + max_.y * 0.5,
                    min_.z * 0.5 + max_.z * 0.5);
}

double ZtLBox3f::Area() const
{
    ZtLVec3f s = GetSize();
    return 2.0 * (s.x * s.y + s.y * s.z + s.z * s.x);
}

namespace {

// The bounds of the box [lo, hi] carried by the linear map m (row vectors):
// each output coordinate j is the sum over i of lo_i m_ij or hi_i m_ij,
// whichever is smaller (larger); this equals the bounds of the eight carried
// corners.
void CarryBounds(const ZtLPos3f& lo, const ZtLPos3f& hi, const ZtLMatrix3f& m, ZtLPos3f* outLo,
                 ZtLPos3f* outHi)
{
    for (int j = 0; j < 3; ++j) {
        double a = 0.0, b = 0.0;
        for (int i = 0; i < 3; ++i) {
            double e = lo[i] * m[i][j];
            double f = hi[i] * m[i][j];
            a += std::min(e, f);
            b += std::max(e, f);
        }
        (*outLo)[j] = a;
        (*outHi)[j] = b;
    }
}

}  // namespace

void ZtLBox3f::Rotate(const ZtLMatrix3f& m)
{
    if (IsEmpty()) return;
    ZtLPos3f lo, hi;
    CarryBounds(min_, max_, m, &lo, &hi);
    min_ = lo;
    max_ = hi;
}

void ZtLBox3f::Transform(const ZtLTransform3f& t)
{
    if (IsEmpty()) return;
    ZtLPos3f lo, hi;
    CarryBounds(min_, max_, t.GetMatrix(), &lo, &hi);
    min_ = lo + t.GetTranslation();
    max_ = hi + t.GetTranslation();
}

// ---------------------------------------------------------------------------
// ZtLBox2f

void ZtLBox2f::MakeEmpty()
{
    min_.SetValue(DBL_MAX, DBL_MAX);
    max_.SetValue(-DBL_MAX, -DBL_MAX);
}

void ZtLBox2f::ExtendBy(const ZtLBox2f& b)
{
    if (b.IsEmpty()) return;
    if (IsEmpty()) {
        *this = b;
        return;
    }
    min_.SetValue(std::min(min_.x, b.min_.x), std::min(min_.y, b.min_.y));
    max_.SetValue(std::max(max_.x, b.max_.x), std::max(max_.y, b.max_.y));
}

ZtLPos2f ZtLBox2f::GetCenter() const
{
    if (IsEmpty()) return ZtLPos2f();
    return ZtLPos2f(min_.x * 0.5 + max_.x * 0.5, min_.y * 0.5 + max_.y * 0.5);
}

void ZtLBox2f::Rotate(const ZtLRotation2f& r)
{
    if (IsEmpty()) return;
    ZtLBox2f out;
    const ZtLPos2f corners[4] = {min_, ZtLPos2f(max_.x, min_.y), ZtLPos2f(min_.x, max_.y), max_};
    for (const ZtLPos2f& c : corners) out.ExtendBy(ZtLPos2f(c.GetVec() * r));
    *this = out;
}
