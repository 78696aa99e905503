// The host class of the JavaScript API (src/web/ZtNvWebHost), natively:
// events move the camera, bad input changes nothing, a viewpoint that cannot
// be read leaves the view, touch, transitions and inertia reach the
// navigator, the view matrix relative to an origin is the
// absolute one translated (and keeps float precision far from the world
// origin), the projection matrix maps the frustum onto WebGL's clip cube.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZtNvWebHost.h"

namespace {

// Compares false with any number, so a check such as `x < lo || x > hi` lets it through. The
// bad-input tests feed it in beside values that are merely out of range.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Counts the host's callbacks. The counters never reset themselves, so a test that measures one
// action sets them to zero just before it.
class CountingListener : public ZtNvWebHost::Listener
{
public:
    int viewChanges = 0;
    int timeRequests = 0;
    void ViewChanged() override { ++viewChanges; }
    // The argument is dropped: no timer runs here. Tests stand in for it by moving the clock with
    // At and calling TimeEvent themselves.
    void TimeEventRequested(double) override { ++timeRequests; }
};

// Compares bytes, which is stricter than comparing numbers: 0.0 and -0.0 count as different.
// Padding bytes take part too, so both cameras must come from CameraOf, which clears them first.
bool SameCamera(const ZtNvWebHost::Camera& a, const ZtNvWebHost::Camera& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns a snapshot by value, so a camera taken before an event can be compared with one taken
// after it.
ZtNvWebHost::Camera CameraOf(const ZtNvWebHost& host)
{
    ZtNvWebHost::Camera c;
    std::memset(&c, 0, sizeof c);  // padding compares equal
    host.GetCamera(&c);
    return c;
}

// A host on a fixed clock with a scene box about the origin.
class WebHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is static, shared by all hosts in the process. TearDown has to switch it off
        // again, or a later test would start on this one's frozen time.
        ZtNvWebHost::SetClock(true, 100.0);
        // 1.5 has an exact binary form, so tests can compare the aspect with EXPECT_EQ. Later
        // tests rely on this value staying in place.
        host.SetAspect(1.5);
        const double min[3] = {-2.0, -1.0, -3.0}, max[3] = {2.0, 1.0, 3.0};
        host.SetSceneBox(min, max);
        // The two settings above may already have reached the listener. Clearing the counters last
        // leaves only what the test itself causes.
        listener.viewChanges = 0;
        listener.timeRequests = 0;
    }
    void TearDown() override { ZtNvWebHost::SetClock(false, 0.0); }

    // Advances the fixed clock.
    void At(double seconds) { ZtNvWebHost::SetClock(true, seconds); }

    // A drag with `button` from (0.5, 0.5) to (0.7, 0.6) in three moves.
    void Drag(double modifier, double button)
    {
        host.MouseDown(modifier, button, 0.5, 0.5, 0.0);
        // The clock reads 100.02, 100.04 and 100.06 while x goes to about 0.567, 0.633 and 0.7.
        // The last move already lands on the release point, so MouseUp adds no distance of its
        // own. The clock stays at 100.06 afterwards, which tests that go on from here must not run
        // behind.
        for (int i = 1; i <= 3; ++i) {
            At(100.0 + 0.02 * i);
            host.MouseMove(modifier, 0.5 + 0.2 * i / 3, 0.5 + 0.1 * i / 3, 0.0);
        }
        host.MouseUp(modifier, button, 0.7, 0.6, 0.0);
        host.EndDriver();  // no spin after the release
    }

    // Must stay above `host`: members are destroyed in reverse order, so the listener outlives the
    // host that was given its address.
    CountingListener listener;
    ZtNvWebHost host{&listener};
};

