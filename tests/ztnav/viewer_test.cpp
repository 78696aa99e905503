// The avatar: defaults, exact comparison, deep copies, scaling, its box and
// the placement of the third-person camera.
#include "ztnav/ZtNvViewPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "ztlinear_test_util.h"

namespace {

using ztltest::PosNear;
using ztltest::VecNear;

// Exercises ZtNvViewer through its public interface, with fresh objects in each test, so no test
// depends on another. The defaults are pinned first, and the scaling and angle-zero camera tests
// work their expected numbers from them. A table of single-field mutations drives comparison, copy
// construction and assignment through the same changes. The last two tests apply the matrix from
// GetFirstToThirdTransform to points and directions written as rows, so `p * x` takes camera
// coordinates into the eye frame, where the view runs along -Z.
static_assert(sizeof(ZtNvViewer::CameraMode) == 4, "the camera mode is 32-bit");
static_assert(ZtNvViewer::CAMERA_MODE_FIRST == 0 && ZtNvViewer::CAMERA_MODE_THIRD == 1,
              "camera mode values are fixed");
// The tests below therefore compare the result with 0 and 1. declval needs no real viewer here,
// because decltype does not evaluate its operand.
static_assert(
    std::is_same<decltype(std::declval<ZtNvViewer>() == std::declval<ZtNvViewer>()), int>::value,
    "comparison returns int");

TEST(Viewer, DefaultsDescribeAStandingFirstPersonAvatar)
{
    const ZtNvViewer v;
    // EXPECT_EQ on doubles is exact, so a default that picked up a rounding error would fail here.
    EXPECT_EQ(0.3, v.GetRadius());
    EXPECT_EQ(1.8, v.GetHeight());
    EXPECT_EQ(1.8, v.GetActualHeight());
    EXPECT_EQ(0.15, v.GetEyeHeightOffset());
    EXPECT_STREQ("", v.GetAvatar().GetString());
    EXPECT_EQ(ZtNvViewer::CAMERA_MODE_FIRST, v.GetCameraMode());
    EXPECT_EQ(0.0, v.GetFirstToThirdAngle());
    EXPECT_EQ(3.0, v.GetFirstToThirdDistance());
    EXPECT_EQ(1.0, v.GetFirstToThirdParam());
    EXPECT_EQ(1, v.IsFirstToThirdCorrection());
    EXPECT_EQ(0, v.IsCollisionDetection());
    EXPECT_EQ(0, v.IsAutoCrouch());
    EXPECT_EQ(0, v.IsGravity());
    EXPECT_EQ(9.8, v.GetGravityValue());
    EXPECT_EQ(50.0, v.GetTerminalVelocity());

    // From one radius below the feet (eye 1.65 above them) to the top.
    const ZtLBox3f box = v.BoundingBox();
    // Bottom y = 0.15 - 1.8 - 0.3 = -1.95, top y = 0.15; x and z reach one radius to either side
    // of the eye.
    EXPECT_TRUE(PosNear(ZtLPos3f(-0.3, -1.95, -0.3), box.GetMin(), 1e-12));
    EXPECT_TRUE(PosNear(ZtLPos3f(0.3, 0.15, 0.3), box.GetMax(), 1e-12));
}

TEST(Viewer, BoundingBoxFollowsCrouchedHeight)
{
    ZtNvViewer v;
    v.SetRadius(0.5);
    // The box takes the actual height, not the standing one: the bottom lies at 0.2 - 1.0 - 0.5 =
    // -1.3, where the default height 1.8 would put it at -2.1.
    v.SetActualHeight(1.0);
    v.SetEyeHeightOffset(0.2);
    const ZtLBox3f box = v.BoundingBox();
    EXPECT_TRUE(PosNear(ZtLPos3f(-0.5, 0.2 - 1.0 - 0.5, -0.5), box.GetMin(), 1e-12));
    EXPECT_TRUE(PosNear(ZtLPos3f(0.5, 0.2, 0.5), box.GetMax(), 1e-12));
}

// Each mutation changes one field; the changed viewer must differ from the
// original, and a copy must carry the change.
struct Mutation
{
    const char* name;
    std::function<void(ZtNvViewer*)> apply;
};

// Each value has to differ from the default of its field, otherwise the inequality checks fail. A
// field added to the viewer is covered only once it has an entry here.
const Mutation kMutations[] = {
    {"radius", [](ZtNvViewer* v) { v->SetRadius(0.31); }},
    {"height", [](ZtNvViewer* v) { v->SetHeight(1.7); }},
    {"actualHeight", [](ZtNvViewer* v) { v->SetActualHeight(1.2); }},
    {"eyeHeightOffset", [](ZtNvViewer* v) { v->SetEyeHeightOffset(0.1); }},
    {"avatar", [](ZtNvViewer* v) { v->SetAvatar("robot"); }},
    {"cameraMode", [](ZtNvViewer* v) { v->SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD); }},
    {"angle", [](ZtNvViewer* v) { v->SetFirstToThirdAngle(0.2); }},
    {"distance", [](ZtNvViewer* v) { v->SetFirstToThirdDistance(4.0); }},
    {"param", [](ZtNvViewer* v) { v->SetFirstToThirdParam(0.5); }},
    // Truth values are compared as integers: 1 and 2 are both "on" but differ.
    {"correction 1 vs 2", [](ZtNvViewer* v) { v->SetFirstToThirdCorrection(2); }},
    {"collisionDetection", [](ZtNvViewer* v) { v->SetCollisionDetection(1); }},
    {"autoCrouch", [](ZtNvViewer* v) { v->SetAutoCrouch(1); }},
    {"gravity", [](ZtNvViewer* v) { v->SetGravity(1); }},
    {"gravityValue", [](ZtNvViewer* v) { v->SetGravityValue(1.6); }},
    {"terminalVelocity", [](ZtNvViewer* v) { v->SetTerminalVelocity(60.0); }},
};

