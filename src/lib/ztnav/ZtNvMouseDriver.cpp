#include "ztnav/ZtNvMouseDriver.h"

#include <cmath>

#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvInertia.h"
#include "ztnav/internal/ZtNvThreadLocal.h"
#include "ztnav/internal/ZtNvWalk.h"
#include "ztutil/ZtUComponent.h"

using namespace ZtNvDriverKit;

// ===========================================================================
// ZtNvDragMouseDriver
// ===========================================================================

ZtNvDragMouseDriver::ZtNvDragMouseDriver(Style style)
    : ZtNvBaseMouseDriver(style),
      lastTime()
{
}

ZtNvDragMouseDriver::~ZtNvDragMouseDriver() {}

void ZtNvDragMouseDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    MouseDrag(nav, nav->GetMousePosition(), time);
}

void ZtNvDragMouseDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvDragMouseDriver::End(ZtNvNavDriver*, double) {}

void ZtNvDragMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f&, double time)
{
    lastTime = PressMoment(time);
    RequestTimeEvent(nav);
}

void ZtNvDragMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    HeldStep(&lastTime, time, IsFinite(time) && IsFinite(pos),
             [&](double dt) { Drag(nav, pos, dt); });
    RequestTimeEvent(nav);
}

void ZtNvDragMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    CancelTimeEvent(nav);
    ReleaseStep(lastTime, time, IsFinite(time) && IsFinite(pos),
                [&](double dt) { Drag(nav, pos, dt); });
}

// ===========================================================================
// ZtNvRelMouseDriver
// ===========================================================================

ZtNvRelMouseDriver::ZtNvRelMouseDriver(Style style)
    : ZtNvDragMouseDriver(style),
      startPos()
{
}

ZtNvRelMouseDriver::~ZtNvRelMouseDriver() {}

void ZtNvRelMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvDragMouseDriver::MouseDown(nav, pos, time);
    startPos = pos;
}

void ZtNvRelMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double dt)
{
    // After a press at a non-finite position the first usable step takes
    // the press's place: it becomes the reference point and moves nothing.
    if (!IsFinite(startPos)) {
        startPos = pos;
        return;
    }
    RelDrag(nav, pos - startPos, dt);
}

// ===========================================================================
// ZtNvDeltaMouseDriver
// ===========================================================================

ZtNvDeltaMouseDriver::ZtNvDeltaMouseDriver(Style style)
    : ZtNvBaseMouseDriver(style),
      lastPos()
{
}

ZtNvDeltaMouseDriver::~ZtNvDeltaMouseDriver() {}

void ZtNvDeltaMouseDriver::TimeEvent(ZtNvNavDriver*, double) {}

void ZtNvDeltaMouseDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvDeltaMouseDriver::End(ZtNvNavDriver*, double) {}

void ZtNvDeltaMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double)
{
    lastPos = pos;
    // A press at a non-finite position is not begun; the first usable move
    // becomes the reference without moving the view.
    if (IsFinite(pos)) Begin(nav, pos);
}

void ZtNvDeltaMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (!IsFinite(time) || !IsFinite(pos)) return;
    if (IsFinite(lastPos))
        Drag(nav, pos);
    else
        Begin(nav, pos);
    lastPos = pos;
}

void ZtNvDeltaMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (!IsFinite(time) || !IsFinite(pos) || !IsFinite(lastPos)) return;
    Drag(nav, pos);
}

void ZtNvDeltaMouseDriver::Begin(ZtNvNavDriver*, const ZtLPos2f&) {}

const ZtLPos2f& ZtNvDeltaMouseDriver::GetLastPos() const { return lastPos; }

// ===========================================================================
// ZtNvAbsMouseDriver
// ===========================================================================

ZtNvAbsMouseDriver::ZtNvAbsMouseDriver(Style style)
    : ZtNvBaseMouseDriver(style),
      startPos(),
      startCamera()
{
}

ZtNvAbsMouseDriver::~ZtNvAbsMouseDriver() {}

void ZtNvAbsMouseDriver::TimeEvent(ZtNvNavDriver*, double) {}

void ZtNvAbsMouseDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvAbsMouseDriver::End(ZtNvNavDriver*, double) {}

void ZtNvAbsMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double)
{
    startPos = pos;
    startCamera = nav->GetViewPoint().GetCamera();
    // A press at a non-finite position is not begun; the first usable move
    // takes its place.
    if (IsFinite(pos)) Begin(nav, pos);
}

void ZtNvAbsMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (!IsFinite(time) || !IsFinite(pos)) return;
    if (!IsFinite(startPos)) {
        ZtNvAbsMouseDriver::MouseDown(nav, pos, time);
        return;
    }
    Drag(nav, pos);
}

void ZtNvAbsMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (IsFinite(time) && IsFinite(pos) && IsFinite(startPos)) Drag(nav, pos);
}

void ZtNvAbsMouseDriver::Begin(ZtNvNavDriver*, const ZtLPos2f&) {}

const ZtLPos2f& ZtNvAbsMouseDriver::GetStartPos() const { return startPos; }

const ZtNvCamera& ZtNvAbsMouseDriver::GetStartCamera() const { return startCamera; }

// ===========================================================================
// Relative drivers
// ===========================================================================

namespace {

// Signed square response of one displacement component over dt seconds.
double Response(double d, double dt) { return 16.0 * d * std::fabs(d) * dt; }

}  // namespace

