// Inertia: the decaying spin of the orbit drivers, the glide of the grab pan
// and the wheel approach, each sampled by time events at different rates,
// their ends, the settings refused, and the interruptions.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kLn2 = std::log(2.0);

// The clock every host of a test reads.
double g_clock = 100.0;
double ReadClock(void*) { return g_clock; }

// One view as an application sets it up: the default bindings, the 2-unit
// scene box, a camera looking at it from z = 10, a time-event function that
// counts the requests (the test delivers the time events itself).
struct Host
{
    explicit Host(ZtNvTool::Tool tool, double halfLife = 0.0, int cursorZoom = 0)
    {
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        nav.SetCursorCentredZoom(cursorZoom);
        nav.SetNavTimeEventCB(&Count, this);
        nav.SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        nav.SetViewPoint(MakeView(ZtLPos3f(0.5, 1, 10), ZtLVec3f(-0.05, -0.1, -1), 0.1, 10.0));
        nav.SetTool(tool);
        if (halfLife != 0.0) nav.SetInertia(halfLife);
    }

    void Press(double x, double y, double at, unsigned short button = 1)
    {
        g_clock = at;
        nav.MouseDown(0, button, ZtLPos2f(x, y), 0.0);
    }
    void Move(double x, double y, double at)
    {
        g_clock = at;
        nav.MouseDrag(0, ZtLPos2f(x, y), 0.0);
    }
    void Up(double x, double y, double at, unsigned short button = 1)
    {
        g_clock = at;
        nav.MouseUp(0, button, ZtLPos2f(x, y), 0.0);
    }
    void Wheel(double x, double y, double delta, double at)
    {
        g_clock = at;
        nav.WheelDrag(0, ZtLPos2f(x, y), 0, delta, 0.0);
    }
    // A time event at `at` when one is asked for; false when none is.
    bool Tick(double at)
    {
        if (nav.GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) return false;
        g_clock = at;
        nav.TimeEvent(0.0);
        return true;
    }
    bool Animating() const { return nav.GetDriverState() == ZtNvNavDriver::STATE_ANIMATING; }
    const ZtNvViewPoint& View() const { return nav.GetViewPoint(); }

    ZtNvNavigator nav;
    int requests = 0;

private:
    static void Count(void* data) { ++static_cast<Host*>(data)->requests; }
};

class InertiaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        ZtUTime::SetClock(&ReadClock, nullptr);
        g_clock = 100.0;
    }
    void TearDown() override
    {
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvNavigator::Terminate();
    }
};

// The same pose and focal distance to `rel` of the eye's distance from the
// origin (the scene's centre).
::testing::AssertionResult Agree(const ZtNvViewPoint& a, const ZtNvViewPoint& b, double rel)
{
    const double scale = std::max(1.0, ZtLVec3f(a.GetCamera().GetPosition()).Length());
    const double tol = rel * scale;
    ::testing::AssertionResult pos =
        ztltest::PosNear(a.GetCamera().GetPosition(), b.GetCamera().GetPosition(), tol);
    if (!pos) return ::testing::AssertionFailure() << "position " << pos.message();
    ::testing::AssertionResult rot =
        ztltest::SameTurn(a.GetCamera().GetRotation(), b.GetCamera().GetRotation(), rel);
    if (!rot) return ::testing::AssertionFailure() << "rotation " << rot.message();
    const double fa = a.GetFocalDistance(), fb = b.GetFocalDistance();
    if (!(std::fabs(fa - fb) <= rel * std::max(1.0, std::fabs(fa))))
        return ::testing::AssertionFailure() << "focal distance " << fa << " vs " << fb;
    const double ha = a.GetCamera().GetHeightField(), hb = b.GetCamera().GetHeightField();
    if (!(std::fabs(ha - hb) <= rel * std::max(1.0, std::fabs(ha))))
        return ::testing::AssertionFailure() << "height " << ha << " vs " << hb;
    return ::testing::AssertionSuccess();
}

