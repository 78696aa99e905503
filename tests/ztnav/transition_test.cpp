// Animated transitions: the path between two views, its timing, its exact
// end, interruption, retargeting and the dispatcher's handshake, through the
// navigator's public operations with the test's clock.
#include <functional>
#include <limits>
#include <vector>

#include "navigator_fixture.h"

using namespace navtest;
using ztltest::PosNear;
using ztltest::SameTurn;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kStart = 100.0;  // the clock when a transition starts
const ZtLBox3f kScene(-2, -2, -2, 2, 2, 2);

// The focal point of a view: eye + view direction * focal distance.
ZtLPos3f FocalPoint(const ZtNvViewPoint& vp)
{
    const ZtNvCamera& c = vp.GetCamera();
    return c.GetPosition() + c.ViewDir() * vp.GetFocalDistance();
}

// The height of the picture at the focal point of a perspective view.
double PictureHeight(const ZtNvViewPoint& vp)
{
    return 2.0 * vp.GetFocalDistance() * std::tan(vp.GetCamera().GetHeightField() * 0.5);
}

double QuaternionLength(const ZtLRotation3f& r)
{
    const double* q = r.GetValue();
    return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
}

// The angle of the turn from a to b.
double TurnAngle(const ZtLRotation3f& a, const ZtLRotation3f& b)
{
    const double* p = a.GetValue();
    const double* q = b.GetValue();
    double dot = 0.0;
    for (int i = 0; i < 4; ++i) dot += p[i] * q[i];
    dot = std::fabs(dot) / (QuaternionLength(a) * QuaternionLength(b));
    return 2.0 * std::acos(std::fmin(dot, 1.0));
}

ZtNvViewPoint Ortho(ZtNvViewPoint vp, double height, double preferredFov)
{
    vp.EditCamera()->SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    vp.EditCamera()->SetHeightField(height);
    if (preferredFov > 0.0) vp.SetPreferredFov(preferredFov);
    return vp;
}

ZtNvViewPoint WithFov(ZtNvViewPoint vp, double fov)
{
    vp.EditCamera()->SetHeightField(fov);
    return vp;
}

// The start and the targets the tests fly between.
const ZtNvViewPoint kHome = MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 10.0);

struct Flight
{
    const char* name;
    ZtNvViewPoint start;
    ZtNvViewPoint target;
};

std::vector<Flight> Flights()
{
    return {
        {"pan, turn, roll and a narrower angle", kHome,
         WithFov(MakeView(ZtLPos3f(12, 5, 3), ZtLVec3f(-1, -0.4, -0.3), 0.3, 7.0), 0.5)},
        {"long pan", kHome, MakeView(ZtLPos3f(60, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 10.0)},
        {"pure zoom in", kHome, MakeView(ZtLPos3f(0, 0, 2), ZtLVec3f(0, 0, -1), 0.0, 2.0)},
        {"orthographic start", Ortho(kHome, 6.0, 0.7),
         MakeView(ZtLPos3f(-4, 3, 8), ZtLVec3f(0.4, -0.3, -1), 0.0, 9.0)},
        {"orthographic target", kHome,
         Ortho(MakeView(ZtLPos3f(3, 8, 1), ZtLVec3f(-0.3, -1, -0.1), 0.1, 8.0), 5.0, 0.0)},
    };
}

struct StateCall
{
    ZtNvDriver* driver;
    ZtNvNavDriver::DriverState state;
    ZtNvNavDriver::DriverType type;
};

class TransitionTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        nav.RegisterTouchDrivers();
        nav.SetDriverStateCB(&RecordState, this);
        other.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        other.RegisterTouchDrivers();
        other.SetNavTimeEventCB(&CountRequest, &otherRequests);
    }
    void TearDown() override
    {
        other.EndDriver(0.0);
        NavigatorTest::TearDown();
    }

    // Both navigators at `start` with the examine tool.
    void PrepareBoth(const ZtNvViewPoint& start)
    {
        Prepare(&nav, start, ZtNvTool::TOOL_NAVIGATOR_EXAMINE, kScene);
        Prepare(&other, start, ZtNvTool::TOOL_NAVIGATOR_EXAMINE, kScene);
        states.clear();
        timeRequests = 0;
        otherRequests = 0;
        viewChanges = 0;
    }

    // Starts a transition of nav to `target` at kStart.
    void Fly(const ZtNvViewPoint& target, double duration = 1.0)
    {
        clock = kStart;
        ASSERT_EQ(nav.TransitionTo(target, duration), 1);
    }

    // SetViewPoint on `other` of `target` over the parts of other's view:
    // where a transition from other's view to `target` ends.
    void SetMerged(const ZtNvViewPoint& target)
    {
        ZtNvViewPoint merged = other.GetViewPoint();
        merged.CopyFrom(target, target.GetParts());
        other.SetViewPoint(merged);
    }

    static void RecordState(ZtNvDriver* driver, ZtNvNavDriver* n, void* data)
    {
        static_cast<TransitionTest*>(data)->states.push_back(
            StateCall{driver, n->GetDriverState(), n->GetDriverType()});
    }
    static void CountRequest(void* data) { ++*static_cast<int*>(data); }

    ZtNvNavigator other;
    int otherRequests = 0;
    std::vector<StateCall> states;
};

