// Key drivers through the navigator's host events: every configured
// prototype against the engine motion it should call, the total motion of a
// hold however its steps are spread, the modifier gear, and events whose
// time is unusable.
#include <functional>
#include <limits>
#include <set>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

typedef ZtNvBaseKeyDriver* (*Getter)();
typedef void (ZtNvNavBase::*Motion)(double);

struct KeyDriverCase
{
    const char* name;
    Getter getter;
    ZtNvDriver::Style style;
    Motion motion;
    double factor;
    double modFactor;
};

const KeyDriverCase kKeyDrivers[] = {
    {"TiltLocalForward", &ZtNvKeyDriver::GetTiltLocalForwardDriver, ZtNvDriver::STYLE_TILT_LOCAL,
     &ZtNvNavBase::TiltLocal, 1.0, 2.5},
    {"TiltLocalBackward", &ZtNvKeyDriver::GetTiltLocalBackwardDriver, ZtNvDriver::STYLE_TILT_LOCAL,
     &ZtNvNavBase::TiltLocal, -1.0, -2.5},
    {"TiltWorldForward", &ZtNvKeyDriver::GetTiltWorldForwardDriver, ZtNvDriver::STYLE_TILT_WORLD,
     &ZtNvNavBase::TiltWorld, 1.0, 2.5},
    {"TiltWorldBackward", &ZtNvKeyDriver::GetTiltWorldBackwardDriver, ZtNvDriver::STYLE_TILT_WORLD,
     &ZtNvNavBase::TiltWorld, -1.0, -2.5},
    {"RotateLocalLeft", &ZtNvKeyDriver::GetRotateLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
     &ZtNvNavBase::RotateLocal, 1.0, 2.5},
    {"RotateLocalRight", &ZtNvKeyDriver::GetRotateLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
     &ZtNvNavBase::RotateLocal, -1.0, -2.5},
    {"RollLocalLeft", &ZtNvKeyDriver::GetRollLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
     &ZtNvNavBase::RollLocal, 1.0, 2.5},
    {"RollLocalRight", &ZtNvKeyDriver::GetRollLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
     &ZtNvNavBase::RollLocal, -1.0, -2.5},
    {"DollyWorldForward", &ZtNvKeyDriver::GetDollyWorldForwardDriver, ZtNvDriver::STYLE_DOLLY_WORLD,
     &ZtNvNavBase::DollyWorld, 1.0, 2.5},
    {"DollyWorldBackward", &ZtNvKeyDriver::GetDollyWorldBackwardDriver,
     ZtNvDriver::STYLE_DOLLY_WORLD, &ZtNvNavBase::DollyWorld, -1.0, -2.5},
    {"RotateWorldLeft", &ZtNvKeyDriver::GetRotateWorldLeftDriver, ZtNvDriver::STYLE_ROTATE_WORLD,
     &ZtNvNavBase::RotateWorld, 1.0, 2.5},
    {"RotateWorldRight", &ZtNvKeyDriver::GetRotateWorldRightDriver, ZtNvDriver::STYLE_ROTATE_WORLD,
     &ZtNvNavBase::RotateWorld, -1.0, -2.5},
    {"PanUpWorldForward", &ZtNvKeyDriver::GetPanUpWorldForwardDriver, ZtNvDriver::STYLE_PAN_WORLD,
     &ZtNvNavBase::PanUpWorld, 1.0, 2.5},
    {"PanUpWorldBackward", &ZtNvKeyDriver::GetPanUpWorldBackwardDriver, ZtNvDriver::STYLE_PAN_WORLD,
     &ZtNvNavBase::PanUpWorld, -1.0, -2.5},
    {"PanRightWorldLeft", &ZtNvKeyDriver::GetPanRightWorldLeftDriver, ZtNvDriver::STYLE_PAN_WORLD,
     &ZtNvNavBase::PanRightWorld, -1.0, -2.5},
    {"PanRightWorldRight", &ZtNvKeyDriver::GetPanRightWorldRightDriver, ZtNvDriver::STYLE_PAN_WORLD,
     &ZtNvNavBase::PanRightWorld, 1.0, 2.5},
    {"OrbitUpLocalForward", &ZtNvKeyDriver::GetOrbitUpLocalForwardDriver,
     ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, -1.0, -2.5},
    {"OrbitUpLocalBackward", &ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver,
     ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, 1.0, 2.5},
    {"OrbitRightLocalLeft", &ZtNvKeyDriver::GetOrbitRightLocalLeftDriver,
     ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, 1.0, 2.5},
    {"OrbitRightLocalRight", &ZtNvKeyDriver::GetOrbitRightLocalRightDriver,
     ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, -1.0, -2.5},
    {"PanUpLocalForward", &ZtNvKeyDriver::GetPanUpLocalForwardDriver, ZtNvDriver::STYLE_PAN_LOCAL,
     &ZtNvNavBase::PanUpLocal, -1.0, -2.5},
    {"PanUpLocalBackward", &ZtNvKeyDriver::GetPanUpLocalBackwardDriver, ZtNvDriver::STYLE_PAN_LOCAL,
     &ZtNvNavBase::PanUpLocal, 1.0, 2.5},
    {"PanRightLocalLeft", &ZtNvKeyDriver::GetPanRightLocalLeftDriver, ZtNvDriver::STYLE_PAN_LOCAL,
     &ZtNvNavBase::PanRightLocal, 1.0, 2.5},
    {"PanRightLocalRight", &ZtNvKeyDriver::GetPanRightLocalRightDriver, ZtNvDriver::STYLE_PAN_LOCAL,
     &ZtNvNavBase::PanRightLocal, -1.0, -2.5},
    {"DollyLocalForward", &ZtNvKeyDriver::GetDollyLocalForwardDriver, ZtNvDriver::STYLE_DOLLY_LOCAL,
     &ZtNvNavBase::DollyLocal, 1.0, 2.5},
    {"DollyLocalBackward", &ZtNvKeyDriver::GetDollyLocalBackwardDriver,
     ZtNvDriver::STYLE_DOLLY_LOCAL, &ZtNvNavBase::DollyLocal, -1.0, -2.5},
    {"OrbitUpWorldForward", &ZtNvKeyDriver::GetOrbitUpWorldForwardDriver,
     ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, -1.0, -2.5},
    {"OrbitUpWorldBackward", &ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver,
     ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, 1.0, 2.5},
    {"OrbitRightWorldLeft", &ZtNvKeyDriver::GetOrbitRightWorldLeftDriver,
     ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, 1.0, 2.5},
    {"OrbitRightWorldRight", &ZtNvKeyDriver::GetOrbitRightWorldRightDriver,
     ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, -1.0, -2.5},
};

