// A walk allocates nothing per event: walking drags and key repeats with
// collision, gravity and crouching on, against a host scene of a floor, a
// wall and a step, and the fall after a release in the air, counted
// through the global operator new.
#include "counting_alloc.h"
#include "walk_scene.h"

namespace {

using namespace walktest;

TEST_F(WalkTest, WalkingAndFallingAllocateNothing)
{
    scene.Floor(0.0);
    scene.Wall(ZtLPos3f(0, 0, -4), 0.3, 1.0);
    scene.boxes.push_back(Box{ZtLPos3f(-5, 0, -3), ZtLPos3f(5, 0.2, -1)});
    scene.boxes.push_back(Box{ZtLPos3f(-5, 1.6, -3), ZtLPos3f(5, 3, -2)});
    Place(ZtLPos3f(0, 1, 0), MakeAvatar(COLLIDE | GRAVITY | CROUCH));
    // The press clones the driver; everything after it is counted.
    Press(0.5, 0.5, 100.0);
    double at = 100.0;
    ztalloc::Tally tally;
    tally.Start();
    for (int i = 1; i <= 240; ++i) {
        Move(0.5 + 0.05 * std::sin(0.05 * i), 0.8, at += 1.0 / 120.0);
        if (i % 3 == 0) Tick(at += 1.0 / 240.0);
    }
    tally.Stop();
    const ZtLPos3f walked = Feet();
    // Lifted off the ground and released in the air: the fall goes on.
    nav.EndDriver(0.0);
    ZtNvViewPoint vp = nav.GetViewPoint();
    vp.EditCamera()->SetPosition(Eye() + ZtLVec3f(0, 3, 0));
    nav.SetViewPoint(vp);
    Press(0.5, 0.5, at += 1.0);
    tally.Start();
    Move(0.5, 0.5, at += 0.01);
    Up(0.5, 0.5, at += 0.01);
    const bool animating = nav.GetDriverState() == ZtNvNavDriver::STATE_ANIMATING;
    for (int i = 0; i < 100 && nav.GetDriverState() != ZtNvNavDriver::STATE_NONE; ++i)
        Tick(at += 1.0 / 60.0);
    tally.Stop();
    // The same with the walking keys: turning and walking back, then a
    // release in the air.
    nav.EndDriver(0.0);
    Key(navtest::kLeft, at += 1.0);
    tally.Start();
    for (int i = 0; i < 60; ++i) Repeat(at += 1.0 / 60.0);
    Release(navtest::kLeft, at += 0.01);
    tally.Stop();
    Key(navtest::kBackward, at += 1.0);
    tally.Start();
    for (int i = 0; i < 60; ++i) Repeat(at += 1.0 / 60.0);
    Release(navtest::kBackward, at += 0.01);
    tally.Stop();
    vp = nav.GetViewPoint();
    vp.EditCamera()->SetPosition(Eye() + ZtLVec3f(0, 3, 0));
    nav.SetViewPoint(vp);
    Key(navtest::kLeft, at += 1.0);
    tally.Start();
    Repeat(at += 0.01);
    Release(navtest::kLeft, at += 0.01);
    const bool keyAnimating = nav.GetDriverState() == ZtNvNavDriver::STATE_ANIMATING;
    for (int i = 0; i < 100 && nav.GetDriverState() != ZtNvNavDriver::STATE_NONE; ++i)
        Tick(at += 1.0 / 60.0);
    tally.Stop();

    EXPECT_EQ(0u, tally.Allocations());
    // The walk went forward, met the wall or the step, and the fall landed.
    EXPECT_LT(walked.z, -2.0);
    EXPECT_TRUE(animating);
    EXPECT_TRUE(keyAnimating);
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
    EXPECT_GT(viewChanges, 240);
}

}  // namespace