TEST(Viewer, EveryFieldTakesPartInComparisonAndCopy)
{
    const ZtNvViewer base;
    for (const Mutation& m : kMutations) {
        // A fresh viewer per entry keeps the difference to one field, so a failure names the field
        // that was left out.
        ZtNvViewer changed;
        m.apply(&changed);
        EXPECT_EQ(0, base == changed) << m.name;
        EXPECT_EQ(1, base != changed) << m.name;

        const ZtNvViewer copy(changed);
        EXPECT_EQ(1, copy == changed) << m.name;
        // Assignment is checked apart from copy construction, since either one could miss a field
        // on its own.
        ZtNvViewer assigned;
        assigned = changed;
        EXPECT_EQ(1, assigned == changed) << m.name;
        EXPECT_EQ(0, assigned != changed) << m.name;
    }
}

TEST(Viewer, ComparisonIsExact)
{
    ZtNvViewer a, b;
    a.SetRadius(0.0);
    b.SetRadius(-0.0);
    // Values are compared, not bit patterns: 0.0 and -0.0 are equal, while the smallest positive
    // double already makes a difference.
    EXPECT_EQ(1, a == b);
    b.SetRadius(std::nextafter(0.0, 1.0));
    EXPECT_EQ(0, a == b);
    a.SetHeight(std::nan(""));
    // NaN is unequal to itself, so a shortcut that returned 1 for the same object would break
    // this.
    EXPECT_EQ(0, a == a);
}

TEST(Viewer, CopiesOwnTheirName)
{
    ZtNvViewer original;
    original.SetAvatar("scout");
    ZtNvViewer copy(original);
    // Renaming the copy must not reach the original, which it would if both shared one buffer.
    copy.SetAvatar("pilot");
    EXPECT_STREQ("scout", original.GetAvatar().GetString());
    ZtNvViewer assigned;
    assigned = original;
    // Null is accepted and clears the name; the viewer assigned earlier keeps its own.
    original.SetAvatar(nullptr);
    EXPECT_STREQ("scout", assigned.GetAvatar().GetString());
    EXPECT_STREQ("", original.GetAvatar().GetString());
}

