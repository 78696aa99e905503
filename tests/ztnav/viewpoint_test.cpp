// The viewpoint: parts and masks, copy and comparison, assignment, the
// third-person render camera, orthographic eye normalisation, transforms,
// the avatar's world box and the avatar clip constraint.
#include "ztnav/ZtNvViewPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "ztlinear_test_util.h"
#include "ztutil/ZtUString.h"

namespace {

using ztltest::PosNear;
using ztltest::VecNear;
using VP = ZtNvViewPoint;
using Mode = ZtNvCamera::AdjustMode;

// Drives ZtNvViewPoint as a set of fields plus a mask of held parts, the distinction that many of
// the tests turn on: a setter stores a value and adds its bit, while EditCamera and EditViewer
// reach the field and leave the mask alone. Full and kChanges supply viewpoints that differ in
// known fields, which the copy and comparison tests run through part by part. Later tests follow
// camera and viewer together through the render camera, normalisation, transforms and the clip
// constraint, against numbers worked by hand. The last test needs the component to be
// uninitialised when it starts.
static_assert(sizeof(VP::Parts) == 4 && sizeof(VP::Lighting) == 4 && sizeof(VP::RenderStyle) == 4,
              "enumerations are 32-bit");
// Each part has one bit of its own, so masks combine with | and PART_ALL is the low twelve bits.
// Tests below use 0x1000 as a bit outside that range.
static_assert(VP::PART_CAMERA == 0x001 && VP::PART_VIEWER == 0x002 &&
                  VP::PART_WORLD_UP_VECTOR == 0x004 && VP::PART_FOCAL_DISTANCE == 0x008 &&
                  VP::PART_LINEAR_SPEED == 0x010 && VP::PART_ANGULAR_SPEED == 0x020 &&
                  VP::PART_TOOL == 0x040 && VP::PART_TILT_LIMITS == 0x080 &&
                  VP::PART_LIGHTING == 0x100 && VP::PART_RENDER_STYLE == 0x200 &&
                  VP::PART_PREFERRED_FOV == 0x400 && VP::PART_PRIMITIVES == 0x800 &&
                  VP::PART_ALL == 0xFFF,
              "part bits are fixed");
static_assert(VP::RENDER_STYLE_TEXTURED == 0 && VP::RENDER_STYLE_HIDDENLINE == 4 &&
                  VP::LIGHTING_NONE == 0 && VP::LIGHTING_FULL == 3,
              "render style and lighting values are fixed");
static_assert(
    std::is_same<decltype(std::declval<VP>().HasPart(VP::PART_CAMERA | VP::PART_TOOL)), int>::value,
    "HasPart takes combined parts and returns int");

// A viewpoint holding every part, with values that depend on `k` so that two
// different k give different values in every field.
VP Full(int k)
{
    // All twelve parts are set here, so the mask ends up as 0xFFF. A part added to the class must
    // be set here too, with a value that depends on k, or the copy and comparison tests cannot
    // notice that it was skipped.
    VP vp;
    ZtNvCamera c;
    c.SetPosition(ZtLPos3f(1.0 + k, 2.0, 3.0));
    c.SetNear(0.5 + k);
    vp.SetCamera(c);
    ZtNvViewer v;
    v.SetRadius(0.1 * (k + 1));
    vp.SetViewer(v);
    // Only y depends on k: (0, 1, 1) and (0, 2, 1) point in different directions. Scaling both
    // components alike would give the same unit vector for every k.
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, k + 1.0, 1.0));
    vp.SetFocalDistance(10.0 + k);
    vp.SetLinearSpeed(2.0 + k);
    vp.SetAngularSpeed(0.5 + k);
    // Both tools must be ones that SetTool keeps; a tool that it replaces by TOOL_NONE would make
    // the field equal for different k.
    vp.SetTool(k ? ZtNvTool::TOOL_NAVIGATOR_WALK : ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    vp.SetTiltLimits(-1.0 - k, 1.0 + k);
    vp.SetLighting(k ? VP::LIGHTING_FULL : VP::LIGHTING_USER);
    vp.SetRenderStyle(k ? VP::RENDER_STYLE_WIREFRAME : VP::RENDER_STYLE_SHADED);
    vp.SetPreferredFov(0.7 + k);
    vp.SetPrimitives(k ? ZtLPrimitiveTypes::PRIMITIVE_LINES
                       : ZtLPrimitiveTypes::PRIMITIVE_POLYGONS);
    return vp;
}

// One change per entry, touching only the fields of `part`.
struct PartChange
{
    const char* name;
    VP::Parts part;
    std::function<void(VP*)> apply;
};

// Each new value must differ from what Full(0) holds, for example 123 against a focal distance of
// 10. The tilt limits have two entries because one part covers two fields, and a comparison that
// looked at only one of them would pass with a single entry.
const PartChange kChanges[] = {
    {"camera", VP::PART_CAMERA, [](VP* vp) { vp->EditCamera()->SetFar(77.0); }},
    {"viewer", VP::PART_VIEWER, [](VP* vp) { vp->EditViewer()->SetAvatar("other"); }},
    {"world up", VP::PART_WORLD_UP_VECTOR,
     [](VP* vp) { vp->SetWorldUpVector(ZtLUnitVec3f(1.0, 0.0, 0.0)); }},
    {"focal distance", VP::PART_FOCAL_DISTANCE, [](VP* vp) { vp->SetFocalDistance(123.0); }},
    {"linear speed", VP::PART_LINEAR_SPEED, [](VP* vp) { vp->SetLinearSpeed(123.0); }},
    {"angular speed", VP::PART_ANGULAR_SPEED, [](VP* vp) { vp->SetAngularSpeed(123.0); }},
    {"tool", VP::PART_TOOL, [](VP* vp) { vp->SetTool(ZtNvTool::TOOL_VANTIX_ORBIT); }},
    {"tilt min", VP::PART_TILT_LIMITS,
     [](VP* vp) {
         // SetTiltLimits writes both ends at once, so the current pair is read first and one end
         // is passed back unchanged: (-1, 1) becomes (-1.5, 1).
         double lo, hi;
         vp->GetTiltLimits(&lo, &hi);
         vp->SetTiltLimits(lo - 0.5, hi);
     }},
    {"tilt max", VP::PART_TILT_LIMITS,
     [](VP* vp) {
         double lo, hi;
         vp->GetTiltLimits(&lo, &hi);
         // The other end of the pair: (-1, 1) becomes (-1, 1.5).
         vp->SetTiltLimits(lo, hi + 0.5);
     }},
    {"lighting", VP::PART_LIGHTING, [](VP* vp) { vp->SetLighting(VP::LIGHTING_HEADLIGHT); }},
    {"render style", VP::PART_RENDER_STYLE,
     [](VP* vp) { vp->SetRenderStyle(VP::RENDER_STYLE_HIDDENLINE); }},
    {"preferred fov", VP::PART_PREFERRED_FOV, [](VP* vp) { vp->SetPreferredFov(0.01); }},
    {"primitives", VP::PART_PRIMITIVES,
     [](VP* vp) {
         vp->SetPrimitives(ZtLPrimitiveTypes::PRIMITIVE_POINTS | ZtLPrimitiveTypes::PRIMITIVE_TEXT);
     }},
};

