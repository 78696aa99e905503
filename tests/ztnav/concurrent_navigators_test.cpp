// Separate navigators on separate threads: eight threads, each with its own
// navigator, make the process's first RegisterDrivers and RegisterTouchDrivers
// calls at the same moment and then drive random input. Every binding must
// point at the registry's one prototype, and every thread's view must end bit
// for bit as the same input gives on one thread alone. Built with
// ThreadSanitizer (`make test-tsan`) a race on the registries is reported as
// well.
//
// The registries create their prototypes on first use, so the test must be
// the first user of them in its process: it is the only case of this file
// (ctest runs every case in a process of its own anyway).
//
// Time: the kit's clock is one for the whole process (ZtUTime::SetClock
// installs one function that every thread calls, and replacing it while
// navigators run would be a race of its own). The test installs it once,
// before any thread starts; the function returns a moment kept per thread
// (thread_local), which each thread sets from its own script before every
// event. The moments a navigator sees thus depend on its own input only,
// and the single-thread replay sees the same ones, so each result is
// reproducible whatever the interleaving.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "double_bits.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using ztnav_test::Bits;

constexpr int kThreads = 8;
constexpr int kEvents = 20000;
constexpr unsigned short kForward = 'W', kBackward = 'S', kLeft = 'A', kRight = 'D';

thread_local double t_now = 0.0;
double ThreadClock(void*) { return t_now; }

// SplitMix64: the same sequence on every platform and thread.
struct Random
{
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

// FNV-1a over the bit patterns of every intermediate view.
struct Hash
{
    std::uint64_t value = 0xCBF29CE484222325ull;
    void Word(std::uint64_t w)
    {
        for (int i = 0; i < 8; ++i) {
            value ^= (w >> (8 * i)) & 0xFF;
            value *= 0x100000001B3ull;
        }
    }
    void Double(double d) { Word(Bits(d)); }
};

struct Host
{
    int requests = 0;
    long long changes = 0;
    static void OnTime(void* data) { ++static_cast<Host*>(data)->requests; }
    static void OnChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        ++static_cast<Host*>(data)->changes;
    }
};

void Fold(Hash* h, const ZtNvNavigator& nav, const Host& host)
{
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtNvCamera& c = vp.GetCamera();
    h->Double(c.GetPosition().x);
    h->Double(c.GetPosition().y);
    h->Double(c.GetPosition().z);
    for (int i = 0; i < 4; ++i) h->Double(c.GetRotation().GetValue()[i]);
    h->Double(c.GetHeightField());
    h->Double(c.GetNear());
    h->Double(c.GetFar());
    h->Double(vp.GetFocalDistance());
    h->Word(vp.GetParts());
    h->Word(static_cast<std::uint64_t>(nav.GetDriverState()));
    h->Word(static_cast<std::uint64_t>(host.changes));
}

// The binary record of the final view: every part, bit for bit.
std::vector<unsigned char> Record(const ZtNvViewPoint& vp)
{
    ZtUMemoryWriteStream out(ZtUQXFileVersion::FILE_VERSION_CURRENT);
    ZtNvViewPoint::WriteContents(&out, vp);
    return std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetSize());
}

const ZtNvTool::Tool kTools[] = {
    ZtNvTool::TOOL_NAVIGATOR_SWIVEL,       ZtNvTool::TOOL_NAVIGATOR_EXAMINE,
    ZtNvTool::TOOL_NAVIGATOR_WALK,         ZtNvTool::TOOL_NAVIGATOR_FLY,
    ZtNvTool::TOOL_NAVIGATOR_TURNTABLE,    ZtNvTool::TOOL_NAVIGATOR_ZOOM,
    ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL,    ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD,
    ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD,
    ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX,
};
constexpr int kToolCount = sizeof kTools / sizeof kTools[0];

