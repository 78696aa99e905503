// Reference directions, world tilt and roll measurements, view corrections
// and the projection conversion of the engine.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "navbase_support.h"

using namespace nbtest;
typedef ZtNvViewPoint VP;

namespace {

// Absolute tolerance for results that pass through rotations and normalisation, where rounding
// rules out exact equality. Values that an operation should merely carry over, such as an eye
// position or a focal distance, are mostly compared with EXPECT_EQ instead.
const double kTol = 1e-12;

// Camera frames used below.
ZtNvCamera LookingDown()
{
    // The view direction is parallel to the default world up (0, 1, 0), so the up vector has to be
    // given explicitly. With up (0, 0, -1) the right vector is view x up = (1, 0, 0).
    return MakeCamera(ZtLPos3f(0, 5, 0), ZtLVec3f(0, -1, 0), ZtLVec3f(0, 0, -1));
}
ZtNvCamera RolledQuarter()
{
    ZtNvCamera c = MakeCamera(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1));
    Roll(&c, kPi / 2);  // up (1, 0, 0), right (0, -1, 0)
    return c;
}
ZtNvCamera UpsideDown()
{
    // Up (0, -1, 0) gives right = view x up = (-1, 0, 0). That right vector is already horizontal,
    // so the level of the right vector alone cannot tell this camera from an upright one.
    return MakeCamera(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1), ZtLVec3f(0, -1, 0));
}

// Shared by the tests of this file and kept from one test to the next in the same process, so a
// test that reads it must set it to zero first.
int g_changes = 0;
void CountChange(ZtNvNavBase*, const ZtNvViewPoint&, void*) { ++g_changes; }

}  // namespace

// ----------------------------------------------------------------------------
// Reference directions and measurements
// ----------------------------------------------------------------------------

