// The navigation engine's part in cursor-centred navigation: the scene ray
// query with its stand-in (the scene box), the ray of the rendered picture
// through a screen point, and picking.
#include <cmath>
#include <limits>

#include "ztlinear/ZtLMatrix.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/internal/ZtNvNumbers.h"

namespace {

using ZtNvNumbers::IsFinite;

// Where the ray from `o` along the unit vector `d` enters `box`, when its
// origin lies outside the box and the entry point is no farther than
// `maxDistance`: the distance and the outward normal of the face entered
// (the first axis of the largest entry distance, for an edge or a corner).
// The slabs between the faces of each axis: the ray is inside the box from
// the largest entry into a slab to the smallest exit from one.
int BoxEntry(const ZtLBox3f& box, const ZtLPos3f& o, const ZtLVec3f& d, double maxDistance,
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
        double t0 = (lo[i] - o[i]) / d[i];
        double t1 = (hi[i] - o[i]) / d[i];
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
// `aspect` (0.0: the camera's own), with the view direction, all from the
// rows of the camera's rotation matrix as ZtNvCamera::ProjectToScreen takes
// them (its inverse for any depth). False for a point that is not finite and
// for a camera without a usable picture.
bool CameraRay(const ZtNvCamera& c, double aspect, const ZtLPos2f& p, ZtLPos3f* origin,
               ZtLVec3f* direction, ZtLVec3f* viewDirection)
{
    if (!IsFinite(p)) return false;
    const double a = aspect == 0.0 ? c.GetAspectRatio() : aspect;
    const double h = c.GetHeightField();
    // Written so that a NaN is refused too.
    if (!(a > 0.0) || !(h > 0.0)) return false;
    const ZtLMatrix3f m(c.GetRotation());
    const ZtLVec3f right = m.GetRow(0);
    const ZtLVec3f up = m.GetRow(1);
    const ZtLVec3f view = (-m.GetRow(2)).GetNormalized();
    // Normalised device coordinates of the point.
    const double nx = 2.0 * p.x - 1.0;
    const double ny = 2.0 * p.y - 1.0;
    ZtLPos3f o = c.GetPosition();
    ZtLVec3f d;
    if (c.GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        // Half the view's height and width, in world units.
        const double half = h * 0.5;
        o += right * (nx * half * a) + up * (ny * half);
        d = view;
    } else {
        // The point at depth 1 in front of the eye.
        const double t = std::tan(h * 0.5);
        d = right * (nx * t * a) + up * (ny * t) + view;
        d.Normalize();
    }
    if (!IsFinite(o) || !IsFinite(d) || d.IsZero() || !IsFinite(view)) return false;
    *origin = o;
    *direction = d;
    *viewDirection = view;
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

int ZtNvNavBase::CastRay(const ZtLPos3f& origin, const ZtLUnitVec3f& direction, double maxDistance,
                         double* hitDistance, ZtLVec3f* hitNormal) const
{
    if (!hitDistance || !IsFinite(origin) || !IsFinite(direction.GetVec()) || direction.IsZero() ||
        !IsFinite(maxDistance) || !(maxDistance > 0.0))
        return 0;
    // Copies: the callback may change what the caller's references name.
    const ZtLPos3f o(origin);
    const ZtLUnitVec3f d(direction);
    double distance = std::numeric_limits<double>::quiet_NaN();
    ZtLVec3f normal = -d.GetVec();
    if (rayCB) {
        if (!rayCB(this, o, d, maxDistance, &distance, &normal, rayData)) return 0;
        // Whatever the host wrote that is no distance along the ray within
        // the range asked for is no hit.
        if (!IsFinite(distance) || !(distance >= 0.0) || !(distance <= maxDistance)) return 0;
        if (!IsFinite(normal)) normal = -d.GetVec();
    } else if (!BoxEntry(boundingBox, o, d.GetVec(), maxDistance, &distance, &normal)) {
        return 0;
    }
    *hitDistance = distance;
    if (hitNormal) *hitNormal = normal;
    return 1;
}

void ZtNvNavBase::ScreenRay(const ZtLPos2f& screenPos, ZtLPos3f* origin,
                            ZtLUnitVec3f* direction) const
{
    ZtLPos3f o;
    ZtLVec3f d, view;
    if (!CameraRay(viewPoint.GetRenderCamera(), externalAspectRatio, screenPos, &o, &d, &view))
        return;
    if (origin) *origin = o;
    if (direction) *direction = ZtLUnitVec3f(d);
}

int ZtNvNavBase::PickPoint(const ZtLPos2f& screenPos, ZtLPos3f* point) const
{
    if (!point) return 0;
    const ZtNvCamera camera = viewPoint.GetRenderCamera();
    ZtLPos3f o;
    ZtLVec3f d, view;
    if (!CameraRay(camera, externalAspectRatio, screenPos, &o, &d, &view)) return 0;
    // Up to the far plane: along an oblique perspective ray the plane lies
    // farther than its depth. A ray that does not reach it (or a far
    // distance that is not positive) gives no usable range, which CastRay
    // refuses.
    const double maxDistance = camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO
                                   ? camera.GetFar()
                                   : camera.GetFar() / d.Dot(view);
    double distance;
    if (!CastRay(o, ZtLUnitVec3f(d), maxDistance, &distance, nullptr)) return 0;
    const ZtLPos3f hit = o + d * distance;
    if (!IsFinite(hit)) return 0;
    *point = hit;
    return 1;
}