// Every binding the default tables can hold, in a fixed order: each
// paradigm, each driver type with the values RegisterDrivers binds, and the
// four modifier masks.
std::vector<const ZtNvDriver*> Bindings(const ZtNvNavigator& nav)
{
    struct Gesture
    {
        ZtNvNavDriver::DriverType type;
        unsigned short value;
    };
    const Gesture gestures[] = {
        {ZtNvNavDriver::DRIVER_KEY, kForward}, {ZtNvNavDriver::DRIVER_KEY, kBackward},
        {ZtNvNavDriver::DRIVER_KEY, kLeft},    {ZtNvNavDriver::DRIVER_KEY, kRight},
        {ZtNvNavDriver::DRIVER_MOUSE, 1},      {ZtNvNavDriver::DRIVER_MOUSE, 2},
        {ZtNvNavDriver::DRIVER_WHEEL, 0},      {ZtNvNavDriver::DRIVER_TOUCH, 1},
        {ZtNvNavDriver::DRIVER_TOUCH, 2},
    };
    std::vector<const ZtNvDriver*> out;
    for (int p = ZtNvTool::PARADIGM_FIXED; p <= ZtNvTool::PARADIGM_ZOOMBOX; ++p) {
        const ZtNvDriverTable& table = nav.GetDriverTable(static_cast<ZtNvTool::DriverParadigm>(p));
        for (const Gesture& g : gestures)
            for (unsigned char m = 0; m < 4; ++m)
                out.push_back(table.GetDriver(static_cast<unsigned char>(g.type), m, g.value));
    }
    return out;
}

// One thread's input: presses, drags and releases of both buttons, held keys
// with auto-repeats that change the modifier mask while the key is held,
// one and two fingers, wheel steps, time events answering the navigator's requests, tool changes
// and a few engine operations; some events carry an `ago` offset.
struct DriveResult
{
    std::uint64_t trace = 0;            // hash of every intermediate view
    std::vector<unsigned char> record;  // the final view's record
    long long changes = 0;              // view changes reported
};

DriveResult Drive(ZtNvNavigator* nav, std::uint64_t seed)
{
    Host host;
    Random rnd{seed};
    t_now = 5000.0;
    nav->SetAndCalcDefault(ZtLBox3f(-4.0, -1.0, -4.0, 4.0, 3.0, 4.0));
    nav->SetNavTimeEventCB(&Host::OnTime, &host);
    nav->AddViewChangedCB(&Host::OnChanged, &host);
    nav->SetTool(kTools[seed % kToolCount]);
    nav->ViewAll();

    Hash h;
    int button = 0;
    unsigned short key = 0;
    double x = 0.5, y = 0.5;
    int fingers = 0;  // fingers down, ids 1 and 2
    for (int i = 0; i < kEvents; ++i) {
        t_now += 1.0 / 240.0 + rnd.Unit() * (1.0 / 30.0);
        const unsigned char mod = static_cast<unsigned char>(rnd.Below(3) == 0 ? rnd.Below(4) : 0);
        const double ago = rnd.Below(4) == 0 ? rnd.Unit() * 0.004 : 0.0;
        const int kind = rnd.Below(100);
        if (host.requests > 0 && kind < 30) {
            --host.requests;
            nav->TimeEvent(ago);
        } else if (kind < 60) {
            x += (rnd.Unit() - 0.5) * 0.08;
            y += (rnd.Unit() - 0.5) * 0.08;
            const ZtLPos2f pos(x, y);
            if (button == 0 && rnd.Below(3) == 0) {
                button = 1 + rnd.Below(2);
                nav->MouseDown(mod, static_cast<unsigned short>(button), pos, ago);
            } else if (button != 0 && rnd.Below(12) == 0) {
                nav->MouseUp(mod, static_cast<unsigned short>(button), pos, ago);
                button = 0;
            } else {
                nav->MouseDrag(mod, pos, ago);
            }
        } else if (kind < 82) {
            static const unsigned short keys[] = {kForward, kBackward, kLeft, kRight};
            if (key == 0) {
                key = keys[rnd.Below(4)];
                nav->KeyDown(mod, key, ago);
            } else if (rnd.Below(8) == 0) {
                nav->KeyUp(mod, key, ago);
                key = 0;
            } else {
                nav->KeyDrag(mod, ago);
            }
        } else if (kind < 86) {
            // One or two fingers: down, moving, lifting.
            const ZtLPos2f pos(x + 0.1 * rnd.Unit(), y - 0.1 * rnd.Unit());
            const int r = rnd.Below(6);
            if (fingers < 2 && r == 0)
                nav->TouchDown(0, static_cast<unsigned int>(++fingers), pos, ago);
            else if (fingers > 0 && r == 1)
                nav->TouchUp(0, static_cast<unsigned int>(fingers--), pos, ago);
            else if (fingers > 0)
                nav->TouchMove(0, static_cast<unsigned int>(1 + rnd.Below(fingers)), pos, ago);
        } else if (kind < 92) {
            nav->WheelDrag(mod, ZtLPos2f(rnd.Unit(), rnd.Unit()), 0, rnd.Below(2) ? 1.0 : -1.0,
                           ago);
        } else {
            switch (rnd.Below(5)) {
            case 0: nav->SetTool(kTools[rnd.Below(kToolCount)]); break;
            case 1: nav->ViewAll(); break;
            case 2: nav->Straighten(); break;
            case 3:
                nav->ChangeProjection(nav->GetViewPoint().GetCamera().GetProjection() ==
                                              ZtNvCamera::PROJECTION_PERSP
                                          ? ZtNvCamera::PROJECTION_ORTHO
                                          : ZtNvCamera::PROJECTION_PERSP);
                break;
            default: nav->StopAnimation(); break;
            }
        }
        Fold(&h, *nav, host);
    }
    nav->EndDriver(0.0);
    Fold(&h, *nav, host);
    DriveResult run;
    run.trace = h.value;
    run.record = Record(nav->GetViewPoint());
    run.changes = host.changes;
    // The host goes away before the navigator.
    nav->SetNavTimeEventCB(nullptr, nullptr);
    nav->RemoveViewChangedCB(&Host::OnChanged, &host);
    return run;
}

