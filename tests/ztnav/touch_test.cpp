// Touch gestures: the dispatcher's finger bookkeeping and hand-over, the
// one-finger driver against the mouse driver it plays, the pinch's
// invariants in both projections, and the touch bindings of the navigator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingDriver.h"
#include "navigator_fixture.h"
#include "ztnav/ZtNvTouchDriver.h"

namespace {

using navtest::MakeView;
using navtest::NavigatorTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A touch driver that logs its calls with the finger count and positions.
class RecordingTouchDriver : public RecordingDriverT<RecordingTouchDriver, ZtNvBaseTouchDriver>
{
public:
    RecordingTouchDriver(CallLog* log, const std::string& name)
        : RecordingDriverT(ZtNvDriver::STYLE_PINCH, log, name)
    {
    }

    void TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double) override
    {
        begun = count;
        Record(nav, "TouchBegin", Fingers("Begin", count, pos));
    }
    void TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double) override
    {
        Record(nav, "TouchMove", Fingers("Move", count, pos));
    }
    void TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double) override
    {
        Record(nav, "TouchEnd", Fingers("TouchEnd", begun, pos));
    }

private:
    static std::string Fingers(const char* op, int count, const ZtLPos2f* pos)
    {
        std::ostringstream entry;
        entry << op << count;
        for (int i = 0; i < count; ++i) entry << " " << pos[i].x << "/" << pos[i].y;
        return entry.str();
    }

    int begun = 0;
};

// Every double of the view the tests compare, bit for bit.
std::vector<double> ViewNumbers(const ZtNvNavDriver& nav)
{
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtNvCamera& c = vp.GetCamera();
    const double* q = c.GetRotation().GetValue();
    std::vector<double> v = {c.GetPosition().x,
                             c.GetPosition().y,
                             c.GetPosition().z,
                             q[0],
                             q[1],
                             q[2],
                             q[3],
                             c.GetHeightField(),
                             c.GetNear(),
                             c.GetFar(),
                             vp.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? vp.GetFocalDistance()
                                                                            : -1.0};
    return v;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// ===========================================================================
// Finger bookkeeping and hand-over, with recording drivers bound for one to
// ten fingers
// ===========================================================================

class TouchBookkeepingTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Prepare(&nav, MakeView(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1)),
                ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        log.Attach(nav);
        for (int n = 1; n <= 11; ++n) {
            drivers.emplace_back(new RecordingTouchDriver(&log, "T" + std::to_string(n)));
            nav.EditDriverTable(ZtNvTool::PARADIGM_EXAMINE)
                ->SetDriver(ZtNvNavDriver::DRIVER_TOUCH, 0, static_cast<unsigned short>(n),
                            drivers.back().get());
        }
    }
    void TearDown() override
    {
        nav.EndDriver(0.0);
        nav.SetDriverStateCB(nullptr, nullptr);
        NavigatorTest::TearDown();
    }

    CallLog log;
    std::vector<std::unique_ptr<RecordingTouchDriver>> drivers;
};

// One host event of a script.
struct Touch
{
    char op;  // 'D' down, 'M' move, 'U' up, 'C' cancel
    unsigned int id;
    double x, y;
};

void Play(ZtNvNavDriver& nav, const std::vector<Touch>& script)
{
    for (const Touch& t : script) {
        const ZtLPos2f p(t.x, t.y);
        switch (t.op) {
        case 'D': nav.TouchDown(0, t.id, p, 0.0); break;
        case 'M': nav.TouchMove(0, t.id, p, 0.0); break;
        case 'U': nav.TouchUp(0, t.id, p, 0.0); break;
        case 'C': nav.TouchCancel(0.0); break;
        }
    }
}

struct BookkeepingCase
{
    const char* name;
    std::vector<Touch> script;
    std::vector<std::string> expected;  // the log, clones and state calls left out
};

std::vector<std::string> DriverCalls(const CallLog& log)
{
    std::vector<std::string> calls;
    for (const std::string& e : log.entries)
        if (e.find(".Clone") == std::string::npos && e.find(".Start") == std::string::npos &&
            e.find(".Delete") == std::string::npos && e.compare(0, 6, "state:") != 0 &&
            e != "timer")
            calls.push_back(e);
    return calls;
}

