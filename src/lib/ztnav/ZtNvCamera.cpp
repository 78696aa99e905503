// The library's camera: fields, directions, frustum, re-orientation, fitting
// to boxes and screen rectangles, and clip-plane adjustment.
#include "ztnav/ZtNvCamera.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ztlinear/ZtLLine3f.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLVec2f.h"
#include "ztnav/ZtNvXMLKeywordTable.h"
#include "ztnav/internal/ZtNvThreadLocal.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

ZtUComponent s_component;

// Defaults of a new camera.
constexpr double DEFAULT_ASPECT_RATIO = 1.0;
constexpr double DEFAULT_HEIGHT_FIELD = 0.785398;  // this literal, not a computed quarter pi
constexpr double DEFAULT_NEAR = 1.0;
constexpr double DEFAULT_FAR = 10.0;

// Fitting: the rectangle fills its axis with this margin (1 %).
constexpr double VIEW_MARGIN = 1.01;
// Clip planes of a scene with nothing in front of the eye.
constexpr double EMPTY_SCENE_NEAR = 1.0;
constexpr double EMPTY_SCENE_FAR_FACTOR = 10.0;
// Near/far ratio used when the caller's ratio cannot give a valid frustum.
constexpr double DEFAULT_MIN_Z_RATIO = 0.001;

// a0, or the camera's own aspect ratio when a0 is exactly 0.0.
double EffectiveAspect(double a0, double own) { return a0 == 0.0 ? own : a0; }

// Restores the eye and the height field of a fitting when it leaves the end
// of its scope with either of them not finite: a box or rectangle near the
// limits of the number range can overflow the fitting, and the camera then
// stays as it was instead of turning NaN.
class KeepFiniteFit
{
public:
    KeepFiniteFit(ZtLPos3f& position, double& heightField)
        : position(position),
          heightField(heightField),
          oldPosition(position),
          oldHeightField(heightField)
    {
    }
    ~KeepFiniteFit()
    {
        if (!std::isfinite(position.x) || !std::isfinite(position.y) ||
            !std::isfinite(position.z) || !std::isfinite(heightField)) {
            position = oldPosition;
            heightField = oldHeightField;
        }
    }
    KeepFiniteFit(const KeepFiniteFit&) = delete;
    KeepFiniteFit& operator=(const KeepFiniteFit&) = delete;

private:
    ZtLPos3f& position;
    double& heightField;
    const ZtLPos3f oldPosition;
    const double oldHeightField;
};

// A far distance under the ratio rule when the near plane is constrained or
// fixed at `nearDist` and cannot move farther out.
double FarForHeldNear(ZtNvCamera::AdjustMode farMode, double nearDist, double depthFar,
                      double farHint, double ratio, double current)
{
    switch (farMode) {
    case ZtNvCamera::ADJUST_AUTO: return nearDist / ratio;
    case ZtNvCamera::ADJUST_CONSTRAINED:
        return std::fmax(nearDist / ratio, std::fmin(depthFar, farHint));
    case ZtNvCamera::ADJUST_FIXED: return farHint;
    }
    return current;
}

// Two doubles handled side by side with the same operations on each (a
// vector register where the compiler offers one); every lane is rounded
// as the plain double operation would round it.
#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));
#else
struct Pair
{
    double v[2];
    double operator[](int i) const { return v[i]; }
};
inline Pair operator+(const Pair& a, const Pair& b)
{
    return Pair{{a.v[0] + b.v[0], a.v[1] + b.v[1]}};
}
inline Pair operator*(const Pair& a, const Pair& b)
{
    return Pair{{a.v[0] * b.v[0], a.v[1] * b.v[1]}};
}
inline Pair operator/(const Pair& a, const Pair& b)
{
    return Pair{{a.v[0] / b.v[0], a.v[1] / b.v[1]}};
}
inline Pair Min(const Pair& a, const Pair& b)
{
    return Pair{{a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1]}};
}
inline Pair Max(const Pair& a, const Pair& b)
{
    return Pair{{a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1]}};
}
#endif

#if defined(__GNUC__)
// Lane by lane, a where it is the smaller (larger), b otherwise.
inline Pair Min(const Pair& a, const Pair& b) { return a < b ? a : b; }
inline Pair Max(const Pair& a, const Pair& b) { return a > b ? a : b; }
#endif