void PrintTo(const KeyDriverCase& c, std::ostream* os) { *os << c.name; }

class KeyDriverTableTest : public NavigatorTest, public ::testing::WithParamInterface<KeyDriverCase>
{
};

// A view that tells every motion apart: tilted down, on an oblique heading
// and rolled, so that local and world axes all differ.
ZtNvViewPoint DistinctiveView()
{
    return MakeView(ZtLPos3f(1.0, 2.0, 8.0), ZtLVec3f(-0.3, -0.4, -1.0), 0.15, 5.0, 0.5, 0.2);
}

// Each prototype, held for 1.5 s under each modifier mask, moves the view
// exactly as one call of its engine motion with the gear times 1.5 does.
TEST_P(KeyDriverTableTest, HoldCallsTheMotionWithTheGearOfTheModifier)
{
    const KeyDriverCase& c = GetParam();
    ZtNvBaseKeyDriver* prototype = c.getter();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype, c.getter());
    EXPECT_EQ(prototype->GetStyle(), c.style);

    const ZtNvViewPoint start = DistinctiveView();
    for (unsigned char modifier = 0; modifier < 4; ++modifier) {
        SCOPED_TRACE(::testing::Message() << "modifier " << int(modifier));
        Prepare(&nav, start, ZtNvTool::TOOL_NONE);
        nav.EditDriverTable(ZtNvTool::PARADIGM_APP)
            ->SetDriver(ZtNvNavDriver::DRIVER_KEY, modifier, kForward, prototype);
        const ZtNvViewPoint before = nav.GetViewPoint();

        Key(kForward, 100.0, modifier);
        EXPECT_EQ(nav.GetCurrentDriver(), prototype);
        Release(kForward, 101.5, modifier);

        ZtNvNavigator twin;
        Prepare(&twin, start, ZtNvTool::TOOL_NONE);
        const double gear = (modifier & 1) ? c.modFactor : c.factor;
        (twin.*c.motion)(gear * 1.5);

        EXPECT_FALSE(SameView(nav.GetViewPoint(), before));
        EXPECT_TRUE(SameView(nav.GetViewPoint(), twin.GetViewPoint()));
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, KeyDriverTableTest, ::testing::ValuesIn(kKeyDrivers),
                         [](const ::testing::TestParamInfo<KeyDriverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(KeyDriverRegistry, EveryGetterHasItsOwnPrototype)
{
    std::set<ZtNvBaseKeyDriver*> prototypes;
    for (const KeyDriverCase& c : kKeyDrivers) {
        ZtNvBaseKeyDriver* p = c.getter();
        EXPECT_EQ(p, c.getter()) << c.name;
        EXPECT_TRUE(prototypes.insert(p).second) << c.name << " shares its prototype";
    }
}

TEST(KeyDriverRegistry, CloneKeepsTheConfigurationAndIsANewObject)
{
    ZtNvBaseKeyDriver* prototype = ZtNvKeyDriver::GetRollLocalRightDriver();
    ZtNvDriver* clone = prototype->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, prototype);
    EXPECT_EQ(clone->GetStyle(), ZtNvDriver::STYLE_ROTATE_LOCAL);
    EXPECT_NE(dynamic_cast<ZtNvModKeyDriver*>(clone), nullptr);
    delete clone;
}

// ---------------------------------------------------------------------------
// Timing of a hold, with the default bindings of the zoom tool: the forward
// key dollies forward and the backward key back under every modifier mask.
// ---------------------------------------------------------------------------

class KeyHoldTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        // Looking down -Z from z = 10 with a linear speed of 0.5.
        Prepare(&nav, MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 20.0, 0.5),
                ZtNvTool::TOOL_NAVIGATOR_ZOOM);
        viewChanges = 0;
        driverStarts = 0;
    }

    // Seconds of motion at speed 1 that the view has made, from the eye's
    // way along -Z.
    double Travel() const { return (10.0 - nav.GetViewPoint().GetCamera().GetPosition().z) / 0.5; }
};

