// Fuzz target: a stream of host operations on a navigator.
//
// The input is decoded into operations on a navigator with the default
// bindings, a scene box and three drivers of the harness's own: every host
// event kind with modifiers 0 to 255, positions, deltas and time arguments
// including NaN, infinities, huge and negative values; time events answering
// (or not) the navigator's requests; tool changes, SetViewPoint,
// StopAnimation, EndDriver, SetDriverAnimationEnabled; motions and
// corrections of the engine; rebinding of gestures; the zoom to the cursor
// and the picked orbit centre switched on and off, an orbit centre set and
// cleared, the minimum cursor distance, a host ray callback that answers
// hits, misses and garbage, and picks and rays cast by the host; fingers
// down, moving, lifting and cancelled with random ids (one- and two-finger
// drivers of the touch bindings, a third finger on a driver of the
// harness's own), interleaved with all of the above. The harness's drivers
// and the host callbacks call back into the navigator (re-entrant events,
// motions, StopAnimation, SetViewPoint, time-event requests and
// withdrawals), with the decisions taken from the input as well.
//
// After every operation the harness checks:
// - the dispatcher's state: a current driver exactly when the state is not
//   STATE_NONE, DRIVER_NONE with STATE_NONE, the host told of the current
//   driver by the last driver-state callback, exactly one live instance of
//   a harness driver while it is current and none otherwise, and no
//   diagnostic that only a stale time-event record can cause;
// - an operation with a non-finite position, delta, time or amount: the
//   view is bit for bit what it was and no driver was started;
// - while every value given so far was finite: the camera is finite and
//   its rotation a unit quaternion;
// - the ray callback is only ever asked with finite values, a unit
//   direction and a positive range, and never during an operation with a
//   non-finite value; a pick or a ray that hits gives a finite point or a
//   distance within its range.
// The clock is the harness's, advanced by the input, so every run can be
// replayed exactly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzInput.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUTime.h"

namespace {

// ============================================================================
// Harness state
// ============================================================================

struct Harness
{
    FuzzInput* input = nullptr;
    ZtNvNavigator* nav = nullptr;
    double now = 1000.0;     // the kit's clock, in seconds
    int timeRequests = 0;    // host requests not yet answered
    int timeCallbackOn = 1;  // whether the time-event callback is set
    ZtNvDriver* lastReported = nullptr;
    int callbackDepth = 0;        // nesting of harness code inside the navigator
    int actionBudget = 0;         // call-backs left for the current operation
    int quiet = 0;                // no call-back may move the view
    int closing = 0;              // the navigator is being destroyed
    int notifying = 0;            // inside the view-changed callback
    int unsettled = 0;            // the view was moved from inside that callback
    int staleRecordMessages = 0;  // diagnostics of a stale time-event record
    const char* operation = "";
    int step = 0;
    int trace = 0;  // ZTNAV_FUZZ_TRACE set: print every operation
    // An orbit centre was set when the operation began: a gesture that
    // ends (even by a release or an EndDriver with a non-finite value) may
    // hand a picked centre over as the focal distance.
    int centreAtStart = 0;
};

Harness g;
int g_liveInstances = 0;  // harness driver objects other than the prototypes

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "events: step %d (%s): %s\n", g.step, g.operation, what);
    std::abort();
}

double Clock(void*) { return g.now; }

void OnPost(ZtUSysError::Severity, const ZtUComponent*, const char* message, void*)
{
    // Both can only follow from a time-event record that names a driver
    // other than the current one.
    if (std::strcmp(message, "Time Event received, doesn't match driver") == 0 ||
        std::strcmp(message, "Outstanding time event request cancelled") == 0)
        ++g.staleRecordMessages;
}

ZtLPos2f Position()
{
    const double x = g.input->Coordinate();
    return ZtLPos2f(x, g.input->Coordinate());
}

// ============================================================================
// Call-backs into the navigator, from drivers and host callbacks
// ============================================================================

// One decision taken from the input: what to do from inside the navigator.
// Everything that moves the view is left out while a hostile operation runs,
// so that its "view unchanged" check judges the library alone.
void CallBack(ZtNvNavDriver* nav, ZtNvDriver* self, int fromDriver);

class HostileMouseDriver : public ZtNvBaseMouseDriver
{
public:
    HostileMouseDriver()
        : ZtNvBaseMouseDriver(STYLE_EXAMINE)
    {
    }
    HostileMouseDriver(const HostileMouseDriver& other)
        : ZtNvBaseMouseDriver(other)
    {
        ++g_liveInstances;
    }
    ~HostileMouseDriver() override
    {
        if (this != &Prototype()) --g_liveInstances;
    }
    static HostileMouseDriver& Prototype()
    {
        static HostileMouseDriver prototype;
        return prototype;
    }
    ZtNvDriver* Clone() override { return new HostileMouseDriver(*this); }
    void Start(ZtNvNavDriver* nav, double) override { Act(nav); }
    void End(ZtNvNavDriver* nav, double) override { Act(nav); }
    void TimeEvent(ZtNvNavDriver* nav, double) override { Act(nav); }
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { Act(nav); }
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { Act(nav); }
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { Act(nav); }
    void Request(ZtNvNavDriver* nav) { RequestTimeEvent(nav); }
    void Cancel(ZtNvNavDriver* nav) { CancelTimeEvent(nav); }

private:
    void Act(ZtNvNavDriver* nav) { CallBack(nav, this, 1); }
};

