#include "ztnav/ZtNvViewPoint.h"

#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLVec.h"
#include "ztutil/ZtUComponent.h"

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
ZtNvViewer& ZtNvViewer::operator=(const ZtNvViewer& other) = default;
ZtNvViewer::~ZtNvViewer() = default;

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

int ZtNvViewer::operator!=(const ZtNvViewer& other) const
{
    return *this == other ? 0 : 1;
}

double ZtNvViewer::GetRadius() const { return radius; }
void ZtNvViewer::SetRadius(double value) { radius = value; }
double ZtNvViewer::GetHeight() const { return height; }
void ZtNvViewer::SetHeight(double value) { height = value; }
double ZtNvViewer::GetActualHeight() const { return actualHeight; }
void ZtNvViewer::SetActualHeight(double value) { actualHeight = value; }
double ZtNvViewer::GetEyeHeightOffset() const { return eyeHeightOffset; }
void ZtNvViewer::SetEyeHeightOffset(double value) { eyeHeightOffset = value; }
const ZtUString& ZtNvViewer::GetAvatar() const { return avatar; }
void ZtNvViewer::SetAvatar(const char* value) { avatar = value; }
ZtNvViewer::CameraMode ZtNvViewer::GetCameraMode() const { return cameraMode; }
void ZtNvViewer::SetCameraMode(CameraMode value) { cameraMode = value; }
double ZtNvViewer::GetFirstToThirdAngle() const { return firstToThirdAngle; }
void ZtNvViewer::SetFirstToThirdAngle(double value) { firstToThirdAngle = value; }
double ZtNvViewer::GetFirstToThirdDistance() const { return firstToThirdDistance; }
void ZtNvViewer::SetFirstToThirdDistance(double value) { firstToThirdDistance = value; }
double ZtNvViewer::GetFirstToThirdParam() const { return firstToThirdParam; }
void ZtNvViewer::SetFirstToThirdParam(double value) { firstToThirdParam = value; }
int ZtNvViewer::IsFirstToThirdCorrection() const { return firstToThirdCorrection; }
void ZtNvViewer::SetFirstToThirdCorrection(int value) { firstToThirdCorrection = value; }
int ZtNvViewer::IsCollisionDetection() const { return collisionDetection; }
void ZtNvViewer::SetCollisionDetection(int value) { collisionDetection = value; }
int ZtNvViewer::IsAutoCrouch() const { return autoCrouch; }
void ZtNvViewer::SetAutoCrouch(int value) { autoCrouch = value; }
int ZtNvViewer::IsGravity() const { return gravity; }
void ZtNvViewer::SetGravity(int value) { gravity = value; }
double ZtNvViewer::GetGravityValue() const { return gravityValue; }
void ZtNvViewer::SetGravityValue(double value) { gravityValue = value; }
double ZtNvViewer::GetTerminalVelocity() const { return terminalVelocity; }
void ZtNvViewer::SetTerminalVelocity(double value) { terminalVelocity = value; }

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
    return ZtLBox3f(-radius, eyeHeightOffset - actualHeight - radius, -radius,
                    radius, eyeHeightOffset, radius);
}

void ZtNvViewer::GetFirstToThirdTransform(ZtLTransform3f* transform) const
{
    if (!transform) return;
    const ZtLRotation3f pitch(ZtLVec3f(1.0, 0.0, 0.0), -firstToThirdAngle);
    transform->MakeRotation(pitch);
    const ZtLVec3f back(0.0, 0.0, firstToThirdDistance * firstToThirdParam);
    transform->TranslateRight(back * *transform);
}

// ============================================================================
// ZtNvViewPoint
// ============================================================================

namespace {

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
    ZtLVec3f scale;
    ZtLRotation3f scaleOrientation;
    ZtLRotation3f rotation;
    ZtLPos3f translation;
    t.Factor(&scale, &scaleOrientation, &rotation, &translation);
    camera->SetRotation(rotation);
    camera->SetPosition(translation);
}

}  // namespace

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

ZtNvViewPoint::ZtNvViewPoint(const ZtNvViewPoint& other) : ZtNvViewPoint()
{
    CopyFrom(other, PART_ALL);
}

