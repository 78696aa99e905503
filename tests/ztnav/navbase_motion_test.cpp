// Motions of the engine: displacements and turns with their focal-distance
// rules, speed forms, world tilt and roll, orbits, drift and allocation on
// the per-event path.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "navbase_support.h"

using namespace nbtest;
typedef ZtNvViewPoint VP;

// ----------------------------------------------------------------------------
// Allocation counting for the whole test program.
// ----------------------------------------------------------------------------

namespace {
// Raised by the replaced operator new below for the whole program, the test framework included, so
// a single reading says nothing. Take the difference between two readings around the code being
// measured. It is a plain long without a lock, so measure on one thread.
long g_allocations = 0;
}

// Replaces the global allocator for the test program; the default array form of new forwards here,
// so arrays are counted too. Direct calls of malloc are not. A request for 0 bytes asks for 1,
// because malloc(0) may return null and that would be reported as out of memory.
void* operator new(std::size_t n)
{
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new: the memory comes from malloc, so it must go back
// through free.
void operator delete(void* p) noexcept { std::free(p); }
// The sized form, which compilers may call instead of the plain one when the size is known; both
// must end in free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const double kTol = 1e-12;
// The tilt bound, in radians, expected when a view sets no limits of its own. Numerically it is
// pi/2 - 0.001, just short of looking straight up or down.
const double kTiltLimit = 1.5697963267948967;

// A camera 45 degrees down with a heading 30 degrees left of -Z, no roll:
// view V, up U, right R, horizontal forward H.
const double kHeading = kPi / 6;
// About (-0.5, 0, -0.866). V and U are built from H, and these constants are initialised in the
// order written, so H has to stay above them and below kHeading.
const ZtLVec3f H(-std::sin(kHeading), 0.0, -std::cos(kHeading));
const ZtLVec3f V = (H + ZtLVec3f(0, -1, 0)) / std::sqrt(2.0);
const ZtLVec3f U = (H + ZtLVec3f(0, 1, 0)) / std::sqrt(2.0);
// This is H x (0, 1, 0), about (0.866, 0, -0.5). It has no y part because the camera has no roll,
// so the local and the world right direction coincide here.
const ZtLVec3f R(std::cos(kHeading), 0.0, -std::sin(kHeading));
const ZtLPos3f kEye(1, 2, 3);

ZtNvCamera DownCamera() { return MakeCamera(kEye, V); }

// v turned by angle a about the unit axis k (Rodrigues' formula).
ZtLVec3f Turned(const ZtLVec3f& v, const ZtLVec3f& k, double a)
{
    // The part of v along k stays and the part across it turns, right-handed; k must have length 1
    // or the result is scaled wrongly. Example: v = (0, 0, -1), k = (0, 1, 0), a = pi/2 leaves
    // just k x v = (-1, 0, 0). Computing it here gives the orbit test an expected value that does
    // not come from the engine.
    return v * std::cos(a) + k.Cross(v) * std::sin(a) + k * (k.Dot(v) * (1 - std::cos(a)));
}

// Compares the position and two directions instead of the rotations, since a quaternion and its
// negative describe the same turn. Projection, clip planes and field of view are not compared.
void ExpectSameCamera(const ZtNvCamera& a, const ZtNvCamera& b, double tol)
{
    EXPECT_TRUE(PosNear(a.GetPosition(), b.GetPosition(), tol));
    EXPECT_TRUE(VecNear(a.ViewDir(), b.ViewDir(), tol));
    EXPECT_TRUE(VecNear(a.UpVector(), b.UpVector(), tol));
}

// The number is a distance, an angle or a factor for the speed, depending on the table that uses
// the type.
typedef std::function<void(ZtNvNavBase*, double)> Motion;

}  // namespace

