// The per-event paths allocate nothing in steady state: this executable
// replaces the global operator new and delete with counting versions and
// plays a few hundred drag, key, wheel and time events through a navigator
// set up as a host sets it up (default bindings, a scene box, a
// view-changed callback, the time-event and driver-state callbacks, clip
// planes fitted by the engine).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUTime.h"

// ---------------------------------------------------------------------------
// Counting allocator
// ---------------------------------------------------------------------------
namespace {

// Constant-initialised, so the counters are ready even for allocations made while other static
// objects are being constructed. Relaxed increments are enough because only totals are read and no
// other data is ordered by them.
std::atomic<long> g_news{0};
std::atomic<long> g_deletes{0};

void* CountedAlloc(std::size_t size)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not return on success, so a request for
    // zero bytes asks for one. Calling malloc also keeps the replacement from calling itself.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

// The nothrow forms must report failure by returning null, so the result of malloc is passed on
// unchecked.
void* CountedAllocNoThrow(std::size_t size) noexcept
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* CountedAllocAligned(std::size_t size, std::align_val_t align)
{
    g_news.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // posix_memalign accepts only a power of two that is a multiple of sizeof(void*). With 8-byte
    // pointers an alignment of 4 would be refused, so it is raised to 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

void CountedFree(void* p) noexcept
{
    // Deleting null is legal and has no matching allocation. Leaving it uncounted keeps the two
    // totals comparable.
    if (!p) return;
    g_deletes.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

// Replacements apply to the whole program and must be global functions, so they stand outside the
// unnamed namespace and only forward to the helpers in it.
void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a) { return CountedAllocAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAllocAligned(size, a); }
// All forms of delete can share one helper: free needs neither size nor alignment and also accepts
// memory from posix_memalign.
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }

namespace {

// Allocations and deallocations between construction and Stop.
class Counting
{
public:
    // Takes the baselines at once, so the object has to be created directly before the measured
    // loop; anything allocated in between would be counted.
    Counting()
        : news0(g_news.load()),
          deletes0(g_deletes.load())
    {
    }
    // Call it straight after the loop and before the checks, since a test assertion may allocate
    // too. The results then stay fixed however much is allocated later.
    void Stop()
    {
        news = g_news.load() - news0;
        deletes = g_deletes.load() - deletes0;
    }
    // Both results are zero until Stop has run, so reading them earlier would look like a clean
    // pass.
    long news = 0;
    long deletes = 0;

private:
    // The global counters run for the whole process, including what the test framework allocates,
    // so only differences from these start values mean anything.
    long news0;
    long deletes0;
};

// Events in the measured part of each test, and before it.
constexpr int kEvents = 300;
// Events played before counting begins, so that buffers that grow on first use have reached their
// size.
constexpr int kWarmUp = 50;

enum : unsigned short
{
    KEY_FORWARD = 'W',
    KEY_BACKWARD = 'S',
    KEY_LEFT = 'A',
    KEY_RIGHT = 'D'
};

class AllocFreeTest : public ::testing::Test
{
protected:
    // Runs once per suite, not per test. AllocFreeDragTest inherits this pair, so the library is
    // initialised and terminated again for that suite within the same process.
    static void SetUpTestSuite() { ZtNvNavigator::Initialise(); }
    static void TearDownTestSuite() { ZtNvNavigator::Terminate(); }

    void SetUp() override
    {
        // From here on time is read from this fixture's `clock` and moves only when a test calls
        // Step.
        ZtUTime::SetClock(&ReadClock, this);
        nav.RegisterDrivers(KEY_FORWARD, KEY_BACKWARD, KEY_LEFT, KEY_RIGHT);
        nav.SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
        nav.AddViewChangedCB(&OnViewChanged, this);
        nav.SetNavTimeEventCB(&OnTimeRequest, this);
        nav.SetDriverStateCB(&OnDriverState, this);
    }

