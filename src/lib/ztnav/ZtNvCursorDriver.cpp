// The drivers that zoom towards the scene point under the cursor: the wheel
// step and the absolute mouse drag, which share the target and the step.
#include <cfloat>
#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvInertia.h"
#include "ztnav/internal/ZtNvZoomStep.h"

using namespace ZtNvDriverKit;
using namespace ZtNvZoomStep;

namespace {

// The target of a zoom to the cursor at the screen position `pos`: the
// scene point picked there, else the point where the ray of the rendered
// picture through `pos` meets the focal plane. That plane passes through the
// focal point (the eye camera's, at the focal distance f) perpendicular to
// the rendered view direction, so that the ray always reaches it in
// orthographic. False when there is no such point: no ray, or in
// perspective a plane that the ray does not reach in front of the camera.
bool CursorTarget(const ZtNvNavDriver* nav, const ZtLPos2f& pos, double f, ZtLPos3f* target)
{
    if (nav->PickPoint(pos, target)) return true;
    ZtLPos3f origin;
    ZtLUnitVec3f direction;
    nav->ScreenRay(pos, &origin, &direction);
    if (direction.IsZero()) return false;
    const ZtNvViewPoint& vp = nav->GetViewPoint();
    const ZtNvCamera& eye = vp.GetCamera();
    const ZtLPos3f focalPoint = eye.GetPosition() + eye.ViewDir().GetNormalized() * f;
    const ZtLVec3f normal = vp.GetRenderCamera().ViewDir().GetNormalized();
    const double along = direction.Dot(normal);
    const double t = (focalPoint - origin).Dot(normal) / along;
    const ZtLPos3f point = origin + direction.GetVec() * t;
    if (!IsFinite(point)) return false;
    if (eye.GetProjection() != ZtNvCamera::PROJECTION_ORTHO && !(t > 0.0)) return false;
    *target = point;
    return true;
}

}  // namespace

// ===========================================================================
// ZtNvDollyToCursorWheelDriver
// ===========================================================================

ZtNvDollyToCursorWheelDriver::ZtNvDollyToCursorWheelDriver()
    : ZtNvBaseWheelDriver(STYLE_DOLLY_TO_CURSOR)
{
}

ZtNvDollyToCursorWheelDriver::ZtNvDollyToCursorWheelDriver(
    const ZtNvDollyToCursorWheelDriver& other) = default;

ZtNvDollyToCursorWheelDriver&
ZtNvDollyToCursorWheelDriver::operator=(const ZtNvDollyToCursorWheelDriver& other) = default;

ZtNvDollyToCursorWheelDriver::~ZtNvDollyToCursorWheelDriver() {}

ZtNvDriver* ZtNvDollyToCursorWheelDriver::Clone() { return new ZtNvDollyToCursorWheelDriver(); }

void ZtNvDollyToCursorWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta,
                                             double time)
{
    if (!nav || !IsFinite(delta) || !IsFinite(time) || !IsFinite(pos)) return;
    // The step taken at once.
    const auto step = [&] {
        const double k = std::exp2(-2.0 * Geared(nav, delta));

        // A tentative step, as the zoom towards the focal point: refused, it is
        // taken back, and a focal distance the view did not hold is removed
        // again.
        MarkStep(nav, 1);
        EditScope edit(nav);
        const double f = nav->RequireFocalDistance();
        ZtNvViewPoint* vp = edit.View();
        ZtLPos3f target;
        double applied = 1.0;
        StepResult result = STEP_UNUSABLE;
        if (CursorTarget(nav, pos, f, &target)) {
            // The camera the step scales: the eye's own in first person, else
            // the camera behind the avatar, which the eye then follows.
            if (RendersFromBehind(*vp)) {
                ZtNvCamera render = vp->GetRenderCamera();
                result = ZoomStep(nav, &render, target, k, &applied);
                if (result == STEP_MADE) vp->SetCameraFromRenderCamera(render);
            } else {
                result = ZoomStep(nav, vp->EditCamera(), target, k, &applied);
            }
        }
        const double nf = FocalAfter(vp->GetCamera(), f, applied);
        // No target, nothing to do, or numbers that overflow: the step changes
        // nothing (the measured focal distance included), and no host hook sees
        // it.
        if (result != STEP_MADE || !IsFinite(nf)) {
            EndStep(nav, 0);
            return;
        }
        vp->SetFocalDistance(nf);
        if (nav->IsAutoClipping()) AdjustClipPlanesNoEdit(nav);
        EndStep(nav, SceneStaysVisible(nav, vp->GetCamera()));
    };
    // Taken at once, or, with a half-life, approached over time.
    if (ZtNvInertiaKit::WheelStep(nav, this, -2.0 * Geared(nav, delta), time, step))
        RequestTimeEvent(nav);
}

void ZtNvDollyToCursorWheelDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (ZtNvInertiaKit::WheelApproachStep(nav, this, time)) RequestTimeEvent(nav);
}

// ===========================================================================
// ZtNvDollyToCursorMouseDriver
// ===========================================================================

ZtNvDollyToCursorMouseDriver::ZtNvDollyToCursorMouseDriver()
    : ZtNvAbsMouseDriver(STYLE_DOLLY_TO_CURSOR),
      target(),
      focalDistance(0.0),
      pressCamera(),
      pressRender(),
      hasTarget(0)
{
}

ZtNvDollyToCursorMouseDriver::~ZtNvDollyToCursorMouseDriver() {}

ZtNvDriver* ZtNvDollyToCursorMouseDriver::Clone() { return new ZtNvDollyToCursorMouseDriver(); }

void ZtNvDollyToCursorMouseDriver::Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    double f;
    {
        // The measurement runs in a cycle of its own, closed before the
        // cameras are read.
        EditScope edit(nav);
        f = nav->RequireFocalDistance();
    }
    const ZtNvViewPoint& vp = nav->GetViewPoint();
    focalDistance = f;
    pressCamera = vp.GetCamera();
    pressRender = vp.GetRenderCamera();
    hasTarget = CursorTarget(nav, pos, f, &target) ? 1 : 0;
}

void ZtNvDollyToCursorMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    if (!hasTarget) return;
    const double dy = pos.y - GetStartPos().y;
    ZtNvCamera render = pressRender;
    double applied = 1.0;
    StepResult result = STEP_AT_LEAST;
    if (dy != 0.0) result = ZoomStep(nav, &render, target, std::exp2(-4.0 * dy), &applied);
    // Numbers that overflow are refused before the view, or a host hook,
    // sees them: the view of the last position accepted stays.
    if (result == STEP_UNUSABLE || !IsFinite(FocalAfter(render, focalDistance, applied))) return;
    // The press height, and a step in from the minimum distance or nearer,
    // give the press view itself.
    const int press = result != STEP_MADE;

    // A tentative step: refused, the view of the last position accepted
    // stays (see EndStep).
    MarkStep(nav);
    EditScope edit(nav);
    ZtNvViewPoint* vp = edit.View();
    if (press) {
        *vp->EditCamera() = pressCamera;
        vp->SetFocalDistance(focalDistance);
    } else {
        vp->SetCameraFromRenderCamera(render);
        vp->SetFocalDistance(FocalAfter(render, focalDistance, applied));
    }
    if (nav->IsAutoClipping()) AdjustClipPlanesNoEdit(nav);
    EndStep(nav, press || SceneStaysVisible(nav, vp->GetCamera()));
}