// ---------------------------------------------------------------------------
// Parts mask and setters

TEST(ViewPointParts, NewViewPointHoldsNothingButDefaults)
{
    const VP vp;
    EXPECT_EQ(0u, vp.GetParts());
    EXPECT_EQ(0, vp.HasPart(VP::PART_CAMERA));
    EXPECT_EQ(1, vp.GetCamera() == ZtNvCamera());
    EXPECT_EQ(1, vp.GetViewer() == ZtNvViewer());
    // The default world-up vector is the zero vector, not a unit vector, so code that needs a
    // direction has to check for the part or for zero.
    EXPECT_EQ(1, vp.GetWorldUpVector().IsZero());
    EXPECT_EQ(ZtNvTool::TOOL_NONE, vp.GetTool());
    // Two new viewpoints are equal under any mask.
    EXPECT_EQ(1, vp == VP());
}

TEST(ViewPointParts, EverySetterAddsExactlyItsPart)
{
    // Some entries pass a default-constructed value, which leaves the field as it was. The bit
    // must come from the call itself, not from a change of value.
    const struct
    {
        const char* name;
        VP::Parts part;
        std::function<void(VP*)> set;
    } cases[] = {
        {"camera", VP::PART_CAMERA, [](VP* vp) { vp->SetCamera(ZtNvCamera()); }},
        {"render camera", VP::PART_CAMERA,
         [](VP* vp) { vp->SetCameraFromRenderCamera(ZtNvCamera()); }},
        {"viewer", VP::PART_VIEWER, [](VP* vp) { vp->SetViewer(ZtNvViewer()); }},
        {"world up", VP::PART_WORLD_UP_VECTOR,
         [](VP* vp) { vp->SetWorldUpVector(ZtLUnitVec3f(0, 0, 1)); }},
        {"focal distance", VP::PART_FOCAL_DISTANCE, [](VP* vp) { vp->SetFocalDistance(1.0); }},
        {"linear speed", VP::PART_LINEAR_SPEED, [](VP* vp) { vp->SetLinearSpeed(1.0); }},
        {"angular speed", VP::PART_ANGULAR_SPEED, [](VP* vp) { vp->SetAngularSpeed(1.0); }},
        {"tool", VP::PART_TOOL, [](VP* vp) { vp->SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY); }},
        {"tilt limits", VP::PART_TILT_LIMITS, [](VP* vp) { vp->SetTiltLimits(-1.0, 1.0); }},
        {"lighting", VP::PART_LIGHTING, [](VP* vp) { vp->SetLighting(VP::LIGHTING_FULL); }},
        {"render style", VP::PART_RENDER_STYLE,
         [](VP* vp) { vp->SetRenderStyle(VP::RENDER_STYLE_PREVIEW); }},
        {"preferred fov", VP::PART_PREFERRED_FOV, [](VP* vp) { vp->SetPreferredFov(1.0); }},
        {"primitives", VP::PART_PRIMITIVES,
         [](VP* vp) { vp->SetPrimitives(ZtLPrimitiveTypes::PRIMITIVE_TEXT); }},
    };
    for (const auto& c : cases) {
        VP vp;
        c.set(&vp);
        // The whole mask is compared, so a setter that also added some other bit would fail. The
        // render camera setter counts as a camera setter and does not add the viewer part.
        EXPECT_EQ(static_cast<unsigned int>(c.part), vp.GetParts()) << c.name;
    }

    // Editing in place does not add a part.
    VP vp;
    // Later tests rely on this to fill a field without holding its part, by assigning through the
    // returned pointer.
    vp.EditCamera()->SetNear(3.0);
    vp.EditViewer()->SetRadius(1.0);
    EXPECT_EQ(0u, vp.GetParts());
    EXPECT_EQ(3.0, vp.GetCamera().GetNear());
    EXPECT_EQ(1.0, vp.GetViewer().GetRadius());
}

TEST(ViewPointParts, HasPartReturnsTheHeldBits)
{
    VP vp;
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    // The result is the set of requested bits that are held, 0x041 & 0x040 = 0x40, and not 0 or 1.
    // Callers must test it against zero, and a nonzero result does not mean that every requested
    // part is held.
    EXPECT_EQ(0x40, vp.HasPart(VP::PART_CAMERA | VP::PART_TOOL));
    EXPECT_EQ(0, vp.HasPart(VP::PART_CAMERA | VP::PART_VIEWER));

    vp.SetFocalDistance(5.0);
    vp.SetLighting(VP::LIGHTING_USER);
    // Several parts can be removed in one call: of 0x148 only the focal distance bit 0x008
    // remains.
    vp.RemovePart(VP::PART_TOOL | VP::PART_LIGHTING);
    EXPECT_EQ(static_cast<unsigned int>(VP::PART_FOCAL_DISTANCE), vp.GetParts());
    // Removing a part keeps its field.
    EXPECT_EQ(ZtNvTool::TOOL_NAVIGATOR_EXAMINE, vp.GetTool());

    // SetParts stores the mask and touches no field.
    vp.SetParts(VP::PART_ALL);
    // The mask now claims parts that were never set, so their fields still have their defaults.
    // SetParts leaves it to the caller to match the mask to the fields.
    EXPECT_EQ(0xFFFu, vp.GetParts());
    EXPECT_EQ(5.0, vp.GetFocalDistance());
}

TEST(ViewPointParts, SetToolKeepsOnlyViewPointTools)
{
    // The pairs sit at the edges of what is kept: 399 becomes 0 while 400 stays, and 612 stays
    // while 613 becomes 0. Values go in as int because some of them, such as -1, are not meant to
    // be tools at all.
    const struct
    {
        int in;
        int stored;
    } cases[] = {
        {0, 0},     {1, 0},     {2, 0},     {200, 0},   {305, 0},
        {399, 0},   {400, 400}, {406, 406}, {500, 500}, {509, 509},
        {603, 603}, {606, 606}, {612, 612}, {613, 0},   {-1, 0},
    };
    for (const auto& c : cases) {
        VP vp;
        vp.SetTool(static_cast<ZtNvTool::Tool>(c.in));
        EXPECT_EQ(c.stored, vp.GetTool()) << c.in;
        // The part is added even when the tool was replaced by 0, so holding PART_TOOL does not
        // imply a usable tool.
        EXPECT_NE(0, vp.HasPart(VP::PART_TOOL)) << c.in;
        // The static function must give the same mapping as the setter, so a caller can learn
        // beforehand what would be stored.
        EXPECT_EQ(c.stored, VP::ToViewPointTool(static_cast<ZtNvTool::Tool>(c.in))) << c.in;
    }
}

