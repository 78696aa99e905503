// Zoom to the cursor: the wheel step and the mouse drag towards the scene
// point under the cursor, the minimum distance, the visibility rule, bad
// input, and the navigator setting that binds them in place of the zooms
// towards the focal point.
#include <limits>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The host's ray callbacks of these tests: the plane z = 0.25 (a detail in
// front of the scene's centre), nothing at all, and garbage.
int g_rayCalls = 0;
int PlaneQuarter(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
                 double* hitDistance, ZtLVec3f*, void*)
{
    ++g_rayCalls;
    const double t = (0.25 - o.z) / d.GetZ();
    if (!(t >= 0.0) || t > maxDistance) return 0;
    *hitDistance = t;
    return 1;
}
int Nothing(const ZtNvNavBase*, const ZtLPos3f&, const ZtLUnitVec3f&, double, double*, ZtLVec3f*,
            void*)
{
    ++g_rayCalls;
    return 0;
}
int Garbage(const ZtNvNavBase*, const ZtLPos3f&, const ZtLUnitVec3f&, double maxDistance,
            double* hitDistance, ZtLVec3f* hitNormal, void* data)
{
    ++g_rayCalls;
    const int kind = *static_cast<const int*>(data);
    *hitDistance = kind == 0 ? kNaN : (kind == 1 ? -1.0 : 2.0 * maxDistance);
    *hitNormal = ZtLVec3f(kNaN, kNaN, kNaN);
    return 1;
}

// Where `camera` shows the point `p`.
ZtLPos2f ScreenOf(const ZtNvCamera& camera, const ZtLPos3f& p)
{
    return camera.ProjectToScreen(ZtLBox3f(p, p), 0.0).GetMin();
}

// Where the ray of the rendered picture through `pos` meets the plane
// through the focal point perpendicular to the rendered view direction.
ZtLPos3f OnFocalPlane(const ZtNvNavBase& nav, const ZtLPos2f& pos)
{
    ZtLPos3f o;
    ZtLUnitVec3f d;
    nav.ScreenRay(pos, &o, &d);
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtLPos3f focal = vp.GetCamera().GetPosition() +
                           vp.GetCamera().ViewDir().GetNormalized() * vp.GetFocalDistance();
    const ZtLVec3f n = vp.GetRenderCamera().ViewDir().GetNormalized();
    return o + d.GetVec() * ((focal - o).Dot(n) / d.Dot(n));
}

ZtNvViewer ThirdPerson()
{
    ZtNvViewer viewer;
    viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
    viewer.SetFirstToThirdAngle(0.3);
    viewer.SetFirstToThirdDistance(2.0);
    return viewer;
}

class CursorZoomTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        nav.SetCursorCentredZoom(1);
        g_rayCalls = 0;
    }

    // Examine, looking at the 2-unit box about the origin from z = 10, a
    // little off its centre and rolled, the focal point on the plane z = 0.
    void Start(ZtNvCamera::Projection projection = ZtNvCamera::PROJECTION_PERSP,
               bool thirdPerson = false)
    {
        ZtNvViewPoint vp = MakeView(ZtLPos3f(0.5, 1, 10), ZtLVec3f(-0.05, -0.1, -1), 0.1, 10.0);
        vp.EditCamera()->SetProjection(projection);
        if (projection == ZtNvCamera::PROJECTION_ORTHO) vp.EditCamera()->SetHeightField(6.0);
        if (thirdPerson) vp.SetViewer(ThirdPerson());
        // The far plane well behind the scene, so that the camera behind a
        // third-person avatar, which keeps the eye's clip distances, sees
        // all of it.
        nav.SetFarDistanceAdjustMode(ZtNvCamera::ADJUST_FIXED, 40.0);
        Prepare(&nav, vp, ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        viewChanges = 0;
    }

    void WheelAt(const ZtLPos2f& pos, double delta, unsigned char modifier = 0)
    {
        nav.WheelDrag(modifier, pos, 0, delta, 0.0);
    }

    // The cursor dolly is bound under modifier 1 in examine.
    void Press(const ZtLPos2f& pos) { nav.MouseDown(1, 1, pos, 0.0); }
    void Move(const ZtLPos2f& pos) { nav.MouseDrag(1, pos, 0.0); }
    void Up(const ZtLPos2f& pos) { nav.MouseUp(1, 1, pos, 0.0); }

    // The pose, projection and focal distance of the current view, exactly.
    bool ViewIs(const ZtNvViewPoint& vp) const
    {
        const ZtNvViewPoint& now = nav.GetViewPoint();
        return now.GetCamera() == vp.GetCamera() && now.GetParts() == vp.GetParts() &&
               now.GetFocalDistance() == vp.GetFocalDistance();
    }
};