class HostileKeyDriver : public ZtNvBaseKeyDriver
{
public:
    HostileKeyDriver()
        : ZtNvBaseKeyDriver(STYLE_WALK)
    {
    }
    HostileKeyDriver(const HostileKeyDriver& other)
        : ZtNvBaseKeyDriver(other)
    {
        ++g_liveInstances;
    }
    ~HostileKeyDriver() override
    {
        if (this != &Prototype()) --g_liveInstances;
    }
    static HostileKeyDriver& Prototype()
    {
        static HostileKeyDriver prototype;
        return prototype;
    }
    ZtNvDriver* Clone() override { return new HostileKeyDriver(*this); }
    void Start(ZtNvNavDriver* nav, double) override { Act(nav); }
    void End(ZtNvNavDriver* nav, double) override { Act(nav); }
    void TimeEvent(ZtNvNavDriver* nav, double) override { Act(nav); }
    void KeyDown(ZtNvNavDriver* nav, double) override { Act(nav); }
    void KeyDrag(ZtNvNavDriver* nav, double) override { Act(nav); }
    void KeyUp(ZtNvNavDriver* nav, double) override { Act(nav); }
    void Request(ZtNvNavDriver* nav) { RequestTimeEvent(nav); }
    void Cancel(ZtNvNavDriver* nav) { CancelTimeEvent(nav); }

private:
    void Act(ZtNvNavDriver* nav) { CallBack(nav, this, 1); }
};

class HostileWheelDriver : public ZtNvBaseWheelDriver
{
public:
    HostileWheelDriver()
        : ZtNvBaseWheelDriver(STYLE_DOLLY_LOCAL)
    {
    }
    HostileWheelDriver(const HostileWheelDriver& other)
        : ZtNvBaseWheelDriver(other)
    {
        ++g_liveInstances;
    }
    ~HostileWheelDriver() override
    {
        if (this != &Prototype()) --g_liveInstances;
    }
    static HostileWheelDriver& Prototype()
    {
        static HostileWheelDriver prototype;
        return prototype;
    }
    ZtNvDriver* Clone() override { return new HostileWheelDriver(*this); }
    void Start(ZtNvNavDriver* nav, double) override { Act(nav); }
    void End(ZtNvNavDriver* nav, double) override { Act(nav); }
    void TimeEvent(ZtNvNavDriver* nav, double) override { Act(nav); }
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double, double) override { Act(nav); }
    void Request(ZtNvNavDriver* nav) { RequestTimeEvent(nav); }
    void Cancel(ZtNvNavDriver* nav) { CancelTimeEvent(nav); }

private:
    void Act(ZtNvNavDriver* nav) { CallBack(nav, this, 1); }
};

class HostileTouchDriver : public ZtNvBaseTouchDriver
{
public:
    HostileTouchDriver()
        : ZtNvBaseTouchDriver(STYLE_PINCH)
    {
    }
    HostileTouchDriver(const HostileTouchDriver& other)
        : ZtNvBaseTouchDriver(other)
    {
        ++g_liveInstances;
    }
    ~HostileTouchDriver() override
    {
        if (this != &Prototype()) --g_liveInstances;
    }
    static HostileTouchDriver& Prototype()
    {
        static HostileTouchDriver prototype;
        return prototype;
    }
    ZtNvDriver* Clone() override { return new HostileTouchDriver(*this); }
    void Start(ZtNvNavDriver* nav, double) override { Act(nav); }
    void End(ZtNvNavDriver* nav, double) override { Act(nav); }
    void TimeEvent(ZtNvNavDriver* nav, double) override { Act(nav); }
    void TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double) override
    {
        Check(count, pos);
        Act(nav);
    }
    void TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double) override
    {
        Check(count, pos);
        Act(nav);
    }
    void TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double) override
    {
        Check(begun, pos);
        Act(nav);
    }
    void Request(ZtNvNavDriver* nav) { RequestTimeEvent(nav); }
    void Cancel(ZtNvNavDriver* nav) { CancelTimeEvent(nav); }

private:
    void Act(ZtNvNavDriver* nav) { CallBack(nav, this, 1); }
    // Bound to three fingers: every call sees three finite positions.
    void Check(int count, const ZtLPos2f* pos)
    {
        if (!begun) begun = count;
        if (count != 3 || begun != 3 || !pos) Fail("a touch driver saw the wrong finger count");
        for (int i = 0; i < count; ++i)
            if (!std::isfinite(pos[i].x) || !std::isfinite(pos[i].y))
                Fail("a touch driver saw a position that is not finite");
    }
    int begun = 0;
};

bool IsHarnessPrototype(const ZtNvDriver* d)
{
    return d == &HostileMouseDriver::Prototype() || d == &HostileKeyDriver::Prototype() ||
           d == &HostileWheelDriver::Prototype() || d == &HostileTouchDriver::Prototype();
}

void RequestFrom(ZtNvDriver* self, ZtNvNavDriver* nav, int cancel)
{
    if (auto* m = dynamic_cast<HostileMouseDriver*>(self))
        cancel ? m->Cancel(nav) : m->Request(nav);
    else if (auto* k = dynamic_cast<HostileKeyDriver*>(self))
        cancel ? k->Cancel(nav) : k->Request(nav);
    else if (auto* w = dynamic_cast<HostileWheelDriver*>(self))
        cancel ? w->Cancel(nav) : w->Request(nav);
    else if (auto* t = dynamic_cast<HostileTouchDriver*>(self))
        cancel ? t->Cancel(nav) : t->Request(nav);
}

