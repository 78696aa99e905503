/*
 * Holds a view as a set of optional parts, the viewer's avatar settings among them, and derives
 * render cameras, clip planes and stored records from it. Each setter of the view point that is
 * defined here stores its value and turns on a part bit; transforming and writing then touch just
 * the parts whose bit is on. The render camera is the held camera moved by the viewer's third
 * person offset. Binary records start with the part mask and keep one field order in writer and
 * reader, with layouts chosen by the stream's version. Binary reading replaces the set of held
 * parts, XML reading only adds to it.
 */
#include "ztnav/ZtNvViewPoint.h"

#include <cstring>
#include <utility>

#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLVec.h"
#include "ztnav/ZtNvXMLKeywordTable.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUXMLDOMStream.h"

// ============================================================================
// ZtNvViewer
// ============================================================================

ZtNvViewer::ZtNvViewer()
    : radius(0.3),
      height(1.8),
      actualHeight(1.8),
      eyeHeightOffset(0.15),
      avatar(),
      cameraMode(CAMERA_MODE_FIRST),
      firstToThirdAngle(0.0),
      firstToThirdDistance(3.0),
      firstToThirdParam(1.0),
      firstToThirdCorrection(1),
      collisionDetection(0),
      autoCrouch(0),
      gravity(0),
      gravityValue(9.8),
      terminalVelocity(50.0)
{
}

ZtNvViewer::ZtNvViewer(const ZtNvViewer& other) = default;
ZtNvViewer::~ZtNvViewer() = default;

// Compares every field exactly, with no tolerance: two viewers whose radius differs in the last
// bit are unequal, and a viewer holding a NaN is unequal even to itself. A field added to the
// class needs a line here, or changes to it go unnoticed by comparisons.
int ZtNvViewer::operator==(const ZtNvViewer& other) const
{
    if (radius != other.radius) return 0;
    if (height != other.height) return 0;
    if (actualHeight != other.actualHeight) return 0;
    if (eyeHeightOffset != other.eyeHeightOffset) return 0;
    if (avatar != other.avatar) return 0;
    if (cameraMode != other.cameraMode) return 0;
    if (firstToThirdAngle != other.firstToThirdAngle) return 0;
    if (firstToThirdDistance != other.firstToThirdDistance) return 0;
    if (firstToThirdParam != other.firstToThirdParam) return 0;
    if (firstToThirdCorrection != other.firstToThirdCorrection) return 0;
    if (collisionDetection != other.collisionDetection) return 0;
    if (autoCrouch != other.autoCrouch) return 0;
    if (gravity != other.gravity) return 0;
    if (gravityValue != other.gravityValue) return 0;
    if (terminalVelocity != other.terminalVelocity) return 0;
    return 1;
}

int ZtNvViewer::operator!=(const ZtNvViewer& other) const { return *this == other ? 0 : 1; }

double ZtNvViewer::GetRadius() const { return radius; }
void ZtNvViewer::SetRadius(double value) { radius = value; }
double ZtNvViewer::GetHeight() const { return height; }
// Setters store the number as given and leave related fields alone: setting the height does not
// move the actual height, from which BoundingBox is computed.
void ZtNvViewer::SetHeight(double value) { height = value; }
double ZtNvViewer::GetActualHeight() const { return actualHeight; }
void ZtNvViewer::SetActualHeight(double value) { actualHeight = value; }
double ZtNvViewer::GetEyeHeightOffset() const { return eyeHeightOffset; }
void ZtNvViewer::SetEyeHeightOffset(double value) { eyeHeightOffset = value; }
// Refers to the viewer's own string, so it shows later changes by SetAvatar and must not be used
// after the viewer is gone.
const ZtUString& ZtNvViewer::GetAvatar() const { return avatar; }
void ZtNvViewer::SetAvatar(const char* value) { avatar = value; }
void ZtNvViewer::SetCameraMode(CameraMode value) { cameraMode = value; }
double ZtNvViewer::GetFirstToThirdAngle() const { return firstToThirdAngle; }
void ZtNvViewer::SetFirstToThirdAngle(double value) { firstToThirdAngle = value; }
double ZtNvViewer::GetFirstToThirdDistance() const { return firstToThirdDistance; }
void ZtNvViewer::SetFirstToThirdDistance(double value) { firstToThirdDistance = value; }
double ZtNvViewer::GetFirstToThirdParam() const { return firstToThirdParam; }
void ZtNvViewer::SetFirstToThirdParam(double value) { firstToThirdParam = value; }
int ZtNvViewer::IsFirstToThirdCorrection() const { return firstToThirdCorrection; }
void ZtNvViewer::SetFirstToThirdCorrection(int value) { firstToThirdCorrection = value; }
void ZtNvViewer::SetCollisionDetection(int value) { collisionDetection = value; }
int ZtNvViewer::IsAutoCrouch() const { return autoCrouch; }
void ZtNvViewer::SetAutoCrouch(int value) { autoCrouch = value; }
int ZtNvViewer::IsGravity() const { return gravity; }
void ZtNvViewer::SetGravity(int value) { gravity = value; }
double ZtNvViewer::GetGravityValue() const { return gravityValue; }
void ZtNvViewer::SetGravityValue(double value) { gravityValue = value; }
double ZtNvViewer::GetTerminalVelocity() const { return terminalVelocity; }
void ZtNvViewer::SetTerminalVelocity(double value) { terminalVelocity = value; }

// Brings the viewer to another unit of length. Lengths, the speed and the acceleration all scale
// linearly with the unit; the angle and the first to third parameter have no length in them and
// stay. With factor 2 the default radius 0.3 becomes 0.6 and the gravity value 9.8 becomes 19.6.
void ZtNvViewer::ScaleBy(double factor)
{
    radius *= factor;
    height *= factor;
    actualHeight *= factor;
    eyeHeightOffset *= factor;
    firstToThirdDistance *= factor;
    gravityValue *= factor;
    terminalVelocity *= factor;
}

ZtLBox3f ZtNvViewer::BoundingBox() const
{
    // The box is relative to the eye, with y as the up axis. The defaults (radius 0.3, actual
    // height 1.8, eye offset 0.15) give x and z from -0.3 to 0.3 and y from 0.15 - 1.8 - 0.3 =
    // -1.95 up to 0.15.
    return ZtLBox3f(-radius, eyeHeightOffset - actualHeight - radius, -radius, radius,
                    eyeHeightOffset, radius);
}

// Builds the offset from the first person eye to the third person camera, in the eye's own axes.
// Nothing is written for a null pointer. GetRenderCamera applies this transform and
// SetCameraFromRenderCamera applies its inverse, so a change here affects both.
void ZtNvViewer::GetFirstToThirdTransform(ZtLTransform3f* transform) const
{
    if (!transform) return;
    const ZtLRotation3f pitch(ZtLVec3f(1.0, 0.0, 0.0), -firstToThirdAngle);
    transform->MakeRotation(pitch);
    const ZtLVec3f back(0.0, 0.0, firstToThirdDistance * firstToThirdParam);
    // The offset is turned by the pitch before it is added, so the camera backs away along its own
    // tilted z axis and not along the eye's. With the defaults (angle 0, distance 3, parameter 1)
    // the result is a plain shift by (0, 0, 3).
    transform->TranslateRight(back * *transform);
}