// One wheel step keeps the target where it is in the rendered picture and
// scales its distance by k = 2^(-2a) in perspective (the orientation
// stays), or the view height in orthographic; the target is the point
// picked (on the scene box without a ray callback, on the host's surface
// with one), or on the focal plane when the pick misses.
TEST_F(CursorZoomTest, WheelKeepsTheTargetUnderTheCursor)
{
    enum Source
    {
        BOX,
        HOST,
        MISS
    };
    struct Case
    {
        const char* name;
        ZtNvCamera::Projection projection;
        bool thirdPerson;
        Source source;
        ZtLPos2f pos;
        double delta;
        unsigned char modifier;
    } const cases[] = {
        {"box, in", ZtNvCamera::PROJECTION_PERSP, false, BOX, ZtLPos2f(0.55, 0.45), 0.5, 0},
        {"box, out", ZtNvCamera::PROJECTION_PERSP, false, BOX, ZtLPos2f(0.47, 0.56), -0.5, 0},
        {"box, in, fast gear", ZtNvCamera::PROJECTION_PERSP, false, BOX, ZtLPos2f(0.52, 0.5), 0.2,
         1},
        {"host surface", ZtNvCamera::PROJECTION_PERSP, false, HOST, ZtLPos2f(0.2, 0.7), 0.5, 0},
        {"miss: the focal plane", ZtNvCamera::PROJECTION_PERSP, false, MISS, ZtLPos2f(0.9, 0.15),
         0.5, 0},
        {"orthographic, box", ZtNvCamera::PROJECTION_ORTHO, false, BOX, ZtLPos2f(0.6, 0.4), 0.5, 0},
        {"orthographic, miss, out", ZtNvCamera::PROJECTION_ORTHO, false, MISS, ZtLPos2f(0.95, 0.9),
         -0.3, 0},
        {"third person, box", ZtNvCamera::PROJECTION_PERSP, true, BOX, ZtLPos2f(0.55, 0.8), 0.5, 0},
        {"third person, host surface", ZtNvCamera::PROJECTION_PERSP, true, HOST, ZtLPos2f(0.3, 0.4),
         -0.5, 0},
        {"third person, miss", ZtNvCamera::PROJECTION_PERSP, true, MISS, ZtLPos2f(0.1, 0.9), 0.5,
         0},
        {"third person, orthographic", ZtNvCamera::PROJECTION_ORTHO, true, HOST, ZtLPos2f(0.7, 0.2),
         0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav.SetRayCB(c.source == HOST ? &PlaneQuarter : (c.source == MISS ? &Nothing : nullptr),
                     nullptr);
        Start(c.projection, c.thirdPerson);
        const ZtNvCamera before = nav.GetViewPoint().GetRenderCamera();
        const double focal = nav.GetViewPoint().GetFocalDistance();
        ZtLPos3f target;
        if (c.source == MISS) {
            target = OnFocalPlane(nav, c.pos);
        } else {
            ASSERT_EQ(nav.PickPoint(c.pos, &target), 1);
            // On the host's plane, or on the surface of the box.
            const double onSurface =
                c.source == HOST ? target.z + 0.75
                                 : std::fmax(std::fabs(target.x),
                                             std::fmax(std::fabs(target.y), std::fabs(target.z)));
            EXPECT_NEAR(onSurface, 1.0, 1e-12);
        }
        const double k = std::exp2(-2.0 * c.delta * (c.modifier & 1 ? 2.5 : 1.0));

        g_rayCalls = 0;
        WheelAt(c.pos, c.delta, c.modifier);

        const ZtNvCamera after = nav.GetViewPoint().GetRenderCamera();
        if (c.source != BOX) {
            EXPECT_GE(g_rayCalls, 1);
        }
        EXPECT_EQ(viewChanges, 1);
        const ZtLPos2f seen = ScreenOf(after, target);
        EXPECT_NEAR(seen.x, c.pos.x, 1e-12);
        EXPECT_NEAR(seen.y, c.pos.y, 1e-12);
        EXPECT_TRUE(ztltest::SameTurn(after.GetRotation(), before.GetRotation(), 1e-12));
        if (c.projection == ZtNvCamera::PROJECTION_PERSP) {
            const double d0 = before.GetPosition().Distance(target);
            EXPECT_NEAR(after.GetPosition().Distance(target), k * d0, 1e-12 * d0);
            EXPECT_NEAR(nav.GetViewPoint().GetFocalDistance(), k * focal, 1e-12 * focal);
        } else {
            EXPECT_NEAR(after.GetHeightField(), k * before.GetHeightField(), 1e-12);
            const ZtLVec3f view = before.ViewDir().GetNormalized();
            EXPECT_NEAR((after.GetPosition() - before.GetPosition()).Dot(view), 0.0, 1e-12);
            EXPECT_EQ(nav.GetViewPoint().GetFocalDistance(), focal);
        }
    }
}

// The mouse drag applies, to the press camera, the factor of the mouse
// dolly for the same vertical displacement: a quarter of the view up
// halves the distance to the target, down doubles it, and the target stays
// under the cursor at the press, wherever the mouse goes after it.
TEST_F(CursorZoomTest, MouseScalesTheDistanceToThePressTarget)
{
    struct Case
    {
        const char* name;
        ZtNvCamera::Projection projection;
        bool thirdPerson;
        double dy;
    } const cases[] = {
        {"up a quarter", ZtNvCamera::PROJECTION_PERSP, false, 0.25},
        {"down a quarter", ZtNvCamera::PROJECTION_PERSP, false, -0.25},
        {"orthographic", ZtNvCamera::PROJECTION_ORTHO, false, 0.1},
        {"third person", ZtNvCamera::PROJECTION_PERSP, true, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The camera behind the avatar looks down at it: the scene is in
        // the upper part of its picture.
        const ZtLPos2f press(0.55, c.thirdPerson ? 0.8 : 0.4);
        Start(c.projection, c.thirdPerson);
        ZtLPos3f target;
        ASSERT_EQ(nav.PickPoint(press, &target), 1);
        const ZtNvCamera before = nav.GetViewPoint().GetRenderCamera();
        Press(press);
        ASSERT_EQ(nav.GetCurrentDriver(), ZtNvMouseDriver::GetDollyToCursorDriver());
        // The horizontal position does not count.
        Move(ZtLPos2f(press.x + 0.3, press.y + c.dy));

        const double k = std::exp2(-4.0 * c.dy);
        const ZtNvCamera after = nav.GetViewPoint().GetRenderCamera();
        const ZtLPos2f seen = ScreenOf(after, target);
        EXPECT_NEAR(seen.x, press.x, 1e-12);
        EXPECT_NEAR(seen.y, press.y, 1e-12);
        if (c.projection == ZtNvCamera::PROJECTION_PERSP) {
            const double d0 = before.GetPosition().Distance(target);
            EXPECT_NEAR(after.GetPosition().Distance(target), k * d0, 1e-12 * d0);
        } else {
            EXPECT_NEAR(after.GetHeightField(), k * before.GetHeightField(), 1e-12);
        }
        Up(ZtLPos2f(press.x, press.y + c.dy));
    }
}

// The same mouse position always gives the same view, however the mouse got
// there, and the press height gives the press view exactly.
TEST_F(CursorZoomTest, MouseViewDependsOnlyOnThePosition)
{
    for (ZtNvCamera::Projection projection :
         {ZtNvCamera::PROJECTION_PERSP, ZtNvCamera::PROJECTION_ORTHO}) {
        SCOPED_TRACE(projection);
        const ZtLPos2f press(0.45, 0.5), end(0.4, 0.62);

        Start(projection);
        Press(press);
        const ZtNvViewPoint atPress = nav.GetViewPoint();
        Move(end);
        const ZtNvViewPoint direct = nav.GetViewPoint();
        Up(end);

        Start(projection);
        Press(press);
        for (double y : {0.7, 0.2, 0.55, 0.9, 0.3, 0.62}) Move(ZtLPos2f(0.5, y));
        Move(end);
        EXPECT_TRUE(ViewIs(direct));
        Move(ZtLPos2f(0.8, press.y));
        EXPECT_TRUE(ViewIs(atPress));
        Up(ZtLPos2f(0.8, press.y));
    }
}

// The eye never comes nearer to the target than the minimum distance: a
// step in is cut short there, a further step in does nothing (the mouse
// gives the press view), a step out still goes. The orthographic step has
// no such limit.
TEST_F(CursorZoomTest, TheMinimumDistanceHoldsTheEyeOff)
{
    const ZtLPos2f pos(0.5, 0.5);
    Start();
    nav.SetMinimumCursorDistance(2.0);
    ZtLPos3f target;
    ASSERT_EQ(nav.PickPoint(pos, &target), 1);
    WheelAt(pos, 3.0);
    const ZtNvViewPoint atMinimum = nav.GetViewPoint();
    EXPECT_NEAR(atMinimum.GetCamera().GetPosition().Distance(target), 2.0, 1e-12);
    viewChanges = 0;
    WheelAt(pos, 0.5);
    EXPECT_TRUE(ViewIs(atMinimum));
    EXPECT_EQ(viewChanges, 0);
    WheelAt(pos, -0.5);
    EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(target), 4.0, 1e-12);

    // The mouse: far up stops at the minimum; with the press eye already
    // within it, up gives the press view and down still moves away.
    Start();
    nav.SetMinimumCursorDistance(2.0);
    Press(pos);
    Move(ZtLPos2f(0.5, 1.5));
    EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(target), 2.0, 1e-12);
    Up(ZtLPos2f(0.5, 1.5));
    nav.SetMinimumCursorDistance(100.0);
    Press(pos);
    const ZtNvViewPoint atPress = nav.GetViewPoint();
    const double d0 = atPress.GetCamera().GetPosition().Distance(target);
    Move(ZtLPos2f(0.5, 0.8));
    EXPECT_TRUE(ViewIs(atPress));
    Move(ZtLPos2f(0.5, 0.25));
    EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(target), 2.0 * d0,
                1e-12 * d0);
    Up(ZtLPos2f(0.5, 0.25));

    Start(ZtNvCamera::PROJECTION_ORTHO);
    nav.SetMinimumCursorDistance(100.0);
    const double height = nav.GetViewPoint().GetCamera().GetHeightField();
    WheelAt(pos, 0.5);
    EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetHeightField(), 0.5 * height, 1e-12);
}