// The view at a moment depends only on the moment: sampled at 30 Hz and at
// 240 Hz, the two navigators agree wherever both are sampled.
TEST_F(TransitionTest, ViewAtAMomentDoesNotDependOnTheRateOfTimeEvents)
{
    for (const Flight& flight : Flights()) {
        SCOPED_TRACE(flight.name);
        PrepareBoth(flight.start);
        clock = kStart;
        ASSERT_EQ(nav.TransitionTo(flight.target, 1.2), 1);
        ASSERT_EQ(other.TransitionTo(flight.target, 1.2), 1);
        int compared = 0;
        for (int i = 1; i < 288; ++i) {
            clock = kStart + i / 240.0;
            other.TimeEvent(0.0);
            if (i % 8 != 0) continue;
            nav.TimeEvent(0.0);
            const ZtNvCamera& a = nav.GetViewPoint().GetCamera();
            const ZtNvCamera& b = other.GetViewPoint().GetCamera();
            const double scale = ZtLVec3f(a.GetPosition()).Length() + 1.0;
            ASSERT_TRUE(PosNear(a.GetPosition(), b.GetPosition(), 1e-12 * scale)) << i;
            ASSERT_TRUE(SameTurn(a.GetRotation(), b.GetRotation(), 1e-12)) << i;
            ASSERT_NEAR(a.GetHeightField(), b.GetHeightField(), 1e-12 * a.GetHeightField());
            ASSERT_NEAR(nav.GetViewPoint().GetFocalDistance(),
                        other.GetViewPoint().GetFocalDistance(),
                        1e-12 * nav.GetViewPoint().GetFocalDistance());
            ++compared;
        }
        EXPECT_EQ(compared, 35);
        EXPECT_EQ(nav.IsTransitioning(), 1);
        // An event several frames late shows the view of its own moment.
        clock = kStart + 1.0;
        nav.TimeEvent(0.05);
        other.TimeEvent(0.05);
        EXPECT_TRUE(SameView(nav.GetViewPoint(), other.GetViewPoint(), 1e-11));
    }
}