// The angle of the turn from rotation a to rotation b.
double TurnBetween(const ZtLRotation3f& a, const ZtLRotation3f& b)
{
    const ZtLRotation3f d = a.Inverse() * b;
    double x, y, z, w;
    d.GetValue(&x, &y, &z, &w);
    return 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w));
}

// ---------------------------------------------------------------------------
// The gestures the tests play, each leaving its animation running: the
// release at `release`, clock seconds.
// ---------------------------------------------------------------------------

struct Gesture
{
    const char* name;
    ZtNvTool::Tool tool;
    int cursorZoom;
    std::function<void(Host*, double release)> play;
};

void Flick(Host* h, double release)
{
    // Diagonal, so that the orbit-world spin removes a roll at every step.
    h->Press(0.40, 0.45, release - 0.06);
    h->Move(0.45, 0.48, release - 0.04);
    h->Move(0.50, 0.51, release - 0.02);
    h->Up(0.55, 0.54, release);
}

// Button 2 pans in examine: a steady drag of 0.5 view widths per second.
void PanThrow(Host* h, double release)
{
    h->Press(0.30, 0.40, release - 0.2, 2);
    for (int i = 1; i < 10; ++i)
        h->Move(0.30 + 0.01 * i, 0.40 + 0.004 * i, release - 0.2 + 0.02 * i);
    h->Up(0.40, 0.44, release, 2);
}

void WheelIn(Host* h, double release) { h->Wheel(0.6, 0.45, 1.0, release); }

const std::vector<Gesture>& Gestures()
{
    static const std::vector<Gesture> all = {
        {"ExamineSpin", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, Flick},
        {"OrbitWorldSpin", ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, 0, Flick},
        {"TurntableSpin", ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, 0, Flick},
        {"PanGlide", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, PanThrow},
        {"DollyApproach", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0, WheelIn},
        {"CursorApproach", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 1, WheelIn},
    };
    return all;
}

class EveryAnimation : public InertiaTest, public ::testing::WithParamInterface<Gesture>
{
};

INSTANTIATE_TEST_SUITE_P(Inertia, EveryAnimation, ::testing::ValuesIn(Gestures()),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                             return std::string(info.param.name);
                         });

// Time events at 30 Hz and at 240 Hz give the same view at every moment
// both see, to 1e-12, and both end on the same moment's view.
TEST_P(EveryAnimation, ViewAtAMomentDoesNotDependOnTheRate)
{
    const Gesture& g = GetParam();
    const double release = 100.0, h = 0.25;
    Host slow(g.tool, h, g.cursorZoom), fast(g.tool, h, g.cursorZoom);
    g.play(&slow, release);
    g.play(&fast, release);
    ASSERT_TRUE(slow.Animating());
    ASSERT_TRUE(fast.Animating());
    // Compared at each moment both are still animating up to: the first
    // time event after the end ends each host at its own moment.
    int compared = 0;
    for (int i = 1; i <= 90 && slow.Animating(); ++i) {
        bool fastTicked = false;
        for (int j = 1; j <= 8; ++j) fastTicked = fast.Tick(release + ((i - 1) * 8 + j) / 240.0);
        if (!fastTicked) break;
        slow.Tick(release + i / 30.0);
        ASSERT_TRUE(Agree(slow.View(), fast.View(), 1e-12)) << "at " << i << "/30 s";
        ++compared;
    }
    while (slow.Tick(release + 10.0)) {
    }
    EXPECT_FALSE(slow.Animating());
    EXPECT_FALSE(fast.Animating());
    // The animation ran over many of the compared moments.
    EXPECT_GT(compared, 10);
}

// A new gesture and StopAnimation end the animation where it is: the view
// stays as the last time event left it, and later time events move nothing.
TEST_P(EveryAnimation, InterruptionStopsWhereItIs)
{
    const Gesture& g = GetParam();
    for (int viaGesture = 0; viaGesture < 2; ++viaGesture) {
        Host host(g.tool, 0.5, g.cursorZoom);
        g.play(&host, 100.0);
        for (int i = 1; i <= 5; ++i) host.Tick(100.0 + i / 60.0);
        ASSERT_TRUE(host.Animating());
        const ZtNvViewPoint before = host.View();
        if (viaGesture)
            host.Press(0.5, 0.5, 100.1);  // the examine press moves nothing
        else
            host.nav.StopAnimation();
        EXPECT_FALSE(host.Animating()) << viaGesture;
        EXPECT_EQ(host.View().GetCamera(), before.GetCamera()) << viaGesture;
        EXPECT_EQ(host.View().GetFocalDistance(), before.GetFocalDistance()) << viaGesture;
        g_clock = 100.5;
        host.nav.TimeEvent(0.0);
        EXPECT_EQ(host.View().GetCamera(), before.GetCamera()) << viaGesture;
    }
}