// ============================================================================
// ZtNvViewPoint
// ============================================================================

namespace {

// Shared by Initialise, Terminate and IsInitialised, and also named as the source of the error
// that the viewer's XML record posts.
ZtUComponent s_viewPointComponent;

// The camera-to-world transform of a camera: its rotation, then a
// translation by its position.
ZtLTransform3f CameraToWorld(const ZtNvCamera& camera)
{
    return ZtLTransform3f(camera.GetRotation(), camera.GetPosition());
}

// Gives `camera` the rotation and translation of the rigid transform `t`.
void PlaceCamera(const ZtLTransform3f& t, ZtNvCamera* camera)
{
    // Factor yields all four pieces, but a camera has no place for a scale, so the scale and its
    // orientation are dropped. This loses nothing only because the transform is rigid.
    ZtLVec3f scale;
    ZtLRotation3f scaleOrientation;
    ZtLRotation3f rotation;
    ZtLPos3f translation;
    t.Factor(&scale, &scaleOrientation, &rotation, &translation);
    camera->SetRotation(rotation);
    camera->SetPosition(translation);
}

}  // namespace

// Starts with no part held. The field values below are then mere fallbacks: getters return them,
// but Transform and the writers pass over them until a setter or a reader turns the part's bit on.
ZtNvViewPoint::ZtNvViewPoint()
    : parts(0),
      camera(),
      viewer(),
      worldUpVector(),
      focalDistance(0.0),
      linearSpeed(0.0),
      angularSpeed(0.0),
      tool(ZtNvTool::TOOL_NONE),
      tiltMin(0.0),
      tiltMax(0.0),
      lighting(LIGHTING_NONE),
      renderStyle(RENDER_STYLE_TEXTURED),
      preferredFov(0.0),
      primitives(ZtLPrimitiveTypes::PRIMITIVE_NONE)
{
}

// Delegates to the default constructor first, so that every field has a defined value before
// CopyFrom works on the object.
ZtNvViewPoint::ZtNvViewPoint(const ZtNvViewPoint& other)
    : ZtNvViewPoint()
{
    CopyFrom(other, PART_ALL);
}

ZtNvViewPoint::~ZtNvViewPoint() = default;

int ZtNvViewPoint::operator==(const ZtNvViewPoint& other) const { return Equals(other, PART_ALL); }

int ZtNvViewPoint::operator!=(const ZtNvViewPoint& other) const
{
    return Equals(other, PART_ALL) ? 0 : 1;
}

// Pattern of the part setters: store the value, then set the bit. A field assigned without its bit
// would not be written to a record.
void ZtNvViewPoint::SetCamera(const ZtNvCamera& value)
{
    camera = value;
    parts |= PART_CAMERA;
}

// Gives direct access to the viewer inside this object without turning on PART_VIEWER. Edits to a
// viewer that is not held have no effect on the render camera, clip planes or records until
// SetViewer or a reader sets the bit.
ZtNvViewer* ZtNvViewPoint::EditViewer() { return &viewer; }
void ZtNvViewPoint::SetViewer(const ZtNvViewer& value)
{
    viewer = value;
    parts |= PART_VIEWER;
}

void ZtNvViewPoint::SetWorldUpVector(const ZtLUnitVec3f& value)
{
    worldUpVector = value;
    parts |= PART_WORLD_UP_VECTOR;
}

void ZtNvViewPoint::SetLinearSpeed(double value)
{
    linearSpeed = value;
    parts |= PART_LINEAR_SPEED;
}

void ZtNvViewPoint::SetAngularSpeed(double value)
{
    angularSpeed = value;
    parts |= PART_ANGULAR_SPEED;
}

void ZtNvViewPoint::SetTool(ZtNvTool::Tool value)
{
    // A tool that is not a view point tool is stored as TOOL_NONE, yet the part still becomes
    // held: the view point then says "no tool", which differs from saying nothing about the tool.
    tool = ToViewPointTool(value);
    parts |= PART_TOOL;
}

// Either pointer may be null when the caller wants one limit only. The values come back whether or
// not PART_TILT_LIMITS is held, so a caller who cares must test the part first.
void ZtNvViewPoint::GetTiltLimits(double* min, double* max) const
{
    if (min) *min = tiltMin;
    if (max) *max = tiltMax;
}
// Both limits share one part bit, so they are set, written and read as a pair. Their order is not
// checked.
void ZtNvViewPoint::SetTiltLimits(double min, double max)
{
    tiltMin = min;
    tiltMax = max;
    parts |= PART_TILT_LIMITS;
}

ZtNvViewPoint::Lighting ZtNvViewPoint::GetLighting() const { return lighting; }
void ZtNvViewPoint::SetLighting(Lighting value)
{
    lighting = value;
    parts |= PART_LIGHTING;
}

ZtNvViewPoint::RenderStyle ZtNvViewPoint::GetRenderStyle() const { return renderStyle; }
void ZtNvViewPoint::SetRenderStyle(RenderStyle value)
{
    renderStyle = value;
    parts |= PART_RENDER_STYLE;
}

double ZtNvViewPoint::GetPreferredFov() const { return preferredFov; }
void ZtNvViewPoint::SetPreferredFov(double value)
{
    preferredFov = value;
    parts |= PART_PREFERRED_FOV;
}

ZtLPrimitiveTypes::Enum ZtNvViewPoint::GetPrimitives() const { return primitives; }
void ZtNvViewPoint::SetPrimitives(ZtLPrimitiveTypes::Enum value)
{
    primitives = value;
    parts |= PART_PRIMITIVES;
}

// These queries judge the stored tool without looking at PART_TOOL; a view point that never got a
// tool answers for TOOL_NONE.
int ZtNvViewPoint::IsToolPerspectiveOnly() const { return ZtNvTool::IsToolPerspectiveOnly(tool); }
int ZtNvViewPoint::IsToolFixedFocalPoint() const { return ZtNvTool::IsToolFixedFocalPoint(tool); }
int ZtNvViewPoint::IsToolWorldUpBased() const { return ZtNvTool::IsToolWorldUpBased(tool); }
int ZtNvViewPoint::IsToolModelCentered() const { return ZtNvTool::IsToolModelCentered(tool); }
int ZtNvViewPoint::IsToolCollisionDetectionAllowed() const
{
    return ZtNvTool::IsToolCollisionDetectionAllowed(tool);
}
int ZtNvViewPoint::IsToolGravityAllowed() const { return ZtNvTool::IsToolGravityAllowed(tool); }

ZtNvTool::Tool ZtNvViewPoint::ToViewPointTool(ZtNvTool::Tool value)
{
    return ZtNvTool::IsViewPointTool(value) ? value : ZtNvTool::TOOL_NONE;
}

// Returns a copy to render with and leaves the held camera as it is. Unless a viewer is held and
// in third person mode, the copy equals the held camera.
ZtNvCamera ZtNvViewPoint::GetRenderCamera() const
{
    ZtNvCamera c(camera);
    if ((parts & PART_VIEWER) && viewer.GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD) {
        ZtLTransform3f f;
        viewer.GetFirstToThirdTransform(&f);
        // The offset comes first and the camera's own placement second, because the offset is
        // given in the eye's axes. The reverse order would move the camera along the world axes
        // instead.
        f.MultRight(CameraToWorld(c));
        PlaceCamera(f, &c);
    }
    return c;
}