ZtNvSwivelMouseDriver::ZtNvSwivelMouseDriver()
    : ZtNvRelMouseDriver(STYLE_SWIVEL)
{
}

ZtNvSwivelMouseDriver::~ZtNvSwivelMouseDriver() {}

ZtNvDriver* ZtNvSwivelMouseDriver::Clone() { return new ZtNvSwivelMouseDriver(); }

void ZtNvSwivelMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    const double t = Geared(nav, dt);
    EditScope edit(nav);
    nav->RotateLocalAngle(-nav->RequireAngularSpeed() * Response(d.x, t));
    nav->TiltLocalAngle(nav->RequireAngularSpeed() * Response(d.y, t));
}

ZtNvSwivelWorldMouseDriver::ZtNvSwivelWorldMouseDriver()
    : ZtNvRelMouseDriver(STYLE_SWIVEL_WORLD)
{
}

ZtNvSwivelWorldMouseDriver::~ZtNvSwivelWorldMouseDriver() {}

ZtNvDriver* ZtNvSwivelWorldMouseDriver::Clone() { return new ZtNvSwivelWorldMouseDriver(); }

void ZtNvSwivelWorldMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    const double t = Geared(nav, dt);
    EditScope edit(nav);
    nav->RotateWorldAngle(-nav->RequireAngularSpeed() * Response(d.x, t));
    // The speed form scales by the angular speed itself.
    nav->TiltWorld(Response(d.y, t));
}

ZtNvWalkMouseDriver::ZtNvWalkMouseDriver()
    : ZtNvRelMouseDriver(STYLE_WALK)
{
}

ZtNvWalkMouseDriver::~ZtNvWalkMouseDriver() {}

ZtNvDriver* ZtNvWalkMouseDriver::Clone() { return new ZtNvWalkMouseDriver(); }

void ZtNvWalkMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    const double t = Geared(nav, dt);
    EditScope edit(nav);
    ZtNvWalk walk(nav);
    nav->RotateWorldAngle(-nav->RequireAngularSpeed() * Response(d.x, t));
    nav->DollyWorldDist(nav->RequireLinearSpeed() * Response(d.y, t));
    // Gravity acts over the step's own seconds, whatever the gear.
    walk.Apply(dt);
}

void ZtNvWalkMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvRelMouseDriver::MouseUp(nav, pos, time);
    // Released in the air: the driver goes on as an animation until the
    // avatar lands.
    if (ZtNvWalk::Release(nav, time)) RequestTimeEvent(nav);
}

void ZtNvWalkMouseDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (nav->GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) {
        ZtNvRelMouseDriver::TimeEvent(nav, time);
        return;
    }
    if (ZtNvWalk::Fall(nav, time)) RequestTimeEvent(nav);
}

ZtNvFlyMouseDriver::ZtNvFlyMouseDriver()
    : ZtNvRelMouseDriver(STYLE_FLY)
{
}

ZtNvFlyMouseDriver::~ZtNvFlyMouseDriver() {}

ZtNvDriver* ZtNvFlyMouseDriver::Clone() { return new ZtNvFlyMouseDriver(); }

void ZtNvFlyMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    // Steering uses the plain step; only the forward motion is geared.
    EditScope edit(nav);
    nav->RotateLocalAngle(-nav->RequireAngularSpeed() * Response(d.x, dt));
    nav->TiltLocalAngle(nav->RequireAngularSpeed() * Response(d.y, dt));
    nav->DollyLocalDist(nav->RequireLinearSpeed() * Geared(nav, dt));
}

ZtNvRollFlyMouseDriver::ZtNvRollFlyMouseDriver()
    : ZtNvRelMouseDriver(STYLE_ROLL)
{
}

ZtNvRollFlyMouseDriver::~ZtNvRollFlyMouseDriver() {}

ZtNvDriver* ZtNvRollFlyMouseDriver::Clone() { return new ZtNvRollFlyMouseDriver(); }

void ZtNvRollFlyMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    EditScope edit(nav);
    nav->RollLocalAngle(-nav->RequireAngularSpeed() * Response(d.x, dt));
    nav->DollyLocalDist(nav->RequireLinearSpeed() * Geared(nav, dt));
}

ZtNvPanWorldMouseDriver::ZtNvPanWorldMouseDriver()
    : ZtNvRelMouseDriver(STYLE_PAN_WORLD)
{
}

ZtNvPanWorldMouseDriver::~ZtNvPanWorldMouseDriver() {}

ZtNvDriver* ZtNvPanWorldMouseDriver::Clone() { return new ZtNvPanWorldMouseDriver(); }

void ZtNvPanWorldMouseDriver::RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& d, double dt)
{
    const double t = Geared(nav, dt);
    EditScope edit(nav);
    nav->PanRightWorldDist(nav->RequireLinearSpeed() * Response(d.x, t));
    nav->PanUpWorldDist(nav->RequireLinearSpeed() * Response(d.y, t));
}

// ===========================================================================
// Absolute drivers
// ===========================================================================