void CallBack(ZtNvNavDriver* nav, ZtNvDriver* self, int fromDriver)
{
    if (!nav || g.closing || g.callbackDepth > 2) return;
    const uint8_t action = g.input->TailByte();
    if (action < 96) {
        // Most calls do nothing but, for drivers, keep their animation
        // going.
        if (fromDriver && action < 48) RequestFrom(self, nav, 0);
        return;
    }
    if (g.actionBudget <= 0) return;
    --g.actionBudget;
    ++g.callbackDepth;
    switch (action % 12) {
    case 0:
        if (fromDriver) RequestFrom(self, nav, 1);
        break;
    case 1: nav->StopAnimation(); break;
    case 2:
        // Dropped as re-entrant; the outer driver ends when its event
        // returns.
        nav->MouseDown(g.input->TailByte(), 1, ZtLPos2f(0.5, 0.5), 0.0);
        break;
    case 3: nav->KeyDown(0, 300, 0.0); break;
    case 4: nav->EndDriver(0.0); break;
    case 5: nav->TimeEvent(0.0); break;
    case 6: nav->SetDriverAnimationEnabled(nav->GetDriverAnimationEnabled()); break;
    case 7:
        if (!g.quiet) {
            g.unsettled |= g.notifying;
            nav->RotateLocalAngle(0.01);
        }
        break;
    case 8:
        if (!g.quiet) {
            g.unsettled |= g.notifying;
            nav->SetViewPoint(nav->GetViewPoint());
        }
        break;
    case 9:
        if (!g.quiet) {
            g.unsettled |= g.notifying;
            nav->SetTool(static_cast<ZtNvTool::Tool>(600 + g.input->TailByte() % 13));
        }
        break;
    case 10:
        if (!g.quiet) {
            g.unsettled |= g.notifying;
            nav->OrbitAngle(ZtLVec2f(0.02, -0.01));
        }
        break;
    default:
        if (fromDriver) RequestFrom(self, nav, 0);
        (void)nav->GetViewPoint().GetCamera().GetPosition();
        break;
    }
    --g.callbackDepth;
}

// ============================================================================
// Host callbacks
// ============================================================================

void OnTimeEventRequest(void*) { ++g.timeRequests; }

void OnDriverState(ZtNvDriver* driver, ZtNvNavDriver* nav, void*)
{
    g.lastReported = driver;
    CallBack(nav, nullptr, 0);
}

void PrintView(const char* label, const ZtNvViewPoint& vp)
{
    const ZtNvCamera& c = vp.GetCamera();
    const ZtLPos3f& p = c.GetPosition();
    const double* q = c.GetRotation().GetValue();
    std::fprintf(stderr,
                 "  %s: parts 0x%x tool %d eye (%.17g, %.17g, %.17g) q (%.17g, %.17g, %.17g, %.17g)"
                 " near %.17g far %.17g height %.17g proj %d focal %.17g\n",
                 label, vp.GetParts(), static_cast<int>(vp.GetTool()), p.x, p.y, p.z, q[0], q[1],
                 q[2], q[3], c.GetNear(), c.GetFar(), c.GetHeightField(),
                 static_cast<int>(c.GetProjection()), vp.GetFocalDistance());
}

// The whole view as bytes: every part the viewpoint holds, exactly.
std::vector<unsigned char> ViewBytes(const ZtNvViewPoint& vp)
{
    ZtUMemoryWriteStream out(1000);
    ZtNvViewPoint::WriteContents(&out, vp);
    return std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetSize());
}

// The one change an ending orbit gesture makes: a centre it picked, set
// when the operation began and gone now, handed over as the focal distance
// (the close of that change fits the clip planes again); everything else
// exactly as before.
bool IsCentreHandover(const ZtNvViewPoint& before, const ZtNvViewPoint& after,
                      const ZtNvNavBase& engine)
{
    if (!g.centreAtStart || engine.GetOrbitCentre(nullptr)) return false;
    if (!after.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE)) return false;
    ZtNvViewPoint v = after;
    v.EditCamera()->SetNear(before.GetCamera().GetNear());
    v.EditCamera()->SetFar(before.GetCamera().GetFar());
    if (before.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE))
        v.SetFocalDistance(before.GetFocalDistance());
    else
        v.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    return ViewBytes(v) == ViewBytes(before);
}

void OnViewChanged(ZtNvNavBase* engine, const ZtNvViewPoint& lastView, void*)
{
    if (g.trace) {
        PrintView("view changed from", lastView);
        PrintView("                to", engine->GetViewPoint());
    }
    if (g.quiet && !IsCentreHandover(lastView, engine->GetViewPoint(), *engine))
        Fail("the view changed during an operation with a non-finite value");
    ++g.notifying;
    CallBack(static_cast<ZtNvNavDriver*>(engine), nullptr, 0);
    --g.notifying;
}

// The host's ray callback: the plane z = 0 of the scene, or, as the input
// decides, a miss or garbage (a distance that is NaN, negative or beyond
// the range, a normal that is not finite).
int OnCastRay(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
              double* hitDistance, ZtLVec3f* hitNormal, void*)
{
    if (g.quiet) Fail("the ray callback was asked during an operation with a non-finite value");
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) ||
        !std::isfinite(d.GetX()) || !std::isfinite(d.GetY()) || !std::isfinite(d.GetZ()))
        Fail("the ray callback was asked with a ray that is not finite");
    if (std::fabs(d.Length() - 1.0) > 1e-9)
        Fail("the ray callback was asked with no unit direction");
    if (!std::isfinite(maxDistance) || !(maxDistance > 0.0))
        Fail("the ray callback was asked with no usable range");
    if (!hitDistance || !hitNormal) Fail("the ray callback was given nowhere to answer");
    const uint8_t answer = g.input->TailByte();
    switch (answer % 6) {
    case 0: return 0;
    case 1: {
        if (d.GetZ() == 0.0) return 0;
        const double t = -o.z / d.GetZ();
        if (!(t >= 0.0) || t > maxDistance) return 0;
        *hitDistance = t;
        *hitNormal = ZtLVec3f(0.0, 0.0, o.z > 0.0 ? 1.0 : -1.0);
        return 1;
    }
    case 2: *hitDistance = std::numeric_limits<double>::quiet_NaN(); return 1;
    case 3: *hitDistance = -1.0; return 1;
    case 4: *hitDistance = 2.0 * maxDistance; return 1;
    default:
        *hitDistance = maxDistance * (answer / 255.0);
        *hitNormal = ZtLVec3f(std::numeric_limits<double>::infinity(), 0.0, 0.0);
        return 1;
    }
}

