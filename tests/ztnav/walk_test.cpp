// Walking with the avatar's physics against analytic host scenes: gravity
// (the closed-form drop at any event rate, landing, the fall after the
// release), collision (the stop at the radius, sliding, corners), steps,
// crouching, and the walk that stays exactly the plain one without rays,
// with the switches off, with unusable settings or with garbage answers.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "walk_scene.h"

namespace {

using namespace walktest;
using navtest::kBackward;
using navtest::kForward;
using navtest::kLeft;
using navtest::kRight;

const double kG = 9.8;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The drop of a fall from rest after t seconds: g t^2 / 2 up to the
// terminal velocity vt, then at vt.
double Drop(double g, double vt, double t)
{
    const double reach = vt / g;
    if (t <= reach) return 0.5 * g * t * t;
    return 0.5 * g * reach * reach + vt * (t - reach);
}

// Signed distance of p from plane `p` (positive on the side it faces).
double Distance(const Plane& plane, const ZtLPos3f& p)
{
    return plane.n.Dot(ZtLVec3f(p)) - plane.offset;
}

// ---------------------------------------------------------------------------
// Gravity
// ---------------------------------------------------------------------------

struct DropCase
{
    double rate;      // key repeats per second
    double terminal;  // terminal velocity
};

class WalkDrop : public WalkTest, public ::testing::WithParamInterface<DropCase>
{
};

// Turning on the spot for half a second, high above the floor: the feet
// drop by the closed form whatever the rate of events, and the turn moves
// them sideways not at all.
TEST_P(WalkDrop, DropIsTheClosedFormAtAnyEventRate)
{
    scene.Floor(0.0);
    ZtNvViewer avatar = MakeAvatar(GRAVITY);
    avatar.SetTerminalVelocity(GetParam().terminal);
    Place(ZtLPos3f(0, 15, 0), avatar);
    HoldKey(kLeft, 100.0, 0.5, GetParam().rate);
    EXPECT_NEAR(15.0 - Drop(kG, GetParam().terminal, 0.5), Feet().y, 1e-9);
    EXPECT_NEAR(0.0, Feet().x, 1e-12);
    EXPECT_NEAR(0.0, Feet().z, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Rates, WalkDrop,
                         ::testing::Values(DropCase{30.0, 50.0}, DropCase{240.0, 50.0},
                                           DropCase{30.0, 2.0}, DropCase{240.0, 2.0}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::to_string(static_cast<int>(info.param.rate)) + "Hz_vt" +
                                    std::to_string(static_cast<int>(info.param.terminal));
                         });

// A fall of one metre lands with the feet on the floor, never below it,
// and they stay there; the fall speed starts from zero again at the
// landing, so a fall right after it (the floor taken away at once) drops
// g t^2 / 2.
TEST_F(WalkTest, LandsOnTheFloorAndTheNextFallStartsFromRest)
{
    scene.Floor(0.0);
    Place(ZtLPos3f(0, 1, 0), MakeAvatar(GRAVITY));
    double lowest = 1.0;
    Key(kLeft, 100.0);
    for (int i = 1; i <= 120; ++i) {
        Repeat(100.0 + i / 60.0);
        lowest = std::min(lowest, Feet().y);
    }
    Release(kLeft, 102.0);
    EXPECT_GE(lowest, 0.0);
    EXPECT_NEAR(0.0, Feet().y, 1e-12);
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());

    Place(ZtLPos3f(0, 1, 0), MakeAvatar(GRAVITY));
    Key(kLeft, 110.0);
    double at = 110.0;
    for (int i = 0; i < 120 && Feet().y > 0.0; ++i) Repeat(at += 1.0 / 60.0);
    ASSERT_EQ(0.0, Feet().y);
    scene.planes.clear();
    scene.Floor(-10.0);
    Repeat(at + 0.1);
    EXPECT_NEAR(-0.5 * kG * 0.01, Feet().y, 1e-9);
    Release(kLeft, at + 0.1);
}

// SetViewPoint stops a fall: the next step falls from rest.
TEST_F(WalkTest, SetViewPointResetsTheFallSpeed)
{
    scene.Floor(-10.0);
    Place(ZtLPos3f(0, 0, 0), MakeAvatar(GRAVITY));
    HoldKey(kLeft, 100.0, 0.5, 60.0);
    ASSERT_NEAR(-Drop(kG, 50.0, 0.5), Feet().y, 1e-9);
    const double before = Feet().y;
    nav.SetViewPoint(nav.GetViewPoint());
    Key(kLeft, 110.0);
    Repeat(110.1);
    EXPECT_NEAR(before - 0.5 * kG * 0.01, Feet().y, 1e-9);
}

// Released in the air, the mouse and the key drivers go on as animations
// of time events, falling on from where the gesture left the avatar, and
// end when it lands.
TEST_F(WalkTest, ReleasedInTheAirFallsOnUntilLanding)
{
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        SCOPED_TRACE(viaKey ? "key" : "mouse");
        scene.planes.clear();
        scene.Floor(0.0);
        Place(ZtLPos3f(0, 2, 0), MakeAvatar(GRAVITY | COLLIDE));
        const double start = 100.0 + 10.0 * viaKey;
        if (viaKey) {
            Key(kLeft, start);
            Repeat(start + 0.1);
            Release(kLeft, start + 0.2);
        } else {
            Press(0.5, 0.5, start);
            Move(0.5, 0.5, start + 0.1);
            Up(0.5, 0.5, start + 0.2);
        }
        ASSERT_EQ(ZtNvNavDriver::STATE_ANIMATING, nav.GetDriverState());
        EXPECT_NEAR(2.0 - Drop(kG, 50.0, 0.2), Feet().y, 1e-9);

        int ticks = 0;
        while (nav.GetDriverState() == ZtNvNavDriver::STATE_ANIMATING && ticks < 600) {
            ++ticks;
            const double t = 0.2 + ticks / 90.0;
            Tick(start + t);
            if (nav.GetDriverState() == ZtNvNavDriver::STATE_ANIMATING) {
                EXPECT_NEAR(2.0 - Drop(kG, 50.0, t), Feet().y, 1e-9) << "tick " << ticks;
            }
        }
        // The landing comes at sqrt(2 h / g), 0.639 s after the press.
        EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
        EXPECT_EQ(static_cast<int>(std::ceil((std::sqrt(4.0 / kG) - 0.2) * 90.0)), ticks);
        EXPECT_NEAR(0.0, Feet().y, 1e-12);
    }
}