TEST_F(TouchBookkeepingTest, FingersInArrivalOrderAndHandOverOnEveryCountChange)
{
    const BookkeepingCase cases[] = {
        {"arrival order, lift of the first finger",
         {{'D', 7, 0.1, 0.1}, {'D', 3, 0.2, 0.2}, {'M', 7, 0.15, 0.1}, {'U', 7, 0.3, 0.1}},
         {"T1.Begin1 0.1/0.1", "T1.TouchEnd1 0.1/0.1", "T1.End@0", "T2.Begin2 0.1/0.1 0.2/0.2",
          "T2.Move2 0.15/0.1 0.2/0.2", "T2.TouchEnd2 0.3/0.1 0.2/0.2", "T2.End@0",
          "T1.Begin1 0.2/0.2"}},
        {"repeated down and unknown ids are ignored",
         {{'D', 1, 0.1, 0.1},
          {'D', 1, 0.9, 0.9},
          {'M', 2, 0.5, 0.5},
          {'U', 2, 0.5, 0.5},
          {'M', 1, 0.4, 0.4}},
         {"T1.Begin1 0.1/0.1", "T1.Move1 0.4/0.4"}},
        {"non-finite down and move are ignored, an up lifts at the last position",
         {{'D', 1, kNaN, 0.1}, {'D', 2, 0.2, 0.2}, {'M', 2, kInf, 0.3}, {'U', 2, kNaN, kNaN}},
         {"T1.Begin1 0.2/0.2", "T1.TouchEnd1 0.2/0.2", "T1.End@0"}},
        {"cancel lifts every finger without TouchEnd",
         {{'D', 1, 0.1, 0.1},
          {'D', 2, 0.2, 0.2},
          {'C', 0, 0, 0},
          {'M', 1, 0.5, 0.5},
          {'D', 3, 0.3, 0.3}},
         {"T1.Begin1 0.1/0.1", "T1.TouchEnd1 0.1/0.1", "T1.End@0", "T2.Begin2 0.1/0.1 0.2/0.2",
          "T2.End@0", "T1.Begin1 0.3/0.3"}},
    };
    for (const BookkeepingCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Play(nav, c.script);
        EXPECT_EQ(DriverCalls(log), c.expected);
        nav.TouchCancel(0.0);
    }
}

TEST_F(TouchBookkeepingTest, AnEleventhFingerIsIgnored)
{
    for (unsigned int id = 1; id <= 10; ++id)
        nav.TouchDown(0, 100 + id, ZtLPos2f(0.05 * id, 0.5), 0);
    log.Clear();
    nav.TouchDown(0, 111, ZtLPos2f(0.9, 0.9), 0.0);
    nav.TouchMove(0, 111, ZtLPos2f(0.8, 0.8), 0.0);
    nav.TouchUp(0, 111, ZtLPos2f(0.8, 0.8), 0.0);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(nav.GetCurrentDriver(), drivers[9].get());

    // The first finger lifts: ten become nine, in arrival order.
    nav.TouchUp(0, 101, ZtLPos2f(0.05, 0.5), 0.0);
    ASSERT_FALSE(DriverCalls(log).empty());
    EXPECT_EQ(
        DriverCalls(log).back(),
        "T9.Begin9 0.1/0.5 0.15/0.5 0.2/0.5 0.25/0.5 0.3/0.5 0.35/0.5 0.4/0.5 0.45/0.5 0.5/0.5");
}

TEST_F(TouchBookkeepingTest, OnlyTheLastLiftMayAnimate)
{
    drivers[0]->setup.requestOn = {"TouchBegin"};
    // A hand-over ends the one-finger driver although it asked for a time
    // event.
    nav.TouchDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    nav.TouchDown(0, 2, ZtLPos2f(0.6, 0.5), 0.0);
    EXPECT_EQ(nav.GetCurrentDriver(), drivers[1].get());
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    // The second finger lifts: the one-finger driver starts again, asks for
    // a time event, and animates after the last finger's up.
    nav.TouchUp(0, 2, ZtLPos2f(0.6, 0.5), 0.0);
    nav.TouchUp(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    EXPECT_EQ(nav.GetCurrentDriver(), drivers[0].get());
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    EXPECT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_TOUCH);
    // A cancel ends the animation as well.
    nav.TouchCancel(kNaN);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    EXPECT_EQ(log.entries.back(), "state:null");
}

