#include "ztnav/ZtNvTouchDriver.h"

#include <cmath>
#include <mutex>
#include <new>

#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztnav/internal/ZtNvZoomStep.h"
#include "ztutil/ZtUComponent.h"

using ZtNvNumbers::IsFinite;
using namespace ZtNvZoomStep;

namespace {
ZtUComponent s_component;
}  // namespace

// ===========================================================================
// ZtNvBaseTouchDriver
// ===========================================================================

ZtNvBaseTouchDriver::ZtNvBaseTouchDriver(Style s)
    : ZtNvDriver(s)
{
}
ZtNvBaseTouchDriver::ZtNvBaseTouchDriver(const ZtNvBaseTouchDriver& other)
    : ZtNvDriver(other)
{
}

ZtNvBaseTouchDriver& ZtNvBaseTouchDriver::operator=(const ZtNvBaseTouchDriver& other)
{
    ZtNvDriver::operator=(other);
    return *this;
}

ZtNvBaseTouchDriver::~ZtNvBaseTouchDriver() {}
void ZtNvBaseTouchDriver::TouchBegin(ZtNvNavDriver*, int, const ZtLPos2f*, double) {}
void ZtNvBaseTouchDriver::TouchMove(ZtNvNavDriver*, int, const ZtLPos2f*, double) {}
void ZtNvBaseTouchDriver::TouchEnd(ZtNvNavDriver*, const ZtLPos2f*, double) {}

// ===========================================================================
// ZtNvMouseTouchDriver
// ===========================================================================

ZtNvMouseTouchDriver::ZtNvMouseTouchDriver(ZtNvBaseMouseDriver* w)
    : ZtNvBaseTouchDriver(w ? w->GetStyle() : STYLE_PAN_LOCAL),
      wrapped(w),
      clone(nullptr)
{
}

ZtNvMouseTouchDriver::ZtNvMouseTouchDriver(const ZtNvMouseTouchDriver& other)
    : ZtNvBaseTouchDriver(other),
      wrapped(other.wrapped),
      clone(nullptr)
{
}

ZtNvMouseTouchDriver& ZtNvMouseTouchDriver::operator=(const ZtNvMouseTouchDriver& other)
{
    ZtNvBaseTouchDriver::operator=(other);
    wrapped = other.wrapped;
    return *this;
}

ZtNvMouseTouchDriver::~ZtNvMouseTouchDriver() { delete clone; }

ZtNvDriver* ZtNvMouseTouchDriver::Clone()
{
    if (!wrapped) return nullptr;
    // The wrapper first, so that a failing clone of the wrapped driver (null
    // or std::bad_alloc) leaves nothing behind.
    ZtNvMouseTouchDriver* instance = new ZtNvMouseTouchDriver(*this);
    ZtNvDriver* played = nullptr;
    try {
        played = wrapped->Clone();
    } catch (...) {
        delete instance;
        throw;
    }
    instance->clone = dynamic_cast<ZtNvBaseMouseDriver*>(played);
    if (!instance->clone) {
        delete played;
        delete instance;
        return nullptr;
    }
    return instance;
}

ZtNvBaseMouseDriver* ZtNvMouseTouchDriver::GetWrappedDriver() const { return wrapped; }

void ZtNvMouseTouchDriver::Follow(ZtNvNavDriver* nav, const ZtLPos2f& pos)
{
    nav->touchMousePosition = pos;
}

void ZtNvMouseTouchDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    if (clone) clone->TimeEvent(nav, time);
}

void ZtNvMouseTouchDriver::Start(ZtNvNavDriver* nav, double time)
{
    if (!clone || !nav) return;
    nav->touchMouseClone = clone;
    nav->touchMousePosition = nav->mousePosition;
    clone->Start(nav, time);
}

void ZtNvMouseTouchDriver::End(ZtNvNavDriver* nav, double time)
{
    if (!clone || !nav) return;
    clone->End(nav, time);
    if (nav->touchMouseClone == clone) nav->touchMouseClone = nullptr;
}

void ZtNvMouseTouchDriver::TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos,
                                      double time)
{
    if (!clone || !nav || count < 1 || !pos) return;
    Follow(nav, pos[0]);
    clone->MouseDown(nav, pos[0], time);
}

void ZtNvMouseTouchDriver::TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos,
                                     double time)
{
    if (!clone || !nav || count < 1 || !pos) return;
    Follow(nav, pos[0]);
    clone->MouseDrag(nav, pos[0], time);
}

void ZtNvMouseTouchDriver::TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double time)
{
    if (!clone || !nav || !pos) return;
    Follow(nav, pos[0]);
    clone->MouseUp(nav, pos[0], time);
}

// ===========================================================================
// ZtNvPinchTouchDriver
// ===========================================================================