TEST(NavBaseDirections, HorizontalDirectionsAndTheirFallbacks)
{
    // The expected vectors agree with forward = up x camera right and right = view x up. The flag
    // matters only in the upside-down row: there up x right is (0, 0, 1) and view x up is (1, 0,
    // 0), which flag 0 returns, while flag 1 turns both to the side of the camera's own view and
    // right vectors.
    struct Case
    {
        const char* name;
        ZtNvCamera camera;
        ZtLVec3f view0, view1;    // NormViewDir(0), NormViewDir(1)
        ZtLVec3f right0, right1;  // NormRightVector(0), NormRightVector(1)
    };
    const Case cases[] = {
        {"level", MakeCamera(ZtLPos3f(), ZtLVec3f(1, 0, 0)), ZtLVec3f(1, 0, 0), ZtLVec3f(1, 0, 0),
         ZtLVec3f(0, 0, 1), ZtLVec3f(0, 0, 1)},
        {"tilted down", MakeCamera(ZtLPos3f(), ZtLVec3f(1, -1, 0)), ZtLVec3f(1, 0, 0),
         ZtLVec3f(1, 0, 0), ZtLVec3f(0, 0, 1), ZtLVec3f(0, 0, 1)},
        // The horizontal right is undefined: the camera's right vector.
        {"looking straight down", LookingDown(), ZtLVec3f(0, 0, -1), ZtLVec3f(0, 0, -1),
         ZtLVec3f(1, 0, 0), ZtLVec3f(1, 0, 0)},
        // The horizontal forward is undefined: the view direction itself.
        {"rolled a quarter turn", RolledQuarter(), ZtLVec3f(0, 0, -1), ZtLVec3f(0, 0, -1),
         ZtLVec3f(1, 0, 0), ZtLVec3f(1, 0, 0)},
        {"upside down", UpsideDown(), ZtLVec3f(0, 0, 1), ZtLVec3f(0, 0, -1), ZtLVec3f(1, 0, 0),
         ZtLVec3f(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        ZtNvViewPoint vp = MakeView(c.camera);
        EXPECT_TRUE(VecNear(nav.NormViewDir(&vp, 0), c.view0, kTol));
        EXPECT_TRUE(VecNear(nav.NormViewDir(&vp, 1), c.view1, kTol));
        EXPECT_TRUE(VecNear(nav.NormRightVector(&vp, 0), c.right0, kTol));
        EXPECT_TRUE(VecNear(nav.NormRightVector(&vp, 1), c.right1, kTol));
        // The forms without a viewpoint read the engine's current view, so after this call they
        // must give the same vectors as the explicit forms above.
        nav.SetViewPoint(vp);
        EXPECT_TRUE(VecNear(nav.NormViewDir(1), c.view1, kTol));
        EXPECT_TRUE(VecNear(nav.NormRightVector(0), c.right0, kTol));
    }
}

// The camera's right vector is (0, 0, 1). With world up (1, 0, 0), up x right is (0, -1, 0), which
// is the horizontal forward expected first.
TEST(NavBaseDirections, TheUpVectorDecidesWhatIsHorizontal)
{
    ZtNvNavBase nav;
    ZtNvViewPoint vp = MakeView(MakeCamera(ZtLPos3f(), ZtLVec3f(1, -1, 0)));
    vp.SetWorldUpVector(ZtLUnitVec3f(1, 0, 0));
    // With up along +X the camera looks 45 degrees "up" towards -Y's side:
    // forward is -Y.
    EXPECT_TRUE(VecNear(nav.NormViewDir(&vp, 1), ZtLVec3f(0, -1, 0), kTol));
    // This up vector is the camera's own right vector, so no horizontal forward exists and the
    // normalised view direction comes back. The world-up vector held by the viewpoint must not be
    // used or overwritten here.
    const ZtLUnitVec3f up(0, 0, 1);
    EXPECT_TRUE(VecNear(nav.NormViewDir(&vp, up, 1), ZtLVec3f(1, -1, 0).GetNormalized(), kTol));
    EXPECT_EQ(ZtLVec3f(1, 0, 0), vp.GetWorldUpVector().GetVec())
        << "the explicit form leaves vp alone";
    // Tilt is measured against the viewpoint's own up vector (1, 0, 0): the view direction has a
    // component of 1/sqrt(2) along it, which makes a positive 45 degrees.
    EXPECT_NEAR(kPi / 4, nav.CalcTiltWorld(&vp), kTol);
}

// The forms differ in whether they store a world-up vector. Measuring the current view leaves the
// view as it is, a form that is given an up vector has no need to store one, and measuring the
// roll of a separate viewpoint stores the default in that viewpoint.
TEST(NavBaseDirections, WhichFormsAddTheDefaultWorldUpVector)
{
    ZtNvNavBase nav;
    g_changes = 0;
    nav.AddViewChangedCB(CountChange, nullptr);
    nav.CalcTiltWorld();
    nav.CalcRollWorld();
    EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_WORLD_UP_VECTOR)) << "measuring never adds";

    ZtNvViewPoint vp = MakeView(ZtNvCamera());
    const ZtLUnitVec3f up(0, 1, 0);
    nav.NormViewDir(&vp, up, 0);
    EXPECT_FALSE(vp.HasPart(VP::PART_WORLD_UP_VECTOR));
    nav.CalcRollWorld(&vp);
    EXPECT_TRUE(vp.HasPart(VP::PART_WORLD_UP_VECTOR));

    // The current-view forms add it without a cycle of their own.
    nav.NormRightVector(1);
    // The part appears in the current view although no callback has run and no cycle is left open.
    // Code that relies on notifications therefore does not hear of this addition.
    EXPECT_TRUE(nav.GetViewPoint().HasPart(VP::PART_WORLD_UP_VECTOR));
    EXPECT_EQ(0, g_changes);
    EXPECT_EQ(0, nav.IsEditing());
}

