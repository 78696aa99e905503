// Camera fitting to boxes and screen rectangles, projection to the screen
// and clip-plane adjustment.
#include "ztnav/ZtNvCamera.h"

#include "ztlinear/ZtLLine3f.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Mode = ZtNvCamera::AdjustMode;
const Mode AUTO = ZtNvCamera::ADJUST_AUTO;
const Mode CONSTRAINED = ZtNvCamera::ADJUST_CONSTRAINED;
const Mode FIXED = ZtNvCamera::ADJUST_FIXED;
const ZtNvCamera::Projection PERSP = ZtNvCamera::PROJECTION_PERSP;
const ZtNvCamera::Projection ORTHO = ZtNvCamera::PROJECTION_ORTHO;

const double kPi = 3.14159265358979323846;

// Boxes with a coordinate that has no depth, centre or size.
const ZtLBox3f kNonFiniteBoxes[] = {
    ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, std::nan("")),
    ZtLBox3f(-1.0, -HUGE_VAL, -1.0, 1.0, 1.0, 1.0),
    ZtLBox3f(-1.0, -1.0, -1.0, HUGE_VAL, 1.0, 1.0),
};

// Relative tolerance for values that pass through a few multiplications.
void ExpectClose(double expected, double actual, const char* what)
{
    EXPECT_NEAR(expected, actual, 1e-12 * (1.0 + std::fabs(expected))) << what;
}

void ExpectPosNear(const ZtLPos3f& expected, const ZtLPos3f& actual, double tol = 1e-12)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// ===========================================================================
// Clip planes by modes. The depth interval is put into near/far directly.
// ===========================================================================
struct ClipCase
{
    const char* name;
    ZtNvCamera::Projection projection;
    double depthNear, depthFar;  // the scene's depth interval
    Mode nearMode;
    double nearHint;
    Mode farMode;
    double farHint;
    double ratio;
    double expectNear, expectFar;
};

