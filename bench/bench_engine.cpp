// Engine/* and Records/*: one named engine operation, or one record
// written and read back, in steady state on the host's view.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_host.h"
#include "bench_registry.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace ztbench {

namespace {

// Binary format version the records are written in.
constexpr int kStreamVersion = 120;

// The host's view with every part filled in, an avatar with a short name
// among them: what a host saves as a bookmark.
ZtNvViewPoint FullViewPoint(const Host& host)
{
    ZtNvViewPoint vp = host.nav.GetViewPoint();
    ZtNvViewer viewer = vp.GetViewer();
    viewer.SetAvatar("walker");
    viewer.SetHeight(1.75);
    vp.SetViewer(viewer);
    vp.SetLinearSpeed(0.05);
    vp.SetAngularSpeed(0.7853981633974483);
    vp.SetTiltLimits(-1.2, 1.2);
    vp.SetPreferredFov(0.8);
    vp.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(3));
    return vp;
}

// SetViewPoint, alternately with two views that differ in the camera, so
// that every call replaces the view and notifies.
void BenchSetViewPoint(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    ZtNvViewPoint a = FullViewPoint(host);
    ZtNvViewPoint b = a;
    ZtNvCamera camera = b.GetCamera();
    camera.SetPosition(camera.GetPosition() + ZtLVec3f(0.1, 0.0, 0.0));
    b.SetCamera(camera);
    const ZtNvViewPoint* views[2] = {&a, &b};
    int next = 0;
    for (int i = 0; i < 64; ++i) {
        host.nav.SetViewPoint(*views[next]);
        next ^= 1;
    }

    AllocationScope allocs;
    for (auto _ : state) {
        host.nav.SetViewPoint(*views[next]);
        next ^= 1;
    }
    allocs.Report(state);
}

// ViewAll, alternately for two aspect ratios of the window (the host's
// external aspect ratio, a plain setting), so that every call reframes the
// scene and notifies.
void BenchViewAll(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    const double aspects[2] = {1.0, 1.6};
    int next = 0;
    for (int i = 0; i < 64; ++i) {
        host.nav.SetExternalAspectRatio(aspects[next]);
        host.nav.ViewAll();
        next ^= 1;
    }

    AllocationScope allocs;
    for (auto _ : state) {
        host.nav.SetExternalAspectRatio(aspects[next]);
        host.nav.ViewAll();
        next ^= 1;
    }
    allocs.Report(state);
}

// Perspective to orthographic and back: two ChangeProjection calls, each
// a changed view.
void BenchProjectionRoundTrip(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    for (int i = 0; i < 64; ++i) {
        host.nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
        host.nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    }

    AllocationScope allocs;
    for (auto _ : state) {
        host.nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
        host.nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    }
    allocs.Report(state);
}

// The full viewpoint written to a memory stream and read back into a
// viewpoint; the stream's buffer and the target are reused, as a host
// saving and restoring bookmarks would.
void BenchBinaryViewPoint(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    const ZtNvViewPoint source = FullViewPoint(host);
    ZtNvViewPoint target;
    ZtUMemoryWriteStream out(kStreamVersion);
    for (int i = 0; i < 64; ++i) {
        out.Reset();
        source.Write(&out, ZtNvViewPoint::PART_ALL);
        ZtUMemoryReadStream in(out);
        target.Read(&in, ZtNvViewPoint::PART_ALL);
    }
    if (!(target == source)) {
        state.SkipWithError("the binary record did not read back equal");
        return;
    }

    AllocationScope allocs;
    for (auto _ : state) {
        out.Reset();
        source.Write(&out, ZtNvViewPoint::PART_ALL);
        ZtUMemoryReadStream in(out);
        target.Read(&in, ZtNvViewPoint::PART_ALL);
        benchmark::DoNotOptimize(&target);
    }
    allocs.Report(state);
}

// The full viewpoint written as an XML document to text and read back
// from that text into a viewpoint.
void BenchXmlViewPoint(benchmark::State& state)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    ZtNvViewPoint source = FullViewPoint(host);
    ZtNvViewPoint target;
    ZtUString text;
    auto roundTrip = [&]() {
        {
            ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
            source.SerialiseXML(&out);
            out.SaveToString(&text);
        }
        ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
        in.LoadFromString(text.c_str(), text.GetLength());
        target.SetParts(0);
        target.SerialiseXML(&in);
    };
    for (int i = 0; i < 16; ++i) roundTrip();
    if (!(target == source)) {
        state.SkipWithError("the XML record did not read back equal");
        return;
    }

    AllocationScope allocs;
    for (auto _ : state) {
        roundTrip();
        benchmark::DoNotOptimize(&target);
    }
    allocs.Report(state);
}

}  // namespace

void RegisterEngineBenchmarks()
{
    benchmark::RegisterBenchmark("Engine/SetViewPoint", BenchSetViewPoint);
    benchmark::RegisterBenchmark("Engine/ViewAll", BenchViewAll);
    benchmark::RegisterBenchmark("Engine/ProjectionRoundTrip", BenchProjectionRoundTrip);
}

void RegisterRecordsBenchmarks()
{
    benchmark::RegisterBenchmark("Records/BinaryViewPoint", BenchBinaryViewPoint);
    benchmark::RegisterBenchmark("Records/XmlViewPoint", BenchXmlViewPoint);
}

}  // namespace ztbench
