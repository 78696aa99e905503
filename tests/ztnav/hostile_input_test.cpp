// Hostile input end to end on a navigator with the default bindings: host
// events and motions carrying NaN or infinities, binding tables asked for
// paradigms that do not exist, and edit cycles closed that were never
// opened.
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "double_bits.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUTime.h"

namespace {

// Key codes handed to RegisterDrivers in SetUp. The held-key gestures must press kForward itself,
// because a code that was not registered would find no driver and the key cases would then test
// nothing.
const unsigned short kForward = 10, kBackward = 11, kLeft = 12, kRight = 13;

struct BadValue
{
    const char* name;
    double value;
};

// NaN has to stay first: NonFiniteMotionAmountsLeaveTheViewExactly takes &kBadValues[0] as "NaN
// only" for the world tilt forms, which do move the view when given an infinity.
const BadValue kBadValues[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
};

// Test time in seconds, read by the navigator through TestClock. The finite events pass 0.0 as
// their time, so the time that passes between them is whatever the test adds here. It only ever
// grows and is not reset between tests, so code should rely on differences, not on the value.
double g_now = 100.0;
double TestClock(void*) { return g_now; }

// Every part of a viewpoint, exactly, as bytes: two views give the same
// bytes only when they hold the same parts with bit-identical values.
std::vector<unsigned char> Bytes(const ZtNvViewPoint& vp)
{
    ZtUMemoryWriteStream out(1000);
    ZtNvViewPoint::WriteContents(&out, vp);
    // The bytes are copied out because the stream that holds them is destroyed on return.
    return std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetSize());
}

// Whether `vp` is bit for bit the view `was`; on a difference the message
// names the parts held.
::testing::AssertionResult SameView(const ZtNvViewPoint& vp, const ZtNvViewPoint& was)
{
    // Bytes are compared rather than numbers because NaN is unequal to itself and -0.0 equals 0.0;
    // numeric comparison would get both wrong for a bit-for-bit check.
    if (Bytes(vp) == Bytes(was)) return ::testing::AssertionSuccess();
    const ZtLPos3f& p = vp.GetCamera().GetPosition();
    char text[160];
    // Only the new eye is printed, to six significant digits. A change in the last bits, in the
    // rotation or in a speed therefore fails with a message whose numbers can look unchanged.
    std::snprintf(text, sizeof text, "the view changed: parts 0x%x -> 0x%x, eye (%g, %g, %g)",
                  was.GetParts(), vp.GetParts(), p.x, p.y, p.z);
    return ::testing::AssertionFailure() << text;
}

// Sound means a finite eye, a unit rotation and finite clip distances. The focal distance and the
// height field are not covered, so tests that care about them check separately.
bool IsSoundCamera(const ZtNvCamera& c)
{
    const ZtLPos3f& p = c.GetPosition();
    const double* q = c.GetRotation().GetValue();
    // One sum stands for all four components: squares cannot cancel, so a single NaN or infinity
    // of either sign makes n2 non-finite. The 1e-9 tolerance leaves room for the rounding of
    // repeated turns.
    const double n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(n2) &&
           std::fabs(n2 - 1.0) < 1e-9 && std::isfinite(c.GetNear()) && std::isfinite(c.GetFar());
}

// Counters filled by the callbacks below, which receive the Host as their data pointer. It is a
// plain value, so a test can copy it before an event and compare afterwards.
struct Host
{
    int timeRequests = 0;
    int driverReports = 0;  // state callbacks naming a driver (start, animation)
    int endReports = 0;     // state callbacks with null (end)
    int viewChanges = 0;
};

void OnTimeRequest(void* data) { ++static_cast<Host*>(data)->timeRequests; }

// Start and animation go into the same counter, so an unchanged driverReports rules out both at
// once, while endReports moves separately when a gesture is merely ended.
void OnDriverState(ZtNvDriver* driver, ZtNvNavDriver*, void* data)
{
    Host* host = static_cast<Host*>(data);
    if (driver)
        ++host->driverReports;
    else
        ++host->endReports;
}

// Counts reports, not differences between views, which lets tests demand exactly one report for
// one change and none for a refused one.
void OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    ++static_cast<Host*>(data)->viewChanges;
}

// Moves the clock by 50 ms without telling the navigator; the next event is what makes the step
// visible to it.
void Tick() { g_now += 0.05; }

