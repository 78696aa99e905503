// The camera as a value: defaults, comparison, directions, frustum, clip
// planes, re-orientation, transforms and the component.
#include "ztnav/ZtNvCamera.h"

#include "ztlinear/ZtLMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// Absolute tolerance, not relative. It is the default for the helpers below; checks that go
// through a matrix or an extra rotation use the looser 1e-9.
const double kTol = 1e-12;
const double kPi = 3.14159265358979323846;

// Compares component by component, so the vectors may differ by tol on each axis. The checks are
// non-fatal, and a failure is reported at the lines in here, so callers that loop need a trace to
// show which case failed.
void ExpectVecNear(const ZtLVec3f& expected, const ZtLVec3f& actual, double tol = kTol)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Converts both points to vectors so that positions get the same per-component check and the same
// default tolerance.
void ExpectPosNear(const ZtLPos3f& expected, const ZtLPos3f& actual, double tol = kTol)
{
    ExpectVecNear(ZtLVec3f(expected), ZtLVec3f(actual), tol);
}

// Checks unit lengths, d against u and r, and the handedness. Right against up needs no dot
// product of its own: two unit vectors whose cross product has length 1 must be perpendicular. In
// the default frame r = (1, 0, 0) and u = (0, 1, 0) give (0, 0, 1), which is -d.
void ExpectOrthonormalFrame(const ZtNvCamera& camera)
{
    const ZtLVec3f d = camera.ViewDir();
    const ZtLVec3f u = camera.UpVector();
    const ZtLVec3f r = camera.RightVector();
    EXPECT_NEAR(1.0, d.Length(), kTol);
    EXPECT_NEAR(1.0, u.Length(), kTol);
    EXPECT_NEAR(1.0, r.Length(), kTol);
    EXPECT_NEAR(0.0, d.Dot(u), kTol);
    EXPECT_NEAR(0.0, d.Dot(r), kTol);
    // Right-handed: right x up = backwards.
    ExpectVecNear(-d, r.Cross(u));
}

// A camera turned away from every axis and moved off the origin.
ZtNvCamera TiltedCamera()
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(1.0, -2.0, 3.0));
    // The up is deliberately not perpendicular to the view: their dot product is -3. The part that
    // fixes the roll is (0, 0, 1) + 3/14 * (1, 2, -3) = (3, 6, 5) / 14. Projection, aspect,
    // height, near and far keep their defaults.
    camera.Align(ZtLVec3f(1.0, 2.0, -3.0), ZtLVec3f(0.0, 0.0, 1.0));
    return camera;
}

// ---------------------------------------------------------------------------
TEST(CameraDefaults, StandsOnPlusZLookingAtTheOriginWithAValidFrustum)
{
    const ZtNvCamera camera;
    EXPECT_EQ(ZtNvCamera::PROJECTION_PERSP, camera.GetProjection());
    EXPECT_EQ(ZtLPos3f(0.0, 0.0, 1.0), camera.GetPosition());
    EXPECT_EQ(ZtLRotation3f(0.0, 0.0, 0.0, 1.0), camera.GetRotation());
    EXPECT_EQ(1.0, camera.GetAspectRatio());
    // The literal has six decimals and is compared exactly, so a default computed as kPi / 4 would
    // fail here.
    EXPECT_EQ(0.785398, camera.GetHeightField());
    EXPECT_EQ(1.0, camera.GetNear());
    EXPECT_EQ(10.0, camera.GetFar());

    EXPECT_EQ(ZtLVec3f(0.0, 0.0, -1.0), camera.ViewDir());
    EXPECT_EQ(ZtLVec3f(0.0, 1.0, 0.0), camera.UpVector());
    EXPECT_EQ(ZtLVec3f(1.0, 0.0, 0.0), camera.RightVector());
    // An aspect argument of 0.0 selects the camera's own aspect ratio, here 1.0.
    EXPECT_EQ(1, camera.HasValidFrustum(0.0));
}