// The last time event sets exactly what SetViewPoint(target) sets, clip
// planes fitted and the parts the target lacks kept from the start, and
// ends the transition.
TEST_F(TransitionTest, EndIsAnExactCopyOfTheTarget)
{
    std::vector<Flight> flights = Flights();
    // A target with only a camera and a tool: the rest is the start's.
    ZtNvViewPoint bare;
    bare.SetCamera(flights[0].target.GetCamera());
    bare.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    bare.SetFocalDistance(4.0);
    flights.push_back({"camera, tool and focal distance only", kHome, bare});
    for (const Flight& flight : flights) {
        SCOPED_TRACE(flight.name);
        PrepareBoth(flight.start);
        Fly(flight.target, 0.5);
        for (double t = 0.1; t < 0.5; t += 0.1) Tick(kStart + t);
        EXPECT_EQ(nav.IsTransitioning(), 1);
        const int requests = timeRequests;
        Tick(kStart + 0.5);
        EXPECT_EQ(timeRequests, requests) << "the last time event asks for no other";
        EXPECT_EQ(nav.IsTransitioning(), 0);
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
        SetMerged(flight.target);
        EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
        EXPECT_EQ(nav.GetViewPoint().GetCamera(), other.GetViewPoint().GetCamera());
    }
}

// A target without a focal distance ends with the depth of the scene box's
// centre along its view (here 8), the distance the path ends at.
TEST_F(TransitionTest, TargetWithoutFocalDistanceEndsAtTheSceneCentreDepth)
{
    ZtNvViewPoint target = MakeView(ZtLPos3f(1, 0, 8), ZtLVec3f(0, 0, -1));
    target.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PrepareBoth(kHome);
    Fly(target, 1.0);
    Tick(kStart + 0.999);
    EXPECT_NEAR(nav.GetViewPoint().GetFocalDistance(), 8.0, 1e-4);
    Tick(kStart + 1.0);
    ASSERT_EQ(nav.IsTransitioning(), 0);
    EXPECT_EQ(nav.GetViewPoint().GetFocalDistance(), 8.0);
    EXPECT_TRUE(nav.GetViewPoint().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
}

// The orientation stays a unit quaternion on the shortest arc: its turns
// from the start and to the target add up to the turn between them, and a
// target given with the negated quaternion (the same rotation) takes the
// same short way, not the long way round.
TEST_F(TransitionTest, OrientationIsUnitAndOnTheShortestArc)
{
    const ZtNvViewPoint target =
        MakeView(ZtLPos3f(10, 0, 0), ZtLVec3f(-1, 0, 0), 0.4, 10.0);  // 90 degrees and a roll
    ZtNvViewPoint negated = target;
    const double* q = target.GetCamera().GetRotation().GetValue();
    negated.EditCamera()->SetRotation(ZtLRotation3f(-q[0], -q[1], -q[2], -q[3]));
    const ZtNvViewPoint panOnly = MakeView(ZtLPos3f(5, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 10.0);
    ZtNvViewPoint panNegated = panOnly;
    const double* p = panOnly.GetCamera().GetRotation().GetValue();
    panNegated.EditCamera()->SetRotation(ZtLRotation3f(-p[0], -p[1], -p[2], -p[3]));

    const ZtLRotation3f& r0 = kHome.GetCamera().GetRotation();
    const ZtNvViewPoint* targets[] = {&target, &negated, &panOnly, &panNegated};
    for (const ZtNvViewPoint* t : targets) {
        PrepareBoth(kHome);
        Fly(*t, 1.0);
        const ZtLRotation3f& r1 = t->GetCamera().GetRotation();
        const double whole = TurnAngle(r0, r1);
        double last = 0.0;
        for (int i = 1; i < 20; ++i) {
            Tick(kStart + i / 20.0);
            const ZtLRotation3f& r = nav.GetViewPoint().GetCamera().GetRotation();
            ASSERT_NEAR(QuaternionLength(r), 1.0, 1e-15) << i;
            const double fromStart = TurnAngle(r0, r);
            ASSERT_NEAR(fromStart + TurnAngle(r, r1), whole, 1e-9) << i;
            ASSERT_GE(fromStart, last - 1e-12) << i;
            last = fromStart;
        }
    }
}

// A pan much longer than the view is wide zooms out on the way (the more
// so with a larger rho), and the focal point moves along the straight line
// between the two.
TEST_F(TransitionTest, LongPanZoomsOutOnTheWay)
{
    const ZtNvViewPoint target = MakeView(ZtLPos3f(80, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 10.0);
    const double w = PictureHeight(kHome);
    double widest[2] = {0.0, 0.0};
    const double rhos[2] = {1.0, 2.0};
    for (int k = 0; k < 2; ++k) {
        PrepareBoth(kHome);
        nav.SetTransitionRho(rhos[k]);
        Fly(target, 1.0);
        for (int i = 1; i < 50; ++i) {
            Tick(kStart + i / 50.0);
            const ZtNvViewPoint& vp = nav.GetViewPoint();
            const ZtLPos3f c = FocalPoint(vp);
            EXPECT_NEAR(c.y, 0.0, 1e-9);
            EXPECT_NEAR(c.z, 0.0, 1e-9);
            widest[k] = std::fmax(widest[k], PictureHeight(vp));
            if (i != 25) continue;
            // Halfway (eased progress 1/2, half the path's length) between
            // two ends of equal width w the path is at the top of its arc,
            // rho^4 (u - u1/2)^2 + w^2 = R^2: midway, at width
            // sqrt(w^2 + rho^4 u1^2 / 4).
            const double r2 = rhos[k] * rhos[k];
            EXPECT_NEAR(c.x, 40.0, 1e-9);
            EXPECT_NEAR(PictureHeight(vp), std::sqrt(w * w + r2 * r2 * 1600.0), 1e-9);
        }
    }
    EXPECT_GT(widest[0], 3.0 * w);
    EXPECT_GT(widest[1], widest[0]);
}

// A transition to the view it starts from changes nothing at any moment,
// not even by rounding, and reports no change.
TEST_F(TransitionTest, ZeroLengthPathChangesNothing)
{
    PrepareBoth(kHome);
    const ZtNvViewPoint before = nav.GetViewPoint();
    Fly(before, 1.0);
    for (int i = 1; i <= 10; ++i) {
        Tick(kStart + i / 10.0);
        ASSERT_TRUE(nav.GetViewPoint().Equals(before, ZtNvViewPoint::PART_ALL)) << i;
    }
    EXPECT_EQ(nav.IsTransitioning(), 0);
    EXPECT_EQ(viewChanges, 0);
}

// An orthographic end stands for the perspective view of the same picture
// size at its focal point (the preferred field of view, else pi/4): the
// first in-between view is that one, and the picture grows or shrinks
// smoothly from there.
TEST_F(TransitionTest, OrthographicStartIsItsPerspectiveEquivalent)
{
    struct Case
    {
        const char* name;
        double preferredFov;
        double expectedFov;
    } const cases[] = {{"preferred angle", 0.7, 0.7}, {"none: a quarter turn", 0.0, kPi / 4}};
    const ZtNvViewPoint target = MakeView(ZtLPos3f(0, 0, 3), ZtLVec3f(0, 0, -1), 0.0, 3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZtNvViewPoint start = Ortho(kHome, 6.0, c.preferredFov);
        PrepareBoth(start);
        Fly(target, 1.0);
        Tick(kStart);  // progress 0
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        EXPECT_EQ(vp.GetCamera().GetProjection(), ZtNvCamera::PROJECTION_PERSP);
        EXPECT_NEAR(vp.GetCamera().GetHeightField(), c.expectedFov, 1e-12);
        EXPECT_NEAR(PictureHeight(vp), 6.0, 1e-12);
        EXPECT_TRUE(PosNear(FocalPoint(vp), ZtLPos3f(0, 0, 0), 1e-12));
        // The same picture as ChangeProjection gives.
        other.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
        EXPECT_TRUE(PosNear(vp.GetCamera().GetPosition(),
                            other.GetViewPoint().GetCamera().GetPosition(), 1e-12));
        double previous = PictureHeight(vp);
        for (int i = 1; i < 10; ++i) {
            Tick(kStart + i / 10.0);
            const double h = PictureHeight(nav.GetViewPoint());
            EXPECT_LT(h, previous);
            previous = h;
        }
    }
}

// The host events that start a gesture end the transition where it is and
// are then dispatched; moves, releases and key repeats leave it running.
TEST_F(TransitionTest, GestureStartsInterruptAndAreDispatched)
{
    const ZtNvViewPoint target = Flights()[0].target;
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavigator&)> event;
        int interrupts;
        ZtNvNavDriver::DriverType typeAfter;
    } const cases[] = {
        {"press", [](ZtNvNavigator& n) { n.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0); }, 1,
         ZtNvNavDriver::DRIVER_MOUSE},
        {"key press", [](ZtNvNavigator& n) { n.KeyDown(0, kForward, 0.0); }, 1,
         ZtNvNavDriver::DRIVER_KEY},
        {"wheel step", [](ZtNvNavigator& n) { n.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 0.5, 0.0); }, 1,
         ZtNvNavDriver::DRIVER_NONE},
        {"finger down", [](ZtNvNavigator& n) { n.TouchDown(0, 7, ZtLPos2f(0.5, 0.5), 0.0); }, 1,
         ZtNvNavDriver::DRIVER_TOUCH},
        {"finger move", [](ZtNvNavigator& n) { n.TouchMove(0, 7, ZtLPos2f(0.4, 0.5), 0.0); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
        {"press of an unbound button",
         [](ZtNvNavigator& n) { n.MouseDown(0, 9, ZtLPos2f(0.5, 0.5), 0.0); }, 1,
         ZtNvNavDriver::DRIVER_NONE},
        {"move", [](ZtNvNavigator& n) { n.MouseDrag(0, ZtLPos2f(0.2, 0.3), 0.0); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
        {"release", [](ZtNvNavigator& n) { n.MouseUp(0, 1, ZtLPos2f(0.2, 0.3), 0.0); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
        {"key repeat", [](ZtNvNavigator& n) { n.KeyDrag(0, 0.0); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
        {"key release", [](ZtNvNavigator& n) { n.KeyUp(0, kForward, 0.0); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
        {"press at a time that is not finite",
         [](ZtNvNavigator& n) { n.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), kNaN); }, 0,
         ZtNvNavDriver::DRIVER_TRANSITION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareBoth(kHome);
        ASSERT_NE(nav.LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0), nullptr);
        Fly(target, 1.0);
        Tick(kStart + 0.4);
        const ZtNvViewPoint between = nav.GetViewPoint();
        other.SetViewPoint(between);
        states.clear();
        clock = kStart + 0.45;
        c.event(nav);
        EXPECT_EQ(nav.IsTransitioning(), c.interrupts ? 0 : 1);
        EXPECT_EQ(nav.GetDriverType(), c.typeAfter);
        if (!c.interrupts) {
            EXPECT_TRUE(states.empty());
            EXPECT_TRUE(nav.GetViewPoint().Equals(between, ZtNvViewPoint::PART_ALL));
            continue;
        }
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states[0].driver, nullptr);
        // Dispatched as on a navigator that was simply at the in-between view.
        c.event(other);
        EXPECT_EQ(nav.GetViewPoint().GetCamera(), other.GetViewPoint().GetCamera());
        // A late timer of the ended transition moves nothing (a held key's
        // driver takes time events of its own).
        if (c.typeAfter == ZtNvNavDriver::DRIVER_KEY) continue;
        const ZtNvViewPoint after = nav.GetViewPoint();
        Tick(kStart + 0.6);
        EXPECT_EQ(nav.GetViewPoint().GetCamera(), after.GetCamera());
    }
}

// Every operation that stops an animation ends a transition; SetViewPoint's
// view wins over the time events that follow.
TEST_F(TransitionTest, StoppingOperationsEndIt)
{
    const ZtNvViewPoint elsewhere = MakeView(ZtLPos3f(3, 3, 3), ZtLVec3f(-1, -1, -1));
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavigator&)> stop;
    } const cases[] = {
        {"SetViewPoint", [&](ZtNvNavigator& n) { n.SetViewPoint(elsewhere); }},
        {"EndDriver", [](ZtNvNavigator& n) { n.EndDriver(0.0); }},
        {"StopAnimation", [](ZtNvNavigator& n) { n.StopAnimation(); }},
        {"SetTool", [](ZtNvNavigator& n) { n.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY); }},
        {"ViewAll", [](ZtNvNavigator& n) { n.ViewAll(); }},
        {"SetDriverAnimationEnabled",
         [](ZtNvNavigator& n) { n.SetDriverAnimationEnabled(0xFFFFFFFFu); }},
        {"Straighten", [](ZtNvNavigator& n) { n.Straighten(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareBoth(kHome);
        Fly(Flights()[0].target, 1.0);
        Tick(kStart + 0.3);
        other.SetViewPoint(nav.GetViewPoint());
        states.clear();
        c.stop(nav);
        c.stop(other);
        EXPECT_EQ(nav.IsTransitioning(), 0);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].driver, nullptr);
        const int requests = timeRequests;
        Tick(kStart + 0.5);
        Tick(kStart + 1.5);
        EXPECT_EQ(timeRequests, requests);
        EXPECT_EQ(nav.GetViewPoint().GetCamera(), other.GetViewPoint().GetCamera());
    }
}

// A transition started during another starts from the in-between view: the
// view does not jump at the switch, and the new one ends on its own target.
TEST_F(TransitionTest, RetargetingStartsFromTheInBetweenView)
{
    const std::vector<Flight> flights = Flights();
    const ZtNvViewPoint& second = flights[4].target;  // orthographic
    PrepareBoth(kHome);
    Fly(flights[0].target, 1.0);
    Tick(kStart + 0.5);
    const ZtNvViewPoint between = nav.GetViewPoint();
    states.clear();
    ASSERT_EQ(nav.TransitionTo(second, 1.0), 1);
    EXPECT_TRUE(nav.GetViewPoint().Equals(between, ZtNvViewPoint::PART_ALL));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].driver, nullptr);
    EXPECT_EQ(states[1].driver, ZtNvNavDriver::GetTransitionDriver());

    Tick(kStart + 0.5);  // progress 0 of the new one
    EXPECT_TRUE(SameView(nav.GetViewPoint(), between, 1e-12));
    Tick(kStart + 0.501);
    const ZtNvCamera& now = nav.GetViewPoint().GetCamera();
    EXPECT_TRUE(PosNear(now.GetPosition(), between.GetCamera().GetPosition(), 1e-3));
    EXPECT_LT(TurnAngle(now.GetRotation(), between.GetCamera().GetRotation()), 1e-3);
    Tick(kStart + 1.5);
    other.SetViewPoint(between);
    SetMerged(second);
    EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
}

// The handshake: the host hears the prototype at the start and null at the
// end, one time event is asked for at a time, the driver type and state say
// transition, animating, whatever the animation mask.
TEST_F(TransitionTest, StateCallbacksAndTimeEventRequests)
{
    PrepareBoth(kHome);
    nav.SetDriverAnimationEnabled(0);
    states.clear();
    Fly(Flights()[1].target, 0.3);
    ZtNvDriver* prototype = ZtNvNavDriver::GetTransitionDriver();
    ASSERT_NE(prototype, nullptr);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].driver, prototype);
    EXPECT_EQ(states[0].state, ZtNvNavDriver::STATE_ANIMATING);
    EXPECT_EQ(states[0].type, ZtNvNavDriver::DRIVER_TRANSITION);
    EXPECT_EQ(nav.GetCurrentDriver(), prototype);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_ANIMATING);
    EXPECT_EQ(timeRequests, 1);
    // The view does not change at the call.
    EXPECT_EQ(viewChanges, 0);

    Tick(kStart + 0.1);
    Tick(kStart + 0.2);
    EXPECT_EQ(timeRequests, 3);
    EXPECT_EQ(states.size(), 1u);
    Tick(kStart + 0.35);
    EXPECT_EQ(timeRequests, 3);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].driver, nullptr);
    EXPECT_EQ(nav.GetCurrentDriver(), nullptr);
    EXPECT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_NONE);
    EXPECT_EQ(viewChanges, 3);
}