// Gives each test a new navigator with the default bindings. The navigator is held by pointer
// because it must be created after Initialise and destroyed before Terminate, which a plain member
// could not do.
class HostileInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        // Installed before the navigator exists, so that it never reads the real clock and mixes
        // the two time scales.
        ZtUTime::SetClock(&TestClock, nullptr);
        nav = new ZtNvNavigator();
        nav->RegisterDrivers(kForward, kBackward, kLeft, kRight);
        nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
        nav->SetNavTimeEventCB(&OnTimeRequest, &host);
        nav->SetDriverStateCB(&OnDriverState, &host);
        // The callbacks are attached after the scene box is set, so a change made by that setup is
        // not counted.
        nav->AddViewChangedCB(&OnViewChanged, &host);
    }

    void TearDown() override
    {
        // The navigator goes first, while the library is still initialised and the test clock
        // still in place.
        delete nav;
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvNavigator::Terminate();
    }

    // Frames the scene again after choosing the tool, so a case does not start from wherever the
    // previous one left the eye.
    void UseTool(ZtNvTool::Tool tool)
    {
        nav->SetTool(tool);
        nav->ViewAll();
    }

    Host host;
    ZtNvNavigator* nav = nullptr;
};

// ============================================================================
// Host events
// ============================================================================

typedef void (*Step)(ZtNvNavigator&);
// Plain function pointers suffice because the lambdas in the tables capture nothing; a new case
// must get everything through these two arguments.
typedef void (*BadStep)(ZtNvNavigator&, double);

// Stands in the table where no gesture is needed, so the loop can call prepare without a null
// check.
void Nothing(ZtNvNavigator&) {}

// A held examine drag (mouse button 1) in progress.
void HoldMouse(ZtNvNavigator& nav)
{
    // The button is left down on purpose, so the bad event arrives in the middle of a drag. The
    // follow-up step, or EndDriver at the start of the next run, has to clear it.
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    Tick();
    nav.MouseDrag(0, ZtLPos2f(0.52, 0.5), 0.0);
}

// A released spin: a fast drag let go while still moving.
void Spin(ZtNvNavigator& nav)
{
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    // Four moves of 0.05 view widths, 0.01 s apart, make 5 widths per second and end at x = 0.7,
    // where the button is released with no clock step in between. The cursor thus counts as still
    // moving, which is what starts the spin.
    for (int i = 1; i <= 4; ++i) {
        g_now += 0.01;
        nav.MouseDrag(0, ZtLPos2f(0.5 + 0.05 * i, 0.5), 0.0);
    }
    nav.MouseUp(0, 1, ZtLPos2f(0.7, 0.5), 0.0);
    // Leaves 50 ms of spin not yet shown. If a bad event advanced the animation at all, the view
    // would change and the test would see it.
    Tick();
}

// The forward key held.
void HoldKey(ZtNvNavigator& nav)
{
    nav.KeyDown(0, kForward, 0.0);
    Tick();
    // One time event gets the key motion under way; the Tick after it leaves elapsed time pending,
    // so a bad event that was wrongly accepted would move the view.
    nav.TimeEvent(0.0);
    Tick();
}

// Finite continuations: each moves the view when the gesture machinery
// was left in a usable state.
void PressAndDrag(ZtNvNavigator& nav)
{
    // Clears whatever driver the bad event left, so this step asks only whether a fresh gesture
    // works, not whether the old one survived.
    nav.EndDriver(0.0);
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    Tick();
    nav.MouseDrag(0, ZtLPos2f(0.6, 0.55), 0.0);
    nav.MouseUp(0, 1, ZtLPos2f(0.6, 0.55), 0.0);
}

// There is no press here: the view moves only if the navigator still treats the button pressed in
// HoldMouse as held. That is why it follows the bad drags, while the bad releases use
// PressAndDrag.
void DragOn(ZtNvNavigator& nav)
{
    Tick();
    nav.MouseDrag(0, ZtLPos2f(0.6, 0.55), 0.0);
    nav.MouseUp(0, 1, ZtLPos2f(0.6, 0.55), 0.0);
}

void KeyOn(ZtNvNavigator& nav)
{
    // A bad press or release leaves no driver, so the key is pressed again; after a bad repeat the
    // driver is still active and the original press is carried on. Either way the key is released
    // at the end.
    if (nav.GetDriverState() == ZtNvNavDriver::STATE_NONE) nav.KeyDown(0, kForward, 0.0);
    Tick();
    nav.KeyDrag(0, 0.0);
    nav.KeyUp(0, kForward, 0.0);
}

// A wheel step needs no press or release, so one finite event is enough to show that the wheel
// still works.
void WheelOn(ZtNvNavigator& nav) { nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 1.0, 0.0); }

// Starts nothing itself, so the view moves only if the animation outlived the bad event. In "press
// over a spin" this demands that a refused press leave the spin running. The clock must advance
// first, or there would be no time to animate over.
void TimeOn(ZtNvNavigator& nav)
{
    Tick();
    nav.TimeEvent(0.0);
}

// One row is run as prepare, bad, follow. With 21 rows and three bad values the test makes 63
// runs.
struct EventCase
{
    const char* name;
    ZtNvTool::Tool tool;
    Step prepare;  // the gesture in progress when the bad event arrives
    BadStep bad;   // the event, with the bad value in one argument
    Step follow;   // finite events afterwards, which must move the view
};

