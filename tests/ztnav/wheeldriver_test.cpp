// Wheel drivers through the navigator's host events, with the default
// bindings: the walk tool tilts, the turntable tool orbits up, the examine
// tool zooms towards the focal point.
#include <limits>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

class WheelTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    }
};

// The world tilt is lowered by a quarter turn per wheel unit, 2.5 times as
// much with modifier bit 0, within the tilt limits.
TEST_F(WheelTest, TiltWorldLowersTheTiltByAQuarterTurnPerUnit)
{
    const double maxTilt = kPi / 2 - 0.001;
    struct Case
    {
        const char* name;
        double delta;
        unsigned char modifier;
        double expectedTilt;  // from a tilt of 1.0
    } const cases[] = {
        {"half a unit", 0.5, 0, 1.0 - kPi / 4},
        {"half a unit, fast gear", 0.5, 1, 1.0 - 0.625 * kPi},
        {"back up", -0.3, 0, 1.0 + 0.15 * kPi},
        {"clamped to the limit", -2.0, 0, maxTilt},
        {"modifier 2 is not bound", 0.5, 2, 1.0},
    };
    // Looking up at 1 rad above the horizontal.
    const ZtNvViewPoint start =
        MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, std::sin(1.0), -std::cos(1.0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(&nav, start, ZtNvTool::TOOL_NAVIGATOR_WALK);
        ASSERT_NEAR(nav.CalcTiltWorld(), 1.0, 1e-12);
        Wheel(c.delta, c.modifier);
        EXPECT_NEAR(nav.CalcTiltWorld(), c.expectedTilt, 1e-9);
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    }
}

// The turntable's wheel orbits up about the world horizontal by a quarter
// turn per unit, as the engine's own orbit by that angle does.
TEST_F(WheelTest, OrbitUpWorldTurnsAQuarterTurnPerUnit)
{
    struct Case
    {
        const char* name;
        double delta;
        unsigned char modifier;
        double angle;
    } const cases[] = {
        {"one unit down", -1.0, 0, -kPi / 2},
        {"a fifth up, fast gear", 0.2, 1, 0.25 * kPi},
    };
    const ZtNvViewPoint start = MakeView(ZtLPos3f(1, 2, 8), ZtLVec3f(-0.3, -0.4, -1.0), 0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(&nav, start, ZtNvTool::TOOL_NAVIGATOR_TURNTABLE);
        const ZtNvViewPoint before = nav.GetViewPoint();
        Wheel(c.delta, c.modifier);

        ZtNvNavigator twin;
        Prepare(&twin, start, ZtNvTool::TOOL_NAVIGATOR_TURNTABLE);
        twin.OrbitUpWorldAngle(c.angle);

        EXPECT_FALSE(SameView(nav.GetViewPoint(), before));
        EXPECT_TRUE(SameView(nav.GetViewPoint(), twin.GetViewPoint(), 1e-9));
    }
}

