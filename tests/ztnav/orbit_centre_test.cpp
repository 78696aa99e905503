// Orbit about a picked point: the engine's orbit centre, every orbit motion
// turning about it, and the orbit drivers that pick it at the press and
// hand it back as the focal distance at the end.
#include <functional>
#include <limits>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Where `camera` shows the point `p`.
ZtLPos2f ScreenOf(const ZtNvCamera& camera, const ZtLPos3f& p)
{
    return camera.ProjectToScreen(ZtLBox3f(p, p), 0.0).GetMin();
}

int g_rayCalls = 0;
int CountingNothing(const ZtNvNavBase*, const ZtLPos3f&, const ZtLUnitVec3f&, double, double*,
                    ZtLVec3f*, void*)
{
    ++g_rayCalls;
    return 0;
}

class OrbitCentreTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    }

    // Looking at the 2-unit box about the origin from z = 10, a little off
    // its centre, the focal point on the plane z = 0.
    void Start(ZtNvTool::Tool tool, bool withFocal = true)
    {
        ZtNvViewPoint vp = MakeView(ZtLPos3f(0.5, 1, 10), ZtLVec3f(-0.05, -0.1, -1), 0.0, 10.0);
        if (!withFocal) vp.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        Prepare(&nav, vp, tool);
        viewChanges = 0;
    }

    // Button-1 events at clock time `at`.
    void Press(const ZtLPos2f& p, double at)
    {
        clock = at;
        nav.MouseDown(0, 1, p, 0.0);
    }
    void Move(const ZtLPos2f& p, double at)
    {
        clock = at;
        nav.MouseDrag(0, p, 0.0);
    }
    void Up(const ZtLPos2f& p, double at)
    {
        clock = at;
        nav.MouseUp(0, 1, p, 0.0);
    }
};

// The centre is a plain setting: set, read, cleared; a centre that is not
// finite is ignored; copies of the engine carry it; replacing the view,
// changing the tool and framing the scene clear it.
TEST_F(OrbitCentreTest, TheCentreIsSetReadAndCleared)
{
    ZtLPos3f c(9, 9, 9);
    EXPECT_EQ(nav.GetOrbitCentre(&c), 0);
    EXPECT_TRUE(ztltest::PosNear(c, ZtLPos3f(9, 9, 9), 0.0));
    EXPECT_EQ(nav.IsPickOrbitCentre(), 0);
    nav.SetOrbitCentre(ZtLPos3f(1, 2, 3));
    nav.SetOrbitCentre(ZtLPos3f(kNaN, 0, 0));
    nav.SetOrbitCentre(ZtLPos3f(0, std::numeric_limits<double>::infinity(), 0));
    EXPECT_EQ(nav.GetOrbitCentre(nullptr), 1);
    ASSERT_EQ(nav.GetOrbitCentre(&c), 1);
    EXPECT_TRUE(ztltest::PosNear(c, ZtLPos3f(1, 2, 3), 0.0));
    nav.SetPickOrbitCentre(5);
    EXPECT_EQ(nav.IsPickOrbitCentre(), 1);

    const ZtNvNavBase copy(nav);
    EXPECT_EQ(copy.GetOrbitCentre(&c), 1);
    EXPECT_EQ(copy.IsPickOrbitCentre(), 1);
    ZtNvNavBase assigned;
    assigned = nav;
    EXPECT_EQ(assigned.GetOrbitCentre(&c), 1);

    nav.ClearOrbitCentre();
    EXPECT_EQ(nav.GetOrbitCentre(&c), 0);

    struct Clearing
    {
        const char* name;
        void (*call)(ZtNvNavigator*);
    } const clearing[] = {
        {"SetViewPoint", [](ZtNvNavigator* n) { n->SetViewPoint(n->GetViewPoint()); }},
        {"SetViewPoint of the last view",
         [](ZtNvNavigator* n) { n->SetViewPoint(n->GetLastView()); }},
        {"SetTool", [](ZtNvNavigator* n) { n->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE); }},
        {"ViewAll", [](ZtNvNavigator* n) { n->ViewAll(); }},
    };
    for (const Clearing& k : clearing) {
        SCOPED_TRACE(k.name);
        nav.SetOrbitCentre(ZtLPos3f(1, 2, 3));
        k.call(&nav);
        EXPECT_EQ(nav.GetOrbitCentre(&c), 0);
    }
    // Other changes of the view keep it.
    nav.SetOrbitCentre(ZtLPos3f(1, 2, 3));
    nav.DollyLocalDist(0.5);
    nav.RemoveRoll();
    EXPECT_EQ(nav.GetOrbitCentre(&c), 1);
}

