// The navigation engine's part in cursor-centred navigation: the scene ray
// query with its stand-in (the scene box), the ray of the rendered picture
// through a screen point, picking, the nearest distance of a zoom to the
// cursor, and the orbit centre.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztnav/internal/ZtNvThreadLocal.h"

namespace {

using ZtNvNumbers::IsFinite;

// tan(angle / 2) of the last perspective angle a ray was cast with on this
// thread: the zoom to the cursor casts one at every wheel step, and the view
// angle stays as it is between steps.
ZTNAV_THREAD_LOCAL ZtNvThreadLocal::HalfAngleTangent t_halfAngleTangent;

double TanHalf(double angle) { return ZtNvThreadLocal::TanHalf(t_halfAngleTangent, angle); }

// Where the ray from `o` along the unit vector `d` enters `box`, when its
// origin lies outside the box and the entry point is no farther than
// `maxDistance`: the distance and the outward normal of the face entered
// (the first axis of the largest entry distance, for an edge or a corner).
// The slabs between the faces of each axis: the ray is inside the box from
// the largest entry into a slab to the smallest exit from one.
inline int BoxEntry(const ZtLBox3f& box, const ZtLPos3f& o, const ZtLVec3f& d, double maxDistance,
                    double* distance, ZtLVec3f* normal)
{
    if (box.IsEmpty()) return 0;
    const ZtLPos3f& lo = box.GetMin();
    const ZtLPos3f& hi = box.GetMax();
    if (!IsFinite(lo) || !IsFinite(hi)) return 0;
    int outside = 0;
    int axis = -1;
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        const int beyond = o[i] < lo[i] || o[i] > hi[i];
        if (beyond) outside = 1;
        if (d[i] == 0.0) {
            // Parallel to the slab: never inside it when it starts outside.
            if (beyond) return 0;
            continue;
        }
        const double across = 1.0 / d[i];
        double t0 = (lo[i] - o[i]) * across;
        double t1 = (hi[i] - o[i]) * across;
        if (t0 > t1) {
            const double t = t0;
            t0 = t1;
            t1 = t;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        if (t1 < exit) exit = t1;
    }
    // An origin inside the box or on its boundary sees no entry.
    if (!outside || axis < 0) return 0;
    if (!(enter <= exit) || !(enter >= 0.0) || !(enter <= maxDistance)) return 0;
    *distance = enter;
    ZtLVec3f n(0.0, 0.0, 0.0);
    n[axis] = d[axis] > 0.0 ? -1.0 : 1.0;
    *normal = n;
    return 1;
}

// The ray of camera `c` through the screen point `p` for the aspect ratio
// `aspect` (0.0: the camera's own): the inverse of
// ZtNvCamera::ProjectToScreen for any depth. The origin, the direction
// before it is made unit length (toward: in perspective towards the point at
// depth 1 in front of the eye, in orthographic the view direction) with its
// length and the factor that makes it unit length. False for a point that is
// not finite and for a camera without a usable picture (an aspect ratio or a
// height field that is not positive); the caller checks what it uses of the
// result for finite values.
struct CameraRayOf
{
    ZtLPos3f origin;
    ZtLVec3f toward;
    double length;  // of toward
    double unit;    // 1 / length