// Angles are in radians. A positive tilt looks above the horizon and a positive roll turns to the
// right, and an upside-down camera reads as +pi, not -pi.
TEST(NavBaseDirections, WorldTiltAndRollOfTypicalCameras)
{
    struct Case
    {
        const char* name;
        ZtNvCamera camera;
        double tilt, roll;
    };
    // The horizontal part (0.6, 0, 0.8) has length 1, so a vertical part of tan(30 degrees) makes
    // the angle exactly 30 degrees, and the heading lies along no axis.
    const ZtNvCamera down30 = MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0.6, -std::tan(kPi / 6), 0.8));
    const ZtNvCamera up30 = MakeCamera(ZtLPos3f(), ZtLVec3f(0, std::tan(kPi / 6), -1));
    ZtNvCamera levelRolled = MakeCamera(ZtLPos3f(), ZtLVec3f(1, 0, -1));
    Roll(&levelRolled, -0.4);
    // A copy of the tilted camera, rolled by 2.0 radians. That is more than a quarter turn, so a
    // roll taken from an arc sine alone would fold back to pi - 2.0, about 1.14, and fail the last
    // check.
    ZtNvCamera tiltedRolled = down30;
    Roll(&tiltedRolled, 2.0);
    const Case cases[] = {
        {"level", ZtNvCamera(), 0.0, 0.0},
        {"30 degrees down", down30, -kPi / 6, 0.0},
        {"30 degrees up", up30, kPi / 6, 0.0},
        {"level, rolled left", levelRolled, 0.0, -0.4},
        {"looking straight down", LookingDown(), -kPi / 2, 0.0},
        {"rolled a quarter turn right", RolledQuarter(), 0.0, kPi / 2},
        {"upside down", UpsideDown(), 0.0, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(c.camera));
        EXPECT_NEAR(c.tilt, nav.CalcTiltWorld(), 1e-12);
        // At 0 and at a half turn the roll is the arc cosine of a value a
        // rounding step or two from +-1, which resolves no finer than ~2e-8.
        const double rollTolerance = (c.roll == 0.0 || std::fabs(c.roll) == kPi) ? 3e-8 : 1e-12;
        EXPECT_NEAR(c.roll, nav.CalcRollWorld(), rollTolerance);
    }
    // Roll reads the same whatever the tilt.
    ZtNvNavBase nav;
    nav.SetViewPoint(MakeView(tiltedRolled));
    EXPECT_NEAR(2.0, nav.CalcRollWorld(), 1e-12);
}

// ----------------------------------------------------------------------------
// Roll and tilt removal
// ----------------------------------------------------------------------------

TEST(NavBaseCorrections, RemoveRollLevelsTheRightVector)
{
    struct Case
    {
        const char* name;
        ZtNvCamera camera;
    };
    ZtNvCamera tiltedRolled = MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0.3, -0.6, -1));
    Roll(&tiltedRolled, 1.1);
    const Case cases[] = {{"upside down", UpsideDown()}, {"tilted and rolled", tiltedRolled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetViewPoint(MakeView(c.camera, 3.0));
        nav.RemoveRoll();
        const ZtNvCamera& cam = nav.GetViewPoint().GetCamera();
        EXPECT_NEAR(0.0, cam.RightVector().y, kTol);
        // Two orientations have a horizontal right vector, one upright and one upside down. The
        // upside-down case passes the check on the right vector even if nothing is done, so only
        // this line proves that it was turned over.
        EXPECT_GT(cam.UpVector().y, 0.0) << "upright";
        EXPECT_TRUE(VecNear(cam.ViewDir(), c.camera.ViewDir(), kTol));
        EXPECT_EQ(c.camera.GetPosition(), cam.GetPosition());
        EXPECT_EQ(3.0, nav.GetViewPoint().GetFocalDistance());
    }
}

TEST(NavBaseCorrections, RemoveRollWithinTheToleranceChangesNothing)
{
    ZtNvNavBase nav;
    ZtNvCamera cam = MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0.3, -0.6, -1));
    // The difference, 1 - cos(1e-6), is about 5e-13.
    Roll(&cam, 1e-6);  // 1 - cos(1e-6) is far below the normalisation tolerance
    nav.SetViewPoint(MakeView(cam, 3.0, true));
    g_changes = 0;
    // Registered after SetViewPoint, so that the setup does not count as a change. Both the
    // immediate and the animating form must then leave the view without a notification.
    nav.AddViewChangedCB(CountChange, nullptr);
    nav.RemoveRoll();
    nav.RemoveRollAnimating();
    EXPECT_TRUE(nav.GetViewPoint().GetCamera() == cam);
    EXPECT_EQ(0, g_changes);
}