TEST(CameraFields, SettersStoreValuesUncheckedAndEditReachesTheField)
{
    ZtNvCamera camera;
    camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    // From here on the values could not form a frustum: negative aspect, zero height, far 3 below
    // near 7. The setters must still keep them, because validity is judged when a frustum is asked
    // for.
    camera.SetAspectRatio(-2.0);
    camera.SetHeightField(0.0);
    camera.SetNear(7.0);
    camera.SetFar(3.0);
    // The Edit calls return pointers to the camera's own fields, so a write through them shows up
    // in the getters without a setter call.
    camera.EditPosition()->y = 5.0;
    // Four arguments are the stored quaternion x, y, z, w. A half turn about Y has y = sin(90 deg)
    // = 1 and w = cos(90 deg) = 0.
    camera.EditRotation()->SetValue(0.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(ZtNvCamera::PROJECTION_ORTHO, camera.GetProjection());
    EXPECT_EQ(-2.0, camera.GetAspectRatio());
    EXPECT_EQ(0.0, camera.GetHeightField());
    EXPECT_EQ(7.0, camera.GetNear());
    EXPECT_EQ(3.0, camera.GetFar());
    EXPECT_EQ(ZtLPos3f(0.0, 5.0, 1.0), camera.GetPosition());
    // A half turn about Y looks along +Z.
    ExpectVecNear(ZtLVec3f(0.0, 0.0, 1.0), camera.ViewDir());
}

// ---------------------------------------------------------------------------
// Comparison: every field takes part, exactly.
struct FieldChange
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(ZtNvCamera*);
};

// Each entry moves one field away from its default by a step that a tolerant comparison would
// miss. Fields that default to 0 take 1e-300, whose square underflows to 0; fields at 1 or 10 need
// nextafter, since adding 1e-300 there would round away. The rotation.w entry stores (0, 0, 0,
// -1), which turns vectors just as (0, 0, 0, 1) does, yet must compare unequal because the stored
// components count. The heightField entry differs from 0.785398 by about 1.6e-7.
const FieldChange kFieldChanges[] = {
    {"projection", [](ZtNvCamera* c) { c->SetProjection(ZtNvCamera::PROJECTION_ORTHO); }},
    {"position.x", [](ZtNvCamera* c) { c->EditPosition()->x = 1e-300; }},
    {"position.y", [](ZtNvCamera* c) { c->EditPosition()->y = 1e-300; }},
    {"position.z", [](ZtNvCamera* c) { c->EditPosition()->z = std::nextafter(1.0, 2.0); }},
    {"rotation.x", [](ZtNvCamera* c) { c->EditRotation()->SetValue(1e-300, 0.0, 0.0, 1.0); }},
    {"rotation.y", [](ZtNvCamera* c) { c->EditRotation()->SetValue(0.0, 1e-300, 0.0, 1.0); }},
    {"rotation.z", [](ZtNvCamera* c) { c->EditRotation()->SetValue(0.0, 0.0, 1e-300, 1.0); }},
    {"rotation.w", [](ZtNvCamera* c) { c->EditRotation()->SetValue(0.0, 0.0, 0.0, -1.0); }},
    {"aspectRatio", [](ZtNvCamera* c) { c->SetAspectRatio(std::nextafter(1.0, 2.0)); }},
    {"heightField", [](ZtNvCamera* c) { c->SetHeightField(0.7853981633974483); }},
    {"near", [](ZtNvCamera* c) { c->SetNear(std::nextafter(1.0, 0.0)); }},
    {"far", [](ZtNvCamera* c) { c->SetFar(std::nextafter(10.0, 11.0)); }},
};

TEST(CameraComparison, AnyFieldDifferenceMakesCamerasUnequal)
{
    const ZtNvCamera reference;
    for (const FieldChange& change : kFieldChanges) {
        // A fresh camera for each entry keeps the changes from piling up; with a shared one, the
        // first change would make the later entries pass by themselves.
        ZtNvCamera other;
        change.apply(&other);
        // Both operators and both operand orders are checked, so an operator that ignores a field
        // or treats its sides differently is caught.
        EXPECT_EQ(0, reference == other) << change.name;
        EXPECT_EQ(1, reference != other) << change.name;
        EXPECT_EQ(0, other == reference) << change.name;
    }
}

