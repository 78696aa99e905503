// Animated transitions: the navigator's TransitionTo and its driver.
//
// The path. Let c0, c1 be the focal points of the start and the target, w0,
// w1 the view heights there (2 f tan(theta / 2) for a perspective view of
// vertical angle theta at focal distance f), u the distance travelled along
// the segment c0 -> c1 (u1 = |c1 - c0| in all) and w the view height on the
// way. Following van Wijk and Nuij, "Smooth and efficient zooming and
// panning" (2003), the view moves along the shortest path of the metric
//
//     ds^2 = (rho^2 du^2 + dw^2 / rho^2) / w^2
//
// in the half-plane w > 0. With x = rho^2 u this is rho^-2 times the
// hyperbolic metric (dx^2 + dw^2) / w^2, whose shortest paths are half
// circles centred on the axis w = 0, run through at unit hyperbolic speed
// tau = rho s + r0:
//
//     w(s) = R / cosh(tau),    rho^2 (u(s) - uc) = R tanh(tau).
//
// Fitting the ends, w(0) = w0, u(0) = 0, w(S) = w1, u(S) = u1, gives
// R = w0 cosh(r0) = w1 cosh(r1), uc = -w0 sinh(r0) / rho^2 and
// sinh(r_i) = -b_i with
//
//     b_i = (w1^2 - w0^2 + (-1)^i rho^4 u1^2) / (2 w_i rho^2 u1),  i = 0, 1,
//
// (indeed w0^2 (1 + b0^2) = w1^2 (1 + b1^2), and w1 b1 - w0 b0 = -rho^2 u1),
// so that
//
//     r_i = ln(-b_i + sqrt(b_i^2 + 1)) = -asinh(b_i),
//     S = (r1 - r0) / rho,
//     u(s) = (w0 / rho^2) (cosh(r0) tanh(rho s + r0) - sinh(r0)),
//     w(s) = w0 cosh(r0) / cosh(rho s + r0).
//
// asinh is used for r_i because -b + sqrt(b^2 + 1) cancels for a large b (a
// long pan). When the two centres (nearly) coincide, u1 < 1e-12 max(w0, w1),
// the half circle degenerates into the vertical line: a pure zoom,
// w(s) = w0 exp(k rho s) with k the sign of ln(w1 / w0) and
// S = |ln(w1 / w0)| / rho. A larger rho bends the path further out: a long
// pan zooms out first, so that both ends stay in sight for longer.
//
// The progress u in [0, 1] of a moment is eased, e = u^2 (3 - 2u), and the
// path parameter is s = e S. At the same e the orientation is the spherical
// linear interpolation between the two camera rotations (on the shortest
// arc: the target's quaternion is taken on the start's side) and the field
// of view theta(e) = theta0 + (theta1 - theta0) e. The eye is
// c(s) - dir f(s), f(s) = w(s) / (2 tan(theta(e) / 2)), dir the view direction
// of the interpolated rotation, and f(s) is the in-between view's focal
// distance.
#include <cmath>
#include <new>

#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUTime.h"

namespace {

using ZtNvNumbers::IsFinite;
using ZtNvNumbers::kPi;
using ZtNvNumbers::kQuarterPi;

// The screen box whose distance measures a missing focal distance (as the
// engine's RequireFocalDistance measures it).
const ZtLBox2f kCentralBox(0.45, 0.45, 0.55, 0.55);

// An angle a perspective view can have.
bool IsViewAngle(double a) { return a > 0.0 && a < kPi; }

// One end of the path: its focal point, the view height there and the
// vertical field of view, and the eye and angle of its perspective camera.
struct PathEnd
{
    ZtLPos3f centre;
    double width = 0.0;
    double fov = 0.0;
    double focal = 0.0;  // from the camera's own eye to the centre
    ZtLPos3f eye;        // perspective eye: centre - dir * width / (2 tan(fov / 2))
    double near = 0.0;
    double far = 0.0;
};

// The end of the path that `camera` with focal distance `f` stands for. A
// perspective camera is taken as it is. An orthographic one stands for its
// perspective equivalent of the same picture size at the focal distance:
// the focal distance clamped to the near distance (the near distance itself
// when that is not positive), the angle `preferredFov` (pi/4 when it is no
// view angle), the eye moved back along the view so that the height shows
// at that distance, the clip planes kept in place in the world.
PathEnd EndOf(const ZtNvCamera& camera, double f, double preferredFov)
{
    PathEnd end;
    const ZtLVec3f dir = camera.ViewDir();
    const double h = camera.GetHeightField();
    const double n = camera.GetNear();
    if (camera.GetProjection() == ZtNvCamera::PROJECTION_PERSP) {
        end.fov = h;
        end.centre = camera.GetPosition() + dir * f;
        end.width = 2.0 * f * std::tan(h * 0.5);
        end.focal = f;
        end.eye = camera.GetPosition();
        end.near = n;
        end.far = camera.GetFar();
        return end;
    }
    const double fov = IsViewAngle(preferredFov) ? preferredFov : kQuarterPi;
    double d = n;
    if (n > 0.0 && f > n) d = f;
    const double D = h / (2.0 * std::tan(fov * 0.5));
    const double shift = d - D;
    end.fov = fov;
    end.centre = camera.GetPosition() + dir * d;
    end.width = h;
    end.focal = d;
    end.eye = camera.GetPosition() + dir * shift;
    end.near = n - shift;
    end.far = camera.GetFar() - shift;
    return end;
}

double PreferredFovOf(const ZtNvViewPoint& vp)
{
    return vp.HasPart(ZtNvViewPoint::PART_PREFERRED_FOV) ? vp.GetPreferredFov() : 0.0;
}

// The quaternion of `r` made unit length into q (identity when it has no
// length or is not finite).
void UnitQuaternion(const ZtLRotation3f& r, double* q)
{
    const double* v = r.GetValue();
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
    if (!(len > 0.0) || !IsFinite(len)) {
        q[0] = q[1] = q[2] = 0.0;
        q[3] = 1.0;
        return;
    }
    for (int i = 0; i < 4; ++i) q[i] = v[i] / len;
}

}  // namespace