inline Pair Splat(double d) { return Pair{d, d}; }

// Non-zero when every one of the n values is finite: a product with zero is
// then zero, and NaN otherwise.
bool AllFinite(const double* v, int n)
{
    double zero = 0.0;
    for (int i = 0; i < n; ++i) zero += v[i] * 0.0;
    return zero == 0.0;
}

// The world-to-NDC matrix of the frustum `local` (not placed) once placed
// by the rotation matrix `m` and the eye `eye`, as ZtLFrustum3f::GetMatrix
// gives it after Rotate(m) and Translate(eye), but without the products
// with the elements that the frustum's projection matrix always holds at
// zero. With finite values those products are zeros, and adding a zero
// changes nothing but, at most, the sign of an element that is itself
// zero; that sign reaches no screen position, where NDC + 1 makes both
// zeros alike. Returns false, leaving the whole product to the caller,
// when a value is not finite (a product with zero would be NaN there) or
// the volume is degenerate.
bool PlacedNdcMatrix(const ZtLFrustum3f& local, const ZtLMatrix3f& m, const ZtLPos3f& eye,
                     ZtLMatrix4f* out)
{
    const double l = local.GetLeft(), r = local.GetRight();
    const double b = local.GetBottom(), t = local.GetTop();
    const double n = local.GetNear(), f = local.GetFar();
    const double w = r - l, h = t - b, d = f - n;
    const bool ortho = local.IsOrthographic() != 0;
    if (w == 0.0 || h == 0.0 || d == 0.0 || (!ortho && n == 0.0)) return false;

    // The projection's elements that can be non-zero, as GetMatrix sets them.
    double p00, p11, p22, pa, pb, pc;  // perspective: p20, p21, p32; orthographic: p30, p31, p32
    if (ortho) {
        p00 = 2.0 / w;
        p11 = 2.0 / h;
        p22 = -2.0 / d;
        pa = -(r + l) / w;
        pb = -(t + b) / h;
        pc = -(f + n) / d;
    } else {
        p00 = 2.0 * n / w;
        p11 = 2.0 * n / h;
        pa = (r + l) / w;
        pb = (t + b) / h;
        p22 = -(f + n) / d;
        pc = -2.0 * f * n / d;
    }
    // World to local: the inverse orientation and the eye carried by it.
    const ZtLMatrix3f inv = m.Inverse();
    const ZtLVec3f tr = -(ZtLVec3f(eye) * inv);
    const double v[4][4] = {{inv[0][0], inv[0][1], inv[0][2], 0.0},
                            {inv[1][0], inv[1][1], inv[1][2], 0.0},
                            {inv[2][0], inv[2][1], inv[2][2], 0.0},
                            {tr.x, tr.y, tr.z, 1.0}};
    double a[16];
    for (int i = 0; i < 4; ++i) {
        double* row = a + 4 * i;
        if (ortho) {
            row[0] = v[i][0] * p00 + v[i][3] * pa;
            row[1] = v[i][1] * p11 + v[i][3] * pb;
            row[2] = v[i][2] * p22 + v[i][3] * pc;
            row[3] = v[i][3] * 1.0;
        } else {
            row[0] = v[i][0] * p00 + v[i][2] * pa;
            row[1] = v[i][1] * p11 + v[i][2] * pb;
            row[2] = v[i][2] * p22 + v[i][3] * pc;
            row[3] = v[i][2] * -1.0;
        }
    }
    const double used[6] = {p00, p11, p22, pa, pb, pc};
    if (!AllFinite(&v[0][0], 16) || !AllFinite(used, 6) || !AllFinite(a, 16)) return false;
    out->SetValue(a);
    return true;
}