// ----------------------------------------------------------------------------
// Linear motions
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, LinearMotionsMoveAlongTheirDirectionWithTheirFocalRule)
{
    // What a motion does to the focal distance: leave it, shorten it by the distance moved, or
    // take the part out of the view. In the table below the local pans keep it, the local dolly
    // reduces it and the world forms remove it.
    enum Focal
    {
        KEEP,
        REDUCE,
        REMOVE
    };
    struct Case
    {
        const char* name;
        Motion move;
        ZtLVec3f dir;
        Focal focal;
    };
    // PanRightLocalDist and PanRightWorldDist share the direction R for this unrolled camera, so
    // those two rows differ just in the focal rule.
    const Case cases[] = {
        {"DollyLocalDist", [](ZtNvNavBase* n, double d) { n->DollyLocalDist(d); }, V, REDUCE},
        {"DollyWorldDist", [](ZtNvNavBase* n, double d) { n->DollyWorldDist(d); }, H, REMOVE},
        {"PanUpLocalDist", [](ZtNvNavBase* n, double d) { n->PanUpLocalDist(d); }, U, KEEP},
        {"PanUpWorldDist", [](ZtNvNavBase* n, double d) { n->PanUpWorldDist(d); },
         ZtLVec3f(0, 1, 0), REMOVE},
        {"PanRightLocalDist", [](ZtNvNavBase* n, double d) { n->PanRightLocalDist(d); }, R, KEEP},
        {"PanRightWorldDist", [](ZtNvNavBase* n, double d) { n->PanRightWorldDist(d); }, R, REMOVE},
    };
    for (const Case& c : cases) {
        // Both signs are tried, so moving backwards is covered too: with d = -1.5 a REDUCE motion
        // lengthens the focal distance from 10 to 11.5.
        for (double d : {2.0, -1.5}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(d));
            ZtNvNavBase nav;
            nav.SetViewPoint(MakeView(DownCamera(), 10.0));
            // Held by value, so that it still has the old rotation after the motion has changed
            // the engine's view.
            const ZtLRotation3f before = nav.GetViewPoint().GetCamera().GetRotation();
            c.move(&nav, d);
            const ZtNvViewPoint& vp = nav.GetViewPoint();
            EXPECT_TRUE(PosNear(vp.GetCamera().GetPosition(), kEye + c.dir * d, kTol));
            EXPECT_TRUE(vp.GetCamera().GetRotation() == before);
            switch (c.focal) {
            case KEEP: EXPECT_EQ(10.0, vp.GetFocalDistance()); break;
            // Exact comparison is possible because 10 - 2 = 8 and 10 + 1.5 = 11.5 have no rounding
            // in binary.
            case REDUCE: EXPECT_EQ(10.0 - d, vp.GetFocalDistance()); break;
            case REMOVE: EXPECT_FALSE(vp.HasPart(VP::PART_FOCAL_DISTANCE)); break;
            }
            if (c.focal != REMOVE) {
                EXPECT_TRUE(vp.HasPart(VP::PART_FOCAL_DISTANCE));
            }
        }
    }
}

// Follows one camera through three dollies: the focal distance goes 10 - 4 = 6, then 6 - 5 = 1,
// which equals the near distance and is kept, then 1 - 1 = 0, which is below it and is dropped.
// Losing the focal distance does not stop the motion; the eye still arrives at z = 0.
TEST(NavBaseMotion, DollyDropsAFocalDistanceBelowTheNearPlane)
{
    ZtNvNavBase nav;
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)), 10.0));
    // The steps below are chosen for a near distance of 1, so the test stops here if the helper's
    // camera has another one.
    ASSERT_EQ(1.0, nav.GetViewPoint().GetCamera().GetNear());
    nav.DollyLocalDist(4.0);
    EXPECT_EQ(6.0, nav.GetViewPoint().GetFocalDistance());
    nav.DollyLocalDist(5.0);
    EXPECT_EQ(1.0, nav.GetViewPoint().GetFocalDistance()) << "at the near plane it stays";
    nav.DollyLocalDist(1.0);
    EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));
    EXPECT_TRUE(PosNear(nav.GetViewPoint().GetCamera().GetPosition(), ZtLPos3f(0, 0, 0), kTol));
}

TEST(NavBaseMotion, DollyOfAnOrthographicCameraConvertsItFirstWhenAsked)
{
    for (int correct = 0; correct <= 1; ++correct) {
        SCOPED_TRACE(correct);
        ZtNvNavBase nav;
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        nav.SetAutoCorrectProjection(correct);
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
        cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
        // For an orthographic camera the height field is a length in the scene, for a perspective
        // one an angle. That is why the converted camera below is expected to hold pi/4 in the
        // same field.
        cam.SetHeightField(4.0);
        nav.SetViewPoint(MakeView(cam, 10.0));
        nav.DollyLocalDist(1.0);
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        if (correct) {
            // The perspective eye sees the height 4 at the focal point with
            // an angle of pi/4, then moves 1 forward.
            const double D = 4.0 / (2 * std::tan(kPi / 8));
            // D is 2 / tan(pi/8), about 4.828, so the eye is expected at z of about 3.828 and not
            // at 9. The focal distance is expected to be gone after the conversion, although the
            // unconverted camera below keeps its own, reduced from 10 to 9.
            EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, c.GetProjection());
            EXPECT_DOUBLE_EQ(kPi / 4, c.GetHeightField());
            EXPECT_TRUE(PosNear(c.GetPosition(), ZtLPos3f(0, 0, D - 1), 1e-12));
            EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));
        } else {
            EXPECT_EQ(ZtNvCamera::PROJECTION_ORTHO, c.GetProjection());
            EXPECT_EQ(4.0, c.GetHeightField());
            EXPECT_EQ(ZtLPos3f(0, 0, 9), c.GetPosition());
            EXPECT_EQ(9.0, nav.GetViewPoint().GetFocalDistance());
        }
    }
}