namespace {

// Scene distance seen in a square a tenth of the view wide around p,
// clipped to the view; never nearer than the near plane.
double PickDistance(ZtNvNavDriver* nav, const ZtLPos2f& p)
{
    double x0 = p.x - 0.05, y0 = p.y - 0.05;
    double x1 = p.x + 0.05, y1 = p.y + 0.05;
    if (x0 < 0.0) x0 = 0.0;
    if (y0 < 0.0) y0 = 0.0;
    if (x1 > 1.0) x1 = 1.0;
    if (y1 > 1.0) y1 = 1.0;
    return nav->GetDistance(ZtLBox2f(x0, y0, x1, y1), 1, ZtNvNavBase::DISTANCE_AVERAGE);
}

// Camera-local (x, y) of the point at distance d on the ray through the
// view position p; p itself when the camera has no valid frustum.
ZtLPos2f ProjectToDistance(const ZtNvCamera& camera, const ZtLPos2f& p, double d)
{
    ZtLFrustum3f frustum;
    if (!camera.BaseFrustum(&frustum, 0.0)) return p;
    const ZtLPos3f q = frustum.ProjectPointToDist(p, d);
    return ZtLPos2f(q.x, q.y);
}

}  // namespace

ZtNvPanLocalMouseDriver::ZtNvPanLocalMouseDriver()
    : ZtNvAbsMouseDriver(STYLE_PAN_LOCAL),
      grabPoint(),
      grabDistance(0.0),
      pathPos(),
      pathTime(),
      pathFirst(0),
      pathCount(0),
      pathFromPress(0),
      halfLife(0.0),
      glideFrom(),
      glideVelocity(),
      releaseTime()
{
}

ZtNvPanLocalMouseDriver::~ZtNvPanLocalMouseDriver() {}

ZtNvDriver* ZtNvPanLocalMouseDriver::Clone() { return new ZtNvPanLocalMouseDriver(); }

void ZtNvPanLocalMouseDriver::Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    grabDistance = PickDistance(nav, pos);
    grabPoint = ProjectToDistance(GetStartCamera(), pos, grabDistance);
}

void ZtNvPanLocalMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    // The press camera's frustum is used, so that clip planes refitted
    // during the drag cannot shift the grabbed point.
    const ZtLPos2f p = ProjectToDistance(GetStartCamera(), pos, grabDistance);
    const ZtLVec2f d = p - grabPoint;
    EditScope edit(nav);
    edit.View()->EditCamera()->SetPosition(GetStartCamera().GetPosition());
    nav->PanRightLocalDist(-d.x);
    nav->PanUpLocalDist(-d.y);
}

void ZtNvPanLocalMouseDriver::AddPathPoint(const ZtLPos2f& pos, const ZtUTime& at)
{
    // Moments out of order count as the latest one, so that the path runs
    // forward in time.
    ZtUTime t = at;
    if (pathCount > 0) {
        const ZtUTime& latest = pathTime[(pathFirst + pathCount - 1) % kPathPoints];
        if (t < latest) t = latest;
    }
    if (pathCount == kPathPoints) {
        // Full: the oldest point goes, however recent it is (then the
        // velocity is measured over the span the path still covers).
        pathFirst = (pathFirst + 1) % kPathPoints;
        --pathCount;
        pathFromPress = 0;
    }
    const int slot = (pathFirst + pathCount) % kPathPoints;
    pathPos[slot] = pos;
    pathTime[slot] = t;
    ++pathCount;
    // Points older than the one at or before the latest moment less 0.1 s
    // are never read again.
    const ZtUTime horizon = t - 0.1;
    while (pathCount > 1 && pathTime[(pathFirst + 1) % kPathPoints] <= horizon) {
        pathFirst = (pathFirst + 1) % kPathPoints;
        --pathCount;
        pathFromPress = 0;
    }
}

ZtLPos2f ZtNvPanLocalMouseDriver::PathAt(const ZtUTime& at, double* span) const
{
    const ZtLPos2f& oldestPos = pathPos[pathFirst];
    const ZtUTime& oldestTime = pathTime[pathFirst];
    *span = 0.1;
    if (at <= oldestTime) {
        // Before the press the cursor was at the press position; a path cut
        // short by its size covers only its own span.
        if (!pathFromPress)
            *span = pathTime[(pathFirst + pathCount - 1) % kPathPoints] - oldestTime;
        return oldestPos;
    }
    for (int n = pathCount - 1; n > 0; --n) {
        const int i = (pathFirst + n - 1) % kPathPoints;
        const int j = (pathFirst + n) % kPathPoints;
        if (pathTime[i] <= at) {
            const double width = pathTime[j] - pathTime[i];
            const double w = width > 0.0 ? (at - pathTime[i]) / width : 1.0;
            return pathPos[i] + (pathPos[j] - pathPos[i]) * w;
        }
    }
    return oldestPos;
}

void ZtNvPanLocalMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvAbsMouseDriver::MouseDown(nav, pos, time);
    pathCount = 0;
    pathFirst = 0;
    pathFromPress = 1;
    if (IsFinite(pos)) AddPathPoint(pos, PressMoment(time));
}

void ZtNvPanLocalMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvAbsMouseDriver::MouseDrag(nav, pos, time);
    if (!IsFinite(time) || !IsFinite(pos)) return;
    // After a press at a position that is not finite this move took the
    // press's place and starts the path.
    if (pathCount == 0) pathFromPress = 1;
    AddPathPoint(pos, EventMoment(time));
}

void ZtNvPanLocalMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvAbsMouseDriver::MouseUp(nav, pos, time);
    const double h = nav->GetInertia();
    if (!(h > 0.0) || !IsFinite(time) || !IsFinite(pos) || pathCount == 0) return;
    const ZtUTime released = EventMoment(time);
    AddPathPoint(pos, released);
    double span = 0.0;
    const ZtLPos2f before = PathAt(released - 0.1, &span);
    // A release at the press moment, or a path cut short to nothing, gives
    // no velocity.
    if (!(span > 0.0)) return;
    const ZtLVec2f v = (pos - before) * (1.0 / span);
    // The velocity in view widths: a view height is 1 / aspect of them.
    const double external = nav->GetExternalAspectRatio();
    const double aspect =
        external > 0.0 ? external : nav->GetViewPoint().GetRenderCamera().GetAspectRatio();
    if (!(aspect > 0.0) || !IsFinite(aspect)) return;
    const double speed = std::hypot(v.x, v.y / aspect);
    if (!(speed > 0.05) || !IsFinite(speed)) return;
    halfLife = h;
    glideFrom = pos;
    glideVelocity = v;
    releaseTime = released;
    RequestTimeEvent(nav);
}

void ZtNvPanLocalMouseDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (nav->GetDriverState() != ZtNvNavDriver::STATE_ANIMATING || !(halfLife > 0.0)) return;
    if (!IsFinite(time)) {
        RequestTimeEvent(nav);
        return;
    }
    // The cursor the grabbed point follows, where the decaying velocity has
    // carried it by this moment; the pan is set from the press as for a
    // move.
    const double left = ZtNvInertia::Left(EventMoment(time) - releaseTime, halfLife);
    Drag(nav, glideFrom + glideVelocity * ZtNvInertia::Reach(left, halfLife));
    if (!(left < ZtNvInertia::kRateEnd)) RequestTimeEvent(nav);
}

ZtNvPanWorldAbsMouseDriver::ZtNvPanWorldAbsMouseDriver()
    : ZtNvAbsMouseDriver(STYLE_PAN_LOCAL),
      grabPoint(),
      grabDistance(0.0)
{
}

ZtNvPanWorldAbsMouseDriver::~ZtNvPanWorldAbsMouseDriver() {}

ZtNvDriver* ZtNvPanWorldAbsMouseDriver::Clone() { return new ZtNvPanWorldAbsMouseDriver(); }

void ZtNvPanWorldAbsMouseDriver::Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    grabDistance = PickDistance(nav, pos);
    grabPoint = ProjectToDistance(GetStartCamera(), pos, grabDistance);
}

void ZtNvPanWorldAbsMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    const ZtLPos2f p = ProjectToDistance(GetStartCamera(), pos, grabDistance);
    const ZtLVec2f d = p - grabPoint;
    EditScope edit(nav);
    edit.View()->EditCamera()->SetPosition(GetStartCamera().GetPosition());
    nav->PanRightWorldDist(-d.x);
    nav->PanUpWorldDist(-d.y);
}

ZtNvDollyLocalMouseDriver::ZtNvDollyLocalMouseDriver()
    : ZtNvAbsMouseDriver(STYLE_DOLLY_LOCAL),
      focalPoint(),
      viewDir(),
      focalDistance(0.0)
{
}

ZtNvDollyLocalMouseDriver::~ZtNvDollyLocalMouseDriver() {}

ZtNvDriver* ZtNvDollyLocalMouseDriver::Clone() { return new ZtNvDollyLocalMouseDriver(); }

void ZtNvDollyLocalMouseDriver::Begin(ZtNvNavDriver* nav, const ZtLPos2f&)
{
    double f;
    {
        // The measurement runs in a cycle of its own, closed before the
        // camera is read.
        EditScope edit(nav);
        f = nav->RequireFocalDistance();
    }
    const ZtNvCamera& camera = nav->GetViewPoint().GetCamera();
    viewDir = ZtLUnitVec3f(camera.ViewDir());
    focalPoint = camera.GetPosition() + viewDir.GetVec() * f;
    // A zero distance could never be scaled away from zero.
    focalDistance = (f == 0.0) ? ZtLVec::GetResop() : f;
}

void ZtNvDollyLocalMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    const double dy = pos.y - GetStartPos().y;
    const double k = std::exp2(4.0 * dy);
    const double nf = k * focalDistance;
    const ZtNvCamera& start = GetStartCamera();
    // At the press height the press camera comes back exactly, whatever the
    // drag did before.
    const ZtLPos3f eye = (dy == 0.0) ? start.GetPosition() : focalPoint - viewDir.GetVec() * nf;
    const double height = (dy == 0.0) ? start.GetHeightField() : start.GetHeightField() * k;
    const int ortho =
        nav->GetViewPoint().GetCamera().GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    // A drag so far that the numbers overflow could only lose the scene:
    // it is refused before the view, or a host hook, ever sees the result.
    if (!IsFinite(nf) || !IsFinite(ZtLVec3f(eye)) || (ortho && !IsFinite(height))) return;

    // A tentative step: refused, it is taken back exactly (see EndStep).
    MarkStep(nav);
    EditScope edit(nav);
    ZtNvViewPoint* vp = edit.View();
    ZtNvCamera* camera = vp->EditCamera();
    camera->SetPosition(eye);
    if (ortho) camera->SetHeightField(height);
    vp->SetFocalDistance(nf);
    if (nav->IsAutoClipping()) AdjustClipPlanesNoEdit(nav);
    // Dollying so far out that the scene shrinks below a ten-thousandth of
    // the view is refused. The press state itself is never refused.
    EndStep(nav, dy == 0.0 || SceneStaysVisible(nav, *camera));
}

ZtNvRevDollyLocalMouseDriver::ZtNvRevDollyLocalMouseDriver() {}

ZtNvRevDollyLocalMouseDriver::~ZtNvRevDollyLocalMouseDriver() {}

