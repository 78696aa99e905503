// The screen extent of a box is what the camera's placed frustum and its
// world-to-NDC matrix give for the eight corners (up to rounding: the camera
// projects the corners directly), for both projections, orientations with
// zero matrix elements, and values at the edges of the number range.
#include "ztnav/ZtNvCamera.h"

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLFrustum3f.h"
#include "ztlinear/ZtLMatrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// One view and one box, run as a test of its own. The box is uneven so that swapped axes would
// change the result: lo = -1 and hi = 1 give the corners (-1, -1, -1) and (1, 2, 3).
struct ProjectionCase
{
    const char* name;
    ZtNvCamera::Projection projection;
    // Need not have unit length: the squares of the "tilted" row add up to 0.9864.
    double qx, qy, qz, qw;  // rotation as stored
    double ex, ey, ez;      // eye
    double height;          // height field
    // 0.0 selects the camera's own ratio, which the test leaves at its default.
    double aspect;          // argument of ProjectToScreen
    double lo, hi;          // box corners (lo, lo, lo) .. (hi, 2 hi, 3 hi)
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

// Sine and cosine of 45 degrees. As both y and w of a rotation it makes a quarter turn about Y.
const double kHalf = 0.7071067811865476;

const ProjectionCase kCases[] = {
    {"default_view", ZtNvCamera::PROJECTION_PERSP, 0, 0, 0, 1, 0, 0, 20, 0.785398, 0.0, -1, 1},
    {"quarter_turn", ZtNvCamera::PROJECTION_PERSP, 0, kHalf, 0, kHalf, 25, 1, 2, 0.6, 1.6, -1, 1},
    {"half_turn_negative_zeros", ZtNvCamera::PROJECTION_PERSP, -0.0, 1, -0.0, 0, 0, 0, -30, 1.0,
     0.0, -2, 0.5},
    {"tilted", ZtNvCamera::PROJECTION_PERSP, 0.1, 0.3, -0.2, 0.92, 12, 9, 18, 0.785398, 0.0, -0.5,
     0.5},
    {"box_behind_the_eye", ZtNvCamera::PROJECTION_PERSP, 0, 0, 0, 1, 0, 0, -20, 0.785398, 0.0, -1,
     1},
    {"box_around_the_eye", ZtNvCamera::PROJECTION_PERSP, 0.2, 0.1, 0, 0.97, 0, 0.5, 0.5, 1.2, 0.7,
     -1, 1},
    {"ortho_default", ZtNvCamera::PROJECTION_ORTHO, 0, 0, 0, 1, 0, 0, 20, 4.0, 0.0, -1, 1},
    {"ortho_tilted", ZtNvCamera::PROJECTION_ORTHO, 0.1, 0.3, -0.2, 0.92, 12, 9, 18, 3.0, 2.0, -0.5,
     0.5},
    {"huge_eye", ZtNvCamera::PROJECTION_PERSP, 0.1, 0.3, -0.2, 0.92, 1e307, -1e307, 1e306, 0.8, 0.0,
     -1, 1},
    {"huge_box", ZtNvCamera::PROJECTION_ORTHO, 0, 0, 0, 1, 0, 0, 1e300, 1e300, 0.0, -1e300, 5e299},
    {"overflowing_eye", ZtNvCamera::PROJECTION_PERSP, 0, 0, 0, 1, DBL_MAX, DBL_MAX, DBL_MAX, 0.8,
     0.0, -1, 1},
    {"tiny_view_angle", ZtNvCamera::PROJECTION_PERSP, 0, 0, 0, 1, 0, 0, 20, 1e-300, 0.0, -1, 1},
};

class CameraProjection : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(CameraProjection, AgreesWithThePlacedFrustumsMatrixAppliedToTheCorners)
{
    const ProjectionCase& c = GetParam();
    ZtNvCamera camera;
    camera.SetProjection(c.projection);
    camera.SetRotation(ZtLRotation3f(c.qx, c.qy, c.qz, c.qw));
    camera.SetPosition(ZtLPos3f(c.ex, c.ey, c.ez));
    camera.SetHeightField(c.height);
    camera.SetNear(c.projection == ZtNvCamera::PROJECTION_ORTHO ? -5.0 : 0.5);
    camera.SetFar(100.0);
    const ZtLBox3f box(c.lo, c.lo, c.lo, c.hi, 2.0 * c.hi, 3.0 * c.hi);

    ZtLFrustum3f frustum;
    ASSERT_EQ(1, camera.Frustum(&frustum, c.aspect));
    const ZtLMatrix4f toNdc = frustum.GetMatrix();
    ZtLBox2f ndc;
    for (int i = 0; i < 8; ++i) {
        const ZtLPos3f p = box.GetCorner(i) * toNdc;
        ndc.ExtendBy(ZtLPos2f(p.x, p.y));
    }
    const ZtLPos2f& lo = ndc.GetMin();
    const ZtLPos2f& hi = ndc.GetMax();
    const ZtLBox2f expected((lo.x + 1.0) * 0.5, (lo.y + 1.0) * 0.5, (hi.x + 1.0) * 0.5,
                            (hi.y + 1.0) * 0.5);

    const ZtLBox2f screen = camera.ProjectToScreen(box, c.aspect);
    // The same values up to rounding, infinite or NaN exactly where the
    // frustum's matrix gives them.
    auto same = [](double a, double b) {
        if (a != a || b != b) return a != a && b != b;
        if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
        return std::fabs(a - b) <= 1e-12 * std::fmax(1.0, std::fabs(a));
    };
    EXPECT_TRUE(same(expected.GetMin().x, screen.GetMin().x))
        << expected.GetMin().x << " " << screen.GetMin().x;
    EXPECT_TRUE(same(expected.GetMin().y, screen.GetMin().y))
        << expected.GetMin().y << " " << screen.GetMin().y;
    EXPECT_TRUE(same(expected.GetMax().x, screen.GetMax().x))
        << expected.GetMax().x << " " << screen.GetMax().x;
    EXPECT_TRUE(same(expected.GetMax().y, screen.GetMax().y))
        << expected.GetMax().y << " " << screen.GetMax().y;
}

INSTANTIATE_TEST_SUITE_P(Views, CameraProjection, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProjectionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