const ClipCase kClipCases[] = {
    // Perspective, automatic.
    {"persp auto, ratio holds", PERSP, 2.0, 100.0, AUTO, 0.0, AUTO, 0.0, 0.001, 1.998, 100.1},
    {"persp auto, eye close: near pushed out", PERSP, 0.5, 100.0, AUTO, 0.0, AUTO, 0.0, 0.01,
     100.1 * 0.01, 100.1},
    {"persp auto, eye inside the scene", PERSP, -5.0, 20.0, AUTO, 0.0, AUTO, 0.0, 0.001,
     20.02 * 0.001, 20.02},
    // Perspective, constrained near.
    {"persp constrained near holds at its hint, far pulled in", PERSP, 0.5, 100.0, CONSTRAINED, 0.8,
     AUTO, 0.0, 0.01, 0.8, 0.8 / 0.01},
    {"persp constrained near and far", PERSP, 0.5, 100.0, CONSTRAINED, 0.8, CONSTRAINED, 90.0, 0.01,
     0.8, 90.0},
    {"persp constrained far below near/ratio", PERSP, 0.5, 100.0, CONSTRAINED, 0.8, CONSTRAINED,
     50.0, 0.01, 0.8, 80.0},
    {"persp constrained near, fixed far", PERSP, 0.5, 100.0, CONSTRAINED, 0.8, FIXED, 90.0, 0.01,
     0.8, 90.0},
    {"persp constrained near, ratio met before the hint", PERSP, 0.5, 100.0, CONSTRAINED, 2.0, AUTO,
     0.0, 0.01, 100.1 * 0.01, 100.1},
    {"persp constrained near, ratio met before the hint, fixed far", PERSP, 0.5, 100.0, CONSTRAINED,
     2.0, FIXED, 90.0, 0.01, 0.9, 90.0},
    // Perspective, fixed near.
    {"persp fixed near and far, ratio holds", PERSP, 2.0, 100.0, FIXED, 0.5, FIXED, 50.0, 0.001,
     0.5, 50.0},
    {"persp fixed near, far pulled in", PERSP, 2.0, 100.0, FIXED, 0.01, AUTO, 0.0, 0.001, 0.01,
     10.0},
    {"persp fixed near, constrained far", PERSP, 2.0, 100.0, FIXED, 0.01, CONSTRAINED, 50.0, 0.001,
     0.01, 50.0},
    {"persp fixed near, constrained far at least near/ratio", PERSP, 2.0, 100.0, FIXED, 0.01,
     CONSTRAINED, 5.0, 0.001, 0.01, 10.0},
    {"persp fixed near and far, ratio broken", PERSP, 2.0, 100.0, FIXED, 0.01, FIXED, 50.0, 0.001,
     0.01, 50.0},
    {"persp far fixed at the widened nearest depth", PERSP, 2.0, 100.0, AUTO, 0.0, FIXED, 1.998,
     0.001, 0.5 * 1.998, 1.998},
    // Hints that give way.
    {"both fixed with near hint beyond far hint", PERSP, 2.0, 100.0, FIXED, 10.0, FIXED, 5.0, 0.001,
     1.998, 100.1},
    {"ortho both fixed with a NaN near hint", ORTHO, -3.0, 4.0, FIXED, std::nan(""), FIXED, 5.0,
     0.001, -3.003, 4.004},
    {"persp fixed near hint 0 is automatic", PERSP, 2.0, 100.0, FIXED, 0.0, AUTO, 0.0, 0.001, 1.998,
     100.1},
    {"persp constrained near hint below 0 is automatic", PERSP, 0.5, 100.0, CONSTRAINED, -1.0, AUTO,
     0.0, 0.01, 1.001, 100.1},
    {"persp fixed far hint 0 is automatic", PERSP, 2.0, 100.0, AUTO, 0.0, FIXED, 0.0, 0.001, 1.998,
     100.1},
    // Perspective, nothing in front of the eye.
    {"persp scene behind the eye, auto", PERSP, -10.0, -2.0, AUTO, 0.0, AUTO, 0.0, 0.001, 1.0,
     10.0},
    {"persp scene behind the eye, fixed", PERSP, -10.0, -2.0, FIXED, 3.0, FIXED, 30.0, 0.001, 3.0,
     30.0},
    {"persp scene behind the eye, constrained", PERSP, -10.0, -2.0, CONSTRAINED, 3.0, CONSTRAINED,
     30.0, 0.001, 3.0, 30.0},
    {"persp empty-scene marker", PERSP, -1.0, -1.0, AUTO, 0.0, AUTO, 0.0, 0.001, 1.0, 10.0},
    {"persp inverted interval", PERSP, 5.0, 3.0, AUTO, 0.0, AUTO, 0.0, 0.001, 1.0, 10.0},
    {"persp inverted interval, fixed near", PERSP, 5.0, 3.0, FIXED, 2.0, AUTO, 0.0, 0.001, 2.0,
     20.0},
    // A ratio that cannot give a valid frustum falls back to 0.001.
    {"persp ratio 0", PERSP, -5.0, 20.0, AUTO, 0.0, AUTO, 0.0, 0.0, 20.02 * 0.001, 20.02},
    {"persp ratio 1", PERSP, 0.5, 100.0, AUTO, 0.0, AUTO, 0.0, 1.0, 0.4995, 100.1},
    {"persp ratio NaN", PERSP, 0.05, 100.0, AUTO, 0.0, AUTO, 0.0, std::nan(""), 100.1 * 0.001,
     100.1},
    // Orthographic.
    {"ortho negative near stays", ORTHO, -3.0, 4.0, AUTO, 0.0, AUTO, 0.0, 0.001, -3.003, 4.004},
    {"ortho ratio plays no part", ORTHO, 0.5, 100.0, AUTO, 0.0, AUTO, 0.0, 0.5, 0.4995, 100.1},
    {"ortho empty-scene marker is widened", ORTHO, -1.0, -1.0, AUTO, 0.0, AUTO, 0.0, 0.001, -1.001,
     -0.999},
    {"ortho zero depth through the eye", ORTHO, 0.0, 0.0, AUTO, 0.0, AUTO, 0.0, 0.001, -1.0, 1.0},
    {"ortho zero depth, fixed near beyond it", ORTHO, 0.0, 0.0, FIXED, 2.0, AUTO, 0.0, 0.001, 2.0,
     3.0},
    {"ortho constrained acts as auto", ORTHO, -3.0, 4.0, CONSTRAINED, 1.0, CONSTRAINED, 2.0, 0.001,
     -3.003, 4.004},
    {"ortho fixed near hint 0 is kept", ORTHO, -3.0, 4.0, FIXED, 0.0, AUTO, 0.0, 0.001, 0.0, 4.004},
    {"ortho fixed near beyond the scene pushes far", ORTHO, -3.0, 4.0, FIXED, 5.0, AUTO, 0.0, 0.001,
     5.0, 6.0},
    {"ortho fixed far before the scene pulls near", ORTHO, -3.0, 4.0, AUTO, 0.0, FIXED, -4.0, 0.001,
     -5.0, -4.0},
    {"ortho inverted interval", ORTHO, 5.0, 3.0, AUTO, 0.0, AUTO, 0.0, 0.001, 1.0, 10.0},
};

