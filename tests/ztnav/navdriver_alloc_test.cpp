// The dispatcher's per-event path does not allocate: drags, key repeats,
// time events, the handshake (its diagnostics included), lookups and the
// state callback run without a heap allocation once a gesture has started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ztnav/ZtNvNavDriver.h"
#include "ztutil/ZtUError.h"

#include "counting_alloc.h"

namespace {
// Requests a time event on every call; keeps plain counters only.
class QuietMouseDriver : public ZtNvBaseMouseDriver
{
public:
    QuietMouseDriver()
        : ZtNvBaseMouseDriver(STYLE_EXAMINE)
    {
    }
    ZtNvDriver* Clone() override { return new QuietMouseDriver(); }
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { RequestTimeEvent(nav); }
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { RequestTimeEvent(nav); }
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f&, double) override { RequestTimeEvent(nav); }
    void TimeEvent(ZtNvNavDriver* nav, double) override
    {
        CancelTimeEvent(nav);
        CancelTimeEvent(nav);  // posts a diagnostic
        RequestTimeEvent(nav);
    }
};

class QuietKeyDriver : public ZtNvBaseKeyDriver
{
public:
    QuietKeyDriver()
        : ZtNvBaseKeyDriver(STYLE_DOLLY_LOCAL)
    {
    }
    ZtNvDriver* Clone() override { return new QuietKeyDriver(); }
    void KeyDrag(ZtNvNavDriver* nav, double) override { RequestTimeEvent(nav); }
};

void CountTimer(void* data) { ++*static_cast<int*>(data); }
void CountState(ZtNvDriver*, ZtNvNavDriver*, void* data) { ++*static_cast<int*>(data); }
void Silent(ZtUSysError::Severity, const ZtUComponent*, const char*, void* data)
{
    ++*static_cast<int*>(data);
}

TEST(DispatcherAllocation, SteadyStateEventsDoNotAllocate)
{
    QuietMouseDriver mouse;
    QuietKeyDriver key;
    int timers = 0, states = 0, posts = 0;
    ztalloc::Tally tally;
    ZtUError::Handler previous = ZtUError::GetHandler();
    void* previousData = ZtUError::GetHandlerData();
    ZtUError::SetHandler(&Silent, &posts);
    {
        ZtNvNavDriver nav;
        nav.SetNavTimeEventCB(&CountTimer, &timers);
        nav.SetDriverStateCB(&CountState, &states);
        ZtNvDriverTable* table = nav.EditDriverTable(ZtNvTool::PARADIGM_APP);
        table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1, &mouse);
        table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 1, 1, &mouse);
        table->SetDriver(ZtNvNavDriver::DRIVER_KEY, 0, 87, &key);

        // Gesture start clones (one allocation, outside the count).
        nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
        tally.Start();
        for (int i = 0; i < 50; ++i) {
            nav.MouseDrag(0, ZtLPos2f(0.5 + i * 0.001, 0.5), 0.0);
            nav.MouseDrag(1, ZtLPos2f(0.5, 0.5 + i * 0.001), 0.0);  // same driver
            nav.TimeEvent(0.0);
            nav.MouseDown(1, 1, ZtLPos2f(0.6, 0.5), 0.0);  // a repeated press is a drag
            nav.LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1);
            nav.MouseUp(1, 2, ZtLPos2f(0.6, 0.5), 0.0);  // another button: ignored
        }
        tally.Stop();
        // Release: the driver goes on animating.
        nav.MouseUp(1, 1, ZtLPos2f(0.6, 0.5), 0.0);
        ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
        tally.Start();
        for (int i = 0; i < 50; ++i) {
            nav.TimeEvent(0.0);
            nav.MouseDrag(0, ZtLPos2f(0.4, 0.4), 0.0);
        }
        tally.Stop();
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);

        nav.KeyDown(0, 87, 0.0);
        nav.SetNavTimeEventCB(nullptr, nullptr);  // every request now posts
        tally.Start();
        for (int i = 0; i < 50; ++i) {
            nav.KeyDrag(0, 0.0);
            nav.KeyDown(0, 87, 0.0);
        }
        tally.Stop();
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ACTIVE);
    }
    ZtUError::SetHandler(previous, previousData);

    EXPECT_EQ(tally.Allocations(), 0u);
    // The loops did run the handshake and its diagnostics.
    EXPECT_GT(timers, 0);
    EXPECT_GT(posts, 100);
    EXPECT_GT(states, 0);
}

}  // namespace