// ----------------------------------------------------------------------------
// Speed forms
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, SpeedFormsScaleTheirArgumentByTheMatchingSpeed)
{
    // The two speeds differ, so a form that used the wrong one would miss its expected amount. The
    // argument 3 stands for a distance of 1.5 or an angle of 0.75.
    const double kLinear = 0.5, kAngular = 0.25, kArg = 3.0;
    struct Case
    {
        const char* name;
        Motion speedForm;
        Motion amountForm;
        // Chooses which speed the amount form's argument is multiplied by: the angular one if
        // true, else the linear one.
        bool angular;
    };
    const Case cases[] = {
        {"Dolly local", [](ZtNvNavBase* n, double v) { n->DollyLocal(v); },
         [](ZtNvNavBase* n, double d) { n->DollyLocalDist(d); }, false},
        {"Dolly world", [](ZtNvNavBase* n, double v) { n->DollyWorld(v); },
         [](ZtNvNavBase* n, double d) { n->DollyWorldDist(d); }, false},
        {"Pan up local", [](ZtNvNavBase* n, double v) { n->PanUpLocal(v); },
         [](ZtNvNavBase* n, double d) { n->PanUpLocalDist(d); }, false},
        {"Pan up world", [](ZtNvNavBase* n, double v) { n->PanUpWorld(v); },
         [](ZtNvNavBase* n, double d) { n->PanUpWorldDist(d); }, false},
        {"Pan right local", [](ZtNvNavBase* n, double v) { n->PanRightLocal(v); },
         [](ZtNvNavBase* n, double d) { n->PanRightLocalDist(d); }, false},
        {"Pan right world", [](ZtNvNavBase* n, double v) { n->PanRightWorld(v); },
         [](ZtNvNavBase* n, double d) { n->PanRightWorldDist(d); }, false},
        {"Rotate local", [](ZtNvNavBase* n, double v) { n->RotateLocal(v); },
         [](ZtNvNavBase* n, double a) { n->RotateLocalAngle(a); }, true},
        {"Rotate world", [](ZtNvNavBase* n, double v) { n->RotateWorld(v); },
         [](ZtNvNavBase* n, double a) { n->RotateWorldAngle(a); }, true},
        {"Tilt local", [](ZtNvNavBase* n, double v) { n->TiltLocal(v); },
         [](ZtNvNavBase* n, double a) { n->TiltLocalAngle(a); }, true},
        {"Tilt world", [](ZtNvNavBase* n, double v) { n->TiltWorld(v); },
         [](ZtNvNavBase* n, double a) { n->TiltWorldAngle(a); }, true},
        {"Roll local", [](ZtNvNavBase* n, double v) { n->RollLocal(v); },
         [](ZtNvNavBase* n, double a) { n->RollLocalAngle(a); }, true},
        {"Orbit up local", [](ZtNvNavBase* n, double v) { n->OrbitUpLocal(v); },
         [](ZtNvNavBase* n, double a) { n->OrbitUpLocalAngle(a); }, true},
        {"Orbit up world", [](ZtNvNavBase* n, double v) { n->OrbitUpWorld(v); },
         [](ZtNvNavBase* n, double a) { n->OrbitUpWorldAngle(a); }, true},
        {"Orbit right local", [](ZtNvNavBase* n, double v) { n->OrbitRightLocal(v); },
         [](ZtNvNavBase* n, double a) { n->OrbitRightLocalAngle(a); }, true},
        {"Orbit right world", [](ZtNvNavBase* n, double v) { n->OrbitRightWorld(v); },
         [](ZtNvNavBase* n, double a) { n->OrbitRightWorldAngle(a); }, true},
        {"Orbit", [](ZtNvNavBase* n, double v) { n->Orbit(ZtLVec2f(v, -v)); },
         [](ZtNvNavBase* n, double a) { n->OrbitAngle(ZtLVec2f(a, -a)); }, true},
        {"Orbit axis", [](ZtNvNavBase* n, double v) { n->OrbitAxis(ZtLUnitVec3f(1, 2, 3), v); },
         [](ZtNvNavBase* n, double a) { n->OrbitAxisAngle(ZtLUnitVec3f(1, 2, 3), a); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvViewPoint vp = MakeView(DownCamera(), 7.0, true);
        vp.SetLinearSpeed(kLinear);
        vp.SetAngularSpeed(kAngular);
        // Two engines start from the same view; one gets the speed form, the other the amount form
        // with the multiplication done by the test. Any difference afterwards comes from the speed
        // form.
        ZtNvNavBase bySpeed, byAmount;
        bySpeed.SetViewPoint(vp);
        byAmount.SetViewPoint(vp);
        c.speedForm(&bySpeed, kArg);
        c.amountForm(&byAmount, kArg * (c.angular ? kAngular : kLinear));
        ExpectSameCamera(bySpeed.GetViewPoint().GetCamera(), byAmount.GetViewPoint().GetCamera(),
                         1e-12);
        // The set of parts must agree as well, so a speed form that handled the focal distance
        // differently would fail even with the camera in the right place.
        EXPECT_EQ(bySpeed.GetViewPoint().GetParts(), byAmount.GetViewPoint().GetParts());
        // The amount form really moved something.
        EXPECT_FALSE(byAmount.GetViewPoint().GetCamera() == vp.GetCamera());
    }
}

// The view starts without a linear speed, so the first dolly has to fall back on the default: 2 *
// 0.25 = 0.5 moves the eye from z = 10 to 9.5. The speed is then stored in the view.
TEST(NavBaseMotion, SpeedFormSuppliesAMissingSpeedInTheSameReportedChange)
{
    ZtNvNavBase nav;
    nav.SetDefaultLinearSpeed(0.25);
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1))));
    Recorder rec;
    Tag a{&rec, "A"};
    nav.AddViewChangedCB(LogChanged, &a);

    nav.DollyLocal(2.0);
    EXPECT_EQ(ZtLPos3f(0, 0, 9.5), nav.GetViewPoint().GetCamera().GetPosition());
    EXPECT_EQ(0.25, nav.GetViewPoint().GetLinearSpeed());
    // Must hold before lastViews[0] is read. One single report whose previous view has neither the
    // speed nor the move shows that both were made in the same change.
    ASSERT_EQ(1, rec.Count("A"));
    EXPECT_FALSE(rec.lastViews[0].HasPart(VP::PART_LINEAR_SPEED));
    EXPECT_EQ(ZtLPos3f(0, 0, 10), rec.lastViews[0].GetCamera().GetPosition());

    // Once the view has a speed, that one counts and not the default: 2 * 0.5 = 1 takes the eye
    // from 9.5 to 8.5. With the default of 0.25 it would stop at 9.
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->SetLinearSpeed(0.5);
    nav.EndEditing(0);
    nav.DollyLocal(2.0);
    EXPECT_EQ(ZtLPos3f(0, 0, 8.5), nav.GetViewPoint().GetCamera().GetPosition());
}