// The inverse of GetRenderCamera: takes the camera seen on screen and stores the first person
// camera that would produce it. Both methods must use the same condition and the same offset, or a
// round trip would shift the view.
void ZtNvViewPoint::SetCameraFromRenderCamera(const ZtNvCamera& renderCamera)
{
    if ((parts & PART_VIEWER) && viewer.GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD) {
        // Starting from a copy keeps the other settings of the render camera, such as its
        // projection and clip distances; just the rotation and position are replaced.
        ZtNvCamera c(renderCamera);
        ZtLTransform3f f;
        viewer.GetFirstToThirdTransform(&f);
        ZtLTransform3f t = CameraToWorld(c);
        // The render placement was offset times eye placement, so the inverse offset goes on the
        // same side to cancel it and leave the eye placement.
        t.MultLeft(f.Inverse());
        PlaceCamera(t, &c);
        camera = c;
    } else {
        camera = renderCamera;
    }
    parts |= PART_CAMERA;
}

// Slides an orthographic camera along its view direction so that its near distance becomes a small
// positive number, while the near and far planes stay where they are in space. It acts only on a
// held orthographic camera that lies outside the sphere around the scene box.
void ZtNvViewPoint::NormalisePosition(const ZtLBox3f& box)
{
    if (!(parts & PART_CAMERA)) return;
    if (camera.GetProjection() != ZtNvCamera::PROJECTION_ORTHO) return;
    // Without a scene there is nothing to stand in front of.
    if (box.IsEmpty()) return;

    // Squared radius of the sphere through the box's corners: half the diagonal, squared, is a
    // quarter of the squared diagonal. Comparing squares avoids the roots. A box of size (2, 2, 1)
    // has squared diagonal 9, so the limit is 2.25, a radius of 1.5.
    const double r2 = 0.25 * box.GetSize().Length2();
    const double d2 = box.GetCenter().Distance2(camera.GetPosition());
    if (d2 <= r2) return;

    const double nearDistance = camera.GetNear();
    const double farDistance = camera.GetFar();
    // The shift leaves a near distance of one hundredth of the depth range. Near 10 and far 110
    // give s = 10 - 1 = 9 and new distances 1 and 101; near -50 and far 50 give s = -51 and also
    // end at 1 and 101.
    const double s = nearDistance - (farDistance - nearDistance) * 0.01;
    const double eps = ZtLVec::GetResop();
    // Moves forward only from a clearly positive near distance and backward only from a clearly
    // negative one. With near 0.5 and far 100.5, s is -0.5 while near is positive, so the camera
    // stays: its near plane is already closer than the target.
    if (!((s > 0.0 && nearDistance > eps) || (s < 0.0 && nearDistance < -eps))) return;

    *camera.EditPosition() += camera.ViewDir() * s;
    // Both distances shrink by exactly the amount the camera moved, which keeps the two planes
    // fixed in space and the visible slab unchanged.
    camera.SetNear(nearDistance - s);
    camera.SetFar(farDistance - s);

    if (parts & PART_FOCAL_DISTANCE) {
        // The focal point stays fixed in space too, so its distance changes by the same shift: 20
        // with s = 9 becomes 11. If the camera passed the point the distance would be negative,
        // and the part is given up instead.
        const double f = focalDistance - s;
        if (f >= 0.0)
            focalDistance = f;
        else
            parts &= ~static_cast<unsigned int>(PART_FOCAL_DISTANCE);
    }
}

// Applies the transform to the held parts only. The camera and up vector take it in full; speeds
// and viewer sizes are plain numbers and can take just its scale.
void ZtNvViewPoint::Transform(const ZtLTransform3f& transform)
{
    if (parts & PART_CAMERA) camera.Transform(transform);
    if (parts & PART_WORLD_UP_VECTOR)
        worldUpVector.SetUnitValue(worldUpVector.GetVec() * transform);

    // Factoring is skipped when nothing needs a scale or when the transform has none, so rigid
    // moves leave the speed and the viewer sizes bit for bit as they were.
    if ((parts & (PART_VIEWER | PART_LINEAR_SPEED)) &&
        (transform.GetTraits() &
         (ZtLTransform3f::TRAIT_UNIFORM_SCALE | ZtLTransform3f::TRAIT_SCALE))) {
        ZtLVec3f s;
        ZtLMatrix3f scaleOrientation;
        ZtLMatrix3f rotation;
        ZtLVec3f translation;
        transform.Factor(&s, &scaleOrientation, &rotation, &translation);
        // One number has to stand for three axes, so the mean is used. Scales (2, 2, 2) give 2,
        // and the uneven (1, 1, 4) also gives 2.
        const double m = (s.y + s.x + s.z) / 3.0;
        if (parts & PART_LINEAR_SPEED) linearSpeed *= m;
        if (parts & PART_VIEWER) viewer.ScaleBy(m);
    }
}

// Without a viewer the result is an empty box, which callers can test for. With a viewer but no
// camera the box stays relative to the eye, as if the eye stood at the origin unrotated.
ZtLBox3f ZtNvViewPoint::ViewerBoundingBox() const
{
    ZtLBox3f b;
    if (!(parts & PART_VIEWER)) {
        b.MakeEmpty();
        return b;
    }
    b = viewer.BoundingBox();
    if (parts & PART_CAMERA) {
        // Rotation must come before the shift: the box is still relative to the eye here, and
        // rotating it after the move would swing it around the world origin.
        b.Rotate(ZtLMatrix3f(camera.GetRotation()));
        const ZtLVec3f p = camera.GetPosition().GetVec();
        b.SetValue(b.GetMin() + p, b.GetMax() + p);
    }
    return b;
}