class ClipPlanes : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(ClipPlanes, FollowTheModeRules)
{
    const ClipCase& c = GetParam();
    ZtNvCamera camera;
    camera.SetProjection(c.projection);
    camera.SetNear(c.depthNear);
    camera.SetFar(c.depthFar);
    camera.AdjustClipPlanes(c.nearMode, c.nearHint, c.farMode, c.farHint, c.ratio);
    ExpectClose(c.expectNear, camera.GetNear(), "near");
    ExpectClose(c.expectFar, camera.GetFar(), "far");
}

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(AllModes, ClipPlanes, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(ClipPlanesModes, ResultsKeepAValidPerspectiveFrustum)
{
    // Whatever the modes, a perspective result from hints that make sense is
    // usable: near > 0 and far > near; near/far stays at or above the ratio
    // whenever one of the planes is free to follow it.
    const Mode modes[] = {AUTO, CONSTRAINED, FIXED};
    const double depths[][2] = {
        {2.0, 100.0}, {0.5, 100.0}, {-5.0, 20.0}, {-10.0, -2.0}, {3.0, 3.0}};
    for (Mode nM : modes)
        for (Mode fM : modes)
            for (const auto& depth : depths) {
                ZtNvCamera camera;
                camera.SetNear(depth[0]);
                camera.SetFar(depth[1]);
                camera.AdjustClipPlanes(nM, 0.8, fM, 90.0, 0.01);
                EXPECT_GT(camera.GetNear(), 0.0) << nM << " " << fM << " " << depth[0];
                EXPECT_GT(camera.GetFar(), camera.GetNear()) << nM << " " << fM << " " << depth[0];
                EXPECT_EQ(1, camera.HasValidFrustum(0.0));
                if (nM == AUTO || fM == AUTO) {
                    EXPECT_GE(camera.GetNear() / camera.GetFar(), 0.01 * (1.0 - 1e-12));
                }
            }
}

TEST(ClipPlanesModes, AModeOutsideTheEnumerationKeepsTheDistanceItWouldPick)
{
    const Mode bogus = static_cast<Mode>(7);
    ZtNvCamera camera;
    camera.SetNear(-10.0);
    camera.SetFar(-2.0);
    camera.AdjustClipPlanes(bogus, 3.0, FIXED, 30.0, 0.001);
    EXPECT_EQ(-10.0, camera.GetNear());
    EXPECT_EQ(30.0, camera.GetFar());
}

// ===========================================================================
// Clip planes from a scene box: the depth interval seen from the eye.
// ===========================================================================
TEST(ClipPlanesBox, DepthIntervalIsMeasuredAlongTheViewFromTheEye)
{
    // Looking from the origin along (1, 1, 0): the box [1, 2]^3 lies between
    // the depths 2 / sqrt(2) and 4 / sqrt(2).
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.0, 0.0, 0.0));
    camera.Align(ZtLVec3f(1.0, 1.0, 0.0), ZtLVec3f(0.0, 0.0, 1.0));
    camera.SetProjection(ORTHO);
    const ZtLBox3f box(1.0, 1.0, 1.0, 2.0, 2.0, 2.0);
    camera.AdjustClipPlanes(box, AUTO, 0.0, AUTO, 0.0, 0.001);
    ExpectClose(std::sqrt(2.0) * 0.999, camera.GetNear(), "near");
    ExpectClose(2.0 * std::sqrt(2.0) * 1.001, camera.GetFar(), "far");

    // Looking the other way (from (5, 5, 0) along (-1, -1, 0)) the same box
    // is nearest at its max corner.
    camera.SetPosition(ZtLPos3f(5.0, 5.0, 0.0));
    camera.Align(ZtLVec3f(-1.0, -1.0, 0.0), ZtLVec3f(0.0, 0.0, 1.0));
    camera.AdjustClipPlanes(box, AUTO, 0.0, AUTO, 0.0, 0.001);
    ExpectClose(6.0 / std::sqrt(2.0) * 0.999, camera.GetNear(), "near");
    ExpectClose(8.0 / std::sqrt(2.0) * 1.001, camera.GetFar(), "far");
}