    ZtLVec3f Direction() const { return toward * unit; }
};

inline bool CameraRay(const ZtNvCamera& c, double aspect, const ZtLPos2f& p, CameraRayOf* ray)
{
    if (!IsFinite(p)) return false;
    const double a = aspect == 0.0 ? c.GetAspectRatio() : aspect;
    const double h = c.GetHeightField();
    // Written so that a NaN is refused too.
    if (!(a > 0.0) || !(h > 0.0)) return false;
    // Normalised device coordinates of the point.
    const double nx = 2.0 * p.x - 1.0;
    const double ny = 2.0 * p.y - 1.0;
    // The rows of the rotation matrix: the camera's right, up and back
    // directions in the world.
    const ZtLMatrix3f m = ZtLMatrix3f::UnitRotation(c.GetRotation());
    const ZtLVec3f right = m.GetRow(0);
    const ZtLVec3f up = m.GetRow(1);
    const ZtLVec3f view = -m.GetRow(2);
    if (c.GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        // From the point of the eye's plane offset by half the view's width
        // and height (world units) per unit of the coordinates, along the
        // view direction.
        const double half = h * 0.5;
        ray->origin = c.GetPosition() + (right * (nx * half * a) + up * (ny * half));
        ray->toward = view.GetNormalized();
        ray->length = 1.0;
        ray->unit = 1.0;
        return true;
    }
    // Towards the point (x, y) at depth 1 in front of the eye. The rows are
    // perpendicular unit vectors, so the length is known from x and y alone.
    const double t = TanHalf(h);
    const double x = nx * t * a;
    const double y = ny * t;
    ray->origin = c.GetPosition();
    ray->toward = right * x + up * y + view;
    ray->length = std::sqrt(x * x + y * y + 1.0);
    ray->unit = 1.0 / ray->length;
    return true;
}

}  // namespace

// ============================================================================
// Scene rays and picking
// ============================================================================

void ZtNvNavBase::SetRayCB(RayCB fn, void* data)
{
    rayCB = fn;
    rayData = data;
}

namespace {

// The host's answer for a ray whose arguments are known to be usable
// (finite, a non-zero unit direction, a positive finite range): a hit only
// for a non-zero result with a finite distance within [0, maxDistance];
// a normal that is not finite is -direction.
inline int HostHit(ZtNvNavBase::RayCB fn, void* data, const ZtNvNavBase* engine, const ZtLPos3f& o,
                   const ZtLUnitVec3f& d, double maxDistance, double* hitDistance,
                   ZtLVec3f* hitNormal)
{
    double distance = std::numeric_limits<double>::quiet_NaN();
    ZtLVec3f normal = -d.GetVec();
    if (!fn(engine, o, d, maxDistance, &distance, &normal, data)) return 0;
    // Whatever the host wrote that is no distance along the ray within the
    // range asked for is no hit.
    if (!IsFinite(distance) || !(distance >= 0.0) || !(distance <= maxDistance)) return 0;
    *hitDistance = distance;
    if (hitNormal) *hitNormal = IsFinite(normal) ? normal : -d.GetVec();
    return 1;
}

}  // namespace

int ZtNvNavBase::CastRay(const ZtLPos3f& origin, const ZtLUnitVec3f& direction, double maxDistance,
                         double* hitDistance, ZtLVec3f* hitNormal) const
{
    if (!hitDistance || !IsFinite(origin) || !IsFinite(direction.GetVec()) || direction.IsZero() ||
        !IsFinite(maxDistance) || !(maxDistance > 0.0))
        return 0;
    // Copies: the callback may change what the caller's references name.
    const ZtLPos3f o(origin);
    const ZtLUnitVec3f d(direction);
    if (rayCB) return HostHit(rayCB, rayData, this, o, d, maxDistance, hitDistance, hitNormal);
    double distance;
    ZtLVec3f normal;
    if (!BoxEntry(boundingBox, o, d.GetVec(), maxDistance, &distance, &normal)) return 0;
    *hitDistance = distance;
    if (hitNormal) *hitNormal = normal;
    return 1;
}

void ZtNvNavBase::ScreenRay(const ZtLPos2f& screenPos, ZtLPos3f* origin,
                            ZtLUnitVec3f* direction) const
{
    CameraRayOf ray;
    if (!CameraRay(viewPoint.GetRenderCamera(), externalAspectRatio, screenPos, &ray)) return;
    const ZtLVec3f d = ray.Direction();
    if (!IsFinite(ray.origin) || !IsFinite(d) || d.IsZero()) return;
    if (origin) *origin = ray.origin;
    if (direction) *direction = ZtLUnitVec3f(d);
}