TEST(NavBaseCorrections, RemoveTiltLevelsTheViewAndKeepsTheHeading)
{
    // One view looks down by 30 degrees and one looks up by 0.5 radians, so both signs of the
    // correction are covered.
    for (double tilt : {-kPi / 6, 0.5}) {
        SCOPED_TRACE(tilt);
        ZtNvNavBase nav;
        const ZtLVec3f heading = ZtLVec3f(0.4, 0, -1).GetNormalized();
        // Cosine times the unit heading plus sine along Y is a unit vector with exactly the wanted
        // tilt, so the expected view direction after levelling is the heading itself.
        const ZtNvCamera cam = MakeCamera(ZtLPos3f(1, 2, 3), heading * std::cos(tilt) +
                                                                 ZtLVec3f(0, std::sin(tilt), 0));
        nav.SetViewPoint(MakeView(cam, 3.0));
        nav.RemoveTilt();
        const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
        EXPECT_TRUE(VecNear(c.ViewDir(), heading, kTol));
        EXPECT_TRUE(VecNear(c.UpVector(), ZtLVec3f(0, 1, 0), kTol));
        EXPECT_EQ(cam.GetPosition(), c.GetPosition());
        // Unlike RemoveRoll, which keeps the view direction and the focal distance, this turn
        // about the eye points the camera elsewhere, and the stored distance of 3.0 is dropped.
        EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));
    }
}

// ----------------------------------------------------------------------------
// Straighten
// ----------------------------------------------------------------------------

TEST(NavBaseCorrections, StraightenSnapsNearbyAxesAboutTheFocalPoint)
{
    // Each row starts from a camera looking along -Z and turns it by the three angles. The default
    // straighten angle is 0.25, so deviations of 0.2 can be snapped while the heading of 0.6
    // cannot.
    struct Case
    {
        const char* name;
        double roll, tilt, heading;  // deviations from an axis-aligned view
        bool worldUp;
        ZtLVec3f view, right;  // expected afterwards
    };
    // 0.6 radians is farther than 0.25 from the nearest axis on either side. The two vectors below
    // are (1, 0, 0) and (0, 0, -1) turned by this angle about Y, which is the view with its roll
    // and tilt gone and its heading kept.
    const double h = 0.6;
    const ZtLVec3f obliqueRight(std::cos(h), 0, -std::sin(h));
    const ZtLVec3f obliqueForward(-std::sin(h), 0, -std::cos(h));
    const Case cases[] = {
        {"within the angle", 0.2, 0.2, 0.0, false, ZtLVec3f(0, 0, -1), ZtLVec3f(1, 0, 0)},
        {"within the angle, with world up", 0.2, -0.2, 0.15, true, ZtLVec3f(0, 0, -1),
         ZtLVec3f(1, 0, 0)},
        // Levelled by the world-up snaps, heading kept.
        {"oblique heading", 0.0, -0.2, h, true, obliqueForward, obliqueRight},
        {"oblique heading, rolled", 0.2, 0.0, h, true, obliqueForward, obliqueRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        // The order of the turns matters: the tilt goes about the right vector that the roll has
        // left, and the heading about the vertical axis comes last.
        ZtNvCamera cam = MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0, 0, -1));
        *cam.EditRotation() *= ZtLRotation3f(ZtLVec3f(0, 0, -1), c.roll);
        *cam.EditRotation() *= ZtLRotation3f(cam.RightVector(), c.tilt);
        *cam.EditRotation() *= ZtLRotation3f(ZtLVec3f(0, 1, 0), c.heading);
        nav.SetViewPoint(MakeView(cam, 4.0, c.worldUp));
        // Taken before the correction, because the eye moves: the camera turns about the point 4.0
        // units ahead, and that point has to stay where it was.
        const ZtLPos3f F = FocalPoint(nav.GetViewPoint());
        nav.Straighten();
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        EXPECT_TRUE(VecNear(vp.GetCamera().ViewDir(), c.view, 1e-9));
        EXPECT_TRUE(VecNear(vp.GetCamera().RightVector(), c.right, 1e-9));
        EXPECT_EQ(4.0, vp.GetFocalDistance());
        EXPECT_TRUE(PosNear(FocalPoint(vp), F, 1e-12));
    }
}