// Animation disabled for the paradigm: no motion after the release; the
// wheel takes its step at once.
TEST_P(EveryAnimation, DisabledAnimationLeavesTheInstantView)
{
    const Gesture& g = GetParam();
    Host still(g.tool, 0.5, g.cursorZoom), plain(g.tool, 0.0, g.cursorZoom);
    still.nav.SetDriverAnimationEnabled(0);
    plain.nav.SetDriverAnimationEnabled(0);
    g.play(&still, 100.0);
    g.play(&plain, 100.0);
    EXPECT_FALSE(still.Animating());
    EXPECT_EQ(still.View().GetCamera(), plain.View().GetCamera());
    EXPECT_EQ(still.View().GetFocalDistance(), plain.View().GetFocalDistance());
}

// ---------------------------------------------------------------------------
// The spin
// ---------------------------------------------------------------------------

// The turntable spins about the world-up vector, so the angle turned is
// readable from the orientation: it follows w0 (R - L) + w0 h / ln 2
// (1 - 2^(-t/h)) for the release rate w0, the last drag L and the release R,
// and the last time event, the first after the rate fell below 1 %, asks for
// no further one.
TEST_F(InertiaTest, DecayingSpinTurnsByTheIntegralAndEndsAtOnePercent)
{
    const double h = 0.2, release = 100.0, lastDrag = release - 0.02;
    Host host(ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, h);
    host.Press(0.40, 0.5, release - 0.06);
    host.Move(0.45, 0.5, release - 0.04);
    host.Move(0.50, 0.5, lastDrag);
    const ZtLRotation3f atLastDrag = host.View().GetCamera().GetRotation();
    host.Up(0.55, 0.5, release);
    const ZtLRotation3f atRelease = host.View().GetCamera().GetRotation();
    ASSERT_TRUE(host.Animating());
    // The first spin step at the release covers the release step's time at
    // the release rate.
    host.Tick(release);
    const double w0 =
        TurnBetween(atRelease, host.View().GetCamera().GetRotation()) / (release - lastDrag);
    ASSERT_GT(w0, 1.0);

    const double end = release + h * std::log2(100.0);
    int requests = host.requests;
    for (double t = release + 0.05; t < end; t += 0.05) {
        ASSERT_TRUE(host.Tick(t));
        const double expected =
            w0 * ((release - lastDrag) + h / kLn2 * (1.0 - std::exp2(-(t - release) / h)));
        EXPECT_NEAR(TurnBetween(atRelease, host.View().GetCamera().GetRotation()), expected, 1e-9)
            << t;
        EXPECT_EQ(host.requests, ++requests) << "a running spin asks for its next time event";
    }
    host.Tick(end + 1e-6);
    EXPECT_FALSE(host.Animating());
    EXPECT_EQ(host.requests, requests);
    // The angle after the release has reached 99 % of w0 h / ln 2.
    const double total =
        TurnBetween(atRelease, host.View().GetCamera().GetRotation()) - w0 * (release - lastDrag);
    EXPECT_NEAR(total, 0.99 * w0 * h / kLn2, 1e-6);
    EXPECT_LT(total, w0 * h / kLn2);
    // Nothing is lost between the drag and the spin.
    EXPECT_GT(TurnBetween(atLastDrag, atRelease), 0.0);
}