namespace {

// PickPoint through `camera`, the camera the picture is rendered with.
int PickThrough(const ZtNvNavBase& engine, const ZtNvCamera& camera, const ZtLPos2f& screenPos,
                ZtLPos3f* point)
{
    CameraRayOf ray;
    if (!CameraRay(camera, engine.GetExternalAspectRatio(), screenPos, &ray)) return 0;
    // Up to the far plane. The direction before it is made unit length
    // reaches depth 1 at 1 (in orthographic it is the view direction): the
    // far plane lies at the far distance along it, which is that distance
    // times its length along the unit direction. A far distance that is not
    // positive gives no usable range, which is refused.
    const double toFar = camera.GetFar();
    ZtLPos3f hit;
    if (const ZtNvNavBase::RayCB fn = engine.GetRayCB()) {
        // CastRay's host query, with the ray's arguments checked here.
        const ZtLUnitVec3f d(ray.Direction());
        const double maxDistance = toFar * ray.length;
        if (!IsFinite(ray.origin) || !IsFinite(d.GetVec()) || d.IsZero() ||
            !IsFinite(maxDistance) || !(maxDistance > 0.0))
            return 0;
        double distance;
        if (!HostHit(fn, engine.GetRayData(), &engine, ray.origin, d, maxDistance, &distance,
                     nullptr))
            return 0;
        hit = ray.origin + d.GetVec() * distance;
    } else {
        // CastRay's scene box, along the direction as it is: the same entry
        // point, without waiting for the unit length.
        if (!IsFinite(toFar) || !(toFar > 0.0) || !IsFinite(ray.origin) || !IsFinite(ray.toward) ||
            ray.toward.IsZero())
            return 0;
        double along;
        ZtLVec3f normal;
        if (!BoxEntry(engine.GetBoundingBox(), ray.origin, ray.toward, toFar, &along, &normal))
            return 0;
        hit = ray.origin + ray.toward * along;
    }
    if (!IsFinite(hit)) return 0;
    *point = hit;
    return 1;
}

}  // namespace

int ZtNvNavBase::PickPoint(const ZtLPos2f& screenPos, ZtLPos3f* point) const
{
    if (!point) return 0;
    // The eye camera itself, unless the picture is taken from behind a
    // third-person avatar.
    if (viewPoint.HasPart(ZtNvViewPoint::PART_VIEWER) &&
        viewPoint.GetViewer().GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD)
        return PickThrough(*this, viewPoint.GetRenderCamera(), screenPos, point);
    return PickThrough(*this, viewPoint.GetCamera(), screenPos, point);
}

// ============================================================================
// Zoom to the cursor
// ============================================================================

double ZtNvNavBase::GetMinimumCursorDistance() const
{
    if (minimumCursorDistanceSet) return minimumCursorDistance;
    const double fraction = 1e-6;
    if (boundingBox.IsEmpty()) return fraction;
    const double diagonal = (boundingBox.GetMax() - boundingBox.GetMin()).Length();
    return IsFinite(diagonal) ? fraction * diagonal : fraction;
}

void ZtNvNavBase::SetMinimumCursorDistance(double distance)
{
    if (!IsFinite(distance) || !(distance >= 0.0)) return;
    minimumCursorDistance = distance;
    minimumCursorDistanceSet = 1;
}

// ============================================================================
// Orbit centre
// ============================================================================

void ZtNvNavBase::SetOrbitCentre(const ZtLPos3f& centre)
{
    if (!IsFinite(centre)) return;
    orbitCentre = centre;
    hasOrbitCentre = 1;
}

void ZtNvNavBase::ClearOrbitCentre() { hasOrbitCentre = 0; }

int ZtNvNavBase::GetOrbitCentre(ZtLPos3f* centre) const
{
    if (!hasOrbitCentre) return 0;
    if (centre) *centre = orbitCentre;
    return 1;
}

void ZtNvNavBase::SetPickOrbitCentre(int on) { pickOrbitCentre = on ? 1 : 0; }

int ZtNvNavBase::IsPickOrbitCentre() const { return pickOrbitCentre; }

void ZtNvNavBase::OrbitCentreTurn(const ZtLVec3f& axis, double angle, const double* half)
{
    PreEdit();
    if (angle != 0.0 && !axis.IsZero()) TurnEyeAbout(orbitCentre, axis, angle, half);
    PostEdit(0);
}