namespace {

// The grab depth of the local mouse pan: the engine's average scene
// distance in a square a tenth of the view wide around `p`, clipped to the
// view, never nearer than the near plane.
double PickDepth(const ZtNvNavDriver* nav, const ZtLPos2f& p)
{
    double x0 = p.x - 0.05, y0 = p.y - 0.05;
    double x1 = p.x + 0.05, y1 = p.y + 0.05;
    if (x0 < 0.0) x0 = 0.0;
    if (y0 < 0.0) y0 = 0.0;
    if (x1 > 1.0) x1 = 1.0;
    if (y1 > 1.0) y1 = 1.0;
    return nav->GetDistance(ZtLBox2f(x0, y0, x1, y1), 1, ZtNvNavBase::DISTANCE_AVERAGE);
}

// World units across the plane at `depth` in front of `camera` per unit of
// screen fraction, horizontally (*sx, for the picture's aspect ratio
// `aspect`) and vertically (*sy). False for a camera without a usable
// picture.
bool PlaneScale(const ZtNvCamera& camera, double aspect, double depth, double* sx, double* sy)
{
    const double h = camera.GetHeightField();
    if (!(aspect > 0.0) || !(h > 0.0)) return false;
    const double span = camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO
                            ? h
                            : 2.0 * std::tan(h * 0.5) * depth;
    *sx = span * aspect;
    *sy = span;
    return IsFinite(*sx) && IsFinite(*sy) && *sx > 0.0 && *sy > 0.0;
}

}  // namespace

ZtNvPinchTouchDriver::ZtNvPinchTouchDriver()
    : ZtNvBaseTouchDriver(STYLE_PINCH),
      start1(),
      start2(),
      aspect(1.0),
      camera(),
      grabbed(),
      right(),
      up(),
      view(),
      spanX(0.0),
      spanY(0.0),
      focalDistance(0.0),
      begun(0)
{
}

ZtNvPinchTouchDriver::~ZtNvPinchTouchDriver() {}

ZtNvDriver* ZtNvPinchTouchDriver::Clone() { return new ZtNvPinchTouchDriver(); }

void ZtNvPinchTouchDriver::TouchBegin(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double)
{
    begun = 0;
    if (!nav || count < 2 || !pos || !IsFinite(pos[0]) || !IsFinite(pos[1])) return;
    {
        // The measurement runs in a cycle of its own, closed before the
        // camera is read.
        ZtNvDriver::EditScope edit(nav);
        focalDistance = nav->RequireFocalDistance();
    }
    const ZtNvViewPoint& vp = nav->GetViewPoint();
    camera = RendersFromBehind(vp) ? vp.GetRenderCamera() : vp.GetCamera();
    const double external = nav->GetExternalAspectRatio();
    aspect = external == 0.0 ? camera.GetAspectRatio() : external;
    start1 = pos[0];
    start2 = pos[1];

    // The grabbed point: on the ray through the first midpoint, at the depth
    // picked there, in the camera's frame x right, y up, depth along the
    // view direction. Every move pans within the plane at that depth.
    const ZtLPos2f mid((start1.x + start2.x) * 0.5, (start1.y + start2.y) * 0.5);
    const double depth = PickDepth(nav, mid);
    if (!IsFinite(depth) || !PlaneScale(camera, aspect, depth, &spanX, &spanY)) return;
    if (camera.GetProjection() != ZtNvCamera::PROJECTION_ORTHO && !(depth > 0.0)) return;
    right = camera.RightVector().GetNormalized();
    up = camera.UpVector().GetNormalized();
    view = camera.ViewDir().GetNormalized();
    grabbed = camera.GetPosition() +
              (right * ((mid.x - 0.5) * spanX) + up * ((mid.y - 0.5) * spanY) + view * depth);
    begun = IsFinite(grabbed) && IsFinite(focalDistance) ? 1 : 0;
}

void ZtNvPinchTouchDriver::TouchMove(ZtNvNavDriver* nav, int count, const ZtLPos2f* pos, double)
{
    if (begun && nav && count >= 2 && pos) Pinch(nav, pos[0], pos[1]);
}

void ZtNvPinchTouchDriver::TouchEnd(ZtNvNavDriver* nav, const ZtLPos2f* pos, double)
{
    if (begun && nav && pos) Pinch(nav, pos[0], pos[1]);
}