// When adding a row, choose follow by what the bad event should leave behind: DragOn or TimeOn
// where the gesture must survive, PressAndDrag or KeyOn where it may have ended. The bad value
// replaces one argument and the rest stay finite, except in "press over a spin", where it fills
// both coordinates.
const EventCase kEventCases[] = {
    {"press x", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &Nothing,
     [](ZtNvNavigator& n, double b) { n.MouseDown(0, 1, ZtLPos2f(b, 0.5), 0.0); }, &PressAndDrag},
    {"press y", ZtNvTool::TOOL_NAVIGATOR_WALK, &Nothing,
     [](ZtNvNavigator& n, double b) { n.MouseDown(0, 1, ZtLPos2f(0.5, b), 0.0); }, &PressAndDrag},
    {"press time", ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, &Nothing,
     [](ZtNvNavigator& n, double b) { n.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), b); }, &PressAndDrag},
    {"press over a spin", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &Spin,
     [](ZtNvNavigator& n, double b) { n.MouseDown(0, 1, ZtLPos2f(b, b), 0.0); }, &TimeOn},
    {"drag x", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseDrag(0, ZtLPos2f(b, 0.5), 0.0); }, &DragOn},
    {"drag y", ZtNvTool::TOOL_NAVIGATOR_FLY, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseDrag(0, ZtLPos2f(0.5, b), 0.0); }, &DragOn},
    {"drag time", ZtNvTool::TOOL_NAVIGATOR_WALK, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseDrag(0, ZtLPos2f(0.55, 0.5), b); }, &DragOn},
    {"drag switching modifier", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseDrag(2, ZtLPos2f(b, 0.5), 0.0); }, &DragOn},
    {"release x", ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseUp(0, 1, ZtLPos2f(b, 0.5), 0.0); }, &PressAndDrag},
    {"release time", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.MouseUp(0, 1, ZtLPos2f(0.55, 0.5), b); }, &PressAndDrag},
    {"key press time", ZtNvTool::TOOL_NAVIGATOR_WALK, &Nothing,
     [](ZtNvNavigator& n, double b) { n.KeyDown(0, kForward, b); }, &KeyOn},
    {"key repeat time", ZtNvTool::TOOL_NAVIGATOR_FLY, &HoldKey,
     [](ZtNvNavigator& n, double b) { n.KeyDrag(0, b); }, &KeyOn},
    {"key repeat switching modifier", ZtNvTool::TOOL_NAVIGATOR_WALK, &HoldKey,
     [](ZtNvNavigator& n, double b) { n.KeyDrag(2, b); }, &KeyOn},
    {"key release time", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &HoldKey,
     [](ZtNvNavigator& n, double b) { n.KeyUp(0, kForward, b); }, &KeyOn},
    {"wheel delta", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &Nothing,
     [](ZtNvNavigator& n, double b) { n.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, b, 0.0); }, &WheelOn},
    {"wheel position", ZtNvTool::TOOL_NAVIGATOR_WALK, &Nothing,
     [](ZtNvNavigator& n, double b) { n.WheelDrag(0, ZtLPos2f(b, 0.5), 0, 1.0, 0.0); }, &WheelOn},
    {"wheel time", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, &Nothing,
     [](ZtNvNavigator& n, double b) { n.WheelDrag(1, ZtLPos2f(0.5, 0.5), 0, 1.0, b); }, &WheelOn},
    {"wheel during a held drag", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &HoldMouse,
     [](ZtNvNavigator& n, double b) { n.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, b, 0.0); }, &DragOn},
    {"time event of a spin", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &Spin,
     [](ZtNvNavigator& n, double b) { n.TimeEvent(b); }, &TimeOn},
    {"time event of a held key", ZtNvTool::TOOL_NAVIGATOR_WALK, &HoldKey,
     [](ZtNvNavigator& n, double b) { n.TimeEvent(b); }, &TimeOn},
    {"end driver time", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, &Spin,
     [](ZtNvNavigator& n, double b) { n.EndDriver(b); }, &PressAndDrag},
};