TEST(Viewer, ScaleByScalesLengthsAndSpeedsOnly)
{
    ZtNvViewer v;
    v.SetFirstToThirdAngle(0.25);
    v.SetFirstToThirdParam(1.5);
    v.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
    v.SetCollisionDetection(1);
    v.SetAvatar("scout");
    // Lengths double, and so do the speed and the acceleration, which are lengths per time: 9.8
    // becomes 19.6 and 50 becomes 100. Angle, factor, mode, flags and name have no length in them
    // and must stay exactly as set.
    v.ScaleBy(2.0);

    EXPECT_DOUBLE_EQ(0.6, v.GetRadius());
    EXPECT_DOUBLE_EQ(3.6, v.GetHeight());
    EXPECT_DOUBLE_EQ(3.6, v.GetActualHeight());
    EXPECT_DOUBLE_EQ(0.3, v.GetEyeHeightOffset());
    EXPECT_DOUBLE_EQ(6.0, v.GetFirstToThirdDistance());
    EXPECT_DOUBLE_EQ(19.6, v.GetGravityValue());
    EXPECT_DOUBLE_EQ(100.0, v.GetTerminalVelocity());

    EXPECT_EQ(0.25, v.GetFirstToThirdAngle());
    EXPECT_EQ(1.5, v.GetFirstToThirdParam());
    EXPECT_EQ(ZtNvViewer::CAMERA_MODE_THIRD, v.GetCameraMode());
    EXPECT_EQ(1, v.IsCollisionDetection());
    EXPECT_EQ(1, v.IsFirstToThirdCorrection());
    EXPECT_STREQ("scout", v.GetAvatar().GetString());
}

TEST(Viewer, FirstToThirdAtAngleZeroStandsStraightBehindTheEye)
{
    ZtNvViewer v;  // angle 0, distance 3, factor 1
    ZtLTransform3f x;
    v.GetFirstToThirdTransform(&x);
    // The camera's origin lands at distance times factor, 3 * 1 = 3, on +Z, which is behind an eye
    // looking along -Z.
    EXPECT_TRUE(PosNear(ZtLPos3f(0.0, 0.0, 3.0), ZtLPos3f() * x, 1e-12));
    EXPECT_TRUE(VecNear(ZtLVec3f(0.0, 0.0, -1.0), ZtLVec3f(0.0, 0.0, -1.0) * x, 1e-12));
    EXPECT_TRUE(VecNear(ZtLVec3f(0.0, 1.0, 0.0), ZtLVec3f(0.0, 1.0, 0.0) * x, 1e-12));

    // Factor 0: the camera sits at the eye, a pure rotation remains.
    v.SetFirstToThirdParam(0.0);
    // A nonzero angle shows that the position comes from the distance alone once the factor is 0.
    v.SetFirstToThirdAngle(0.7);
    v.GetFirstToThirdTransform(&x);
    EXPECT_TRUE(PosNear(ZtLPos3f(), ZtLPos3f() * x, 1e-12));
}

TEST(Viewer, PositiveAngleLiftsTheCameraAndAimsItAtTheEye)
{
    const double angles[] = {0.3, -0.5, 1.2};
    // The negative angle takes the same formula below the eye: for -0.5 the height is 3 sin(-0.5),
    // about -1.44.
    for (double a : angles) {
        ZtNvViewer v;
        v.SetFirstToThirdAngle(a);
        v.SetFirstToThirdDistance(2.0);
        v.SetFirstToThirdParam(1.5);
        // Distance times factor: 2.0 * 1.5.
        const double d = 3.0;
        ZtLTransform3f x;
        v.GetFirstToThirdTransform(&x);

        // The camera's origin in the eye frame: d back, raised by d sin(a).
        const ZtLPos3f cam = ZtLPos3f() * x;
        EXPECT_TRUE(PosNear(ZtLPos3f(0.0, d * std::sin(a), d * std::cos(a)), cam, 1e-12)) << a;

        // Its line of sight passes through the eye at distance d.
        const ZtLVec3f view = ZtLVec3f(0.0, 0.0, -1.0) * x;
        // Going d along the view from the camera must end at the eye's origin, which holds only if
        // the view is -cam / d.
        EXPECT_TRUE(PosNear(ZtLPos3f(), cam + view * d, 1e-12)) << a;
        // Its right axis stays the eye's right axis.
        EXPECT_TRUE(VecNear(ZtLVec3f(1.0, 0.0, 0.0), ZtLVec3f(1.0, 0.0, 0.0) * x, 1e-12)) << a;
    }
}

}  // namespace
