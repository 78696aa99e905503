// Host/*: one host call in steady state, through the navigator exactly as
// a host application calls it.
#include "bench_host.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_registry.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTouchDriver.h"

namespace ztbench {

Host::Host(ZtNvTool::Tool tool, double boxSize, int callbacks)
{
    ZtUTime::SetClock(&Host::Clock, this);
    nav.RegisterDrivers(KEY_FORWARD, KEY_BACKWARD, KEY_LEFT, KEY_RIGHT);
    const double h = 0.5 * boxSize;
    nav.SetAndCalcDefault(ZtLBox3f(-h, -h, -h, h, h, h));
    nav.SetNavTimeEventCB(&Host::OnTimeRequest, this);
    nav.SetDriverStateCB(&Host::OnDriverState, this);
    for (int i = 0; i < callbacks; ++i) nav.AddViewChangedCB(&Host::OnViewChanged, this);

    // Above and to the side of the scene, looking at its centre.
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(1.2 * boxSize, 0.9 * boxSize, 1.8 * boxSize));
    camera.Align(ZtLVec3f(-1.2, -0.9, -1.8), ZtLVec3f(0.0, 1.0, 0.0));
    ZtNvViewPoint vp;
    vp.SetCamera(camera);
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
    vp.SetTool(tool);
    nav.SetViewPoint(vp);
    nav.ViewAll();
}

Host::~Host()
{
    nav.EndDriver(0.0);
    ZtUTime::SetClock(nullptr, nullptr);
}

void Host::OnViewChanged(ZtNvNavBase* engine, const ZtNvViewPoint&, void* data)
{
    // A host marks the view for redrawing and reads the camera it will
    // render with.
    Host* host = static_cast<Host*>(data);
    ++host->viewChanges;
    const ZtNvCamera& camera = engine->GetViewPoint().GetCamera();
    benchmark::DoNotOptimize(&camera);
}

namespace {

// Events played before the timed loop, so that the loop sees the gesture
// in steady state.
constexpr int kWarmUpEvents = 2 * static_cast<int>(kPathSteps);

// One MouseDrag of a long button-1 gesture of `tool`.
void BenchDrag(benchmark::State& state, ZtNvTool::Tool tool, double boxSize, int callbacks)
{
    Host host(tool, boxSize, callbacks);
    host.Press(host.NextPathPoint());
    for (int i = 0; i < kWarmUpEvents; ++i) host.Drag(host.NextPathPoint());
    const unsigned long changesBefore = host.viewChanges;

    AllocationScope allocs;
    for (auto _ : state) host.Drag(host.NextPathPoint());
    allocs.Report(state);

    state.counters["changed"] = benchmark::Counter(
        static_cast<double>(host.viewChanges - changesBefore) / static_cast<double>(callbacks),
        benchmark::Counter::kAvgIterations);
    host.Release(host.NextPathPoint());
}

// Walk forward held: one auto-repeat of the forward key.
void BenchKeyRepeat(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_WALK);
    host.KeyDown(KEY_FORWARD);
    for (int i = 0; i < kWarmUpEvents; ++i) host.KeyRepeat();

    AllocationScope allocs;
    for (auto _ : state) host.KeyRepeat();
    allocs.Report(state);
    host.KeyUp(KEY_FORWARD);
}

// One wheel step in examine, alternately towards and away from the scene
// so that the camera stays where it is on average.
void BenchWheel(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    const ZtLPos2f centre(0.5, 0.5);
    double delta = 1.0;
    for (int i = 0; i < kWarmUpEvents; ++i) {
        host.Wheel(centre, delta);
        delta = -delta;
    }

    AllocationScope allocs;
    for (auto _ : state) {
        host.Wheel(centre, delta);
        delta = -delta;
    }
    allocs.Report(state);
}

// A host ray callback that intersects the plane z = 0 (the floor of a
// scene), the cheapest answer a host can give.
int CastPlaneZ0(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
                double* hitDistance, ZtLVec3f* hitNormal, void*)
{
    if (d.GetZ() == 0.0) return 0;
    const double t = -o.z / d.GetZ();
    if (!(t >= 0.0) || t > maxDistance) return 0;
    *hitDistance = t;
    *hitNormal = ZtLVec3f(0.0, 0.0, o.z > 0.0 ? 1.0 : -1.0);
    return 1;
}