// Ground is looked for down to the scene box's extent below the feet (its
// diagonal, 69.3 here), 100 times the height (180) for an empty box; with
// none there the avatar does not fall at all.
TEST_F(WalkTest, NoGroundWithinTheSceneExtentMeansNoFall)
{
    const struct
    {
        bool emptyBox;
        double floor;
        bool falls;
    } cases[] = {
        {false, -60.0, true}, {false, -80.0, false}, {true, -170.0, true}, {true, -190.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "floor " << c.floor);
        scene.planes.clear();
        scene.Floor(c.floor);
        Place(ZtLPos3f(0, 0, 0), MakeAvatar(GRAVITY));
        if (c.emptyBox) nav.SetBoundingBox(ZtLBox3f());
        HoldKey(kLeft, 100.0, 1.0, 60.0);
        nav.EndDriver(0.0);
        if (c.falls)
            EXPECT_NEAR(-Drop(kG, 50.0, 1.0), Feet().y, 1e-9);
        else
            EXPECT_EQ(0.0, Feet().y);
    }
}

// Under gravity the world pan up cannot lift the avatar off the floor.
TEST_F(WalkTest, GravityDropsTheVerticalPartOfAMove)
{
    scene.Floor(0.0);
    Place(ZtLPos3f(0, 0, 0), MakeAvatar(GRAVITY));
    // Modifier bit 1 turns the forward key into the world pan up.
    Key(kForward, 100.0, 2);
    for (int i = 1; i <= 30; ++i) Repeat(100.0 + i / 30.0, 2);
    Release(kForward, 101.0, 2);
    EXPECT_NEAR(0.0, Feet().y, 1e-12);
}

// ---------------------------------------------------------------------------
// Collision
// ---------------------------------------------------------------------------