ZtNvDriver* ZtNvRevDollyLocalMouseDriver::Clone() { return new ZtNvRevDollyLocalMouseDriver(); }

namespace {

// The vertical motion mirrored about the press height. Without a usable
// press the position passes unchanged, so that it can take the press's place.
ZtLPos2f Mirrored(const ZtLPos2f& pos, const ZtLPos2f& start)
{
    return IsFinite(start) ? ZtLPos2f(pos.x, 2.0 * start.y - pos.y) : pos;
}

}  // namespace

void ZtNvRevDollyLocalMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvDollyLocalMouseDriver::MouseDrag(nav, Mirrored(pos, GetStartPos()), time);
}

void ZtNvRevDollyLocalMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    ZtNvDollyLocalMouseDriver::MouseUp(nav, Mirrored(pos, GetStartPos()), time);
}

ZtNvRollLocalMouseDriver::ZtNvRollLocalMouseDriver()
    : ZtNvAbsMouseDriver(STYLE_ROLL)
{
}

ZtNvRollLocalMouseDriver::~ZtNvRollLocalMouseDriver() {}

ZtNvDriver* ZtNvRollLocalMouseDriver::Clone() { return new ZtNvRollLocalMouseDriver(); }

void ZtNvRollLocalMouseDriver::Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    const ZtLPos2f centre(0.5, 0.5);
    const ZtLUnitVec2f a(GetStartPos() - centre);
    if (a.IsZero()) return;
    const ZtLUnitVec2f b(pos - centre);
    if (b.IsZero()) return;
    const double angle = ZtLRotation2f(a, b).GetValue();
    EditScope edit(nav);
    edit.View()->EditCamera()->SetRotation(GetStartCamera().GetRotation());
    nav->RollLocalAngle(angle);
}

ZtNvZoomBoxMouseDriver::ZtNvZoomBoxMouseDriver()
    : ZtNvBaseMouseDriver(STYLE_ZOOM_BOX),
      startPos()
{
}

ZtNvZoomBoxMouseDriver::~ZtNvZoomBoxMouseDriver() {}

ZtNvDriver* ZtNvZoomBoxMouseDriver::Clone() { return new ZtNvZoomBoxMouseDriver(); }

void ZtNvZoomBoxMouseDriver::MouseDown(ZtNvNavDriver*, const ZtLPos2f& pos, double)
{
    startPos = pos;
}

void ZtNvZoomBoxMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    // Without a usable press or release there is no rectangle to frame.
    if (!IsFinite(time) || !IsFinite(pos) || !IsFinite(startPos)) return;
    ZtLBox2f box(pos, pos);
    box.ExtendBy(startPos);
    EditScope edit(nav);
    ZtNvViewPoint* vp = edit.View();
    if (pos.x != startPos.x || pos.y != startPos.y) {
        const double d = nav->GetDistance(box, 1, ZtNvNavBase::DISTANCE_AVERAGE);
        ZtNvCamera framed = vp->GetCamera();
        framed.ViewAll(box, d, d, nav->GetExternalAspectRatio());
        // A rectangle reaching so far outside the view that framing it
        // overflows leaves the view as it was (the camera refuses such a
        // framing; the checks keep the view safe whatever it does).
        if (framed != vp->GetCamera() && IsFinite(ZtLVec3f(framed.GetPosition())) &&
            IsFinite(framed.GetHeightField())) {
            *vp->EditCamera() = framed;
            vp->RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        }
    }
}

// ===========================================================================
// ZtNvAnimatedOrbitMouseDriver
// ===========================================================================

ZtNvAnimatedOrbitMouseDriver::ZtNvAnimatedOrbitMouseDriver(Style style)
    : ZtNvBaseMouseDriver(style),
      sampleAngle{0.0, 0.0},
      sampleTime{0.0, 0.0},
      sampleCount(0),
      sampleIndex(0),
      angularVelocity(0.0),
      lastTime(),
      axis(),
      pickedCentre(),
      pickedCentreSet(0),
      halfLife(0.0),
      releaseTime(),
      spunAngle(0.0)
{
}

ZtNvAnimatedOrbitMouseDriver::~ZtNvAnimatedOrbitMouseDriver() {}

namespace {

// What a CalcAxisAngle that knows the sine of half its angle without
// trigonometry (the trackball: its chord over its diameter) leaves for the
// orbit step that asked it: the driver, the angle it returns and
// sin(|angle| / 2). The step builds its turn from the sine when the angle it
// receives still has that magnitude (a subclass may negate it). The step
// clears the note before it asks; steps run one at a time on a thread.
struct StepHalfAngle
{
    const ZtNvAnimatedOrbitMouseDriver* driver = nullptr;
    double angle = 0.0;
    double sineOfHalf = 0.0;
};
ZTNAV_THREAD_LOCAL StepHalfAngle t_stepHalfAngle;

}  // namespace

void ZtNvAnimatedOrbitMouseDriver::CorrectCamera(ZtNvNavDriver*) {}

double ZtNvAnimatedOrbitMouseDriver::OrbitStep(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    EditScope edit(nav);
    ZtLVec3f ax;
    StepHalfAngle& half = t_stepHalfAngle;
    half.driver = nullptr;
    double a = CalcAxisAngle(nav, pos, &ax);
    if (!IsFinite(a) || !IsFinite(ax)) a = 0.0;
    if (a != 0.0) {
        if (half.driver == this && std::fabs(a) == std::fabs(half.angle) &&
            half.sineOfHalf >= 0.0 && half.sineOfHalf <= 1.0) {
            // sin(a / 2) and cos(a / 2) from the sine the calculation knew.
            const double s = half.sineOfHalf;
            OrbitVecAxisHalfAngle(nav, ax, a, a < 0.0 ? -s : s, std::sqrt((1.0 - s) * (1.0 + s)));
        } else {
            OrbitVecAxisAngle(nav, ax, a);
        }
        CorrectCamera(nav);
        axis = ax;
    }
    return a;
}