ZtNvViewPoint& ZtNvViewPoint::operator=(const ZtNvViewPoint& other)
{
    if (this == &other) return *this;
    parts = 0;
    CopyFrom(other, PART_ALL);
    return *this;
}

ZtNvViewPoint::~ZtNvViewPoint() = default;

void ZtNvViewPoint::CopyFrom(const ZtNvViewPoint& source, unsigned int mask)
{
    const unsigned int c = source.parts & mask;
    parts = (parts & ~mask) | c;

    if (c & PART_CAMERA) camera = source.camera;
    if (c & PART_VIEWER) viewer = source.viewer;
    if (c & PART_WORLD_UP_VECTOR) worldUpVector = source.worldUpVector;
    if (c & PART_FOCAL_DISTANCE) focalDistance = source.focalDistance;
    if (c & PART_LINEAR_SPEED) linearSpeed = source.linearSpeed;
    if (c & PART_ANGULAR_SPEED) angularSpeed = source.angularSpeed;
    if (c & PART_TOOL) tool = source.tool;
    if (c & PART_TILT_LIMITS)
    {
        tiltMin = source.tiltMin;
        tiltMax = source.tiltMax;
    }
    if (c & PART_LIGHTING) lighting = source.lighting;
    if (c & PART_RENDER_STYLE) renderStyle = source.renderStyle;
    if (c & PART_PREFERRED_FOV) preferredFov = source.preferredFov;
    if (c & PART_PRIMITIVES) primitives = source.primitives;
}

int ZtNvViewPoint::Equals(const ZtNvViewPoint& other, unsigned int mask) const
{
    const unsigned int m = parts & mask;
    if ((other.parts & mask) != m) return 0;

    if ((m & PART_CAMERA) && camera != other.camera) return 0;
    if ((m & PART_VIEWER) && viewer != other.viewer) return 0;
    if (m & PART_WORLD_UP_VECTOR)
    {
        const ZtLVec3f& a = worldUpVector.GetVec();
        const ZtLVec3f& b = other.worldUpVector.GetVec();
        if (a.x != b.x || a.y != b.y || a.z != b.z) return 0;
    }
    if ((m & PART_FOCAL_DISTANCE) && focalDistance != other.focalDistance) return 0;
    if ((m & PART_LINEAR_SPEED) && linearSpeed != other.linearSpeed) return 0;
    if ((m & PART_ANGULAR_SPEED) && angularSpeed != other.angularSpeed) return 0;
    if ((m & PART_TOOL) && tool != other.tool) return 0;
    if ((m & PART_TILT_LIMITS) && (tiltMin != other.tiltMin || tiltMax != other.tiltMax)) return 0;
    if ((m & PART_LIGHTING) && lighting != other.lighting) return 0;
    if ((m & PART_RENDER_STYLE) && renderStyle != other.renderStyle) return 0;
    if ((m & PART_PREFERRED_FOV) && preferredFov != other.preferredFov) return 0;
    if ((m & PART_PRIMITIVES) && primitives != other.primitives) return 0;
    return 1;
}

int ZtNvViewPoint::operator==(const ZtNvViewPoint& other) const
{
    return Equals(other, PART_ALL);
}

int ZtNvViewPoint::operator!=(const ZtNvViewPoint& other) const
{
    return Equals(other, PART_ALL) ? 0 : 1;
}

unsigned int ZtNvViewPoint::GetParts() const { return parts; }
void ZtNvViewPoint::SetParts(unsigned int value) { parts = value; }
void ZtNvViewPoint::RemovePart(Parts part) { parts &= ~static_cast<unsigned int>(part); }
int ZtNvViewPoint::HasPart(Parts part) const { return static_cast<int>(parts & part); }

const ZtNvCamera& ZtNvViewPoint::GetCamera() const { return camera; }
ZtNvCamera* ZtNvViewPoint::EditCamera() { return &camera; }
void ZtNvViewPoint::SetCamera(const ZtNvCamera& value)
{
    camera = value;
    parts |= PART_CAMERA;
}
const ZtLPos3f& ZtNvViewPoint::GetPosition() const { return camera.GetPosition(); }
const ZtLRotation3f& ZtNvViewPoint::GetRotation() const { return camera.GetRotation(); }