TEST(ViewPointParts, ToolClassificationReadsTheStoredTool)
{
    VP vp;
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    vp.RemovePart(VP::PART_TOOL);  // read whether or not the part is held
    // Walk and examine give opposite answers to all six questions, so a query that returned a
    // constant would fail for one of them.
    EXPECT_EQ(1, vp.IsToolPerspectiveOnly());
    EXPECT_EQ(0, vp.IsToolFixedFocalPoint());
    EXPECT_EQ(1, vp.IsToolWorldUpBased());
    EXPECT_EQ(0, vp.IsToolModelCentered());
    EXPECT_EQ(1, vp.IsToolCollisionDetectionAllowed());
    EXPECT_EQ(1, vp.IsToolGravityAllowed());

    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    EXPECT_EQ(0, vp.IsToolPerspectiveOnly());
    EXPECT_EQ(1, vp.IsToolFixedFocalPoint());
    EXPECT_EQ(0, vp.IsToolWorldUpBased());
    EXPECT_EQ(1, vp.IsToolModelCentered());
    EXPECT_EQ(0, vp.IsToolCollisionDetectionAllowed());
    EXPECT_EQ(0, vp.IsToolGravityAllowed());
}

// ---------------------------------------------------------------------------
// Copy and comparison under a mask

TEST(ViewPointMask, EachPartComparesOnlyItsOwnFields)
{
    const VP base = Full(0);
    for (const PartChange& c : kChanges) {
        VP changed = base;
        c.apply(&changed);
        // Converting to unsigned before ~ keeps the complement free of sign; for the tool this
        // gives 0xFFF & ~0x040 = 0xFBF.
        const unsigned int others = VP::PART_ALL & ~static_cast<unsigned int>(c.part);
        EXPECT_EQ(0, base.Equals(changed, c.part)) << c.name;
        // The operators must see a change in any part, unlike Equals with a narrow mask.
        EXPECT_EQ(0, base == changed) << c.name;
        EXPECT_EQ(1, base != changed) << c.name;
        EXPECT_EQ(1, base.Equals(changed, others)) << c.name;

        // A difference in a field whose part neither holds does not count.
        VP a = base, b = changed;
        // The fields still differ after this; only the bits are gone. Equality thus depends on the
        // masks agreeing first, and then on the fields of the parts held by both.
        a.RemovePart(c.part);
        b.RemovePart(c.part);
        EXPECT_EQ(1, a == b) << c.name;
    }
}

TEST(ViewPointMask, EachPartCopiesOnlyItsOwnFields)
{
    const VP source = Full(1);
    const VP original = Full(0);
    for (const PartChange& c : kChanges) {
        VP target = original;
        // Both viewpoints hold every part, so the mask stays 0xFFF and only field values can
        // change.
        target.CopyFrom(source, c.part);
        const unsigned int others = VP::PART_ALL & ~static_cast<unsigned int>(c.part);
        // These two checks have force only because Full(0) and Full(1) differ in every part: the
        // first catches a field that was not copied, the second one copied without being asked
        // for.
        EXPECT_EQ(1, target.Equals(source, c.part)) << c.name;
        EXPECT_EQ(1, target.Equals(original, others)) << c.name;
        EXPECT_EQ(0xFFFu, target.GetParts()) << c.name;
    }
}

TEST(ViewPointMask, PartsFollowTheSourceInsideTheMaskOnly)
{
    VP source;
    ZtNvCamera cam;
    cam.SetPosition(ZtLPos3f(5.0, 6.0, 7.0));
    source.SetCamera(cam);
    source.SetLinearSpeed(9.0);

    VP target;
    target.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    target.SetLighting(VP::LIGHTING_FULL);
    target.SetFocalDistance(4.0);

    // Bits inside the mask come from the source, bits outside stay with the target. With source
    // 0x011, target 0x148 and mask 0x041 the result is (0x148 & ~0x041) | (0x011 & 0x041) = 0x109.
    target.CopyFrom(source, VP::PART_CAMERA | VP::PART_TOOL);
    // Camera copied, tool removed (its value kept), lighting and focal
    // distance outside the mask kept, linear speed outside the mask not taken.
    EXPECT_EQ(
        static_cast<unsigned int>(VP::PART_CAMERA | VP::PART_LIGHTING | VP::PART_FOCAL_DISTANCE),
        target.GetParts());
    EXPECT_EQ(1, target.GetCamera() == cam);
    EXPECT_EQ(ZtNvTool::TOOL_NAVIGATOR_FLY, target.GetTool());
    EXPECT_EQ(0.0, target.GetLinearSpeed());
}

TEST(ViewPointMask, EqualsNeedsTheSamePartsInsideTheMask)
{
    VP a = Full(0);
    VP b = Full(0);
    b.RemovePart(VP::PART_CAMERA);
    // A part held by one side only counts as a difference even though the camera fields themselves
    // are still equal. Both orders are checked because the rule must not depend on which side
    // lacks the part.
    EXPECT_EQ(0, a.Equals(b, VP::PART_CAMERA));
    EXPECT_EQ(0, b.Equals(a, VP::PART_CAMERA));
    EXPECT_EQ(1, a.Equals(b, VP::PART_TOOL | VP::PART_VIEWER));
    // Equals(.., PART_CAMERA) ignores every other part, even a missing one.
    b = Full(0);
    b.RemovePart(VP::PART_TOOL);
    b.SetLinearSpeed(99.0);
    EXPECT_EQ(1, a.Equals(b, VP::PART_CAMERA));
    // Exact comparison of the world-up vector and of the doubles.
    b = Full(0);
    // The nearest larger double is enough to break equality, so no tolerance is applied.
    b.SetFocalDistance(std::nextafter(b.GetFocalDistance(), 100.0));
    EXPECT_EQ(0, a == b);
}

// ---------------------------------------------------------------------------
// Construction and assignment