TEST_F(TouchBookkeepingTest, TouchAndMouseGesturesEndEachOther)
{
    RecordingMouseDriver mouse(&log, "M");
    nav.EditDriverTable(ZtNvTool::PARADIGM_EXAMINE)
        ->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1, &mouse);

    // A finger during a held mouse gesture ends it and starts the touch
    // driver; the mouse's moves and release then reach nothing.
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    nav.TouchDown(0, 1, ZtLPos2f(0.2, 0.2), 0.0);
    nav.MouseDrag(0, ZtLPos2f(0.6, 0.6), 0.0);
    nav.MouseUp(0, 1, ZtLPos2f(0.6, 0.6), 0.0);
    EXPECT_EQ(nav.GetCurrentDriver(), drivers[0].get());

    // A press during a touch gesture ends the touch driver; the fingers stay
    // down, their moves reach nothing, and the next count change takes over
    // again.
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    nav.TouchMove(0, 1, ZtLPos2f(0.3, 0.3), 0.0);
    EXPECT_EQ(nav.GetCurrentDriver(), &mouse);
    nav.TouchDown(0, 2, ZtLPos2f(0.4, 0.4), 0.0);
    EXPECT_EQ(nav.GetCurrentDriver(), drivers[1].get());

    const std::vector<std::string> expected = {
        "M.MouseDown(0.5,0.5)", "M.End@0", "T1.Begin1 0.2/0.2",        "T1.End@0",
        "M.MouseDown(0.5,0.5)", "M.End@0", "T2.Begin2 0.3/0.3 0.4/0.4"};
    EXPECT_EQ(DriverCalls(log), expected);
}

// ===========================================================================
// The navigator's drivers: two navigators from the same view, one driven by
// the mouse, one by fingers
// ===========================================================================

class TouchNavigatorTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        for (ZtNvNavigator* n : {&nav, &mouseNav}) {
            n->RegisterDrivers(navtest::kForward, navtest::kBackward, navtest::kLeft,
                               navtest::kRight);
            n->SetNavTimeEventCB(&CountRequest, &requests[n == &mouseNav]);
        }
        nav.RegisterTouchDrivers();
    }
    void TearDown() override
    {
        mouseNav.EndDriver(0.0);
        NavigatorTest::TearDown();
    }

    void PrepareBoth(ZtNvTool::Tool tool, int ortho = 0)
    {
        ZtNvViewPoint vp = MakeView(ZtLPos3f(0.3, 0.2, 6), ZtLVec3f(-0.05, -0.03, -1));
        if (ortho) {
            ZtNvCamera c = vp.GetCamera();
            c.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
            c.SetHeightField(3.0);
            vp.SetCamera(c);
        }
        for (ZtNvNavigator* n : {&nav, &mouseNav}) Prepare(n, vp, tool);
    }

    static void CountRequest(void* data) { ++*static_cast<int*>(data); }

    ZtNvNavigator mouseNav;
    int requests[2] = {0, 0};  // touch navigator, mouse navigator
};

struct Step
{
    char op;  // 'D' press, 'M' move, 'U' release, 'T' time event
    double x, y;
    double at;   // clock
    double ago;  // time argument
};