// Bad input is refused without any effect, also on a transition already
// running; a duration of 0 sets the target at once; rho keeps its value
// unless given a finite positive one.
TEST_F(TransitionTest, BadInputIsRefused)
{
    ZtNvViewPoint noCamera = Flights()[0].target;
    noCamera.RemovePart(ZtNvViewPoint::PART_CAMERA);
    struct Case
    {
        const char* name;
        double duration;
        const ZtNvViewPoint* target;
    } const cases[] = {
        {"negative", -1.0, &Flights()[0].target},
        {"NaN", kNaN, &Flights()[0].target},
        {"infinite", kInf, &Flights()[0].target},
        {"minus infinity", -kInf, &Flights()[0].target},
        {"no camera", 1.0, &noCamera},
    };
    PrepareBoth(kHome);
    for (int running = 0; running < 2; ++running) {
        if (running) {
            Fly(Flights()[1].target, 1.0);
            Tick(kStart + 0.2);
        }
        const ZtNvViewPoint before = nav.GetViewPoint();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            states.clear();
            const int requests = timeRequests;
            const int changes = viewChanges;
            EXPECT_EQ(nav.TransitionTo(*c.target, c.duration), 0);
            if (c.target != &noCamera) {
                EXPECT_EQ(nav.TransitionViewAll(c.duration), 0);
            }
            EXPECT_TRUE(states.empty());
            EXPECT_EQ(timeRequests, requests);
            EXPECT_EQ(viewChanges, changes);
            EXPECT_EQ(nav.IsTransitioning(), running);
            EXPECT_TRUE(nav.GetViewPoint().Equals(before, ZtNvViewPoint::PART_ALL));
        }
    }

    const double rho = nav.GetTransitionRho();
    EXPECT_DOUBLE_EQ(rho, std::sqrt(2.0));
    for (double bad : {0.0, -1.0, kNaN, kInf}) nav.SetTransitionRho(bad);
    EXPECT_EQ(nav.GetTransitionRho(), rho);
    nav.SetTransitionRho(0.5);
    EXPECT_EQ(nav.GetTransitionRho(), 0.5);

    // Duration 0: SetViewPoint, ending the running transition.
    EXPECT_EQ(nav.TransitionTo(Flights()[4].target, 0.0), 1);
    EXPECT_EQ(nav.IsTransitioning(), 0);
    other.SetViewPoint(Flights()[4].target);
    EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
}