TEST(ClipPlanesBox, AnEmptyOrNonFiniteBoxIsASceneWithNothingToSee)
{
    const ZtLBox3f empty;
    ZtNvCamera persp;
    persp.AdjustClipPlanes(empty, AUTO, 0.0, AUTO, 0.0, 0.001);
    EXPECT_EQ(1.0, persp.GetNear());
    EXPECT_EQ(10.0, persp.GetFar());
    persp.AdjustClipPlanes(empty, FIXED, 2.0, FIXED, 7.0, 0.001);
    EXPECT_EQ(2.0, persp.GetNear());
    EXPECT_EQ(7.0, persp.GetFar());

    ZtNvCamera ortho;
    ortho.SetProjection(ORTHO);
    ortho.AdjustClipPlanes(empty, AUTO, 0.0, AUTO, 0.0, 0.001);
    ExpectClose(-1.001, ortho.GetNear(), "near");
    ExpectClose(-0.999, ortho.GetFar(), "far");

    // So is a box with a non-finite coordinate: it has no depth to clip to.
    for (const ZtLBox3f& box : kNonFiniteBoxes) {
        ZtNvCamera camera;
        camera.AdjustClipPlanes(box, AUTO, 0.0, AUTO, 0.0, 0.001);
        EXPECT_EQ(1.0, camera.GetNear());
        EXPECT_EQ(10.0, camera.GetFar());
    }
}

TEST(ClipPlanesBox, EyeInsideTheBoxKeepsTheRatio)
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.0, 0.0, 0.0));
    const ZtLBox3f box(-1.0, -1.0, -20.0, 1.0, 1.0, 5.0);  // depth -5..20 along -Z
    camera.AdjustClipPlanes(box, AUTO, 0.0, AUTO, 0.0, 0.001);
    ExpectClose(20.02 * 0.001, camera.GetNear(), "near");
    ExpectClose(20.02, camera.GetFar(), "far");
}

// ===========================================================================
// ProjectToScreen
// ===========================================================================
TEST(ProjectToScreen, PerspectiveBoxCoversItsFrontFace)
{
    // Eye at distance 10 from the centre of a cube of half size 1, vertical
    // angle a quarter turn (tan 45 deg = 1), aspect 2: the front face at
    // depth 9 spans NDC x +-1/18 and y +-1/9.
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.0, 0.0, 10.0));
    camera.SetHeightField(kPi / 2.0);
    camera.SetAspectRatio(2.0);
    camera.SetFar(100.0);
    const ZtLBox3f cube(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0);
    const ZtLBox2f s = camera.ProjectToScreen(cube, 0.0);
    ExpectClose((1.0 - 1.0 / 18.0) * 0.5, s.GetMin().x, "min x");
    ExpectClose((1.0 + 1.0 / 18.0) * 0.5, s.GetMax().x, "max x");
    ExpectClose((1.0 - 1.0 / 9.0) * 0.5, s.GetMin().y, "min y");
    ExpectClose((1.0 + 1.0 / 9.0) * 0.5, s.GetMax().y, "max y");

    // The aspect argument replaces the camera's own.
    const ZtLBox2f wide = camera.ProjectToScreen(cube, 1.0);
    ExpectClose((1.0 + 1.0 / 9.0) * 0.5, wide.GetMax().x, "max x at aspect 1");
}