// The NDC extent of the box's eight corners as seen by a camera with the
// orientation matrix m (rows: the camera's right, up and back axes) at eye,
// of the given projection, height field (with the tangent of its half, used
// in perspective) and aspect ratio (a valid frustum).
// A corner is taken relative to the eye before it is turned, so that a box
// far from the origin loses no precision, and is divided by its depth once.
// A corner in the eye's plane is not divided (as the projection matrix
// leaves it). Returns false, leaving *ndc unspecified, when a value on the
// way is not finite; the caller then takes the general projection.
bool DirectNdcBox(const ZtLBox3f& box, const ZtLMatrix3f& m, const ZtLPos3f& eye, bool ortho,
                  double heightField, double tanHalfHeight, double aspect, ZtLBox2f* ndc)
{
    // NDC per unit of camera-space x and y: per unit of depth in
    // perspective, absolute in orthographic.
    const double half = ortho ? heightField * 0.5 : tanHalfHeight;
    const double sx = 1.0 / (half * aspect);
    const double sy = 1.0 / half;
    const ZtLPos3f& lo = box.GetMin();
    const ZtLPos3f& hi = box.GetMax();
    const double dx[2] = {lo.x - eye.x, hi.x - eye.x};
    const double dy[2] = {lo.y - eye.y, hi.y - eye.y};
    const double dz[2] = {lo.z - eye.z, hi.z - eye.z};
    // Camera-space x and y side by side; depth (camera-space z) apart.
    const Pair cx = {m[0][0], m[1][0]};
    const Pair cy = {m[0][1], m[1][1]};
    const Pair cz = {m[0][2], m[1][2]};
    const Pair px[2] = {Splat(dx[0]) * cx, Splat(dx[1]) * cx};
    const Pair py[2] = {Splat(dy[0]) * cy, Splat(dy[1]) * cy};
    const Pair pz[2] = {Splat(dz[0]) * cz, Splat(dz[1]) * cz};
    const double zx[2] = {dx[0] * m[2][0], dx[1] * m[2][0]};
    const double zy[2] = {dy[0] * m[2][1], dy[1] * m[2][1]};
    const double zz[2] = {dz[0] * m[2][2], dz[1] * m[2][2]};
    const Pair scale = {sx, sy};
    // Camera-space x and y of the eight corners (corner i as
    // ZtLBox3f::GetCorner orders them), scaled; then, in perspective, one
    // division for each pair of depths.
    Pair q[8];
    for (int i = 0; i < 8; ++i) {
        const int ix = (i & 4) ? 1 : 0, iy = (i & 2) ? 1 : 0, iz = (i & 1) ? 1 : 0;
        q[i] = (px[ix] + py[iy] + pz[iz]) * scale;
    }
    if (!ortho) {
        for (int i = 0; i < 8; i += 2) {
            // The eye looks along -z: the depth in front of it is -z. A corner
            // in the eye's plane is not divided.
            const int ix = (i & 4) ? 1 : 0, iy = (i & 2) ? 1 : 0;
            const Pair w = {-(zx[ix] + zy[iy] + zz[0]), -(zx[ix] + zy[iy] + zz[1])};
            const Pair r = Splat(1.0) / w;
            q[i] = q[i] * Splat(w[0] != 0.0 ? r[0] : 1.0);
            q[i + 1] = q[i + 1] * Splat(w[1] != 0.0 ? r[1] : 1.0);
        }
    }
    Pair qmin = Min(Min(Min(q[0], q[1]), Min(q[2], q[3])), Min(Min(q[4], q[5]), Min(q[6], q[7])));
    Pair qmax = Max(Max(Max(q[0], q[1]), Max(q[2], q[3])), Max(Max(q[4], q[5]), Max(q[6], q[7])));
    // Zero when every corner is finite, NaN otherwise.
    const Pair zero = Splat(0.0);
    const Pair check = ((q[0] * zero + q[1] * zero) + (q[2] * zero + q[3] * zero)) +
                       ((q[4] * zero + q[5] * zero) + (q[6] * zero + q[7] * zero));
    if (!(check[0] == 0.0 && check[1] == 0.0 && std::isfinite(sx) && std::isfinite(sy)))
        return false;
    ndc->SetValue(qmin[0], qmin[1], qmax[0], qmax[1]);
    return true;
}

// The screen box [0, 1] x [0, 1] of an NDC box [-1, 1] x [-1, 1].
ZtLBox2f ScreenFromNdc(const ZtLBox2f& ndc)
{
    const ZtLPos2f& lo = ndc.GetMin();
    const ZtLPos2f& hi = ndc.GetMax();
    return ZtLBox2f((lo.x + 1.0) * 0.5, (lo.y + 1.0) * 0.5, (hi.x + 1.0) * 0.5, (hi.y + 1.0) * 0.5);
}

}  // namespace