const ZtNvViewer& ZtNvViewPoint::GetViewer() const { return viewer; }
ZtNvViewer* ZtNvViewPoint::EditViewer() { return &viewer; }
void ZtNvViewPoint::SetViewer(const ZtNvViewer& value)
{
    viewer = value;
    parts |= PART_VIEWER;
}

const ZtLUnitVec3f& ZtNvViewPoint::GetWorldUpVector() const { return worldUpVector; }
void ZtNvViewPoint::SetWorldUpVector(const ZtLUnitVec3f& value)
{
    worldUpVector = value;
    parts |= PART_WORLD_UP_VECTOR;
}

double ZtNvViewPoint::GetFocalDistance() const { return focalDistance; }
void ZtNvViewPoint::SetFocalDistance(double value)
{
    focalDistance = value;
    parts |= PART_FOCAL_DISTANCE;
}

double ZtNvViewPoint::GetLinearSpeed() const { return linearSpeed; }
void ZtNvViewPoint::SetLinearSpeed(double value)
{
    linearSpeed = value;
    parts |= PART_LINEAR_SPEED;
}

double ZtNvViewPoint::GetAngularSpeed() const { return angularSpeed; }
void ZtNvViewPoint::SetAngularSpeed(double value)
{
    angularSpeed = value;
    parts |= PART_ANGULAR_SPEED;
}

ZtNvTool::Tool ZtNvViewPoint::GetTool() const { return tool; }
void ZtNvViewPoint::SetTool(ZtNvTool::Tool value)
{
    tool = ToViewPointTool(value);
    parts |= PART_TOOL;
}

void ZtNvViewPoint::GetTiltLimits(double* min, double* max) const
{
    if (min) *min = tiltMin;
    if (max) *max = tiltMax;
}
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

ZtNvCamera ZtNvViewPoint::GetRenderCamera() const
{
    ZtNvCamera c(camera);
    if ((parts & PART_VIEWER) && viewer.GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD)
    {
        ZtLTransform3f f;
        viewer.GetFirstToThirdTransform(&f);
        f.MultRight(CameraToWorld(c));
        PlaceCamera(f, &c);
    }
    return c;
}

void ZtNvViewPoint::SetCameraFromRenderCamera(const ZtNvCamera& renderCamera)
{
    if ((parts & PART_VIEWER) && viewer.GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD)
    {
        ZtNvCamera c(renderCamera);
        ZtLTransform3f f;
        viewer.GetFirstToThirdTransform(&f);
        ZtLTransform3f t = CameraToWorld(c);
        t.MultLeft(f.Inverse());
        PlaceCamera(t, &c);
        camera = c;
    }
    else
    {
        camera = renderCamera;
    }
    parts |= PART_CAMERA;
}

void ZtNvViewPoint::NormalisePosition(const ZtLBox3f& box)
{
    if (!(parts & PART_CAMERA)) return;
    if (camera.GetProjection() != ZtNvCamera::PROJECTION_ORTHO) return;
    // Without a scene there is nothing to stand in front of.
    if (box.IsEmpty()) return;

    const double r2 = 0.25 * box.GetSize().Length2();
    const double d2 = box.GetCenter().Distance2(camera.GetPosition());
    if (d2 <= r2) return;

    const double nearDistance = camera.GetNear();
    const double farDistance = camera.GetFar();
    const double s = nearDistance - (farDistance - nearDistance) * 0.01;
    const double eps = ZtLVec::GetResop();
    if (!((s > 0.0 && nearDistance > eps) || (s < 0.0 && nearDistance < -eps))) return;

    *camera.EditPosition() += camera.ViewDir() * s;
    camera.SetNear(nearDistance - s);
    camera.SetFar(farDistance - s);

    if (parts & PART_FOCAL_DISTANCE)
    {
        const double f = focalDistance - s;
        if (f >= 0.0)
            focalDistance = f;
        else
            parts &= ~static_cast<unsigned int>(PART_FOCAL_DISTANCE);
    }
}