TEST(ProjectToScreen, OrthographicBoxMapsLinearly)
{
    // Height 4, aspect 1: world x and y from -2..2 fill the view.
    ZtNvCamera camera;
    camera.SetProjection(ORTHO);
    camera.SetHeightField(4.0);
    camera.SetPosition(ZtLPos3f(0.0, 0.0, 5.0));
    const ZtLBox2f s = camera.ProjectToScreen(ZtLBox3f(0.0, 0.0, -1.0, 1.0, 2.0, 1.0), 0.0);
    ExpectClose(0.5, s.GetMin().x, "min x");
    ExpectClose(0.75, s.GetMax().x, "max x");
    ExpectClose(0.5, s.GetMin().y, "min y");
    ExpectClose(1.0, s.GetMax().y, "max y");
}

TEST(ProjectToScreen, EmptyOrNonFiniteBoxOrInvalidFrustumGivesAnEmptyBox)
{
    ZtNvCamera camera;
    EXPECT_TRUE(camera.ProjectToScreen(ZtLBox3f(), 0.0).IsEmpty());
    const ZtLBox3f cube(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0);
    EXPECT_TRUE(camera.ProjectToScreen(cube, -1.0).IsEmpty());
    for (const ZtLBox3f& box : kNonFiniteBoxes)
        EXPECT_TRUE(camera.ProjectToScreen(box, 0.0).IsEmpty());
    camera.SetNear(0.0);
    EXPECT_TRUE(camera.ProjectToScreen(cube, 0.0).IsEmpty());
}

// ===========================================================================
// ViewAll on a box
// ===========================================================================

// Extent of the box's corners along a direction.
void Extent(const ZtLBox3f& box, const ZtLVec3f& dir, double* lo, double* hi)
{
    *lo = 1e300;
    *hi = -1e300;
    for (int i = 0; i < 8; ++i) {
        const double v = dir.Dot(ZtLVec3f(box.GetCorner(i)));
        *lo = std::fmin(*lo, v);
        *hi = std::fmax(*hi, v);
    }
}

struct ViewAllCase
{
    const char* name;
    ZtNvCamera::Projection projection;
    double heightField;
    double aspectRatio;
    double aspectArgument;
    ZtLVec3f view;
    ZtLVec3f up;
    ZtLBox3f box;
};

// Views along an axis of the box: the front face is the box's silhouette, so
// the framing is exact in both projections. (A deep box whose front face
// overfills the view after the sphere is framed is refined conservatively,
// by its far depth, and fills less; the oblique test below covers that.)
const ViewAllCase kAxisViews[] = {
    {"persp wide box", PERSP, 0.785398, 1.5, 0.0, ZtLVec3f(0, -1, 0), ZtLVec3f(0, 0, 1),
     ZtLBox3f(1, -2, 3, 5, 0, 4)},
    {"persp tall box", PERSP, 0.785398, 1.0, 0.0, ZtLVec3f(0, -1, 0), ZtLVec3f(0, 0, 1),
     ZtLBox3f(1, 0, -3, 2, 0, 4)},
    {"persp narrow view", PERSP, 0.785398, 0.5, 0.0, ZtLVec3f(0, 0, -1), ZtLVec3f(0, 1, 0),
     ZtLBox3f(-1, -1, -1, 1, 1, 1)},
    // With tan(half angle) = 1 the eye first stands at the sphere's radius; a
    // flat box then does not overfill the view before the refinement.
    {"persp quarter turn angle", PERSP, kPi / 2.0, 1.0, 0.0, ZtLVec3f(1, 0, 0), ZtLVec3f(0, 0, 1),
     ZtLBox3f(10, 0, 0, 10, 3, 1)},
    {"persp aspect argument", PERSP, 0.6, 1.0, 2.5, ZtLVec3f(0, 0, 1), ZtLVec3f(0, 1, 0),
     ZtLBox3f(-3, 0, 2, 3, 1, 5)},
    {"ortho wide box", ORTHO, 7.0, 1.5, 0.0, ZtLVec3f(0, -1, 0), ZtLVec3f(0, 0, 1),
     ZtLBox3f(1, -2, 3, 5, 0, 4)},
    {"ortho aspect one half", ORTHO, 7.0, 0.5, 0.0, ZtLVec3f(0, 0, -1), ZtLVec3f(0, 1, 0),
     ZtLBox3f(-1, -1, -1, 1, 1, 1)},
};