// Roll and tilt are both 0.3, above the default angle of 0.25 and below the 0.35 passed at the
// end. The view holds no world-up vector, so the levelling that such a vector brings plays no
// part.
TEST(NavBaseCorrections, StraightenLeavesAClearlyObliqueViewAlone)
{
    ZtNvNavBase nav;
    ZtNvCamera cam = MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0, 0, -1));
    *cam.EditRotation() *= ZtLRotation3f(ZtLVec3f(0, 0, -1), 0.3);
    *cam.EditRotation() *= ZtLRotation3f(cam.RightVector(), 0.3);
    nav.SetViewPoint(MakeView(cam, 4.0));
    nav.Straighten();
    EXPECT_TRUE(nav.GetViewPoint().GetCamera().GetRotation() == cam.GetRotation());
    // Compared with a tolerance, unlike the rotation, so an eye recomputed from the focal point
    // may differ by rounding.
    EXPECT_TRUE(PosNear(nav.GetViewPoint().GetCamera().GetPosition(), cam.GetPosition(), 1e-12));
    // A wider angle takes it.
    nav.Straighten(0.35);
    EXPECT_TRUE(VecNear(nav.GetViewPoint().GetCamera().ViewDir(), ZtLVec3f(0, 0, -1), 1e-9));
}

// ----------------------------------------------------------------------------
// Align
// ----------------------------------------------------------------------------

TEST(NavBaseCorrections, AlignBuildsTheOrientationWithFallbackUpReferences)
{
    // Neither dir nor up has to be of unit length. The expected axes follow from right = dir x
    // reference, and camUp is the reference with its component along dir taken out. In the row
    // with world up (0, 0, 1), dir (1, 0, 0) gives right (0, -1, 0).
    struct Case
    {
        const char* name;
        ZtLVec3f dir, up;
        bool worldUpZ;  // the view holds the world-up vector (0, 0, 1)
        ZtLVec3f right, camUp;
    };
    const Case cases[] = {
        {"plain", ZtLVec3f(2, 0, 0), ZtLVec3f(0, 3, 0), false, ZtLVec3f(0, 0, 1),
         ZtLVec3f(0, 1, 0)},
        {"up component along dir ignored", ZtLVec3f(1, 0, 0), ZtLVec3f(5, 1, 0), false,
         ZtLVec3f(0, 0, 1), ZtLVec3f(0, 1, 0)},
        {"up parallel: (0, 1, 0)", ZtLVec3f(1, 0, 0), ZtLVec3f(-2, 0, 0), false, ZtLVec3f(0, 0, 1),
         ZtLVec3f(0, 1, 0)},
        {"zero up: (0, 1, 0)", ZtLVec3f(1, 0, 0), ZtLVec3f(0, 0, 0), false, ZtLVec3f(0, 0, 1),
         ZtLVec3f(0, 1, 0)},
        {"up parallel: world up first", ZtLVec3f(1, 0, 0), ZtLVec3f(1, 0, 0), true,
         ZtLVec3f(0, -1, 0), ZtLVec3f(0, 0, 1)},
        {"along (0, 1, 0): (0, 0, 1)", ZtLVec3f(0, 1, 0), ZtLVec3f(0, 1, 0), false,
         ZtLVec3f(1, 0, 0), ZtLVec3f(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        ZtNvViewPoint vp = MakeView(MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0, 0, -1)), 5.0);
        // A world-up vector in the view is tried before the fixed fallbacks, but only once the
        // given up vector has proved useless.
        if (c.worldUpZ) vp.SetWorldUpVector(ZtLUnitVec3f(0, 0, 1));
        nav.SetViewPoint(vp);
        // The last argument 0 turns the camera about its eye, which is why the position is
        // compared exactly below.
        nav.Align(c.dir, c.up, 0);
        const ZtNvCamera& cam = nav.GetViewPoint().GetCamera();
        EXPECT_TRUE(VecNear(cam.ViewDir(), c.dir.GetNormalized(), kTol));
        EXPECT_TRUE(VecNear(cam.RightVector(), c.right, kTol));
        EXPECT_TRUE(VecNear(cam.UpVector(), c.camUp, kTol));
        EXPECT_EQ(ZtLPos3f(1, 2, 3), cam.GetPosition());
        EXPECT_EQ(5.0, nav.GetViewPoint().GetFocalDistance());
    }
}