    void TearDown() override
    {
        // The drag tests finish with the button still down, so a running driver is ended here
        // while the clock is still in place.
        nav.EndDriver(0.0);
        // The installed clock holds a pointer to this fixture, which is about to be destroyed, so
        // it has to be taken out.
        ZtUTime::SetClock(nullptr, nullptr);
    }

    // An upright camera above and to the side of the box, framed, with
    // `tool`.
    void UseTool(ZtNvTool::Tool tool)
    {
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(2.4, 1.8, 3.6));
        // The direction is the negated position, so the camera looks at the origin, the centre of
        // the box.
        camera.Align(ZtLVec3f(-2.4, -1.8, -3.6), ZtLVec3f(0.0, 1.0, 0.0));
        ZtNvViewPoint vp;
        vp.SetCamera(camera);
        vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
        vp.SetTool(tool);
        nav.SetViewPoint(vp);
        // Must follow SetViewPoint, so that the box is framed from the new camera and not from the
        // one of an earlier tool.
        nav.ViewAll();
    }

    // Point i of a circle of radius 0.3 about the view's centre.
    static ZtLPos2f PathPoint(int i)
    {
        // A step of 0.02 radians moves the point by about 0.006, so consecutive drags always
        // differ. 350 events make 7 radians, a little more than one turn, and both coordinates
        // stay between 0.2 and 0.8.
        const double t = 0.02 * i;
        return ZtLPos2f(0.5 + 0.3 * std::cos(t), 0.5 + 0.3 * std::sin(t));
    }

    // Each event advances the clock by a 120 Hz mouse's interval.
    void Step() { clock += 1.0 / 120.0; }

    ZtNvNavigator nav;
    double clock = 100.0;
    long viewChanges = 0;
    long timeRequests = 0;
    long stateChanges = 0;

    // Has no effect of its own; it exists to be registered many times over in the counter test.
    static void Ignore(ZtNvNavBase*, const ZtNvViewPoint&, void*) {}

private:
    // The callbacks are static because the library takes plain function pointers; the fixture
    // travels in `data` and is cast back.
    static double ReadClock(void* data) { return static_cast<AllocFreeTest*>(data)->clock; }
    static void OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        ++static_cast<AllocFreeTest*>(data)->viewChanges;
    }
    static void OnTimeRequest(void* data) { ++static_cast<AllocFreeTest*>(data)->timeRequests; }
    static void OnDriverState(ZtNvDriver*, ZtNvNavDriver*, void* data)
    {
        ++static_cast<AllocFreeTest*>(data)->stateChanges;
    }
};

// The counter sees allocations made inside the libraries, not only in this
// executable: without that every zero below would prove nothing.
TEST_F(AllocFreeTest, CounterSeesTheLibrariesAllocations)
{
    Counting count;
    // A hundred registrations force the navigator's list of callbacks to take memory, whatever
    // room it started with.
    for (int n = 0; n < 100; ++n) nav.AddViewChangedCB(&Ignore, nullptr);
    count.Stop();
    EXPECT_GT(count.news, 0);
    // Removes entries until none matches this function and data pair. The fixture's own callback
    // has a different function and stays registered.
    while (nav.RemoveViewChangedCB(&Ignore, nullptr)) {
    }
}

// ---------------------------------------------------------------------------
// Drags of every tool's button-1 binding
// ---------------------------------------------------------------------------
struct DragCase
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    ZtNvTool::Tool tool;
    bool moves;  // whether a drag of this tool changes the view
};