// ----------------------------------------------------------------------------
// Turns about the eye
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, TurnsAboutTheEyeFollowTheRightHandRule)
{
    // Quarter turns of the 45-degrees-down camera looking along -Z.
    const double s = 1 / std::sqrt(2.0);
    // View and up are perpendicular and v x u = (1, 0, 0) is the right vector. The expected
    // results are quarter turns about u, the world's y axis, the right vector and v in turn; for
    // instance u x v = (-1, 0, 0) is the view after the local rotation.
    const ZtLVec3f v(0, -s, -s), u(0, s, -s);
    struct Case
    {
        const char* name;
        Motion turn;
        ZtLVec3f view, up;
        bool keepsFocal;
    };
    const Case cases[] = {
        {"rotate local turns left", [](ZtNvNavBase* n, double a) { n->RotateLocalAngle(a); },
         ZtLVec3f(-1, 0, 0), u, false},
        {"rotate world turns left, level", [](ZtNvNavBase* n, double a) { n->RotateWorldAngle(a); },
         ZtLVec3f(-s, -s, 0), ZtLVec3f(-s, s, 0), false},
        {"tilt local tilts up", [](ZtNvNavBase* n, double a) { n->TiltLocalAngle(a); }, u, -v,
         false},
        {"roll leans up to the right", [](ZtNvNavBase* n, double a) { n->RollLocalAngle(a); }, v,
         ZtLVec3f(1, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(MakeCamera(kEye, v), 5.0));
        c.turn(&nav, kPi / 2);
        const ZtNvCamera& cam = nav.GetViewPoint().GetCamera();
        EXPECT_TRUE(VecNear(cam.ViewDir(), c.view, kTol));
        EXPECT_TRUE(VecNear(cam.UpVector(), c.up, kTol));
        // Compared without a tolerance: a turn about the eye must leave the position as it is, not
        // compute it anew.
        EXPECT_EQ(kEye, cam.GetPosition());
        // A roll leaves the view direction alone, so what lies at the focal distance stays the
        // same and the distance is kept; the other three turns drop it. HasPart is compared with 0
        // first to get a bool for the comparison.
        EXPECT_EQ(c.keepsFocal, nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE) != 0);
    }
}