TEST(ViewPointCopy, AssignmentTakesExactlyTheSourcesParts)
{
    VP target = Full(0);
    // The mask is 0x1FFF before the assignment and 0x001 after it, so assignment replaces the
    // whole mask and not just the bits in PART_ALL.
    target.SetParts(target.GetParts() | 0x1000u);  // a bit outside PART_ALL goes too
    VP source;
    ZtNvCamera cam;
    cam.SetNear(0.25);
    source.SetCamera(cam);

    target = source;
    EXPECT_EQ(static_cast<unsigned int>(VP::PART_CAMERA), target.GetParts());
    EXPECT_EQ(1, target.GetCamera() == cam);
    // Equal although most fields differ, since neither side holds those parts any more.
    EXPECT_EQ(1, target == source);
    // Fields of parts the source lacks keep the target's old values.
    EXPECT_EQ(Full(0).GetLinearSpeed(), target.GetLinearSpeed());
    EXPECT_EQ(Full(0).GetTool(), target.GetTool());

    // Self-assignment changes nothing.
    VP full = Full(1);
    VP& alias = full;
    // Source and target are one object here. An assignment that cleared its own mask before
    // reading the source's would end with no parts.
    full = alias;
    EXPECT_EQ(1, full == Full(1));
    EXPECT_EQ(0xFFFu, full.GetParts());
}

TEST(ViewPointCopy, CopyConstructionStartsFromANewViewPoint)
{
    VP source = Full(1);
    source.RemovePart(VP::PART_LINEAR_SPEED);
    // The source mask is now 0x1FEF: all parts but the linear speed 0x010, plus the extra bit.
    source.SetParts(source.GetParts() | 0x1000u);  // a bit outside PART_ALL

    const VP copy(source);
    // The bit outside PART_ALL is not carried over, giving 0xFEF. The equality below holds all the
    // same, so comparison ignores such bits.
    EXPECT_EQ(source.GetParts() & 0xFFFu, copy.GetParts());
    EXPECT_EQ(1, copy == source);
    // The absent part's field is the new viewpoint's zero, not the source's.
    EXPECT_EQ(0.0, copy.GetLinearSpeed());
}

// ---------------------------------------------------------------------------
// Render camera

ZtNvViewer ThirdPerson(double angle, double distance, double param)
{
    // Radius 0.3 and height 1.8 stay at their defaults. The clip tests depend on that: distance 3
    // and factor 1 give 3 - 0.3 = 2.7 for the near side of the avatar.
    ZtNvViewer v;
    v.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
    v.SetFirstToThirdAngle(angle);
    v.SetFirstToThirdDistance(distance);
    v.SetFirstToThirdParam(param);
    return v;
}

TEST(ViewPointRenderCamera, ThirdPersonAtAngleZeroStandsBehindTheEye)
{
    VP vp;
    ZtNvCamera eye;
    eye.SetPosition(ZtLPos3f());
    vp.SetCamera(eye);
    vp.SetViewer(ThirdPerson(0.0, 3.0, 1.0));

    const ZtNvCamera rc = vp.GetRenderCamera();
    // The eye is at the origin looking along -Z, so a distance of 3 * 1 puts the camera at z = 3
    // with the same view direction.
    EXPECT_TRUE(PosNear(ZtLPos3f(0.0, 0.0, 3.0), rc.GetPosition(), 1e-12));
    EXPECT_TRUE(VecNear(ZtLVec3f(0.0, 0.0, -1.0), rc.ViewDir(), 1e-12));

    VP back;
    // The viewer has to be in place before SetCameraFromRenderCamera, which uses it to undo the
    // shift from eye to render camera. Without a held viewer the camera is stored as given and
    // would stay at z = 3.
    back.SetViewer(ThirdPerson(0.0, 3.0, 1.0));
    back.SetCameraFromRenderCamera(rc);
    EXPECT_TRUE(PosNear(ZtLPos3f(), back.GetPosition(), 1e-12));
}

TEST(ViewPointRenderCamera, ThirdPersonLooksAtTheEyeAndRoundTrips)
{
    const double angle = 0.4, d = 3.0 * 1.5;
    VP vp;
    ZtNvCamera eye;
    eye.SetPosition(ZtLPos3f(4.0, -2.0, 7.0));
    // The two vectors are not perpendicular (their dot product is -0.5), so the expectations below
    // use the camera's own UpVector and not the vector passed in.
    eye.Align(ZtLVec3f(1.0, -0.5, -2.0), ZtLVec3f(0.2, 1.0, 0.1));
    eye.SetNear(0.3);
    eye.SetFar(250.0);
    eye.SetHeightField(0.9);
    eye.SetAspectRatio(1.6);
    eye.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    vp.SetCamera(eye);
    vp.SetViewer(ThirdPerson(angle, 3.0, 1.5));

    const ZtNvCamera rc = vp.GetRenderCamera();
    // The render camera looks at the eye from distance d ...
    const ZtLVec3f toEye = eye.GetPosition() - rc.GetPosition();
    // Distance times factor: 3.0 * 1.5 = 4.5, whatever the eye's position and orientation.
    EXPECT_NEAR(d, toEye.Length(), 1e-9);
    EXPECT_TRUE(VecNear(toEye / d, rc.ViewDir(), 1e-9));
    // ... from above (positive angle), pitched by the angle, without roll.
    EXPECT_NEAR(d * std::sin(angle), (rc.GetPosition() - eye.GetPosition()).Dot(eye.UpVector()),
                1e-9);
    // The views differ by the angle itself, so their dot product is cos(0.4), about 0.92. The
    // height above the eye is 4.5 sin(0.4), about 1.75. The unchanged right axis then rules out
    // roll.
    EXPECT_NEAR(std::cos(angle), rc.ViewDir().Dot(eye.ViewDir()), 1e-9);
    EXPECT_TRUE(VecNear(eye.RightVector(), rc.RightVector(), 1e-9));
    // Everything but the frame is the eye camera's.
    EXPECT_EQ(eye.GetProjection(), rc.GetProjection());
    // These are copied, not computed, so they are compared exactly.
    EXPECT_EQ(eye.GetNear(), rc.GetNear());
    EXPECT_EQ(eye.GetFar(), rc.GetFar());
    EXPECT_EQ(eye.GetHeightField(), rc.GetHeightField());
    EXPECT_EQ(eye.GetAspectRatio(), rc.GetAspectRatio());

    VP back;
    back.SetViewer(ThirdPerson(angle, 3.0, 1.5));
    back.SetCameraFromRenderCamera(rc);
    EXPECT_NE(0, back.HasPart(VP::PART_CAMERA));
    EXPECT_TRUE(PosNear(eye.GetPosition(), back.GetPosition(), 1e-9));
    EXPECT_TRUE(VecNear(eye.ViewDir(), back.GetCamera().ViewDir(), 1e-9));
    EXPECT_TRUE(VecNear(eye.UpVector(), back.GetCamera().UpVector(), 1e-9));
    // Going forward again from the recovered eye must reach the same render camera, so the two
    // functions are inverses for an unchanged viewer.
    EXPECT_TRUE(PosNear(rc.GetPosition(), back.GetRenderCamera().GetPosition(), 1e-9));
}