struct Worker
{
    std::uint64_t seed = 0;
    std::vector<const ZtNvDriver*> bindings;
    DriveResult run;
};

class ConcurrentNavigators : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        ZtUTime::SetClock(&ThreadClock, nullptr);
    }
    void TearDown() override
    {
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvNavigator::Terminate();
    }
};

TEST_F(ConcurrentNavigators, FirstRegistrationsShareThePrototypesAndEveryViewReplaysExactly)
{
    Worker workers[kThreads];
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        workers[i].seed = 0x5EED0000u + static_cast<std::uint64_t>(i);
        threads.emplace_back([&waiting, &worker = workers[i]] {
            ZtNvNavigator nav;
            // All eight register at once: none starts before every thread
            // has its navigator.
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
            nav.RegisterTouchDrivers();
            worker.bindings = Bindings(nav);
            worker.run = Drive(&nav, worker.seed);
        });
    }
    for (std::thread& t : threads) t.join();

    // The registry's prototypes, as a navigator registered now binds them.
    ZtNvNavigator reference;
    reference.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    reference.RegisterTouchDrivers();
    const std::vector<const ZtNvDriver*> expected = Bindings(reference);
    int bound = 0;
    for (const ZtNvDriver* d : expected) bound += d != nullptr;
    ASSERT_GT(bound, 100) << "the default tables are bound";

    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(::testing::Message() << "thread " << i);
        const Worker& w = workers[i];
        ASSERT_EQ(w.bindings.size(), expected.size());
        int wrong = 0;
        for (size_t b = 0; b < expected.size(); ++b) wrong += w.bindings[b] != expected[b];
        EXPECT_EQ(wrong, 0) << "bindings that are not the registry's prototype";

        // The same input alone, on this thread.
        ZtNvNavigator alone;
        alone.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        alone.RegisterTouchDrivers();
        const DriveResult replay = Drive(&alone, w.seed);
        EXPECT_GT(w.run.changes, kEvents / 10) << "the input moves the view";
        EXPECT_EQ(w.run.trace, replay.trace) << "an intermediate view differs from the replay";
        EXPECT_TRUE(w.run.record == replay.record) << "the final view differs from the replay";
    }
}

}  // namespace