// While a centre is set every orbit motion, the key and wheel drivers'
// included, turns the camera rigidly about it: the centre keeps its distance
// from the eye and its place in the picture, and the focal distance is
// neither measured nor changed.
TEST_F(OrbitCentreTest, EveryOrbitTurnsAboutTheCentre)
{
    struct Case
    {
        const char* name;
        ZtNvTool::Tool tool;
        std::function<void()> orbit;
    } const cases[] = {
        {"OrbitAxisAngle", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] { nav.OrbitAxisAngle(ZtLUnitVec3f(0.3, 1, 0.2), 0.4); }},
        {"OrbitAxis", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] { nav.OrbitAxis(ZtLUnitVec3f(1, 0, 0), -1.5); }},
        {"OrbitUpLocalAngle", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] { nav.OrbitUpLocalAngle(0.3); }},
        {"OrbitUpWorld", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, [this] { nav.OrbitUpWorld(-1.0); }},
        {"OrbitRightLocal", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, [this] { nav.OrbitRightLocal(2.0); }},
        {"OrbitRightWorldAngle", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] { nav.OrbitRightWorldAngle(-0.6); }},
        {"Orbit", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, [this] { nav.Orbit(ZtLVec2f(0.5, -0.8)); }},
        {"OrbitAngle", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] { nav.OrbitAngle(ZtLVec2f(-0.2, 0.3)); }},
        {"key: orbit right, held", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] {
             Key(kRight, 100.0);
             Repeat(100.5);
             Release(kRight, 101.0);
         }},
        {"key: orbit up about the world", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,
         [this] {
             Key(kForward, 100.0);
             Release(kForward, 100.8);
         }},
        {"wheel: orbit up about the world", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,
         [this] { Wheel(0.3); }},
        {"mouse: examine drag", ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
         [this] {
             Press(ZtLPos2f(0.5, 0.5), 100.0);
             Move(ZtLPos2f(0.6, 0.45), 101.0);
             Up(ZtLPos2f(0.6, 0.45), 103.0);
         }},
    };
    const ZtLPos3f centre(0.3, -0.2, 0.6);
    for (bool withFocal : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << (withFocal ? "" : ", no focal distance"));
            Start(c.tool, withFocal);
            nav.SetOrbitCentre(centre);
            const ZtNvViewPoint before = nav.GetViewPoint();
            const ZtLPos2f seen = ScreenOf(before.GetCamera(), centre);

            c.orbit();

            const ZtNvViewPoint& after = nav.GetViewPoint();
            EXPECT_FALSE(ztltest::PosNear(after.GetCamera().GetPosition(),
                                          before.GetCamera().GetPosition(), 1e-3));
            EXPECT_NEAR(after.GetCamera().GetPosition().Distance(centre),
                        before.GetCamera().GetPosition().Distance(centre), 1e-12);
            const ZtLPos2f now = ScreenOf(after.GetCamera(), centre);
            EXPECT_NEAR(now.x, seen.x, 1e-12);
            EXPECT_NEAR(now.y, seen.y, 1e-12);
            EXPECT_EQ(after.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) != 0, withFocal);
            if (withFocal) {
                EXPECT_EQ(after.GetFocalDistance(), 10.0);
            }
            ZtLPos3f still;
            EXPECT_EQ(nav.GetOrbitCentre(&still), 1);
        }
    }

    // The turn itself: eye' = C + (eye - C) R, the orientation turned by R.
    Start(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetOrbitCentre(centre);
    const ZtNvCamera before = nav.GetViewPoint().GetCamera();
    const ZtLUnitVec3f axis(0.3, 1, 0.2);
    nav.OrbitAxisAngle(axis, 0.4);
    const ZtLRotation3f r(axis.GetVec(), 0.4);
    EXPECT_TRUE(ztltest::PosNear(nav.GetViewPoint().GetCamera().GetPosition(),
                                 centre + (before.GetPosition() - centre) * r, 1e-12));
    EXPECT_TRUE(ztltest::SameTurn(nav.GetViewPoint().GetCamera().GetRotation(),
                                  before.GetRotation() * r, 1e-12));

    // A zero orbit measures nothing either.
    Start(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, false);
    nav.SetOrbitCentre(centre);
    nav.OrbitAngle(ZtLVec2f(0.0, 0.0));
    EXPECT_FALSE(nav.GetViewPoint().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
}

// With the setting on, each orbit driver picks the scene point under the
// press and orbits about it; the host sees the centre during the gesture;
// at the end the focal distance is the centre's depth and the centre is
// gone.
TEST_F(OrbitCentreTest, OrbitDriversOrbitAboutThePointPickedAtThePress)
{
    struct Case
    {
        const char* name;
        ZtNvTool::Tool tool;
        bool keepsItsPlace;  // the orbit-world roll removal may move it
    } const cases[] = {
        {"examine", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, true},
        {"orbit world", ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, false},
        {"turntable", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, true},
    };
    const ZtLPos2f press(0.56, 0.44);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.tool);
        nav.SetPickOrbitCentre(1);
        ZtLPos3f expected;
        ASSERT_EQ(nav.PickPoint(press, &expected), 1);

        Press(press, 100.0);
        ZtLPos3f centre;
        ASSERT_EQ(nav.GetOrbitCentre(&centre), 1);
        EXPECT_TRUE(ztltest::PosNear(centre, expected, 0.0));
        const double distance = nav.GetViewPoint().GetCamera().GetPosition().Distance(centre);
        for (int i = 1; i <= 4; ++i) {
            Move(ZtLPos2f(press.x + 0.05 * i, press.y + 0.02 * i), 100.0 + i);
            EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(centre), distance,
                        1e-12);
            if (c.keepsItsPlace) {
                const ZtLPos2f seen = ScreenOf(nav.GetViewPoint().GetCamera(), centre);
                EXPECT_NEAR(seen.x, press.x, 1e-12);
                EXPECT_NEAR(seen.y, press.y, 1e-12);
            }
            EXPECT_EQ(nav.GetViewPoint().GetFocalDistance(), 10.0);
        }
        // Held still before the release: no spin, the gesture ends.
        Up(ZtLPos2f(press.x + 0.05 * 4, press.y + 0.02 * 4), 110.0);
        ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
        EXPECT_EQ(nav.GetOrbitCentre(nullptr), 0);
        const ZtNvCamera& camera = nav.GetViewPoint().GetCamera();
        EXPECT_NEAR(nav.GetViewPoint().GetFocalDistance(),
                    (centre - camera.GetPosition()).Dot(camera.ViewDir().GetNormalized()), 1e-12);
        nav.SetPickOrbitCentre(0);
    }
}