void ZtNvAnimatedOrbitMouseDriver::MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    lastTime = PressMoment(time);
    sampleCount = 0;
    sampleIndex = 0;
    // The scene point under the press, when the engine asks for one, is the
    // centre of the whole gesture; without a hit the orbits turn about the
    // focal point.
    ZtLPos3f picked;
    if (nav->IsPickOrbitCentre() && nav->PickPoint(pos, &picked)) {
        nav->SetOrbitCentre(picked);
        pickedCentre = picked;
        pickedCentreSet = 1;
    }
    Begin(nav, pos);
}

void ZtNvAnimatedOrbitMouseDriver::End(ZtNvNavDriver* nav, double)
{
    if (!pickedCentreSet) return;
    pickedCentreSet = 0;
    // A centre that the host or another gesture has set since is not this
    // driver's to clear.
    ZtLPos3f centre;
    if (!nav->GetOrbitCentre(&centre) || !(centre.x == pickedCentre.x) ||
        !(centre.y == pickedCentre.y) || !(centre.z == pickedCentre.z))
        return;
    // Cleared first, so that a host told of the new focal distance no longer
    // sees a centre.
    nav->ClearOrbitCentre();
    const ZtNvCamera& camera = nav->GetViewPoint().GetCamera();
    const double depth = (centre - camera.GetPosition()).Dot(camera.ViewDir().GetNormalized());
    if (!(depth > 0.0) || !IsFinite(depth)) return;
    EditScope edit(nav);
    edit.View()->SetFocalDistance(depth);
}

void ZtNvAnimatedOrbitMouseDriver::MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (!IsFinite(time) || !IsFinite(pos)) return;
    const double a = OrbitStep(nav, pos);
    // The step's duration is measured after its motion.
    sampleTime[sampleIndex] = Advance(&lastTime, time);
    sampleAngle[sampleIndex] = a;
    sampleIndex = (sampleIndex + 1) % 2;
    if (sampleCount < 2) ++sampleCount;
}

void ZtNvAnimatedOrbitMouseDriver::MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time)
{
    if (!IsFinite(time) || !IsFinite(pos)) return;
    const ZtUTime released = EventMoment(time);
    const double dt = released - lastTime;
    const double a = OrbitStep(nav, pos);
    double still = (a != 0.0) ? 0.0 : dt;
    double sumA = a;
    double sumT = dt;
    for (int n = 0, i = sampleIndex; n < sampleCount; ++n) {
        i = (i + 1) % 2;  // newest first: the slot before sampleIndex
        sumA += sampleAngle[i];
        sumT += sampleTime[i];
        if (sampleAngle[i] == 0.0) still += sampleTime[i];
    }
    angularVelocity = (sumT > 0.0) ? sumA / sumT : 0.0;
    if (sumT * 0.5 > still && std::fabs(angularVelocity) > 0.1) {
        // The half-life at the release holds for the whole spin.
        halfLife = nav->GetInertia();
        releaseTime = released;
        spunAngle = 0.0;
        RequestTimeEvent(nav);
    }
}

void ZtNvAnimatedOrbitMouseDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (nav->GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) return;
    if (halfLife > 0.0) {
        if (IsFinite(time) && !DecayingSpinStep(nav, time)) return;
        RequestTimeEvent(nav);
        return;
    }
    if (IsFinite(time)) {
        const double angle = Advance(&lastTime, time) * angularVelocity;
        EditScope edit(nav);
        OrbitVecAxisAngle(nav, axis, angle);
        CorrectCamera(nav);
    }
    RequestTimeEvent(nav);
}

bool ZtNvAnimatedOrbitMouseDriver::DecayingSpinStep(ZtNvNavDriver* nav, double time)
{
    // The angle reached at a moment is a function of the moment alone: at
    // the release rate from the last drag (lastTime, which the release does
    // not move) to the release, then the integral of the decaying rate. Each
    // event turns by what it adds to the angle reached at the one before.
    // Every turn is about the same axis and centre, so the turns commute
    // and the view depends only on their sum; the orbit-world roll removal
    // depends only on the view direction, which the roll does not change.
    const ZtUTime now = EventMoment(time);
    const double s = now - releaseTime;
    const double left = ZtNvInertia::Left(s, halfLife);
    const double seconds =
        s > 0.0 ? (releaseTime - lastTime) + ZtNvInertia::Reach(left, halfLife) : now - lastTime;
    const double reached = angularVelocity * seconds;
    const double angle = reached - spunAngle;
    spunAngle = reached;
    {
        EditScope edit(nav);
        OrbitVecAxisAngle(nav, axis, angle);
        CorrectCamera(nav);
    }
    return !(left < ZtNvInertia::kRateEnd);
}

// ===========================================================================
// ZtNvExamineMouseDriver
// ===========================================================================