// ============================================================================
// ZtNvTransitionDriver
// ============================================================================

ZtNvTransitionDriver::ZtNvTransitionDriver()
    : ZtNvDriver(STYLE_FLY),
      hasPath(0),
      still(1),
      pureZoom(1),
      duration(0.0),
      rho(1.0),
      width0(0.0),
      r0(0.0),
      pathLength(0.0),
      zoomSign(1.0),
      fov0(0.0),
      fov1(0.0),
      quat0{0.0, 0.0, 0.0, 1.0},
      quat1{0.0, 0.0, 0.0, 1.0},
      arcAngle(0.0)
{
}

ZtNvTransitionDriver::~ZtNvTransitionDriver() {}

ZtNvDriver* ZtNvTransitionDriver::Clone() { return new ZtNvTransitionDriver(); }

void ZtNvTransitionDriver::SetUp(ZtNvNavDriver* nav, const ZtNvViewPoint& target, double seconds,
                                 double curvature)
{
    const ZtNvViewPoint& start = nav->GetViewPoint();
    startMoment = ZtUTime::GetTimeOfDay();
    duration = seconds;
    rho = curvature;

    // The start's focal distance; a missing one (or one that is not finite)
    // is measured as the engine measures it, without storing it: the view
    // does not change when a transition starts.
    double f0 = start.GetFocalDistance();
    if (!start.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) || !IsFinite(f0))
        f0 = nav->GetDistance(kCentralBox, 1, ZtNvNavBase::DISTANCE_AVERAGE);

    // The target's: a missing one is the depth of the scene box's centre
    // along its view (as ViewAll sets it), else the start's.
    const ZtNvCamera& targetCamera = target.GetCamera();
    double f1 = target.GetFocalDistance();
    if (!target.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) || !IsFinite(f1)) {
        f1 = f0;
        const ZtLBox3f& box = nav->GetBoundingBox();
        if (!box.IsEmpty()) {
            const ZtLVec3f n = targetCamera.ViewDir().GetNormalized();
            const double d =
                n.Dot(ZtLVec3f(box.GetCenter())) - n.Dot(ZtLVec3f(targetCamera.GetPosition()));
            if (IsFinite(d) && d > 0.0) f1 = d;
        }
    }

    const PathEnd a = EndOf(start.GetCamera(), f0, PreferredFovOf(start));
    const PathEnd b = EndOf(targetCamera, f1, PreferredFovOf(target));

    // The view the transition ends with: the target's parts over the start's
    // view, completed as SetViewPoint completes a view. A target without a
    // focal distance ends with the distance from its eye to the path's last
    // focal point.
    endView = start;
    endView.CopyFrom(target, target.GetParts());
    if (!target.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE)) endView.SetFocalDistance(b.focal);
    nav->InitViewPoint(&endView);

    camera0 = start.GetCamera();
    camera0.SetProjection(ZtNvCamera::PROJECTION_PERSP);
    camera0.SetPosition(a.eye);
    camera0.SetHeightField(a.fov);
    camera0.SetNear(a.near);
    camera0.SetFar(a.far);

    UnitQuaternion(start.GetCamera().GetRotation(), quat0);
    UnitQuaternion(targetCamera.GetRotation(), quat1);
    double dot = 0.0;
    for (int i = 0; i < 4; ++i) dot += quat0[i] * quat1[i];
    // q and -q are the same rotation: take the target's on the start's side,
    // so the turn is the shorter one.
    if (dot < 0.0) {
        for (int i = 0; i < 4; ++i) quat1[i] = -quat1[i];
        dot = -dot;
    }
    arcAngle = std::acos(dot < 1.0 ? dot : 1.0);

    centre0 = a.centre;
    width0 = a.width;
    fov0 = a.fov;
    fov1 = b.fov;
    const double w1 = b.width;
    const ZtLVec3f span = b.centre - a.centre;
    const double u1 = span.Length();

    // A path that cannot be computed (a width that is not positive, values
    // that are not finite) is not flown: the view stays and the end sets the
    // target.
    const bool usable = width0 > 0.0 && w1 > 0.0 && IsFinite(width0) && IsFinite(w1) &&
                        IsFinite(u1) && IsFinite(a.eye) && IsViewAngle(fov0) && IsViewAngle(fov1) &&
                        IsFinite(arcAngle);
    hasPath = 1;
    if (!usable) {
        still = 1;
        return;
    }
    const double wMax = width0 > w1 ? width0 : w1;
    if (u1 < 1e-12 * wMax) {
        pureZoom = 1;
        const double lnRatio = std::log(w1 / width0);
        zoomSign = lnRatio < 0.0 ? -1.0 : 1.0;
        pathLength = std::fabs(lnRatio) / rho;
        axis = ZtLVec3f(0.0, 0.0, 0.0);
        r0 = 0.0;
    } else {
        pureZoom = 0;
        axis = span * (1.0 / u1);
        const double rho2 = rho * rho;
        const double dw2 = w1 * w1 - width0 * width0;
        const double rho4u2 = rho2 * rho2 * u1 * u1;
        const double b0 = (dw2 + rho4u2) / (2.0 * width0 * rho2 * u1);
        const double b1 = (dw2 - rho4u2) / (2.0 * w1 * rho2 * u1);
        r0 = -std::asinh(b0);
        const double r1 = -std::asinh(b1);
        pathLength = (r1 - r0) / rho;
    }
    // A start that is already a perspective view of the target, seen along
    // a path of no length, does not move: its camera stays exactly as it is.
    still = pathLength == 0.0 && arcAngle == 0.0 && fov0 == fov1 &&
                    start.GetCamera().GetProjection() == ZtNvCamera::PROJECTION_PERSP
                ? 1
                : 0;
    if (!IsFinite(pathLength)) still = 1;
}