TEST(ViewPointRenderCamera, WithoutAThirdPersonViewerTheEyeIsRendered)
{
    ZtNvCamera eye;
    eye.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
    eye.SetRotation(ZtLRotation3f(ZtLVec3f(0.0, 1.0, 0.0), 0.3));

    VP first;
    first.SetCamera(eye);
    first.SetViewer(ZtNvViewer());
    // Exact equality, rotation included: the eye camera comes back as it is, with no rounding from
    // a transform.
    EXPECT_EQ(1, first.GetRenderCamera() == eye);

    // A third-person viewer that is not held has no effect either.
    VP absent;
    absent.SetCamera(eye);
    *absent.EditViewer() = ThirdPerson(0.3, 3.0, 1.0);
    EXPECT_EQ(1, absent.GetRenderCamera() == eye);
    // The inverse follows the same rule: with the viewer part absent, the given camera is stored
    // unchanged.
    absent.SetCameraFromRenderCamera(eye);
    EXPECT_EQ(1, absent.GetCamera() == eye);
}

// ---------------------------------------------------------------------------
// Orthographic eye normalisation

// Eye on +Z looking along -Z at a unit box around the origin.
struct NormaliseCase
{
    const char* name;
    ZtNvCamera::Projection projection;
    bool holdCamera;
    double eyeZ, nearDistance, farDistance;
    double focal;  // < 0: no focal distance part
    bool emptyBox;
    double expectedMove;   // along the view; 0: nothing changes
    bool expectFocalPart;  // after the call
    double expectedFocal;  // the field after the call
};

// The step is s = near - 0.01 * (far - near). For 99 and 101, s = 99 - 0.02 = 98.98, and a focal
// distance of 100 shrinks to 1.02. For -5 and 5, s = -5.1, so the eye backs away and 2 grows to
// 7.1. With focal distance 9 and s = 10 - 1 = 9 the result is 0, which is still kept; only a
// negative one loses its part, and its field then keeps the old value.
const NormaliseCase kNormaliseCases[] = {
    {"moves to just before the scene", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 99.0, 101.0,
     100.0, false, 98.98, true, 1.02},
    {"drops a focal distance that would turn negative", ZtNvCamera::PROJECTION_ORTHO, true, 100.0,
     99.0, 101.0, 50.0, false, 98.98, false, 50.0},
    {"moves back when the near plane lies behind", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, -5.0,
     5.0, 2.0, false, -5.1, true, 7.1},
    {"no focal distance part", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 99.0, 101.0, -1.0, false,
     98.98, false, 0.0},
    {"perspective", ZtNvCamera::PROJECTION_PERSP, true, 100.0, 99.0, 101.0, 100.0, false, 0.0, true,
     100.0},
    {"no camera part", ZtNvCamera::PROJECTION_ORTHO, false, 100.0, 99.0, 101.0, 100.0, false, 0.0,
     true, 100.0},
    {"eye inside the bounding sphere", ZtNvCamera::PROJECTION_ORTHO, true, 0.8, 0.5, 3.0, 1.0,
     false, 0.0, true, 1.0},
    // Just below 0, but within the tolerance: the step is negative, yet the
    // eye stays.
    {"near within the tolerance of 0", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, -1e-13, 101.0,
     100.0, false, 0.0, true, 100.0},
    {"near just above 0, step positive", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 1e-13, -100.0,
     100.0, false, 0.0, true, 100.0},
    {"focal point reaches the eye", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 10.0, 110.0, 9.0,
     false, 9.0, true, 0.0},
    {"near positive but step negative", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 0.5, 101.0,
     100.0, false, 0.0, true, 100.0},
    {"empty box", ZtNvCamera::PROJECTION_ORTHO, true, 100.0, 99.0, 101.0, 100.0, true, 0.0, true,
     100.0},
};