TEST(CameraComparison, CopiesAreEqualAndSignedZerosCompareEqual)
{
    const ZtNvCamera original = TiltedCamera();
    const ZtNvCamera copy(original);
    ZtNvCamera assigned;
    assigned = original;
    EXPECT_EQ(1, original == copy);
    EXPECT_EQ(1, original == assigned);
    EXPECT_EQ(0, original != assigned);

    // Signed zeros have different bit patterns but are equal as numbers, so comparing the raw
    // bytes of two cameras would fail this test.
    ZtNvCamera a;
    ZtNvCamera b;
    a.EditPosition()->x = 0.0;
    b.EditPosition()->x = -0.0;
    b.EditRotation()->SetValue(-0.0, 0.0, -0.0, 1.0);
    EXPECT_EQ(1, a == b);
}

TEST(CameraComparison, ACameraHoldingNaNIsUnequalEvenToItself)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ZtNvCamera camera;
    camera.SetFar(nan);
    // Both operands are the same object, so a shortcut that returns equal for identical addresses
    // would break this. The inequality must give 1 as the exact opposite.
    EXPECT_EQ(0, camera == camera);
    EXPECT_EQ(1, camera != camera);
}

// ---------------------------------------------------------------------------
// Frustum validity.
struct ValidityCase
{
    const char* name;
    ZtNvCamera::Projection projection;
    double aspectRatio;
    double heightField;
    double nearDist;
    double farDist;
    // Passed to the frustum calls: 0.0 means use aspectRatio, and another value replaces it. A
    // negative value counts as a replacement and makes the frustum invalid instead of falling back
    // to the camera's own ratio.
    double aspectArgument;
    int valid;
};

// The rules covered: far must be strictly greater than near, height and the effective aspect must
// not be zero, and near must be positive in perspective but may be negative in orthographic. The
// NaN entry is orthographic so that the perspective rule on near cannot be what rejects it.
// Comparisons with NaN are false, so a check written as "reject if far <= near" would let it
// through.
const ValidityCase kValidity[] = {
    {"default", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.785398, 1.0, 10.0, 0.0, 1},
    {"far equals near", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.785398, 2.0, 2.0, 0.0, 0},
    {"far below near", ZtNvCamera::PROJECTION_ORTHO, 1.0, 2.0, 3.0, 2.0, 0.0, 0},
    {"zero height", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.0, 1.0, 10.0, 0.0, 0},
    {"zero height ortho", ZtNvCamera::PROJECTION_ORTHO, 1.0, 0.0, 1.0, 10.0, 0.0, 0},
    {"persp zero near", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.785398, 0.0, 10.0, 0.0, 0},
    {"persp negative near", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.785398, -1.0, 10.0, 0.0, 0},
    {"ortho negative near", ZtNvCamera::PROJECTION_ORTHO, 1.0, 2.0, -1.0, 10.0, 0.0, 1},
    {"own aspect zero", ZtNvCamera::PROJECTION_PERSP, 0.0, 0.785398, 1.0, 10.0, 0.0, 0},
    {"argument replaces zero aspect", ZtNvCamera::PROJECTION_PERSP, 0.0, 0.785398, 1.0, 10.0, 1.5,
     1},
    {"negative argument", ZtNvCamera::PROJECTION_PERSP, 1.0, 0.785398, 1.0, 10.0, -1.0, 0},
    {"NaN near", ZtNvCamera::PROJECTION_ORTHO, 1.0, 2.0, std::nan(""), 10.0, 0.0, 0},
};

TEST(CameraFrustum, ValidityFollowsDistancesHeightAndAspect)
{
    for (const ValidityCase& c : kValidity) {
        ZtNvCamera camera;
        camera.SetProjection(c.projection);
        camera.SetAspectRatio(c.aspectRatio);
        camera.SetHeightField(c.heightField);
        camera.SetNear(c.nearDist);
        camera.SetFar(c.farDist);
        // HasValidFrustum, BaseFrustum and Frustum must give the same answer for the same
        // argument, so a caller may rely on any of the three.
        EXPECT_EQ(c.valid, camera.HasValidFrustum(c.aspectArgument)) << c.name;

        // An invalid frustum leaves the output exactly as it was.
        ZtLFrustum3f base;
        // The marker is a valid frustum that none of the table's cases would produce, so even a
        // partial write by a failing call shows up in the comparison below.
        base.SetValue(ZtLFrustum3f::TYPE_ORTHOGRAPHIC, -7.0, 7.0, -7.0, 7.0, 7.0, 70.0);
        const ZtLFrustum3f untouched = base;
        ZtLFrustum3f placed = base;
        EXPECT_EQ(c.valid, camera.BaseFrustum(&base, c.aspectArgument)) << c.name;
        EXPECT_EQ(c.valid, camera.Frustum(&placed, c.aspectArgument)) << c.name;
        // Valid cases stop at the return value here; the tests below check the extents and the
        // placement.
        if (!c.valid) {
            EXPECT_TRUE(base == untouched) << c.name;
            EXPECT_TRUE(placed == untouched) << c.name;
        }
    }
}