// ----------------------------------------------------------------------------
// Events move the camera
// ----------------------------------------------------------------------------
TEST_F(WebHostTest, StartViewFramesTheSceneBoxWithTheHostsAspect)
{
    const ZtNvWebHost::Camera c = CameraOf(host);
    EXPECT_EQ(1.5, c.aspect);
    EXPECT_EQ(0, c.orthographic);
    EXPECT_EQ("examine", host.GetTool());
    // Looking along -Z at the box from in front of it, the box between the
    // clip planes.
    EXPECT_NEAR(-1.0, c.direction[2], 1e-12);
    // The box reaches from z = -3 to z = 3, so an eye in front of it has z above 3.
    EXPECT_GT(c.position[2], 3.0);
    // position[2] - 3 is the distance to the front face and position[2] + 3 the distance to the
    // back face. An eye at z = 10 would need near below 7 and far above 13; the 1e-9 allows a
    // plane that touches a face.
    EXPECT_LT(c.nearDistance, c.position[2] - 3.0 + 1e-9);
    EXPECT_GT(c.farDistance, c.position[2] + 3.0 - 1e-9);
}

TEST_F(WebHostTest, EachGestureMovesTheCameraAndReportsTheChange)
{
    // Taken once for all drags. It stays a valid reference because the end of each pass loads the
    // saved view back.
    const ZtNvWebHost::Camera start = CameraOf(host);
    const struct
    {
        const char* name;
        double modifier, button;
    } drags[] = {
        {"left: examine", 0, 1},      {"right", 0, 2},
        {"middle: pan", 0, 3},        {"Ctrl+left: pan", 2, 1},
        {"Shift+left: faster", 1, 1},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        // A round trip through the saved text comes first, so that `saved` describes a loaded
        // view. Any change this load reports is wiped by the reset of viewChanges two lines below.
        host.LoadViewPoint(host.SaveViewPoint(), nullptr);
        const std::string saved = host.SaveViewPoint();
        listener.viewChanges = 0;
        Drag(d.modifier, d.button);
        EXPECT_FALSE(SameCamera(start, CameraOf(host)));
        EXPECT_GT(listener.viewChanges, 0);
        // An assertion, not an expectation: if the restore failed, the next drag would begin from
        // a moved view and would differ from `start` even if it did nothing.
        ASSERT_TRUE(host.LoadViewPoint(saved, nullptr));
    }

    // A wheel step changes the distance to the scene.
    const double before = CameraOf(host).position[2];
    // The restored view looks along -Z, so a change of distance shows in z. Only a difference is
    // tested; which way a positive delta moves the eye is left open.
    host.Wheel(0, 0, 0.125, 0.5, 0.5, 0.0);
    EXPECT_NE(before, CameraOf(host).position[2]);
}

TEST_F(WebHostTest, AHeldKeyAsksForTimeEventsThatMoveTheView)
{
    host.KeyDown(0, 87, 0.0);  // W
    EXPECT_GT(listener.timeRequests, 0);
    // Taken after the press, so the difference checked below can come only from the time event a
    // quarter of a second later.
    const ZtNvWebHost::Camera pressed = CameraOf(host);
    At(100.25);
    host.TimeEvent(0.0);
    EXPECT_FALSE(SameCamera(pressed, CameraOf(host)));
    host.KeyUp(0, 87, 0.0);
}

TEST_F(WebHostTest, ExtraMovementKeysAreBoundBesideTheDefaults)
{
    ASSERT_TRUE(host.SetMovementKeys(73, 75, 74, 76));  // I, K, J, L
    const ZtNvWebHost::Camera start = CameraOf(host);
    host.KeyDown(0, 73, 0.0);
    At(100.25);
    host.TimeEvent(0.0);
    host.KeyUp(0, 73, 0.0);
    EXPECT_FALSE(SameCamera(start, CameraOf(host)));
    bool listed = false;
    // W was bound before the call above, so finding it in the list shows that SetMovementKeys adds
    // keys and does not replace the earlier ones.
    for (const ZtNvWebHost::Binding& b : host.Bindings()) listed = listed || b.gesture == "W";
    EXPECT_TRUE(listed);
}