// With x as the world's up, a quarter turn takes (0, 0, -1) to (0, 1, 0). An engine that assumed
// the y axis would end at (-1, 0, 0) instead.
TEST(NavBaseMotion, RotateWorldUsesTheViewsWorldUpVector)
{
    ZtNvNavBase nav;
    ZtNvViewPoint vp = MakeView(MakeCamera(kEye, ZtLVec3f(0, 0, -1)));
    vp.SetWorldUpVector(ZtLUnitVec3f(1, 0, 0));
    nav.SetViewPoint(vp);
    nav.RotateWorldAngle(kPi / 2);
    EXPECT_TRUE(VecNear(nav.GetViewPoint().GetCamera().ViewDir(), ZtLVec3f(0, 1, 0), kTol));
}

// ----------------------------------------------------------------------------
// World tilt and roll
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, WorldTiltStaysWithinTheLimits)
{
    struct Case
    {
        const char* name;
        double start;
        bool viewLimits;  // view limits (-0.5, 0.5) instead of the defaults
        // Steps of 10 and -10 radians are more than a full turn, so the sum has to be clamped as a
        // plain number before it is used as an angle. If it wrapped round first, sin(10), about
        // -0.54, would have the view looking down instead of at the upper limit.
        double step;
        double expected;
    };
    const Case cases[] = {
        {"default upper limit", 0.0, false, 10.0, kTiltLimit},
        {"default lower limit", 0.0, false, -10.0, -kTiltLimit},
        {"inside", 0.2, false, -0.5, -0.3},
        {"view upper limit", 0.4, true, 0.3, 0.5},
        {"view lower limit", 0.0, true, -3.0, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        // Builds a view direction whose elevation is exactly c.start while its heading stays H.
        ZtNvViewPoint vp =
            MakeView(MakeCamera(kEye, H * std::cos(c.start) + ZtLVec3f(0, std::sin(c.start), 0)));
        if (c.viewLimits) vp.SetTiltLimits(-0.5, 0.5);
        nav.SetViewPoint(vp);
        nav.TiltWorldAngle(c.step);
        EXPECT_NEAR(c.expected, nav.CalcTiltWorld(), 1e-12);
        const ZtLVec3f view = nav.GetViewPoint().GetCamera().ViewDir();
        // Checks the elevation from the view direction itself, so an error shared by
        // TiltWorldAngle and CalcTiltWorld cannot cancel out.
        EXPECT_NEAR(std::sin(c.expected), view.y, 1e-12);
        // The heading stays.
        EXPECT_TRUE(VecNear(ZtLVec3f(view.x, 0, view.z).GetNormalized(), H, 1e-12));
    }
}

TEST(NavBaseMotion, SetTiltAndRollAreMeasuredBackWithTheSameSign)
{
    // Tilt is measured against the horizontal direction perpendicular to
    // the camera's right vector, so it reads back exactly for a camera
    // without roll; the elevation of the view is the tilt set either way.
    const ZtNvCamera level = MakeCamera(kEye, ZtLVec3f(0.3, -0.4, -1));
    ZtNvCamera start = level;
    Roll(&start, 0.7);
    for (double t : {-1.2, -0.3, 0.0, 0.3, 1.2}) {
        SCOPED_TRACE(t);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(level, 4.0));
        nav.SetTiltWorld(t);
        EXPECT_NEAR(t, nav.CalcTiltWorld(), 1e-12);
        EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));
        // Setting the view again also brings back the focal distance and the roll, so the second
        // half does not depend on what the first SetTiltWorld left.
        nav.SetViewPoint(MakeView(start, 4.0));
        nav.SetTiltWorld(t);
        EXPECT_NEAR(std::sin(t), nav.GetViewPoint().GetCamera().ViewDir().y, 1e-12)
            << "positive looks up";
    }
    // The camera starts with a roll of 0.7, so reading back exactly r shows that the roll is set
    // and not added. Values beyond a quarter turn matter because the sine alone cannot tell 3.0
    // from pi - 3.0; CalcRollWorld has to.
    for (double r : {-2.5, -0.3, 0.3, 1.0, 3.0}) {
        SCOPED_TRACE(r);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(start, 4.0));
        nav.SetRollWorld(r);
        EXPECT_NEAR(r, nav.CalcRollWorld(), 1e-12);
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        EXPECT_TRUE(VecNear(c.ViewDir(), start.ViewDir(), 1e-12));
        // Positive leans the up vector towards the horizontal right.
        const ZtLVec3f right = ZtLVec3f(0, 1, 0).Cross(-c.ViewDir()).GetNormalized();
        EXPECT_NEAR(std::sin(r), c.UpVector().Dot(right), 1e-12);
        EXPECT_EQ(4.0, nav.GetViewPoint().GetFocalDistance());
    }
}