// ============================================================================
// Construction, copy, comparison
// ============================================================================
ZtNvCamera::ZtNvCamera()
    : projection(PROJECTION_PERSP),
      position(0.0, 0.0, 1.0),
      rotation(0.0, 0.0, 0.0, 1.0),
      aspectRatio(DEFAULT_ASPECT_RATIO),
      heightField(DEFAULT_HEIGHT_FIELD),
      near(DEFAULT_NEAR),
      far(DEFAULT_FAR)
{
}

// ----------------------------------------------------------------------------
int ZtNvCamera::operator==(const ZtNvCamera& other) const
{
    if (projection != other.projection) return 0;
    if (!(position.x == other.position.x) || !(position.y == other.position.y) ||
        !(position.z == other.position.z))
        return 0;
    const double* q = rotation.GetValue();
    const double* r = other.rotation.GetValue();
    for (int i = 0; i < 4; ++i)
        if (!(q[i] == r[i])) return 0;
    if (!(aspectRatio == other.aspectRatio) || !(heightField == other.heightField) ||
        !(near == other.near) || !(far == other.far))
        return 0;
    return 1;
}

int ZtNvCamera::operator!=(const ZtNvCamera& other) const { return *this == other ? 0 : 1; }

// ============================================================================
// Directions
// ============================================================================
ZtLVec3f ZtNvCamera::LocalAxisByMatrix(int i, double sign) const
{
    ZtLVec3f e;
    e[i] = sign;
    return e * ZtLMatrix3f(rotation);
}

// ============================================================================
// Clip planes and frustum
// ============================================================================
ZtLPlane3f ZtNvCamera::GetNearClipPlane() const
{
    const ZtLVec3f d = ViewDir();
    return ZtLPlane3f(d.GetNormalized(), position + d * near);
}

ZtLPlane3f ZtNvCamera::GetFarClipPlane() const
{
    const ZtLVec3f d = ViewDir();
    return ZtLPlane3f(d.GetNormalized(), position + d * far);
}

// ----------------------------------------------------------------------------
int ZtNvCamera::HasValidFrustum(double aspect) const
{
    const double a = EffectiveAspect(aspect, aspectRatio);
    // Written as negated comparisons so that a NaN anywhere is invalid.
    if (!(far > near)) return 0;
    if (!(a > 0.0)) return 0;
    if (!(heightField > 0.0)) return 0;
    if (projection == PROJECTION_ORTHO) return 1;
    return near > 0.0 ? 1 : 0;
}

// ----------------------------------------------------------------------------
int ZtNvCamera::BaseFrustum(ZtLFrustum3f* frustum, double aspect) const
{
    const double a = EffectiveAspect(aspect, aspectRatio);
    if (!frustum || !HasValidFrustum(a)) return 0;
    if (projection == PROJECTION_ORTHO) {
        const double h = heightField * 0.5;
        const double w = a * h;
        frustum->SetValue(ZtLFrustum3f::TYPE_ORTHOGRAPHIC, -w, w, -h, h, near, far);
    } else {
        frustum->MakePerspective(heightField, a, near, far);
    }
    return 1;
}

int ZtNvCamera::Frustum(ZtLFrustum3f* frustum, double aspect) const
{
    ZtLFrustum3f local;
    if (!frustum || !BaseFrustum(&local, aspect)) return 0;
    local.Rotate(ZtLMatrix3f(rotation));
    local.Translate(ZtLVec3f(position));
    *frustum = local;
    return 1;
}

// ----------------------------------------------------------------------------
void ZtNvCamera::ViewCriteria(ZtLViewCriteria* criteria) const
{
    if (!criteria) return;
    criteria->SetPosition(position);
    criteria->SetViewDirection(ZtLUnitVec3f(ViewDir()));
    criteria->SetUpVector(ZtLUnitVec3f(UpVector()));
}

// ============================================================================
// Re-orientation
// ============================================================================
void ZtNvCamera::Align(const ZtLVec3f& viewDirection, const ZtLVec3f& up)
{
    // The rows of the rotation matrix are the world images of local X, Y, Z;
    // local Z points backwards, away from the view.
    const ZtLVec3f z = (-viewDirection).GetNormalized();
    if (z.IsZero()) return;
    const ZtLVec3f u = up.GetNormalized();
    const ZtLVec3f x = u.Cross(z).GetNormalized();
    if (x.IsZero()) {
        // No usable up: still look where asked, keeping as much roll as the
        // shortest swing allows, rather than build a frame from a degenerate
        // matrix.
        AlignDirection(viewDirection);
        return;
    }
    const ZtLVec3f y = z.Cross(x).GetNormalized();
    rotation = ZtLMatrix3f(x, y, z).ConvertRotation();
}