TEST_F(TouchNavigatorTest, OneFingerGivesTheViewOfTheMouseDriverBitForBit)
{
    // Slow moves, then a flick released while moving, then time events: the
    // orbits spin after it, the held drivers step at every time event.
    const std::vector<Step> script = {
        {'D', 0.50, 0.50, 10.00, 0.0}, {'M', 0.52, 0.51, 10.05, 0.0},
        {'T', 0, 0, 10.08, 0.0},       {'M', 0.55, 0.53, 10.10, 0.01},
        {'M', 0.65, 0.56, 10.15, 0.0}, {'M', 0.75, 0.60, 10.20, 0.0},
        {'U', 0.80, 0.62, 10.22, 0.0}, {'T', 0, 0, 10.25, 0.0},
        {'T', 0, 0, 10.30, 0.002},     {'T', 0, 0, 10.40, 0.0},
    };
    const struct
    {
        ZtNvTool::Tool tool;
        int ortho;
        double inertia;  // half-life of the spin and of the pan's glide
        int pick;        // the orbit about the point picked at the press
    } tools[] = {
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 1, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 0.05, 0},
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 0.0, 1},
        {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, 0, 0.05, 1},
        {ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_WALK, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_FLY, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, 1, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, 0, 0.05, 0},
        {ZtNvTool::TOOL_NAVIGATOR_ZOOM, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_SWIVEL, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, 0, 0.0, 0},
        {ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, 0, 0.0, 0},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(::testing::Message() << "tool " << t.tool << " ortho " << t.ortho
                                          << " inertia " << t.inertia << " pick " << t.pick);
        PrepareBoth(t.tool, t.ortho);
        for (ZtNvNavigator* n : {&nav, &mouseNav}) {
            n->SetInertia(t.inertia);
            n->SetPickOrbitCentre(t.pick);
        }
        requests[0] = requests[1] = 0;
        int moved = 0;
        std::vector<double> before = ViewNumbers(nav);
        for (const Step& s : script) {
            clock = s.at;
            const ZtLPos2f p(s.x, s.y);
            switch (s.op) {
            case 'D':
                nav.TouchDown(0, 42, p, s.ago);
                mouseNav.MouseDown(0, 1, p, s.ago);
                break;
            case 'M':
                nav.TouchMove(0, 42, p, s.ago);
                mouseNav.MouseDrag(0, p, s.ago);
                break;
            case 'U':
                nav.TouchUp(0, 42, p, s.ago);
                mouseNav.MouseUp(0, 1, p, s.ago);
                break;
            case 'T':
                nav.TimeEvent(s.ago);
                mouseNav.TimeEvent(s.ago);
                break;
            }
            ASSERT_TRUE(SameBits(ViewNumbers(nav), ViewNumbers(mouseNav))) << "step at " << s.at;
            ASSERT_EQ(nav.GetDriverState(), mouseNav.GetDriverState()) << "step at " << s.at;
            ASSERT_EQ(requests[0], requests[1]) << "step at " << s.at;
            ASSERT_EQ(nav.GetOrbitCentre(nullptr), mouseNav.GetOrbitCentre(nullptr))
                << "step at " << s.at;
            const std::vector<double> now = ViewNumbers(nav);
            if (!SameBits(now, before)) ++moved;
            before = now;
        }
        // The script moved the view: the comparison was not of two still
        // views.
        EXPECT_GT(moved, 2);
        nav.EndDriver(0.0);
        mouseNav.EndDriver(0.0);
    }
}