TEST_F(HostileInput, NonFiniteHostEventsLeaveTheViewAndStartNoDriver)
{
    for (const EventCase& c : kEventCases) {
        for (const BadValue& bad : kBadValues) {
            SCOPED_TRACE(std::string(c.name) + " = " + bad.name);
            // The navigator is shared by all runs, so a driver left from the previous one is ended
            // with a valid time before the tool changes.
            nav->EndDriver(0.0);
            UseTool(c.tool);
            c.prepare(*nav);
            // Guards the starting point: if the finite gesture itself had spoiled the camera, the
            // failures below would blame the wrong event.
            ASSERT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));

            // The view is copied, since a reference to the navigator's own viewpoint would follow
            // any change and compare equal to itself. The snapshots come after prepare because
            // that step moves the view and calls the callbacks too.
            const ZtNvViewPoint before = nav->GetViewPoint();
            const ZtNvDriver* driverBefore = nav->GetCurrentDriver();
            const Host hostBefore = host;
            c.bad(*nav, bad.value);

            EXPECT_TRUE(SameView(nav->GetViewPoint(), before));
            EXPECT_EQ(host.viewChanges, hostBefore.viewChanges);
            // Only driverReports is compared. An end report is allowed, because a bad release is
            // expected to end its gesture.
            EXPECT_EQ(host.driverReports, hostBefore.driverReports)
                << "a driver started or began animating";
            const ZtNvDriver* driverAfter = nav->GetCurrentDriver();
            // Two outcomes are accepted: the gesture goes on with the same driver, or it ends. A
            // different driver would mean that the bad event had started something.
            EXPECT_TRUE(driverAfter == nullptr || driverAfter == driverBefore);
            if (driverAfter == nullptr) {
                EXPECT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_NONE);
            }

            // The bad event poisoned nothing: the same kind of input goes on
            // to move the view soundly.
            const ZtNvViewPoint afterBad = nav->GetViewPoint();
            c.follow(*nav);
            // Compared with the view just after the bad event, so that only motion from the finite
            // follow-up counts.
            EXPECT_FALSE(SameView(nav->GetViewPoint(), afterBad)) << "later input no longer moves";
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        }
    }
}

TEST_F(HostileInput, ANonFiniteReleaseEndsTheGestureWithoutAnimation)
{
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav->MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    // This is the same fast drag as in Spin, which ends in an animation when released with a valid
    // time. Finding STATE_NONE after the release is therefore due to the NaN.
    for (int i = 1; i <= 4; ++i) {
        g_now += 0.01;
        nav->MouseDrag(0, ZtLPos2f(0.5 + 0.05 * i, 0.5), 0.0);
    }
    ASSERT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    const int ends = host.endReports;
    nav->MouseUp(0, 1, ZtLPos2f(0.7, 0.5), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_NONE);
    EXPECT_EQ(nav->GetCurrentDriver(), nullptr);
    // Exactly one more: the host must hear of the end, and hear of it once.
    EXPECT_EQ(host.endReports, ends + 1);

    // A release of another button is still ignored.
    nav->MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    // Button 1 is the one held. The infinite coordinate must not turn a release of button 2 into
    // one that ends the drag.
    nav->MouseUp(0, 2, ZtLPos2f(std::numeric_limits<double>::infinity(), 0.5), 0.0);
    EXPECT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
}

// ============================================================================
// Motions
// ============================================================================

struct MotionCase
{
    const char* name;
    void (*run)(ZtNvNavBase&, double);
};

// Every motion and correction that takes one amount.
#define ZTNAV_MOTION(op)                                                                           \
    {                                                                                              \
#op, [](ZtNvNavBase & n, double a) { n.op(a); }                                            \
    }
// The macro makes the trace name and the call from one word: ZTNAV_MOTION(DollyLocal) becomes
// {"DollyLocal", a lambda calling n.DollyLocal(a)}. Operations taking vectors are written out by
// hand, with the bad value in one component or in the amount and the rest finite.
const MotionCase kMotionCases[] = {
    ZTNAV_MOTION(DollyLocal),
    ZTNAV_MOTION(DollyLocalDist),
    ZTNAV_MOTION(DollyWorld),
    ZTNAV_MOTION(DollyWorldDist),
    ZTNAV_MOTION(PanUpLocal),
    ZTNAV_MOTION(PanUpLocalDist),
    ZTNAV_MOTION(PanUpWorld),
    ZTNAV_MOTION(PanUpWorldDist),
    ZTNAV_MOTION(PanRightLocal),
    ZTNAV_MOTION(PanRightLocalDist),
    ZTNAV_MOTION(PanRightWorld),
    ZTNAV_MOTION(PanRightWorldDist),
    ZTNAV_MOTION(RotateLocal),
    ZTNAV_MOTION(RotateLocalAngle),
    ZTNAV_MOTION(RotateWorld),
    ZTNAV_MOTION(RotateWorldAngle),
    ZTNAV_MOTION(TiltLocal),
    ZTNAV_MOTION(TiltLocalAngle),
    ZTNAV_MOTION(RollLocal),
    ZTNAV_MOTION(RollLocalAngle),
    ZTNAV_MOTION(OrbitUpLocal),
    ZTNAV_MOTION(OrbitUpLocalAngle),
    ZTNAV_MOTION(OrbitUpWorld),
    ZTNAV_MOTION(OrbitUpWorldAngle),
    ZTNAV_MOTION(OrbitRightLocal),
    ZTNAV_MOTION(OrbitRightLocalAngle),
    ZTNAV_MOTION(OrbitRightWorld),
    ZTNAV_MOTION(OrbitRightWorldAngle),
    ZTNAV_MOTION(SetRollWorld),
    ZTNAV_MOTION(Straighten),
    {"Orbit x", [](ZtNvNavBase& n, double b) { n.Orbit(ZtLVec2f(b, 0.1)); }},
    {"OrbitAngle y", [](ZtNvNavBase& n, double b) { n.OrbitAngle(ZtLVec2f(0.1, b)); }},
    {"OrbitAxis amount",
     [](ZtNvNavBase& n, double b) { n.OrbitAxis(ZtLUnitVec3f(0.0, 1.0, 0.0), b); }},
    {"OrbitAxis axis",
     [](ZtNvNavBase& n, double b) { n.OrbitAxis(ZtLUnitVec3f(b, 1.0, 0.0), 0.2); }},
    {"OrbitAxisAngle amount",
     [](ZtNvNavBase& n, double b) { n.OrbitAxisAngle(ZtLUnitVec3f(1.0, 0.0, 0.0), b); }},
    {"Align direction",
     [](ZtNvNavBase& n, double b) { n.Align(ZtLVec3f(b, 0.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0), 1); }},
};
// The world tilt forms, clamped to the tilt limits however large the amount:
// only NaN changes nothing there.
const MotionCase kWorldTiltCases[] = {
    ZTNAV_MOTION(TiltWorld),
    ZTNAV_MOTION(TiltWorldAngle),
    ZTNAV_MOTION(SetTiltWorld),
};
#undef ZTNAV_MOTION