// With the last argument 1 the eye moves around the focal point. That point is (1, 2, 3) + 5 * (0,
// 0, -1) = (1, 2, -2), and the new eye lies 5 units back from it along the new direction: (-4, 2,
// -2).
TEST(NavBaseCorrections, AlignAboutTheFocalPointAndWithAZeroDirection)
{
    ZtNvNavBase nav;
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(1, 2, 3), ZtLVec3f(0, 0, -1)), 5.0));
    nav.Align(ZtLVec3f(1, 0, 0), ZtLVec3f(0, 1, 0), 1);
    const ZtNvCamera& cam = nav.GetViewPoint().GetCamera();
    EXPECT_TRUE(PosNear(cam.GetPosition(), ZtLPos3f(-4, 2, -2), kTol)) << "turned about (1, 2, -2)";
    EXPECT_TRUE(PosNear(FocalPoint(nav.GetViewPoint()), ZtLPos3f(1, 2, -2), kTol));

    // A copy is needed because cam refers to the engine's live view and would follow the change. A
    // zero direction gives no orientation to build, so the whole camera has to stay as it is.
    const ZtNvCamera before = cam;
    nav.Align(ZtLVec3f(0, 0, 0), ZtLVec3f(0, 1, 0), 1);
    EXPECT_TRUE(nav.GetViewPoint().GetCamera() == before);
}

// ----------------------------------------------------------------------------
// ViewAll
// ----------------------------------------------------------------------------

TEST(NavBaseCorrections, ViewAllFramesTheSceneAndSetsTheFocalDistanceToItsCentre)
{
    const ZtLBox3f box(2, 0, -3, 4, 2, -1);  // centre (3, 1, -2)
    const ZtLPos3f centre(3, 1, -2);
    struct Case
    {
        const char* name;
        ZtLVec3f dir;
    };
    const Case cases[] = {{"head on", ZtLVec3f(0, 0, -1)}, {"oblique", ZtLVec3f(0.5, -0.3, -1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        nav.SetBoundingBox(box);
        // The view is given without a focal distance, so the part found after ViewAll was set by
        // ViewAll itself.
        nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 20), c.dir)));
        nav.ViewAll();
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        const ZtNvCamera& cam = vp.GetCamera();
        ASSERT_TRUE(vp.HasPart(VP::PART_FOCAL_DISTANCE));
        EXPECT_TRUE(VecNear(cam.ViewDir(), c.dir.GetNormalized(), kTol))
            << "the view direction stays";
        // The focal point lies in the plane through the centre.
        EXPECT_NEAR(0.0, (FocalPoint(vp) - centre).Dot(cam.ViewDir()), 1e-9);
        // The distance is the depth of the centre along the view direction, so in an oblique view
        // the focal point may lie beside the centre, within the plane checked above.
        EXPECT_GT(vp.GetFocalDistance(), 0.0);
        // The whole box is in view.
        const ZtLBox2f s = cam.ProjectToScreen(box, 0.0);
        // The visible picture spans 0 to 1 in both screen directions, so these four bounds say
        // that no part of the box is cut off at an edge.
        EXPECT_GE(s.GetMin().x, 0.0);
        EXPECT_GE(s.GetMin().y, 0.0);
        EXPECT_LE(s.GetMax().x, 1.0);
        EXPECT_LE(s.GetMax().y, 1.0);
    }
    // Head on, the centre is straight ahead.
    ZtNvNavBase nav;
    nav.SetBoundingBox(box);
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 20), ZtLVec3f(0, 0, -1))));
    nav.ViewAll();
    EXPECT_TRUE(PosNear(FocalPoint(nav.GetViewPoint()), centre, 1e-9));
}