struct HoldCase
{
    const char* name;
    int steps;
    unsigned short key;
    unsigned char modifier;
    double expected;  // seconds held times the gear, signed
};

const HoldCase kHolds[] = {
    {"one step", 1, kForward, 0, 2.0},
    {"seven steps", 7, kForward, 0, 2.0},
    {"hundred steps", 100, kForward, 0, 2.0},
    {"one step, fast gear", 1, kForward, 1, 5.0},
    {"seven steps, fast gear", 7, kForward, 1, 5.0},
    {"hundred steps, fast gear", 100, kForward, 1, 5.0},
    {"bit 1 alone keeps the plain gear", 7, kForward, 2, 2.0},
    {"backward, both bits", 100, kBackward, 3, -5.0},
};

// A key held for 2 s moves the view by the gear times 2 s, however the
// steps come: auto-repeats, repeated presses and time events at uneven
// moments, some stamped before the call.
TEST_F(KeyHoldTest, TotalDoesNotDependOnHowTheStepsCome)
{
    const ZtNvViewPoint start = nav.GetViewPoint();
    for (const HoldCase& c : kHolds) {
        SCOPED_TRACE(c.name);
        nav.SetViewPoint(start);

        Key(c.key, 100.0, c.modifier);
        for (int i = 1; i < c.steps; ++i) {
            const double t = 100.0 + 2.0 * std::pow(double(i) / c.steps, 1.7);
            switch (i % 3) {
            case 0: Repeat(t, c.modifier); break;
            case 1: Tick(t + 0.01, 0.01); break;
            default: Key(c.key, t, c.modifier); break;
            }
        }
        Release(c.key, 102.0, c.modifier);

        EXPECT_NEAR(Travel(), c.expected, 1e-9);
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    }
    EXPECT_GT(timeRequests, 0);
}

// Pressing modifier bit 0 during a hold keeps the same instance running and
// changes only the rate of the steps that follow.
TEST_F(KeyHoldTest, ModifierChangeDuringAHoldChangesTheRate)
{
    Key(kForward, 100.0, 0);
    Repeat(101.0, 0);
    Repeat(101.0, 1);
    Release(kForward, 102.0, 1);

    EXPECT_NEAR(Travel(), 1.0 + 2.5, 1e-9);
    EXPECT_EQ(driverStarts, 1);
}