void ZtNvCamera::AlignDirection(const ZtLVec3f& viewDirection)
{
    if (viewDirection.IsZero()) return;
    const ZtLRotation3f swing(ViewDir().GetNormalized(), viewDirection.GetNormalized());
    rotation *= swing;
}

void ZtNvCamera::AlignUp(const ZtLVec3f& up)
{
    const ZtLVec3f d = ViewDir();
    const ZtLVec3f r = RightVector();
    const ZtLVec3f c = d.Cross(up);
    if (c.Length2() == 0.0) return;
    const ZtLRotation3f roll(d.GetNormalized(), r.GetNormalized(), c.GetNormalized());
    rotation *= roll;
}

void ZtNvCamera::PointAt(const ZtLPos3f& target)
{
    if (target == position) return;
    AlignDirection(target - position);
}

void ZtNvCamera::Transform(const ZtLTransform3f& transform)
{
    ZtLTransform3f cameraToWorld(rotation, position);
    cameraToWorld.MultRight(transform);

    ZtLVec3f scale;
    ZtLRotation3f scaleOrientation;
    ZtLRotation3f newRotation;
    ZtLPos3f newPosition;
    if (!cameraToWorld.Factor(&scale, &scaleOrientation, &newRotation, &newPosition))
        return;  // a singular transform has no camera frame to give
    rotation = newRotation;
    position = newPosition;

    if (projection == PROJECTION_ORTHO) {
        // An orthographic view's size and clip distances are lengths: they
        // follow the mean scale of the transform.
        const double m = (scale.y + scale.x + scale.z) / 3.0;
        heightField *= m;
        near *= m;
        far *= m;
    }
}

// ============================================================================
// Fitting
// ============================================================================
void ZtNvCamera::ViewAll(const ZtLBox3f& box, double aspect)
{
    const KeepFiniteFit keep(position, heightField);
    if (!HasContents(box)) return;
    const double a = EffectiveAspect(aspect, aspectRatio);
    if (!HasValidFrustum(a)) return;

    const ZtLPos3f c = box.GetCenter();
    const double r = (box.GetMax() - c).Length();
    const ZtLVec3f d = ViewDir();
    const ZtLVec3f n = d.GetNormalized();

    if (!(r > 0.0)) {
        // A point: slide sideways so that it lies on the line of sight.
        const ZtLLine3f sight(position, n);
        position += c - sight.ClosestPoint(c);
        return;
    }

    // Frame the bounding sphere first.
    double distance = r;
    if (projection == PROJECTION_ORTHO) {
        heightField = a < 1.0 ? 2.0 * r / a : 2.0 * r;
    } else {
        double t = std::tan(heightField * 0.5);
        if (a < 1.0) t *= a;  // the horizontal half-angle is the narrower one
        if (t > 0.0) distance = std::fmax(r, r / t);
    }
    position = c - d * distance;

    // Then refine with the box's actual projection.
    double zn = 0.0;
    double zf = 0.0;
    DepthInterval(box, n, position, &zn, &zf);
    const ZtLBox2f screen = ProjectToScreen(box, a);
    ViewAll(screen, zn, zf, a);
}