void ZtNvViewPoint::ApplyAvatarClipConstraint(ZtNvCamera::AdjustMode* nearMode, double* nearHint,
                                              ZtNvCamera::AdjustMode* farMode, double* farHint,
                                              double* nearDistance, double* farDistance) const
{
    // The modes and hints are required, and a null among them makes the call do nothing. The two
    // current distances are optional, as the tests on them further down show.
    if (!nearMode || !nearHint || !farMode || !farHint) return;
    if (!(parts & PART_VIEWER)) return;

    double limit;
    const ZtNvViewer::CameraMode mode = viewer.GetCameraMode();
    if (mode == ZtNvViewer::CAMERA_MODE_FIRST && viewer.IsCollisionDetection()) {
        // The eye never comes closer than one radius to a surface.
        limit = viewer.GetRadius() * 0.5;
    } else if (mode == ZtNvViewer::CAMERA_MODE_THIRD) {
        // The avatar begins about d - radius in front of the render camera.
        const double d = viewer.GetFirstToThirdDistance() * viewer.GetFirstToThirdParam();
        // Keeps the limit positive when the camera is close behind the avatar. With radius 0.3,
        // distance 3 and parameter 1 the limit is 3 - 0.3 = 2.7; with parameter 0 it would be -0.3
        // and is raised to 0.15.
        const double halfRadius = viewer.GetRadius() * 0.5;
        limit = d - viewer.GetRadius();
        if (limit < halfRadius) limit = halfRadius;
        // Widens the current clip range so that it takes in the avatar, and never narrows it. For
        // the default viewer near comes down to at most 2.7 and far goes up to at least 3 + 1.8 =
        // 4.8. This happens even if the near mode is left alone below.
        if (nearDistance && limit < *nearDistance) *nearDistance = limit;
        if (farDistance && d + viewer.GetHeight() > *farDistance)
            *farDistance = d + viewer.GetHeight();
    } else {
        return;
    }

    // The limit replaces an automatic near plane or a constrained one that is looser than the
    // limit. A constrained hint already at or below it is kept, and a fixed near plane is never
    // overridden.
    const bool adopt = *nearMode == ZtNvCamera::ADJUST_AUTO ||
                       (*nearMode == ZtNvCamera::ADJUST_CONSTRAINED && *nearHint > limit);
    if (!adopt) return;
    *nearHint = limit;
    *nearMode = ZtNvCamera::ADJUST_CONSTRAINED;

    // The new near hint may have reached or passed the far hint, which would leave no depth range.
    // One of the two has to yield: a fixed far plane is kept and near goes back to automatic;
    // otherwise far becomes automatic. Written as a negated less-than, the test also catches a NaN
    // hint.
    if (*farMode != ZtNvCamera::ADJUST_AUTO && !(*nearHint < *farHint)) {
        if (*farMode == ZtNvCamera::ADJUST_FIXED)
            *nearMode = ZtNvCamera::ADJUST_AUTO;
        else
            *farMode = ZtNvCamera::ADJUST_AUTO;
    }
}

// The modes and hints are local copies, so the avatar's changes to them reach the camera's own
// adjustment but not the caller.
void ZtNvViewPoint::AdjustClipPlanes(ZtNvCamera::AdjustMode nearMode, double nearHint,
                                     ZtNvCamera::AdjustMode farMode, double farHint,
                                     double minZRatio)
{
    double nearDistance = camera.GetNear();
    double farDistance = camera.GetFar();
    ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, &nearDistance,
                              &farDistance);
    // The widened distances go into the camera first, because its adjustment below is called on
    // the camera and receives only modes, hints and the ratio.
    camera.SetNear(nearDistance);
    camera.SetFar(farDistance);
    camera.AdjustClipPlanes(nearMode, nearHint, farMode, farHint, minZRatio);
}

void ZtNvViewPoint::Initialise()
{
    // The libraries this class relies on are started only when the component's own call returns
    // nonzero, and Terminate has the same guard. Each start of the camera and string classes must
    // keep its matching stop in Terminate.
    if (s_viewPointComponent.Initialise("ZtNvViewPoint", "src/lib/ztnav/ZtNvViewPoint")) {
        ZtNvCamera::Initialise();
        ZtUString::Initialise();
    }
}

void ZtNvViewPoint::Terminate()
{
    if (s_viewPointComponent.Terminate()) {
        ZtNvCamera::Terminate();
        ZtUString::Terminate();
    }
}

int ZtNvViewPoint::IsInitialised() { return s_viewPointComponent.IsInitialised(); }

// ============================================================================
// Records: binary (versioned stream) and XML
// ============================================================================
// The layouts are described in docs/formats.md. Readers never stop: a bad
// enumeration sets the stream's error and reading goes on; a short record
// yields the stream's zero values for what is missing.

namespace {

// Versions of the binary format at which the records change.
constexpr int VERSION_VIEWER_RECORD = 46;   // the viewer's own fields
// Fields added at these two versions stand at the end of the viewer's record, so an older layout
// is a leading piece of the newer one.
constexpr int VERSION_VIEWER_GRAVITY = 50;  // gravity value, terminal velocity
constexpr int VERSION_VIEWER_CROUCH = 55;   // auto crouch
constexpr int VERSION_LIGHTING_FULL = 19;   // LIGHTING_FULL may be stored
constexpr int VERSION_TOOL_VALUE = 120;     // the tool itself, not its paradigm
// RECORD_VERSION_CURRENT names the newest of these.
static_assert(ZtNvViewPoint::RECORD_VERSION_CURRENT >= VERSION_VIEWER_RECORD &&
                  ZtNvViewPoint::RECORD_VERSION_CURRENT >= VERSION_VIEWER_GRAVITY &&
                  ZtNvViewPoint::RECORD_VERSION_CURRENT >= VERSION_VIEWER_CROUCH &&
                  ZtNvViewPoint::RECORD_VERSION_CURRENT >= VERSION_LIGHTING_FULL &&
                  ZtNvViewPoint::RECORD_VERSION_CURRENT >= VERSION_TOOL_VALUE,
              "a record layout is newer than RECORD_VERSION_CURRENT");
// File version of XML documents from which the viewer element is carried.
constexpr int XML_VERSION_VIEWER = 76;

// The largest paradigm and tool values a record may carry.
constexpr unsigned int MAX_PARADIGM = ZtNvTool::PARADIGM_ZOOMBOX;
constexpr int MAX_TOOL = ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX;

// Keywords of the enumerations in the XML records, in the order of the
// format: the first row of a value or keyword is its meaning. Values not
// listed have no keyword.

// Camera mode ("camera_mode" of the viewer element).
const ZtNvXMLEnumTable<ZtNvViewer::CameraMode>::Row kCameraModeKeywords[] = {
    {ZtNvViewer::CAMERA_MODE_FIRST, L"first"},
    {ZtNvViewer::CAMERA_MODE_THIRD, L"third"},
};

// Driver paradigm ("paradigm" of the viewpoint, read only): the member
// names in lower case without the leading word.
const ZtNvXMLEnumTable<ZtNvTool::DriverParadigm>::Row kParadigmKeywords[] = {
    {ZtNvTool::PARADIGM_FIXED, L"fixed"},
    {ZtNvTool::PARADIGM_SWIVEL, L"swivel"},
    {ZtNvTool::PARADIGM_EXAMINE, L"examine"},
    {ZtNvTool::PARADIGM_WALK, L"walk"},
    {ZtNvTool::PARADIGM_FLY, L"fly"},
    {ZtNvTool::PARADIGM_TURNTABLE, L"turntable"},
    {ZtNvTool::PARADIGM_APP, L"app"},
    {ZtNvTool::PARADIGM_ZOOM, L"zoom"},
    {ZtNvTool::PARADIGM_PAN, L"pan"},
    {ZtNvTool::PARADIGM_PAN_WORLD, L"pan_world"},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD, L"swivel_world"},
    {ZtNvTool::PARADIGM_ORBIT_WORLD, L"orbit_world"},
    {ZtNvTool::PARADIGM_ZOOMBOX, L"zoombox"},
};

