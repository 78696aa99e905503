// Mouse events whose position or time is not finite never move the view:
// a move carrying one is ignored as if it had not arrived, a release ends
// the gesture without moving, and a press at such a position starts no
// gesture. Run over every prototype of the registry.
#include "mousedriver_fixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

bool IsFinite(const ZtNvCamera& c)
{
    const ZtLPos3f& p = c.GetPosition();
    const ZtLRotation3f& r = c.GetRotation();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::isfinite(r.GetX()) && std::isfinite(r.GetY()) && std::isfinite(r.GetZ()) &&
           std::isfinite(r.GetW()) && std::isfinite(c.GetHeightField()) &&
           std::isfinite(c.GetNear()) && std::isfinite(c.GetFar());
}

class NonFinite : public MouseDriverTest, public ::testing::WithParamInterface<MousePrototype>
{
protected:
    void SetUp() override
    {
        MouseDriverTest::SetUp();
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        Bind(GetParam().get());
        Start();
    }

    void Start() { PlaceCamera(ZtLPos3f(0, 0, 5), 5.0); }

    // Press, one real move, the release 1.5 s later; optionally with
    // unusable moves and time events in between.
    void Gesture(bool withBadEvents)
    {
        Press(0.5, 0.5, 0.0);
        Move(0.7, 0.65, 0.5);
        if (withBadEvents) {
            const ZtNvCamera moved = Camera();
            const int changes = viewChanges;
            Move(0.7, 0.65, 1.0, 0, kNaN);
            Move(0.7, 0.65, 1.0, 0, -kInf);
            Move(0.7, kInf, 1.0);
            Tick(1.0, kNaN);
            Move(kNaN, 0.65, 1.0);
            EXPECT_TRUE(Camera() == moved);
            EXPECT_EQ(changes, viewChanges);
        }
        // Released on the move, so that the orbit drivers go on spinning.
        Release(0.75, 0.7, 2.0);
    }
};

TEST_P(NonFinite, BadMovesAreIgnoredAsIfTheyHadNotArrived)
{
    Gesture(false);
    const ZtNvCamera clean = Camera();
    const ZtNvNavDriver::DriverState cleanState = nav.GetDriverState();
    nav.EndDriver(0.0);

    Start();
    Gesture(true);
    EXPECT_TRUE(Camera() == clean);
    EXPECT_EQ(cleanState, nav.GetDriverState());
    if (cleanState == ZtNvNavDriver::STATE_ANIMATING) {
        Tick(3.0);
        const ZtNvCamera spunBad = Camera();
        nav.EndDriver(0.0);
        Start();
        Gesture(false);
        Tick(3.0);
        EXPECT_TRUE(Camera() == spunBad);
    }
}

TEST_P(NonFinite, PressAtABadPositionStartsNoGesture)
{
    const ZtNvCamera atStart = Camera();
    Press(kNaN, 0.5, 0.0);
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
    Move(0.7, 0.65, 0.5);
    Move(0.3, 0.35, 1.0);
    Release(0.3, 0.35, 2.0);
    EXPECT_TRUE(Camera() == atStart);
    EXPECT_TRUE(IsFinite(Camera()));
}

TEST_P(NonFinite, BadReleaseMovesNothingAndEndsTheGesture)
{
    for (const ZtLVec2f& bad : {ZtLVec2f(kNaN, 0.5), ZtLVec2f(0.5, kInf)}) {
        Start();
        Press(0.5, 0.5, 0.0);
        Move(0.7, 0.65, 0.5);
        const ZtNvCamera moved = Camera();
        Release(bad.x, bad.y, 2.0);
        EXPECT_TRUE(Camera() == moved);
        EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, NonFinite, ::testing::ValuesIn(MousePrototypes()),
                         [](const ::testing::TestParamInfo<MousePrototype>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