// In orthographic the height field is a full length: 2.0 gives bottom and top at -1 and 1, and the
// aspect of 2.0 widens that to -2 and 2. The negative near puts that plane behind the eye, which
// this projection allows.
TEST(CameraFrustum, OrthographicLocalFrustumSpansHalfHeightTimesAspect)
{
    ZtNvCamera camera;
    camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    camera.SetHeightField(2.0);
    camera.SetAspectRatio(2.0);
    camera.SetNear(-1.0);
    camera.SetFar(5.0);
    ZtLFrustum3f f;
    ASSERT_EQ(1, camera.BaseFrustum(&f, 0.0));
    EXPECT_TRUE(f.IsOrthographic());
    EXPECT_EQ(-2.0, f.GetLeft());
    EXPECT_EQ(2.0, f.GetRight());
    EXPECT_EQ(-1.0, f.GetBottom());
    EXPECT_EQ(1.0, f.GetTop());
    EXPECT_EQ(-1.0, f.GetNear());
    EXPECT_EQ(5.0, f.GetFar());

    // The aspect argument replaces the camera's own.
    ASSERT_EQ(1, camera.BaseFrustum(&f, 0.5));
    // Half the height stays 1.0, so the replaced aspect gives a half width of 1.0 * 0.5.
    EXPECT_EQ(-0.5, f.GetLeft());
    EXPECT_EQ(0.5, f.GetRight());
}

TEST(CameraFrustum, PerspectiveLocalFrustumUsesTheFullVerticalAngle)
{
    ZtNvCamera camera;
    camera.SetHeightField(1.2);
    camera.SetAspectRatio(1.5);
    camera.SetNear(2.0);
    camera.SetFar(20.0);
    ZtLFrustum3f f;
    ASSERT_EQ(1, camera.BaseFrustum(&f, 0.0));
    EXPECT_FALSE(f.IsOrthographic());
    // The height field is the whole angle in radians, so half of 1.2 goes into the tangent, and
    // the extents are measured at the near distance: 2 * tan(0.6) is about 1.368, and the right
    // edge is 1.5 times that, about 2.052. Taking 1.2 as the half angle would give a top of about
    // 5.14.
    const double top = 2.0 * std::tan(0.6);
    EXPECT_NEAR(top, f.GetTop(), kTol);
    EXPECT_NEAR(-top, f.GetBottom(), kTol);
    EXPECT_NEAR(1.5 * top, f.GetRight(), kTol);
    EXPECT_EQ(2.0, f.GetNear());
    EXPECT_EQ(20.0, f.GetFar());
}

