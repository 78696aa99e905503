// Regression trace: a long stream of mixed host events through the public
// interface, every navigation tool, both projections and three scene sizes,
// compared as bit patterns against a recorded trace.
//
// Each scenario plays a few hundred events drawn from a fixed generator:
// presses, drags and releases of buttons 1 to 3 with every combination of the
// two modifier bits, held and repeated keys (the four movement keys and an
// unbound one), wheel steps at random positions, time events answering the
// navigator's requests, engine operations (ViewAll, Straighten, projection
// changes, RemoveRoll, tool changes) and host edit cycles around some of
// them. After every event the camera, focal distance, speeds, world-up
// vector, tool, parts and driver state are folded into a 64-bit hash; at the
// end the viewpoint's binary and XML records are folded in as well.
//
// The recorded hashes live in tests/data/golden_trace.txt. They change only
// when a result of the library changes on purpose; then run this test with
// ZTNAV_GOLDEN_WRITE=<path> to write the new file and review why.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

#ifndef ZTNAV_GOLDEN_TRACE_FILE
#error "ZTNAV_GOLDEN_TRACE_FILE must name the recorded trace"
#endif

namespace {

constexpr unsigned short kForward = 'W';
constexpr unsigned short kBackward = 'S';
constexpr unsigned short kLeft = 'A';
constexpr unsigned short kRight = 'D';
constexpr unsigned short kUnbound = 'Q';

// SplitMix64: a small generator with a fixed sequence on every platform.
struct Random
{
    std::uint64_t state;
    explicit Random(std::uint64_t seed)
        : state(seed)
    {
    }
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // In [0, 1), 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

// FNV-1a over bytes.
struct Hash
{
    std::uint64_t value = 0xCBF29CE484222325ull;
    void Bytes(const void* data, std::size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001B3ull;
        }
    }
    void Double(double d) { Bytes(&d, sizeof d); }
    void Int(long long i) { Bytes(&i, sizeof i); }
};

struct Host
{
    double now = 5000.0;
    int requests = 0;
    long long changes = 0;
    static double Clock(void* data) { return static_cast<Host*>(data)->now; }
    static void OnTime(void* data) { ++static_cast<Host*>(data)->requests; }
    static void OnChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        ++static_cast<Host*>(data)->changes;
    }
};

void FoldView(Hash* h, const ZtNvNavigator& nav, const Host& host)
{
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtNvCamera& c = vp.GetCamera();
    const ZtLPos3f& p = c.GetPosition();
    const ZtLRotation3f& r = c.GetRotation();
    h->Double(p.x);
    h->Double(p.y);
    h->Double(p.z);
    for (int i = 0; i < 4; ++i) h->Double(r.GetValue()[i]);
    h->Double(c.GetAspectRatio());
    h->Double(c.GetHeightField());
    h->Double(c.GetNear());
    h->Double(c.GetFar());
    h->Int(c.GetProjection());
    h->Int(static_cast<long long>(vp.GetParts()));
    h->Double(vp.GetFocalDistance());
    h->Double(vp.GetLinearSpeed());
    h->Double(vp.GetAngularSpeed());
    const ZtLUnitVec3f& up = vp.GetWorldUpVector();
    h->Double(up.GetX());
    h->Double(up.GetY());
    h->Double(up.GetZ());
    h->Int(vp.GetTool());
    h->Int(nav.GetDriverState());
    h->Int(nav.GetDriverType());
    h->Int(host.changes);
}

void FoldRecords(Hash* h, const ZtNvViewPoint& vp)
{
    ZtUMemoryWriteStream binary(ZtUQXFileVersion::FILE_VERSION_CURRENT);
    ZtNvViewPoint::WriteContents(&binary, vp);
    h->Bytes(binary.GetData(), binary.GetSize());

    ZtNvViewPoint copy(vp);
    ZtUXMLDOMStream xml(ZtUXMLDOMStream::MODE_WRITE);
    copy.SerialiseXML(&xml);
    ZtUString text;
    xml.SaveToString(&text);
    h->Bytes(text.c_str(), std::strlen(text.c_str()));
}