// The spin after a flick goes on about the picked centre; its end hands the
// centre back as the focal distance.
TEST_F(OrbitCentreTest, TheSpinAfterReleaseTurnsAboutThePickedCentre)
{
    Start(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetPickOrbitCentre(1);
    Press(ZtLPos2f(0.45, 0.5), 100.0);
    ZtLPos3f centre;
    ASSERT_EQ(nav.GetOrbitCentre(&centre), 1);
    Move(ZtLPos2f(0.5, 0.5), 100.05);
    Up(ZtLPos2f(0.55, 0.5), 100.1);
    ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    const double distance = nav.GetViewPoint().GetCamera().GetPosition().Distance(centre);
    const ZtLPos3f released = nav.GetViewPoint().GetCamera().GetPosition();
    for (int i = 1; i <= 5; ++i) {
        Tick(100.1 + 0.1 * i);
        EXPECT_EQ(nav.GetOrbitCentre(nullptr), 1);
        EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(centre), distance, 1e-12);
    }
    EXPECT_FALSE(ztltest::PosNear(nav.GetViewPoint().GetCamera().GetPosition(), released, 1e-3));
    nav.EndDriver(0.0);
    EXPECT_EQ(nav.GetOrbitCentre(nullptr), 0);
    const ZtNvCamera& camera = nav.GetViewPoint().GetCamera();
    EXPECT_NEAR(nav.GetViewPoint().GetFocalDistance(),
                (centre - camera.GetPosition()).Dot(camera.ViewDir().GetNormalized()), 1e-12);
}