// Host events whose time is not finite move nothing and do not disturb the
// timing of the hold; an older event moves nothing but becomes the
// reference of the next step.
TEST_F(KeyHoldTest, UnusableAndOlderEventTimes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::function<void()> play;
        double expected;
    };
    const Case cases[] = {
        {"non-finite repeats and time events are skipped",
         [&] {
             Key(kForward, 100.0);
             Repeat(100.5, 0, nan);
             Repeat(100.7, 0, inf);
             Tick(100.8, -inf);
             Release(kForward, 101.0);
         },
         1.0},
        {"nothing but the press is usable",
         [&] {
             Key(kForward, 100.0);
             Repeat(100.5, 0, nan);
             Tick(100.8, inf);
             Release(kForward, 101.0, 0, nan);
         },
         0.0},
        {"an older event moves nothing and becomes the reference",
         [&] {
             Key(kForward, 100.0);
             Repeat(101.0, 0, 0.5);     // at 100.5: 0.5 s
             Repeat(101.0, 0, 0.8);     // at 100.2: older, no step
             Release(kForward, 101.0);  // 0.8 s after 100.2
         },
         1.3},
    };
    const ZtNvViewPoint start = nav.GetViewPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav.SetViewPoint(start);
        viewChanges = 0;
        c.play();
        EXPECT_NEAR(Travel(), c.expected, 1e-9);
        if (c.expected == 0.0) {
            EXPECT_EQ(viewChanges, 0);
        }
        EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    }
}

// The driver's own handling of unusable times, whatever the dispatcher lets
// through: a clone played directly against the navigator.
TEST_F(KeyHoldTest, DriverSkipsUnusableTimesItself)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step
    {
        enum Kind
        {
            DOWN,
            DRAG,
            TIME,
            UP
        } kind;
        double at;
        double ago;
    };
    struct Case
    {
        const char* name;
        Step steps[3];
        double expected;
    } const cases[] = {
        {"a non-finite press counts as now",
         {{Step::DOWN, 100.0, nan}, {Step::UP, 101.0, 0.0}, {Step::UP, 101.0, nan}},
         1.0},
        {"a non-finite step keeps the previous reference",
         {{Step::DOWN, 100.0, 0.0}, {Step::DRAG, 100.5, nan}, {Step::UP, 101.0, 0.0}},
         1.0},
        {"a non-finite time event keeps the previous reference",
         {{Step::DOWN, 100.0, 0.0}, {Step::TIME, 100.5, nan}, {Step::UP, 101.0, 0.0}},
         1.0},
        {"a non-finite release moves nothing",
         {{Step::DOWN, 100.0, 0.0}, {Step::DRAG, 100.0, 0.0}, {Step::UP, 101.0, nan}},
         0.0},
    };
    const ZtNvViewPoint start = nav.GetViewPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav.SetViewPoint(start);
        ZtNvBaseKeyDriver* driver =
            static_cast<ZtNvBaseKeyDriver*>(ZtNvKeyDriver::GetDollyLocalForwardDriver()->Clone());
        for (const Step& s : c.steps) {
            clock = s.at;
            switch (s.kind) {
            case Step::DOWN: driver->KeyDown(&nav, s.ago); break;
            case Step::DRAG: driver->KeyDrag(&nav, s.ago); break;
            case Step::TIME: driver->TimeEvent(&nav, s.ago); break;
            case Step::UP: driver->KeyUp(&nav, s.ago); break;
            }
        }
        delete driver;
        EXPECT_NEAR(Travel(), c.expected, 1e-9);
    }
}

// Without a time-event callback the release finds no request to withdraw:
// that is reported once, and the last step is still applied.
TEST_F(KeyHoldTest, ReleaseWithoutTimeEventCallbackReportsAndStillMoves)
{
    nav.SetNavTimeEventCB(nullptr, nullptr);
    Key(kForward, 100.0);
    Release(kForward, 101.0);

    EXPECT_NEAR(Travel(), 1.0, 1e-9);
    EXPECT_EQ(CountPosted("Driver requested time event, no callback installed"), 1);
    ASSERT_EQ(CountPosted("Driver tried to cancel event it didn't request"), 1);
    for (const Posted& p : posted) {
        EXPECT_EQ(p.severity, 1);
        EXPECT_EQ(p.component, "ZtNvNavDriver");
    }
}

}  // namespace