// The minimum distance: 1e-6 of the scene box's diagonal until the host sets
// one (1e-6 without a usable box); values that are not finite or negative
// are ignored; copying the engine copies it.
TEST_F(CursorZoomTest, TheMinimumDistanceFollowsTheSceneUntilSet)
{
    ZtNvNavBase engine;
    EXPECT_EQ(engine.GetMinimumCursorDistance(), 1e-6);
    engine.SetBoundingBox(ZtLBox3f(0, 0, 0, 3, 4, 12));
    EXPECT_NEAR(engine.GetMinimumCursorDistance(), 13e-6, 1e-20);
    engine.SetBoundingBox(ZtLBox3f(0, 0, 0, kInf, 4, 12));
    EXPECT_EQ(engine.GetMinimumCursorDistance(), 1e-6);
    for (double ignored : {-1.0, kNaN, kInf, -kInf}) {
        engine.SetMinimumCursorDistance(ignored);
        EXPECT_EQ(engine.GetMinimumCursorDistance(), 1e-6);
    }
    engine.SetMinimumCursorDistance(0.0);
    EXPECT_EQ(engine.GetMinimumCursorDistance(), 0.0);
    engine.SetMinimumCursorDistance(0.5);
    engine.SetBoundingBox(ZtLBox3f(0, 0, 0, 3, 4, 12));
    EXPECT_EQ(engine.GetMinimumCursorDistance(), 0.5);
    engine.SetMinimumCursorDistance(-2.0);
    EXPECT_EQ(engine.GetMinimumCursorDistance(), 0.5);
    const ZtNvNavBase copy(engine);
    EXPECT_EQ(copy.GetMinimumCursorDistance(), 0.5);
    ZtNvNavBase assigned;
    assigned = engine;
    EXPECT_EQ(assigned.GetMinimumCursorDistance(), 0.5);
}