// Without a time-event function the transition could never go on: the
// target is set at once.
TEST_F(TransitionTest, WithoutATimerTheTargetIsSetAtOnce)
{
    PrepareBoth(kHome);
    nav.SetNavTimeEventCB(nullptr, nullptr);
    EXPECT_EQ(nav.TransitionTo(Flights()[0].target, 1.0), 1);
    EXPECT_EQ(nav.IsTransitioning(), 0);
    EXPECT_TRUE(states.empty());
    other.SetViewPoint(Flights()[0].target);
    EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
}

// TransitionViewAll flies to what ViewAll gives, without changing anything
// at the call; with duration 0 it is ViewAll.
TEST_F(TransitionTest, ViewAllTransitionEndsOnViewAll)
{
    for (double duration : {0.0, 0.5}) {
        SCOPED_TRACE(duration);
        const ZtNvViewPoint start = MakeView(ZtLPos3f(30, 4, 2), ZtLVec3f(-1, -0.2, 0.1), 0.2, 3.0);
        PrepareBoth(start);
        const ZtNvViewPoint before = nav.GetViewPoint();
        other.ViewAll();
        clock = kStart;
        ASSERT_EQ(nav.TransitionViewAll(duration), 1);
        if (duration > 0.0) {
            EXPECT_EQ(viewChanges, 0);
            EXPECT_TRUE(nav.GetViewPoint().Equals(before, ZtNvViewPoint::PART_ALL));
            Tick(kStart + 0.25);
            EXPECT_EQ(nav.IsTransitioning(), 1);
            Tick(kStart + 0.5);
        }
        EXPECT_EQ(nav.IsTransitioning(), 0);
        EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
    }
}