// Navigation tool ("tool" of the viewpoint). 406, 509, 606 and the tools
// below 400 other than TOOL_NONE have no keyword.
const ZtNvXMLEnumTable<ZtNvTool::Tool>::Row kToolKeywords[] = {
    {ZtNvTool::TOOL_NONE, L"none"},
    {ZtNvTool::TOOL_HELMDIAL_VIEW_OBJECT, L"helmdial_view_object"},
    {ZtNvTool::TOOL_HELMDIAL_TOUR_BUILDING, L"helmdial_tour_building"},
    {ZtNvTool::TOOL_HELMDIAL_FULL_NAVIGATION, L"helmdial_full_navigation"},
    {ZtNvTool::TOOL_HELMDIAL_MINI_VIEW_OBJECT, L"helmdial_mini_view_object"},
    {ZtNvTool::TOOL_HELMDIAL_MINI_TOUR_BUILDING, L"helmdial_mini_tour_building"},
    {ZtNvTool::TOOL_HELMDIAL_MINI_FULL_NAVIGATION, L"helmdial_mini_full_navigation"},
    {ZtNvTool::TOOL_VANTIX_PAN, L"vantix_pan"},
    {ZtNvTool::TOOL_VANTIX_ZOOM, L"vantix_zoom"},
    {ZtNvTool::TOOL_VANTIX_ZOOM_WINDOW, L"vantix_zoom_window"},
    {ZtNvTool::TOOL_VANTIX_ORBIT, L"vantix_orbit"},
    {ZtNvTool::TOOL_VANTIX_ORBIT_FREE, L"vantix_orbit_free"},
    {ZtNvTool::TOOL_VANTIX_ORBIT_CONSTRAINED, L"vantix_orbit_constrained"},
    {ZtNvTool::TOOL_VANTIX_LOOK_AT, L"vantix_look_at"},
    {ZtNvTool::TOOL_VANTIX_LOOK_AROUND, L"vantix_look_around"},
    {ZtNvTool::TOOL_VANTIX_WALK, L"vantix_walk"},
    {ZtNvTool::TOOL_NAVIGATOR_FIXED, L"navigator_fixed"},
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL, L"navigator_swivel"},
    {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, L"navigator_examine"},
    {ZtNvTool::TOOL_NAVIGATOR_WALK, L"navigator_walk"},
    {ZtNvTool::TOOL_NAVIGATOR_FLY, L"navigator_fly"},
    {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, L"navigator_turntable"},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM, L"navigator_zoom"},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, L"navigator_pan_local"},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, L"navigator_pan_world"},
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, L"navigator_swivel_world"},
    {ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, L"navigator_orbit_world"},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, L"navigator_zoom_box"},
};

// Render style ("render" of the viewpoint).
const ZtNvXMLEnumTable<ZtNvViewPoint::RenderStyle>::Row kRenderStyleKeywords[] = {
    {ZtNvViewPoint::RENDER_STYLE_TEXTURED, L"textured"},
    {ZtNvViewPoint::RENDER_STYLE_PREVIEW, L"preview"},
    {ZtNvViewPoint::RENDER_STYLE_SHADED, L"shaded"},
    {ZtNvViewPoint::RENDER_STYLE_WIREFRAME, L"wireframe"},
    {ZtNvViewPoint::RENDER_STYLE_HIDDENLINE, L"hiddenline"},
};

// Lighting ("lighting" of the viewpoint).
const ZtNvXMLEnumTable<ZtNvViewPoint::Lighting>::Row kLightingKeywords[] = {
    {ZtNvViewPoint::LIGHTING_NONE, L"none"},
    {ZtNvViewPoint::LIGHTING_USER, L"user"},
    {ZtNvViewPoint::LIGHTING_HEADLIGHT, L"headlight"},
    {ZtNvViewPoint::LIGHTING_FULL, L"full"},
};

// The parts that a contents record of `version` holds.
ZtNvViewPoint::Parts ContentsMask(int version)
{
    // Starts from all parts and removes those the version does not know. Version 45 lacks just the
    // viewer, version 10 the viewer and the primitives, and version 0 the preferred field of view
    // as well. Writer and reader both use this mask, so they agree on what a record can contain.
    unsigned int mask = ZtNvViewPoint::PART_ALL;
    if (version < VERSION_VIEWER_RECORD)
        mask &= ~static_cast<unsigned int>(ZtNvViewPoint::PART_VIEWER);
    if (version < 11) mask &= ~static_cast<unsigned int>(ZtNvViewPoint::PART_PRIMITIVES);
    if (version < 1) mask &= ~static_cast<unsigned int>(ZtNvViewPoint::PART_PREFERRED_FOV);
    return static_cast<ZtNvViewPoint::Parts>(mask);
}

// An enumeration read from a stream, range-checked as a signed number: a
// value outside first..last sets ERROR_ENUM_RANGE. The value is returned as
// read either way.
int ReadCheckedEnum(ZtUReadStream* stream, int first, int last)
{
    // The conversion to a signed number turns a stored value above the int range into a negative
    // one, which the lower bound then rejects.
    const int value = static_cast<int>(stream->ReadEnum());
    if (value < first || value > last) stream->SetError(ZtUStream::ERROR_ENUM_RANGE);
    return value;
}

// The viewpoint record of `viewPoint` with `mask`, its lighting written as
// `lighting`.
void WriteRecord(const ZtNvViewPoint& viewPoint, ZtUWriteStream* stream, unsigned int mask,
                 ZtNvViewPoint::Lighting lighting)
{
    // A part is written only if the view point holds it and the mask admits it. This mask goes out
    // first, as it is all the reader has to tell which fields follow; ReadRecord must test the
    // parts in the same order as the lines below.
    const unsigned int present = viewPoint.GetParts() & mask & ZtNvViewPoint::PART_ALL;
    stream->WriteBitfield(present);
    if (present & ZtNvViewPoint::PART_CAMERA) viewPoint.GetCamera().Write(stream);
    if (present & ZtNvViewPoint::PART_VIEWER) viewPoint.GetViewer().Write(stream);
    if (present & ZtNvViewPoint::PART_WORLD_UP_VECTOR) {
        const ZtLUnitVec3f& up = viewPoint.GetWorldUpVector();
        const double xyz[3] = {up.GetX(), up.GetY(), up.GetZ()};
        stream->WriteFloatArray(xyz, 3);
    }
    if (present & ZtNvViewPoint::PART_FOCAL_DISTANCE)
        stream->WriteFloat(viewPoint.GetFocalDistance());
    if (present & ZtNvViewPoint::PART_LINEAR_SPEED) stream->WriteFloat(viewPoint.GetLinearSpeed());
    if (present & ZtNvViewPoint::PART_ANGULAR_SPEED)
        stream->WriteFloat(viewPoint.GetAngularSpeed());
    if (present & ZtNvViewPoint::PART_TOOL) {
        const ZtNvTool::Tool tool = viewPoint.GetTool();
        // Before version 120 the record had room for a paradigm only, so the tool is reduced to
        // one. Several tools can share a paradigm, and reading the record back need not give the
        // same tool.
        if (stream->GetFormatVersion() < VERSION_TOOL_VALUE)
            stream->WriteEnum(static_cast<unsigned int>(ZtNvTool::ToDriverParadigm(tool)));
        else
            stream->WriteEnum(static_cast<unsigned int>(tool));
    }
    if (present & ZtNvViewPoint::PART_TILT_LIMITS) {
        double tiltMin = 0.0;
        double tiltMax = 0.0;
        viewPoint.GetTiltLimits(&tiltMin, &tiltMax);
        stream->WriteFloat(tiltMin);
        stream->WriteFloat(tiltMax);
    }
    if (present & ZtNvViewPoint::PART_LIGHTING)
        stream->WriteEnum(static_cast<unsigned int>(lighting));
    if (present & ZtNvViewPoint::PART_RENDER_STYLE)
        stream->WriteEnum(static_cast<unsigned int>(viewPoint.GetRenderStyle()));
    if (present & ZtNvViewPoint::PART_PREFERRED_FOV)
        stream->WriteFloat(viewPoint.GetPreferredFov());
    if (present & ZtNvViewPoint::PART_PRIMITIVES)
        stream->WriteBitfield(static_cast<unsigned int>(viewPoint.GetPrimitives()));
}

}  // namespace