// One wheel step of the zoom to the cursor in examine, alternately in and
// out at a point off the view's centre: a fresh clone, the pick (the scene
// box, or the host's ray callback), the step about the picked point, its
// end and deletion.
void BenchWheelToCursor(benchmark::State& state, bool hostRays)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    host.nav.SetCursorCentredZoom(1);
    if (hostRays) host.nav.SetRayCB(&CastPlaneZ0, nullptr);
    const ZtLPos2f pos(0.56, 0.47);
    ZtLPos3f target;
    if (!host.nav.PickPoint(pos, &target)) {
        state.SkipWithError("nothing to pick under the cursor");
        return;
    }
    double delta = 0.5;
    for (int i = 0; i < kWarmUpEvents; ++i) {
        host.Wheel(pos, delta);
        delta = -delta;
    }
    const unsigned long changesBefore = host.viewChanges;

    AllocationScope allocs;
    for (auto _ : state) {
        host.Wheel(pos, delta);
        delta = -delta;
    }
    allocs.Report(state);
    state.counters["changed"] = benchmark::Counter(
        static_cast<double>(host.viewChanges - changesBefore), benchmark::Counter::kAvgIterations);
}

// One MouseDrag of an examine gesture that orbits about the scene point
// picked under the press (the scene box): the same trackball step as
// Host/ExamineDrag, turning about the picked centre.
void BenchOrbitCentreDrag(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    host.nav.SetPickOrbitCentre(1);
    host.Press(host.NextPathPoint());
    if (!host.nav.GetOrbitCentre(nullptr)) {
        state.SkipWithError("the press picked no centre");
        return;
    }
    for (int i = 0; i < kWarmUpEvents; ++i) host.Drag(host.NextPathPoint());
    const unsigned long changesBefore = host.viewChanges;

    AllocationScope allocs;
    for (auto _ : state) host.Drag(host.NextPathPoint());
    allocs.Report(state);

    state.counters["changed"] = benchmark::Counter(
        static_cast<double>(host.viewChanges - changesBefore), benchmark::Counter::kAvgIterations);
    host.Release(host.NextPathPoint());
}

// A host ray callback for a room of two planes: the floor y = 0 and a wall
// z = -4, each seen from the side of the origin, the nearer hit first.
int CastFloorAndWall(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d,
                     double maxDistance, double* hitDistance, ZtLVec3f* hitNormal, void*)
{
    double best = maxDistance;
    int hit = 0;
    if (d.GetY() < 0.0) {
        const double t = -o.y / d.GetY();
        if (t >= 0.0 && t <= best) {
            best = t;
            *hitNormal = ZtLVec3f(0.0, 1.0, 0.0);
            hit = 1;
        }
    }
    if (d.GetZ() < 0.0) {
        const double t = (-4.0 - o.z) / d.GetZ();
        if (t >= 0.0 && t <= best) {
            best = t;
            *hitNormal = ZtLVec3f(0.0, 0.0, 1.0);
            hit = 1;
        }
    }
    if (hit) *hitDistance = best;
    return hit;
}

// One MouseDrag of a walk with collision detection and gravity on, against
// the host's floor and wall: the walk driver's turn and forward step, then
// the cast along the move from the knee (with the slide along the wall once
// it is reached), the cast down for the ground and the fall over the step's
// seconds.
void BenchWalkGravityStep(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_WALK, 20.0);
    ZtNvViewer avatar;
    avatar.SetCollisionDetection(1);
    avatar.SetGravity(1);
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0.0, 1.65, 0.0));
    camera.Align(ZtLVec3f(0.0, 0.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0));
    ZtNvViewPoint vp = host.nav.GetViewPoint();
    vp.SetCamera(camera);
    vp.SetViewer(avatar);
    host.nav.SetViewPoint(vp);
    host.nav.SetRayCB(&CastFloorAndWall, nullptr);
    // Forward and turning as the path goes: the drag points lie above the
    // press, so the walk goes on forward into the wall and along it.
    host.Press(ZtLPos2f(0.5, 0.3));
    for (int i = 0; i < kWarmUpEvents; ++i) host.Drag(host.NextPathPoint());
    const unsigned long changesBefore = host.viewChanges;

    AllocationScope allocs;
    for (auto _ : state) host.Drag(host.NextPathPoint());
    allocs.Report(state);

    state.counters["changed"] = benchmark::Counter(
        static_cast<double>(host.viewChanges - changesBefore), benchmark::Counter::kAvgIterations);
    const ZtLPos3f eye = host.nav.GetViewPoint().GetCamera().GetPosition();
    if (!(eye.z >= -4.0 + 0.3 - 1e-9) || std::fabs(eye.y - 1.65) > 1e-9)
        state.SkipWithError("the walk went through the wall or left the floor");
    host.Release(host.NextPathPoint());
}