// A host callback that stops or retargets the transition from inside one of
// its own time events: the running step finishes without touching the ended
// instance, and the navigator goes on with what the host asked for.
struct Reentry
{
    ZtNvNavigator* nav = nullptr;
    const ZtNvViewPoint* retarget = nullptr;
    int armed = 0;
    static void OnChange(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        Reentry* r = static_cast<Reentry*>(data);
        if (!r->armed) return;
        r->armed = 0;
        if (r->retarget)
            r->nav->TransitionTo(*r->retarget, 1.0);
        else
            r->nav->StopAnimation();
    }
};

TEST_F(TransitionTest, HostCallbackMayEndOrRetargetDuringATimeEvent)
{
    const std::vector<Flight> flights = Flights();
    for (int retarget = 0; retarget < 2; ++retarget) {
        SCOPED_TRACE(retarget ? "retarget" : "stop");
        PrepareBoth(kHome);
        Reentry reentry;
        reentry.nav = &nav;
        reentry.retarget = retarget ? &flights[1].target : nullptr;
        nav.AddViewChangedCB(&Reentry::OnChange, &reentry);
        Fly(flights[0].target, 1.0);
        Tick(kStart + 0.2);
        reentry.armed = 1;
        const int requests = timeRequests;
        Tick(kStart + 0.4);
        const ZtNvViewPoint between = nav.GetViewPoint();
        EXPECT_EQ(nav.IsTransitioning(), retarget);
        EXPECT_EQ(timeRequests, requests + retarget);
        if (retarget) {
            Tick(kStart + 1.4);
            EXPECT_EQ(nav.IsTransitioning(), 0);
            other.SetViewPoint(between);
            SetMerged(flights[1].target);
            EXPECT_TRUE(nav.GetViewPoint().Equals(other.GetViewPoint(), ZtNvViewPoint::PART_ALL));
        } else {
            Tick(kStart + 0.6);
            EXPECT_TRUE(nav.GetViewPoint().Equals(between, ZtNvViewPoint::PART_ALL));
        }
        nav.RemoveViewChangedCB(&Reentry::OnChange, &reentry);
    }
}