// One scenario: a navigator on a box of side `size`, the tool and projection
// given, and `events` events from the generator seeded with `seed`.
std::uint64_t RunScenario(ZtNvTool::Tool tool, int ortho, double size, std::uint64_t seed,
                          int events)
{
    Host host;
    ZtUTime::SetClock(&Host::Clock, &host);
    Hash h;
    {
        ZtNvNavigator nav;
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        const double half = 0.5 * size;
        nav.SetAndCalcDefault(ZtLBox3f(-half, -0.3 * half, -half, half, 0.7 * half, half));
        nav.SetNavTimeEventCB(&Host::OnTime, &host);
        nav.AddViewChangedCB(&Host::OnChanged, &host);

        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(1.1 * size, 0.8 * size, 1.7 * size));
        camera.Align(ZtLVec3f(-1.1, -0.8, -1.7), ZtLVec3f(0.0, 1.0, 0.0));
        ZtNvViewPoint vp;
        vp.SetCamera(camera);
        vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
        vp.SetTool(tool);
        nav.SetViewPoint(vp);
        nav.ViewAll();
        if (ortho) nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
        FoldView(&h, nav, host);

        Random rnd(seed);
        int buttonDown = 0;  // the held button, 0 when none
        int keyDown = 0;     // the held key, 0 when none
        int hostCycle = 0;   // events left inside a host edit cycle
        double x = 0.5, y = 0.5;
        for (int i = 0; i < events; ++i) {
            host.now += 1.0 / 240.0 + rnd.Unit() * (1.0 / 30.0);
            const unsigned char mod =
                static_cast<unsigned char>(rnd.Below(8) == 0 ? rnd.Below(4) : 0);
            const double ago = rnd.Below(4) == 0 ? rnd.Unit() * 0.004 : 0.0;
            const int kind = rnd.Below(100);
            if (hostCycle == 0 && rnd.Below(40) == 0) {
                nav.BeginEditing();
                hostCycle = 1 + rnd.Below(4);
            }
            if (host.requests > 0 && kind < 30) {
                --host.requests;
                nav.TimeEvent(ago);
            } else if (kind < 62) {
                // Mouse: a press when none is held, else mostly drags.
                x += (rnd.Unit() - 0.5) * 0.08;
                y += (rnd.Unit() - 0.5) * 0.08;
                if (rnd.Below(50) == 0) x = rnd.Unit() * 1.2 - 0.1;
                if (rnd.Below(50) == 0) y = rnd.Unit() * 1.2 - 0.1;
                const ZtLPos2f pos(x, y);
                if (buttonDown == 0) {
                    if (rnd.Below(3) == 0) {
                        buttonDown = 1 + (rnd.Below(5) == 0 ? 1 + rnd.Below(2) : 0);
                        nav.MouseDown(mod, static_cast<unsigned short>(buttonDown), pos, ago);
                    } else {
                        nav.MouseDrag(mod, pos, ago);
                    }
                } else if (rnd.Below(14) == 0) {
                    nav.MouseUp(mod, static_cast<unsigned short>(buttonDown), pos, ago);
                    buttonDown = 0;
                } else {
                    nav.MouseDrag(mod, pos, ago);
                }
            } else if (kind < 80) {
                static const unsigned short keys[] = {kForward, kBackward, kLeft, kRight, kUnbound};
                if (keyDown == 0) {
                    keyDown = keys[rnd.Below(5)];
                    nav.KeyDown(mod, static_cast<unsigned short>(keyDown), ago);
                } else if (rnd.Below(8) == 0) {
                    nav.KeyUp(mod, static_cast<unsigned short>(keyDown), ago);
                    keyDown = 0;
                } else {
                    nav.KeyDrag(mod, ago);
                }
            } else if (kind < 92) {
                static const double deltas[] = {1.0, -1.0, 2.0, -2.0, 0.5, -3.0};
                const ZtLPos2f pos(rnd.Unit(), rnd.Unit());
                nav.WheelDrag(mod, pos, 0, deltas[rnd.Below(6)], ago);
            } else {
                switch (rnd.Below(9)) {
                case 0: nav.ViewAll(); break;
                case 1: nav.Straighten(); break;
                case 2:
                    nav.ChangeProjection(nav.GetViewPoint().GetCamera().GetProjection() ==
                                                 ZtNvCamera::PROJECTION_PERSP
                                             ? ZtNvCamera::PROJECTION_ORTHO
                                             : ZtNvCamera::PROJECTION_PERSP);
                    break;
                case 3: nav.RemoveRoll(); break;
                case 4: nav.StopAnimation(); break;
                case 5: nav.OrbitRightWorldAngle((rnd.Unit() - 0.5) * 0.7); break;
                case 6: nav.DollyLocal((rnd.Unit() - 0.5) * 2.0); break;
                case 7: nav.SetTool(rnd.Below(2) ? tool : ZtNvTool::TOOL_NAVIGATOR_EXAMINE); break;
                default: nav.TiltWorldAngle((rnd.Unit() - 0.5) * 0.4); break;
                }
            }
            if (hostCycle > 0 && --hostCycle == 0) nav.EndEditing(0);
            FoldView(&h, nav, host);
        }
        if (hostCycle > 0) nav.EndEditing(0);
        // Let an animation run out or stop it, then release what is held.
        for (int i = 0; i < 20 && host.requests > 0; ++i) {
            --host.requests;
            host.now += 1.0 / 60.0;
            nav.TimeEvent(0.0);
            FoldView(&h, nav, host);
        }
        if (buttonDown)
            nav.MouseUp(0, static_cast<unsigned short>(buttonDown), ZtLPos2f(x, y), 0.0);
        if (keyDown) nav.KeyUp(0, static_cast<unsigned short>(keyDown), 0.0);
        nav.EndDriver(0.0);
        FoldView(&h, nav, host);
        FoldRecords(&h, nav.GetViewPoint());
    }
    ZtUTime::SetClock(nullptr, nullptr);
    if (std::getenv("ZTNAV_GOLDEN_STATS"))
        std::printf("tool %d ortho %d size %g: %lld view changes\n", static_cast<int>(tool), ortho,
                    size, host.changes);
    return h.value;
}

