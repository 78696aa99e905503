// No mouse driver allocates while it handles drags, its release step or
// time events, the refused steps that put the view back included: this
// executable counts every allocation through the global operator new while
// a gesture of each prototype of the registry runs.
#include "mousedriver_fixture.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "counting_alloc.h"

namespace {

class MouseAllocation : public MouseDriverTest, public ::testing::WithParamInterface<MousePrototype>
{
};

// Point i of a loop round the view's centre that passes over the top of
// the trackball; every seventh point lies far above the view, where the
// dolly refuses to go and the orbit-world driver would turn upside down.
ZtLPos2f Loop(int i)
{
    const double t = 0.15 * i;
    return ZtLPos2f(0.5 + 0.45 * std::cos(t), (i % 7 == 6) ? 3.0 : 0.5 + 0.45 * std::sin(t));
}

TEST_P(MouseAllocation, GestureAllocatesNothingAfterThePress)
{
    nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
    PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
    // A view copied as a whole would have to copy the avatar's name too.
    ZtNvViewer viewer;
    viewer.SetAvatar("an avatar name far too long for any short-string buffer");
    nav.BeginEditing()->SetViewer(viewer);
    nav.EndEditing(0);
    // The engine's snapshot takes its own copy of the name at the next
    // cycle; that is the engine's warm-up, not the driver's.
    nav.BeginEditing();
    nav.EndEditing(0);
    // Modifier bit 0 only changes the gear: the same prototype answers.
    Bind(GetParam().get(), 0);
    Bind(GetParam().get(), 1);

    // The press clones the prototype; everything after it is counted.
    Press(0.5, 0.5, 0.0);
    double at = 0.0;
    bool held = true;
    ztalloc::Tally tally;
    tally.Start();
    for (int i = 0; i < 200; ++i) {
        at += 1.0 / 60.0;
        Move(Loop(i).x, Loop(i).y, at, static_cast<unsigned char>((i / 50) % 2));
        if (i % 3 == 0) Tick(at += 1.0 / 120.0);
        held = held && nav.GetDriverState() == ZtNvNavDriver::STATE_ACTIVE;
    }
    Release(0.6, 0.5, at + 0.01);
    for (int i = 0; i < 20; ++i) Tick(at += 0.02);  // the orbit drivers spin on
    tally.Stop();

    EXPECT_EQ(0u, tally.Allocations());
    EXPECT_TRUE(held);  // the whole loop ran under the same gesture
    EXPECT_GT(viewChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(Registry, MouseAllocation, ::testing::ValuesIn(MousePrototypes()),
                         [](const ::testing::TestParamInfo<MousePrototype>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