// ----------------------------------------------------------------------------
// Orbits
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, OrbitRightLocalQuarterTurnAroundTheOrigin)
{
    ZtNvNavBase nav;
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)), 10.0));
    nav.OrbitRightLocalAngle(kPi / 2);
    // Bound once and read again after the second orbit, which relies on the engine changing its
    // view in place.
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    EXPECT_TRUE(PosNear(c.GetPosition(), ZtLPos3f(10, 0, 0), 1e-12));
    EXPECT_TRUE(VecNear(c.ViewDir(), ZtLVec3f(-1, 0, 0), 1e-12));
    EXPECT_TRUE(VecNear(c.UpVector(), ZtLVec3f(0, 1, 0), 1e-12));
    EXPECT_EQ(10.0, nav.GetViewPoint().GetFocalDistance());

    // From (10, 0, 0) this lifts the eye to about (8.78, 4.79, 0), still 10 from the origin.
    nav.OrbitUpLocalAngle(0.5);
    EXPECT_TRUE(
        PosNear(c.GetPosition(), ZtLPos3f(10 * std::cos(0.5), 10 * std::sin(0.5), 0), 1e-12))
        << "a positive angle moves the eye up";
}

// Each row gives the axis and the right-handed angle that the orbit must amount to, and Turned
// supplies the expected eye, view and up. Upward orbits have the angle -a, because raising the eye
// is a negative turn about the right vector.
TEST(NavBaseMotion, OrbitsTurnTheEyeAboutTheFocalPoint)
{
    // A tilted, rolled camera; F is its focal point at distance 7.
    ZtNvCamera cam = MakeCamera(kEye, ZtLVec3f(0.3, -0.4, -1));
    Roll(&cam, 0.4);
    const ZtLVec3f right = cam.RightVector(), up = cam.UpVector(), view = cam.ViewDir();
    // Because of the roll this differs from the camera's own right vector, so the local and world
    // forms of the upward orbit have different expected results.
    const ZtLVec3f horizRight = ZtLVec3f(0, 1, 0).Cross(-view).GetNormalized();
    const double a = 0.6;
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavBase*)> orbit;
        ZtLVec3f axis;
        double angle;
    };
    // A screen vector (x, y) turns about up * x - right * y by its length. For (0.5, 0.2) that is
    // this axis and the angle sqrt(0.25 + 0.04) = sqrt(0.29), about 0.54, in one turn rather than
    // two in a row.
    const ZtLVec3f diag = (right * -0.2 + up * 0.5).GetNormalized();
    const Case cases[] = {
        {"up local", [=](ZtNvNavBase* n) { n->OrbitUpLocalAngle(a); }, right, -a},
        {"up world", [=](ZtNvNavBase* n) { n->OrbitUpWorldAngle(a); }, horizRight, -a},
        {"right local", [=](ZtNvNavBase* n) { n->OrbitRightLocalAngle(a); }, up, a},
        {"right world", [=](ZtNvNavBase* n) { n->OrbitRightWorldAngle(a); }, ZtLVec3f(0, 1, 0), a},
        {"screen x", [=](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(a, 0)); }, up, a},
        {"screen y", [=](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(0, a)); }, right, -a},
        {"screen -y", [=](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(0, -a)); }, right, a},
        {"screen diagonal", [](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(0.5, 0.2)); }, diag,
         std::sqrt(0.29)},
        {"given axis", [](ZtNvNavBase* n) { n->OrbitAxisAngle(ZtLUnitVec3f(1, 1, 0), -2.0); },
         ZtLVec3f(1, 1, 0).GetNormalized(), -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(cam, 7.0, true));
        // Taken before the orbit and held by value, so it remains the fixed point for both the
        // expected eye and the check at the end.
        const ZtLPos3f F = FocalPoint(nav.GetViewPoint());
        c.orbit(&nav);
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        // The eye turns about the axis line through F; the view turns alike
        // and still points at F from the same distance.
        const ZtLPos3f eye = F + Turned(kEye - F, c.axis, c.angle);
        EXPECT_TRUE(PosNear(vp.GetCamera().GetPosition(), eye, 1e-12));
        EXPECT_TRUE(VecNear(vp.GetCamera().ViewDir(), Turned(view, c.axis, c.angle), 1e-12));
        EXPECT_TRUE(VecNear(vp.GetCamera().UpVector(), Turned(up, c.axis, c.angle), 1e-12));
        EXPECT_EQ(7.0, vp.GetFocalDistance());
        EXPECT_TRUE(PosNear(FocalPoint(vp), F, 1e-12));
    }
}

