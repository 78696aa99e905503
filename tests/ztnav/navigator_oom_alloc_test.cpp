// Memory exhaustion in a host session: every allocation of a scenario that
// binds the default drivers, frames the scene, adds view-changed callbacks,
// drags, spins, steps the wheel, holds a key, writes and reads both record
// kinds of the view and sets and undoes viewpoints with long avatar names
// is refused in turn (k = 1, 2, ... until a run no longer reaches the k-th).
// No exception may leave a call, no edit cycle may stay open after one, the
// callback lists stay paired (a callback whose registration failed is
// never called and cannot be removed; every other one is called with its
// own data), and every view change after the refusal is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "counting_alloc.h"
#include "failure_steps.h"
#include "posted_errors.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using ztnav_test::FailureSteps;
using ztnav_test::PostedErrors;

const unsigned short kForward = 10, kBackward = 11, kLeft = 12, kRight = 13;

// Names longer than any inline buffer, so that every copy of a view that
// holds one with another name allocates.
const std::string kAvatarA = std::string(120, 'a');
const std::string kAvatarB = std::string(140, 'b');

double g_now = 100.0;
double TestClock(void*) { return g_now; }

// What the host's callbacks saw; plain counters, so that they allocate
// nothing while a failure is armed.
struct Host
{
    int changes = 0;       // calls of the first view-changed callback
    int extraChanges = 0;  // calls of the one added during the scenario
    int wrongData = 0;     // calls that got another callback's data
    int timeRequests = 0;
};

// The data pointers are distinct markers: each callback checks it gets its
// own.
Host g_host;
int g_firstMarker = 0;
int g_extraMarker = 0;
// Set for one step: the first callback stops the animation whose step
// changed the view, so that the spinning driver is ended inside its own
// call (and deleted only when that call returns).
bool g_stopOnChange = false;

void OnChanged(ZtNvNavBase* engine, const ZtNvViewPoint&, void* data)
{
    ++g_host.changes;
    if (data != &g_firstMarker) ++g_host.wrongData;
    if (g_stopOnChange) engine->StopAnimation();
}

void OnExtraChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    ++g_host.extraChanges;
    if (data != &g_extraMarker) ++g_host.wrongData;
}

void OnTimeRequest(void*) { ++g_host.timeRequests; }

// A hash of what a host renders (the camera, the focal distance and the
// parts), taken without allocating, to tell whether a step changed the
// view.
std::uint64_t ViewHash(const ZtNvViewPoint& vp)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    const ZtNvCamera& c = vp.GetCamera();
    mix(c.GetPosition().x);
    mix(c.GetPosition().y);
    mix(c.GetPosition().z);
    for (int i = 0; i < 4; ++i) mix(c.GetRotation().GetValue()[i]);
    mix(c.GetHeightField());
    mix(c.GetNear());
    mix(c.GetFar());
    mix(vp.GetFocalDistance());
    mix(static_cast<double>(vp.GetParts()));
    mix(static_cast<double>(vp.GetTool()));
    return h;
}

ZtNvViewPoint WithAvatar(ZtNvViewPoint vp, const std::string& name)
{
    ZtNvViewer viewer = vp.GetViewer();
    viewer.SetAvatar(name.c_str());
    vp.SetViewer(viewer);
    return vp;
}

// Per step, beside FailureSteps' record: whether a cycle was left open, and
// whether the view changed without the first callback hearing of it.
struct StepLog
{
    static constexpr int kMax = 64;
    int editing[kMax] = {};
    int unreported[kMax] = {};
    int states[kMax] = {};  // the driver state after the step
    int count = 0;
    int stopStep = -1;  // the step whose callback stops the spin
};

struct Session
{
    ZtNvNavigator nav;
    ZtNvViewPoint savedA;  // views with long avatar names, made with memory
    ZtNvViewPoint savedB;
    ZtNvViewPoint binaryRead;
    ZtNvViewPoint xmlRead;
    ZtUString text;

    Session()
    {
        nav.SetNavTimeEventCB(&OnTimeRequest, nullptr);
        nav.AddViewChangedCB(&OnChanged, &g_firstMarker);
    }
};