void ZtNvTransitionDriver::PoseAt(double e, ZtNvCamera* camera, double* focal) const
{
    const double s = e * pathLength;
    ZtLPos3f centre = centre0;
    double width;
    if (pureZoom) {
        width = width0 * std::exp(zoomSign * rho * s);
    } else {
        const double tau = rho * s + r0;
        const double k = width0 / (rho * rho);
        const double along = k * (std::cosh(r0) * std::tanh(tau) - std::sinh(r0));
        centre += axis * along;
        width = width0 * std::cosh(r0) / std::cosh(tau);
    }

    // Shortest-arc interpolation of the rotation; close quaternions are
    // blended linearly (the sine ratio would divide by nearly zero).
    double q[4];
    const double sinArc = std::sin(arcAngle);
    double k0 = 1.0 - e;
    double k1 = e;
    if (sinArc > 1e-9) {
        k0 = std::sin((1.0 - e) * arcAngle) / sinArc;
        k1 = std::sin(e * arcAngle) / sinArc;
    }
    double len2 = 0.0;
    for (int i = 0; i < 4; ++i) {
        q[i] = k0 * quat0[i] + k1 * quat1[i];
        len2 += q[i] * q[i];
    }
    const double len = std::sqrt(len2);
    for (int i = 0; i < 4; ++i) q[i] /= len;

    const double fov = fov0 + (fov1 - fov0) * e;
    const double f = width / (2.0 * std::tan(fov * 0.5));
    *camera = camera0;
    camera->SetRotation(ZtLRotation3f(q[0], q[1], q[2], q[3]));
    camera->SetHeightField(fov);
    camera->SetPosition(centre - camera->ViewDir() * f);
    *focal = f;
}

void ZtNvTransitionDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (!nav || !hasPath) return;
    const double u = (ZtNvDriverKit::EventMoment(time) - startMoment) / duration;
    if (!(u < 1.0)) {
        // The end: an exact copy of the target's parts, closed as
        // SetViewPoint closes (flag 1, clip planes fitted there). No further
        // time event: the dispatcher ends the transition.
        ZtNvViewPoint* view = nav->BeginEditing();
        *view = endView;
        nav->ClearOrbitCentre();
        nav->EndEditing(1);
        return;
    }
    if (!still) {
        const double p = u > 0.0 ? u : 0.0;
        const double e = p * p * (3.0 - 2.0 * p);
        ZtNvViewPoint* view = nav->BeginEditing();
        double focal = 0.0;
        PoseAt(e, view->EditCamera(), &focal);
        view->SetFocalDistance(focal);
        nav->EndEditing(0);
    }
    RequestTimeEvent(nav);
}

// ============================================================================
// ZtNvNavDriver: transitions
// ============================================================================

ZtNvDriver* ZtNvNavDriver::GetTransitionDriver()
{
    return ZtNvDriverKit::Prototype([] { return new ZtNvTransitionDriver(); });
}

void ZtNvNavDriver::SetTransitionRho(double rho)
{
    if (IsFinite(rho) && rho > 0.0) transitionRho = rho;
}

double ZtNvNavDriver::GetTransitionRho() const { return transitionRho; }

int ZtNvNavDriver::IsTransitioning() const { return driverType == DRIVER_TRANSITION ? 1 : 0; }

void ZtNvNavDriver::InterruptTransition(double time)
{
    if (driverType == DRIVER_TRANSITION) EndActiveDriver(time, 1);
}

int ZtNvNavDriver::TransitionTo(const ZtNvViewPoint& target, double duration)
{
    if (!IsFinite(duration) || duration < 0.0 || !target.HasPart(ZtNvViewPoint::PART_CAMERA))
        return 0;
    // From inside a driver's End nothing may start: the driver is going away.
    if (endingInstance) return 0;
    ZtNvDriver* prototype = GetTransitionDriver();
    // Without a timer the transition could never go on: the target is set
    // at once, as for a duration of 0 (and so when memory runs out).
    if (duration == 0.0 || !navTimeEventCB || !prototype) {
        SetViewPoint(target);
        return 1;
    }

    // Any active driver or transition ends first, and the view it leaves is
    // the start. An input event that the host's state callback sends while
    // it ends is dropped as re-entrant, as during any input event (nothing
    // may start underneath the transition); when TransitionTo itself runs
    // inside an input event, that event's guard decides as usual.
    if (currentDriver) {
        const int ownGuard = !inCall;
        if (ownGuard) inCall = 1;
        EndActiveDriver(0.0, 1);
        if (ownGuard) {
            inCall = 0;
            callReentered = 0;
        }
        // A transition the callback started itself (TransitionTo from
        // inside it) stands.
        if (currentDriver) return 1;
    }

    ZtNvTransitionDriver* instance = nullptr;
    try {
        instance = static_cast<ZtNvTransitionDriver*>(prototype->Clone());
        // Room for the instance among the retired ones, as StartDriver makes
        // it, so that ending the transition from inside its own time event
        // does not need memory.
        if (instance && retiredInstances.Size() >= retiredRoom) {
            retiredInstances.PushBack(nullptr);
            retiredInstances.Erase(retiredInstances.Size() - 1);
            retiredRoom = retiredInstances.Size() + 1;
        }
        if (instance) instance->SetUp(this, target, duration, transitionRho);
    } catch (...) {
        instance = nullptr;
    }
    if (!instance) {
        ZtUError::Post(ZtUSysError::SEVERITY_ERROR, nullptr, "%s",
                       "out of memory: a transition could not be started");
        SetViewPoint(target);
        return 1;
    }
    // The view is flown somewhere else: an orbit centre set on it no longer
    // belongs to it (as SetViewPoint clears it).
    ClearOrbitCentre();

    currentDriver = prototype;
    driverInstance = instance;
    driverType = DRIVER_TRANSITION;
    driverState = STATE_ANIMATING;
    InvokeStateCB();
    // The host's callback may have ended it already.
    if (driverInstance == instance) RequestTimeEvent(instance);
    return 1;
}

int ZtNvNavDriver::TransitionViewAll(double duration)
{
    if (!IsFinite(duration) || duration < 0.0) return 0;
    if (duration == 0.0) {
        ViewAll();
        return 1;
    }
    // ViewAll on a copy of the engine, inside a cycle of the copy's own that
    // is never closed: nothing is fitted, corrected or reported there, and
    // the copy is dropped. The transition's end closes as ViewAll does.
    ZtNvNavBase scratch(*this);
    scratch.BeginEditing();
    scratch.ViewAll();
    const ZtNvViewPoint target(scratch.GetViewPoint());
    return TransitionTo(target, duration);
}