// A press that picks nothing, and the setting off, orbit exactly as without
// a centre (the setting off does not even cast a ray); a centre the host
// changes during the gesture is left to the host; a centre behind the eye
// gives no focal distance; the orbit-world step that would turn the camera
// upside down is taken back without losing the centre.
TEST_F(OrbitCentreTest, WithoutAPickTheDriversOrbitAsBefore)
{
    const ZtLPos2f miss(0.03, 0.97), hit(0.56, 0.44);
    struct Case
    {
        const char* name;
        bool pick;
        ZtLPos2f press;
    } const cases[] = {
        {"a press beside the scene", true, miss},
        {"the setting off", false, hit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavigator twin;
        twin.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        Start(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        Prepare(&twin, nav.GetViewPoint(), ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav.SetPickOrbitCentre(c.pick ? 1 : 0);
        g_rayCalls = 0;
        nav.SetRayCB(c.pick ? nullptr : &CountingNothing, nullptr);
        for (ZtNvNavigator* n : {&nav, &twin}) {
            clock = 100.0;
            n->MouseDown(0, 1, c.press, 0.0);
            EXPECT_EQ(n->GetOrbitCentre(nullptr), 0);
            clock = 101.0;
            n->MouseDrag(0, ZtLPos2f(c.press.x + 0.2, c.press.y - 0.1), 0.0);
            clock = 105.0;
            n->MouseUp(0, 1, ZtLPos2f(c.press.x + 0.2, c.press.y - 0.1), 0.0);
        }
        EXPECT_EQ(g_rayCalls, 0);
        EXPECT_TRUE(nav.GetViewPoint() == twin.GetViewPoint());
        nav.SetRayCB(nullptr, nullptr);
    }

    // The host moves the centre during the gesture: it stays, and the focal
    // distance is not touched.
    Start(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetPickOrbitCentre(1);
    Press(hit, 100.0);
    ASSERT_EQ(nav.GetOrbitCentre(nullptr), 1);
    nav.SetOrbitCentre(ZtLPos3f(0, 0, 0));
    Move(ZtLPos2f(0.6, 0.5), 101.0);
    Up(ZtLPos2f(0.6, 0.5), 105.0);
    ZtLPos3f centre;
    ASSERT_EQ(nav.GetOrbitCentre(&centre), 1);
    EXPECT_TRUE(ztltest::PosNear(centre, ZtLPos3f(0, 0, 0), 0.0));
    EXPECT_EQ(nav.GetViewPoint().GetFocalDistance(), 10.0);
    nav.ClearOrbitCentre();

    // Orbit world, dragged over the top: the step that would turn the camera
    // upside down is taken back and the centre stays for the rest of the
    // gesture.
    Start(ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD);
    nav.SetPickOrbitCentre(1);
    Press(ZtLPos2f(0.5, 0.5), 100.0);
    ASSERT_EQ(nav.GetOrbitCentre(&centre), 1);
    const ZtNvViewPoint atPress = nav.GetViewPoint();
    Move(ZtLPos2f(0.5, 0.05), 101.0);
    EXPECT_TRUE(nav.GetViewPoint() == atPress);
    EXPECT_EQ(nav.GetOrbitCentre(nullptr), 1);
    // A small step from there is kept, about the same centre.
    Move(ZtLPos2f(0.53, 0.06), 102.0);
    EXPECT_FALSE(nav.GetViewPoint() == atPress);
    EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(centre),
                atPress.GetCamera().GetPosition().Distance(centre), 1e-12);
    Up(ZtLPos2f(0.53, 0.06), 106.0);
    EXPECT_EQ(nav.GetOrbitCentre(nullptr), 0);
}

// A navigator destroyed during a gesture about a picked centre, held or
// spinning, ends the driver without handing the centre over: its host
// hears nothing from the destructor.
int g_destroyedChanges = 0;
TEST_F(OrbitCentreTest, ANavigatorDestroyedMidGestureTellsTheHostNothing)
{
    for (bool spinning : {false, true}) {
        SCOPED_TRACE(spinning ? "spinning" : "held");
        ZtNvNavigator* n = new ZtNvNavigator();
        n->AddViewChangedCB([](ZtNvNavBase*, const ZtNvViewPoint&, void*) { ++g_destroyedChanges; },
                            nullptr);
        n->RegisterDrivers(kForward, kBackward, kLeft, kRight);
        n->SetNavTimeEventCB([](void*) {}, nullptr);
        Prepare(n, MakeView(ZtLPos3f(0.5, 1, 10), ZtLVec3f(-0.05, -0.1, -1), 0.0, 10.0),
                ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        n->SetPickOrbitCentre(1);
        clock = 100.0;
        n->MouseDown(0, 1, ZtLPos2f(0.45, 0.5), 0.0);
        ASSERT_EQ(n->GetOrbitCentre(nullptr), 1);
        clock = 100.05;
        n->MouseDrag(0, ZtLPos2f(0.5, 0.5), 0.0);
        if (spinning) {
            clock = 100.1;
            n->MouseUp(0, 1, ZtLPos2f(0.55, 0.5), 0.0);
            ASSERT_EQ(n->GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        }
        g_destroyedChanges = 0;
        delete n;
        EXPECT_EQ(g_destroyedChanges, 0);
    }
}

}  // namespace