// ZoomBox is the one entry whose drag is not expected to change the view. It is still checked for
// allocations, but not for view changes.
const DragCase kDragCases[] = {
    {"Examine", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, true},
    {"OrbitWorld", ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, true},
    {"Turntable", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, true},
    {"Walk", ZtNvTool::TOOL_NAVIGATOR_WALK, true},
    {"Fly", ZtNvTool::TOOL_NAVIGATOR_FLY, true},
    {"Swivel", ZtNvTool::TOOL_NAVIGATOR_SWIVEL, true},
    {"SwivelWorld", ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, true},
    {"PanLocal", ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, true},
    {"PanWorld", ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, true},
    {"Zoom", ZtNvTool::TOOL_NAVIGATOR_ZOOM, true},
    {"ZoomBox", ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, false},
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class AllocFreeDragTest : public AllocFreeTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(AllocFreeDragTest, DragsAndTheirTimeEventsAllocateNothing)
{
    const DragCase& c = GetParam();
    UseTool(c.tool);
    Step();
    // The press stays outside the measured part; the claim is about the drags that follow it.
    nav.MouseDown(0, 1, PathPoint(0), 0.0);
    ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    // Declared outside both loops so the path runs on without a jump: points 1 to 50 warm up and
    // 51 to 350 are measured.
    int i = 1;
    for (; i <= kWarmUp; ++i) {
        Step();
        nav.MouseDrag(0, PathPoint(i), 0.0);
    }

    const long changesBefore = viewChanges;
    Counting count;
    for (int n = 0; n < kEvents; ++n, ++i) {
        Step();
        nav.MouseDrag(0, PathPoint(i), 0.0);
        // A host answers the time-event requests of drivers that keep
        // moving while the button is held.
        if (n % 4 == 3) {
            Step();
            nav.TimeEvent(0.0);
        }
    }
    count.Stop();

    EXPECT_EQ(count.news, 0);
    EXPECT_EQ(count.deletes, 0);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    if (c.moves) {
        // Shows that the zeros above come from events that did real work. The bound of 150 is
        // loose on purpose, as not every event has to change the view.
        EXPECT_GT(viewChanges - changesBefore, kEvents / 2);
    }
}

// Builds names ending in the tool, such as .../Examine, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Tools, AllocFreeDragTest, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Keys, time events, wheel
// ---------------------------------------------------------------------------
TEST_F(AllocFreeTest, HeldKeyRepeatsAndTimeEventsAllocateNothing)
{
    UseTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    Step();
    nav.KeyDown(0, KEY_FORWARD, 0.0);
    ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    for (int n = 0; n < kWarmUp; ++n) {
        Step();
        nav.KeyDrag(0, 0.0);
    }

    const ZtLPos3f before = nav.GetViewPoint().GetCamera().GetPosition();
    Counting count;
    for (int n = 0; n < kEvents; ++n) {
        Step();
        // Auto-repeats and timer calls interleaved, the faster gear on and
        // off (the same driver stays bound under modifier 1).
        if (n % 2)
            nav.TimeEvent(0.0);
        else
            nav.KeyDrag(static_cast<unsigned char>((n / 50) % 2), 0.0);
    }
    count.Stop();

    EXPECT_EQ(count.news, 0);
    EXPECT_EQ(count.deletes, 0);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    // The distance between the two end points is enough to show that the held key really walked
    // the camera.
    const ZtLVec3f moved = nav.GetViewPoint().GetCamera().GetPosition() - before;
    EXPECT_GT(moved.Length(), 0.0);
}

TEST_F(AllocFreeTest, SpinningOrbitTimeEventsAllocateNothing)
{
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    Step();
    nav.MouseDown(0, 1, ZtLPos2f(0.4, 0.5), 0.0);
    for (double x : {0.45, 0.5}) {
        Step();
        nav.MouseDrag(0, ZtLPos2f(x, 0.5), 0.0);
    }
    Step();
    // The pointer moves 0.05 per step right up to the release, with no pause before it, so the
    // driver has a speed to go on with and starts to spin.
    nav.MouseUp(0, 1, ZtLPos2f(0.55, 0.5), 0.0);
    ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    for (int n = 0; n < kWarmUp; ++n) {
        Step();
        nav.TimeEvent(0.0);
    }

    const long changesBefore = viewChanges;
    Counting count;
    for (int n = 0; n < kEvents; ++n) {
        Step();
        nav.TimeEvent(0.0);
        // Mouse moves while the view spins only update the position.
        nav.MouseDrag(0, ZtLPos2f(0.6, 0.6), 0.0);
    }
    count.Stop();

    EXPECT_EQ(count.news, 0);
    EXPECT_EQ(count.deletes, 0);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    // Exactly one change per pass: the time event reports one and the mouse move none, otherwise
    // the count would be above 300.
    EXPECT_EQ(viewChanges - changesBefore, kEvents);
}

// With a half-life the decaying spin, the pan glide and the wheel approach
// allocate nothing per time event, and a further wheel step of the same
// binding during the approach is taken by the running driver, without a
// clone. The half-life is long enough for none of them to end here.
TEST_F(AllocFreeTest, InertiaTimeEventsAllocateNothing)
{
    enum Motion
    {
        SPIN,
        GLIDE,
        APPROACH
    };
    for (Motion motion : {SPIN, GLIDE, APPROACH}) {
        SCOPED_TRACE(motion);
        // 350 steps at 120 Hz last about 2.9 seconds, so with a half-life of 30 the motion still
        // has about 93 percent of its speed at the end.
        nav.SetInertia(30.0);
        UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        const unsigned short button = motion == SPIN ? 1 : 2;
        if (motion == APPROACH) {
            Step();
            // A single wheel step starts the approach; there is no press or release in this case.
            nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 0.5, 0.0);
        } else {
            Step();
            nav.MouseDown(0, button, ZtLPos2f(0.4, 0.5), 0.0);
            for (double x : {0.45, 0.5}) {
                Step();
                nav.MouseDrag(0, ZtLPos2f(x, 0.5), 0.0);
            }
            Step();
            nav.MouseUp(0, button, ZtLPos2f(0.55, 0.5), 0.0);
        }
        ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        for (int n = 0; n < kWarmUp; ++n) {
            Step();
            nav.TimeEvent(0.0);
        }

        const long changesBefore = viewChanges;
        Counting count;
        for (int n = 0; n < kEvents; ++n) {
            Step();
            nav.TimeEvent(0.0);
            // Comes round 30 times, with -0.1 when n is a multiple of 20 and 0.1 otherwise. The 15
            // steps each way cancel, so the target does not drift.
            if (motion == APPROACH && n % 10 == 0)
                nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, n % 20 ? 0.1 : -0.1, 0.0);
        }
        count.Stop();

        EXPECT_EQ(count.news, 0);
        EXPECT_EQ(count.deletes, 0);
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        // Holds for the approach as well: the 30 extra wheel steps report no change of their own,
        // only the time events do.
        EXPECT_EQ(viewChanges - changesBefore, kEvents);
        // Ends the motion still running, so the next pass begins without a driver.
        nav.EndDriver(0.0);
    }
    nav.SetInertia(0.0);
}

