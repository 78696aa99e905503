// Touch gestures and memory: the events of a running gesture allocate
// nothing, and a gesture whose driver cannot be cloned for want of memory
// starts nothing and leaks nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "counting_alloc.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTouchDriver.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUTime.h"

namespace {

double g_clock = 50.0;
double Clock(void*) { return g_clock; }
void CountTimer(void* data) { ++*static_cast<int*>(data); }
void Ignore(ZtUSysError::Severity, const ZtUComponent*, const char*, void*) {}

class TouchMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        ZtUTime::SetClock(&Clock, nullptr);
        ZtUError::SetHandler(&Ignore, nullptr);
        nav.RegisterDrivers(10, 11, 12, 13);
        nav.RegisterTouchDrivers();
        nav.SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav.ViewAll();
        nav.SetNavTimeEventCB(&CountTimer, &timers);
    }
    void TearDown() override
    {
        nav.EndDriver(0.0);
        ZtUError::SetHandler(nullptr, nullptr);
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvNavigator::Terminate();
    }

    ZtNvNavigator nav;
    int timers = 0;
};

TEST_F(TouchMemoryTest, MovesAndTimeEventsOfAGestureDoNotAllocate)
{
    ztalloc::Tally tally;
    // One finger orbits and flicks; the spin runs on time events.
    nav.TouchDown(0, 1, ZtLPos2f(0.4, 0.5), 0.0);
    for (int i = 1; i <= 20; ++i) {
        g_clock += 0.01;
        tally.Start();
        nav.TouchMove(0, 1, ZtLPos2f(0.4 + 0.01 * i, 0.5 + 0.004 * i), 0.0);
        tally.Stop();
    }
    g_clock += 0.01;
    tally.Start();
    nav.TouchUp(0, 1, ZtLPos2f(0.62, 0.59), 0.0);
    tally.Stop();
    ASSERT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    for (int i = 0; i < 10; ++i) {
        g_clock += 1.0 / 60.0;
        tally.Start();
        nav.TimeEvent(0.0);
        tally.Stop();
    }
    // Two fingers pinch, pan and twist.
    nav.TouchDown(0, 1, ZtLPos2f(0.4, 0.5), 0.0);
    nav.TouchDown(0, 2, ZtLPos2f(0.6, 0.5), 0.0);
    ASSERT_EQ(nav.GetCurrentDriver(), ZtNvTouchDriver::GetPinchDriver());
    const ZtNvViewPoint start = nav.GetViewPoint();
    for (int i = 1; i <= 20; ++i) {
        tally.Start();
        nav.TouchMove(0, 1 + i % 2, ZtLPos2f(0.3 + 0.02 * i, 0.5 - 0.01 * i), 0.0);
        tally.Stop();
    }
    EXPECT_NE(nav.GetViewPoint().GetCamera().GetPosition().x, start.GetCamera().GetPosition().x);
    EXPECT_EQ(tally.Allocations(), 0u);
}

TEST_F(TouchMemoryTest, AFingerWhoseDriverCannotBeClonedStartsNothing)
{
    // The one-finger driver clones itself and the mouse driver it plays:
    // refusing either allocation leaves no driver, and the next finger
    // starts one.
    for (std::uint64_t k = 1;; ++k) {
        SCOPED_TRACE(k);
        bool happened = false;
        const ZtNvViewPoint before = nav.GetViewPoint();
        {
            ztalloc::Failure failure(k);
            nav.TouchDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
            nav.TouchMove(0, 1, ZtLPos2f(0.6, 0.5), 0.0);
            happened = failure.Happened();
        }
        if (!happened) {
            EXPECT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_TOUCH);
            break;
        }
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
        EXPECT_EQ(nav.GetViewPoint().GetCamera().GetPosition().x,
                  before.GetCamera().GetPosition().x);
        nav.TouchCancel(0.0);
        ASSERT_LT(k, 10u);
    }
    nav.TouchCancel(0.0);
}

}  // namespace