TEST(NavBaseCorrections, ViewAllOfAnEmptySceneKeepsCameraAndFocalDistance)
{
    // A negative value makes a view without a focal distance. With no scene to frame, ViewAll must
    // neither invent that part nor change one that is present.
    for (double focal : {-1.0, 7.0}) {
        SCOPED_TRACE(focal);
        ZtNvNavBase nav;
        const ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 20), ZtLVec3f(0, 0, -1));
        nav.SetViewPoint(MakeView(cam, focal));
        nav.ViewAll();
        EXPECT_TRUE(nav.GetViewPoint().GetCamera().GetPosition() == cam.GetPosition());
        EXPECT_EQ(focal >= 0.0, nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE) != 0);
        if (focal >= 0.0) {
            EXPECT_EQ(focal, nav.GetViewPoint().GetFocalDistance());
        }
    }
}

// ----------------------------------------------------------------------------
// Projection
// ----------------------------------------------------------------------------

TEST(NavBaseProjection, PerspectiveOrthographicRoundTripRestoresEyeAndAngle)
{
    // Run with and without automatic fitting, since a refit of the clip planes must not disturb
    // the eye or the angle.
    for (int autoClip = 0; autoClip <= 1; ++autoClip) {
        SCOPED_TRACE(autoClip);
        ZtNvNavBase nav;
        nav.SetAutoClipping(autoClip);
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0.5, 3, 9), ZtLVec3f(-0.05, -0.3, -1));
        cam.SetHeightField(kPi / 4);
        nav.SetViewPoint(MakeView(cam, 10.0));

        nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
        // This refers to the live view, so the checks after the second conversion read its result
        // through the same name.
        const ZtNvViewPoint& vp = nav.GetViewPoint();
        EXPECT_EQ(ZtNvCamera::PROJECTION_ORTHO, vp.GetCamera().GetProjection());
        // The height the perspective view showed at the focal distance.
        EXPECT_DOUBLE_EQ(2 * 10 * std::tan(kPi / 8), vp.GetCamera().GetHeightField());
        EXPECT_DOUBLE_EQ(kPi / 4, vp.GetPreferredFov());
        EXPECT_EQ(cam.GetPosition(), vp.GetCamera().GetPosition());
        EXPECT_EQ(10.0, vp.GetFocalDistance());

        nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
        EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, vp.GetCamera().GetProjection());
        EXPECT_DOUBLE_EQ(kPi / 4, vp.GetCamera().GetHeightField());
        // The height of about 8.28 shown at distance 10 needs an eye 8.28 / (2 * tan(pi / 8)) = 10
        // units from the focal point, so the way back moves the eye by nothing but rounding.
        EXPECT_TRUE(PosNear(vp.GetCamera().GetPosition(), cam.GetPosition(), 1e-12));
        EXPECT_TRUE(vp.GetCamera().GetRotation() == cam.GetRotation());
        // The conversion to perspective drops the focal distance, while the conversion to
        // orthographic keeps it.
        EXPECT_FALSE(vp.HasPart(VP::PART_FOCAL_DISTANCE));
    }
}