// An input event the host sends from its state callback while TransitionTo
// ends the held gesture is dropped as re-entrant: nothing starts underneath
// the transition, which then runs as usual.
TEST_F(TransitionTest, InputFromTheStateCallbackWhileStartingIsDropped)
{
    struct Host
    {
        ZtNvNavigator* nav;
        int presses = 0;
        int otherStarts = 0;
        static void OnState(ZtNvDriver* driver, ZtNvNavDriver*, void* data)
        {
            Host* h = static_cast<Host*>(data);
            if (driver && driver != ZtNvNavDriver::GetTransitionDriver()) ++h->otherStarts;
            if (driver || h->presses++ > 0) return;
            h->nav->KeyDown(0, kForward, 0.0);
        }
    } host{&nav};
    PrepareBoth(kHome);
    clock = kStart - 0.5;
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    ASSERT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_MOUSE);
    nav.SetDriverStateCB(&Host::OnState, &host);
    Fly(Flights()[0].target, 1.0);
    EXPECT_EQ(host.presses, 1);
    EXPECT_EQ(host.otherStarts, 0);
    EXPECT_EQ(nav.GetDriverType(), ZtNvNavDriver::DRIVER_TRANSITION);
    EXPECT_EQ(nav.GetCurrentDriver(), ZtNvNavDriver::GetTransitionDriver());
    Tick(kStart + 1.0);
    EXPECT_EQ(nav.IsTransitioning(), 0);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
}

}  // namespace