// The host session; every call is one step. `steps` records exceptions,
// refusals and posted errors, `log` open cycles and unreported changes.
void Scenario(Session* s, FailureSteps* steps, StepLog* log)
{
    ZtNvNavigator& nav = s->nav;
    auto step = [&](auto call) {
        const std::uint64_t before = ViewHash(nav.GetViewPoint());
        const int heard = g_host.changes;
        steps->Run(call);
        if (log->count < StepLog::kMax) {
            log->editing[log->count] = nav.IsEditing();
            log->unreported[log->count] =
                ViewHash(nav.GetViewPoint()) != before && g_host.changes == heard;
            log->states[log->count] = nav.GetDriverState();
        }
        ++log->count;
    };
    const ZtLPos2f centre(0.5, 0.5);

    step([&] { nav.RegisterDrivers(kForward, kBackward, kLeft, kRight); });
    step([&] { nav.SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0)); });
    step([&] { nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE); });
    step([&] { nav.ViewAll(); });
    step([&] { nav.AddViewChangedCB(&OnExtraChanged, &g_extraMarker); });
    // A drag let go while moving: a spin, kept alive by time events.
    step([&] { nav.MouseDown(0, 1, centre, 0.0); });
    step([&] {
        g_now += 0.02;
        nav.MouseDrag(0, ZtLPos2f(0.55, 0.52), 0.0);
    });
    step([&] {
        g_now += 0.02;
        nav.MouseDrag(0, ZtLPos2f(0.62, 0.55), 0.0);
    });
    step([&] { nav.MouseUp(0, 1, ZtLPos2f(0.62, 0.55), 0.0); });
    step([&] {
        g_now += 0.02;
        nav.TimeEvent(0.0);
    });
    log->stopStep = log->count;
    step([&] {
        g_now += 0.02;
        g_stopOnChange = true;
        nav.TimeEvent(0.0);
        g_stopOnChange = false;
    });
    step([&] { nav.StopAnimation(); });
    step([&] { nav.WheelDrag(0, centre, 0, 1.0, 0.0); });
    // A held key.
    step([&] { nav.KeyDown(0, kForward, 0.0); });
    step([&] {
        g_now += 0.05;
        nav.TimeEvent(0.0);
    });
    step([&] {
        g_now += 0.05;
        nav.KeyDrag(0, 0.0);
    });
    step([&] { nav.KeyUp(0, kForward, 0.0); });
    // Both records of the current view, written and read back.
    step([&] {
        ZtUMemoryWriteStream out(120);
        ZtNvViewPoint::WriteContents(&out, nav.GetViewPoint());
        ZtUMemoryReadStream in(out.GetData(), out.GetSize(), 120);
        ZtNvViewPoint::ReadContents(&in, &s->binaryRead);
    });
    step([&] {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        ZtNvViewPoint written = nav.GetViewPoint();
        written.SerialiseXML(&out);
        out.SaveToString(&s->text);
        ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
        in.LoadFromString(s->text.GetString(), s->text.GetLength());
        s->xmlRead.SerialiseXML(&in);
    });
    // Viewpoints with new avatar names, and undoing them.
    step([&] { nav.SetViewPoint(s->savedA); });
    step([&] { nav.SetViewPoint(s->savedB); });
    step([&] { nav.SetViewPoint(nav.GetLastView()); });
    step([&] { nav.OrbitRightLocalAngle(0.1); });
    step([&] { nav.SetViewPoint(nav.GetLastView()); });
    step([&] { nav.DollyLocalDist(0.25); });
}

// A fresh session, its saved views made with memory.
void Prepare(Session* s)
{
    g_host = Host();
    g_now = 100.0;
    s->savedA = WithAvatar(s->nav.GetViewPoint(), kAvatarA);
    s->savedB = WithAvatar(s->nav.GetViewPoint(), kAvatarB);
}