// ============================================================================
// Checks
// ============================================================================

// The current view as bytes.
std::vector<unsigned char> Snapshot(const ZtNvNavigator& nav)
{
    return ViewBytes(nav.GetViewPoint());
}

void CheckDispatcher(const ZtNvNavigator& nav)
{
    const ZtNvDriver* current = nav.GetCurrentDriver();
    const ZtNvNavDriver::DriverState state = nav.GetDriverState();
    if ((current == nullptr) != (state == ZtNvNavDriver::STATE_NONE))
        Fail("current driver and state disagree");
    if (state == ZtNvNavDriver::STATE_NONE && nav.GetDriverType() != ZtNvNavDriver::DRIVER_NONE)
        Fail("no driver but a driver type");
    if (state != ZtNvNavDriver::STATE_NONE && nav.GetDriverType() == ZtNvNavDriver::DRIVER_NONE)
        Fail("a driver without a driver type");
    if (current != g.lastReported) Fail("the host was not told of the current driver");
    const int expected = IsHarnessPrototype(current) ? 1 : 0;
    if (g_liveInstances != expected)
        Fail("live instances of the harness drivers do not match the current driver");
    if (g.staleRecordMessages != 0)
        Fail("a time-event record named a driver other than the current one");
}

void CheckCamera(const ZtNvNavigator& nav)
{
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    const ZtLPos3f& p = c.GetPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        Fail("camera position not finite");
    const double* q = c.GetRotation().GetValue();
    double n2 = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(q[i])) Fail("camera rotation not finite");
        n2 += q[i] * q[i];
    }
    if (std::fabs(n2 - 1.0) > 1e-6) Fail("camera rotation not a unit quaternion");
    if (!std::isfinite(c.GetNear()) || !std::isfinite(c.GetFar()) ||
        !std::isfinite(c.GetHeightField()) || !std::isfinite(c.GetAspectRatio()))
        Fail("camera frustum not finite");
}

// ============================================================================
// Operations
// ============================================================================

unsigned short g_keys[4];

unsigned short Button()
{
    const uint8_t b = g.input->Byte();
    switch (b % 8) {
    case 0:
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 2;
    case 5: return 3;  // the harness's mouse driver
    case 6: return 0;
    default: return g.input->U16();
    }
}

unsigned short Key()
{
    const uint8_t b = g.input->Byte();
    if (b < 200) return g_keys[b % 4];
    if (b < 230) return 300;  // the harness's key driver
    return g.input->U16();
}

unsigned short WheelValue()
{
    const uint8_t b = g.input->Byte();
    return b < 160 ? 0 : (b < 230 ? 1 : g.input->U16());
}

unsigned char Modifier()
{
    const uint8_t b = g.input->Byte();
    return b < 192 ? static_cast<unsigned char>(b % 4) : g.input->Byte();
}

double Time() { return g.input->Double(0.05); }

ZtNvTool::Tool ToolValue()
{
    const uint8_t b = g.input->Byte();
    if (b < 208) return static_cast<ZtNvTool::Tool>(600 + b % 13);
    static const int others[] = {0, 400, 405, 406, 500, 503, 508, 509, 606, 613, -1, 1};
    return static_cast<ZtNvTool::Tool>(others[b % (sizeof others / sizeof others[0])]);
}

typedef void (ZtNvNavBase::*Motion)(double);
const Motion kMotions[] = {
    &ZtNvNavBase::DollyLocal,      &ZtNvNavBase::DollyLocalDist,
    &ZtNvNavBase::DollyWorld,      &ZtNvNavBase::DollyWorldDist,
    &ZtNvNavBase::PanUpLocal,      &ZtNvNavBase::PanUpLocalDist,
    &ZtNvNavBase::PanUpWorld,      &ZtNvNavBase::PanUpWorldDist,
    &ZtNvNavBase::PanRightLocal,   &ZtNvNavBase::PanRightLocalDist,
    &ZtNvNavBase::PanRightWorld,   &ZtNvNavBase::PanRightWorldDist,
    &ZtNvNavBase::RotateLocal,     &ZtNvNavBase::RotateLocalAngle,
    &ZtNvNavBase::RotateWorld,     &ZtNvNavBase::RotateWorldAngle,
    &ZtNvNavBase::TiltLocal,       &ZtNvNavBase::TiltLocalAngle,
    &ZtNvNavBase::TiltWorld,       &ZtNvNavBase::TiltWorldAngle,
    &ZtNvNavBase::RollLocal,       &ZtNvNavBase::RollLocalAngle,
    &ZtNvNavBase::OrbitUpLocal,    &ZtNvNavBase::OrbitUpLocalAngle,
    &ZtNvNavBase::OrbitUpWorld,    &ZtNvNavBase::OrbitUpWorldAngle,
    &ZtNvNavBase::OrbitRightLocal, &ZtNvNavBase::OrbitRightLocalAngle,
    &ZtNvNavBase::OrbitRightWorld, &ZtNvNavBase::OrbitRightWorldAngle,
    &ZtNvNavBase::SetTiltWorld,    &ZtNvNavBase::SetRollWorld,
    &ZtNvNavBase::Straighten,
};
const int kMotionCount = sizeof kMotions / sizeof kMotions[0];
const char* const kMotionNames[] = {
    "DollyLocal",      "DollyLocalDist",       "DollyWorld",      "DollyWorldDist",
    "PanUpLocal",      "PanUpLocalDist",       "PanUpWorld",      "PanUpWorldDist",
    "PanRightLocal",   "PanRightLocalDist",    "PanRightWorld",   "PanRightWorldDist",
    "RotateLocal",     "RotateLocalAngle",     "RotateWorld",     "RotateWorldAngle",
    "TiltLocal",       "TiltLocalAngle",       "TiltWorld",       "TiltWorldAngle",
    "RollLocal",       "RollLocalAngle",       "OrbitUpLocal",    "OrbitUpLocalAngle",
    "OrbitUpWorld",    "OrbitUpWorldAngle",    "OrbitRightLocal", "OrbitRightLocalAngle",
    "OrbitRightWorld", "OrbitRightWorldAngle", "SetTiltWorld",    "SetRollWorld",
    "Straighten",
};
static_assert(sizeof kMotionNames / sizeof kMotionNames[0] == kMotionCount,
              "a name for every motion");