TEST(CameraFrustum, PlacedFrustumMapsTheCameraAxesToTheScreen)
{
    // A point on the line of sight maps to the centre of the view, a point
    // seen at the top edge of the view angle to NDC y = 1, one at the right
    // edge to NDC x = 1; the depth within near..far maps inside -1..1.
    for (ZtNvCamera::Projection projection :
         {ZtNvCamera::PROJECTION_PERSP, ZtNvCamera::PROJECTION_ORTHO}) {
        ZtNvCamera camera = TiltedCamera();
        camera.SetProjection(projection);
        camera.SetHeightField(projection == ZtNvCamera::PROJECTION_PERSP ? 0.9 : 3.0);
        camera.SetAspectRatio(1.25);
        camera.SetNear(1.0);
        camera.SetFar(9.0);
        ZtLFrustum3f f;
        ASSERT_EQ(1, camera.Frustum(&f, 0.0));
        const ZtLMatrix4f m = f.GetMatrix();

        const double depth = 4.0;
        // In perspective the visible half height grows with depth: 4 * tan(0.45) is about 1.93. In
        // orthographic it is half of the height 3.0 at any depth.
        const double halfHeight =
            projection == ZtNvCamera::PROJECTION_PERSP ? depth * std::tan(0.45) : 1.5;
        const ZtLPos3f onAxis = camera.GetPosition() + camera.ViewDir() * depth;
        const ZtLPos3f top = onAxis + camera.UpVector() * halfHeight;
        const ZtLPos3f right = onAxis + camera.RightVector() * (1.25 * halfHeight);

        // Points multiply the matrix from the left, and the result is already divided by the
        // homogeneous w. Without that division the perspective point at the top edge would not
        // come out at y = 1.
        const ZtLPos3f a = onAxis * m;
        const ZtLPos3f b = top * m;
        const ZtLPos3f c = right * m;
        EXPECT_NEAR(0.0, a.x, 1e-9);
        EXPECT_NEAR(0.0, a.y, 1e-9);
        // Depth 4 lies strictly between near 1 and far 9, so z must fall strictly inside the
        // range. The exact value is not checked because perspective depth is not linear in
        // distance.
        EXPECT_GT(a.z, -1.0);
        EXPECT_LT(a.z, 1.0);
        EXPECT_NEAR(0.0, b.x, 1e-9);
        EXPECT_NEAR(1.0, b.y, 1e-9);
        EXPECT_NEAR(1.0, c.x, 1e-9);
        EXPECT_NEAR(0.0, c.y, 1e-9);
    }
}

// ---------------------------------------------------------------------------
TEST(CameraClipPlanes, PlanesLieAtNearAndFarAlongTheViewAndFaceIntoIt)
{
    ZtNvCamera camera = TiltedCamera();
    camera.SetNear(2.0);
    camera.SetFar(8.0);
    const ZtLVec3f d = camera.ViewDir();
    const ZtLPlane3f nearPlane = camera.GetNearClipPlane();
    const ZtLPlane3f farPlane = camera.GetFarClipPlane();
    // Both normals point along the view, the far one too. A point between the planes therefore has
    // a positive distance from the near plane and a negative one from the far plane.
    ExpectVecNear(d, nearPlane.GetNormal());
    ExpectVecNear(d, farPlane.GetNormal());
    EXPECT_NEAR(-2.0, nearPlane.DistanceFromPlane(camera.GetPosition()), kTol);
    EXPECT_NEAR(-8.0, farPlane.DistanceFromPlane(camera.GetPosition()), kTol);
    // Distances are signed along the normal: a point 5 ahead of the eye is 5 - 2 = 3 past the near
    // plane.
    EXPECT_NEAR(3.0, nearPlane.DistanceFromPlane(camera.GetPosition() + d * 5.0), kTol);
}

TEST(CameraViewCriteria, CarriesEyeAndUnitDirections)
{
    const ZtNvCamera camera = TiltedCamera();
    ZtLViewCriteria criteria;
    camera.ViewCriteria(&criteria);
    // The eye must be carried over exactly, while the directions are derived from the rotation and
    // are compared within the tolerance.
    EXPECT_EQ(camera.GetPosition(), criteria.GetPosition());
    ExpectVecNear(camera.ViewDir(), criteria.GetViewDirection());
    ExpectVecNear(camera.UpVector(), criteria.GetUpVector());
    EXPECT_NEAR(1.0, criteria.GetViewDirection().Length(), kTol);
}