// With a half-life of 0, the default and what every refused value leaves,
// the spin is the constant one, bit for bit, and never ends by itself.
TEST_F(InertiaTest, ZeroHalfLifeKeepsTheConstantSpin)
{
    Host plain(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    Host reset(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.3);
    reset.nav.SetInertia(0.0);
    EXPECT_EQ(reset.nav.GetInertia(), 0.0);
    Flick(&plain, 100.0);
    Flick(&reset, 100.0);
    for (int i = 1; i <= 600; ++i) {
        ASSERT_TRUE(plain.Tick(100.0 + i / 60.0));
        ASSERT_TRUE(reset.Tick(100.0 + i / 60.0));
        ASSERT_EQ(plain.View().GetCamera(), reset.View().GetCamera()) << i;
    }
    EXPECT_EQ(plain.requests, reset.requests);
}

// Negative, NaN and infinite half-lives are refused and change nothing.
TEST_F(InertiaTest, BadHalfLivesAreRefused)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    EXPECT_EQ(host.nav.GetInertia(), 0.0);
    host.nav.SetInertia(0.4);
    for (double bad : {-0.1, -kInf, kInf, kNaN}) {
        host.nav.SetInertia(bad);
        EXPECT_EQ(host.nav.GetInertia(), 0.4) << bad;
    }
    // And the spin decays with the half-life kept.
    Flick(&host, 100.0);
    // The spin ends at the first time event after 0.4 log2(100) s.
    int events = 0;
    do {
        ++events;
        host.Tick(100.0 + events / 60.0);
    } while (host.Animating() && events < 1000);
    EXPECT_EQ(events, static_cast<int>(std::ceil(0.4 * std::log2(100.0) * 60.0)));
}

// ---------------------------------------------------------------------------
// The pan glide
// ---------------------------------------------------------------------------

// The grabbed point glides on by v h / ln 2 (1 - 2^(-t/h)) on the screen,
// v the cursor's velocity over the last 0.1 s before the release (the path
// held at the press position before the press): the view after the glide
// is the view of a plain drag to where the glide has carried the cursor.
TEST_F(InertiaTest, PanGlideCarriesTheCursorByTheIntegral)
{
    struct Case
    {
        const char* name;
        std::vector<ZtLPos2f> path;  // press, moves, release, 0.02 s apart
        ZtLVec2f velocity;           // what the release should measure
    };
    const std::vector<Case> cases = {
        {"steady",
         {{0.30, 0.40},
          {0.31, 0.39},
          {0.32, 0.38},
          {0.33, 0.37},
          {0.34, 0.36},
          {0.35, 0.35},
          {0.36, 0.34},
          {0.37, 0.33}},
         {0.5, -0.5}},
        // A quick throw: 0.04 s from press to release, measured over 0.1 s.
        {"held at the press", {{0.50, 0.50}, {0.51, 0.50}, {0.52, 0.50}}, {0.2, 0.0}},
    };
    const double h = 0.3;
    for (const Case& c : cases) {
        const double release = 100.0, start = release - 0.02 * (c.path.size() - 1);
        Host glide(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, h);
        for (size_t i = 0; i < c.path.size(); ++i) {
            const double at = start + 0.02 * i;
            if (i == 0)
                glide.Press(c.path[i].x, c.path[i].y, at, 2);
            else if (i + 1 < c.path.size())
                glide.Move(c.path[i].x, c.path[i].y, at);
            else
                glide.Up(c.path[i].x, c.path[i].y, at, 2);
        }
        ASSERT_TRUE(glide.Animating()) << c.name;
        double t = release;
        do {
            t += 1.0 / 60.0;
            glide.Tick(t);
        } while (glide.Animating() && t < release + 10.0);
        // The first time event with the speed below 1 % ended it.
        EXPECT_GT(t - release, h * std::log2(100.0)) << c.name;
        EXPECT_LT(t - release, h * std::log2(100.0) + 1.0 / 60.0) << c.name;

        const double reach = h / kLn2 * (1.0 - std::exp2(-(t - release) / h));
        const ZtLPos2f to = c.path.back() + c.velocity * reach;
        Host drag(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        drag.Press(c.path.front().x, c.path.front().y, start, 2);
        drag.Move(to.x, to.y, release);
        EXPECT_TRUE(Agree(glide.View(), drag.View(), 1e-9)) << c.name;
    }
}

// The glide needs more than 0.05 view widths per second, the vertical
// velocity counted in view widths through the aspect ratio.
TEST_F(InertiaTest, PanGlideThresholdIsInViewWidths)
{
    struct Case
    {
        double aspect;  // the external aspect ratio
        double dy;      // vertical motion per 0.02 s step, view heights
        bool glides;
    };
    // 0.0016 per 0.02 s is 0.08 view heights per second.
    for (const Case& c : {Case{1.0, 0.0016, true}, Case{2.0, 0.0016, false},
                          Case{1.0, 0.0009, false}, Case{0.5, 0.0009, true}}) {
        Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.3);
        host.nav.SetExternalAspectRatio(c.aspect);
        host.Press(0.5, 0.5, 99.9, 2);
        for (int i = 1; i < 5; ++i) host.Move(0.5, 0.5 + c.dy * i, 99.9 + 0.02 * i);
        host.Up(0.5, 0.5 + c.dy * 5, 100.0, 2);
        EXPECT_EQ(host.Animating(), c.glides) << c.aspect << " " << c.dy;
    }
}