namespace {

// Point of the trackball (a sphere of radius 0.4 centred in the view) under
// the view position p; outside the silhouette, the point on the plane z = 0.
ZtLPos3f TrackballPoint(const ZtLPos2f& p)
{
    const double x = p.x - 0.5;
    const double y = p.y - 0.5;
    const double r2 = 0.4 * 0.4;
    const double d2 = x * x + y * y;
    return ZtLPos3f(x, y, d2 < r2 ? std::sqrt(r2 - d2) : 0.0);
}

// Arc angle for a chord ratio s (sine of half the angle).
double ArcAngle(double s) { return s >= 1.0 ? kPi : 2.0 * std::asin(s); }

}  // namespace

ZtNvExamineMouseDriver::ZtNvExamineMouseDriver()
    : ZtNvAnimatedOrbitMouseDriver(STYLE_EXAMINE),
      lastPoint(),
      lastDir()
{
}

ZtNvExamineMouseDriver::ZtNvExamineMouseDriver(Style style)
    : ZtNvAnimatedOrbitMouseDriver(style),
      lastPoint(),
      lastDir()
{
}

ZtNvExamineMouseDriver::~ZtNvExamineMouseDriver() {}

ZtNvDriver* ZtNvExamineMouseDriver::Clone() { return new ZtNvExamineMouseDriver(); }

void ZtNvExamineMouseDriver::Begin(ZtNvNavDriver*, const ZtLPos2f& pos)
{
    lastPoint = TrackballPoint(pos);
    lastDir = ZtLVec3f(lastPoint).GetNormalized();
}

double ZtNvExamineMouseDriver::CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos,
                                             ZtLVec3f* axisOut)
{
    const ZtLPos3f c = TrackballPoint(pos);
    const ZtLVec3f d = c - lastPoint;
    const double length = d.StableLength();
    const double s = length * 1.25;  // half the chord over the radius 0.4
    // Motion too small to measure accumulates until it is not.
    if (s < ZtLVec::GetResop()) return 0.0;
    const double angle = ArcAngle(s);

    // A point on the sphere is 0.4 from the centre: its direction needs no
    // length taken.
    const ZtLVec3f n =
        c.z > 0.0 ? ZtLVec3f(c.x * 2.5, c.y * 2.5, c.z * 2.5) : ZtLVec3f(c).GetNormalized();
    ZtLVec3f ax = lastDir.Cross(n).GetNormalized();
    if (c.z == 0.0 && lastPoint.z == 0.0) {
        // Both points outside the silhouette: the plain cross product would
        // turn about the line of sight. A drag running nearly along the
        // radius tumbles about an axis in the view plane instead.
        const ZtLVec3f w = (ZtLVec3f(lastPoint).Length2() > ZtLVec3f(c).Length2()) ? -n : n;
        if (d.GetNormalized().Dot(w) > 0.9) ax = ZtLVec3f(0.0, 0.0, 1.0).Cross(w).GetNormalized();
    }
    // A jump straight through the centre has no defined axis; it is not
    // measured, and the next move starts from the same point.
    if (ax.IsZero()) return 0.0;

    const ZtLMatrix3f m(nav->GetViewPoint().GetCamera().GetRotation());
    lastPoint = c;
    lastDir = n;
    *axisOut = ax * m;
    // The angle is 2 asin(s) (a half turn from s = 1 on): the step needs
    // no sine or cosine of it.
    StepHalfAngle& half = t_stepHalfAngle;
    half.driver = this;
    half.angle = -angle;
    half.sineOfHalf = s >= 1.0 ? 1.0 : s;
    return -angle;
}

// ===========================================================================
// ZtNvOrbitWorldMouseDriver
// ===========================================================================

ZtNvOrbitWorldMouseDriver::ZtNvOrbitWorldMouseDriver()
    : ZtNvExamineMouseDriver(STYLE_ORBIT_WORLD),
      reversed(0)
{
}

ZtNvOrbitWorldMouseDriver::~ZtNvOrbitWorldMouseDriver() {}

ZtNvDriver* ZtNvOrbitWorldMouseDriver::Clone() { return new ZtNvOrbitWorldMouseDriver(); }

void ZtNvOrbitWorldMouseDriver::Start(ZtNvNavDriver*, double) { reversed = 1; }

double ZtNvOrbitWorldMouseDriver::CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos,
                                                ZtLVec3f* axisOut)
{
    // Every orbit step measures its angle first, inside its edit cycle and
    // before the camera turns: the step is marked here, so that
    // CorrectCamera can take it back.
    MarkStep(nav);
    const double angle = ZtNvExamineMouseDriver::CalcAxisAngle(nav, pos, axisOut);
    return reversed ? -angle : angle;
}

void ZtNvOrbitWorldMouseDriver::CorrectCamera(ZtNvNavDriver* nav)
{
    if (nav->GetDriverState() == ZtNvNavDriver::STATE_ACTIVE) {
        // A view without its own world-up vector is measured against the
        // one the engine would supply.
        const ZtNvViewPoint& view = nav->GetViewPoint();
        const ZtLVec3f& up = view.HasPart(ZtNvViewPoint::PART_WORLD_UP_VECTOR)
                                 ? view.GetWorldUpVector().GetVec()
                                 : nav->GetDefaultWorldUpVector().GetVec();
        // A step that turned the camera upside down is taken back: the view
        // is as it was before the step (no part is filled in from the
        // defaults), and changes the host made in an edit cycle it holds
        // open around the drag are kept.
        const int upright = !(view.GetCamera().UpVector().Dot(up) < 0.0);
        EndStep(nav, upright);
        if (!upright) return;
    }
    RemoveRollFittedNoEdit(nav);
}