// A step after which the scene box would cover less than 0.0001 of the view
// is undone exactly: the wheel leaves the view as it was (a focal distance
// it measured is removed again), the mouse keeps the view of the last
// position accepted.
TEST_F(CursorZoomTest, AStepThatLosesTheSceneIsUndone)
{
    const ZtLPos2f pos(0.55, 0.45);
    Start();
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    nav.EndEditing(0);
    const ZtNvViewPoint before = nav.GetViewPoint();
    viewChanges = 0;
    WheelAt(pos, -3.0);
    EXPECT_TRUE(nav.GetViewPoint() == before);
    EXPECT_EQ(viewChanges, 0);
    WheelAt(pos, -1.0);
    EXPECT_FALSE(nav.GetViewPoint() == before);
    EXPECT_EQ(viewChanges, 1);

    Start();
    Press(pos);
    Move(ZtLPos2f(0.5, 0.2));
    const ZtNvViewPoint accepted = nav.GetViewPoint();
    Move(ZtLPos2f(0.5, -1.5));
    EXPECT_TRUE(ViewIs(accepted));
    Move(ZtLPos2f(0.5, 0.45));
    EXPECT_FALSE(ViewIs(accepted));
    Up(ZtLPos2f(0.5, 0.45));
}

// Input that is not finite moves nothing and reaches no host callback, and
// a ray callback that answers garbage counts as a miss: the target is then
// on the focal plane.
TEST_F(CursorZoomTest, BadInputIsRefusedAndGarbageIsAMiss)
{
    nav.SetRayCB(&PlaneQuarter, nullptr);
    Start();
    const ZtNvViewPoint before = nav.GetViewPoint();
    ZtNvDollyToCursorWheelDriver wheel;
    struct Step
    {
        const char* name;
        ZtLPos2f pos;
        double delta;
        double time;
    } const steps[] = {
        {"position not a number", ZtLPos2f(kNaN, 0.5), 0.5, 0.0},
        {"position infinite", ZtLPos2f(0.5, -kInf), 0.5, 0.0},
        {"amount not a number", ZtLPos2f(0.5, 0.5), kNaN, 0.0},
        {"amount infinite", ZtLPos2f(0.5, 0.5), kInf, 0.0},
        {"time not a number", ZtLPos2f(0.5, 0.5), 0.5, kNaN},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        wheel.WheelDrag(&nav, s.pos, s.delta, s.time);
        nav.WheelDrag(0, s.pos, 0, s.delta, s.time);
        EXPECT_TRUE(nav.GetViewPoint() == before);
    }
    Press(ZtLPos2f(kNaN, 0.5));
    Move(ZtLPos2f(0.5, kInf));
    EXPECT_TRUE(nav.GetViewPoint() == before);
    nav.EndDriver(0.0);
    EXPECT_EQ(g_rayCalls, 0);
    EXPECT_EQ(viewChanges, 0);

    const ZtLPos2f pos(0.3, 0.6);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        nav.SetRayCB(&Garbage, &kind);
        Start();
        const ZtLPos3f target = OnFocalPlane(nav, pos);
        WheelAt(pos, 0.5);
        const ZtLPos2f seen = ScreenOf(nav.GetViewPoint().GetRenderCamera(), target);
        EXPECT_NEAR(seen.x, pos.x, 1e-12);
        EXPECT_NEAR(seen.y, pos.y, 1e-12);
        EXPECT_NEAR(nav.GetViewPoint().GetCamera().GetPosition().Distance(target),
                    0.5 * before.GetCamera().GetPosition().Distance(target), 1e-11);
    }
}