// ----------------------------------------------------------------------------
void ZtNvCamera::ViewAll(const ZtLBox2f& rect, double nearDepth, double farDepth, double aspect)
{
    const KeepFiniteFit keep(position, heightField);
    const double a = EffectiveAspect(aspect, aspectRatio);
    if (!HasValidFrustum(a)) return;

    // The rectangle in normalised device coordinates.
    const ZtLPos2f qmin(2.0 * rect.GetMin().x - 1.0, 2.0 * rect.GetMin().y - 1.0);
    const ZtLPos2f qmax(2.0 * rect.GetMax().x - 1.0, 2.0 * rect.GetMax().y - 1.0);
    const double w = qmax.x - qmin.x;
    const double h = qmax.y - qmin.y;
    const ZtLPos2f centre((qmin.x + qmax.x) * 0.5, (qmin.y + qmax.y) * 0.5);
    const ZtLMatrix3f m(rotation);

    if (projection == PROJECTION_ORTHO) {
        // Pan with the old height, then scale the height to the larger axis.
        const ZtLVec3f pan(heightField * centre.x * a * 0.5, 0.5 * heightField * centre.y, 0.0);
        position += pan * m;
        const double larger = w > h ? w : h;
        if (larger > 0.0) heightField *= larger;
        heightField *= 0.5 * VIEW_MARGIN;
        return;
    }

    // Perspective: the larger axis (relative to the view) decides the
    // distance; T is the tangent of that axis's half-angle.
    const double t = std::tan(heightField * 0.5);
    const bool horizontal = w > h;
    const double tangent = horizontal ? a * t : t;
    const ZtLPos2f edge = horizontal ? ZtLPos2f(w * 0.5, 0.0) : ZtLPos2f(0.0, h * 0.5);

    ZtLFrustum3f frustum;
    BaseFrustum(&frustum, a);
    const ZtLPos3f atNear = frustum.ProjectClipPointToDist(edge, nearDepth);
    const ZtLPos3f atFar = frustum.ProjectClipPointToDist(edge, farDepth);
    const double xNear = horizontal ? atNear.x : atNear.y;
    const double xFar = horizontal ? atFar.x : atFar.y;
    // Distance to move back (positive) or forward so that the half-extent at
    // each depth fills the view with the margin; the larger one wins.
    const double dNear = xNear / tangent * VIEW_MARGIN - nearDepth;
    const double dFar = xFar / tangent * VIEW_MARGIN - farDepth;
    const double back = dNear > dFar ? dNear : dFar;
    const ZtLPos3f c = frustum.ProjectClipPointToDist(centre, nearDepth);

    position += ZtLVec3f(c.x, c.y, back) * m;
}

// ----------------------------------------------------------------------------
namespace {
// tan(heightField / 2) of the last perspective camera projected on this
// thread: the dolly and wheel steps project every step with a camera whose
// view angle they leave as it is.
ZTNAV_THREAD_LOCAL ZtNvThreadLocal::HalfAngleTangent t_halfHeightTangent;
}  // namespace

ZtLBox2f ZtNvCamera::ProjectToScreen(const ZtLBox3f& box, double aspect) const
{
    if (projection == PROJECTION_ORTHO) return ProjectToScreen(box, aspect, 0.0);
    return ProjectToScreen(box, aspect, ZtNvThreadLocal::TanHalf(t_halfHeightTangent, heightField));
}

ZtLBox2f ZtNvCamera::ProjectToScreen(const ZtLBox3f& box, double aspect, double tanHalfHeight) const
{
    ZtLBox2f ndc;
    ndc.MakeEmpty();
    if (!HasContents(box)) return ndc;
    const double a = EffectiveAspect(aspect, aspectRatio);
    if (!HasValidFrustum(a)) return ndc;
    // The corners taken relative to the eye, carried into the camera's frame
    // by the rows of its orientation (its right, up and back axes) and
    // scaled by the projection: one division per corner, and no matrix to
    // invert. The dolly and the wheel test every step with this.
    if (DirectNdcBox(box, ZtLMatrix3f(rotation), position, projection == PROJECTION_ORTHO,
                     heightField, tanHalfHeight, a, &ndc))
        return ScreenFromNdc(ndc);
    ndc.MakeEmpty();
    ZtLFrustum3f frustum;
    if (BaseFrustum(&frustum, aspect)) {
        // The same screen extent as the placed frustum's matrix gives, with
        // less arithmetic (see PlacedNdcMatrix); the placed frustum itself
        // for values out of its reach.
        ZtLMatrix4f toNdc;
        if (!PlacedNdcMatrix(frustum, ZtLMatrix3f(rotation), position, &toNdc)) {
            Frustum(&frustum, aspect);
            toNdc = frustum.GetMatrix();
        }
        // Each corner as ZtLPos3f * ZtLMatrix4f carries it, for x and y
        // only; the products of the two values of each coordinate with the
        // matrix are shared by the four corners that have them, and x and y
        // are worked out side by side (the same operations on each, so the
        // same doubles).
        const ZtLPos3f& lo = box.GetMin();
        const ZtLPos3f& hi = box.GetMax();
        const Pair mx = {toNdc[0][0], toNdc[0][1]};
        const Pair my = {toNdc[1][0], toNdc[1][1]};
        const Pair mz = {toNdc[2][0], toNdc[2][1]};
        const Pair mt = {toNdc[3][0], toNdc[3][1]};
        const Pair px[2] = {Splat(lo.x) * mx, Splat(hi.x) * mx};
        const Pair py[2] = {Splat(lo.y) * my, Splat(hi.y) * my};
        const Pair pz[2] = {Splat(lo.z) * mz, Splat(hi.z) * mz};
        const double wx[2] = {lo.x * toNdc[0][3], hi.x * toNdc[0][3]};
        const double wy[2] = {lo.y * toNdc[1][3], hi.y * toNdc[1][3]};
        const double wz[2] = {lo.z * toNdc[2][3], hi.z * toNdc[2][3]};
        Pair q[8];
        for (int i = 0; i < 8; ++i) {
            // Corner i as ZtLBox3f::GetCorner orders them.
            const int ix = (i & 4) ? 1 : 0, iy = (i & 2) ? 1 : 0, iz = (i & 1) ? 1 : 0;
            const double w = wx[ix] + wy[iy] + wz[iz] + toNdc[3][3];
            q[i] = px[ix] + py[iy] + pz[iz] + mt;
            if (w != 0.0) q[i] = q[i] / Splat(w);
        }
        for (int i = 0; i < 8; ++i) ndc.ExtendBy(ZtLPos2f(q[i][0], q[i][1]));
    }
    return ScreenFromNdc(ndc);
}