void ZtNvViewPoint::Transform(const ZtLTransform3f& transform)
{
    if (parts & PART_CAMERA) camera.Transform(transform);
    if (parts & PART_WORLD_UP_VECTOR)
        worldUpVector.SetUnitValue(worldUpVector.GetVec() * transform);

    if ((parts & (PART_VIEWER | PART_LINEAR_SPEED)) &&
        (transform.GetTraits() & (ZtLTransform3f::TRAIT_UNIFORM_SCALE | ZtLTransform3f::TRAIT_SCALE)))
    {
        ZtLVec3f s;
        ZtLMatrix3f scaleOrientation;
        ZtLMatrix3f rotation;
        ZtLVec3f translation;
        transform.Factor(&s, &scaleOrientation, &rotation, &translation);
        const double m = (s.y + s.x + s.z) / 3.0;
        if (parts & PART_LINEAR_SPEED) linearSpeed *= m;
        if (parts & PART_VIEWER) viewer.ScaleBy(m);
    }
}

ZtLBox3f ZtNvViewPoint::ViewerBoundingBox() const
{
    ZtLBox3f b;
    if (!(parts & PART_VIEWER))
    {
        b.MakeEmpty();
        return b;
    }
    b = viewer.BoundingBox();
    if (parts & PART_CAMERA)
    {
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
    if (!nearMode || !nearHint || !farMode || !farHint) return;
    if (!(parts & PART_VIEWER)) return;

    double limit;
    const ZtNvViewer::CameraMode mode = viewer.GetCameraMode();
    if (mode == ZtNvViewer::CAMERA_MODE_FIRST && viewer.IsCollisionDetection())
    {
        // The eye never comes closer than one radius to a surface.
        limit = viewer.GetRadius() * 0.5;
    }
    else if (mode == ZtNvViewer::CAMERA_MODE_THIRD)
    {
        // The avatar begins about d - radius in front of the render camera.
        const double d = viewer.GetFirstToThirdDistance() * viewer.GetFirstToThirdParam();
        const double halfRadius = viewer.GetRadius() * 0.5;
        limit = d - viewer.GetRadius();
        if (limit < halfRadius) limit = halfRadius;
        if (nearDistance && limit < *nearDistance) *nearDistance = limit;
        if (farDistance && d + viewer.GetHeight() > *farDistance) *farDistance = d + viewer.GetHeight();
    }
    else
    {
        return;
    }

    const bool adopt = *nearMode == ZtNvCamera::ADJUST_AUTO ||
                       (*nearMode == ZtNvCamera::ADJUST_CONSTRAINED && *nearHint > limit);
    if (!adopt) return;
    *nearHint = limit;
    *nearMode = ZtNvCamera::ADJUST_CONSTRAINED;

    if (*farMode != ZtNvCamera::ADJUST_AUTO && !(*nearHint < *farHint))
    {
        if (*farMode == ZtNvCamera::ADJUST_FIXED)
            *nearMode = ZtNvCamera::ADJUST_AUTO;
        else
            *farMode = ZtNvCamera::ADJUST_AUTO;
    }
}

void ZtNvViewPoint::AdjustClipPlanes(const ZtLBox3f& scene, ZtNvCamera::AdjustMode nearMode,
                                     double nearHint, ZtNvCamera::AdjustMode farMode,
                                     double farHint, double minZRatio)
{
    // The box form recomputes near and far from the box: no widening.
    ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, nullptr, nullptr);
    camera.AdjustClipPlanes(scene, nearMode, nearHint, farMode, farHint, minZRatio);
}

void ZtNvViewPoint::AdjustClipPlanes(ZtNvCamera::AdjustMode nearMode, double nearHint,
                                     ZtNvCamera::AdjustMode farMode, double farHint,
                                     double minZRatio)
{
    double nearDistance = camera.GetNear();
    double farDistance = camera.GetFar();
    ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, &nearDistance, &farDistance);
    camera.SetNear(nearDistance);
    camera.SetFar(farDistance);
    camera.AdjustClipPlanes(nearMode, nearHint, farMode, farHint, minZRatio);
}

void ZtNvViewPoint::Initialise()
{
    if (s_viewPointComponent.Initialise("ZtNvViewPoint", "src/lib/ztnav/ZtNvViewPoint"))
    {
        ZtNvCamera::Initialise();
        ZtUString::Initialise();
    }
}

void ZtNvViewPoint::Terminate()
{
    if (s_viewPointComponent.Terminate())
    {
        ZtNvCamera::Terminate();
        ZtUString::Terminate();
    }
}

int ZtNvViewPoint::IsInitialised()
{
    return s_viewPointComponent.IsInitialised();
}
