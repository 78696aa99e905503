// The camera's directions are the local axes times the rotation's matrix:
// the same values up to rounding (a zero may differ in sign), and NaN or
// infinite exactly where the matrix gives them.
#include "ztnav/ZtNvCamera.h"

#include "ztlinear/ZtLMatrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// A table of quaternions drives one parameterized test: each row sets a camera's rotation, a
// matrix is built from the rotation the camera reports, and the three direction getters are
// compared with products of that matrix. Components are compared by memory content, so no
// tolerance hides a difference.
struct RotationCase
{
    const char* name;
    double x, y, z, w;
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kHalf = 0.7071067811865476;  // sin and cos of an eighth turn

// The general row is (1, 2, 3, 4) / sqrt(30). Squaring 1e-160 gives a subnormal 1e-320, and
// squaring 1e200 overflows to infinity.
const RotationCase kRotations[] = {
    {"identity", 0.0, 0.0, 0.0, 1.0},
    {"negative_zeros", -0.0, -0.0, -0.0, 1.0},
    {"negative_identity", 0.0, 0.0, 0.0, -1.0},
    {"quarter_turn_about_x", kHalf, 0.0, 0.0, kHalf},
    {"quarter_turn_about_y", 0.0, -kHalf, 0.0, kHalf},
    {"half_turn_about_z", 0.0, 0.0, 1.0, 0.0},
    {"half_turn_about_y_negative_zeros", -0.0, 1.0, -0.0, 0.0},
    {"general", 0.18257418583505536, 0.3651483716701107, 0.5477225575051661, 0.7302967433402214},
    {"not_unit_length", 0.3, -1.2, 2.5, 0.4},
    {"tiny", 1e-160, 2e-160, -1e-160, 3e-160},
    {"subnormal", 4e-320, 0.0, 0.0, 1e-320},
    {"huge", 1e200, -3e200, 2e200, 1e199},
    {"overflowing_length", 1e200, 1e200, DBL_MAX, 1e200},
    {"zero", 0.0, 0.0, 0.0, 0.0},
    {"infinite", kInf, 0.0, 0.0, 1.0},
    {"nan", 0.0, kNaN, 0.0, 1.0},
};

// Equal up to a few rounding steps of a direction's components (which are
// at most 1 in size), NaN for NaN, an infinity for the same infinity.
bool SameValue(double a, double b)
{
    if (a != a || b != b) return a != a && b != b;
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
    return std::fabs(a - b) <= 4.0 * DBL_EPSILON * std::fmax(1.0, std::fabs(a));
}

void ExpectSameValue(const ZtLVec3f& expected, const ZtLVec3f& actual, const char* what)
{
    EXPECT_TRUE(SameValue(expected.x, actual.x))
        << what << " x: " << expected.x << " vs " << actual.x;
    EXPECT_TRUE(SameValue(expected.y, actual.y))
        << what << " y: " << expected.y << " vs " << actual.y;
    EXPECT_TRUE(SameValue(expected.z, actual.z))
        << what << " z: " << expected.z << " vs " << actual.z;
}

class CameraDirections : public ::testing::TestWithParam<RotationCase>
{
};

TEST_P(CameraDirections, AreTheLocalAxesTimesTheRotationMatrix)
{
    const RotationCase& c = GetParam();
    ZtNvCamera camera;
    camera.SetRotation(ZtLRotation3f(c.x, c.y, c.z, c.w));
    const ZtLMatrix3f m(camera.GetRotation());
    ExpectSameValue(ZtLVec3f(0.0, 0.0, -1.0) * m, camera.ViewDir(), "view");
    ExpectSameValue(ZtLVec3f(0.0, 1.0, 0.0) * m, camera.UpVector(), "up");
    ExpectSameValue(ZtLVec3f(1.0, 0.0, 0.0) * m, camera.RightVector(), "right");
}

INSTANTIATE_TEST_SUITE_P(Rotations, CameraDirections, ::testing::ValuesIn(kRotations),
                         [](const ::testing::TestParamInfo<RotationCase>& info) {
                             // Names become part of the test names, so they must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