// ---------------------------------------------------------------------------
// Re-orientation.
TEST(CameraAlign, LooksAlongTheDirectionWithThePerpendicularPartOfUp)
{
    // The vectors have various lengths because Align must use just their directions. In "looking
    // back" the view is exactly opposite to the default one, where a shortest arc has no unique
    // axis, so the up has to settle the frame.
    const struct
    {
        const char* name;
        ZtLVec3f view;
        ZtLVec3f up;
    } cases[] = {
        {"oblique, up not perpendicular", ZtLVec3f(3.0, -1.0, 2.0), ZtLVec3f(0.0, 0.0, 5.0)},
        {"looking down", ZtLVec3f(0.0, 0.0, -4.0), ZtLVec3f(0.0, 1.0, 0.3)},
        {"looking back", ZtLVec3f(0.0, 0.0, 1.0), ZtLVec3f(0.0, 2.0, 0.0)},
    };
    for (const auto& c : cases) {
        // Names the case in failures raised inside the shared helpers.
        SCOPED_TRACE(c.name);
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(4.0, 5.0, 6.0));
        camera.Align(c.view, c.up);
        const ZtLVec3f v = c.view.GetNormalized();
        // Removes the part of up along the view. For "looking down", v = (0, 0, -1) and v.up =
        // -0.3, so (0, 1, 0.3) - (0, 0, 0.3) leaves (0, 1, 0).
        const ZtLVec3f upPerp = (c.up - v * v.Dot(c.up)).GetNormalized();
        ExpectVecNear(v, camera.ViewDir());
        ExpectVecNear(upPerp, camera.UpVector());
        ExpectOrthonormalFrame(camera);
        EXPECT_EQ(ZtLPos3f(4.0, 5.0, 6.0), camera.GetPosition());
    }
}

TEST(CameraAlign, DegenerateUpStillLooksAlongTheDirection)
{
    // An up along the view (or zero) cannot define a roll: the camera swings
    // by the shortest arc instead of taking an arbitrary frame.
    for (const ZtLVec3f& up :
         {ZtLVec3f(2.0, 0.0, 0.0), ZtLVec3f(-1.0, 0.0, 0.0), ZtLVec3f(0.0, 0.0, 0.0)}) {
        ZtNvCamera camera;
        camera.Align(ZtLVec3f(3.0, 0.0, 0.0), up);
        ExpectVecNear(ZtLVec3f(1.0, 0.0, 0.0), camera.ViewDir());
        // The swing from -Z to +X is a quarter turn about Y, so the default up survives for the
        // parallel, the opposite and the zero up alike.
        ExpectVecNear(ZtLVec3f(0.0, 1.0, 0.0), camera.UpVector());
    }

    const ZtNvCamera original = TiltedCamera();
    ZtNvCamera camera = original;
    // With no view direction the call must do nothing, even though the given up is usable. The
    // comparison is exact, so not even the rotation may be renormalised.
    camera.Align(ZtLVec3f(0.0, 0.0, 0.0), ZtLVec3f(0.0, 0.0, 1.0));
    EXPECT_EQ(1, camera == original);
}

TEST(CameraAlignDirection, SwingsByTheShortestArc)
{
    ZtNvCamera camera;
    camera.SetPosition(ZtLPos3f(1.0, 1.0, 1.0));
    // The length of 7 must have no effect on the result.
    camera.AlignDirection(ZtLVec3f(7.0, 0.0, 0.0));
    // The quarter turn from -Z to +X is about the Y axis: up stays up.
    ExpectVecNear(ZtLVec3f(1.0, 0.0, 0.0), camera.ViewDir());
    ExpectVecNear(ZtLVec3f(0.0, 1.0, 0.0), camera.UpVector());
    EXPECT_EQ(ZtLPos3f(1.0, 1.0, 1.0), camera.GetPosition());

    // From a tilted frame the swing turns about view x target, so that axis
    // keeps its coordinates in the camera's frame.
    ZtNvCamera tilted = TiltedCamera();
    const ZtLVec3f target(-1.0, 0.5, 0.25);
    // Taken before the call, since AlignDirection changes the view it is built from.
    const ZtLVec3f axis = tilted.ViewDir().Cross(target).GetNormalized();
    // A rotation about an axis leaves that axis where it is, so its dot products with the turning
    // right and up vectors stay constant. Any extra roll about the new view would change them,
    // which makes this a test for the shortest arc and not just for the final direction.
    const double alongRight = axis.Dot(tilted.RightVector());
    const double alongUp = axis.Dot(tilted.UpVector());
    tilted.AlignDirection(target);
    ExpectVecNear(target.GetNormalized(), tilted.ViewDir());
    EXPECT_NEAR(alongRight, axis.Dot(tilted.RightVector()), 1e-9);
    EXPECT_NEAR(alongUp, axis.Dot(tilted.UpVector()), 1e-9);
    ExpectOrthonormalFrame(tilted);
}