// ----------------------------------------------------------------------------
// Keyword tables of the records, for hosts

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewer::CameraMode>* table)
{
    // Hands out the very rows that the XML records use, so a host's keywords match those in
    // documents. Rows are added to the table, and a null table is ignored.
    if (table) table->Add(kCameraModeKeywords);
}

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::DriverParadigm>* table)
{
    if (table) table->Add(kParadigmKeywords);
}

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::Tool>* table)
{
    if (table) table->Add(kToolKeywords);
}

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::RenderStyle>* table)
{
    if (table) table->Add(kRenderStyleKeywords);
}

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::Lighting>* table)
{
    if (table) table->Add(kLightingKeywords);
}

// ----------------------------------------------------------------------------
// ZtNvViewer records

void ZtNvViewer::Write(ZtUWriteStream* stream) const
{
    if (!stream) return;
    // Three later layouts exist besides the old one: versions 46 to 49 end with the gravity flag,
    // 50 to 54 add the gravity value and terminal velocity, and 55 on adds auto crouch. Read must
    // branch at the same versions.
    const int version = stream->GetFormatVersion();
    if (version < VERSION_VIEWER_RECORD) {
        // The old layout: twice the radius, the height, twice the radius.
        const double sizes[3] = {radius * 2.0, height, radius * 2.0};
        stream->WriteFloatArray(sizes, 3);
        return;
    }
    stream->WriteFloat(radius);
    stream->WriteFloat(height);
    stream->WriteFloat(actualHeight);
    stream->WriteFloat(eyeHeightOffset);
    // WriteString takes its text by value. The copy is made here so that a
    // copy that fails (memory exhausted: the string kit leaves it empty and
    // posts that) is recorded as a bad value; the record keeps its layout.
    ZtUString name(avatar);
    if (name != avatar) stream->SetError(ZtUStream::ERROR_BAD_VALUE);
    stream->WriteString(std::move(name));
    stream->WriteEnum(static_cast<unsigned int>(cameraMode));
    stream->WriteFloat(firstToThirdAngle);
    stream->WriteFloat(firstToThirdDistance);
    stream->WriteFloat(firstToThirdParam);
    stream->WriteBoolean(firstToThirdCorrection);
    stream->WriteBoolean(collisionDetection);
    stream->WriteBoolean(gravity);
    if (version >= VERSION_VIEWER_GRAVITY) {
        stream->WriteFloat(gravityValue);
        stream->WriteFloat(terminalVelocity);
    }
    if (version >= VERSION_VIEWER_CROUCH) stream->WriteBoolean(autoCrouch);
}

// Fields that the record's version does not carry keep the values the viewer already had. A record
// older than 46 sets the radius and height alone, so reading into a used viewer mixes old and new
// settings.
void ZtNvViewer::Read(ZtUReadStream* stream)
{
    if (!stream) return;
    const int version = stream->GetCurrentReadVersion();
    if (version < VERSION_VIEWER_RECORD) {
        // The first number is the diameter the writer stores; halving it
        // gives the radius back exactly (for any radius up to half the
        // largest double). The third number repeats the first.
        double sizes[3];
        stream->ReadFloatArray(sizes, 3);
        radius = sizes[0] * 0.5;
        height = sizes[1];
        return;
    }
    radius = stream->ReadFloat();
    height = stream->ReadFloat();
    actualHeight = stream->ReadFloat();
    eyeHeightOffset = stream->ReadFloat();
    stream->ReadString(&avatar);
    // Stored as read, without a range check.
    cameraMode = static_cast<CameraMode>(static_cast<int>(stream->ReadEnum()));
    firstToThirdAngle = stream->ReadFloat();
    firstToThirdDistance = stream->ReadFloat();
    firstToThirdParam = stream->ReadFloat();
    firstToThirdCorrection = stream->ReadBoolean();
    collisionDetection = stream->ReadBoolean();
    gravity = stream->ReadBoolean();
    if (version >= VERSION_VIEWER_GRAVITY) {
        gravityValue = stream->ReadFloat();
        terminalVelocity = stream->ReadFloat();
    }
    // Comes last although the flag belongs with the others, because it joined the layout after the
    // gravity numbers; moving it would break existing records.
    if (version >= VERSION_VIEWER_CROUCH) autoCrouch = stream->ReadBoolean();
}

// One routine both reads and writes, with the direction taken from the stream. The result is true
// when the element was found or written whole; when reading, SerialiseContentsXML marks the viewer
// as held on the strength of it.
bool ZtNvViewer::SerialiseXML(ZtUXMLDOMStream* stream)
{
    if (!stream) return false;
    const bool writing = stream->IsWriting() != 0;
    ZtNvXMLEnumTable<CameraMode> cameraModes;
    cameraModes.Add(kCameraModeKeywords);

    // Values are transferred only inside a found element, so that reading a
    // document without "viewer" leaves the viewer (its camera mode
    // included) as it was. Inside it every transfer keeps the value held
    // when its attribute is missing or cannot be taken.
    bool done = stream->BeginElement(L"viewer", 1);
    if (done) {
        stream->SerialiseDouble(L"radius", &radius);
        stream->SerialiseDouble(L"height", &height);
        stream->SerialiseDouble(L"actual_height", &actualHeight);
        stream->SerialiseDouble(L"eye_height", &eyeHeightOffset);
        // A string length that stops short of the stored length means a zero byte inside the name.
        // The check applies to writing only, as reading replaces the name.
        if (writing && std::strlen(avatar.GetString()) != avatar.GetLength()) {
            // XML cannot carry a zero byte: the name is not written, rather
            // than written cut short, and the element is incomplete.
            done = false;
            ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_viewPointComponent,
                           "viewer: the avatar name holds a zero byte, which XML cannot "
                           "carry; it is not written");
        } else {
            stream->SerialiseString(L"avatar", &avatar);
        }
        cameraModes.SerialiseXML(stream, L"camera_mode", &cameraMode, CAMERA_MODE_FIRST);
        stream->SerialiseDouble(L"first_to_third_angle", &firstToThirdAngle);
        stream->SerialiseDouble(L"first_to_third_distance", &firstToThirdDistance);
        stream->SerialiseDouble(L"first_to_third_param", &firstToThirdParam);
        stream->SerialiseBool(L"first_to_third_correction", &firstToThirdCorrection);
        stream->SerialiseBool(L"collision_detection", &collisionDetection);
        stream->SerialiseBool(L"auto_crouch", &autoCrouch);
        stream->SerialiseBool(L"gravity", &gravity);
        stream->SerialiseDouble(L"gravity_value", &gravityValue);
        stream->SerialiseDouble(L"terminal_velocity", &terminalVelocity);
    }
    // Called even if BeginElement returned false; the other XML records here pair the two calls in
    // the same way.
    stream->EndElement(L"viewer");
    return done;
}