TEST(ViewAllBox, AxisViewFillsTheLargerAxisWithAOnePercentMargin)
{
    for (const ViewAllCase& c : kAxisViews) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera;
        camera.SetProjection(c.projection);
        camera.SetHeightField(c.heightField);
        camera.SetAspectRatio(c.aspectRatio);
        camera.SetPosition(ZtLPos3f(-40.0, 30.0, 20.0));
        camera.Align(c.view, c.up);
        const ZtLVec3f view = camera.ViewDir();
        const ZtLRotation3f rotation = camera.GetRotation();

        camera.ViewAll(c.box, c.aspectArgument);
        EXPECT_TRUE(camera.GetRotation() == rotation);

        // The centre of the box is on the line of sight.
        const ZtLPos3f centre = c.box.GetCenter();
        const ZtLLine3f sight(camera.GetPosition(), view);
        ExpectPosNear(centre, sight.ClosestPoint(centre), 1e-9);

        // The box's screen extent is centred and its larger axis spans
        // exactly 1 / 1.01 of the view.
        const double a = c.aspectArgument == 0.0 ? c.aspectRatio : c.aspectArgument;
        const ZtLBox2f s = camera.ProjectToScreen(c.box, a);
        const double w = s.GetMax().x - s.GetMin().x;
        const double h = s.GetMax().y - s.GetMin().y;
        EXPECT_NEAR(1.0 / 1.01, std::fmax(w, h), 1e-9);
        EXPECT_NEAR(0.5, 0.5 * (s.GetMin().x + s.GetMax().x), 1e-9);
        EXPECT_NEAR(0.5, 0.5 * (s.GetMin().y + s.GetMax().y), 1e-9);

        // Independent placement: the front face, of half extents sx (right)
        // and sy (up), sits at the distance where the deciding half extent
        // fills 1 / 1.01 of the view.
        double lo, hi;
        Extent(c.box, camera.RightVector(), &lo, &hi);
        const double sx = 0.5 * (hi - lo);
        Extent(c.box, camera.UpVector(), &lo, &hi);
        const double sy = 0.5 * (hi - lo);
        if (c.projection == PERSP) {
            const double t = std::tan(0.5 * c.heightField);
            const double frontDistance = 1.01 * std::fmax(sx / (a * t), sy / t);
            Extent(c.box, view, &lo, &hi);
            EXPECT_NEAR(frontDistance, lo - view.Dot(ZtLVec3f(camera.GetPosition())), 1e-9);
        } else {
            EXPECT_NEAR(1.01 * std::fmax(2.0 * sy, 2.0 * sx / a), camera.GetHeightField(), 1e-9);
        }
    }
}