TEST(NavBaseMotion, OrbitMeasuresAMissingFocalDistanceFirst)
{
    ZtNvNavBase nav;
    // Keeps the near and far distances set below, from which the focal distance is measured: (4 +
    // 16) / 2 = 10. The half turn about the origin then takes the eye from z = 10 to z = -10.
    nav.SetAutoClipping(0);
    nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
    ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
    cam.SetNear(4.0);
    cam.SetFar(16.0);
    nav.SetViewPoint(MakeView(cam));
    nav.OrbitRightLocalAngle(kPi);
    // Measured as the middle of the clip range: the focal point is the origin.
    EXPECT_EQ(10.0, nav.GetViewPoint().GetFocalDistance());
    EXPECT_TRUE(PosNear(nav.GetViewPoint().GetCamera().GetPosition(), ZtLPos3f(0, 0, -10), 1e-12));
}

// A zero vector has no direction to normalize into an axis, so these inputs must leave the camera
// exactly equal and not put NaN into it. The view is given without a focal distance, and an orbit
// is expected to add one even when it does not turn.
TEST(NavBaseMotion, DegenerateOrbitsTurnNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(ZtNvNavBase*)> orbit;
    };
    const Case cases[] = {
        {"zero screen vector", [](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(0, 0)); }},
        {"zero speed-form vector", [](ZtNvNavBase* n) { n->Orbit(ZtLVec2f(0, 0)); }},
        {"zero axis", [](ZtNvNavBase* n) { n->OrbitAxisAngle(ZtLUnitVec3f(), 1.0); }},
        {"zero angle", [](ZtNvNavBase* n) { n->OrbitAxisAngle(ZtLUnitVec3f(0, 1, 0), 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        ZtNvCamera cam = MakeCamera(kEye, ZtLVec3f(0.3, -0.4, -1));
        nav.SetViewPoint(MakeView(cam));
        c.orbit(&nav);
        EXPECT_TRUE(nav.GetViewPoint().GetCamera() == cam);
        EXPECT_TRUE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE))
            << "measured as for any orbit";
    }
}

// NaN and infinity must be stopped before they reach the camera, since one such value would spread
// through later motions. Distances, angles, set values, the orbit vector and a speed form are
// covered.
TEST(NavBaseMotion, NonFiniteAmountsChangeNothing)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const std::function<void(ZtNvNavBase*)> ops[] = {
        [=](ZtNvNavBase* n) { n->DollyLocalDist(nan); },
        [=](ZtNvNavBase* n) { n->DollyWorldDist(inf); },
        [=](ZtNvNavBase* n) { n->PanUpLocalDist(nan); },
        [=](ZtNvNavBase* n) { n->PanUpWorldDist(nan); },
        [=](ZtNvNavBase* n) { n->PanRightLocalDist(-inf); },
        [=](ZtNvNavBase* n) { n->PanRightWorldDist(nan); },
        [=](ZtNvNavBase* n) { n->RotateLocalAngle(nan); },
        [=](ZtNvNavBase* n) { n->RotateWorldAngle(inf); },
        [=](ZtNvNavBase* n) { n->TiltLocalAngle(nan); },
        [=](ZtNvNavBase* n) { n->TiltWorldAngle(nan); },
        [=](ZtNvNavBase* n) { n->RollLocalAngle(inf); },
        [=](ZtNvNavBase* n) { n->SetTiltWorld(nan); },
        [=](ZtNvNavBase* n) { n->SetRollWorld(nan); },
        [=](ZtNvNavBase* n) { n->OrbitAxisAngle(ZtLUnitVec3f(0, 1, 0), nan); },
        [=](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(inf, 0)); },
        [=](ZtNvNavBase* n) { n->DollyLocal(nan); },
    };
    int i = 0;
    for (const auto& op : ops) {
        // The operations have no names, so a failure is identified by its position in ops, counted
        // from 0.
        SCOPED_TRACE(i++);
        ZtNvNavBase nav;
        const ZtNvCamera cam = MakeCamera(kEye, ZtLVec3f(0.3, -0.4, -1));
        nav.SetViewPoint(MakeView(cam, 5.0));
        op(&nav);
        EXPECT_TRUE(nav.GetViewPoint().GetCamera() == cam);
    }
}

// ----------------------------------------------------------------------------
// Drift and the per-event path
// ----------------------------------------------------------------------------