// ---------------------------------------------------------------------------
// The wheel approach
// ---------------------------------------------------------------------------

class WheelApproach : public InertiaTest, public ::testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(Inertia, WheelApproach, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "ToCursor" : "Dolly");
                         });

// Steps during the approach add up: the approach ends, at the first time
// event 1e-3 of the way from the latest step, on the view of the same steps
// taken at once; before, it is on its way.
TEST_P(WheelApproach, EndsOnTheInstantStepsAndAccumulates)
{
    struct Step
    {
        double x, y, delta, at;
    };
    const std::vector<std::vector<Step>> cases = {
        {{0.6, 0.45, 1.0, 100.0}},
        {{0.6, 0.45, 1.0, 100.0}, {0.6, 0.45, 0.5, 100.1}},
        {{0.6, 0.45, 1.0, 100.0}, {0.4, 0.55, -0.5, 100.05}, {0.5, 0.5, 0.25, 100.2}},
    };
    const double h = 0.1;
    for (size_t n = 0; n < cases.size(); ++n) {
        Host smooth(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, h, GetParam());
        Host instant(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.0, GetParam());
        double t = 99.99;
        for (const Step& s : cases[n]) {
            while (t + 1.0 / 60.0 < s.at) smooth.Tick(t += 1.0 / 60.0);
            smooth.Wheel(s.x, s.y, s.delta, s.at);
            instant.Wheel(s.x, s.y, s.delta, s.at);
            t = s.at;
            ASSERT_TRUE(smooth.Animating()) << n;
        }
        // On its way: not yet at the steps' view.
        smooth.Tick(t + 0.02);
        EXPECT_FALSE(Agree(smooth.View(), instant.View(), 1e-3)) << n;
        const double end = cases[n].back().at + h * std::log2(1000.0);
        smooth.Tick(end - 1e-6);
        ASSERT_TRUE(smooth.Animating()) << n;
        const int requests = smooth.requests;
        smooth.Tick(end + 1e-6);
        EXPECT_FALSE(smooth.Animating()) << n;
        EXPECT_EQ(smooth.requests, requests) << n;
        EXPECT_TRUE(Agree(smooth.View(), instant.View(), 1e-9)) << n;
    }
}