TEST(ViewPointNormalise, OrthographicEyeComesToTheScene)
{
    for (const NormaliseCase& c : kNormaliseCases) {
        ZtNvCamera cam;
        cam.SetProjection(c.projection);
        cam.SetPosition(ZtLPos3f(0.0, 0.0, c.eyeZ));
        cam.SetNear(c.nearDistance);
        cam.SetFar(c.farDistance);
        VP vp;
        // Without the part, the camera field is filled all the same, so that row shows that the
        // mask decides and not the contents.
        if (c.holdCamera)
            vp.SetCamera(cam);
        else
            *vp.EditCamera() = cam;
        if (c.focal >= 0.0) vp.SetFocalDistance(c.focal);

        // The box's half diagonal is sqrt(0.75), about 0.866. An eye at z = 0.8 is therefore
        // outside the box but inside its bounding sphere, and it stays put.
        ZtLBox3f box(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
        if (c.emptyBox) box.MakeEmpty();
        vp.NormalisePosition(box);

        const ZtNvCamera& after = vp.GetCamera();
        // The view runs along -Z, so a move forward by s lowers z by s, and a negative s raises
        // it.
        EXPECT_NEAR(c.eyeZ - c.expectedMove, after.GetPosition().z, 1e-9) << c.name;
        EXPECT_EQ(0.0, after.GetPosition().x) << c.name;
        EXPECT_NEAR(c.nearDistance - c.expectedMove, after.GetNear(), 1e-9) << c.name;
        EXPECT_NEAR(c.farDistance - c.expectedMove, after.GetFar(), 1e-9) << c.name;
        // HasPart returns the bit 0x008, so it is reduced to a truth value before being compared
        // with the bool.
        EXPECT_EQ(c.expectFocalPart, vp.HasPart(VP::PART_FOCAL_DISTANCE) != 0) << c.name;
        EXPECT_NEAR(c.expectedFocal, vp.GetFocalDistance(), 1e-9) << c.name;
        if (c.expectedMove != 0.0) {
            // The depth range keeps its length and starts 1 % of it in front.
            EXPECT_NEAR((c.farDistance - c.nearDistance) * 0.01, after.GetNear(), 1e-9) << c.name;
        }
    }
}

TEST(ViewPointNormalise, MovesAlongAnOffAxisView)
{
    ZtNvCamera cam;
    cam.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    // The eye is 50 from the origin, a 3-4-5 triangle, which gives the view direction in round
    // numbers. After the move it stands at about (0.612, 0.816, 0), 50 - 48.98 = 1.02 away.
    cam.SetPosition(ZtLPos3f(30.0, 40.0, 0.0));
    cam.PointAt(ZtLPos3f());
    cam.SetNear(49.0);
    cam.SetFar(51.0);
    VP vp;
    vp.SetCamera(cam);
    vp.NormalisePosition(ZtLBox3f(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5));
    // s = 49 - 0.02 = 48.98 along the unit view direction (-0.6, -0.8, 0).
    EXPECT_TRUE(
        PosNear(ZtLPos3f(30.0 - 0.6 * 48.98, 40.0 - 0.8 * 48.98, 0.0), vp.GetPosition(), 1e-9));
}

// ---------------------------------------------------------------------------
// Transform

TEST(ViewPointTransform, UniformScaleScalesSpeedAndAvatarOnly)
{
    VP vp = Full(0);
    ZtNvCamera cam;
    cam.SetPosition(ZtLPos3f(1.0, 2.0, 3.0));
    cam.SetNear(0.5);
    cam.SetFar(40.0);
    vp.SetCamera(cam);
    // A copy taken before the call, since Transform changes the viewpoint in place.
    const VP before = vp;

    ZtLTransform3f x;
    x.MakeScale(2.0);
    vp.Transform(x);

    EXPECT_DOUBLE_EQ(2.0 * before.GetLinearSpeed(), vp.GetLinearSpeed());
    ZtNvViewer scaled = before.GetViewer();
    // ScaleBy has its own tests, so it can serve as the expected result here: Full(0) has radius
    // 0.1, which becomes 0.2.
    scaled.ScaleBy(2.0);
    EXPECT_DOUBLE_EQ(scaled.GetRadius(), vp.GetViewer().GetRadius());
    EXPECT_DOUBLE_EQ(3.6, vp.GetViewer().GetHeight());
    EXPECT_DOUBLE_EQ(6.0, vp.GetViewer().GetFirstToThirdDistance());
    // Untouched by a transform.
    EXPECT_EQ(before.GetAngularSpeed(), vp.GetAngularSpeed());
    EXPECT_EQ(before.GetFocalDistance(), vp.GetFocalDistance());
    EXPECT_EQ(1, vp.Equals(before, VP::PART_TILT_LIMITS | VP::PART_TOOL | VP::PART_PREFERRED_FOV));
    // The camera moves with the world; perspective keeps its clip distances.
    EXPECT_TRUE(PosNear(ZtLPos3f(2.0, 4.0, 6.0), vp.GetPosition(), 1e-12));
    // Exact, since these fields must not be touched at all.
    EXPECT_EQ(0.5, vp.GetCamera().GetNear());
    EXPECT_EQ(40.0, vp.GetCamera().GetFar());
    // The world-up vector stays a unit vector in the same direction.
    EXPECT_TRUE(VecNear(before.GetWorldUpVector().GetVec(), vp.GetWorldUpVector().GetVec(), 1e-12));
}

TEST(ViewPointTransform, RotationTurnsWorldUpAndScalesNothing)
{
    VP vp;
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 0.0, 1.0));
    vp.SetLinearSpeed(3.0);
    ZtNvViewer v;
    vp.SetViewer(v);
    // A quarter turn about +X takes +Z onto -Y, plus a translation.
    vp.Transform(ZtLTransform3f(ZtLRotation3f(ZtLVec3f(1.0, 0.0, 0.0), ztltest::kPi / 2),
                                ZtLVec3f(5.0, 0.0, 0.0)));
    // The translation by 5 must not show up in a direction; only the rotation applies.
    EXPECT_TRUE(VecNear(ZtLVec3f(0.0, -1.0, 0.0), vp.GetWorldUpVector().GetVec(), 1e-12));
    // Exact comparison, as for the viewer below: a rigid motion must leave lengths without even a
    // rounding error.
    EXPECT_EQ(3.0, vp.GetLinearSpeed());
    EXPECT_EQ(1, vp.GetViewer() == v);
}

TEST(ViewPointTransform, NonUniformScaleUsesTheMeanFactorOnHeldPartsOnly)
{
    ZtLTransform3f x;
    // The arithmetic mean, (1 + 2 + 6) / 3 = 3. The cube root of the volume factor 12 would be
    // about 2.29 and would fail the checks, so speed 3 becomes 9 and radius 0.3 becomes 0.9.
    x.MakeScale(ZtLVec3f(1.0, 2.0, 6.0));  // mean factor 3

    VP both;
    both.SetLinearSpeed(3.0);
    both.SetViewer(ZtNvViewer());
    both.Transform(x);
    EXPECT_DOUBLE_EQ(9.0, both.GetLinearSpeed());
    EXPECT_DOUBLE_EQ(0.9, both.GetViewer().GetRadius());

    VP speedOnly;
    speedOnly.SetLinearSpeed(3.0);
    speedOnly.Transform(x);
    EXPECT_DOUBLE_EQ(9.0, speedOnly.GetLinearSpeed());
    // The viewer field is there with its defaults but is not held, so its radius stays at 0.3.
    EXPECT_EQ(0.3, speedOnly.GetViewer().GetRadius());

    VP viewerOnly;
    viewerOnly.SetViewer(ZtNvViewer());
    // Setting and then removing the part leaves 3.0 in the field, so an unwanted scaling would
    // show up as 9.0; the default of 0 would hide it.
    viewerOnly.SetLinearSpeed(3.0);
    viewerOnly.RemovePart(VP::PART_LINEAR_SPEED);
    viewerOnly.Transform(x);
    EXPECT_EQ(3.0, viewerOnly.GetLinearSpeed());
    EXPECT_DOUBLE_EQ(0.9, viewerOnly.GetViewer().GetRadius());
}

// ---------------------------------------------------------------------------
// Avatar box in the world

TEST(ViewPointViewerBox, IsTheEyeFrameBoxPlacedByTheCamera)
{
    VP none;
    // Without the viewer part there is no avatar, and the result is an empty box, not a box at the
    // origin.
    EXPECT_EQ(1, none.ViewerBoundingBox().IsEmpty());

    VP vp;
    vp.SetViewer(ZtNvViewer());
    ZtNvCamera cam;
    cam.SetPosition(ZtLPos3f(10.0, 20.0, 30.0));
    cam.SetRotation(
        ZtLRotation3f(ZtLVec3f(1.0, 0.0, 0.0), ztltest::kPi / 2));  // +Y -> +Z, +Z -> -Y
    *vp.EditCamera() = cam;

    // Without the camera part: the eye-frame box.
    ZtLBox3f b = vp.ViewerBoundingBox();
    EXPECT_TRUE(PosNear(ZtLPos3f(-0.3, -1.95, -0.3), b.GetMin(), 1e-12));
    EXPECT_TRUE(PosNear(ZtLPos3f(0.3, 0.15, 0.3), b.GetMax(), 1e-12));

    // With it: local y (-1.95..0.15) becomes world z, local z becomes y.
    vp.SetCamera(cam);
    // The rotation turns the tall side of the box onto world z: 30 - 1.95 = 28.05 up to 30 + 0.15
    // = 30.15. World y becomes 20 - 0.3 to 20 + 0.3, and x is only shifted.
    b = vp.ViewerBoundingBox();
    EXPECT_TRUE(PosNear(ZtLPos3f(9.7, 19.7, 28.05), b.GetMin(), 1e-12));
    EXPECT_TRUE(PosNear(ZtLPos3f(10.3, 20.3, 30.15), b.GetMax(), 1e-12));
}