// The setting binds the cursor zooms wherever the zooms towards the focal
// point were bound, in every paradigm, and back; other bindings, the host's
// own included, stay. RegisterDrivers writes the defaults and then applies
// the setting.
TEST_F(CursorZoomTest, TheSettingRebindsTheDollyPrototypesEverywhere)
{
    ZtNvDriver* dollyWheel = ZtNvWheelDriver::GetRevDollyLocalDriver();
    ZtNvDriver* cursorWheel = ZtNvWheelDriver::GetDollyToCursorDriver();
    ZtNvDriver* dollyMouse = ZtNvMouseDriver::GetRevDollyLocalDriver();
    ZtNvDriver* cursorMouse = ZtNvMouseDriver::GetDollyToCursorDriver();
    EXPECT_EQ(cursorWheel->GetStyle(), ZtNvDriver::STYLE_DOLLY_TO_CURSOR);
    EXPECT_EQ(cursorMouse->GetStyle(), ZtNvDriver::STYLE_DOLLY_TO_CURSOR);

    ZtNvNavigator plain;
    plain.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    EXPECT_EQ(plain.IsCursorCentredZoom(), 0);
    // The host's own bindings: the mouse dolly under button 3, the wheel
    // zoom under wheel value 1, in examine.
    const ZtNvTool::DriverParadigm examine = ZtNvTool::PARADIGM_EXAMINE;
    for (ZtNvNavigator* n : {&nav, &plain}) {
        n->EditDriverTable(examine)->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 3, dollyMouse);
        n->EditDriverTable(examine)->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 1, dollyWheel);
    }
    nav.SetCursorCentredZoom(1);
    EXPECT_EQ(nav.IsCursorCentredZoom(), 1);

    // Every gesture the tests know of, in every paradigm: the plain
    // navigator's binding with the dolly prototypes swapped for the cursor
    // ones.
    const unsigned short keys[] = {kForward, kBackward, kLeft, kRight};
    auto compare = [&](const ZtNvNavigator& n, bool cursor) {
        int swapped = 0;
        for (int p = 0; p < 13; ++p) {
            const ZtNvTool::DriverParadigm paradigm = static_cast<ZtNvTool::DriverParadigm>(p);
            for (unsigned char m = 0; m < 4; ++m) {
                for (unsigned short k : keys)
                    EXPECT_EQ(
                        n.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_KEY, m, k),
                        plain.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_KEY, m, k));
                for (unsigned short b : {1, 2, 3}) {
                    const ZtNvDriver* d =
                        plain.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_MOUSE, m, b);
                    const ZtNvDriver* expected = cursor && d == dollyMouse ? cursorMouse : d;
                    swapped += expected != d;
                    EXPECT_EQ(
                        n.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_MOUSE, m, b),
                        expected);
                }
                for (unsigned short w : {0, 1}) {
                    const ZtNvDriver* d =
                        plain.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_WHEEL, m, w);
                    const ZtNvDriver* expected = cursor && d == dollyWheel ? cursorWheel : d;
                    swapped += expected != d;
                    EXPECT_EQ(
                        n.GetDriverTable(paradigm).GetDriver(ZtNvNavDriver::DRIVER_WHEEL, m, w),
                        expected);
                }
            }
        }
        return swapped;
    };
    // Six paradigms bind the wheel zoom under two modifiers each, seven bind
    // the mouse dolly sixteen times in all; the host's two bindings come on
    // top.
    EXPECT_EQ(compare(nav, true), 12 + 16 + 2);

    nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    EXPECT_EQ(compare(nav, true), 12 + 16 + 2);
    nav.SetCursorCentredZoom(0);
    EXPECT_EQ(nav.IsCursorCentredZoom(), 0);
    EXPECT_EQ(compare(nav, false), 0);

    // Set before the bindings exist, the setting still shapes them.
    ZtNvNavigator early;
    early.SetCursorCentredZoom(1);
    early.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    EXPECT_EQ(early.GetDriverTable(examine).GetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0),
              cursorWheel);
    EXPECT_EQ(early.GetDriverTable(examine).GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 1, 1),
              cursorMouse);
}