TEST(CameraReorientation, DegenerateInputLeavesTheCameraUnchanged)
{
    const ZtNvCamera original = TiltedCamera();

    // One camera goes through all four calls without a reset. That works because each call must
    // leave it equal to the original, but it also means that a failure can carry over into the
    // later checks.
    ZtNvCamera camera = original;
    camera.AlignDirection(ZtLVec3f(0.0, 0.0, 0.0));
    EXPECT_EQ(1, camera == original) << "zero direction";

    // The direction to the target is the zero vector here, so no view can be derived from it.
    camera.PointAt(original.GetPosition());
    EXPECT_EQ(1, camera == original) << "target at the eye";

    // Scaling by 3 rounds each component, so view x up may come out tiny instead of exactly zero.
    // It must still count as degenerate, or the camera would take its roll from rounding noise.
    camera.AlignUp(original.ViewDir() * 3.0);
    EXPECT_EQ(1, camera == original) << "up along the view";

    camera.AlignUp(ZtLVec3f(0.0, 0.0, 0.0));
    EXPECT_EQ(1, camera == original) << "zero up";
}

TEST(CameraPointAt, LooksAtTheTargetFromTheSameEye)
{
    ZtNvCamera camera = TiltedCamera();
    const ZtLPos3f target(-3.0, 4.0, 0.5);
    camera.PointAt(target);
    // The eye is the one set by TiltedCamera, so the expected view is the unit vector along (-4,
    // 6, -2.5).
    ExpectVecNear((target - ZtLPos3f(1.0, -2.0, 3.0)).GetNormalized(), camera.ViewDir());
    EXPECT_EQ(ZtLPos3f(1.0, -2.0, 3.0), camera.GetPosition());
}

TEST(CameraAlignUp, RollsAboutTheViewTowardsTheGivenUp)
{
    // A camera looking along -Z rolled by 0.7 rad gets +Y back as its up.
    ZtNvCamera camera;
    // Two arguments are an axis and an angle in radians, unlike the four-component form. The roll
    // leaves the view on -Z and moves up to (-sin 0.7, cos 0.7, 0), about (-0.64, 0.76, 0).
    camera.EditRotation()->SetValue(ZtLVec3f(0.0, 0.0, 1.0), 0.7);
    camera.AlignUp(ZtLVec3f(0.0, 1.0, 0.0));
    ExpectVecNear(ZtLVec3f(0.0, 0.0, -1.0), camera.ViewDir());
    ExpectVecNear(ZtLVec3f(0.0, 1.0, 0.0), camera.UpVector());

    // In general: the view stays, right = unit(view x up), up on the side of
    // the given vector.
    ZtNvCamera tilted = TiltedCamera();
    const ZtLVec3f view = tilted.ViewDir();
    // The view is along (1, 2, -3), whose dot product with (1, 1, 1) is 0, so the camera's up
    // should end at (1, 1, 1) / sqrt(3).
    const ZtLVec3f up(1.0, 1.0, 1.0);
    tilted.AlignUp(up);
    ExpectVecNear(view, tilted.ViewDir());
    ExpectVecNear(view.Cross(up).GetNormalized(), tilted.RightVector());
    // View and right leave two opposite candidates for up; the sign of this product tells them
    // apart.
    EXPECT_GT(tilted.UpVector().Dot(up), 0.0);
    ExpectOrthonormalFrame(tilted);
}