// Walking forward at 1 m/s into a wall: the eye stops one radius from it;
// a slanted wall turns the rest of the walk into a slide along it, also one
// met at a grazing angle (2 degrees, first within a radius after 20 m); in a
// corner the slide ends one radius from the second wall. The knee never
// comes nearer than a radius to a wall.
TEST_F(WalkTest, WallsStopTheAvatarAtItsRadiusAndSlantedOnesSlideIt)
{
    struct Case
    {
        const char* name;
        ZtLVec3f dir;    // walking direction
        ZtLPos3f at;     // a point of the first wall
        double nx, nz;   // its normal
        bool corner;     // a second wall x = 1, facing -x
        double seconds;  // of walking
        ZtLPos3f end;    // expected feet at the end (NaN: the slide below)
    } cases[] = {
        {"square", ZtLVec3f(0, 0, -1), ZtLPos3f(0, 0, -3), 0.0, 1.0, false, 6.0,
         ZtLPos3f(0, 0, -3 + kRadius)},
        {"slanted", ZtLVec3f(0, 0, -1), ZtLPos3f(0, 0, -3), 0.5, 1.0, false, 6.0,
         ZtLPos3f(kNaN, 0, 0)},
        {"grazing", ZtLVec3f(0, 0, -1), ZtLPos3f(-1, 0, 0), 1.0,
         std::tan(2.0 * navtest::kPi / 180.0), false, 30.0, ZtLPos3f(kNaN, 0, 0)},
        {"corner", ZtLVec3f(1, 0, -1), ZtLPos3f(0, 0, -3), 0.0, 1.0, true, 6.0,
         ZtLPos3f(1 - kRadius, 0, -3 + kRadius)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.planes.clear();
        scene.Floor(0.0);
        scene.Wall(c.at, c.nx, c.nz);
        if (c.corner) scene.Wall(ZtLPos3f(1, 0, 0), -1.0, 0.0);
        Place(ZtLPos3f(0, 0, 0), MakeAvatar(COLLIDE), true, c.dir);

        double nearest = std::numeric_limits<double>::infinity();
        const int steps = static_cast<int>(c.seconds * 60.0);
        Key(kForward, 100.0);
        for (int i = 1; i <= steps; ++i) {
            Repeat(100.0 + i / 60.0);
            const ZtLPos3f knee = Feet() + ZtLVec3f(0, kRadius, 0);
            for (std::size_t k = 1; k < scene.planes.size(); ++k)
                nearest = std::min(nearest, Distance(scene.planes[k], knee));
        }
        Release(kForward, 100.0 + c.seconds);
        EXPECT_GE(nearest, kRadius - 1e-9);

        ZtLPos3f end = c.end;
        if (std::isnan(end.x)) {
            // Straight on until one radius from the wall, then the rest of
            // the walk projected onto its plane.
            const Plane& wall = scene.planes[1];
            const ZtLPos3f knee0(0, kRadius, 0);
            const double contact = (Distance(wall, knee0) - kRadius) / std::fabs(c.dir.Dot(wall.n));
            const ZtLVec3f along = c.dir - wall.n * c.dir.Dot(wall.n);
            end = ZtLPos3f(0, 0, 0) + c.dir * contact + along * (c.seconds - contact);
            EXPECT_GT(end.x, 0.3);  // the slide carried it sideways
        }
        EXPECT_TRUE(ztltest::PosNear(end, Feet(), 1e-9));
    }
}

// Placed nearer to a wall than the radius, the avatar walks no nearer and
// is not pushed back; walking away it moves freely.
TEST_F(WalkTest, AWallAlreadyTooNearNeitherPullsNorPushes)
{
    scene.Wall(ZtLPos3f(0, 0, -3), 0.0, 1.0);
    Place(ZtLPos3f(0, 0, -2.9), MakeAvatar(COLLIDE));
    HoldKey(kForward, 100.0, 1.0, 60.0);
    EXPECT_EQ(-2.9, Feet().z);
    HoldKey(kBackward, 110.0, 1.0, 60.0);
    EXPECT_NEAR(-1.9, Feet().z, 1e-9);
}

// The avatar stands, falls and collides along the view's world-up vector,
// here +Z: it drops 2 m onto the floor z = 0 and walks up to the wall y = 3.
TEST_F(WalkTest, WalksAlongTheViewsWorldUp)
{
    scene.planes.push_back(Plane{ZtLVec3f(0, 0, 1), 0.0});
    scene.planes.push_back(Plane{ZtLVec3f(0, -1, 0), -3.0});
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(0, 0, 2 + kEyeAboveFeet));
    camera.Align(ZtLVec3f(0, 1, 0), ZtLVec3f(0, 0, 1));
    ZtNvViewPoint vp;
    vp.SetCamera(camera);
    vp.SetWorldUpVector(ZtLUnitVec3f(0, 0, 1));
    vp.SetLinearSpeed(1.0);
    vp.SetAngularSpeed(0.5);
    vp.SetViewer(MakeAvatar(COLLIDE | GRAVITY));
    Prepare(&nav, vp, ZtNvTool::TOOL_NAVIGATOR_WALK, ZtLBox3f(-20, -20, -20, 20, 20, 20));
    nav.SetRayCB(&Scene::Ray, &scene);
    HoldKey(kForward, 100.0, 5.0, 60.0);
    EXPECT_TRUE(ztltest::PosNear(ZtLPos3f(0, 3 - kRadius, kEyeAboveFeet), Eye(), 1e-9));
}