// ===========================================================================
// ZtNvTurntableMouseDriver
// ===========================================================================

namespace {

// Point on a circle of radius 0.5 in the view's horizontal plane under the
// view's x; the vertical position is not used.
ZtLPos3f CirclePoint(const ZtLPos2f& p)
{
    const double x = p.x - 0.5;
    return ZtLPos3f(x, 0.0, (x > -0.5 && x < 0.5) ? std::sqrt(0.25 - x * x) : 0.0);
}

}  // namespace

ZtNvTurntableMouseDriver::ZtNvTurntableMouseDriver()
    : ZtNvAnimatedOrbitMouseDriver(STYLE_TURNTABLE),
      lastPoint()
{
}

ZtNvTurntableMouseDriver::~ZtNvTurntableMouseDriver() {}

ZtNvDriver* ZtNvTurntableMouseDriver::Clone() { return new ZtNvTurntableMouseDriver(); }

void ZtNvTurntableMouseDriver::Begin(ZtNvNavDriver*, const ZtLPos2f& pos)
{
    lastPoint = CirclePoint(pos);
}

double ZtNvTurntableMouseDriver::CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos,
                                               ZtLVec3f* axisOut)
{
    const ZtLPos3f c = CirclePoint(pos);
    // The chord over the diameter: the sine of half the arc.
    const double s = (c - lastPoint).Length();
    if (s < ZtLVec::GetResop()) return 0.0;
    double angle = ArcAngle(s);
    if (lastPoint.x > c.x) angle = -angle;
    lastPoint = c;
    *axisOut = nav->RequireWorldUpVector().GetVec();
    return -angle;
}

// ===========================================================================
// ZtNvMouseDriver
// ===========================================================================

namespace {
ZtUComponent s_component;
}

ZtNvMouseDriver::ZtNvMouseDriver() {}

ZtNvMouseDriver& ZtNvMouseDriver::operator=(const ZtNvMouseDriver&) { return *this; }

ZtNvSwivelMouseDriver* ZtNvMouseDriver::GetSwivelDriver()
{
    return Prototype([] { return new ZtNvSwivelMouseDriver(); });
}
ZtNvSwivelWorldMouseDriver* ZtNvMouseDriver::GetSwivelWorldDriver()
{
    return Prototype([] { return new ZtNvSwivelWorldMouseDriver(); });
}
ZtNvWalkMouseDriver* ZtNvMouseDriver::GetWalkDriver()
{
    return Prototype([] { return new ZtNvWalkMouseDriver(); });
}
ZtNvFlyMouseDriver* ZtNvMouseDriver::GetFlyDriver()
{
    return Prototype([] { return new ZtNvFlyMouseDriver(); });
}
ZtNvRollFlyMouseDriver* ZtNvMouseDriver::GetRollFlyDriver()
{
    return Prototype([] { return new ZtNvRollFlyMouseDriver(); });
}
ZtNvPanWorldMouseDriver* ZtNvMouseDriver::GetPanWorldDriver()
{
    return Prototype([] { return new ZtNvPanWorldMouseDriver(); });
}
ZtNvPanWorldAbsMouseDriver* ZtNvMouseDriver::GetPanWorldAbsDriver()
{
    return Prototype([] { return new ZtNvPanWorldAbsMouseDriver(); });
}
ZtNvExamineMouseDriver* ZtNvMouseDriver::GetExamineDriver()
{
    return Prototype([] { return new ZtNvExamineMouseDriver(); });
}
ZtNvOrbitWorldMouseDriver* ZtNvMouseDriver::GetOrbitWorldDriver()
{
    return Prototype([] { return new ZtNvOrbitWorldMouseDriver(); });
}
ZtNvTurntableMouseDriver* ZtNvMouseDriver::GetTurntableDriver()
{
    return Prototype([] { return new ZtNvTurntableMouseDriver(); });
}
ZtNvPanLocalMouseDriver* ZtNvMouseDriver::GetPanLocalDriver()
{
    return Prototype([] { return new ZtNvPanLocalMouseDriver(); });
}
ZtNvDollyLocalMouseDriver* ZtNvMouseDriver::GetDollyLocalDriver()
{
    return Prototype([] { return new ZtNvDollyLocalMouseDriver(); });
}
ZtNvRevDollyLocalMouseDriver* ZtNvMouseDriver::GetRevDollyLocalDriver()
{
    return Prototype([] { return new ZtNvRevDollyLocalMouseDriver(); });
}
ZtNvZoomBoxMouseDriver* ZtNvMouseDriver::GetZoomBoxDriver()
{
    return Prototype([] { return new ZtNvZoomBoxMouseDriver(); });
}
ZtNvRollLocalMouseDriver* ZtNvMouseDriver::GetRollLocalDriver()
{
    return Prototype([] { return new ZtNvRollLocalMouseDriver(); });
}
ZtNvDollyToCursorMouseDriver* ZtNvMouseDriver::GetDollyToCursorDriver()
{
    return Prototype([] { return new ZtNvDollyToCursorMouseDriver(); });
}

void ZtNvMouseDriver::Initialise()
{
    if (s_component.Initialise("ZtNvMouseDriver", "src/lib/ztnav/ZtNvMouseDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvMouseDriver::Terminate()
{
    if (s_component.Terminate()) ZtNvNavDriver::Terminate();
}

int ZtNvMouseDriver::IsInitialised() { return s_component.IsInitialised(); }