TEST(NavigatorMemoryExhaustion, EveryRefusedAllocationIsSurvivedAndEveryChangeReported)
{
    ZtNvNavigator::Initialise();
    ZtUTime::SetClock(&TestClock, nullptr);

    // The refusals first, so that the registries' prototypes are created
    // (and refused) inside the scenario's first runs.
    int stepCount = -1;
    std::uint64_t runs = 0;
    for (std::uint64_t k = 1;; ++k) {
        Session s;
        Prepare(&s);
        PostedErrors posted;
        FailureSteps steps(&posted);
        StepLog log;
        {
            ztalloc::Failure failure(k);
            Scenario(&s, &steps, &log);
            failure.Stop();
            if (!failure.Happened()) break;
        }
        ++runs;
        SCOPED_TRACE(testing::Message() << "allocation " << k << " refused");
        if (stepCount < 0) stepCount = log.count;
        ASSERT_EQ(log.count, stepCount);
        ASSERT_LE(stepCount, StepLog::kMax);

        // The step that met the refusal (which survived it with the full
        // result, or posted the failure), and every step after it, which
        // reported each change it made.
        int faulted = -1;
        for (int i = 0; i < stepCount && faulted < 0; ++i)
            if (steps[i].refused) faulted = i;
        ASSERT_GE(faulted, 0);
        for (int i = 0; i < stepCount; ++i) {
            EXPECT_FALSE(steps[i].escaped) << "step " << i;
            EXPECT_EQ(log.editing[i], 0) << "step " << i;
            if (i > faulted) {
                EXPECT_EQ(log.unreported[i], 0) << "step " << i;
            }
            if (!steps[i].refused) {
                EXPECT_EQ(steps[i].errors, 0) << "step " << i;
            }
        }
        EXPECT_EQ(g_host.wrongData, 0);

        // With memory again: the lists are paired. The extra callback was
        // called only when its registration held, it can be removed exactly
        // then, and every change is reported once to each callback.
        const int extraAdded = s.nav.RemoveViewChangedCB(&OnExtraChanged, &g_extraMarker);
        if (!extraAdded) {
            EXPECT_EQ(g_host.extraChanges, 0);
        }
        s.nav.AddViewChangedCB(&OnExtraChanged, &g_extraMarker);
        const int changes = g_host.changes, extra = g_host.extraChanges;
        s.nav.OrbitRightLocalAngle(0.2);
        s.nav.SetViewPoint(s.nav.GetLastView());
        s.nav.DollyLocalDist(0.1);
        EXPECT_EQ(g_host.changes - changes, 3);
        EXPECT_EQ(g_host.extraChanges - extra, 3);
        EXPECT_EQ(g_host.wrongData, 0);
        EXPECT_EQ(s.nav.IsEditing(), 0);
    }
    // More runs than steps: every step allocates in some run.
    EXPECT_GT(runs, static_cast<std::uint64_t>(stepCount));

    // With memory the session posts nothing and reports every change.
    Session s;
    Prepare(&s);
    PostedErrors posted;
    FailureSteps steps(&posted);
    StepLog log;
    Scenario(&s, &steps, &log);
    EXPECT_EQ(log.count, stepCount);
    EXPECT_EQ(posted.Count(), 0);
    for (int i = 0; i < log.count && i < StepLog::kMax; ++i) {
        EXPECT_FALSE(steps[i].escaped) << "step " << i;
        EXPECT_EQ(log.unreported[i], 0) << "step " << i;
    }
    EXPECT_GT(g_host.extraChanges, 0);
    EXPECT_EQ(g_host.wrongData, 0);
    // The spin was running when the callback stopped it from inside its
    // own step.
    ASSERT_GT(log.stopStep, 0);
    EXPECT_EQ(log.states[log.stopStep - 1], ZtNvNavDriver::STATE_ANIMATING);
    EXPECT_EQ(log.states[log.stopStep], ZtNvNavDriver::STATE_NONE);

    ZtUTime::SetClock(nullptr, nullptr);
    ZtNvNavigator::Terminate();
}

// Copies of an engine: the copy and the assigned target hold both
// callback lists or neither, and each callback they hold is called with its
// own data.
int g_copyCalls[3] = {};
int g_copyMarkers[3] = {};

void OnCopyChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    for (int i = 0; i < 3; ++i)
        if (data == &g_copyMarkers[i]) ++g_copyCalls[i];
}

TEST(EngineMemoryExhaustion, CopiesHoldBothCallbackListsOrNeither)
{
    ZtNvNavBase source;
    for (int& marker : g_copyMarkers) source.AddViewChangedCB(&OnCopyChanged, &marker);
    std::uint64_t runs = 0;
    for (std::uint64_t k = 1;; ++k) {
        PostedErrors posted;
        FailureSteps steps(&posted);
        ZtNvNavBase assigned;
        assigned.AddViewChangedCB(&OnCopyChanged, &g_copyMarkers[0]);
        ZtNvNavBase* copied = nullptr;
        {
            ztalloc::Failure failure(k);
            // The copy itself is made with memory only if the refusal
            // falls elsewhere: its object is the host's allocation.
            steps.Run([&] { copied = new (std::nothrow) ZtNvNavBase(source); });
            steps.Run([&] { assigned = source; });
            failure.Stop();
            if (!failure.Happened()) {
                delete copied;
                break;
            }
        }
        ++runs;
        SCOPED_TRACE(testing::Message() << "allocation " << k << " refused");
        EXPECT_FALSE(steps[0].escaped);
        EXPECT_FALSE(steps[1].escaped);
        for (ZtNvNavBase* engine : {copied, &assigned}) {
            if (!engine) continue;
            for (int& calls : g_copyCalls) calls = 0;
            engine->OrbitRightLocalAngle(0.1);
            const int held = g_copyCalls[0];
            EXPECT_TRUE(held == 0 || held == 1);
            // All three or none, each once.
            EXPECT_EQ(g_copyCalls[1], held);
            EXPECT_EQ(g_copyCalls[2], held);
            if (!held) {
                EXPECT_GT(posted.Errors(), 0);
            }
        }
        delete copied;
    }
    EXPECT_GT(runs, 0u);
}

}  // namespace