TEST_F(WebHostTest, OneFingerOrbitsAndTwoFingersApartZoomIn)
{
    const ZtNvWebHost::Camera start = CameraOf(host);
    host.TouchDown(0, 7, 0.5, 0.5, 0.0);
    // x goes to 0.55, 0.60 and 0.65 while y stays at 0.5, a purely horizontal drag. The start view
    // looks along -Z with direction[0] near zero, so a turn about the vertical shows in that
    // component.
    for (int i = 1; i <= 3; ++i) {
        At(100.0 + 0.02 * i);
        host.TouchMove(0, 7, 0.5 + 0.05 * i, 0.5, 0.0);
    }
    host.TouchUp(0, 7, 0.65, 0.5, 0.0);
    host.EndDriver();
    const ZtNvWebHost::Camera orbited = CameraOf(host);
    EXPECT_NE(start.direction[0], orbited.direction[0]);  // turned about the vertical

    // Two fingers (ids as pointer events give them) spread apart.
    const auto distanceToCentre = [&] {
        const ZtNvWebHost::Camera c = CameraOf(host);
        return std::sqrt(c.position[0] * c.position[0] + c.position[1] * c.position[1] +
                         c.position[2] * c.position[2]);
    };
    const double before = distanceToCentre();
    // Later than the last one-finger move at 100.06, so time does not run backwards between the
    // two gestures.
    At(101.0);
    host.TouchDown(0, 1, 0.45, 0.5, 0.0);
    host.TouchDown(0, 2, 0.55, 0.5, 0.0);
    // The gap between the fingers grows from 0.10 to 0.20, 0.30 and 0.40. Once both have moved,
    // their midpoint is back at x = 0.5, so the gesture as a whole is a spread and not a pan.
    for (int i = 1; i <= 3; ++i) {
        At(101.0 + 0.02 * i);
        host.TouchMove(0, 1, 0.45 - 0.05 * i, 0.5, 0.0);
        host.TouchMove(0, 2, 0.55 + 0.05 * i, 0.5, 0.0);
    }
    host.TouchUp(0, 1, 0.3, 0.5, 0.0);
    host.TouchUp(0, 2, 0.7, 0.5, 0.0);
    host.EndDriver();
    EXPECT_LT(distanceToCentre(), before);
}

TEST_F(WebHostTest, ATransitionRunsOnTimeEventsAndEndsOnTheTarget)
{
    const std::string home = host.SaveViewPoint();
    const ZtNvWebHost::Camera homeCamera = CameraOf(host);
    // Moves the view away from `home`, so the transition has a distance to cover.
    Drag(0, 1);
    listener.timeRequests = 0;
    // Drag left the clock at 100.06, so half a second ends at 100.56. The time event at 100.3
    // falls inside the transition and the one at 101.0 after its end.
    ASSERT_TRUE(host.TransitionTo(home, 0.5));
    EXPECT_TRUE(host.IsTransitioning());
    EXPECT_GT(listener.timeRequests, 0);
    At(100.3);
    host.TimeEvent(0.0);
    EXPECT_TRUE(host.IsTransitioning());
    At(101.0);
    host.TimeEvent(0.0);
    EXPECT_FALSE(host.IsTransitioning());
    // Equal to the last bit: the final step has to land on the target itself, not on an
    // interpolated value close to it.
    EXPECT_TRUE(SameCamera(homeCamera, CameraOf(host)));

    // Refused: nothing starts, the view stays.
    const ZtNvWebHost::Camera here = CameraOf(host);
    std::string error;
    EXPECT_FALSE(host.TransitionTo("<ztnav", 0.5, &error));
    EXPECT_NE(std::string::npos, error.find("XML")) << error;
    EXPECT_FALSE(host.TransitionTo(home, -1.0));
    EXPECT_FALSE(host.TransitionTo(home, kNaN));
    EXPECT_FALSE(host.TransitionViewAll(kInf));
    EXPECT_FALSE(host.IsTransitioning());
    EXPECT_TRUE(SameCamera(here, CameraOf(host)));
    // A valid request straight after the refused ones shows that they left the host able to start
    // a transition.
    EXPECT_TRUE(host.TransitionViewAll(0.25));
    EXPECT_TRUE(host.IsTransitioning());
}