TEST(ViewAllBox, ObliqueViewShowsTheWholeBoxAndDependsOnlyOnTheDirection)
{
    const ZtLBox3f box(-1.0, 2.0, 0.5, 3.0, 3.0, 4.0);
    const struct
    {
        ZtNvCamera::Projection projection;
        double heightField;
    } views[] = {{PERSP, 0.785398}, {PERSP, kPi / 2.0}, {ORTHO, 5.0}};
    for (const auto& v : views)
        for (double aspect : {0.5, 1.0, 1.8}) {
            const ZtNvCamera::Projection projection = v.projection;
            SCOPED_TRACE(testing::Message()
                         << projection << " " << v.heightField << " aspect " << aspect);
            ZtNvCamera near;
            near.SetProjection(projection);
            near.SetHeightField(v.heightField);
            near.SetAspectRatio(aspect);
            near.SetPosition(ZtLPos3f(7.0, -3.0, 2.0));
            near.Align(ZtLVec3f(-1.0, 2.0, -0.5), ZtLVec3f(0.0, 0.0, 1.0));
            ZtNvCamera far = near;
            far.SetPosition(ZtLPos3f(-100.0, 50.0, 80.0));

            near.ViewAll(box, 0.0);
            far.ViewAll(box, 0.0);
            ExpectPosNear(near.GetPosition(), far.GetPosition(), 1e-9);

            const ZtLBox2f s = near.ProjectToScreen(box, 0.0);
            EXPECT_GE(s.GetMin().x, 0.0);
            EXPECT_GE(s.GetMin().y, 0.0);
            EXPECT_LE(s.GetMax().x, 1.0);
            EXPECT_LE(s.GetMax().y, 1.0);
            const double larger =
                std::fmax(s.GetMax().x - s.GetMin().x, s.GetMax().y - s.GetMin().y);
            if (projection == ORTHO) {
                // An orthographic projection is affine: the framing is exact.
                EXPECT_NEAR(1.0 / 1.01, larger, 1e-9);
                const ZtLLine3f sight(near.GetPosition(), near.ViewDir());
                ExpectPosNear(box.GetCenter(), sight.ClosestPoint(box.GetCenter()), 1e-9);
            }
        }
}

TEST(ViewAllBox, SinglePointOnlySlidesTheEyeOntoTheLineOfSight)
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.0, 0.0, 10.0));
    const ZtLPos3f point(3.0, 4.0, -5.0);
    camera.ViewAll(ZtLBox3f(point, point), 0.0);
    ExpectPosNear(ZtLPos3f(3.0, 4.0, 10.0), camera.GetPosition());
    EXPECT_EQ(0.785398, camera.GetHeightField());

    // Oblique: the eye moves perpendicular to the unchanged view direction.
    ZtNvCamera tilted;
    tilted.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
    tilted.Align(ZtLVec3f(1.0, -1.0, 2.0), ZtLVec3f(0.0, 0.0, 1.0));
    tilted.SetProjection(ORTHO);
    tilted.SetHeightField(3.0);
    const ZtLVec3f view = tilted.ViewDir();
    tilted.ViewAll(ZtLBox3f(point, point), 0.0);
    EXPECT_NEAR(0.0, (tilted.GetPosition() - ZtLPos3f(1.0, 2.0, 3.0)).Dot(view), 1e-12);
    const ZtLLine3f sight(tilted.GetPosition(), view);
    ExpectPosNear(point, sight.ClosestPoint(point));
    EXPECT_EQ(3.0, tilted.GetHeightField());
}

TEST(ViewAllBox, EmptyOrNonFiniteBoxOrInvalidFrustumLeavesTheCameraUnchanged)
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
    const ZtNvCamera original = camera;
    camera.ViewAll(ZtLBox3f(), 0.0);
    EXPECT_EQ(1, camera == original);
    for (const ZtLBox3f& box : kNonFiniteBoxes) {
        camera.ViewAll(box, 0.0);
        EXPECT_EQ(1, camera == original);
    }

    const ZtLBox3f cube(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0);
    camera.ViewAll(cube, -1.0);  // invalid aspect
    EXPECT_EQ(1, camera == original);

    ZtNvCamera flat = original;
    flat.SetFar(flat.GetNear());
    const ZtNvCamera flatOriginal = flat;
    flat.ViewAll(cube, 0.0);
    EXPECT_EQ(1, flat == flatOriginal);
}

// ===========================================================================
// ViewAll on a screen rectangle
// ===========================================================================
struct RectCase
{
    const char* name;
    double aspect;
    ZtLBox2f rect;
    double nearDepth, farDepth;
    ZtLVec3f move;  // expected displacement in (right, up, backwards)
};