TEST(NavBaseProjection, OrthographicToPerspectiveKeepsTheClipPlanesInTheWorld)
{
    struct Case
    {
        const char* name;
        double nearDistance;
        bool hasFov;  // the view holds a preferred field of view
        double fov;
        double expectedFov;
        double focusDistance;  // distance of the point where the height is kept
        bool hasFocal;
    };
    // Ortho camera at z = 5 looking -Z, height 10, far 20, focal distance 5.
    const Case cases[] = {
        {"default angle", 1.0, false, 0.0, kPi / 4, 5.0, true},
        {"preferred angle", 1.0, true, 0.5, 0.5, 5.0, true},
        // No perspective view has these angles: the default serves.
        {"preferred angle zero", 1.0, true, 0.0, kPi / 4, 5.0, true},
        {"preferred angle of a half turn", 1.0, true, kPi, kPi / 4, 5.0, true},
        {"preferred angle not a number", 1.0, true, std::nan(""), kPi / 4, 5.0, true},
        {"focal point nearer than the near plane", 6.0, false, 0.0, kPi / 4, 6.0, true},
        // At or behind the eye the near plane keeps the picture's height, and
        // no focal distance is measured.
        {"near plane behind the eye", -2.0, false, 0.0, kPi / 4, -2.0, false},
        {"near plane at the eye", 0.0, false, 0.0, kPi / 4, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavBase nav;
        // Automatic fitting would replace the near and far distances set by hand below, and their
        // places in the world are what this test compares.
        nav.SetAutoClipping(0);
        int asked = 0;
        nav.SetDistanceCB(
            [](const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void* d) {
                // Counts the questions and answers 5.0, the same as the stored focal distance. A
                // needless question would not show in the resulting camera, so the count has to
                // reveal it.
                ++*static_cast<int*>(d);
                return 5.0;
            },
            &asked);
        ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1));
        cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
        cam.SetHeightField(10.0);
        cam.SetNear(c.nearDistance);
        cam.SetFar(20.0);
        // A focal distance of -1.0 leaves the part out. In those rows the near plane lies at or
        // behind the eye and the conversion has to manage without asking for a distance.
        ZtNvViewPoint in = MakeView(cam, c.hasFocal ? 5.0 : -1.0);
        if (c.hasFov) in.SetPreferredFov(c.fov);
        nav.SetViewPoint(in);

        nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
        const ZtNvCamera& p = nav.GetViewPoint().GetCamera();
        EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, p.GetProjection());
        EXPECT_DOUBLE_EQ(c.expectedFov, p.GetHeightField());
        // The eye sees the height 10 at the kept point.
        const double D = 10.0 / (2 * std::tan(c.expectedFov / 2));
        EXPECT_NEAR(5 - c.focusDistance + D, p.GetPosition().z, 1e-12);
        EXPECT_NEAR(5 - c.nearDistance, p.GetPosition().z - p.GetNear(), 1e-12);
        EXPECT_NEAR(5 - 20.0, p.GetPosition().z - p.GetFar(), 1e-12);
        EXPECT_FALSE(nav.GetViewPoint().HasPart(VP::PART_FOCAL_DISTANCE));
        EXPECT_EQ(0, asked) << "the focal distance was known or not needed";
    }
}

// The focal point is the origin, so the eye's z is the distance itself: 10 / (2 * tan(pi / 8)) = 5
// * (1 + sqrt(2)), about 12.071. The eye starts at z = 10 and has to move back.
TEST(NavBaseProjection, TwelveUnitsBackForAHeightOfTen)
{
    ZtNvNavBase nav;
    nav.SetAutoClipping(0);
    ZtNvCamera cam = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
    cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    cam.SetHeightField(10.0);
    nav.SetViewPoint(MakeView(cam, 10.0));
    nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    EXPECT_NEAR(12.0710678118654755, nav.GetViewPoint().GetCamera().GetPosition().z, 1e-12);
}

TEST(NavBaseProjection, SameProjectionIsANoOp)
{
    ZtNvNavBase nav;
    g_changes = 0;
    nav.AddViewChangedCB(CountChange, nullptr);
    const ZtNvViewPoint before = nav.GetViewPoint();
    nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
    EXPECT_TRUE(nav.GetViewPoint() == before);
    EXPECT_EQ(0, g_changes);
    nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
    // The real conversion changes the projection, the height and the preferred field of view, and
    // still reports them in a single notification.
    EXPECT_EQ(1, g_changes);
    EXPECT_TRUE(nav.GetViewPoint().HasPart(VP::PART_PREFERRED_FOV));
}