// ============================================================================
// Clip planes
// ============================================================================
// ----------------------------------------------------------------------------
void ZtNvCamera::FitClipPlanes(AdjustMode nM, double nH, AdjustMode fM, double fH, double R)
{
    // Two hints that cannot both hold give way to the scene (written as a
    // negated comparison so that a NaN hint gives way too).
    if (nM != ADJUST_AUTO && fM != ADJUST_AUTO && !(nH < fH)) {
        nM = ADJUST_AUTO;
        fM = ADJUST_AUTO;
    }
    const bool persp = projection != PROJECTION_ORTHO;
    if (persp) {
        // A perspective clip distance must be positive.
        if (!(nH > 0.0)) nM = ADJUST_AUTO;
        if (!(fH > 0.0)) fM = ADJUST_AUTO;
    }
    if (far < near) {
        AdjustClipPlanesEmptyScene(nM, nH, fM, fH);
        return;
    }

    const double n = WithinRange(near > 0.0 ? near * WIDEN_IN : near * WIDEN_OUT);
    const double f = WithinRange(far > 0.0 ? far * WIDEN_OUT : far * WIDEN_IN);

    if (!persp) {
        double N = n;
        double F = f;
        if (!(n < f)) {
            N = -1.0;
            F = 1.0;
        }
        if (nM == ADJUST_FIXED && F <= nH) F = nH + 1.0;
        if (fM == ADJUST_FIXED && N >= fH) N = fH - 1.0;
        near = nM == ADJUST_FIXED ? nH : N;
        far = fM == ADJUST_FIXED ? fH : F;
        return;
    }

    if (f <= 0.0) {
        // Nothing in front of the eye.
        AdjustClipPlanesEmptyScene(nM, nH, fM, fH);
        return;
    }
    // A ratio of 0 or less would allow a near plane at the eye or behind it,
    // and one of 1 or more a far plane not beyond the near plane.
    if (!(R > 0.0 && R < 1.0)) R = DEFAULT_MIN_Z_RATIO;

    const double N = nM == ADJUST_FIXED ? nH : n;
    const double F = fM == ADJUST_FIXED ? fH : f;
    if (N >= F * R) {
        near = N;
        far = F;
        if (F == N && nM != ADJUST_FIXED) near = 0.5 * F;
        return;
    }

    // The near plane is too close for the far one: push it out, or, where it
    // may not move that far, pull the far plane in.
    switch (nM) {
    case ADJUST_AUTO:
        near = F * R;
        far = F;
        break;
    case ADJUST_CONSTRAINED: {
        const double L = std::fmax(N, nH);
        if (F * R <= L) {
            near = F * R;
            far = fM == ADJUST_AUTO ? (F * R) / R : F;
        } else {
            near = L;
            far = FarForHeldNear(fM, L, F, fH, R, far);
        }
        break;
    }
    case ADJUST_FIXED:
        near = nH;
        far = FarForHeldNear(fM, nH, F, fH, R, far);
        break;
    }
}