// Perspective with a quarter-turn vertical angle (tan 45 deg = 1).
const RectCase kPerspRects[] = {
    // NDC x 0..0.5, y 0..0.25: horizontal decides; half width at depth 10 is
    // 2.5, filling 1/1.01 needs depth 2.525: forward 7.475; the centre at
    // depth 10 is (2.5, 1.25).
    {"horizontal, near depth decides", 1.0, ZtLBox2f(0.5, 0.5, 0.75, 0.625), 10.0, 20.0,
     ZtLVec3f(2.5, 1.25, 2.525 - 10.0)},
    // Full width: back by 1 % of the far depth (20 * 0.01), which beats
    // 1 % of the near depth.
    {"full width, far depth decides", 1.0, ZtLBox2f(0.0, 0.25, 1.0, 0.75), 10.0, 20.0,
     ZtLVec3f(0.0, 0.0, 0.2)},
    // NDC x 0..0.25, y -0.5..0.5 at aspect 2: vertical decides; half height
    // at depth 10 is 5, so depth 5.05; the centre x is 0.125 * 10 * 2.
    {"vertical", 2.0, ZtLBox2f(0.5, 0.25, 0.625, 0.75), 10.0, 10.0,
     ZtLVec3f(2.5, 0.0, 5.05 - 10.0)},
};

TEST(ViewAllRect, PerspectiveMovesTheEyeToFillTheRectangle)
{
    for (const RectCase& c : kPerspRects) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
        camera.Align(ZtLVec3f(1.0, 1.0, -1.0), ZtLVec3f(0.0, 0.0, 1.0));
        camera.SetHeightField(kPi / 2.0);
        camera.SetAspectRatio(c.aspect);
        const ZtLPos3f expected = camera.GetPosition() + camera.RightVector() * c.move.x +
                                  camera.UpVector() * c.move.y - camera.ViewDir() * c.move.z;
        const ZtLRotation3f rotation = camera.GetRotation();
        camera.ViewAll(c.rect, c.nearDepth, c.farDepth, 0.0);
        ExpectPosNear(expected, camera.GetPosition(), 1e-9);
        EXPECT_TRUE(camera.GetRotation() == rotation);
        EXPECT_EQ(kPi / 2.0, camera.GetHeightField());
    }
}

TEST(ViewAllRect, OrthographicPansAndScalesTheHeight)
{
    const struct
    {
        const char* name;
        ZtLBox2f rect;
        double right, up;  // expected pan
        double height;
    } cases[] = {
        // Height 4, aspect 2: NDC x 0..1, y -0.5..0 pans to (0.5 * 4, -0.25 * 2)
        // and the height becomes 4 * 1 * 0.505.
        {"wide rectangle", ZtLBox2f(0.5, 0.25, 1.0, 0.5), 2.0, -0.5, 4.0 * 0.505},
        {"tall rectangle", ZtLBox2f(0.25, 0.0, 0.5, 1.0), -1.0, 0.0, 4.0 * 2.0 * 0.505},
        // A zero-size rectangle halves the height (plus 1 %) and pans to it.
        {"zero size", ZtLBox2f(0.75, 0.5, 0.75, 0.5), 2.0, 0.0, 4.0 * 0.505},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera;
        camera.SetProjection(ORTHO);
        camera.SetHeightField(4.0);
        camera.SetAspectRatio(2.0);
        camera.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
        camera.Align(ZtLVec3f(0.0, 1.0, 1.0), ZtLVec3f(0.0, 0.0, 1.0));
        const ZtLPos3f expected =
            camera.GetPosition() + camera.RightVector() * c.right + camera.UpVector() * c.up;
        camera.ViewAll(c.rect, 5.0, 6.0, 0.0);
        ExpectPosNear(expected, camera.GetPosition());
        ExpectClose(c.height, camera.GetHeightField(), "height");
    }
}

TEST(ViewAllRect, InvalidFrustumLeavesTheCameraUnchanged)
{
    for (ZtNvCamera::Projection projection : {PERSP, ORTHO}) {
        ZtNvCamera camera;
        camera.SetProjection(projection);
        camera.SetHeightField(0.0);
        const ZtNvCamera original = camera;
        camera.ViewAll(ZtLBox2f(0.25, 0.25, 0.5, 0.5), 1.0, 2.0, 0.0);
        EXPECT_EQ(1, camera == original);
    }
}

}  // namespace