// ----------------------------------------------------------------------------
// ZtNvViewPoint binary records

void ZtNvViewPoint::Write(ZtUWriteStream* stream, Parts mask) const
{
    // Unlike WriteContents, this applies no version mask and no lighting substitute. A held viewer
    // is therefore written to versions before 46 too, in the viewer's old three number layout.
    if (!stream) return;
    WriteRecord(*this, stream, mask, lighting);
}

// The mask must cover the parts that the record was written with. A part it leaves out is not
// read, and its data is not skipped either, so the next field would be read from the wrong place.
void ZtNvViewPoint::Read(ZtUReadStream* stream, Parts mask)
{
    if (!stream) return;
    ReadRecord(stream, mask, PART_ALL);
}

void ZtNvViewPoint::ReadRecord(ZtUReadStream* stream, unsigned int mask, unsigned int known)
{
    const int version = stream->GetCurrentReadVersion();
    // The callers differ in what they accept here: Read allows every part, whereas ReadContents
    // allows only those of the record's version, so a viewer bit in a version 45 contents record
    // is reported as a bad value.
    const unsigned int bits = stream->ReadBitfield();
    // A bit outside the parts the record can hold is a corrupt mask: what
    // follows may belong to a part the reader knows nothing of. The known
    // parts are read all the same.
    if (bits & ~known) stream->SetError(ZtUStream::ERROR_BAD_VALUE);
    const unsigned int present = bits & mask & PART_ALL;
    // The viewpoint holds exactly what the record carries; the fields of
    // dropped parts keep their values.
    parts = present;

    // The order of these tests is the format and has to follow WriteRecord line for line, since
    // nothing in the record marks where one part ends and the next begins.
    if (present & PART_CAMERA) camera.Read(stream);
    if (present & PART_VIEWER) viewer.Read(stream);
    if (present & PART_WORLD_UP_VECTOR) {
        double xyz[3];
        stream->ReadFloatArray(xyz, 3);
        worldUpVector = ZtLUnitVec3f(xyz[0], xyz[1], xyz[2]);
    }
    if (present & PART_FOCAL_DISTANCE) focalDistance = stream->ReadFloat();
    if (present & PART_LINEAR_SPEED) linearSpeed = stream->ReadFloat();
    if (present & PART_ANGULAR_SPEED) angularSpeed = stream->ReadFloat();
    if (present & PART_TOOL) {
        const unsigned int value = stream->ReadEnum();
        if (version < VERSION_TOOL_VALUE) {
            // A paradigm: PARADIGM_APP gives TOOL_NONE, any other p 600 + p.
            if (value > MAX_PARADIGM) {
                // The error is noted and the tool falls back to none, but the part stays held and
                // reading continues with the tilt limits, because the number took up its place in
                // the record either way.
                stream->SetError(ZtUStream::ERROR_ENUM_RANGE);
                tool = ZtNvTool::TOOL_NONE;
            } else {
                tool = ZtNvTool::ToTool(static_cast<ZtNvTool::DriverParadigm>(value));
            }
        } else {
            // The tool itself; any value from 0 to 612 is kept as read.
            const int signedValue = static_cast<int>(value);
            // The negative test catches stored values too large for an int, which the conversion
            // above turned negative.
            if (signedValue < 0 || signedValue > MAX_TOOL) {
                stream->SetError(ZtUStream::ERROR_ENUM_RANGE);
                tool = ZtNvTool::TOOL_NONE;
            } else {
                tool = static_cast<ZtNvTool::Tool>(signedValue);
            }
        }
    }
    if (present & PART_TILT_LIMITS) {
        tiltMin = stream->ReadFloat();
        tiltMax = stream->ReadFloat();
    }
    if (present & PART_LIGHTING)
        lighting = static_cast<Lighting>(ReadCheckedEnum(stream, LIGHTING_NONE, LIGHTING_FULL));
    if (present & PART_RENDER_STYLE)
        renderStyle = static_cast<RenderStyle>(
            ReadCheckedEnum(stream, RENDER_STYLE_TEXTURED, RENDER_STYLE_HIDDENLINE));
    if (present & PART_PREFERRED_FOV) preferredFov = stream->ReadFloat();
    if (present & PART_PRIMITIVES)
        primitives = static_cast<ZtLPrimitiveTypes::Enum>(stream->ReadBitfield());
}

void ZtNvViewPoint::WriteContents(ZtUWriteStream* stream, const ZtNvViewPoint& viewPoint)
{
    if (!stream) return;
    const int version = stream->GetFormatVersion();
    // Data older than LIGHTING_FULL knows only the user's lights in its
    // place.
    Lighting lighting = viewPoint.lighting;
    // The change is made on a local copy, so the view point keeps LIGHTING_FULL and only the
    // stored record says LIGHTING_USER. At version 18 full lighting is written as user lighting,
    // from version 19 on as itself.
    if (version < VERSION_LIGHTING_FULL && viewPoint.HasPart(PART_LIGHTING) &&
        lighting == LIGHTING_FULL)
        lighting = LIGHTING_USER;
    WriteRecord(viewPoint, stream, ContentsMask(version), lighting);
}

void ZtNvViewPoint::ReadContents(ZtUReadStream* stream, ZtNvViewPoint* viewPoint)
{
    if (!stream || !viewPoint) return;
    // The version fixes the mask: a part outside it is no part of the
    // record.
    const Parts mask = ContentsMask(stream->GetCurrentReadVersion());
    // The mask is passed twice: once to choose the parts to read, once to report any bit outside
    // it.
    viewPoint->ReadRecord(stream, mask, mask);
}

// ----------------------------------------------------------------------------
// ZtNvViewPoint XML records

void ZtNvViewPoint::SerialiseXML(ZtUXMLDOMStream* stream)
{
    // Reads or writes as the stream directs and drops the outcome. A caller that needs to know
    // whether the element was there or values were refused has to use ReadXML.
    if (stream) SerialiseElementXML(stream);
}

// Reads only, and names the first obstacle in order: no stream or a writing one, no document, no
// view point element. In these three cases the view point is unchanged.
ZtNvViewPoint::ReadResult ZtNvViewPoint::ReadXML(ZtUXMLDOMStream* stream)
{
    if (!stream || stream->IsWriting()) return READ_NOT_READING;
    if (!stream->HasDocument()) return READ_NO_DOCUMENT;
    // Every transfer that finds a value it cannot take counts it on the
    // stream, in the nested records (camera, kit vectors) too.
    const unsigned int rejected = stream->GetRejectedCount();
    if (!SerialiseElementXML(stream)) return READ_NO_VIEWPOINT;
    // The count belongs to the stream and may include refusals from earlier reads, so only its
    // growth during this call matters. With READ_VALUES_REJECTED the values that could be taken
    // are already in the view point.
    return stream->GetRejectedCount() == rejected ? READ_OK : READ_VALUES_REJECTED;
}

bool ZtNvViewPoint::SerialiseElementXML(ZtUXMLDOMStream* stream)
{
    // Reading a document without the element leaves the viewpoint exactly
    // as it was.
    const bool found = stream->BeginElement(L"viewpoint", 0);
    if (found) {
        // Attributes are handled while "viewpoint" is the open element, before
        // SerialiseContentsXML opens the nested ones.
        SerialiseAttributesXML(stream);
        SerialiseContentsXML(stream);
    }
    stream->EndElement(L"viewpoint");
    return found;
}

