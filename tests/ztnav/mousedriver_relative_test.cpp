// Relative (joystick-like) mouse drivers, end to end through the
// dispatcher with an exact clock: rates from the signed-square response,
// the speed gear, totals independent of how the held time is split into
// events, and the timing rules of the drag base.
#include "mousedriver_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

const double kLinear = 2.0;   // view linear speed
const double kAngular = 0.5;  // view angular speed

struct RelCase
{
    const char* name;
    ZtNvDriver* (*driver)();
    double dx, dy;           // displacement from the press point
    unsigned char modifier;  // modifier held during the whole gesture
    double seconds;          // time held
    ZtLVec3f viewDir;        // expected view direction afterwards
    ZtLVec3f up;             // expected up vector afterwards
    bool checkPosition;      // the position is schedule-independent
    ZtLPos3f position;       // expected eye afterwards
};

void PrintTo(const RelCase& c, std::ostream* os) { *os << c.name; }

ZtNvDriver* Swivel() { return ZtNvMouseDriver::GetSwivelDriver(); }
ZtNvDriver* SwivelWorld() { return ZtNvMouseDriver::GetSwivelWorldDriver(); }
ZtNvDriver* Walk() { return ZtNvMouseDriver::GetWalkDriver(); }
ZtNvDriver* Fly() { return ZtNvMouseDriver::GetFlyDriver(); }
ZtNvDriver* RollFly() { return ZtNvMouseDriver::GetRollFlyDriver(); }
ZtNvDriver* PanWorld() { return ZtNvMouseDriver::GetPanWorldDriver(); }

// Expected values worked out by hand. r(d) = 16 d |d| t; a displacement of
// 0.25 held 2 s gives r = 2, so the turn is -kAngular * 2 = -1 rad; with
// modifier bit 0 held, t is 2.5 times longer (not for Fly's steering).
// Turning about +Y by a: (0, 0, -1) -> (-sin a, 0, -cos a); tilting about
// +X by a: (0, 0, -1) -> (0, sin a, -cos a).
const RelCase kCases[] = {
    {"SwivelRight",
     Swivel,
     0.25,
     0.0,
     0,
     2.0,
     {std::sin(1.0), 0, -std::cos(1.0)},
     {0, 1, 0},
     true,
     {0, 0, 0}},
    {"SwivelLeft",
     Swivel,
     -0.25,
     0.0,
     0,
     2.0,
     {-std::sin(1.0), 0, -std::cos(1.0)},
     {0, 1, 0},
     true,
     {0, 0, 0}},
    {"SwivelRightGeared",
     Swivel,
     0.25,
     0.0,
     1,
     2.0,
     {std::sin(2.5), 0, -std::cos(2.5)},
     {0, 1, 0},
     true,
     {0, 0, 0}},
    {"SwivelUp",
     Swivel,
     0.0,
     0.25,
     0,
     2.0,
     {0, std::sin(1.0), -std::cos(1.0)},
     {0, std::cos(1.0), std::sin(1.0)},
     true,
     {0, 0, 0}},
    // r(0.125) over 2 s is 0.5; the world tilt scales it by kAngular.
    {"SwivelWorldUp",
     SwivelWorld,
     0.0,
     0.125,
     0,
     2.0,
     {0, std::sin(0.25), -std::cos(0.25)},
     {0, std::cos(0.25), std::sin(0.25)},
     true,
     {0, 0, 0}},
    {"WalkTurn",
     Walk,
     0.25,
     0.0,
     0,
     2.0,
     {std::sin(1.0), 0, -std::cos(1.0)},
     {0, 1, 0},
     true,
     {0, 0, 0}},
    {"WalkForward", Walk, 0.0, 0.25, 0, 2.0, {0, 0, -1}, {0, 1, 0}, true, {0, 0, -4}},
    {"WalkBackGeared", Walk, 0.0, -0.25, 1, 2.0, {0, 0, -1}, {0, 1, 0}, true, {0, 0, 10}},
    {"FlyStill", Fly, 0.0, 0.0, 0, 2.0, {0, 0, -1}, {0, 1, 0}, true, {0, 0, -4}},
    {"FlyStillGeared", Fly, 0.0, 0.0, 1, 2.0, {0, 0, -1}, {0, 1, 0}, true, {0, 0, -10}},
    // The gear speeds up the forward motion only: the turn stays -1 rad.
    {"FlyTurnGeared",
     Fly,
     0.25,
     0.0,
     1,
     2.0,
     {std::sin(1.0), 0, -std::cos(1.0)},
     {0, 1, 0},
     false,
     {0, 0, 0}},
    // The vertical displacement is ignored; rolling by -1 rad about the view
    // direction leans the up vector to the left.
    {"RollFly",
     RollFly,
     0.25,
     0.4,
     0,
     2.0,
     {0, 0, -1},
     {-std::sin(1.0), std::cos(1.0), 0},
     true,
     {0, 0, -4}},
    // r(-0.5) over 0.5 s is -2: a pan of -2 * kLinear along the right.
    {"PanWorldLeft", PanWorld, -0.5, 0.0, 0, 0.5, {0, 0, -1}, {0, 1, 0}, true, {-4, 0, 0}},
    {"PanWorldUp", PanWorld, 0.0, 0.25, 0, 2.0, {0, 0, -1}, {0, 1, 0}, true, {0, 4, 0}},
};