// The table's own rebinding: every binding of one driver, of every kind of
// gesture, to another or to none.
TEST(DriverTableReplace, RebindsEveryBindingOfADriver)
{
    ZtNvDriverTable table;
    ZtNvDriver* a = ZtNvWheelDriver::GetRevDollyLocalDriver();
    ZtNvDriver* b = ZtNvWheelDriver::GetTiltWorldDriver();
    ZtNvDriver* c = ZtNvWheelDriver::GetOrbitUpWorldDriver();
    EXPECT_EQ(table.ReplaceDriver(a, b), 0);
    table.SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0, a);
    table.SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 7, 3, a);
    table.SetDriver(ZtNvNavDriver::DRIVER_KEY, 255, 65535, a);
    table.SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 1, 0, c);
    EXPECT_EQ(table.ReplaceDriver(a, a), 0);
    EXPECT_EQ(table.ReplaceDriver(nullptr, b), 0);
    EXPECT_EQ(table.ReplaceDriver(a, b), 3);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0), b);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 7, 3), b);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_KEY, 255, 65535), b);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_WHEEL, 1, 0), c);
    EXPECT_EQ(table.ReplaceDriver(b, nullptr), 3);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 7, 3), nullptr);
    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_WHEEL, 1, 0), c);
    EXPECT_EQ(table.ReplaceDriver(b, c), 0);
}

}  // namespace