TEST_F(AllocFreeTest, WheelStepClonesAtMostOneDriverAndFreesIt)
{
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    // The sign flips with each step, so the camera goes back and forth and does not run off in one
    // direction over 350 steps.
    double delta = 1.0;
    for (int n = 0; n < kWarmUp; ++n, delta = -delta) {
        Step();
        nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, delta, 0.0);
    }

    const long changesBefore = viewChanges;
    Counting count;
    for (int n = 0; n < kEvents; ++n, delta = -delta) {
        Step();
        nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, delta, 0.0);
    }
    count.Stop();

    // An upper bound, so a step that needs no allocation passes too.
    EXPECT_LE(count.news, kEvents);
    // Nothing is kept: every clone is deleted again by the step itself.
    EXPECT_EQ(count.deletes, count.news);
    // With no inertia set, a wheel step is complete when the call returns and leaves no driver
    // behind.
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    EXPECT_EQ(viewChanges - changesBefore, kEvents);
}

// ---------------------------------------------------------------------------
// Zoom to the cursor
// ---------------------------------------------------------------------------

// A host ray callback that intersects the plane z = 0.
int PlaneZ0(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
            double* hitDistance, ZtLVec3f*, void*)
{
    // Solves o.z + t * d.z = 0. From o.z = 3.6 with d.z = -0.8 the hit is at t = 4.5.
    const double t = -o.z / d.GetZ();
    // Written as a negated comparison so that NaN, from a ray lying in the plane (0 / 0), is
    // turned away along with negative t, where the plane is behind the origin. *hitDistance is
    // written only on a hit.
    if (!(t >= 0.0) || t > maxDistance) return 0;
    *hitDistance = t;
    return 1;
}