// Views the motions start from: one without speeds, focal distance or
// world-up vector (which the speed forms and world motions would otherwise
// supply), and one holding them all.
std::vector<ZtNvViewPoint> StartViews()
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.5, 0.8, 6.0));
    // The direction is off the axes and the up vector leans, so the camera has some roll.
    // Straighten and SetRollWorld then have something to correct, and a wrongly accepted amount
    // shows as a change.
    camera.Align(ZtLVec3f(-0.1, -0.1, -1.0), ZtLVec3f(0.1, 1.0, 0.0));
    ZtNvViewPoint bare;
    bare.SetCamera(camera);
    ZtNvViewPoint full = bare;
    full.SetFocalDistance(5.0);
    full.SetLinearSpeed(0.2);
    full.SetAngularSpeed(0.3);
    full.SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
    // Tilt limits are in radians, as the comparison with Elevation requires.
    full.SetTiltLimits(-1.0, 1.0);
    // The order matters: callers label index 0 as bare and index 1 as full, and one test takes
    // StartViews()[1] for its limits and up vector.
    return {bare, full};
}

TEST_F(HostileInput, NonFiniteMotionAmountsLeaveTheViewExactly)
{
    const std::vector<ZtNvViewPoint> views = StartViews();
    // Every motion with every bad value; the world tilt forms with NaN only.
    std::vector<std::pair<const MotionCase*, const BadValue*>> runs;
    // Gives 36 motions times three values, plus the three tilt forms with NaN, 111 runs for each
    // start view. The stored pointers refer to the constant tables, so they stay valid after the
    // loops.
    for (const BadValue& bad : kBadValues)
        for (const MotionCase& c : kMotionCases) runs.emplace_back(&c, &bad);
    for (const MotionCase& c : kWorldTiltCases) runs.emplace_back(&c, &kBadValues[0]);
    for (size_t v = 0; v < views.size(); ++v) {
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(run.first->name) + " = " + run.second->name +
                         (v ? ", full view" : ", bare view"));
            // Set before the change counter is read, because setting the view may itself be
            // reported.
            nav->SetViewPoint(views[v]);
            const ZtNvViewPoint before = nav->GetViewPoint();
            const int changes = host.viewChanges;
            run.first->run(*nav, run.second->value);
            // The bytes include which parts are held. On the bare view a refused motion must
            // therefore not leave behind a default speed, focal distance or up vector that it
            // filled in before looking at the amount.
            EXPECT_TRUE(SameView(nav->GetViewPoint(), before));
            EXPECT_EQ(host.viewChanges, changes);
        }
    }
}