void ZtNvPinchTouchDriver::Pinch(ZtNvNavDriver* nav, const ZtLPos2f& q1, const ZtLPos2f& q2)
{
    if (!IsFinite(q1) || !IsFinite(q2)) return;
    // The finger vectors u (at the start) and v (now) in the aspect-correct
    // frame: the zoom factor is |u| / |v|, the roll the angle from u to v.
    const double ux = (start2.x - start1.x) * aspect, uy = start2.y - start1.y;
    const double vx = (q2.x - q1.x) * aspect, vy = q2.y - q1.y;
    const double u2 = ux * ux + uy * uy;
    const double v2 = vx * vx + vy * vy;
    const double k = std::sqrt(u2 / v2);
    // Fingers that meet give no scale.
    if (!(u2 > 0.0) || !(v2 > 0.0) || !IsFinite(k) || !(k > 0.0)) return;

    // Pan: the grabbed point moves under the current midpoint, at its depth.
    const double dx = (start1.x + start2.x) * 0.5 - (q1.x + q2.x) * 0.5;
    const double dy = (start1.y + start2.y) * 0.5 - (q1.y + q2.y) * 0.5;
    ZtNvCamera moved = camera;
    if (dx != 0.0 || dy != 0.0)
        moved.SetPosition(camera.GetPosition() + (right * (dx * spanX) + up * (dy * spanY)));

    // Zoom about it; a step in from the minimum distance keeps the distance.
    double applied = 1.0;
    if (k != 1.0 && ZoomStep(nav, &moved, grabbed, k, &applied) == STEP_UNUSABLE) return;

    // Roll about the view axis through it: the eye turns about the axis and
    // the orientation with it, so the point keeps its place in the picture.
    // The half angle comes from the two vectors themselves: (u x v, |u||v| +
    // u . v) is (sin, cos) of half the angle from u to v, both scaled alike,
    // which only fails for vectors (nearly) opposite, measured by the angle.
    const double cross = ux * vy - uy * vx;
    if (cross != 0.0 || ux * vx + uy * vy < 0.0) {
        const double dot = ux * vx + uy * vy;
        const double lengths = std::sqrt(u2 * v2);
        ZtLRotation3f r;
        if (lengths + dot > 1e-6 * lengths)
            r.SetScaledHalfAngle(view, cross, lengths + dot);
        else
            r.SetValue(view, std::atan2(cross, dot));
        moved.SetPosition(grabbed + (moved.GetPosition() - grabbed) * r);
        *moved.EditRotation() *= r;
    }
    const double nf = FocalAfter(moved, focalDistance, applied);
    // Numbers that overflow are refused before the view, or a host hook,
    // sees them: the view of the last usable position stays.
    if (!IsFinite(moved.GetPosition()) || !IsFinite(nf)) return;

    // A tentative step: refused, the view of the last position accepted
    // stays (see EndStep).
    MarkStep(nav);
    EditScope edit(nav);
    ZtNvViewPoint* vp = edit.View();
    vp->SetCameraFromRenderCamera(moved);
    vp->SetFocalDistance(nf);
    if (nav->IsAutoClipping()) AdjustClipPlanesNoEdit(nav);
    EndStep(nav, SceneStaysVisible(nav, vp->GetCamera()));
}

// ===========================================================================
// Registry
// ===========================================================================

namespace {

// The mouse touch prototypes, one per wrapped prototype, in the order they
// were first asked for. Written and read under the lock only; the getter is
// a registration-time call, never one per event.
struct MouseTouchTable
{
    enum
    {
        SIZE = 64
    };
    std::mutex lock;
    ZtNvBaseMouseDriver* wrapped[SIZE] = {};
    ZtNvMouseTouchDriver* prototype[SIZE] = {};
    int count = 0;
};

MouseTouchTable& MouseTouchPrototypes()
{
    // Constructed once, also when several threads make the first call.
    static MouseTouchTable table;
    return table;
}

}  // namespace

ZtNvTouchDriver::ZtNvTouchDriver() {}

ZtNvTouchDriver& ZtNvTouchDriver::operator=(const ZtNvTouchDriver&) { return *this; }

ZtNvMouseTouchDriver* ZtNvTouchDriver::GetMouseTouchDriver(ZtNvBaseMouseDriver* wrapped)
{
    if (!wrapped) return nullptr;
    MouseTouchTable& table = MouseTouchPrototypes();
    std::lock_guard<std::mutex> guard(table.lock);
    for (int i = 0; i < table.count; ++i)
        if (table.wrapped[i] == wrapped) return table.prototype[i];
    if (table.count >= MouseTouchTable::SIZE) return nullptr;
    ZtNvMouseTouchDriver* prototype = new (std::nothrow) ZtNvMouseTouchDriver(wrapped);
    if (!prototype) return nullptr;
    table.wrapped[table.count] = wrapped;
    table.prototype[table.count] = prototype;
    ++table.count;
    return prototype;
}

ZtNvPinchTouchDriver* ZtNvTouchDriver::GetPinchDriver()
{
    try {
        static ZtNvPinchTouchDriver* const prototype = new ZtNvPinchTouchDriver();
        return prototype;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ZtNvTouchDriver::Initialise()
{
    if (s_component.Initialise("ZtNvTouchDriver", "src/lib/ztnav/ZtNvTouchDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvTouchDriver::Terminate()
{
    if (s_component.Terminate()) ZtNvNavDriver::Terminate();
}

int ZtNvTouchDriver::IsInitialised() { return s_component.IsInitialised(); }