TEST_F(TouchNavigatorTest, HandOversBetweenOneAndTwoFingersDoNotMoveTheView)
{
    PrepareBoth(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    clock = 20.0;
    nav.TouchDown(0, 1, ZtLPos2f(0.4, 0.5), 0.0);
    nav.TouchMove(0, 1, ZtLPos2f(0.45, 0.52), 0.0);
    std::vector<double> view = ViewNumbers(nav);

    // A second finger: the orbit ends (no spin), the pinch starts, nothing
    // moves.
    clock = 20.1;
    nav.TouchDown(0, 2, ZtLPos2f(0.6, 0.5), 0.0);
    EXPECT_TRUE(SameBits(ViewNumbers(nav), view));
    EXPECT_EQ(nav.GetCurrentDriver(), ZtNvTouchDriver::GetPinchDriver());

    // Pinch, then lift the second finger where it last was: the pinch's end
    // and the one-finger start keep the view.
    nav.TouchMove(0, 2, ZtLPos2f(0.7, 0.55), 0.0);
    nav.TouchMove(0, 1, ZtLPos2f(0.42, 0.5), 0.0);
    view = ViewNumbers(nav);
    clock = 20.2;
    nav.TouchUp(0, 2, ZtLPos2f(0.7, 0.55), 0.0);
    EXPECT_TRUE(SameBits(ViewNumbers(nav), view));

    // The remaining finger goes on as a fresh press at its position: the
    // mouse navigator, from the same view, pressed there, sees the same
    // orbit.
    mouseNav.SetViewPoint(nav.GetViewPoint());
    clock = 20.2;
    mouseNav.MouseDown(0, 1, ZtLPos2f(0.42, 0.5), 0.0);
    clock = 20.3;
    nav.TouchMove(0, 1, ZtLPos2f(0.5, 0.6), 0.0);
    mouseNav.MouseDrag(0, ZtLPos2f(0.5, 0.6), 0.0);
    EXPECT_FALSE(SameBits(ViewNumbers(nav), view));
    EXPECT_TRUE(SameBits(ViewNumbers(nav), ViewNumbers(mouseNav)));
}

TEST_F(TouchNavigatorTest, AFingerDownEndsATransitionWhereItIs)
{
    PrepareBoth(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    ZtNvViewPoint target = nav.GetViewPoint();
    target.EditCamera()->SetPosition(ZtLPos3f(-2.0, 1.0, 4.0));
    clock = 30.0;
    ASSERT_EQ(nav.TransitionTo(target, 1.0), 1);
    clock = 30.4;
    nav.TimeEvent(0.0);
    const std::vector<double> between = ViewNumbers(nav);
    nav.TouchDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    EXPECT_EQ(nav.IsTransitioning(), 0);
    EXPECT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_TOUCH);
    EXPECT_TRUE(SameBits(ViewNumbers(nav), between));
}

// ===========================================================================
// Pinch invariants
// ===========================================================================

// The scene distance the pinch grabs at: a fixed depth.
double FixedDepth(const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void* data)
{
    return *static_cast<double*>(data);
}

// Where `point` is seen, as a fraction of the view, with `aspect`.
ZtLPos2f Seen(const ZtNvCamera& camera, const ZtLPos3f& point, double aspect)
{
    const ZtLBox2f b = camera.ProjectToScreen(ZtLBox3f(point, point), aspect);
    return b.GetMin();
}

// The point at depth `depth` (along the rendered view direction) seen at `p`.
ZtLPos3f AtDepth(const ZtNvNavBase& nav, const ZtLPos2f& p, double depth)
{
    ZtLPos3f origin;
    ZtLUnitVec3f dir;
    nav.ScreenRay(p, &origin, &dir);
    const ZtNvCamera render = nav.GetViewPoint().GetRenderCamera();
    const ZtLVec3f view = render.ViewDir().GetNormalized();
    const double along = render.GetProjection() == ZtNvCamera::PROJECTION_ORTHO
                             ? depth
                             : depth / dir.GetVec().Dot(view);
    return origin + dir.GetVec() * along;
}

struct PinchCase
{
    const char* name;
    ZtLPos2f p1, p2, q1, q2;
    double scale;  // expected eye distance to the grabbed point (or height), relative
    double roll;   // expected roll, radians (the scene turns with the fingers)
};

class PinchTest : public NavigatorTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PinchTest, TheGrabbedPlaneFollowsBothFingers)
{
    // 0 perspective, 1 orthographic, 2 perspective rendered from behind a
    // third-person avatar.
    const int ortho = GetParam() == 1;
    const int third = GetParam() == 2;
    const double aspect = 1.5;
    // The fingers' vector (0.2, 0) is 0.3 long in the aspect-correct frame;
    // (0, 0.3) is as long, a quarter turn from it.
    const PinchCase cases[] = {
        {"equal motion pans", {0.4, 0.5}, {0.6, 0.5}, {0.5, 0.3}, {0.7, 0.3}, 1.0, 0.0},
        {"doubled distance about the midpoint",
         {0.45, 0.5},
         {0.55, 0.5},
         {0.4, 0.5},
         {0.6, 0.5},
         0.5,
         0.0},
        {"quarter turn about the midpoint",
         {0.4, 0.5},
         {0.6, 0.5},
         {0.5, 0.35},
         {0.5, 0.65},
         1.0,
         navtest::kPi / 2},
        {"half turn: the fingers swap",
         {0.4, 0.5},
         {0.6, 0.5},
         {0.6, 0.5},
         {0.4, 0.5},
         1.0,
         navtest::kPi},
        // Scale and roll left unchecked (0): the fingers alone say where the
        // plane goes.
        {"scaled, turned and moved together",
         {0.3, 0.3},
         {0.7, 0.5},
         {0.6, 0.6},
         {0.7, 0.7},
         0.0,
         0.0},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvViewPoint vp = MakeView(ZtLPos3f(0.5, -0.4, 7), ZtLVec3f(0.1, 0.05, -1), 0.3);
        if (ortho) {
            ZtNvCamera cam = vp.GetCamera();
            cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
            cam.SetHeightField(4.0);
            vp.SetCamera(cam);
        }
        if (third) {
            ZtNvViewer viewer;
            viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
            viewer.SetFirstToThirdAngle(0.3);
            viewer.SetFirstToThirdDistance(2.0);
            vp.SetViewer(viewer);
        }
        Prepare(&nav, vp, ZtNvTool::TOOL_NAVIGATOR_EXAMINE, ZtLBox3f(-2, -2, -2, 2, 2, 2));
        nav.SetExternalAspectRatio(aspect);
        double depth = 6.0;
        nav.SetDistanceCB(&FixedDepth, &depth);
        nav.RegisterTouchDrivers();

        const ZtNvCamera start = nav.GetViewPoint().GetRenderCamera();
        const ZtLPos2f m0((c.p1.x + c.p2.x) / 2, (c.p1.y + c.p2.y) / 2);
        const ZtLPos2f m1((c.q1.x + c.q2.x) / 2, (c.q1.y + c.q2.y) / 2);
        const ZtLPos3f grabbed = AtDepth(nav, m0, depth);
        const ZtLPos3f under1 = AtDepth(nav, c.p1, depth);
        const ZtLPos3f under2 = AtDepth(nav, c.p2, depth);

        nav.TouchDown(0, 1, c.p1, 0.0);
        nav.TouchDown(0, 2, c.p2, 0.0);
        ASSERT_EQ(nav.GetCurrentDriver(), ZtNvTouchDriver::GetPinchDriver());
        // Through a detour: the view depends only on where the fingers are.
        nav.TouchMove(0, 1, ZtLPos2f(0.2, 0.8), 0.0);
        nav.TouchMove(0, 1, c.q1, 0.0);
        nav.TouchMove(0, 2, c.q2, 0.0);
        const ZtNvCamera now = nav.GetViewPoint().GetRenderCamera();

        const double tol = 1e-9;
        EXPECT_TRUE(ztltest::PosNear(
            ZtLPos3f(Seen(now, grabbed, aspect).x, Seen(now, grabbed, aspect).y, 0),
            ZtLPos3f(m1.x, m1.y, 0), tol));
        EXPECT_TRUE(
            ztltest::PosNear(ZtLPos3f(Seen(now, under1, aspect).x, Seen(now, under1, aspect).y, 0),
                             ZtLPos3f(c.q1.x, c.q1.y, 0), tol));
        EXPECT_TRUE(
            ztltest::PosNear(ZtLPos3f(Seen(now, under2, aspect).x, Seen(now, under2, aspect).y, 0),
                             ZtLPos3f(c.q2.x, c.q2.y, 0), tol));

        // The zoom: the grabbed point's depth (perspective, its distance
        // too when the midpoint stays) or the view height (orthographic).
        if (c.scale > 0.0) {
            const ZtLVec3f view = start.ViewDir().GetNormalized();
            const double ratio = ortho ? now.GetHeightField() / start.GetHeightField()
                                       : (grabbed - now.GetPosition()).Dot(view) /
                                             (grabbed - start.GetPosition()).Dot(view);
            EXPECT_NEAR(ratio, c.scale, tol);
            if (!ortho && m0.x == m1.x && m0.y == m1.y) {
                EXPECT_NEAR((now.GetPosition() - grabbed).Length() /
                                (start.GetPosition() - grabbed).Length(),
                            c.scale, tol);
            }
        }
        // The view direction stays; the up vector turns about it by the
        // roll (leaning right for a counter-clockwise twist).
        EXPECT_NEAR(now.ViewDir().Dot(start.ViewDir()), 1.0, tol);
        if (c.scale > 0.0) {
            const ZtLVec3f up0 = start.UpVector(), up1 = now.UpVector();
            const double roll = std::atan2(up0.Cross(up1).Dot(start.ViewDir()), up0.Dot(up1));
            EXPECT_NEAR(std::remainder(roll - c.roll, 2 * navtest::kPi), 0.0, tol);
        }
        nav.TouchCancel(0.0);
        nav.SetDistanceCB(nullptr, nullptr);
    }
}