struct OperationResult
{
    bool hostile;    // a position, delta, time or amount was not finite
    bool poisoning;  // a value the host may legitimately poison the view with
};

bool Finite(const ZtLPos2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A point's coordinates as bit patterns, for exact comparison.
std::vector<uint64_t> Snapshot3(const ZtLPos3f& p)
{
    std::vector<uint64_t> bits(3);
    std::memcpy(&bits[0], &p.x, 8);
    std::memcpy(&bits[1], &p.y, 8);
    std::memcpy(&bits[2], &p.z, 8);
    return bits;
}

ZtNvViewPoint MakeViewPoint(const ZtNvNavigator& nav, bool* finite)
{
    ZtNvViewPoint vp = nav.GetViewPoint();
    const uint8_t what = g.input->Byte();
    ZtNvCamera* camera = vp.EditCamera();
    if (what & 1) {
        const double x = g.input->Double(10.0), y = g.input->Double(10.0),
                     z = g.input->Double(10.0);
        camera->SetPosition(ZtLPos3f(x, y, z));
        *finite = *finite && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
    }
    if (what & 2) {
        const double ax = g.input->Double(1.0), ay = g.input->Double(1.0),
                     az = g.input->Double(1.0), angle = g.input->Double(3.0);
        camera->SetRotation(ZtLRotation3f(ZtLVec3f(ax, ay, az), angle));
        *finite = *finite && std::isfinite(ax) && std::isfinite(ay) && std::isfinite(az) &&
                  std::isfinite(angle);
    }
    if (what & 4)
        camera->SetProjection(what & 8 ? ZtNvCamera::PROJECTION_ORTHO
                                       : ZtNvCamera::PROJECTION_PERSP);
    if (what & 16) vp.SetTool(ToolValue());
    if (what & 32) {
        const double f = g.input->Double(5.0);
        vp.SetFocalDistance(f);
        *finite = *finite && std::isfinite(f);
    }
    if (what & 64) {
        const double ux = g.input->Double(1.0), uy = g.input->Double(1.0),
                     uz = g.input->Double(1.0);
        vp.SetWorldUpVector(ZtLUnitVec3f(ux, uy, uz));
        *finite = *finite && std::isfinite(ux) && std::isfinite(uy) && std::isfinite(uz);
    }
    if (what & 128) vp.SetParts(vp.GetParts() & g.input->U16());
    return vp;
}

OperationResult RunOperation(ZtNvNavigator& nav)
{
    OperationResult r = {false, false};
    const uint8_t op = g.input->Byte();
    switch (op % 25) {
    case 0: {
        g.operation = "MouseDown";
        const unsigned char m = Modifier();
        const unsigned short b = Button();
        const ZtLPos2f p = Position();
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(t);
        nav.MouseDown(m, b, p, t);
        break;
    }
    case 1:
    case 2: {
        g.operation = "MouseDrag";
        const unsigned char m = Modifier();
        const ZtLPos2f p = Position();
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(t);
        nav.MouseDrag(m, p, t);
        break;
    }
    case 3: {
        g.operation = "MouseUp";
        const unsigned char m = Modifier();
        const unsigned short b = Button();
        const ZtLPos2f p = Position();
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(t);
        nav.MouseUp(m, b, p, t);
        break;
    }
    case 4: {
        g.operation = "KeyDown";
        const unsigned char m = Modifier();
        const unsigned short k = Key();
        const double t = Time();
        g.quiet = r.hostile = !std::isfinite(t);
        nav.KeyDown(m, k, t);
        break;
    }
    case 5: {
        g.operation = "KeyDrag";
        const unsigned char m = Modifier();
        const double t = Time();
        g.quiet = r.hostile = !std::isfinite(t);
        nav.KeyDrag(m, t);
        break;
    }
    case 6: {
        g.operation = "KeyUp";
        const unsigned char m = Modifier();
        const unsigned short k = Key();
        const double t = Time();
        g.quiet = r.hostile = !std::isfinite(t);
        nav.KeyUp(m, k, t);
        break;
    }
    case 7: {
        g.operation = "WheelDrag";
        const unsigned char m = Modifier();
        const ZtLPos2f p = Position();
        const unsigned short v = WheelValue();
        const double d = g.input->Double(3.0);
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(d) || !std::isfinite(t);
        nav.WheelDrag(m, p, v, d, t);
        break;
    }
    case 8:
    case 9: {
        // The host's timer fires: mostly for an outstanding request,
        // sometimes late or unasked.
        g.operation = "TimeEvent";
        const uint8_t b = g.input->Byte();
        if (g.timeRequests > 0 || b >= 224) {
            if (g.timeRequests > 0) --g.timeRequests;
            const double t = (b & 1) ? Time() : 0.0;
            g.quiet = r.hostile = !std::isfinite(t);
            nav.TimeEvent(t);
        }
        break;
    }
    case 10: {
        g.operation = "EndDriver";
        const double t = Time();
        g.quiet = r.hostile = !std::isfinite(t);
        nav.EndDriver(t);
        break;
    }
    case 11: {
        // The clock goes on, by up to half a second.
        g.operation = "clock";
        g.now += g.input->Byte() / 512.0;
        break;
    }
    case 12:
        g.operation = "SetTool";
        nav.SetTool(ToolValue());
        break;
    case 13: {
        g.operation = "SetViewPoint";
        bool finite = true;
        const ZtNvViewPoint vp = MakeViewPoint(nav, &finite);
        r.poisoning = !finite;
        nav.SetViewPoint(vp);
        break;
    }
    case 14: {
        const uint8_t b = g.input->Byte();
        if (b < 128) {
            g.operation = "StopAnimation";
            nav.StopAnimation();
        } else {
            g.operation = "SetDriverAnimationEnabled";
            nav.SetDriverAnimationEnabled(b < 192 ? 0xFFFFFFFFu : (b < 224 ? 0u : g.input->U32()));
        }
        break;
    }
    case 15: {
        g.operation = "motion";
        const int m = g.input->Byte() % kMotionCount;
        g.operation = kMotionNames[m];
        const Motion motion = kMotions[m];
        const double a = g.input->Double(0.5);
        // The world tilt is clamped to its limits however large the amount:
        // an infinite one tilts to a limit, only NaN is refused there.
        const bool clamped = motion == &ZtNvNavBase::TiltWorld ||
                             motion == &ZtNvNavBase::TiltWorldAngle ||
                             motion == &ZtNvNavBase::SetTiltWorld;
        g.quiet = r.hostile = clamped ? std::isnan(a) : !std::isfinite(a);
        (nav.*motion)(a);
        break;
    }
    case 16: {
        g.operation = "orbit";
        const uint8_t b = g.input->Byte();
        const double x = g.input->Double(0.5), y = g.input->Double(0.5);
        const double z = g.input->Double(0.5), a = g.input->Double(0.5);
        switch (b % 4) {
        case 0:
            g.quiet = r.hostile = !std::isfinite(x) || !std::isfinite(y);
            nav.Orbit(ZtLVec2f(x, y));
            break;
        case 1:
            g.quiet = r.hostile = !std::isfinite(x) || !std::isfinite(y);
            nav.OrbitAngle(ZtLVec2f(x, y));
            break;
        case 2:
            g.quiet = r.hostile =
                !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(a);
            nav.OrbitAxis(ZtLUnitVec3f(x, y, z), a);
            break;
        default:
            g.quiet = r.hostile =
                !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(a);
            nav.OrbitAxisAngle(ZtLUnitVec3f(x, y, z), a);
            break;
        }
        break;
    }
    case 17: {
        g.operation = "correction";
        const uint8_t b = g.input->Byte();
        switch (b % 7) {
        case 0:
            g.operation = "ViewAll";
            nav.ViewAll();
            break;
        case 1:
            g.operation = "RemoveRoll";
            nav.RemoveRoll();
            break;
        case 2:
            g.operation = "RemoveTilt";
            nav.RemoveTilt();
            break;
        case 3:
            g.operation = "Straighten";
            nav.Straighten();
            break;
        case 4:
            g.operation = "RemoveRollAnimating";
            nav.RemoveRollAnimating();
            break;
        case 5:
            g.operation = "ChangeProjection";
            nav.ChangeProjection(b & 8 ? ZtNvCamera::PROJECTION_ORTHO
                                       : ZtNvCamera::PROJECTION_PERSP);
            break;
        default: {
            g.operation = "Align";
            const double dx = g.input->Double(1.0), dy = g.input->Double(1.0),
                         dz = g.input->Double(1.0);
            const double ux = g.input->Double(1.0), uy = g.input->Double(1.0),
                         uz = g.input->Double(1.0);
            // An unusable up vector falls back to another one; only an
            // unusable direction must leave the view alone.
            g.quiet = r.hostile = !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz);
            nav.Align(ZtLVec3f(dx, dy, dz), ZtLVec3f(ux, uy, uz), b & 16);
            break;
        }
        }
        break;
    }
    case 18: {
        // Rebinding during use: a gesture's driver moves to another key of
        // the same kind, or the key is unbound; paradigms outside 0..12
        // included.
        g.operation = "rebind";
        const int from = static_cast<int8_t>(g.input->Byte()) % 16;
        const int to = static_cast<int8_t>(g.input->Byte()) % 16;
        const unsigned char type = 1 + g.input->Byte() % 3;
        const unsigned char m = Modifier();
        const unsigned short v = type == 1 ? Button() : (type == 2 ? Key() : WheelValue());
        const unsigned char m2 = Modifier();
        const unsigned short v2 = type == 1 ? Button() : (type == 2 ? Key() : WheelValue());
        const ZtNvDriverTable& source =
            nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(from));
        ZtNvDriver* d = const_cast<ZtNvDriver*>(source.GetDriver(type, m, v));
        if ((from < 0 || from > 12) && d) Fail("a table outside the thirteen answered a lookup");
        ZtNvDriverTable* target = nav.EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(to));
        if (target) target->SetDriver(type, m2, v2, d);
        break;
    }
    case 20: {
        // The cursor-centred settings, switched as a host's tool bar does.
        const uint8_t b = g.input->Byte();
        if (b & 1) {
            g.operation = "SetCursorCentredZoom";
            nav.SetCursorCentredZoom(b & 2);
        } else {
            g.operation = "SetPickOrbitCentre";
            nav.SetPickOrbitCentre(b & 2);
        }
        break;
    }
    case 21: {
        // A centre the host sets (one that is not finite is ignored) or
        // clears.
        const uint8_t b = g.input->Byte();
        if (b < 64) {
            g.operation = "ClearOrbitCentre";
            nav.ClearOrbitCentre();
            break;
        }
        g.operation = "SetOrbitCentre";
        const double x = g.input->Double(2.0), y = g.input->Double(2.0), z = g.input->Double(2.0);
        const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
        ZtLPos3f before;
        const int had = nav.GetOrbitCentre(&before);
        g.quiet = r.hostile = !finite;
        nav.SetOrbitCentre(ZtLPos3f(x, y, z));
        ZtLPos3f after;
        const int has = nav.GetOrbitCentre(&after);
        if (!finite && (has != had || (had && !(Snapshot3(before) == Snapshot3(after)))))
            Fail("a centre that is not finite changed the orbit centre");
        if (finite && !has) Fail("a finite centre was not set");
        break;
    }
    case 22: {
        const uint8_t b = g.input->Byte();
        if (b & 1) {
            g.operation = "SetRayCB";
            nav.SetRayCB(b & 2 ? &OnCastRay : nullptr, nullptr);
        } else {
            g.operation = "SetMinimumCursorDistance";
            nav.SetMinimumCursorDistance(g.input->Double(0.5));
        }
        break;
    }
    case 23: {
        // The host picks or casts a ray itself.
        const uint8_t b = g.input->Byte();
        if (b & 1) {
            g.operation = "PickPoint";
            const ZtLPos2f p = Position();
            g.quiet = r.hostile = !Finite(p);
            ZtLPos3f point;
            if (nav.PickPoint(p, &point) &&
                (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)))
                Fail("a picked point is not finite");
        } else {
            g.operation = "CastRay";
            const double ox = g.input->Double(5.0), oy = g.input->Double(5.0),
                         oz = g.input->Double(5.0);
            const double dx = g.input->Double(1.0), dy = g.input->Double(1.0),
                         dz = g.input->Double(1.0);
            const double range = g.input->Double(20.0);
            g.quiet = r.hostile = !std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(oz) ||
                                  !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz) ||
                                  !std::isfinite(range);
            double distance = -7.0;
            ZtLVec3f normal;
            const int hit = nav.CastRay(ZtLPos3f(ox, oy, oz), ZtLUnitVec3f(dx, dy, dz), range,
                                        &distance, &normal);
            if (hit && !(distance >= 0.0 && distance <= range)) Fail("a ray hit outside its range");
            if (hit &&
                (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z)))
                Fail("a ray hit with a normal that is not finite");
            if (!hit && distance != -7.0) Fail("a ray that hit nothing wrote a distance");
        }
        break;
    }
    case 24: {
        // The half-life of the motion after a gesture: spins, pan glides and
        // wheel approaches then decay and end by themselves. A negative or
        // non-finite one is ignored.
        g.operation = "SetInertia";
        const uint8_t b = g.input->Byte();
        const double raw = g.input->Double(0.5);
        const double h = (b & 1) ? std::fabs(raw) : raw;
        const double before = nav.GetInertia();
        const bool usable = std::isfinite(h) && h >= 0.0;
        g.quiet = r.hostile = !usable;
        nav.SetInertia(h);
        if (nav.GetInertia() != (usable ? h : before)) Fail("SetInertia kept the wrong half-life");
        break;
    }
    default: {
        g.operation = "SetAndCalcDefault";
        const uint8_t b = g.input->Byte();
        ZtLBox3f box;
        if (b < 200) {
            const double x0 = g.input->Double(10.0), y0 = g.input->Double(10.0),
                         z0 = g.input->Double(10.0);
            const double x1 = g.input->Double(10.0), y1 = g.input->Double(10.0),
                         z1 = g.input->Double(10.0);
            box = ZtLBox3f(x0, y0, z0, x1, y1, z1);
            r.poisoning = !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(z0) ||
                          !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(z1);
        }
        if (g.trace)
            std::fprintf(stderr, "  box (%.17g, %.17g, %.17g) .. (%.17g, %.17g, %.17g)\n",
                         box.GetMin().x, box.GetMin().y, box.GetMin().z, box.GetMax().x,
                         box.GetMax().y, box.GetMax().z);
        nav.SetAndCalcDefault(box);
        break;
    }
    }
    return r;
}