void ZtNvViewPoint::SerialiseAttributesXML(ZtUXMLDOMStream* stream)
{
    ZtNvXMLEnumTable<ZtNvTool::DriverParadigm> paradigms;
    ZtNvXMLEnumTable<ZtNvTool::Tool> tools;
    ZtNvXMLEnumTable<RenderStyle> renderStyles;
    ZtNvXMLEnumTable<Lighting> lightings;
    paradigms.Add(kParadigmKeywords);
    tools.Add(kToolKeywords);
    renderStyles.Add(kRenderStyleKeywords);
    lightings.Add(kLightingKeywords);

    const bool writing = stream->IsWriting() != 0;

    // Tool: "tool" wins over "paradigm", which older documents carry
    // instead; writing produces only "tool". An element that names neither
    // (or only unknown ones) means no tool, also for a tool already held.
    if (!writing) {
        // Clearing the tool first matters twice: an element naming no tool ends with none, and the
        // value serves as the default for "tool" below.
        tool = ZtNvTool::TOOL_NONE;
        ZtNvTool::DriverParadigm paradigm = ZtNvTool::PARADIGM_APP;
        if (paradigms.SerialiseXML(stream, L"paradigm", &paradigm, ZtNvTool::PARADIGM_APP))
            SetTool(ZtNvTool::ToTool(paradigm));
    }
    if (!writing || (parts & PART_TOOL)) {
        // The current tool is passed as its own default. With only paradigm="walk" in the
        // document, the tool set from that paradigm survives this call; with both attributes,
        // "tool" overwrites it.
        if (tools.SerialiseXML(stream, L"tool", &tool, tool)) parts |= PART_TOOL;
    }

    // Keywords: a missing or unknown keyword gives the field the format's
    // default value, whether or not its part is held (a held part keeps its
    // bit; one not held is not added).
    if (!writing || (parts & PART_RENDER_STYLE)) {
        // The defaults differ from those of a new view point: a missing "render" gives shaded and
        // not textured, and a missing "lighting" gives headlight and not none.
        if (renderStyles.SerialiseXML(stream, L"render", &renderStyle, RENDER_STYLE_SHADED))
            parts |= PART_RENDER_STYLE;
    }
    if (!writing || (parts & PART_LIGHTING)) {
        if (lightings.SerialiseXML(stream, L"lighting", &lighting, LIGHTING_HEADLIGHT))
            parts |= PART_LIGHTING;
    }

    // Doubles: the part and the value are taken only from an attribute that
    // is present. Writing writes every held value, 0.0 and -0.0 included.
    struct DoublePart
    {
        const wchar_t* name;
        Parts part;
        double* field;
    };
    const DoublePart doubles[] = {
        {L"focal", PART_FOCAL_DISTANCE, &focalDistance},
        {L"linear", PART_LINEAR_SPEED, &linearSpeed},
        {L"angular", PART_ANGULAR_SPEED, &angularSpeed},
        {L"fov", PART_PREFERRED_FOV, &preferredFov},
    };
    for (const DoublePart& entry : doubles) {
        // When writing, parts that are not held leave no attribute behind. When reading, every
        // entry is tried, whatever is held so far.
        if (writing && !(parts & entry.part)) continue;
        // Works on a copy because the call is given 0.0 as its default; the field and the part bit
        // change only once the call reports success, so a missing "fov" leaves the held value
        // alone.
        double value = *entry.field;
        if (stream->SerialiseDouble(entry.name, &value, 0.0)) {
            parts |= entry.part;
            *entry.field = value;
        }
    }
}

// Transfers the nested elements. Writing skips parts that are not held; reading looks for each one
// and sets its bit only if the element was found, so parts absent from the document stay as they
// were.
void ZtNvViewPoint::SerialiseContentsXML(ZtUXMLDOMStream* stream)
{
    const bool writing = stream->IsWriting() != 0;

    if (!writing || (parts & PART_CAMERA)) {
        if (camera.SerialiseXML(stream)) parts |= PART_CAMERA;
    }
    // The version test holds in both directions: a document below version 76 is written without
    // the viewer even if one is held, and a viewer element in such a document is not looked at.
    if (static_cast<int>(stream->GetVersion()) >= XML_VERSION_VIEWER) {
        if (!writing || (parts & PART_VIEWER)) {
            if (viewer.SerialiseXML(stream)) parts |= PART_VIEWER;
        }
    }
    if (!writing || (parts & PART_PRIMITIVES)) {
        if (SerialisePrimitivesXML(stream)) parts |= PART_PRIMITIVES;
    }
    if (!writing || (parts & PART_WORLD_UP_VECTOR)) {
        if (stream->BeginElement(L"up", 1)) {
            // The bit follows from the element being there, not from its content: if a coordinate
            // cannot be taken, the part still counts as held, with the refusal left to the
            // stream's count.
            parts |= PART_WORLD_UP_VECTOR;
            worldUpVector.SerialiseXML(stream);
        }
        stream->EndElement(L"up");
    }
    if (!writing || (parts & PART_TILT_LIMITS)) {
        // A "tilt" element with only one of the limits still makes the whole part held; the other
        // limit goes on with the value it had.
        if (stream->BeginElement(L"tilt", 1)) {
            parts |= PART_TILT_LIMITS;
            stream->SerialiseDouble(L"min", &tiltMin);
            stream->SerialiseDouble(L"max", &tiltMax);
        }
        stream->EndElement(L"tilt");
    }
}

// Stores the set of primitives as one boolean attribute per kind. The bits are spread over the
// flags before writing and gathered from them after reading, so a new kind needs just one more row
// in the table.
bool ZtNvViewPoint::SerialisePrimitivesXML(ZtUXMLDOMStream* stream)
{
    struct Flag
    {
        const wchar_t* name;
        unsigned int bit;
        bool value;
    };
    Flag flags[] = {
        {L"polygons", ZtLPrimitiveTypes::PRIMITIVE_POLYGONS, false},
        {L"lines", ZtLPrimitiveTypes::PRIMITIVE_LINES, false},
        {L"points", ZtLPrimitiveTypes::PRIMITIVE_POINTS, false},
        {L"snappoints", ZtLPrimitiveTypes::PRIMITIVE_SNAPPOINTS, false},
        {L"text", ZtLPrimitiveTypes::PRIMITIVE_TEXT, false},
    };
    const bool writing = stream->IsWriting() == 1;
    if (writing)
        for (Flag& flag : flags)
            flag.value = (static_cast<unsigned int>(primitives) & flag.bit) != 0;

    const bool found = stream->BeginElement(L"primitives", 1);
    for (Flag& flag : flags) stream->SerialiseBool(flag.name, &flag.value, false);
    stream->EndElement(L"primitives");

    if (!writing && found) {
        // The set is rebuilt from zero, not merged with the old one: a flag missing from a found
        // element counts as false. An element with only "polygons" and "text" true gives exactly
        // those two bits, whatever was set before.
        unsigned int bits = 0;
        for (const Flag& flag : flags)
            if (flag.value) bits |= flag.bit;
        primitives = static_cast<ZtLPrimitiveTypes::Enum>(bits);
    }
    return found;
}