// A step lower than the radius is climbed (with collision, and with gravity
// as well); a higher block stops the avatar one radius before it.
TEST_F(WalkTest, StepsUpToTheRadiusAreClimbedHigherOnesBlock)
{
    struct Case
    {
        double height;
        int switches;
        bool climbed;
    } cases[] = {
        {0.2, COLLIDE, true},
        {0.29, COLLIDE, true},
        {0.29, COLLIDE | GRAVITY, true},
        {0.45, COLLIDE, false},
        {0.45, COLLIDE | GRAVITY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.height << " switches " << c.switches);
        scene.planes.clear();
        scene.boxes.clear();
        scene.Floor(0.0);
        scene.boxes.push_back(Box{ZtLPos3f(-5, 0, -10), ZtLPos3f(5, c.height, -2)});
        Place(ZtLPos3f(0, 0, 0), MakeAvatar(c.switches));
        HoldKey(kForward, 100.0, 4.0, 60.0);
        const ZtLPos3f end = c.climbed ? ZtLPos3f(0, c.height, -4) : ZtLPos3f(0, 0, -2 + kRadius);
        EXPECT_TRUE(ztltest::PosNear(end, Feet(), 1e-9));
    }
}

// Up a stair of ten 0.15 m steps (0.4 m treads, longer than the radius:
// kept one radius from the riser beyond the next step, the avatar already
// stands over the next one) to a landing 1.5 m high, across it and off its
// far edge: every step is climbed, the avatar stands on the landing, falls
// from its edge and lands on the floor beyond.
TEST_F(WalkTest, ClimbsAStairAndFallsOffTheLanding)
{
    scene.Floor(0.0);
    for (int i = 0; i < 10; ++i)
        scene.boxes.push_back(
            Box{ZtLPos3f(-1, 0, -1.4 - 0.4 * i), ZtLPos3f(1, 0.15 * (i + 1), -1.0 - 0.4 * i)});
    scene.boxes.push_back(Box{ZtLPos3f(-1, 0, -8), ZtLPos3f(1, 1.5, -5)});
    Place(ZtLPos3f(0, 0, 0), MakeAvatar(COLLIDE | GRAVITY));
    HoldKey(kForward, 100.0, 6.0, 60.0);
    EXPECT_TRUE(ztltest::PosNear(ZtLPos3f(0, 1.5, -6), Feet(), 1e-9));
    HoldKey(kForward, 110.0, 3.0, 60.0);
    // Released in the air or not, the fall ends on the floor.
    for (int i = 1; i <= 120 && nav.GetDriverState() != ZtNvNavDriver::STATE_NONE; ++i)
        Tick(113.0 + i / 60.0);
    EXPECT_TRUE(ztltest::PosNear(ZtLPos3f(0, 0, -9), Feet(), 1e-9));
}

// ---------------------------------------------------------------------------
// Crouching
// ---------------------------------------------------------------------------