// ---------------------------------------------------------------------------
// Avatar clip constraint

struct ConstraintCase
{
    const char* name;
    bool holdViewer;
    int cameraMode;
    int collision;
    double distance, param;  // radius 0.3, height 1.8
    int nearMode;
    double nearHint;
    int farMode;
    double farHint;
    double nearDistance, farDistance;
    int expNearMode;
    double expNearHint;
    int expFarMode;
    double expFarHint;
    double expNear, expFar;
};

// Short names that keep the table rows readable; they are int like the columns and are cast back
// to the enumerations in the test.
const int A = ZtNvCamera::ADJUST_AUTO;
const int C = ZtNvCamera::ADJUST_CONSTRAINED;
const int F = ZtNvCamera::ADJUST_FIXED;
const int FIRST = ZtNvViewer::CAMERA_MODE_FIRST;
const int THIRD = ZtNvViewer::CAMERA_MODE_THIRD;

// In third person the near limit is distance * factor - radius, 3 - 0.3 = 2.7, but 0.15 when the
// camera is too close (0.1 - 0.3 < 0). An automatic near mode becomes constrained to the limit,
// and a constrained one farther out is pulled in to it. If the far plane is fixed at or below the
// limit, near stays automatic; if it is constrained below it, far becomes automatic. The depth
// interval grows to include the limit and distance * factor + height, so 5..4 becomes 2.7..4.8.
// First person does not widen it.
const ConstraintCase kConstraintCases[] = {
    // name, viewer, mode, collision, distance, param,
    //   in: nearMode, nearHint, farMode, farHint, near, far,
    //   out: nearMode, nearHint, farMode, farHint, near, far
    {"no viewer part", false, THIRD, 0, 3.0, 1.0, A, 0.1, A, 100.0, 1.0, 10.0, A, 0.1, A, 100.0,
     1.0, 10.0},
    {"first person without collision", true, FIRST, 0, 3.0, 1.0, A, 0.1, A, 100.0, 1.0, 10.0, A,
     0.1, A, 100.0, 1.0, 10.0},
    {"first person with collision", true, FIRST, 1, 3.0, 1.0, A, 0.1, A, 100.0, 1.0, 10.0, C, 0.15,
     A, 100.0, 1.0, 10.0},
    {"third person, automatic modes", true, THIRD, 0, 3.0, 1.0, A, 0.1, A, 100.0, 1.0, 10.0, C, 2.7,
     A, 100.0, 1.0, 10.0},
    {"third person, far fixed below the hint", true, THIRD, 0, 3.0, 1.0, A, 0.1, F, 2.0, 1.0, 10.0,
     A, 2.7, F, 2.0, 1.0, 10.0},
    {"third person, far constrained below the hint", true, THIRD, 0, 3.0, 1.0, A, 0.1, C, 2.0, 1.0,
     10.0, C, 2.7, A, 2.0, 1.0, 10.0},
    {"third person, far fixed at the hint", true, THIRD, 0, 3.0, 1.0, A, 0.1, F, 2.7, 1.0, 10.0, A,
     2.7, F, 2.7, 1.0, 10.0},
    {"third person, far fixed beyond the hint", true, THIRD, 0, 3.0, 1.0, A, 0.1, F, 50.0, 1.0,
     10.0, C, 2.7, F, 50.0, 1.0, 10.0},
    {"third person, near constrained closer", true, THIRD, 0, 3.0, 1.0, C, 1.0, A, 100.0, 1.0, 10.0,
     C, 1.0, A, 100.0, 1.0, 10.0},
    {"third person, near constrained at the limit", true, THIRD, 0, 3.0, 1.0, C, 2.7, F, 2.0, 1.0,
     10.0, C, 2.7, F, 2.0, 1.0, 10.0},
    {"third person, near constrained farther", true, THIRD, 0, 3.0, 1.0, C, 5.0, A, 100.0, 1.0,
     10.0, C, 2.7, A, 100.0, 1.0, 10.0},
    {"third person, near fixed", true, THIRD, 0, 3.0, 1.0, F, 5.0, A, 100.0, 1.0, 10.0, F, 5.0, A,
     100.0, 1.0, 10.0},
    {"third person widens the depth interval", true, THIRD, 0, 3.0, 1.0, F, 5.0, A, 100.0, 5.0, 4.0,
     F, 5.0, A, 100.0, 2.7, 4.8},
    {"third person, camera close behind", true, THIRD, 0, 0.1, 1.0, A, 0.1, A, 100.0, 1.0, 0.5, C,
     0.15, A, 100.0, 0.15, 1.9},
    {"third person, distance factor", true, THIRD, 0, 3.0, 2.0, A, 0.1, A, 100.0, 6.0, 7.0, C, 5.7,
     A, 100.0, 5.7, 7.8},
    {"unknown camera mode", true, 7, 1, 3.0, 1.0, A, 0.1, A, 100.0, 1.0, 10.0, A, 0.1, A, 100.0,
     1.0, 10.0},
};

TEST(ViewPointClipConstraint, ModesAndHintsFollowTheAvatar)
{
    for (const ConstraintCase& c : kConstraintCases) {
        ZtNvViewer v;
        v.SetCameraMode(static_cast<ZtNvViewer::CameraMode>(c.cameraMode));
        v.SetCollisionDetection(c.collision);
        v.SetFirstToThirdDistance(c.distance);
        v.SetFirstToThirdParam(c.param);
        VP vp;
        // The unheld viewer still asks for third person in its field, so a call that ignored the
        // mask would change the modes.
        if (c.holdViewer)
            vp.SetViewer(v);
        else
            *vp.EditViewer() = v;

        // Local copies, because the call writes its results through the pointers and the table is
        // const.
        Mode nearMode = static_cast<Mode>(c.nearMode), farMode = static_cast<Mode>(c.farMode);
        double nearHint = c.nearHint, farHint = c.farHint;
        double nearDistance = c.nearDistance, farDistance = c.farDistance;
        vp.ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, &nearDistance,
                                     &farDistance);

        EXPECT_EQ(c.expNearMode, nearMode) << c.name;
        EXPECT_NEAR(c.expNearHint, nearHint, 1e-12) << c.name;
        EXPECT_EQ(c.expFarMode, farMode) << c.name;
        // No row changes the far hint, even where the far mode changes, so it is compared exactly.
        EXPECT_EQ(c.expFarHint, farHint) << c.name;
        EXPECT_NEAR(c.expNear, nearDistance, 1e-12) << c.name;
        EXPECT_NEAR(c.expFar, farDistance, 1e-12) << c.name;
    }
}