// ---------------------------------------------------------------------------
// Transforms.
TEST(CameraTransform, UniformScaleScalesLengthsOnlyInOrthographic)
{
    ZtLTransform3f scale;
    // The scaling is about the world origin, so the eye moves too, from (1, -2, 3) to (2, -4, 6),
    // while directions keep their value.
    scale.MakeScale(2.0);
    for (ZtNvCamera::Projection projection :
         {ZtNvCamera::PROJECTION_PERSP, ZtNvCamera::PROJECTION_ORTHO}) {
        ZtNvCamera camera = TiltedCamera();
        camera.SetProjection(projection);
        camera.SetHeightField(0.5);
        camera.SetNear(1.5);
        camera.SetFar(6.0);
        const ZtLVec3f view = camera.ViewDir();
        camera.Transform(scale);
        ExpectPosNear(ZtLPos3f(2.0, -4.0, 6.0), camera.GetPosition());
        ExpectVecNear(view, camera.ViewDir());
        // In perspective the height field is an angle, which scaling does not change, and near and
        // far are expected to stay as well. In orthographic the three are lengths and double: 0.5
        // to 1, 1.5 to 3 and 6 to 12.
        const double m = projection == ZtNvCamera::PROJECTION_ORTHO ? 2.0 : 1.0;
        EXPECT_NEAR(0.5 * m, camera.GetHeightField(), kTol);
        EXPECT_NEAR(1.5 * m, camera.GetNear(), kTol);
        EXPECT_NEAR(6.0 * m, camera.GetFar(), kTol);
    }
}

TEST(CameraTransform, SingularTransformLeavesTheCameraUnchanged)
{
    ZtLTransform3f flatten;
    // A zero factor on Y makes the determinant 0, so the transform has no inverse. The whole
    // camera must stay as it was, including the eye, whose y of -2 would otherwise be flattened to
    // 0.
    flatten.MakeScale(ZtLVec3f(1.0, 0.0, 1.0));
    for (ZtNvCamera::Projection projection :
         {ZtNvCamera::PROJECTION_PERSP, ZtNvCamera::PROJECTION_ORTHO}) {
        ZtNvCamera camera = TiltedCamera();
        camera.SetProjection(projection);
        const ZtNvCamera original = camera;
        camera.Transform(flatten);
        EXPECT_EQ(1, camera == original);
    }
}

TEST(CameraTransform, RigidMotionCarriesTheEyeAndTheFrame)
{
    // A quarter turn about +Z, then a translation.
    const ZtLTransform3f motion(ZtLRotation3f(ZtLVec3f(0.0, 0.0, 1.0), kPi / 2.0),
                                ZtLVec3f(10.0, 0.0, -1.0));
    ZtNvCamera camera = TiltedCamera();
    // Orthographic is the projection whose height follows the scale, so the height staying at 3.0
    // shows that a rigid motion is taken as scale 1.
    camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    camera.SetHeightField(3.0);
    const ZtLVec3f view = camera.ViewDir();
    const ZtLVec3f up = camera.UpVector();
    camera.Transform(motion);
    // (x, y, z) turned a quarter about Z is (-y, x, z).
    ExpectPosNear(ZtLPos3f(2.0 + 10.0, 1.0, 3.0 - 1.0), camera.GetPosition());
    // Directions take the turn but not the translation. The eye takes both, turn first: (1, -2, 3)
    // becomes (2, 1, 3) and then (12, 1, 2).
    ExpectVecNear(ZtLVec3f(-view.y, view.x, view.z), camera.ViewDir());
    ExpectVecNear(ZtLVec3f(-up.y, up.x, up.z), camera.UpVector());
    EXPECT_NEAR(3.0, camera.GetHeightField(), kTol);
}

// ---------------------------------------------------------------------------
TEST(CameraComponent, CountsInitialisationsAndBringsUpTheMatrixKit)
{
    // The count belongs to the process and not to a camera, so this holds only if each earlier
    // Initialise in the same run has been matched by a Terminate.
    EXPECT_EQ(0, ZtNvCamera::IsInitialised());
    ZtNvCamera::Initialise();
    ZtNvCamera::Initialise();
    EXPECT_EQ(1, ZtNvCamera::IsInitialised());
    EXPECT_EQ(1, ZtLMatrix::IsInitialised());
    // Two Initialise calls need two Terminate calls. The first leaves both the camera component
    // and the matrix kit up.
    ZtNvCamera::Terminate();
    EXPECT_EQ(1, ZtNvCamera::IsInitialised());
    EXPECT_EQ(1, ZtLMatrix::IsInitialised());
    ZtNvCamera::Terminate();
    EXPECT_EQ(0, ZtNvCamera::IsInitialised());
    // The last Terminate also releases the matrix kit that Initialise brought up. Another holder
    // of the kit in the same process would make this check fail.
    EXPECT_EQ(0, ZtLMatrix::IsInitialised());
}

}  // namespace