// Steps during the approach keep the view a function of the moment: the
// approach carries on from where it is at the step's moment, whenever the
// time events came before it.
TEST_P(WheelApproach, LaterStepsKeepTheViewIndependentOfTheRate)
{
    const double h = 0.15;
    Host slow(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, h, GetParam());
    Host fast(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, h, GetParam());
    struct Step
    {
        double x, y, delta, at;
    };
    // Between the time events of either rate.
    const Step steps[] = {{0.6, 0.45, 1.0, 100.0}, {0.45, 0.5, 0.5, 100.113}};
    for (Host* host : {&slow, &fast}) host->Wheel(steps[0].x, steps[0].y, steps[0].delta, 100.0);
    int compared = 0;
    bool second = false;
    for (int i = 1; i <= 60 && slow.Animating(); ++i) {
        const double at = 100.0 + i / 30.0;
        if (!second && at > steps[1].at) {
            // The second step between the time events of both rates.
            for (int j = 1; 100.0 + ((i - 1) * 8 + j) / 240.0 < steps[1].at; ++j)
                fast.Tick(100.0 + ((i - 1) * 8 + j) / 240.0);
            for (Host* host : {&slow, &fast})
                host->Wheel(steps[1].x, steps[1].y, steps[1].delta, steps[1].at);
            second = true;
            for (int j = 1; j <= 8; ++j) {
                const double t = 100.0 + ((i - 1) * 8 + j) / 240.0;
                if (t > steps[1].at) fast.Tick(t);
            }
        } else {
            for (int j = 1; j <= 8; ++j) fast.Tick(100.0 + ((i - 1) * 8 + j) / 240.0);
        }
        if (!fast.Animating()) break;
        slow.Tick(at);
        ASSERT_TRUE(Agree(slow.View(), fast.View(), 1e-12)) << "at " << i << "/30 s";
        ++compared;
    }
    EXPECT_TRUE(second);
    EXPECT_GT(compared, 10);
}

// On its way the approach keeps the centre of its zoom: the focal point for
// the zoom towards it, the target under the cursor for the zoom to the
// cursor.
TEST_P(WheelApproach, InBetweenViewsKeepTheCentreOfTheZoom)
{
    Host host(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.2, GetParam());
    const ZtLPos2f cursor(0.6, 0.45);
    const auto focalPoint = [&host] {
        const ZtNvCamera& c = host.View().GetCamera();
        return c.GetPosition() + c.ViewDir().GetNormalized() * host.View().GetFocalDistance();
    };
    ZtLPos3f target;
    ASSERT_TRUE(host.nav.PickPoint(cursor, &target));
    const ZtLPos3f focal = focalPoint();
    const double distance = (host.View().GetCamera().GetPosition() - target).Length();
    host.Wheel(cursor.x, cursor.y, 0.5, 100.0);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(host.Tick(100.0 + i / 60.0));
        const ZtNvCamera& c = host.View().GetCamera();
        if (GetParam()) {
            const ZtLPos2f at = c.ProjectToScreen(ZtLBox3f(target, target), 0.0).GetMin();
            EXPECT_NEAR(at.x, cursor.x, 1e-9) << i;
            EXPECT_NEAR(at.y, cursor.y, 1e-9) << i;
            // Nearer at every event, never past the step's factor of 1/2.
            const double d = (c.GetPosition() - target).Length();
            EXPECT_LT(d, distance) << i;
            EXPECT_GT(d, 0.5 * distance) << i;
        } else {
            EXPECT_TRUE(ztltest::PosNear(focalPoint(), focal, 1e-9)) << i;
        }
    }
}

// A step of another binding (here the wheel under the other modifier, the
// examine dolly with the faster gear being the same driver) ends the
// approach where it is and takes its own step from there.
TEST_P(WheelApproach, AnotherBindingStartsAfresh)
{
    Host smooth(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.1, GetParam());
    smooth.Wheel(0.6, 0.45, 1.0, 100.0);
    smooth.Tick(100.05);
    const int starts = smooth.requests;
    const ZtNvViewPoint between = smooth.View();
    g_clock = 100.06;
    smooth.nav.WheelDrag(1, ZtLPos2f(0.6, 0.45), 0, 0.4, 0.0);
    ASSERT_TRUE(smooth.Animating());
    EXPECT_GT(smooth.requests, starts);
    for (double t = 100.06; smooth.Animating() && t < 110.0; t += 1.0 / 60.0) smooth.Tick(t);
    // The same step taken at once from the in-between view.
    Host instant(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, 0.0, GetParam());
    instant.nav.SetViewPoint(between);
    instant.nav.WheelDrag(1, ZtLPos2f(0.6, 0.45), 0, 0.4, 0.0);
    EXPECT_TRUE(Agree(smooth.View(), instant.View(), 1e-9));
}

}  // namespace