std::map<std::string, std::uint64_t> RunAll()
{
    static const ZtNvTool::Tool tools[] = {
        ZtNvTool::TOOL_NAVIGATOR_FIXED,
        ZtNvTool::TOOL_NAVIGATOR_SWIVEL,
        ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
        ZtNvTool::TOOL_NAVIGATOR_WALK,
        ZtNvTool::TOOL_NAVIGATOR_FLY,
        ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,
        ZtNvTool::TOOL_NAVIGATOR_ZOOM,
        ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL,
        ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD,
        ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD,
        ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD,
        ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX,
        ZtNvTool::TOOL_NONE,
    };
    static const double sizes[] = {1.0, 120.0, 3.0e5};
    std::map<std::string, std::uint64_t> result;
    std::uint64_t seed = 1;
    for (ZtNvTool::Tool tool : tools) {
        for (int ortho = 0; ortho < 2; ++ortho) {
            for (double size : sizes) {
                char name[64];
                std::snprintf(name, sizeof name, "tool%d_%s_%g", static_cast<int>(tool),
                              ortho ? "ortho" : "persp", size);
                result[name] = RunScenario(tool, ortho, size, seed++, 1500);
            }
        }
    }
    return result;
}

class GoldenTrace : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZtNvNavigator::Initialise(); }
    static void TearDownTestSuite() { ZtNvNavigator::Terminate(); }
};

TEST_F(GoldenTrace, RunsAreRepeatable)
{
    const auto a = RunScenario(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 120.0, 77, 300);
    const auto b = RunScenario(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 120.0, 77, 300);
    const auto c = RunScenario(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, 120.0, 78, 300);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(GoldenTrace, EveryScenarioMatchesTheRecordedTrace)
{
    const std::map<std::string, std::uint64_t> now = RunAll();

    if (const char* out = std::getenv("ZTNAV_GOLDEN_WRITE")) {
        std::ofstream file(out);
        for (const auto& entry : now) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(entry.second));
            file << entry.first << ' ' << hex << '\n';
        }
        GTEST_SKIP() << "wrote " << now.size() << " scenarios to " << out;
    }

    std::ifstream file(ZTNAV_GOLDEN_TRACE_FILE);
    ASSERT_TRUE(file) << "cannot read " << ZTNAV_GOLDEN_TRACE_FILE;
    std::map<std::string, std::uint64_t> recorded;
    std::string name, hex;
    while (file >> name >> hex) recorded[name] = std::strtoull(hex.c_str(), nullptr, 16);

    ASSERT_EQ(recorded.size(), now.size());
    for (const auto& entry : now) {
        const auto it = recorded.find(entry.first);
        ASSERT_NE(it, recorded.end()) << entry.first << " is not in the recorded trace";
        EXPECT_EQ(it->second, entry.second) << entry.first << " differs from the recorded trace";
    }
}

}  // namespace