// ----------------------------------------------------------------------------
void ZtNvCamera::AdjustClipPlanesEmptyScene(AdjustMode nM, double nH, AdjustMode fM, double fH)
{
    switch (nM) {
    case ADJUST_AUTO: near = EMPTY_SCENE_NEAR; break;
    case ADJUST_CONSTRAINED:
    case ADJUST_FIXED: near = nH; break;
    }
    switch (fM) {
    case ADJUST_AUTO:
    case ADJUST_CONSTRAINED: far = near * EMPTY_SCENE_FAR_FACTOR; break;
    case ADJUST_FIXED: far = fH; break;
    }
}

// ============================================================================
// Component
// ============================================================================
void ZtNvCamera::Initialise()
{
    if (s_component.Initialise("ZtNvCamera", "src/lib/ztnav/ZtNvCamera")) ZtLMatrix::Initialise();
}

void ZtNvCamera::Terminate()
{
    if (s_component.Terminate()) ZtLMatrix::Terminate();
}

int ZtNvCamera::IsInitialised() { return s_component.IsInitialised(); }

// ============================================================================
// Records: binary (versioned stream) and XML
// ============================================================================
// The layouts are described in docs/formats.md. Readers never stop: a bad
// enumeration sets the stream's error and reading goes on; a short record
// yields the stream's zero values for what is missing.

namespace {

// Keywords of the projection ("projection" of the camera element).
const ZtNvXMLEnumTable<ZtNvCamera::Projection>::Row kProjectionKeywords[] = {
    {ZtNvCamera::PROJECTION_PERSP, L"persp"},
    {ZtNvCamera::PROJECTION_ORTHO, L"ortho"},
};

}  // namespace

void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvCamera::Projection>* table)
{
    if (table) table->Add(kProjectionKeywords);
}

void ZtNvCamera::Write(ZtUWriteStream* stream) const
{
    if (!stream) return;
    const double xyz[3] = {position.x, position.y, position.z};
    stream->WriteEnum(static_cast<unsigned int>(projection));
    stream->WriteFloatArray(xyz, 3);
    stream->WriteFloatArray(rotation.GetValue(), 4);
    stream->WriteFloat(aspectRatio);
    stream->WriteFloat(heightField);
    stream->WriteFloat(near);
    stream->WriteFloat(far);
}

void ZtNvCamera::Read(ZtUReadStream* stream)
{
    if (!stream) return;
    // The value is range-checked as a signed number and kept as read.
    const int value = static_cast<int>(stream->ReadEnum());
    if (value < PROJECTION_PERSP || value > PROJECTION_ORTHO)
        stream->SetError(ZtUStream::ERROR_ENUM_RANGE);
    projection = static_cast<Projection>(value);

    double xyz[3];
    stream->ReadFloatArray(xyz, 3);
    position.SetValue(xyz[0], xyz[1], xyz[2]);
    double xyzw[4];
    stream->ReadFloatArray(xyzw, 4);
    rotation.SetValue(xyzw);
    aspectRatio = stream->ReadFloat();
    heightField = stream->ReadFloat();
    near = stream->ReadFloat();
    far = stream->ReadFloat();
}

bool ZtNvCamera::SerialiseXML(ZtUXMLDOMStream* stream)
{
    if (!stream) return false;
    // Reading goes into a copy that replaces this camera only when the
    // element was found: a document without "camera" leaves the camera as
    // it was instead of resetting its projection to the keyword's default.
    const bool writing = stream->IsWriting() != 0;
    ZtNvCamera read(*this);
    ZtNvCamera* target = writing ? this : &read;

    ZtNvXMLEnumTable<Projection> projections;
    projections.Add(kProjectionKeywords);

    const bool found = stream->BeginElement(L"camera", 1);
    projections.SerialiseXML(stream, L"projection", &target->projection, PROJECTION_PERSP);
    stream->SerialiseDouble(L"near", &target->near);
    stream->SerialiseDouble(L"far", &target->far);
    stream->SerialiseDouble(L"aspect", &target->aspectRatio);
    stream->SerialiseDouble(L"height", &target->heightField);
    stream->BeginElement(L"position", 0);
    target->position.SerialiseXML(stream);
    stream->EndElement(L"position");
    target->rotation.SerialiseXML(stream);
    stream->EndElement(L"camera");

    if (!writing && found) *this = read;
    return found;
}