// One timer call while an examine orbit spins after a flick.
void BenchSpinTimeEvent(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    host.Press(ZtLPos2f(0.4, 0.5));
    host.Drag(ZtLPos2f(0.45, 0.5));
    host.Drag(ZtLPos2f(0.5, 0.5));
    host.Release(ZtLPos2f(0.55, 0.5));
    if (host.nav.GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) {
        state.SkipWithError("the flick did not start a spin");
        return;
    }
    for (int i = 0; i < kWarmUpEvents; ++i) host.Tick();

    AllocationScope allocs;
    for (auto _ : state) host.Tick();
    allocs.Report(state);
    if (host.nav.GetDriverState() != ZtNvNavDriver::STATE_ANIMATING)
        state.SkipWithError("the spin stopped");
}

// One time event of a running transition between two views of the scene
// (a pan with a turn, a zoom and a change of the field of view), played at
// the host's 60 Hz timer. When a transition ends the next one starts back
// the other way, outside the timing and the allocation count (starting one
// allocates its driver).
void BenchTransitionTimeEvent(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    ZtNvViewPoint ends[2] = {host.nav.GetViewPoint(), host.nav.GetViewPoint()};
    ZtNvCamera* far = ends[1].EditCamera();
    far->SetPosition(ZtLPos3f(-2.5, 0.4, 1.2));
    far->Align(ZtLVec3f(1.0, -0.1, -0.6), ZtLVec3f(0.0, 1.0, 0.0));
    far->SetHeightField(0.5);
    ends[1].SetFocalDistance(2.0);
    int next = 1;
    std::uint64_t restartAllocs = 0;
    auto restart = [&] {
        const std::uint64_t before = ztalloc::Count();
        host.nav.TransitionTo(ends[next], 2.0);
        next = 1 - next;
        restartAllocs += ztalloc::Count() - before;
    };
    restart();
    for (int i = 0; i < kWarmUpEvents; ++i) {
        host.Tick();
        if (!host.nav.IsTransitioning()) restart();
    }

    restartAllocs = 0;
    const std::uint64_t start = ztalloc::Count();
    for (auto _ : state) {
        host.Tick();
        if (!host.nav.IsTransitioning()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(ztalloc::Count() - start - restartAllocs),
                           benchmark::Counter::kAvgIterations);
    if (!host.nav.IsTransitioning()) state.SkipWithError("the transition did not restart");
}

// One timer call while an examine orbit spins after a flick with a
// half-life (SetInertia): the spin slows down and ends by itself, so the
// flick is played again, outside the timing and the allocation count,
// whenever it has ended. A long half-life keeps that rare.
void BenchInertiaSpinTimeEvent(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    host.nav.SetInertia(30.0);
    const auto flick = [&host] {
        host.Press(ZtLPos2f(0.4, 0.5));
        host.Drag(ZtLPos2f(0.45, 0.5));
        host.Drag(ZtLPos2f(0.5, 0.5));
        host.Release(ZtLPos2f(0.55, 0.5));
    };
    flick();
    if (host.nav.GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) {
        state.SkipWithError("the flick did not start a spin");
        return;
    }
    for (int i = 0; i < kWarmUpEvents; ++i) host.Tick();

    const std::uint64_t start = ztalloc::Count();
    std::uint64_t restarts = 0;
    for (auto _ : state) {
        host.Tick();
        if (host.nav.GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) {
            state.PauseTiming();
            const std::uint64_t before = ztalloc::Count();
            flick();
            restarts += ztalloc::Count() - before;
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(ztalloc::Count() - start - restarts),
                           benchmark::Counter::kAvgIterations);
}

// One press and release of button 1 in examine at the same position: the
// dispatcher clones the driver, starts it, ends it and deletes it.
void BenchGestureStartEnd(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    const ZtLPos2f pos(0.6, 0.55);
    for (int i = 0; i < kWarmUpEvents; ++i) {
        host.Press(pos);
        host.Release(pos);
    }

    AllocationScope allocs;
    for (auto _ : state) {
        host.Press(pos);
        host.Release(pos);
    }
    allocs.Report(state);
}

// One TouchMove of a two-finger pinch in examine (the touch bindings): the
// fingers take turns, the first following the cursor path, the second the
// same path a few points behind and offset, so that the pan, the spread and
// the twist all change from event to event.
void BenchPinchMove(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    host.nav.RegisterTouchDrivers();
    const ZtLVec2f offset(0.2, 0.1);
    ZtLPos2f p = host.NextPathPoint();
    host.TouchDown(1, p);
    host.TouchDown(2, p + offset);
    if (host.nav.GetCurrentDriver() != ZtNvTouchDriver::GetPinchDriver()) {
        state.SkipWithError("two fingers did not start the pinch");
        return;
    }
    ZtLPos2f behind = p;
    unsigned int finger = 1;
    auto step = [&] {
        if (finger == 1) {
            behind = p;
            p = host.NextPathPoint();
            host.TouchMove(1, p);
        } else {
            host.TouchMove(2, behind + offset);
        }
        finger = 3 - finger;
    };
    for (int i = 0; i < kWarmUpEvents; ++i) step();
    const unsigned long changesBefore = host.viewChanges;

    AllocationScope allocs;
    for (auto _ : state) step();
    allocs.Report(state);

    state.counters["changed"] = benchmark::Counter(
        static_cast<double>(host.viewChanges - changesBefore), benchmark::Counter::kAvgIterations);
    host.TouchUp(2, behind + offset);
    host.TouchUp(1, p);
}

struct DragCase
{
    const char* name;
    ZtNvTool::Tool tool;
};

const DragCase kDrags[] = {
    {"Host/ExamineDrag", ZtNvTool::TOOL_NAVIGATOR_EXAMINE},
    {"Host/OrbitWorldDrag", ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD},
    {"Host/TurntableDrag", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE},
    {"Host/WalkDrag", ZtNvTool::TOOL_NAVIGATOR_WALK},
    {"Host/FlyDrag", ZtNvTool::TOOL_NAVIGATOR_FLY},
    {"Host/SwivelDrag", ZtNvTool::TOOL_NAVIGATOR_SWIVEL},
    {"Host/PanDrag", ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL},
    {"Host/DollyDrag", ZtNvTool::TOOL_NAVIGATOR_ZOOM},
    {"Host/ZoomBoxDrag", ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX},
};

}  // namespace

void RegisterHostBenchmarks()
{
    for (const DragCase& c : kDrags) {
        const ZtNvTool::Tool tool = c.tool;
        benchmark::RegisterBenchmark(c.name,
                                     [tool](benchmark::State& s) { BenchDrag(s, tool, 1.0, 1); });
    }
    benchmark::RegisterBenchmark("Host/OrbitCentreDrag", BenchOrbitCentreDrag);
    benchmark::RegisterBenchmark("Host/KeyRepeat", BenchKeyRepeat);
    benchmark::RegisterBenchmark("Host/Wheel", BenchWheel);
    benchmark::RegisterBenchmark("Host/WheelToCursor",
                                 [](benchmark::State& s) { BenchWheelToCursor(s, false); });
    benchmark::RegisterBenchmark("Host/WheelToCursorRay",
                                 [](benchmark::State& s) { BenchWheelToCursor(s, true); });
    benchmark::RegisterBenchmark("Host/WalkGravityStep", BenchWalkGravityStep);
    benchmark::RegisterBenchmark("Host/SpinTimeEvent", BenchSpinTimeEvent);
    benchmark::RegisterBenchmark("Host/InertiaSpinTimeEvent", BenchInertiaSpinTimeEvent);
    benchmark::RegisterBenchmark("Host/GestureStartEnd", BenchGestureStartEnd);
    benchmark::RegisterBenchmark("Host/TransitionTimeEvent", BenchTransitionTimeEvent);
    benchmark::RegisterBenchmark("Host/PinchMove", BenchPinchMove);

    // Growth of the examine drag's cost with the number of view-changed
    // callbacks and with the size of the scene.
    for (int callbacks : {8, 64}) {
        const std::string name = "Host/ExamineDrag/callbacks:" + std::to_string(callbacks);
        benchmark::RegisterBenchmark(name.c_str(), [callbacks](benchmark::State& s) {
            BenchDrag(s, ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 1.0, callbacks);
        });
    }
    for (double size : {1e3, 1e6}) {
        const std::string name = "Host/ExamineDrag/box:" + std::to_string(static_cast<long>(size));
        benchmark::RegisterBenchmark(name.c_str(), [size](benchmark::State& s) {
            BenchDrag(s, ZtNvTool::TOOL_NAVIGATOR_EXAMINE, size, 1);
        });
    }
}

}  // namespace ztbench