// The examine tool's wheel moves the eye along the view so that the
// distance to the focal point is multiplied by 2^(-2a); the focal point
// stays, and an orthographic view height scales with it.
TEST_F(WheelTest, RevDollyScalesTheDistanceToTheFocalPoint)
{
    struct Case
    {
        const char* name;
        ZtNvCamera::Projection projection;
        double delta;
        unsigned char modifier;
        double k;
    } const cases[] = {
        {"half a unit halves the distance", ZtNvCamera::PROJECTION_PERSP, 0.5, 0, 0.5},
        {"fast gear", ZtNvCamera::PROJECTION_PERSP, 0.5, 1, std::pow(2.0, -2.5)},
        {"one unit out quadruples it", ZtNvCamera::PROJECTION_PERSP, -1.0, 0, 4.0},
        {"no amount, no change", ZtNvCamera::PROJECTION_PERSP, 0.0, 0, 1.0},
        {"orthographic height follows", ZtNvCamera::PROJECTION_ORTHO, 0.5, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At z = 10 looking at the focal point (0, 0, 2).
        ZtNvViewPoint start = MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 8.0);
        start.EditCamera()->SetProjection(c.projection);
        if (c.projection == ZtNvCamera::PROJECTION_ORTHO) start.EditCamera()->SetHeightField(6.0);
        Prepare(&nav, start, ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        const double height = nav.GetViewPoint().GetCamera().GetHeightField();

        Wheel(c.delta, c.modifier);

        const ZtNvViewPoint& vp = nav.GetViewPoint();
        EXPECT_NEAR(vp.GetFocalDistance(), 8.0 * c.k, 1e-12);
        EXPECT_TRUE(
            ztltest::PosNear(vp.GetCamera().GetPosition(), ZtLPos3f(0, 0, 2.0 + 8.0 * c.k), 1e-12));
        const double expectedHeight =
            c.projection == ZtNvCamera::PROJECTION_ORTHO ? height * c.k : height;
        EXPECT_NEAR(vp.GetCamera().GetHeightField(), expectedHeight, 1e-12);
    }
}

// Without a focal distance in the view the zoom measures one first (here
// the host's distance callback answers 10, the depth of the scene's
// centre), scales it and stores the result; a step that is undone takes the
// measured distance back out as well.
TEST_F(WheelTest, RevDollyMeasuresAMissingFocalDistance)
{
    struct Case
    {
        const char* name;
        double delta;
        bool undone;
        double eyeZ;  // after the step; the focal point stays at z = 0
    } const cases[] = {
        {"half a unit in", 0.5, false, 5.0},
        {"one unit out", -1.0, false, 40.0},
        {"so far out that the scene is lost", -3.0, true, 10.0},
    };
    nav.SetDistanceCB(
        [](const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void*) { return 10.0; },
        nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvViewPoint start = MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
        start.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        Prepare(&nav, start, ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        const ZtNvViewPoint before = nav.GetViewPoint();
        ASSERT_FALSE(before.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));

        Wheel(c.delta);

        const ZtNvViewPoint& vp = nav.GetViewPoint();
        EXPECT_TRUE(ztltest::PosNear(vp.GetCamera().GetPosition(), ZtLPos3f(0, 0, c.eyeZ), 1e-12));
        if (c.undone) {
            EXPECT_TRUE(vp == before);
        } else {
            ASSERT_TRUE(vp.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
            EXPECT_NEAR(vp.GetFocalDistance(), c.eyeZ, 1e-12);
        }
    }
}

// A zoom step that would leave the scene covering less than a ten-thousandth
// of the view is undone: the view stays exactly as it was and nobody is
// told of a change.
TEST_F(WheelTest, RevDollyThatWouldLoseTheSceneIsUndone)
{
    struct Case
    {
        const char* name;
        ZtLBox3f box;
        double focal;
        double delta;
    } const cases[] = {
        // The 2-unit box seen from 514 units away covers about 2e-5.
        {"three units out", ZtLBox3f(-1, -1, -1, 1, 1, 1), 8.0, -3.0},
        // From 130 units away it covers about 3.5e-4 of the view: kept.
        {"two units out is kept", ZtLBox3f(-1, -1, -1, 1, 1, 1), 8.0, -2.0},
        // An empty scene covers nothing, so every step is undone.
        {"empty scene", ZtLBox3f(), 8.0, 0.5},
        // A focal distance the host set to infinity counts as absent: the
        // step dollies towards the one measured instead and is kept.
        {"infinite focal distance is measured again", ZtLBox3f(-1, -1, -1, 1, 1, 1),
         std::numeric_limits<double>::infinity(), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(&nav, MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, c.focal),
                ZtNvTool::TOOL_NAVIGATOR_EXAMINE, c.box);
        const ZtNvViewPoint before = nav.GetViewPoint();
        viewChanges = 0;

        Wheel(c.delta);

        const bool kept = c.delta == -2.0 || std::isinf(c.focal);
        EXPECT_EQ(nav.GetViewPoint() == before, kept ? 0 : 1);
        EXPECT_EQ(viewChanges, kept ? 1 : 0);
    }
}

// The visibility test follows the view angle the host sets between steps:
// three units out, the 2-unit box is lost at the default angle but covers
// about 1e-3 of a view ten times narrower.
TEST_F(WheelTest, RevDollyVisibilityFollowsTheViewAngle)
{
    const ZtLBox3f box(-1, -1, -1, 1, 1, 1);
    for (const double angle : {0.785398, 0.0785398, 0.785398}) {
        SCOPED_TRACE(angle);
        Prepare(&nav, MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 8.0),
                ZtNvTool::TOOL_NAVIGATOR_EXAMINE, box);
        nav.BeginEditing()->EditCamera()->SetHeightField(angle);
        nav.EndEditing(0);
        const ZtNvViewPoint before = nav.GetViewPoint();
        Wheel(-3.0);
        EXPECT_EQ(nav.GetViewPoint() == before, angle < 0.5 ? 0 : 1);
    }
}

// Inside an edit cycle the host has opened, an undone step takes back only
// its own change: the host's change in the same cycle stays.
TEST_F(WheelTest, UndoneStepInsideAHostEditKeepsTheHostsChange)
{
    Prepare(&nav, MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 8.0),
            ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetPosition(ZtLPos3f(0, 0, 12));
    vp->SetFocalDistance(10.0);
    const ZtNvViewPoint edited = *vp;

    Wheel(-3.0);
    EXPECT_TRUE(nav.GetViewPoint() == edited);

    nav.EndEditing(0);
    EXPECT_TRUE(
        ztltest::PosNear(nav.GetViewPoint().GetCamera().GetPosition(), ZtLPos3f(0, 0, 12), 0.0));
    EXPECT_EQ(nav.GetViewPoint().GetFocalDistance(), 10.0);
}

// A step whose amount or time is not finite changes nothing, whichever
// driver receives it.
TEST_F(WheelTest, NonFiniteStepChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ZtNvTool::Tool tools[] = {ZtNvTool::TOOL_NAVIGATOR_WALK,
                                    ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,
                                    ZtNvTool::TOOL_NAVIGATOR_EXAMINE};
    struct Step
    {
        const char* name;
        double delta;
        double ago;
    } const steps[] = {
        {"NaN amount", nan, 0.0},
        {"infinite amount", -inf, 0.0},
        {"NaN time", 0.5, nan},
        {"infinite time", 0.5, inf},
    };
    for (ZtNvTool::Tool tool : tools) {
        for (const Step& s : steps) {
            SCOPED_TRACE(::testing::Message() << "tool " << int(tool) << ", " << s.name);
            Prepare(&nav, MakeView(ZtLPos3f(1, 2, 8), ZtLVec3f(-0.3, -0.4, -1.0)), tool);
            const ZtNvViewPoint before = nav.GetViewPoint();
            viewChanges = 0;
            Wheel(s.delta, 0, s.ago);
            EXPECT_TRUE(nav.GetViewPoint() == before);
            EXPECT_EQ(viewChanges, 0);
        }
    }
}

TEST(WheelDriverRegistry, EachGetterKeepsOneDistinctPrototype)
{
    ZtNvDriver* tilt = ZtNvWheelDriver::GetTiltWorldDriver();
    ZtNvDriver* dolly = ZtNvWheelDriver::GetRevDollyLocalDriver();
    ZtNvDriver* orbit = ZtNvWheelDriver::GetOrbitUpWorldDriver();
    ZtNvDriver* cursor = ZtNvWheelDriver::GetDollyToCursorDriver();
    EXPECT_EQ(tilt, ZtNvWheelDriver::GetTiltWorldDriver());
    EXPECT_EQ(dolly, ZtNvWheelDriver::GetRevDollyLocalDriver());
    EXPECT_EQ(orbit, ZtNvWheelDriver::GetOrbitUpWorldDriver());
    EXPECT_EQ(cursor, ZtNvWheelDriver::GetDollyToCursorDriver());
    EXPECT_NE(tilt, dolly);
    EXPECT_NE(dolly, orbit);
    EXPECT_NE(tilt, orbit);
    for (ZtNvDriver* other : {tilt, dolly, orbit}) EXPECT_NE(cursor, other);

    EXPECT_EQ(tilt->GetStyle(), ZtNvDriver::STYLE_TILT_WORLD);
    EXPECT_EQ(dolly->GetStyle(), ZtNvDriver::STYLE_DOLLY_LOCAL);
    EXPECT_EQ(orbit->GetStyle(), ZtNvDriver::STYLE_ORBIT_WORLD);
    EXPECT_EQ(cursor->GetStyle(), ZtNvDriver::STYLE_DOLLY_TO_CURSOR);

    ZtNvWheelDriver::Initialise();
    ZtNvWheelDriver::Terminate();
    EXPECT_EQ(tilt, ZtNvWheelDriver::GetTiltWorldDriver());

    ZtNvDriver* clone = dolly->Clone();
    EXPECT_NE(clone, dolly);
    EXPECT_NE(dynamic_cast<ZtNvRevDollyLocalWheelDriver*>(clone), nullptr);
    delete clone;
    clone = cursor->Clone();
    EXPECT_NE(clone, cursor);
    EXPECT_NE(dynamic_cast<ZtNvDollyToCursorWheelDriver*>(clone), nullptr);
    delete clone;
}

}  // namespace