std::string ViewName(const ::testing::TestParamInfo<int>& info)
{
    const char* const names[] = {"Perspective", "Orthographic", "ThirdPerson"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Views, PinchTest, ::testing::Values(0, 1, 2), ViewName);

TEST_F(NavigatorTest, PinchWithMeetingFingersKeepsTheLastView)
{
    Prepare(&nav, MakeView(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1)),
            ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.RegisterTouchDrivers();
    nav.TouchDown(0, 1, ZtLPos2f(0.4, 0.5), 0.0);
    nav.TouchDown(0, 2, ZtLPos2f(0.6, 0.5), 0.0);
    nav.TouchMove(0, 2, ZtLPos2f(0.7, 0.5), 0.0);
    const std::vector<double> view = ViewNumbers(nav);
    nav.TouchMove(0, 2, ZtLPos2f(0.4, 0.5), 0.0);
    EXPECT_TRUE(SameBits(ViewNumbers(nav), view));
    // Fingers that began at one point give no scale either: nothing moves.
    nav.TouchCancel(0.0);
    nav.TouchDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    nav.TouchDown(0, 2, ZtLPos2f(0.5, 0.5), 0.0);
    nav.TouchMove(0, 2, ZtLPos2f(0.9, 0.1), 0.0);
    EXPECT_TRUE(SameBits(ViewNumbers(nav), view));
}

// ===========================================================================
// Bindings
// ===========================================================================

TEST_F(NavigatorTest, RegisterTouchDriversBindsOneAndTwoFingersAndNothingElse)
{
    nav.RegisterDrivers(navtest::kForward, navtest::kBackward, navtest::kLeft, navtest::kRight);
    // A snapshot of every other kind of binding that the defaults use.
    auto snapshot = [this]() {
        std::vector<const ZtNvDriver*> all;
        const unsigned short values[] = {
            0, 1, 2, 3, navtest::kLeft, navtest::kRight, navtest::kForward, navtest::kBackward};
        for (int p = 0; p <= ZtNvTool::PARADIGM_ZOOMBOX; ++p)
            for (unsigned char type = ZtNvNavDriver::DRIVER_MOUSE;
                 type <= ZtNvNavDriver::DRIVER_WHEEL; ++type)
                for (unsigned char m = 0; m < 4; ++m)
                    for (unsigned short v : values)
                        all.push_back(nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
                                          .GetDriver(type, m, v));
        return all;
    };
    const std::vector<const ZtNvDriver*> before = snapshot();
    nav.RegisterTouchDrivers();
    EXPECT_EQ(snapshot(), before);

    int withOneFinger = 0;
    for (int p = 0; p <= ZtNvTool::PARADIGM_ZOOMBOX; ++p) {
        SCOPED_TRACE(::testing::Message() << "paradigm " << p);
        const ZtNvDriverTable& table = nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p));
        const bool bound = p != ZtNvTool::PARADIGM_FIXED && p != ZtNvTool::PARADIGM_APP;
        const ZtNvDriver* button = table.GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1);
        const ZtNvDriver* one = table.GetDriver(ZtNvNavDriver::DRIVER_TOUCH, 0, 1);
        if (bound && button) {
            ++withOneFinger;
            const ZtNvMouseTouchDriver* touch = dynamic_cast<const ZtNvMouseTouchDriver*>(one);
            ASSERT_NE(touch, nullptr);
            EXPECT_EQ(touch->GetWrappedDriver(), button);
            EXPECT_EQ(touch->GetStyle(), button->GetStyle());
            EXPECT_EQ(touch, ZtNvTouchDriver::GetMouseTouchDriver(const_cast<ZtNvBaseMouseDriver*>(
                                 dynamic_cast<const ZtNvBaseMouseDriver*>(button))));
        } else {
            EXPECT_EQ(one, nullptr);
        }
        EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_TOUCH, 0, 2),
                  bound ? ZtNvTouchDriver::GetPinchDriver() : nullptr);
        for (unsigned char m = 0; m < 4; ++m)
            for (unsigned short v = 0; v <= 11; ++v)
                if (m != 0 || (v != 1 && v != 2)) {
                    EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_TOUCH, m, v), nullptr)
                        << "modifier " << int(m) << " value " << v;
                }
    }
    EXPECT_EQ(withOneFinger, 11);
}

TEST(TouchRegistry, OnePrototypePerWrappedDriver)
{
    ZtNvBaseMouseDriver* examine = ZtNvMouseDriver::GetExamineDriver();
    ZtNvBaseMouseDriver* pan = ZtNvMouseDriver::GetPanLocalDriver();
    ZtNvMouseTouchDriver* a = ZtNvTouchDriver::GetMouseTouchDriver(examine);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ZtNvTouchDriver::GetMouseTouchDriver(examine), a);
    EXPECT_NE(ZtNvTouchDriver::GetMouseTouchDriver(pan), a);
    EXPECT_EQ(ZtNvTouchDriver::GetMouseTouchDriver(pan)->GetWrappedDriver(), pan);
    EXPECT_EQ(ZtNvTouchDriver::GetMouseTouchDriver(nullptr), nullptr);
    EXPECT_EQ(ZtNvTouchDriver::GetPinchDriver(), ZtNvTouchDriver::GetPinchDriver());
    EXPECT_EQ(ZtNvTouchDriver::GetPinchDriver()->GetStyle(), ZtNvDriver::STYLE_PINCH);
}

}  // namespace
