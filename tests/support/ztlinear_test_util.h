// Shared helpers of the math kit tests: seeded random values and
// tolerance comparisons of vectors, points and rotations.
#ifndef ZTLINEAR_TEST_UTIL_H
#define ZTLINEAR_TEST_UTIL_H

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "ztlinear/ztlinear.h"

namespace ztltest {

const double kPi = 3.14159265358979323846;

// Deterministic random source of the tests.
class Random
{
public:
    explicit Random(unsigned seed)
        : gen_(seed)
    {
    }
    double Uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(gen_);
    }
    ZtLVec3f Vec(double lo = -1.0, double hi = 1.0)
    {
        return ZtLVec3f(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi));
    }
    ZtLPos3f Pos(double lo = -10.0, double hi = 10.0) { return ZtLPos3f(Vec(lo, hi)); }
    // A unit vector, uniform on the sphere.
    ZtLVec3f Unit()
    {
        for (;;) {
            ZtLVec3f v = Vec();
            double l2 = v.Length2();
            if (l2 > 0.01 && l2 <= 1.0) return v / std::sqrt(l2);
        }
    }
    ZtLRotation3f Rotation() { return ZtLRotation3f(Unit(), Uniform(-kPi, kPi)); }

private:
    std::mt19937 gen_;
};

inline ::testing::AssertionResult VecNear(const ZtLVec3f& a, const ZtLVec3f& b, double tol)
{
    double d = (a - b).Length();
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", "
           << b.z << "), distance " << d << " > " << tol;
}
inline ::testing::AssertionResult PosNear(const ZtLPos3f& a, const ZtLPos3f& b, double tol)
{
    return VecNear(ZtLVec3f(a), ZtLVec3f(b), tol);
}

// Two rotations turn every vector the same way (q and -q are the same turn).
inline ::testing::AssertionResult SameTurn(const ZtLRotation3f& a, const ZtLRotation3f& b,
                                           double tol)
{
    const double* p = a.GetValue();
    const double* q = b.GetValue();
    double plus = 0.0, minus = 0.0;
    for (int i = 0; i < 4; ++i) {
        plus += (p[i] - q[i]) * (p[i] - q[i]);
        minus += (p[i] + q[i]) * (p[i] + q[i]);
    }
    if (std::sqrt(std::fmin(plus, minus)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ") vs (" << q[0]
           << ", " << q[1] << ", " << q[2] << ", " << q[3] << ")";
}

inline ::testing::AssertionResult MatrixNear(const ZtLMatrix3f& a, const ZtLMatrix3f& b, double tol)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(a[r][c] - b[r][c]) <= tol))
                return ::testing::AssertionFailure()
                       << "element [" << r << "][" << c << "]: " << a[r][c] << " vs " << b[r][c];
    return ::testing::AssertionSuccess();
}

// Rodrigues' formula: v turned by angle about the unit axis k, right-handed.
inline ZtLVec3f Rodrigues(const ZtLVec3f& v, const ZtLVec3f& k, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

}  // namespace ztltest

#endif