TEST_F(HostileInput, NonFiniteMotionAmountsDoNotStopAnAnimation)
{
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    Spin(*nav);
    ASSERT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    std::vector<const MotionCase*> cases;
    for (const MotionCase& c : kMotionCases) cases.push_back(&c);
    for (const MotionCase& c : kWorldTiltCases) cases.push_back(&c);
    for (const MotionCase* c : cases) {
        SCOPED_TRACE(c->name);
        // The amount has to be refused before anything that would end the running spin. All cases
        // share one spin, so a first failure makes the later ones fail too.
        c->run(*nav, std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(nav->GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    }
}

// The elevation of the view direction above the horizontal of the world-up
// vector (0, 1, 0): the world tilt that was set, whatever the camera's roll.
double Elevation(const ZtNvNavBase& nav)
{
    // For a unit vector, y is the sine of the elevation: a direction of (0, 1, -1) normalises to y
    // = 0.707 and gives 0.785 rad. Roll turns the camera about this direction and so leaves the
    // result alone.
    return std::asin(nav.GetViewPoint().GetCamera().ViewDir().GetNormalized().y);
}

// An infinite world tilt amount tilts exactly as the largest finite one, to
// the limit of its sign (the view's limits, or the defaults for a view
// without them), in one reported change.
TEST_F(HostileInput, InfiniteWorldTiltAmountsTiltToTheLimits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    const std::vector<ZtNvViewPoint> views = StartViews();
    for (size_t v = 0; v < views.size(); ++v) {
        double lo, hi;
        // The bare view holds no limits, so the navigator's defaults are the ones expected to
        // clamp it.
        if (views[v].HasPart(ZtNvViewPoint::PART_TILT_LIMITS))
            views[v].GetTiltLimits(&lo, &hi);
        else
            nav->GetDefaultTiltLimits(&lo, &hi);
        for (const MotionCase& c : kWorldTiltCases) {
            for (double sign : {1.0, -1.0}) {
                SCOPED_TRACE(std::string(c.name) + (sign > 0 ? " +inf" : " -inf") +
                             (v ? ", full view" : ", bare view"));
                nav->SetViewPoint(views[v]);
                c.run(*nav, sign * max);
                // The view reached with the largest finite amount is the reference; the start view
                // is then set again so the infinite amount begins from the same pose.
                const ZtNvViewPoint largestFinite = nav->GetViewPoint();
                nav->SetViewPoint(views[v]);
                const int changes = host.viewChanges;
                c.run(*nav, sign * inf);
                EXPECT_TRUE(SameView(nav->GetViewPoint(), largestFinite));
                EXPECT_EQ(host.viewChanges, changes + 1);
                // For the full view, with limits of -1 and 1, this expects 1.0 after +inf and -1.0
                // after -inf.
                EXPECT_NEAR(Elevation(*nav), sign > 0 ? hi : lo, 1e-12);
                EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
            }
        }
    }
}

// An infinite limit bounds no infinite tilt: there the infinity is
// refused like NaN, and the camera is never turned by an infinite angle.
TEST_F(HostileInput, AnInfiniteTiltThatNoLimitBoundsChangesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        const char* name;
        double lo, hi;  // the view's tilt limits
        double amount;
        bool tilts;  // to `hi` (the only finite limit of these rows)
    };
    // What counts is the limit on the side the amount points to. With limits (-inf, 1.0), +inf is
    // clamped to 1.0, while -inf meets no finite bound and must be refused.
    const Row rows[] = {
        {"unbounded above", -inf, inf, inf, false},
        {"unbounded below", -inf, inf, -inf, false},
        {"bounded above only, up", -inf, 1.0, inf, true},
        {"bounded above only, down", -inf, 1.0, -inf, false},
    };
    // The full view is used because it carries its own up vector; its tilt limits are replaced for
    // each row.
    ZtNvViewPoint start = StartViews()[1];
    for (const Row& row : rows) {
        for (const MotionCase& c : kWorldTiltCases) {
            SCOPED_TRACE(std::string(c.name) + ", " + row.name);
            start.SetTiltLimits(row.lo, row.hi);
            nav->SetViewPoint(start);
            const ZtNvViewPoint before = nav->GetViewPoint();
            const int changes = host.viewChanges;
            c.run(*nav, row.amount);
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
            if (row.tilts) {
                EXPECT_NEAR(Elevation(*nav), row.hi, 1e-12);
                EXPECT_EQ(host.viewChanges, changes + 1);
            } else {
                EXPECT_TRUE(SameView(nav->GetViewPoint(), before));
                EXPECT_EQ(host.viewChanges, changes);
            }
        }
    }
}

TEST_F(HostileInput, ANonFiniteAlignUpVectorFallsBackAsAZeroOneDoes)
{
    const std::vector<ZtNvViewPoint> views = StartViews();
    const ZtLVec3f dir(0.3, -0.2, -1.0);
    for (size_t v = 0; v < views.size(); ++v) {
        nav->SetViewPoint(views[v]);
        // The zero up vector fixes the expected result, so the test does not depend on which
        // fallback the navigator picks.
        nav->Align(dir, ZtLVec3f(0.0, 0.0, 0.0), 1);
        const ZtNvViewPoint expected = nav->GetViewPoint();
        for (const BadValue& bad : kBadValues) {
            SCOPED_TRACE(std::string(bad.name) + (v ? ", full view" : ", bare view"));
            nav->SetViewPoint(views[v]);
            // The y component is a valid 1.0, yet the result must match the zero vector bit for
            // bit: one bad component discards the whole vector, not just that component.
            nav->Align(dir, ZtLVec3f(bad.value, 1.0, 0.0), 1);
            EXPECT_TRUE(SameView(nav->GetViewPoint(), expected));
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        }
    }
}

// ============================================================================
// Scene boxes at the limits of the number range
// ============================================================================

TEST_F(HostileInput, HugeSceneBoxesNeverPoisonTheCamera)
{
    const double big = 1e300, max = std::numeric_limits<double>::max();
    // These overflow in different ways. The square of 1e300 is beyond a double's range of about
    // 1.8e308, so a plain diagonal length becomes infinite; the width from -max to max overflows
    // before any squaring. The last box is a single point far out, with no size at all.
    const ZtLBox3f boxes[] = {
        ZtLBox3f(17.0, 17.0, big, big, big, big),  ZtLBox3f(-big, -big, -big, big, big, big),
        ZtLBox3f(-max, -max, -max, max, max, max), ZtLBox3f(0.0, 0.0, 0.0, max, 1.0, 1.0),
        ZtLBox3f(big, big, big, big, big, big),
    };
    const ZtNvCamera::Projection projections[] = {ZtNvCamera::PROJECTION_PERSP,
                                                  ZtNvCamera::PROJECTION_ORTHO};
    for (const ZtLBox3f& box : boxes) {
        for (ZtNvCamera::Projection projection : projections) {
            SCOPED_TRACE(::testing::Message()
                         << "box max " << box.GetMax().x << ", projection " << projection);
            // Returns to the small box first, since the navigator is shared by all ten
            // combinations and the previous one left a huge scene.
            nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
            nav->ResetViewPoint();
            nav->ChangeProjection(projection);
            nav->SetAndCalcDefault(box);
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
            nav->ViewAll();
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
            EXPECT_TRUE(std::isfinite(nav->RequireFocalDistance()));
            // Ordinary motions follow because a bad value held outside the camera may show only
            // when the eye is next moved.
            nav->OrbitRightLocalAngle(0.3);
            nav->DollyLocal(1.0);
            EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        }
    }
}

// An eye pushed near the end of the double range by finite motions must not
// turn into infinities when it orbits: a turn that would overflow keeps the
// pose, whether the orbit is about the focal point or a set orbit centre.
TEST_F(HostileInput, OrbitsOfAFarEyeKeepTheCameraFinite)
{
    for (int centred = 0; centred < 2; ++centred) {
        SCOPED_TRACE(centred ? "about an orbit centre" : "about the focal point");
        nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
        nav->ResetViewPoint();
        // Finite, but close to the limit of about 1.8e308: merely doubling a coordinate during a
        // turn would overflow, even where the turned position itself would fit.
        nav->DollyLocalDist(-1.5e308);
        ASSERT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        if (centred) nav->SetOrbitCentre(ZtLPos3f(0.0, 0.0, 0.0));
        nav->OrbitUpWorldAngle(1.3);
        EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        nav->OrbitRightLocalAngle(2.9);
        EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        nav->OrbitAngle(ZtLVec2f(0.4, -2.2));
        EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
    }
}

// Finite steps that would carry the eye beyond the range of doubles keep the
// pose exactly: each translation twice by 1.5e308 along its direction.
TEST_F(HostileInput, TranslationsBeyondTheRangeKeepThePose)
{
    // The order must match the switch below, where the index picks the motion and the name only
    // labels a failure.
    const char* const names[] = {"DollyLocalDist", "DollyWorldDist",    "PanUpLocalDist",
                                 "PanUpWorldDist", "PanRightLocalDist", "PanRightWorldDist"};
    const auto move = [this](int which, double d) {
        switch (which) {
        case 0: nav->DollyLocalDist(d); break;
        case 1: nav->DollyWorldDist(d); break;
        case 2: nav->PanUpLocalDist(d); break;
        case 3: nav->PanUpWorldDist(d); break;
        case 4: nav->PanRightLocalDist(d); break;
        default: nav->PanRightWorldDist(d); break;
        }
    };
    for (int which = 0; which < 6; ++which) {
        SCOPED_TRACE(names[which]);
        // Each motion starts again near the origin, so its first step of 1.5e308 fits and the
        // second, reaching for about 3e308, does not.
        nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
        nav->ResetViewPoint();
        move(which, 1.5e308);
        ASSERT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        const ZtLPos3f before = nav->GetViewPoint().GetPosition();
        move(which, 1.5e308);
        EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
        // Bits are compared so that a change in the last place, or from 0.0 to -0.0, also counts
        // as moving.
        EXPECT_EQ(ztnav_test::Bits(before.x),
                  ztnav_test::Bits(nav->GetViewPoint().GetPosition().x));
        EXPECT_EQ(ztnav_test::Bits(before.y),
                  ztnav_test::Bits(nav->GetViewPoint().GetPosition().y));
        EXPECT_EQ(ztnav_test::Bits(before.z),
                  ztnav_test::Bits(nav->GetViewPoint().GetPosition().z));
    }
}

// A correction that overflows (an orthographic view of a huge height turned
// perspective moves the eye back beyond the range) ends its cycle with the
// camera it started from.
TEST_F(HostileInput, AnOverflowingProjectionChangeKeepsTheCamera)
{
    nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
    nav->ResetViewPoint();
    nav->ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
    ZtNvViewPoint* vp = nav->BeginEditing();
    ZtNvCamera* camera = vp->EditCamera();
    // With the eye at 1.5e308 only about 0.3e308 of range is left, too little for a step back in
    // proportion to a height of 1.5e308.
    camera->SetPosition(ZtLPos3f(0.0, 0.0, 1.5e308));
    camera->SetHeightField(1.5e308);
    nav->EndEditing(0);
    // Shows that the edited view is accepted as it stands, so that what follows tests the
    // projection change alone.
    ASSERT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
    const ZtNvCamera before = nav->GetViewPoint().GetCamera();
    nav->ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    EXPECT_TRUE(IsSoundCamera(nav->GetViewPoint().GetCamera()));
    EXPECT_TRUE(nav->GetViewPoint().GetCamera() == before);
}

// ============================================================================
// Binding tables and edit cycles
// ============================================================================

TEST_F(HostileInput, TablesOutsideTheThirteenAreNeverTheNavigatorsOwn)
{
    // Snapshot of one binding in each real table.
    const ZtNvDriver* bound[13];
    for (int p = 0; p < 13; ++p)
        bound[p] = nav->GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
                       .GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1);
    // Without a real binding here, the final comparison could pass by matching null with null.
    ASSERT_NE(bound[ZtNvTool::PARADIGM_EXAMINE], nullptr);

    // The valid paradigms are 0 to 12, so -1 and 13 are the nearest misses on either side; the
    // extremes catch an index that is checked on one side only.
    const int outside[] = {-1, 13, 14, 255, 4096, INT_MAX, INT_MIN};
    for (int p : outside) {
        SCOPED_TRACE(p);
        const ZtNvTool::DriverParadigm paradigm = static_cast<ZtNvTool::DriverParadigm>(p);
        EXPECT_EQ(nav->EditDriverTable(paradigm), nullptr);
        // This call returns a reference and cannot answer with null as EditDriverTable does. It
        // must give some other table, with nothing bound, so a caller cannot reach a real paradigm
        // through a bad number.
        const ZtNvDriverTable& table = nav->GetDriverTable(paradigm);
        for (int q = 0; q < 13; ++q)
            EXPECT_NE(&table, &nav->GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(q)));
        EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1), nullptr);
        EXPECT_EQ(table.GetDriver(ZtNvNavDriver::DRIVER_KEY, 0, kForward), nullptr);
    }
    // Read again after the bad requests, to show that none of them altered a real table.
    for (int p = 0; p < 13; ++p)
        EXPECT_EQ(nav->GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
                      .GetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1),
                  bound[p]);
}