TEST(NavBaseMotion, TenThousandStepsDoNotDrift)
{
    const int kSteps = 10000;
    {
        SCOPED_TRACE("orbit");
        ZtNvNavBase nav;
        ZtNvCamera cam = MakeCamera(ZtLPos3f(3, -2, 40), ZtLVec3f(-0.1, 0.05, -1));
        Roll(&cam, 0.2);
        nav.SetViewPoint(MakeView(cam, 40.0));
        const ZtLPos3f F = FocalPoint(nav.GetViewPoint());
        // One step turns by sqrt(0.0013^2 + 0.0007^2), about 0.00148 radians, so the loop makes
        // about 14.8 radians, more than two full turns.
        for (int i = 0; i < kSteps; ++i) nav.OrbitAngle(ZtLVec2f(0.0013, -0.0007));
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        // Rounding errors of about 1e-16 per step could add up to 1e-12 over ten thousand
        // products, so the rotation has to be kept at unit length on the way to pass this.
        EXPECT_NEAR(1.0, QuatNorm(vp.GetCamera().GetRotation()), 1e-14);
        EXPECT_EQ(40.0, vp.GetFocalDistance());
        // Positions add up rounding at the scale of the scene, so they get a wider tolerance than
        // the rotation; the focal distance itself must not change at all.
        EXPECT_TRUE(PosNear(FocalPoint(vp), F, 1e-9));
        EXPECT_NEAR(40.0, vp.GetCamera().GetPosition().Distance(F), 1e-9);
    }
    {
        SCOPED_TRACE("full world turn");
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(DownCamera(), 6.0, true));
        // The steps add up to exactly one turn about the vertical, so the starting camera serves
        // as the expected result.
        for (int i = 0; i < kSteps; ++i) nav.OrbitRightWorldAngle(2 * kPi / kSteps);
        ExpectSameCamera(nav.GetViewPoint().GetCamera(), DownCamera(), 1e-9);
        EXPECT_NEAR(1.0, QuatNorm(nav.GetViewPoint().GetCamera().GetRotation()), 1e-14);
    }
    {
        SCOPED_TRACE("rotate about the eye");
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(DownCamera()));
        for (int i = 0; i < kSteps; ++i) {
            nav.RotateLocalAngle(0.0011);
            nav.TiltLocalAngle(-0.0003);
            nav.RollLocalAngle(0.0007);
        }
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        EXPECT_NEAR(1.0, QuatNorm(c.GetRotation()), 1e-14);
        EXPECT_EQ(kEye, c.GetPosition());
        EXPECT_NEAR(0.0, c.ViewDir().Dot(c.UpVector()), 1e-14);
    }
}

TEST(NavBaseMotion, MotionsDoNotAllocate)
{
    ZtNvNavBase nav;
    nav.SetBoundingBox(ZtLBox3f(-5, -5, -5, 5, 5, 5));
    ZtNvViewPoint vp = MakeView(MakeCamera(ZtLPos3f(0, 0, 30), ZtLVec3f(0, 0, -1)), 30.0, true);
    ZtNvViewer viewer;
    // Copying a name of this length needs heap memory, so a motion that copied the whole view
    // would show up in the count; a short name could hide it.
    viewer.SetAvatar("an avatar name too long for any short-string buffer");
    vp.SetViewer(viewer);
    nav.SetViewPoint(vp);
    int calls = 0;
    nav.AddViewChangedCB(
        [](ZtNvNavBase*, const ZtNvViewPoint&, void* d) { ++*static_cast<int*>(d); }, &calls);
    // Does nothing, but having it set makes the motions below run with a correction hook in place
    // as well as a change callback.
    nav.SetViewCorrectCB([](const ZtNvViewPoint&, ZtNvViewPoint*, int, void*) {}, nullptr);

    auto step = [&nav](int i) {
        // Alternating the sign makes successive steps largely cancel, so the camera stays near the
        // box for the whole run.
        const double s = (i % 2) ? 1.0 : -1.0;
        nav.OrbitAngle(ZtLVec2f(0.01 * s, 0.004));
        nav.DollyLocal(0.01 * s);
        nav.PanRightWorld(0.02 * s);
        nav.RotateWorld(0.001 * s);
        nav.TiltWorldAngle(0.001 * s);
        nav.OrbitUpWorld(0.002 * s);
    };
    step(0);  // warm up: speeds and parts are added once
    const int before = calls;
    // Read after the warm-up and directly before the loop, so neither the setup nor the first step
    // is counted.
    const long allocations = g_allocations;
    for (int i = 1; i <= 200; ++i) step(i);
    EXPECT_EQ(0, g_allocations - allocations);
    // A step makes six motions and each is expected to report one change, which gives 1200 calls.
    // It also shows that the callbacks really ran while nothing was allocated.
    EXPECT_EQ(before + 200 * 6, calls);
}