// Under a ceiling lower than the height the avatar crouches to fit, never
// below half its height; the feet stay and the eye moves with the height.
TEST_F(WalkTest, LowCeilingsLowerTheHeightNotBelowHalf)
{
    struct Case
    {
        double ceiling;
        double actual;
    } cases[] = {{3.0, kHeight}, {1.5, 1.5}, {0.5, 0.5 * kHeight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ceiling " << c.ceiling);
        scene.planes.clear();
        scene.Ceiling(c.ceiling);
        Place(ZtLPos3f(0, 0, 0), MakeAvatar(CROUCH));
        HoldKey(kLeft, 100.0, 0.1, 60.0);
        EXPECT_NEAR(c.actual, Avatar().GetActualHeight(), 1e-12);
        EXPECT_NEAR(0.0, Feet().y, 1e-12);
        EXPECT_NEAR(c.actual - kEyeOffset, Eye().y, 1e-12);
    }
}

// Walking under a low beam and out again: down to the beam's height under
// it, back to the full height beyond it, the feet on the floor throughout.
TEST_F(WalkTest, CrouchRisesBackWhenThereIsRoom)
{
    scene.Floor(0.0);
    scene.boxes.push_back(Box{ZtLPos3f(-5, 1.5, -4), ZtLPos3f(5, 3, -2)});
    Place(ZtLPos3f(0, 0, 0), MakeAvatar(CROUCH | COLLIDE | GRAVITY));
    HoldKey(kForward, 100.0, 3.0, 60.0);
    EXPECT_NEAR(1.5, Avatar().GetActualHeight(), 1e-12);
    EXPECT_NEAR(1.5 - kEyeOffset, Eye().y, 1e-12);
    HoldKey(kForward, 110.0, 3.0, 60.0);
    EXPECT_EQ(kHeight, Avatar().GetActualHeight());
    EXPECT_NEAR(kEyeAboveFeet, Eye().y, 1e-12);
    EXPECT_NEAR(-6.0, Eye().z, 1e-9);
}

// ---------------------------------------------------------------------------
// Walking exactly as without the physics
// ---------------------------------------------------------------------------

// A configuration of the host and the avatar.
struct Config
{
    bool rays;
    int switches;
    double radius;
    double gravityValue;
    double terminal;
    double height;
    double eyeOffset;
    Answer answer;
};

const Config kPlain = {false, 0, kRadius, kG, 50.0, kHeight, kEyeOffset, ANSWER_SCENE};

Config With(Config s, bool rays, int switches)
{
    s.rays = rays;
    s.switches = switches;
    return s;
}

// Every camera after every event of a script that walks with the mouse and
// every walking key (a forward walk into the wall, turns, world pans up and
// sideways), or with `direct` the same motions called by the host, in a
// room where each switch would show: the feet 1 m above the floor, a wall
// 1.5 m ahead, a ceiling 1.6 m above the feet.
class WalkTrace : public WalkTest
{
protected:
    std::vector<ZtNvCamera> Run(const Config& s, bool direct)
    {
        nav.EndDriver(0.0);
        scene.planes.clear();
        scene.Floor(0.0);
        scene.Wall(ZtLPos3f(0, 0, -1.5), 0.0, 1.0);
        scene.Ceiling(2.6);
        scene.answer = s.answer;
        ZtNvViewer avatar = MakeAvatar(s.switches);
        avatar.SetRadius(s.radius);
        avatar.SetGravityValue(s.gravityValue);
        avatar.SetTerminalVelocity(s.terminal);
        avatar.SetHeight(s.height);
        avatar.SetEyeHeightOffset(s.eyeOffset);
        nav.SetRayCB(nullptr, nullptr);
        Place(ZtLPos3f(0.25, 1, 0), avatar, s.rays);

        std::vector<ZtNvCamera> trace;
        auto note = [&] { trace.push_back(nav.GetViewPoint().GetCamera()); };
        if (direct) {
            for (int i = 0; i < 20; ++i) {
                nav.DollyWorld(0.1);
                nav.RotateWorld(0.05);
                nav.PanUpWorld(0.03);
                nav.PanRightWorld(-0.02);
                note();
            }
            return trace;
        }
        double at = 200.0;
        Press(0.5, 0.5, at);
        for (int i = 1; i <= 60; ++i) {
            Move(0.5 + 0.002 * i, 0.5 + 0.004 * i, at += 1.0 / 60.0);
            note();
            if (i % 4 == 0) {
                Tick(at += 1.0 / 120.0);
                note();
            }
        }
        Up(0.62, 0.74, at += 0.01);
        note();
        nav.EndDriver(0.0);
        const struct
        {
            unsigned short key;
            unsigned char modifier;
        } keys[] = {{kForward, 0}, {kLeft, 0}, {kBackward, 1}, {kForward, 2}, {kRight, 2}};
        for (const auto& k : keys) {
            Key(k.key, at += 1.0, k.modifier);
            for (int i = 1; i <= 30; ++i) {
                Repeat(at += 1.0 / 30.0, k.modifier);
                note();
            }
            Release(k.key, at += 0.01, k.modifier);
            note();
            nav.EndDriver(0.0);
        }
        return trace;
    }

    static ::testing::AssertionResult Same(const std::vector<ZtNvCamera>& a,
                                           const std::vector<ZtNvCamera>& b)
    {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "lengths differ";
        for (std::size_t i = 0; i < a.size(); ++i) {
            const ZtLPos3f& p = a[i].GetPosition();
            const ZtLPos3f& q = b[i].GetPosition();
            if (p.x != q.x || p.y != q.y || p.z != q.z || a[i].GetRotation() != b[i].GetRotation())
                return ::testing::AssertionFailure() << "camera " << i << " differs";
        }
        return ::testing::AssertionSuccess();
    }
};

// Without rays, with every switch off, or with a switch whose values
// cannot be used, the walk is bit for bit the plain one; an unusable
// setting beside a usable one walks as the usable one alone. The host's
// own calls of the motions never walk.
TEST_F(WalkTrace, WalksExactlyAsWithoutTheUnusableSettings)
{
    Config noRadius = With(kPlain, true, COLLIDE);
    noRadius.radius = 0.0;
    Config negativeRadius = With(kPlain, true, COLLIDE);
    negativeRadius.radius = -1.0;
    Config nanGravity = With(kPlain, true, COLLIDE | GRAVITY);
    nanGravity.gravityValue = kNaN;
    Config negativeGravity = With(kPlain, true, COLLIDE | GRAVITY);
    negativeGravity.gravityValue = -9.8;
    Config nanTerminal = With(kPlain, true, COLLIDE | GRAVITY);
    nanTerminal.terminal = kNaN;
    Config nanHeight = With(kPlain, true, COLLIDE | CROUCH);
    nanHeight.height = kNaN;
    Config stepless = With(kPlain, true, COLLIDE | GRAVITY);
    stepless.radius = -1.0;
    Config gravityOnly = With(kPlain, true, GRAVITY);
    gravityOnly.radius = 0.0;
    // An eye above the avatar's top: no feet below it.
    Config eyeAboveTop = With(kPlain, true, COLLIDE | GRAVITY | CROUCH);
    eyeAboveTop.eyeOffset = kHeight + 0.5;
    Config plainEyeAboveTop = kPlain;
    plainEyeAboveTop.eyeOffset = kHeight + 0.5;

    const struct
    {
        const char* name;
        Config setup;
        Config same;
        bool direct;
    } cases[] = {
        {"no rays", With(kPlain, false, COLLIDE | GRAVITY | CROUCH), kPlain, false},
        {"switches off", With(kPlain, true, 0), kPlain, false},
        {"zero radius", noRadius, kPlain, false},
        {"negative radius", negativeRadius, kPlain, false},
        {"NaN gravity", nanGravity, With(kPlain, true, COLLIDE), false},
        {"negative gravity", negativeGravity, With(kPlain, true, COLLIDE), false},
        {"NaN terminal velocity", nanTerminal, With(kPlain, true, COLLIDE), false},
        {"NaN height", nanHeight, With(kPlain, true, COLLIDE), false},
        {"no radius under gravity", stepless, gravityOnly, false},
        {"eye above the top", eyeAboveTop, plainEyeAboveTop, false},
        {"host calls", With(kPlain, true, COLLIDE | GRAVITY | CROUCH), kPlain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ZtNvCamera> expected = Run(c.same, c.direct);
        EXPECT_TRUE(Same(expected, Run(c.setup, c.direct)));
    }
    // The room does show each switch: the same script with them on walks
    // otherwise.
    EXPECT_FALSE(Same(Run(kPlain, false), Run(With(kPlain, true, COLLIDE), false)));
    EXPECT_FALSE(Same(Run(With(kPlain, true, COLLIDE), false),
                      Run(With(kPlain, true, COLLIDE | GRAVITY), false)));
    EXPECT_FALSE(Same(Run(With(kPlain, true, COLLIDE), false),
                      Run(With(kPlain, true, COLLIDE | CROUCH), false)));
}

// A host that answers a NaN, negative, beyond-range or infinite distance
// has hit nothing: the walk is the one of a host that never hits.
TEST_F(WalkTrace, GarbageDistancesAreMisses)
{
    Config miss = With(kPlain, true, COLLIDE | GRAVITY | CROUCH);
    miss.answer = ANSWER_MISS;
    const std::vector<ZtNvCamera> expected = Run(miss, false);
    for (Answer answer : {ANSWER_NAN, ANSWER_NEGATIVE, ANSWER_BEYOND, ANSWER_INFINITE}) {
        SCOPED_TRACE(::testing::Message() << "answer " << answer);
        Config s = miss;
        s.answer = answer;
        scene.calls = 0;
        EXPECT_TRUE(Same(expected, Run(s, false)));
        EXPECT_GT(scene.calls, 0);
    }
}

}  // namespace