TEST(ViewPointClipConstraint, NullPointersAreSafe)
{
    VP vp;
    // Distance 3, factor 1 and radius 0.3 give the limit 2.7 used below.
    vp.SetViewer(ThirdPerson(0.0, 3.0, 1.0));
    Mode nearMode = ZtNvCamera::ADJUST_AUTO, farMode = ZtNvCamera::ADJUST_AUTO;
    double nearHint = 0.1, farHint = 100.0;
    // No depth interval to widen: only the modes and hints change.
    vp.ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, nullptr, nullptr);
    EXPECT_EQ(ZtNvCamera::ADJUST_CONSTRAINED, nearMode);
    EXPECT_NEAR(2.7, nearHint, 1e-12);
    // A missing mode or hint: nothing changes.
    nearMode = ZtNvCamera::ADJUST_AUTO;
    nearHint = 0.1;
    // Only the far mode is missing, yet the near mode and hint must stay as they were: the call
    // adapts all of them or none.
    vp.ApplyAvatarClipConstraint(&nearMode, &nearHint, nullptr, &farHint, nullptr, nullptr);
    EXPECT_EQ(ZtNvCamera::ADJUST_AUTO, nearMode);
    EXPECT_EQ(0.1, nearHint);
}

// The camera's fitting with the constrained near mode, worked by hand:
// R = 0.01, scene depth 0.5..1000 (widened 0.4995..1001). Automatic modes
// would give near = 10.01; the avatar (L = 2.7) keeps the near plane at 2.7
// and the far plane follows at 2.7 / R = 270.
TEST(ViewPointClipConstraint, BoxFormFitsTheCameraWithTheAdaptedModes)
{
    VP vp;
    ZtNvCamera cam;
    cam.SetPosition(ZtLPos3f());
    vp.SetCamera(cam);
    // The camera is at the origin looking along -Z, so z from -1000 to -0.5 is depth 0.5 to 1000.
    const ZtLBox3f scene(-0.1, -0.1, -1000.0, 0.1, 0.1, -0.5);

    // The same camera and scene with a first-person viewer, collision detection off, show the fit
    // without any constraint: near = 1001 * 0.01 = 10.01.
    VP firstPerson = vp;
    firstPerson.SetViewer(ZtNvViewer());
    firstPerson.AdjustClipPlanes(scene, ZtNvCamera::ADJUST_AUTO, 0.0, ZtNvCamera::ADJUST_AUTO, 0.0,
                                 0.01);
    EXPECT_NEAR(10.01, firstPerson.GetCamera().GetNear(), 1e-9);
    EXPECT_NEAR(1001.0, firstPerson.GetCamera().GetFar(), 1e-9);

    vp.SetViewer(ThirdPerson(0.0, 3.0, 1.0));
    // The scene's depth already covers 2.7 to 4.8, so nothing is widened for the avatar; the
    // difference comes from the near mode alone.
    vp.AdjustClipPlanes(scene, ZtNvCamera::ADJUST_AUTO, 0.0, ZtNvCamera::ADJUST_AUTO, 0.0, 0.01);
    EXPECT_NEAR(2.7, vp.GetCamera().GetNear(), 1e-9);
    EXPECT_NEAR(270.0, vp.GetCamera().GetFar(), 1e-9);
}

// The form without a box starts from the camera's own near and far, widened
// to reach the avatar: near 5, far 4 (inverted) becomes 2.7..4.8, then the
// 0.1 % widening gives 2.6973..4.8048 (the ratio 0.001 holds).
TEST(ViewPointClipConstraint, ModeFormWidensTheCamerasDepthInterval)
{
    VP vp;
    ZtNvCamera cam;
    cam.SetNear(5.0);
    cam.SetFar(4.0);
    vp.SetCamera(cam);
    vp.SetViewer(ThirdPerson(0.0, 3.0, 1.0));
    // 4.8048 * 0.001 is far below 2.6973, so the ratio forces neither plane to move.
    vp.AdjustClipPlanes(ZtNvCamera::ADJUST_AUTO, 0.0, ZtNvCamera::ADJUST_AUTO, 0.0, 0.001);
    EXPECT_NEAR(2.7 * 0.999, vp.GetCamera().GetNear(), 1e-9);
    EXPECT_NEAR(4.8 * 1.001, vp.GetCamera().GetFar(), 1e-9);

    // Near 1, far 10 with a ratio of 0.5: automatic modes would push the
    // near plane to 10.01 * 0.5; the avatar holds it at 2.7, far 2.7 / 0.5.
    cam.SetNear(1.0);
    cam.SetFar(10.0);
    // The viewpoint has its own camera, changed by the first call, so the new near and far must be
    // stored again before the second.
    vp.SetCamera(cam);
    vp.AdjustClipPlanes(ZtNvCamera::ADJUST_AUTO, 0.0, ZtNvCamera::ADJUST_AUTO, 0.0, 0.5);
    EXPECT_NEAR(2.7, vp.GetCamera().GetNear(), 1e-9);
    // 2.7 / 0.5 = 5.4 still lies beyond the avatar's far side at 4.8, so the avatar stays inside
    // the depth range.
    EXPECT_NEAR(5.4, vp.GetCamera().GetFar(), 1e-9);
}

// ---------------------------------------------------------------------------
// Component

TEST(ViewPointComponent, BringsUpCameraAndStringsAndTakesThemDown)
{
    // An assertion, because the counts below make sense only from zero. Any test in the same
    // program that initialises the component has to terminate it again.
    ASSERT_EQ(0, ZtNvViewPoint::IsInitialised());
    ZtNvViewPoint::Initialise();
    EXPECT_EQ(1, ZtNvViewPoint::IsInitialised());
    EXPECT_EQ(1, ZtNvCamera::IsInitialised());
    EXPECT_EQ(1, ZtUString::IsInitialised());

    ZtNvViewPoint::Initialise();  // counted
    // One of two initialisations is given back, so the component and the camera it brought up must
    // both stay.
    ZtNvViewPoint::Terminate();
    EXPECT_EQ(1, ZtNvViewPoint::IsInitialised());
    EXPECT_EQ(1, ZtNvCamera::IsInitialised());

    // The last Terminate also releases the camera and string components, which go down only if
    // nothing else still holds them.
    ZtNvViewPoint::Terminate();
    EXPECT_EQ(0, ZtNvViewPoint::IsInitialised());
    EXPECT_EQ(0, ZtNvCamera::IsInitialised());
    EXPECT_EQ(0, ZtUString::IsInitialised());
}

}  // namespace