TEST_F(WebHostTest, InertiaTakesAHalfLifeAndRefusesOthers)
{
    EXPECT_TRUE(host.SetInertia(0.3));
    EXPECT_EQ(0.3, host.Navigator().GetInertia());
    // After each refusal the earlier 0.3 must still be in force, neither cleared nor clamped to a
    // limit.
    for (const double bad : {-0.1, kNaN, kInf}) {
        EXPECT_FALSE(host.SetInertia(bad)) << bad;
        EXPECT_EQ(0.3, host.Navigator().GetInertia());
    }
    // Zero is the edge of the accepted range; only values below it are refused as negative.
    EXPECT_TRUE(host.SetInertia(0.0));
}

// ----------------------------------------------------------------------------
// Bad input changes nothing
// ----------------------------------------------------------------------------
TEST_F(WebHostTest, BadEventsAreDroppedAndLeaveNoGestureBehind)
{
    // Each case spoils a single argument and keeps the others valid, so a failure points at one
    // check. Some values would turn valid if narrowed before being checked: button 65537 becomes 1
    // in 16 bits, the left button, and modifier 256 becomes 0 in 8 bits.
    const struct
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing: the constants
        // they use live at namespace scope.
        void (*send)(ZtNvWebHost& h);
    } cases[] = {
        {"NaN x", [](ZtNvWebHost& h) { h.MouseDown(0, 1, kNaN, 0.5, 0); }},
        {"infinite y", [](ZtNvWebHost& h) { h.MouseDown(0, 1, 0.5, kInf, 0); }},
        {"NaN time", [](ZtNvWebHost& h) { h.MouseDown(0, 1, 0.5, 0.5, kNaN); }},
        {"negative modifier", [](ZtNvWebHost& h) { h.MouseDown(-1, 1, 0.5, 0.5, 0); }},
        {"modifier above 255", [](ZtNvWebHost& h) { h.MouseDown(256, 1, 0.5, 0.5, 0); }},
        {"fractional button", [](ZtNvWebHost& h) { h.MouseDown(0, 1.5, 0.5, 0.5, 0); }},
        {"button above 65535", [](ZtNvWebHost& h) { h.MouseDown(0, 65537, 0.5, 0.5, 0); }},
        {"NaN button", [](ZtNvWebHost& h) { h.MouseDown(0, kNaN, 0.5, 0.5, 0); }},
        {"NaN wheel delta", [](ZtNvWebHost& h) { h.Wheel(0, 0, kNaN, 0.5, 0.5, 0); }},
        {"negative wheel", [](ZtNvWebHost& h) { h.Wheel(0, -1, 0.125, 0.5, 0.5, 0); }},
        {"NaN key", [](ZtNvWebHost& h) { h.KeyDown(0, kNaN, 0); }},
        {"key above 65535", [](ZtNvWebHost& h) { h.KeyDown(0, 70000, 0); }},
        {"NaN time event", [](ZtNvWebHost& h) { h.TimeEvent(kNaN); }},
        {"NaN touch id", [](ZtNvWebHost& h) { h.TouchDown(0, kNaN, 0.5, 0.5, 0); }},
        {"negative touch id", [](ZtNvWebHost& h) { h.TouchDown(0, -1, 0.5, 0.5, 0); }},
        {"fractional touch id", [](ZtNvWebHost& h) { h.TouchDown(0, 2.5, 0.5, 0.5, 0); }},
        {"NaN touch x", [](ZtNvWebHost& h) { h.TouchDown(0, 1, kNaN, 0.5, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZtNvWebHost::Camera before = CameraOf(host);
        listener.viewChanges = 0;
        c.send(host);
        // A move after the bad press finds no gesture to continue.
        At(100.1);
        // If the bad event had left a half-started gesture, one of these moves would carry it on
        // and change the view. Touch id 1 is the one used by the case with a NaN touch x.
        host.MouseMove(0, 0.9, 0.9, 0.0);
        host.TouchMove(0, 1, 0.9, 0.9, 0.0);
        EXPECT_TRUE(SameCamera(before, CameraOf(host)));
        EXPECT_EQ(0, listener.viewChanges);
        EXPECT_EQ(ZtNvNavDriver::STATE_NONE, host.Navigator().GetDriverState());
    }

    // A bad move inside a real drag is dropped; the drag goes on.
    host.MouseDown(0, 1, 0.5, 0.5, 0.0);
    // Taken after the valid press, so the bad move can be shown to change nothing and the good one
    // after it to change the view within the same drag.
    const ZtNvWebHost::Camera pressed = CameraOf(host);
    At(100.2);
    host.MouseMove(0, kNaN, 0.5, 0.0);
    EXPECT_TRUE(SameCamera(pressed, CameraOf(host)));
    host.MouseMove(0, 0.8, 0.5, 0.0);
    EXPECT_FALSE(SameCamera(pressed, CameraOf(host)));
}

TEST_F(WebHostTest, BadSettingsAreRefusedOrIgnored)
{
    const std::string view = host.SaveViewPoint();
    // Serves as the valid maximum in the first SetSceneBox call and as the valid minimum in the
    // second, so each call has just one bad corner.
    const double good[3] = {-1.0, -1.0, -1.0};
    const double nan[3] = {0.0, kNaN, 0.0};
    const double inverted[3] = {-5.0, -5.0, -5.0};  // as a maximum: below the minimum
    host.SetSceneBox(nan, good);
    host.SetSceneBox(good, inverted);
    // SetAspect's result is not looked at here, so the refusal is checked at the end, by the
    // aspect still being 1.5 and the saved text being unchanged.
    host.SetAspect(0.0);
    host.SetAspect(-2.0);
    host.SetAspect(kNaN);
    EXPECT_FALSE(host.SetTool("no such tool"));
    EXPECT_FALSE(host.SetTool(""));
    // One bad code is enough to refuse the whole set, whether it stands first, as here, or last,
    // as in the next call.
    EXPECT_FALSE(host.SetMovementKeys(-1, 83, 65, 68));
    EXPECT_FALSE(host.SetMovementKeys(87, 83, 65, kNaN));
    EXPECT_EQ(view, host.SaveViewPoint());
    EXPECT_EQ("examine", host.GetTool());
    EXPECT_EQ(1.5, CameraOf(host).aspect);
}

// ----------------------------------------------------------------------------
// Viewpoints
// ----------------------------------------------------------------------------
TEST_F(WebHostTest, ASavedViewLoadsBackExactly)
{
    const std::string saved = host.SaveViewPoint();
    const ZtNvWebHost::Camera start = CameraOf(host);
    Drag(0, 1);
    // Without a real move here, the load below would succeed on an unchanged view and prove
    // nothing.
    ASSERT_FALSE(SameCamera(start, CameraOf(host)));
    std::string error;
    // The comparison that follows is bitwise, so the text has to carry each camera value without
    // loss. A double can need 17 significant decimal digits for that.
    ASSERT_TRUE(host.LoadViewPoint(saved, &error)) << error;
    EXPECT_TRUE(SameCamera(start, CameraOf(host)));
}

TEST_F(WebHostTest, AViewpointThatCannotBeReadLeavesTheViewAndSaysWhy)
{
    // Leaves the start view first; otherwise a failed load that reset the view to its start could
    // pass unnoticed.
    Drag(0, 1);
    const ZtNvViewPoint before = host.Navigator().GetViewPoint();
    const std::string saved = host.SaveViewPoint();
    // Builds a broken text from a real one by a single edit, so only the edited part can be the
    // reason for refusal. A pattern that is not found fails the test here, since the unedited text
    // would simply load.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = saved;
        const size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The edits are chosen to get past earlier checks. The position case moves the old number into
    // an extra attribute `old`, so the text stays well-formed XML and only the finiteness of x is
    // left to object to.
    const struct
    {
        const char* name;
        std::string text;
        const char* because;  // a word of the message
    } cases[] = {
        {"not XML", "<ztnav version=\"100\"><viewpoint", "XML"},
        {"empty", "", "XML"},
        {"no viewpoint", "<ztnav version=\"100\"><camera/></ztnav>", "no viewpoint"},
        {"a number that does not parse", replaced("near=\"", "near=\"x"), "cannot be read"},
        {"an unknown tool", replaced("tool=\"navigator_examine\"", "tool=\"nonsense\""),
         "cannot be read"},
        {"a position that is not finite", replaced("<position x=\"", "<position x=\"nan\" old=\""),
         "not finite"},
        {"no camera", "<ztnav version=\"100\"><viewpoint focal=\"2\"/></ztnav>", "no camera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener.viewChanges = 0;
        std::string error;
        EXPECT_FALSE(host.LoadViewPoint(c.text, &error));
        // Ties each refusal to its own reason, so a text turned down for some other fault does not
        // count.
        EXPECT_NE(std::string::npos, error.find(c.because)) << error;
        EXPECT_TRUE(before == host.Navigator().GetViewPoint());
        EXPECT_EQ(0, listener.viewChanges);
    }
}

// ----------------------------------------------------------------------------
// Matrices
// ----------------------------------------------------------------------------

// m (column-major) times (p, 1), the first three components.
void Transform(const double m[16], const double p[3], double out[3])
{
    // Element (row r, column c) is m[4 * c + r], which puts the translation at m[12 + r]. The
    // fourth row is skipped: that holds for a view matrix, whose last row is 0 0 0 1, but not for
    // a projection, so the projection test multiplies out all four rows itself.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

TEST_F(WebHostTest, ViewMatrixRelativeToAnOriginIsTheAbsoluteOneTranslated)
{
    // Turns the camera off the axes, so the rotation has no convenient zeros that could hide a
    // swapped row or column.
    Drag(0, 1);
    const double zero[3] = {0.0, 0.0, 0.0};
    double absolute[16];
    host.ViewMatrix(zero, absolute);
    // The eye maps to the eye-space origin, the view direction to -Z.
    const ZtNvWebHost::Camera c = CameraOf(host);
    double eye[3];
    Transform(absolute, c.position, eye);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(0.0, eye[i], 1e-12);

    const double origins[][3] = {{1.0, 2.0, 3.0}, {-0.5, 0.0, 7.25}, {1e3, -2e3, 5e2}};
    const double points[][3] = {{0.0, 0.0, 0.0}, {1.0, -1.0, 2.0}, {-3.0, 4.0, 0.5}};
    for (const auto& o : origins) {
        double relative[16];
        host.ViewMatrix(o, relative);
        // Elements 0 to 11 are the first three columns and do not depend on the origin. Only the
        // translation differs: R(p - o) + t' equals Rp + t when t' = t + Ro.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(absolute[i], relative[i]) << i;  // same rotation
        for (const auto& p : points) {
            const double shifted[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
            double a[3], r[3];
            Transform(absolute, p, a);
            Transform(relative, shifted, r);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], r[i], 1e-9);
        }
    }
}

TEST_F(WebHostTest, FloatViewMatrixNearItsOriginKeepsPrecisionFarFromTheWorldOrigin)
{
    // A small part ten thousand kilometres out: its detail must survive
    // float32 when the renderer draws relative to a nearby origin.
    const double min[3] = {1e7, 1e7, 1e7}, max[3] = {1e7 + 2.0, 1e7 + 1.0, 1e7 + 3.0};
    host.SetSceneBox(min, max);
    const double corner[3] = {1e7 + 2.0, 1e7 + 1.0, 1e7 + 3.0};
    const double origin[3] = {1e7, 1e7, 1e7};
    const double zero[3] = {0.0, 0.0, 0.0};
    double exact[16];
    host.ViewMatrix(zero, exact);
    double expected[3];
    // Worked out in double, where neighbouring values near 1e7 are about 2e-9 apart, so it can
    // serve as the reference for errors of 1e-5.
    Transform(exact, corner, expected);

    // The element type of the output array selects the float result; the calls are otherwise the
    // same as the double one above.
    float relative[16], absolute[16];
    host.ViewMatrix(origin, relative);
    host.ViewMatrix(zero, absolute);
    const auto apply = [](const float m[16], const double p[3], double out[3]) {
        for (int r = 0; r < 3; ++r) {
            // Operands are cast before they are multiplied, so the arithmetic runs in float32 as
            // it would in a shader.
            const float v = static_cast<float>(m[r]) * static_cast<float>(p[0]) +
                            m[4 + r] * static_cast<float>(p[1]) +
                            m[8 + r] * static_cast<float>(p[2]) + m[12 + r];
            out[r] = v;
        }
    };
    // The subtraction has to happen in double, before any cast. It gives exactly (2, 1, 3), small
    // numbers that float32 holds without loss.
    const double local[3] = {corner[0] - origin[0], corner[1] - origin[1], corner[2] - origin[2]};
    double nearOrigin[3], farOrigin[3];
    apply(relative, local, nearOrigin);
    apply(absolute, corner, farOrigin);
    double nearError = 0.0, farError = 0.0;
    for (int i = 0; i < 3; ++i) {
        nearError = std::max(nearError, std::fabs(nearOrigin[i] - expected[i]));
        farError = std::max(farError, std::fabs(farOrigin[i] - expected[i]));
    }
    EXPECT_LT(nearError, 1e-5);
    // Neighbouring floats near 1e7 are a whole unit apart, so a translation of that size cannot
    // keep a fraction.
    EXPECT_GT(farError, 1e-2);  // what the relative matrix saves the renderer from
}

TEST_F(WebHostTest, ProjectionMatrixMapsTheFrustumOntoTheClipCube)
{
    // Perspective has to come first: the change to orthographic is made on the navigator and is
    // not undone in the loop.
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        if (ortho) host.Navigator().ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
        const ZtNvWebHost::Camera c = CameraOf(host);
        ASSERT_EQ(ortho ? 1 : 0, c.orthographic);
        // Differs from the host's own 1.5, so the corner check fails if the matrix ignores its
        // argument.
        const double aspect = 2.0;
        float m[16];
        host.ProjectionMatrix(aspect, m);
        // Eye-space points: the centre of the near and far planes, the top
        // right corner of the far plane.
        const double halfHeightFar =
            ortho ? 0.5 * c.height : c.farDistance * std::tan(0.5 * c.fieldOfView);
        // The half height at the far plane is constant in orthographic and grows with distance in
        // perspective. With a 90 degree field of view and far at 10 it is 10, so the corner lies
        // at (20, 10, -10).
        const double eyePoints[][3] = {{0.0, 0.0, -c.nearDistance},
                                       {0.0, 0.0, -c.farDistance},
                                       {halfHeightFar * aspect, halfHeightFar, -c.farDistance}};
        // WebGL's depth range runs from -1 at the near plane to 1 at the far plane, not from 0 to
        // 1.
        const double clip[][3] = {{0.0, 0.0, -1.0}, {0.0, 0.0, 1.0}, {1.0, 1.0, 1.0}};
        for (int k = 0; k < 3; ++k) {
            const double* p = eyePoints[k];
            double out[4];
            for (int r = 0; r < 4; ++r)
                out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
            // Dividing by out[3] is the perspective divide; in orthographic that component is 1
            // and the division changes nothing. The tolerance reflects the float entries of the
            // matrix.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(clip[k][i], out[i] / out[3], 1e-5) << k;
        }
    }
}

// ----------------------------------------------------------------------------
// Tools
// ----------------------------------------------------------------------------
TEST_F(WebHostTest, EveryToolIsChosenByItsNameAndListsItsBindings)
{
    for (const std::string& name : ZtNvWebHost::ToolNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(host.SetTool(name));
        EXPECT_EQ(name, host.GetTool());
        const std::vector<ZtNvWebHost::Binding> lines = host.Bindings();
        // "fixed" is exempt and may have an empty list; every other tool must offer at least one
        // binding.
        if (name != "fixed") {
            EXPECT_FALSE(lines.empty());
        }
    }
    // The loop leaves the last listed tool active, so examine is chosen again before its bindings
    // are read.
    ASSERT_TRUE(host.SetTool("examine"));
    bool examineOnLeft = false;
    for (const ZtNvWebHost::Binding& b : host.Bindings())
        examineOnLeft = examineOnLeft || (b.gesture == "left button" && b.action == "examine");
    EXPECT_TRUE(examineOnLeft);
}

}  // namespace