TEST_F(AllocFreeTest, CursorWheelStepClonesAtMostOneDriverAndFreesIt)
{
    nav.SetCursorCentredZoom(1);
    // The first pass clears the ray callback, leaving the scene box to supply the point under the
    // cursor; the second asks PlaneZ0.
    for (bool hostRays : {false, true}) {
        SCOPED_TRACE(hostRays ? "host rays" : "scene box");
        nav.SetRayCB(hostRays ? &PlaneZ0 : nullptr, nullptr);
        UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        // Off the centre of the view, where zooming to the cursor differs from zooming along the
        // view direction.
        const ZtLPos2f pos(0.56, 0.47);
        double delta = 0.5;
        for (int n = 0; n < kWarmUp; ++n, delta = -delta) {
            Step();
            nav.WheelDrag(0, pos, 0, delta, 0.0);
        }

        const long changesBefore = viewChanges;
        Counting count;
        for (int n = 0; n < kEvents; ++n, delta = -delta) {
            Step();
            nav.WheelDrag(0, pos, 0, delta, 0.0);
        }
        count.Stop();

        EXPECT_LE(count.news, kEvents);
        EXPECT_EQ(count.deletes, count.news);
        EXPECT_EQ(viewChanges - changesBefore, kEvents);
    }
}

TEST_F(AllocFreeTest, CursorDollyDragsAllocateNothing)
{
    nav.SetCursorCentredZoom(1);
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    // Bound under modifier 1 in examine.
    Step();
    nav.MouseDown(1, 1, ZtLPos2f(0.52, 0.5), 0.0);
    // Confirms which driver the press selected. With another binding in force the test would
    // measure some other drag and could still pass.
    ASSERT_EQ(nav.GetCurrentDriver(), ZtNvMouseDriver::GetDollyToCursorDriver());
    int i = 1;
    for (; i <= kWarmUp; ++i) {
        Step();
        // Modifier 1 is repeated with each drag, matching the press, so the binding does not
        // change midway.
        nav.MouseDrag(1, PathPoint(i), 0.0);
    }

    const long changesBefore = viewChanges;
    Counting count;
    for (int n = 0; n < kEvents; ++n, ++i) {
        Step();
        nav.MouseDrag(1, PathPoint(i), 0.0);
    }
    count.Stop();

    EXPECT_EQ(count.news, 0);
    EXPECT_EQ(count.deletes, 0);
    EXPECT_GT(viewChanges - changesBefore, kEvents / 2);
}

TEST_F(AllocFreeTest, OrbitDragsAboutAPickedCentreAllocateNothing)
{
    nav.SetPickOrbitCentre(1);
    UseTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    Step();
    nav.MouseDown(0, 1, PathPoint(0), 0.0);
    // The press must have set a centre, or the drags below would be ordinary orbits, which the
    // Examine case covers already. The null argument means only the yes-or-no result is used.
    ASSERT_EQ(nav.GetOrbitCentre(nullptr), 1);
    int i = 1;
    for (; i <= kWarmUp; ++i) {
        Step();
        nav.MouseDrag(0, PathPoint(i), 0.0);
    }

    const long changesBefore = viewChanges;
    Counting count;
    for (int n = 0; n < kEvents; ++n, ++i) {
        Step();
        nav.MouseDrag(0, PathPoint(i), 0.0);
    }
    count.Stop();

    EXPECT_EQ(count.news, 0);
    EXPECT_EQ(count.deletes, 0);
    // As in the other drag tests, this guards against a pass in which nothing was allocated
    // because nothing moved.
    EXPECT_GT(viewChanges - changesBefore, kEvents / 2);
}

}  // namespace
