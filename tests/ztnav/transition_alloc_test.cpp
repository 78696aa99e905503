// The time events of a running transition do not allocate, with an avatar
// name too long for any in-place string storage, from a perspective and
// from an orthographic start.
#include <gtest/gtest.h>

#include "ztnav/ZtNvNavigator.h"
#include "ztutil/ZtUTime.h"

#include "counting_alloc.h"

namespace {

// Read through ReadClock once the test installs it, so setting this value moves a transition's
// time on without waiting.
double s_clock = 0.0;
double ReadClock(void*) { return s_clock; }
void CountTimer(void* data) { ++*static_cast<int*>(data); }
void CountChange(ZtNvNavBase*, const ZtNvViewPoint&, void* data) { ++*static_cast<int*>(data); }

ZtNvViewPoint View(const ZtLPos3f& eye, const ZtLVec3f& dir, ZtNvCamera::Projection projection)
{
    ZtNvCamera camera;
    camera.SetPosition(eye);
    camera.Align(dir, ZtLVec3f(0.0, 1.0, 0.0));
    camera.SetProjection(projection);
    // The height field is a length in an orthographic view but an angle in a perspective one, so
    // 4.0 suits only this projection; a perspective camera keeps its default.
    if (projection == ZtNvCamera::PROJECTION_ORTHO) camera.SetHeightField(4.0);
    ZtNvViewPoint vp;
    vp.SetCamera(camera);
    vp.SetFocalDistance(6.0);
    ZtNvViewer viewer;
    viewer.SetAvatar("an avatar whose name is far longer than any small-string buffer");
    vp.SetViewer(viewer);
    return vp;
}

TEST(TransitionAllocation, TimeEventsDoNotAllocate)
{
    ZtNvNavigator::Initialise();
    ZtUTime::SetClock(&ReadClock, nullptr);
    const ZtNvCamera::Projection projections[] = {ZtNvCamera::PROJECTION_PERSP,
                                                  ZtNvCamera::PROJECTION_ORTHO};
    for (ZtNvCamera::Projection projection : projections) {
        int timers = 0, changes = 0;
        // Declared before the navigator's block, as are the counters its callbacks point to, so
        // they outlive it and can be checked after it is gone.
        ztalloc::Tally tally;
        {
            ZtNvNavigator nav;
            nav.SetNavTimeEventCB(&CountTimer, &timers);
            nav.AddViewChangedCB(&CountChange, &changes);
            nav.SetAndCalcDefault(ZtLBox3f(-2, -2, -2, 2, 2, 2));
            nav.SetViewPoint(View(ZtLPos3f(0, 0, 6), ZtLVec3f(0, 0, -1), projection));
            nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
            s_clock = 10.0;
            ASSERT_EQ(nav.TransitionTo(View(ZtLPos3f(20, 5, 3), ZtLVec3f(-1, -0.2, -0.1),
                                            ZtNvCamera::PROJECTION_PERSP),
                                       2.0),
                      1);
            // Drops the view changes the setup reported; timers is not reset, because the request
            // made by TransitionTo belongs to its total.
            changes = 0;
            tally.Start();
            // The last step, i = 99, sets the clock to 11.98, just short of the end at 10.0 + 2.0
            // = 12.0, so the event that finishes the transition stays out of the tally.
            for (int i = 1; i < 100; ++i) {
                s_clock = 10.0 + i * 0.02;
                nav.TimeEvent(0.0);
            }
            tally.Stop();
            EXPECT_EQ(nav.IsTransitioning(), 1);
        }
        EXPECT_EQ(tally.Allocations(), 0u) << projection;
        // One request when the transition starts, plus one from each of the 99 events, as none of
        // them is the last.
        EXPECT_EQ(timers, 100);
        EXPECT_EQ(changes, 99);  // every event moved the view
    }
    ZtUTime::SetClock(nullptr, nullptr);
    ZtNvNavigator::Terminate();
}

}  // namespace