// A finger's id: mostly one of a few, so that downs, moves and ups meet;
// sometimes any value.
unsigned int TouchId()
{
    const uint8_t b = g.input->Byte();
    return b < 240 ? b % 12 : g.input->U32();
}

// One touch event. A down or move with a non-finite position or time is
// ignored; an up with one lifts the finger where it was (it may end and
// start drivers), and a cancel ends them: neither counts as hostile.
OperationResult RunTouchOperation(ZtNvNavigator& nav)
{
    OperationResult r = {false, false};
    const uint8_t op = g.input->Byte();
    const unsigned char m = Modifier();
    switch (op % 8) {
    case 0:
    case 1: {
        g.operation = "TouchDown";
        const unsigned int id = TouchId();
        const ZtLPos2f p = Position();
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(t);
        nav.TouchDown(m, id, p, t);
        break;
    }
    case 2:
    case 3:
    case 4: {
        g.operation = "TouchMove";
        const unsigned int id = TouchId();
        const ZtLPos2f p = Position();
        const double t = Time();
        g.quiet = r.hostile = !Finite(p) || !std::isfinite(t);
        nav.TouchMove(m, id, p, t);
        break;
    }
    case 5:
    case 6: {
        g.operation = "TouchUp";
        const unsigned int id = TouchId();
        const ZtLPos2f p = Position();
        nav.TouchUp(m, id, p, Time());
        break;
    }
    default:
        g.operation = "TouchCancel";
        nav.TouchCancel(Time());
        break;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZtNvNavigator::Initialise();
    ZtUTime::SetClock(&Clock, nullptr);
    ZtUError::SetHandler(&OnPost, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    g = Harness();
    g.input = &input;
    g.trace = std::getenv("ZTNAV_FUZZ_TRACE") != nullptr;
    g_liveInstances = 0;

    for (unsigned short& key : g_keys) key = input.Byte();

    ZtNvNavigator* nav = new ZtNvNavigator();
    g.nav = nav;
    nav->RegisterDrivers(g_keys[0], g_keys[1], g_keys[2], g_keys[3]);
    for (int p = 0; p < 13; ++p) {
        ZtNvDriverTable* table = nav->EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(p));
        for (unsigned char m = 0; m < 4; ++m) {
            table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, m, 3, &HostileMouseDriver::Prototype());
            table->SetDriver(ZtNvNavDriver::DRIVER_KEY, m, 300, &HostileKeyDriver::Prototype());
        }
        table->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 1, &HostileWheelDriver::Prototype());
        table->SetDriver(ZtNvNavDriver::DRIVER_TOUCH, 0, 3, &HostileTouchDriver::Prototype());
    }
    nav->RegisterTouchDrivers();
    nav->SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
    nav->SetTool(static_cast<ZtNvTool::Tool>(600 + input.Byte() % 13));
    nav->ViewAll();
    nav->SetNavTimeEventCB(&OnTimeEventRequest, nullptr);
    nav->SetDriverStateCB(&OnDriverState, nullptr);
    nav->AddViewChangedCB(&OnViewChanged, nullptr);

    bool allFinite = true;
    for (g.step = 0; g.step < 4000 && !input.AtEnd(); ++g.step) {
        // Now and then the host switches its time-event callback off or on,
        // or flies the view somewhere: to the view as it is moved and turned
        // by amounts from the input, or to the view that ViewAll gives, over
        // a duration that may be refused; a range of this byte makes the
        // step a touch event.
        const uint8_t switchByte = input.Byte();
        if (switchByte == 0xA5) {
            g.timeCallbackOn = !g.timeCallbackOn;
            nav->SetNavTimeEventCB(g.timeCallbackOn ? &OnTimeEventRequest : nullptr, nullptr);
        } else if (switchByte == 0x5A) {
            g.operation = "transition";
            g.actionBudget = input.Byte() % 5;
            const double duration = input.Double(2.0);
            const uint8_t b = input.Byte();
            ZtNvViewPoint target = nav->GetViewPoint();
            ZtNvCamera* camera = target.EditCamera();
            *camera->EditPosition() += ZtLVec3f(input.Double(5.0), input.Double(5.0), 0.0);
            *camera->EditRotation() *= ZtLRotation3f(ZtLVec3f(0.0, 1.0, 0.0), 0.1 * (b & 31));
            if (b & 32)
                camera->SetProjection(camera->GetProjection() == ZtNvCamera::PROJECTION_PERSP
                                          ? ZtNvCamera::PROJECTION_ORTHO
                                          : ZtNvCamera::PROJECTION_PERSP);
            if (b & 64) target.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
            const int started =
                b & 128 ? nav->TransitionViewAll(duration) : nav->TransitionTo(target, duration);
            if (!(std::isfinite(duration) && duration >= 0.0) && started)
                Fail("a transition with an unusable duration was started");
            if (!std::isfinite(camera->GetPosition().x) || !std::isfinite(camera->GetPosition().y))
                allFinite = false;
            // Changes the callbacks made while it started are settled now,
            // before the step's operation is judged.
            if (g.unsettled) {
                g.actionBudget = 0;
                nav->BeginEditing();
                nav->EndEditing(0);
                g.unsettled = 0;
            }
        }
        const bool touch = switchByte >= 0xB0 && switchByte < 0xE0;
        const std::vector<unsigned char> before = Snapshot(*nav);
        const ZtNvViewPoint viewBefore = nav->GetViewPoint();
        g.centreAtStart = nav->GetOrbitCentre(nullptr);
        const ZtNvDriver* driverBefore = nav->GetCurrentDriver();

        // Call-backs allowed during this operation. An operation with a
        // non-finite argument runs quietly (RunOperation sets g.quiet once
        // its arguments are decoded).
        g.actionBudget = input.Byte() % 5;
        g.quiet = 0;
        const OperationResult r = touch ? RunTouchOperation(*nav) : RunOperation(*nav);
        g.quiet = 0;
        if (g.trace) {
            std::fprintf(stderr, "step %d: %s%s -> state %d, editing %d\n", g.step, g.operation,
                         r.hostile ? " (non-finite)" : "", static_cast<int>(nav->GetDriverState()),
                         nav->IsEditing());
            PrintView("view", nav->GetViewPoint());
        }
        if (r.poisoning) allFinite = false;
        if (g.unsettled) {
            // A change made from inside the view-changed callback joins the
            // cycle that is closing, so it is fitted and reported by the
            // next cycle only; run that cycle now, as a host would, so that
            // the next operation starts from a settled view.
            g.actionBudget = 0;
            nav->BeginEditing();
            nav->EndEditing(0);
            g.unsettled = 0;
        }

        CheckDispatcher(*nav);
        if (r.hostile) {
            if (Snapshot(*nav) != before &&
                !IsCentreHandover(viewBefore, nav->GetViewPoint(), *nav))
                Fail("an operation with a non-finite value changed the view");
            const ZtNvDriver* driverAfter = nav->GetCurrentDriver();
            if (driverAfter && driverAfter != driverBefore)
                Fail("an operation with a non-finite value started a driver");
        }
        if (allFinite) CheckCamera(*nav);
    }

    // The drivers' End during destruction must not call back into a
    // navigator that is going away.
    g.closing = 1;
    delete nav;
    g.nav = nullptr;
    if (g_liveInstances != 0) Fail("harness driver instances outlived the navigator");
    return 0;
}