// How the held time is delivered: the offsets (fractions of the held time)
// of the events between the move to the held point and the release; each
// is a drag when `drags` says so and a time event otherwise.
struct Schedule
{
    std::string name;
    std::vector<double> offsets;
    bool drags;
};

std::vector<Schedule> Schedules()
{
    std::vector<Schedule> s;
    s.push_back({"OneStep", {}, true});
    s.push_back({"SevenUneven", {0.01, 0.05, 0.3, 0.31, 0.62, 0.9}, true});
    std::vector<double> many;
    double t = 0.0;
    for (int i = 1; i < 100; ++i) {
        t += (i % 3 == 0 ? 0.5 : 1.0) + (i % 7) * 0.1;
        many.push_back(t);
    }
    for (double& o : many) o /= t * 1.01;
    s.push_back({"HundredTimeEvents", many, false});
    return s;
}

class RelativeDrivers : public MouseDriverTest, public ::testing::WithParamInterface<RelCase>
{
};

TEST_P(RelativeDrivers, TotalMotionIsRateTimesTimeHeldForEverySchedule)
{
    const RelCase& c = GetParam();
    Bind(c.driver(), c.modifier);
    for (const Schedule& s : Schedules()) {
        SCOPED_TRACE(s.name);
        PlaceCamera(ZtLPos3f(0, 0, 0), 1.0, kLinear, kAngular);
        const double x = 0.5 + c.dx, y = 0.5 + c.dy;
        Press(0.5, 0.5, 100.0, c.modifier);
        Move(x, y, 100.0, c.modifier);  // same moment: no step yet
        for (double o : s.offsets) {
            if (s.drags)
                Move(x, y, 100.0 + o * c.seconds, c.modifier);
            else
                Tick(100.0 + o * c.seconds);
        }
        Release(x, y, 100.0 + c.seconds, c.modifier);

        EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
        EXPECT_TRUE(Near(Camera().ViewDir(), c.viewDir));
        EXPECT_TRUE(Near(Camera().UpVector(), c.up));
        if (c.checkPosition) {
            EXPECT_TRUE(Near(Camera().GetPosition(), c.position));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RelativeDrivers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MouseDriverTest, EventMomentIsClockMinusTimeArgument)
{
    Bind(ZtNvMouseDriver::GetSwivelDriver());
    PlaceCamera(ZtLPos3f(0, 0, 0), 1.0, kLinear, kAngular);
    Press(0.5, 0.5, 10.0, 0, 0.0);
    Move(0.75, 0.5, 10.0);
    // Delivered at 13 s but stamped one second earlier: held 2 s, -1 rad.
    Release(0.75, 0.5, 13.0, 0, 1.0);
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(std::sin(1.0), 0, -std::cos(1.0))));
}

TEST_F(MouseDriverTest, ZeroAndNegativeStepsMoveNothingButOlderMomentIsKept)
{
    Bind(ZtNvMouseDriver::GetSwivelDriver());
    PlaceCamera(ZtLPos3f(0, 0, 0), 1.0, kLinear, kAngular);
    const ZtNvCamera atStart = Camera();
    Press(0.5, 0.5, 0.0);
    EXPECT_EQ(1, timeRequests);  // the press asks to be called again
    EXPECT_TRUE(Camera() == atStart);

    Move(0.75, 0.5, 0.0);
    EXPECT_TRUE(Camera() == atStart);  // zero duration
    Move(0.75, 0.5, 1.0);              // 1 s at rate 0.5 rad/s
    const ZtNvCamera afterOne = Camera();
    EXPECT_TRUE(Near(afterOne.ViewDir(), ZtLVec3f(std::sin(0.5), 0, -std::cos(0.5))));

    Move(0.75, 0.5, 1.5, 0, 1.0);  // stamped at 0.5 s, older than 1 s
    EXPECT_TRUE(Camera() == afterOne);
    Move(0.75, 0.5, 2.0);  // timed from the older moment: 1.5 s
    Move(0.75, 0.5, 2.0);  // same moment again: nothing
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(std::sin(1.25), 0, -std::cos(1.25))));
    Release(0.75, 0.5, 2.0);
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(std::sin(1.25), 0, -std::cos(1.25))));
}

TEST_F(MouseDriverTest, DisplacementIsMeasuredFromThePressPointNotThePreviousEvent)
{
    // Walking the mouse out to the held point through other positions
    // changes nothing once it is there: the rate depends on where the mouse
    // is, so the last second at (0.75, 0.5) turns by exactly 0.5 rad.
    Bind(ZtNvMouseDriver::GetSwivelDriver());
    PlaceCamera(ZtLPos3f(0, 0, 0), 1.0, kLinear, kAngular);
    Press(0.5, 0.5, 0.0);
    Move(0.9, 0.5, 0.0);
    Move(0.75, 0.5, 0.0);
    const ZtLVec3f before = Camera().ViewDir();
    Tick(1.0);
    const ZtLRotation3f turned(before, Camera().ViewDir());
    ZtLVec3f axis;
    double angle = 0.0;
    turned.GetValue(&axis, &angle);
    EXPECT_NEAR(0.5, angle, 1e-9);
    EXPECT_TRUE(Near(axis, ZtLVec3f(0, -1, 0)));
}

}  // namespace