// Reaches the drivers' bracket of the edit cycle.
class CycleNavigator : public ZtNvNavigator
{
public:
    using ZtNvNavBase::PostEdit;
    using ZtNvNavBase::PreEdit;
};

TEST(HostileEditCycle, ClosesWithoutAnOpenCycleDoNotUnbalanceLaterCycles)
{
    ZtNvNavigator::Initialise();
    {
        // The inner block destroys the navigator before Terminate runs; this test has no fixture
        // to do so.
        CycleNavigator nav;
        Host host;
        nav.AddViewChangedCB(&OnViewChanged, &host);

        nav.EndEditing(0);
        nav.PostEdit(0);
        nav.EndEditing(1);
        nav.PostEdit(1);
        // The depth must stop at zero. If the four surplus closes were counted it would stand at
        // -4, and the next opening would not register as an open cycle.
        EXPECT_EQ(nav.IsEditing(), 0);

        // Nested cycles with surplus closes after them.
        nav.PreEdit();
        // PreEdit and BeginEditing share one depth, now 2. EndEditing brings it to 1 without a
        // report, and only the outermost close, PostEdit, reports the change.
        nav.BeginEditing()->EditCamera()->SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
        nav.EndEditing(0);
        EXPECT_EQ(nav.IsEditing(), 1);
        EXPECT_EQ(host.viewChanges, 0);
        nav.PostEdit(0);
        EXPECT_EQ(nav.IsEditing(), 0);
        EXPECT_EQ(host.viewChanges, 1);
        nav.PostEdit(0);
        nav.EndEditing(0);

        // The next cycle opens and closes as one, and reports its change.
        ZtNvViewPoint* view = nav.BeginEditing();
        // A depth of 1 shows that the two surplus closes just before were dropped; had they
        // counted, this would be -1.
        EXPECT_EQ(nav.IsEditing(), 1);
        view->EditCamera()->SetPosition(ZtLPos3f(4.0, 5.0, 6.0));
        nav.EndEditing(0);
        EXPECT_EQ(nav.IsEditing(), 0);
        // One report for each of the two real cycles and none for the surplus closes.
        EXPECT_EQ(host.viewChanges, 2);
        // The last view is the one from before the latest cycle, so it holds the position set by
        // the nested cycles and not the (4, 5, 6) just set.
        EXPECT_EQ(nav.GetLastView().GetCamera().GetPosition(), ZtLPos3f(1.0, 2.0, 3.0));
    }
    ZtNvNavigator::Terminate();
}

}  // namespace
