// The navigation engine: edit cycle, settings, callbacks, speeds, reference
// directions, motions and corrections.
#include "ztnav/ZtNvNavBase.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "ztlinear/ZtLLine3f.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"

namespace {

// Keeps a current viewpoint and changes it through nested edit cycles. A motion opens a cycle,
// asks for the speed, world-up vector or focal distance it needs (a missing one is filled in and
// stored in the view), edits the camera and closes the cycle. Speed-based motions scale their
// argument and hand over to a distance or angle form, whose cycle nests in theirs. When the
// outermost cycle closes, CloseEdit fits the clip planes, lets a correction callback adjust the
// view, applies the rules of navigator tools and, if the view differs from the snapshot in
// lastView, notifies the view-changed callbacks.
ZtUComponent s_navBaseComponent;

// Memory exhausted while a list of the engine grew: reported, and the
// operation returns with its structures as they were.
void PostOutOfMemory(const char* what)
{
    ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_navBaseComponent, "out of memory: %s", what);
}

using ZtNvNumbers::kPi;
using ZtNvNumbers::kQuarterPi;
// Stops 0.001 rad short of straight up and down, at about 1.5698, because there the view direction
// is parallel to world-up and has no horizontal part left.
const double kDefaultTiltLimit = kPi / 2.0 - 0.001;
// The default tool value 1 is no viewpoint tool, so it is stored as TOOL_NONE.
const ZtNvTool::Tool kInitialDefaultTool = static_cast<ZtNvTool::Tool>(1);

// Camera-local axes.
const ZtLVec3f kLocalView(0.0, 0.0, -1.0);
// A local axis times the camera's rotation matrix gives that axis in world coordinates, since the
// camera's axes are the rows of the matrix.
const ZtLVec3f kLocalRight(1.0, 0.0, 0.0);
const ZtLVec3f kLocalUp(0.0, 1.0, 0.0);
// The back axis, not the view axis, is the cross vector for directions to the right: up (0, 1, 0)
// x back (0, 0, 1) = (1, 0, 0), while the view axis would give left.
const ZtLVec3f kLocalBack(0.0, 0.0, 1.0);

// The horizontal direction r = up x (crossLocal M) of a camera, falling back
// to refLocal M when the cross product vanishes, and flipped to the side of
// refLocal M when `orient` is non-zero.
// The same from the camera's vectors ref = refLocal M and cross =
// crossLocal M, before it is made a unit vector.
ZtLVec3f HorizontalVector(const ZtLVec3f& up, const ZtLVec3f& ref, const ZtLVec3f& cross,
                          int orient)
{
    ZtLVec3f r = up.Cross(cross);
    const double len = r.Normalize();
    if (!(len >= ZtLVec::GetResop())) {
        r = ref;
        r.Normalize();
    }
    if (orient && ref.Dot(r) < -ZtLVec::GetResop()) r = -r;
    return r;
}

ZtLUnitVec3f HorizontalDirection(const ZtNvCamera& camera, const ZtLVec3f& up,
                                 const ZtLVec3f& refLocal, const ZtLVec3f& crossLocal, int orient)
{
    const ZtLMatrix3f m(camera.GetRotation());
    return ZtLUnitVec3f(HorizontalVector(up, refLocal * m, crossLocal * m, orient));
}

// HorizontalDirection as a plain vector, for the engine's own motions.
ZtLVec3f HorizontalUnit(const ZtNvCamera& camera, const ZtLVec3f& up, const ZtLVec3f& refLocal,
                        const ZtLVec3f& crossLocal, int orient)
{
    const ZtLMatrix3f m(camera.GetRotation());
    return HorizontalVector(up, refLocal * m, crossLocal * m, orient).GetNormalized();
}

// The angle between two unit vectors from their dot product, safe at +-1.
double AngleFromCos(double c)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    if (c <= -1.0) return kPi;
    if (c >= 1.0) return 0.0;
    return std::acos(c);
}

// Signed world tilt of a camera for the world-up vector `up`.
double TiltOf(const ZtNvCamera& camera, const ZtLVec3f& up)
{
    const ZtLVec3f v = camera.ViewDir().GetNormalized();
    const ZtLUnitVec3f h = HorizontalDirection(camera, up, kLocalView, kLocalRight, 1);
    const double angle = AngleFromCos(v.Dot(h));
    return v.Dot(up) < 0.0 ? -angle : angle;
}

// Signed world roll of a camera for the world-up vector `up`.
double RollOf(const ZtNvCamera& camera, const ZtLVec3f& up)
{
    const ZtLVec3f r = camera.RightVector().GetNormalized();
    const ZtLUnitVec3f n = HorizontalDirection(camera, up, kLocalRight, kLocalBack, 0);
    const double angle = AngleFromCos(r.Dot(n));
    return n.Dot(camera.UpVector()) < 0.0 ? -angle : angle;
}

// rotation = rotation followed by r (the kit renormalises the composition,
// so long chains of motions stay unit quaternions).
void Turn(ZtNvCamera* camera, const ZtLRotation3f& r) { *camera->EditRotation() *= r; }

// Turns the eye about the line through `c` along `axis` (the rotation from
// `half`, sin and cos of angle / 2, when given and the axis is unit length).
// An eye so far out that the turn overflows keeps its pose: a finite view
// never becomes a non-finite one. Inline here, where the per-event orbits
// call it.
inline void TurnEyeAboutPoint(ZtNvCamera* camera, const ZtLPos3f& c, const ZtLVec3f& axis,
                              double angle, const double* half)
{
    const ZtLPos3f eye = camera->GetPosition();
    ZtLRotation3f r;
    if (half && ZtLVec::IsUnitLength2(axis.Length2()))
        r.SetHalfAngle(axis, half[0], half[1]);
    else
        r.SetValue(axis, angle);
    const ZtLPos3f turned = c + (eye - c) * r;
    if (ZtNvNumbers::IsFinite(turned)) {
        Turn(camera, r);
        camera->SetPosition(turned);
    }
}

// Every number of the camera's pose and frustum is finite.
bool IsFiniteCamera(const ZtNvCamera& c)
{
    const double* q = c.GetRotation().GetValue();
    return ZtNvNumbers::IsFinite(c.GetPosition()) && std::isfinite(q[0]) && std::isfinite(q[1]) &&
           std::isfinite(q[2]) && std::isfinite(q[3]) && std::isfinite(c.GetNear()) &&
           std::isfinite(c.GetFar()) && std::isfinite(c.GetHeightField()) &&
           std::isfinite(c.GetAspectRatio());
}

// Moves the eye by `offset`, unless that carries it beyond the range of
// doubles: finite motions never give a non-finite camera.
void MoveEye(ZtNvCamera* camera, const ZtLVec3f& offset)
{
    const ZtLPos3f p = camera->GetPosition() + offset;
    if (ZtNvNumbers::IsFinite(p)) camera->SetPosition(p);
}

using ZtNvNumbers::IsFinite;

// The dolly and wheel steps keep the scene covering at least this much of
// the view (an area in screen fractions).
const double kMinSceneArea = 0.0001;

// Whether the avatar of `vp` takes part in the clip-plane fit: the cases in
// which ZtNvViewPoint::ApplyAvatarClipConstraint changes the fit's modes,
// hints or depths (a first-person avatar with collision detection, a
// third-person one).
inline bool ConstrainsClipPlanes(const ZtNvViewPoint& vp)
{
    if (!vp.HasPart(ZtNvViewPoint::PART_VIEWER)) return false;
    const ZtNvViewer& viewer = vp.GetViewer();
    const ZtNvViewer::CameraMode mode = viewer.GetCameraMode();
    return (mode == ZtNvViewer::CAMERA_MODE_FIRST && viewer.IsCollisionDetection()) ||
           mode == ZtNvViewer::CAMERA_MODE_THIRD;
}

// Whether `vp` holds a world-up vector the engine can use. One that is not
// finite (from a file, or set by the host) counts as absent, as a missing
// one does: the default stands in for it.
inline bool HoldsUsableUp(const ZtNvViewPoint& vp)
{
    return vp.HasPart(ZtNvViewPoint::PART_WORLD_UP_VECTOR) &&
           IsFinite(vp.GetWorldUpVector().GetVec());
}

// Equal bit patterns: unlike ==, tells 0.0 from -0.0 and finds a NaN equal
// to itself.
inline bool SameBits(double a, double b)
{
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

// ============================================================================
// Construction, copy, component
// ============================================================================

ZtNvNavBase::ZtNvNavBase()
    : boundingBox(),
      lastView(),
      viewPoint(),
      autoClipping(1),
      minZRatio(0.001),
      nearDistanceAdjustMode(ZtNvCamera::ADJUST_AUTO),
      nearDistanceHint(0.0),
      farDistanceAdjustMode(ZtNvCamera::ADJUST_AUTO),
      farDistanceHint(0.0),
      autoCorrectProjection(1),
      straightenAngle(0.25),
      externalAspectRatio(0.0),
      defaultLinearSpeed(1.0),
      defaultAngularSpeed(kQuarterPi),
      defaultWorldUpVector(0.0, 1.0, 0.0),
      defaultTool(kInitialDefaultTool),
      defaultWorldUpTool(kInitialDefaultTool),
      defaultLighting(ZtNvViewPoint::LIGHTING_HEADLIGHT),
      defaultRenderStyle(ZtNvViewPoint::RENDER_STYLE_PREVIEW),
      defaultViewer(),
      defaultTiltMin(-kDefaultTiltLimit),
      defaultTiltMax(kDefaultTiltLimit),
      editDepth(0),
      viewCorrectCB(nullptr),
      viewCorrectData(nullptr),
      distanceCB(nullptr),
      distanceData(nullptr),
      adjustClipPlanesCB(nullptr),
      adjustClipPlanesData(nullptr),
      viewChangedCBs(),
      viewChangedData(),
      closing(0),
      notifyNext(-1),
      fitPosition(),
      fitRotation(),
      fitNear(0.0),
      fitFar(0.0),
      fitProjection(ZtNvCamera::PROJECTION_PERSP),
      fitValid(0),
      fitRolled(0),
      stepCamera(),
      stepFocalDistance(0.0),
      stepHadFocalDistance(0),
      stepOutermost(0),
      stepFocalAsHeld(0),
      stepMarked(0),
      rayCB(nullptr),
      rayData(nullptr),
      minimumCursorDistance(0.0),
      minimumCursorDistanceSet(0),
      orbitCentre(),
      hasOrbitCentre(0),
      pickOrbitCentre(0),
      walkFallSpeed(0.0),
      walkAirborne(0),
      walkMoment(0.0)
{
    boundingBox.MakeEmpty();
    defaultViewer.SetRadius(0.0);
    CalcDefaultLinearSpeed();
    CalcDefaultAngularSpeed();
    ResetViewPoint();
}

ZtNvNavBase::ZtNvNavBase(const ZtNvNavBase& other)
    : boundingBox(other.boundingBox),
      lastView(other.lastView),
      viewPoint(other.viewPoint),
      autoClipping(other.autoClipping),
      minZRatio(other.minZRatio),
      nearDistanceAdjustMode(other.nearDistanceAdjustMode),
      nearDistanceHint(other.nearDistanceHint),
      farDistanceAdjustMode(other.farDistanceAdjustMode),
      farDistanceHint(other.farDistanceHint),
      autoCorrectProjection(other.autoCorrectProjection),
      straightenAngle(other.straightenAngle),
      externalAspectRatio(other.externalAspectRatio),
      defaultLinearSpeed(other.defaultLinearSpeed),
      defaultAngularSpeed(other.defaultAngularSpeed),
      defaultWorldUpVector(other.defaultWorldUpVector),
      defaultTool(other.defaultTool),
      defaultWorldUpTool(other.defaultWorldUpTool),
      defaultLighting(other.defaultLighting),
      defaultRenderStyle(other.defaultRenderStyle),
      defaultViewer(other.defaultViewer),
      defaultTiltMin(other.defaultTiltMin),
      defaultTiltMax(other.defaultTiltMax),
      editDepth(other.editDepth),
      viewCorrectCB(other.viewCorrectCB),
      viewCorrectData(other.viewCorrectData),
      distanceCB(other.distanceCB),
      distanceData(other.distanceData),
      adjustClipPlanesCB(other.adjustClipPlanesCB),
      adjustClipPlanesData(other.adjustClipPlanesData),
      viewChangedCBs(),
      viewChangedData(),
      closing(0),
      notifyNext(-1),
      fitPosition(),
      fitRotation(),
      fitNear(0.0),
      fitFar(0.0),
      fitProjection(ZtNvCamera::PROJECTION_PERSP),
      fitValid(0),
      fitRolled(0),
      stepCamera(),
      stepFocalDistance(0.0),
      stepHadFocalDistance(0),
      stepOutermost(0),
      stepFocalAsHeld(0),
      stepMarked(0),
      rayCB(other.rayCB),
      rayData(other.rayData),
      minimumCursorDistance(other.minimumCursorDistance),
      minimumCursorDistanceSet(other.minimumCursorDistanceSet),
      orbitCentre(other.orbitCentre),
      hasOrbitCentre(other.hasOrbitCentre),
      pickOrbitCentre(other.pickOrbitCentre),
      walkFallSpeed(other.walkFallSpeed),
      walkAirborne(other.walkAirborne),
      walkMoment(other.walkMoment)
{
    CopyViewChangedCBs(other);
}

ZtNvNavBase& ZtNvNavBase::operator=(const ZtNvNavBase& other)
{
    if (this == &other) return *this;
    boundingBox = other.boundingBox;
    lastView = other.lastView;
    viewPoint = other.viewPoint;
    autoClipping = other.autoClipping;
    minZRatio = other.minZRatio;
    nearDistanceAdjustMode = other.nearDistanceAdjustMode;
    nearDistanceHint = other.nearDistanceHint;
    farDistanceAdjustMode = other.farDistanceAdjustMode;
    farDistanceHint = other.farDistanceHint;
    autoCorrectProjection = other.autoCorrectProjection;
    straightenAngle = other.straightenAngle;
    externalAspectRatio = other.externalAspectRatio;
    defaultLinearSpeed = other.defaultLinearSpeed;
    defaultAngularSpeed = other.defaultAngularSpeed;
    defaultWorldUpVector = other.defaultWorldUpVector;
    defaultTool = other.defaultTool;
    defaultWorldUpTool = other.defaultWorldUpTool;
    defaultLighting = other.defaultLighting;
    defaultRenderStyle = other.defaultRenderStyle;
    defaultViewer = other.defaultViewer;
    defaultTiltMin = other.defaultTiltMin;
    defaultTiltMax = other.defaultTiltMax;
    editDepth = other.editDepth;
    viewCorrectCB = other.viewCorrectCB;
    viewCorrectData = other.viewCorrectData;
    distanceCB = other.distanceCB;
    distanceData = other.distanceData;
    adjustClipPlanesCB = other.adjustClipPlanesCB;
    adjustClipPlanesData = other.adjustClipPlanesData;
    CopyViewChangedCBs(other);
    rayCB = other.rayCB;
    rayData = other.rayData;
    minimumCursorDistance = other.minimumCursorDistance;
    minimumCursorDistanceSet = other.minimumCursorDistanceSet;
    orbitCentre = other.orbitCentre;
    hasOrbitCentre = other.hasOrbitCentre;
    pickOrbitCentre = other.pickOrbitCentre;
    walkFallSpeed = other.walkFallSpeed;
    walkAirborne = other.walkAirborne;
    walkMoment = other.walkMoment;
    // The closing phase and the notification cursor belong to a running
    // PostEdit of this object, not to the values copied; so do the record of
    // the last clip-plane fit and a marked step.
    fitValid = 0;
    fitRolled = 0;
    stepMarked = 0;
    return *this;
}

ZtNvNavBase::~ZtNvNavBase() {}

void ZtNvNavBase::CopyViewChangedCBs(const ZtNvNavBase& other)
{
    try {
        viewChangedCBs = other.viewChangedCBs;
        viewChangedData = other.viewChangedData;
    } catch (...) {
        // Either list may be left part-copied: the copy keeps neither.
        viewChangedCBs.Clear();
        viewChangedData.Clear();
        PostOutOfMemory("the view-changed callbacks of an engine were not copied");
    }
}

void ZtNvNavBase::Initialise()
{
    // The viewpoint class is initialised when the component call returns non-zero. Terminate uses
    // the same kind of test, which keeps the two calls paired.
    if (s_navBaseComponent.Initialise("ZtNvNavBase", "src/lib/ztnav/ZtNvNavBase"))
        ZtNvViewPoint::Initialise();
}

void ZtNvNavBase::Terminate()
{
    if (s_navBaseComponent.Terminate()) ZtNvViewPoint::Terminate();
}

int ZtNvNavBase::IsInitialised() { return s_navBaseComponent.IsInitialised(); }

// ============================================================================
// Edit cycle
// ============================================================================

inline int ZtNvNavBase::ClipPlanesFitted() const
{
    if (!fitValid) return 0;
    // The camera first: after most steps it has moved. Position and
    // rotation are compared as bit patterns, so 0.0 and -0.0 differ and a
    // NaN matches itself.
    const ZtNvCamera& c = viewPoint.GetCamera();
    const ZtLPos3f& p = c.GetPosition();
    const double* q = c.GetRotation().GetValue();
    const double* fq = fitRotation.GetValue();
    if (!SameBits(p.x, fitPosition.x) || !SameBits(p.y, fitPosition.y) ||
        !SameBits(p.z, fitPosition.z) || !SameBits(q[0], fq[0]) || !SameBits(q[1], fq[1]) ||
        !SameBits(q[2], fq[2]) || !SameBits(q[3], fq[3]) || !SameBits(c.GetNear(), fitNear) ||
        !SameBits(c.GetFar(), fitFar) || c.GetProjection() != fitProjection)
        return 0;
    if (adjustClipPlanesCB) return 0;
    // An avatar that constrains the fit takes part in it; its fields are
    // not remembered, so its view is fitted again (which gives the same
    // planes for the same inputs). The roll removal's claim does not
    // involve the avatar.
    return fitRolled || !ConstrainsClipPlanes(viewPoint);
}

void ZtNvNavBase::CloseEdit(int flag)
{
    // A close without an open cycle is ignored, so the depth never goes
    // negative and later cycles still snapshot and notify correctly.
    if (editDepth <= 0) return;
    if (editDepth > 1) {
        --editDepth;
        return;
    }
    // Depth 1 while the outermost close is already running means a callback
    // closed a cycle it did not open; ignore it like any unmatched close.
    if (closing) return;
    closing = 1;

    // The engine decides whether the planes need fitting: not when its own
    // fit would leave them as they are. A fit kept across a roll removal
    // holds for this close only.
    const int fitted = autoClipping && ClipPlanesFitted();
    if (fitRolled) {
        fitValid = 0;
        fitRolled = 0;
    }
    // This fit is not remembered: the next cycle changes the view as a rule,
    // and the fits worth remembering are those a step makes inside its own
    // cycle (kept as they are for the camera they were made for).
    if (autoClipping && !fitted) AdjustClipPlanes(&viewPoint);

    if (viewCorrectCB && !lastView.Equals(viewPoint, ZtNvViewPoint::PART_ALL))
        viewCorrectCB(lastView, &viewPoint, flag, viewCorrectData);

    const ZtNvTool::Tool tool = viewPoint.GetTool();
    if (ZtNvTool::IsNavigatorTool(tool)) {
        if (tool == ZtNvTool::TOOL_NAVIGATOR_WALK || tool == ZtNvTool::TOOL_NAVIGATOR_FLY)
            ChangeProjectionNoEdit(ZtNvCamera::PROJECTION_PERSP);
        // A snapshot without a tool counts as a different tool.
        const int toolChanged =
            !lastView.HasPart(ZtNvViewPoint::PART_TOOL) || lastView.GetTool() != tool;
        if (toolChanged && IsToolWorldUpBased()) RemoveRollNoEdit();
    }

    // A cycle that started from a finite camera never ends with a camera
    // that is not finite (a motion or correction that overflowed the range
    // of doubles): the camera and the focal distance go back to the
    // snapshot's. A whole view replaced (flag 1: SetViewPoint) is kept as
    // given.
    if (flag != 1 && !IsFiniteCamera(viewPoint.GetCamera()) &&
        IsFiniteCamera(lastView.GetCamera())) {
        viewPoint.SetCamera(lastView.GetCamera());
        if (lastView.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE))
            viewPoint.SetFocalDistance(lastView.GetFocalDistance());
        else
            viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        fitValid = 0;
    }

    if (!lastView.Equals(viewPoint, ZtNvViewPoint::PART_ALL)) {
        // Newest first. The count is taken once: entries added while the
        // callbacks run are not called this time. The cursor is a member so
        // that RemoveViewChangedCB can keep it on the next entry to call when
        // a callback removes itself or any other entry.
        const int savedNext = notifyNext;
        notifyNext = viewChangedCBs.Size() - 1;
        while (notifyNext >= 0) {
            const int index = notifyNext--;
            if (index >= viewChangedCBs.Size()) continue;
            // Read in place: the index is in range, and a callback may change
            // the lists, so nothing is kept across the calls.
            ViewChangedCB fn = reinterpret_cast<ViewChangedCB>(viewChangedCBs.Begin()[index]);
            void* data = viewChangedData.Begin()[index];
            if (fn) fn(this, lastView, data);
        }
        notifyNext = savedNext;
    }

    closing = 0;
    // A cycle that a callback opened and left open stays open: its close
    // will be the outermost one.
    --editDepth;
}

// Hands out the live view, not a copy. The caller must finish with EndEditing, or the depth stays
// raised and later changes go unreported.
ZtNvViewPoint* ZtNvNavBase::BeginEditing()
{
    PreEdit();
    return &viewPoint;
}

void ZtNvNavBase::EndEditing(int flag) { PostEdit(flag); }

int ZtNvNavBase::IsEditing() const { return editDepth != 0 ? 1 : 0; }

// ============================================================================
// Callbacks
// ============================================================================

void ZtNvNavBase::AddViewChangedCB(ViewChangedCB fn, void* data)
{
    // Both lists grow or neither: a function without its data would be
    // called with the data of another entry, or read past the list's end.
    try {
        viewChangedCBs.PushBack(reinterpret_cast<void*>(fn));
    } catch (...) {
        PostOutOfMemory("a view-changed callback was not added");
        return;
    }
    try {
        viewChangedData.PushBack(data);
    } catch (...) {
        // The entry just appended is the last one, above every index a
        // running notification still has to call.
        viewChangedCBs.Erase(viewChangedCBs.Size() - 1);
        PostOutOfMemory("a view-changed callback was not added");
    }
}

// Searches from the newest entry and removes one match, so a pair added twice needs two removals.
// Function and data must both match; 0 means that no entry did.
int ZtNvNavBase::RemoveViewChangedCB(ViewChangedCB fn, void* data)
{
    void* const key = reinterpret_cast<void*>(fn);
    for (int i = viewChangedCBs.Size() - 1; i >= 0; --i) {
        if (viewChangedCBs.Get(i) == key && viewChangedData.Get(i) == data) {
            // Both lists must lose the same index, or the functions after it would be called with
            // a neighbour's data.
            viewChangedCBs.Erase(i);
            viewChangedData.Erase(i);
            // During a notification, entries below the removed one move down
            // by one; keep the cursor on the same next entry.
            if (i <= notifyNext) --notifyNext;
            return 1;
        }
    }
    return 0;
}

void ZtNvNavBase::SetViewCorrectCB(ViewCorrectCB fn, void* data)
{
    // A null function switches the correction off, as CloseEdit tests it before the call. The data
    // pointer is handed back as given and is not freed here.
    viewCorrectCB = fn;
    viewCorrectData = data;
}

void ZtNvNavBase::SetDistanceCB(DistanceCB fn, void* data)
{
    distanceCB = fn;
    distanceData = data;
}

void ZtNvNavBase::SetAdjustClipPlanesCB(AdjustClipPlanesCB fn, void* data)
{
    // A function set here takes the place of the built-in fitting entirely, for automatic and
    // explicit fits alike.
    adjustClipPlanesCB = fn;
    adjustClipPlanesData = data;
}

// ============================================================================
// Whole view
// ============================================================================

void ZtNvNavBase::SetViewPoint(const ZtNvViewPoint& vp)
{
    // Opening the outermost cycle overwrites the snapshot; restoring the
    // snapshot itself (an undo of the last change) works from a copy.
    if (editDepth == 0 && &vp == &lastView) {
        const ZtNvViewPoint previous(lastView);
        SetViewPoint(previous);
        return;
    }
    PreEdit();
    KillAnimation();
    hasOrbitCentre = 0;
    walkFallSpeed = 0.0;
    walkAirborne = 0;
    if (&vp != &viewPoint) viewPoint = vp;
    InitViewPoint(&viewPoint);
    PostEdit(1);
}

void ZtNvNavBase::InitViewPoint(ZtNvViewPoint* vp) const
{
    if (!vp) return;
    if (!vp->HasPart(ZtNvViewPoint::PART_CAMERA)) vp->SetCamera(ZtNvCamera());
    if (!vp->HasPart(ZtNvViewPoint::PART_VIEWER)) vp->SetViewer(defaultViewer);
    if (!vp->HasPart(ZtNvViewPoint::PART_TOOL)) {
        ZtNvTool::Tool tool = defaultTool;
        // A world-up vector that is not finite makes no view level (and is
        // left as it is: this fills in only what is missing).
        if (HoldsUsableUp(*vp) &&
            std::fabs(RollOf(vp->GetCamera(), vp->GetWorldUpVector().GetVec())) < 0.05) {
            const int walkOrFly = defaultWorldUpTool == ZtNvTool::TOOL_NAVIGATOR_WALK ||
                                  defaultWorldUpTool == ZtNvTool::TOOL_NAVIGATOR_FLY;
            if (!(walkOrFly && vp->GetCamera().GetProjection() != ZtNvCamera::PROJECTION_PERSP))
                tool = defaultWorldUpTool;
        }
        vp->SetTool(tool);
    }
    if (!vp->HasPart(ZtNvViewPoint::PART_LIGHTING)) vp->SetLighting(defaultLighting);
    if (!vp->HasPart(ZtNvViewPoint::PART_RENDER_STYLE)) vp->SetRenderStyle(defaultRenderStyle);
}

void ZtNvNavBase::ResetViewPoint()
{
    PreEdit();
    // Clearing the parts also drops stored speeds, the world-up vector and the focal distance. The
    // Require methods fill those in again when a motion needs them.
    viewPoint.SetParts(0);
    viewPoint.SetCamera(ZtNvCamera());
    viewPoint.SetTool(defaultTool);
    viewPoint.SetLighting(defaultLighting);
    viewPoint.SetRenderStyle(defaultRenderStyle);
    PostEdit(0);
}

// ============================================================================
// Scene box and clip-plane settings
// ============================================================================

const ZtLBox3f& ZtNvNavBase::GetBoundingBox() const { return boundingBox; }

void ZtNvNavBase::SetBoundingBox(const ZtLBox3f& box)
{
    PreEdit();
    boundingBox = box;
    fitValid = 0;
    PostEdit(0);
}

double ZtNvNavBase::GetMinZRatio() const { return minZRatio; }

void ZtNvNavBase::SetMinZRatio(double ratio)
{
    PreEdit();
    minZRatio = ratio;
    fitValid = 0;
    PostEdit(0);
}

ZtNvCamera::AdjustMode ZtNvNavBase::GetNearDistanceAdjustMode() const
{
    return nearDistanceAdjustMode;
}

double ZtNvNavBase::GetNearDistanceHint() const { return nearDistanceHint; }

void ZtNvNavBase::SetNearDistanceAdjustMode(ZtNvCamera::AdjustMode mode, double hint)
{
    PreEdit();
    nearDistanceHint = hint;
    nearDistanceAdjustMode = mode;
    fitValid = 0;
    PostEdit(0);
}

ZtNvCamera::AdjustMode ZtNvNavBase::GetFarDistanceAdjustMode() const
{
    return farDistanceAdjustMode;
}

double ZtNvNavBase::GetFarDistanceHint() const { return farDistanceHint; }

void ZtNvNavBase::SetFarDistanceAdjustMode(ZtNvCamera::AdjustMode mode, double hint)
{
    PreEdit();
    farDistanceHint = hint;
    farDistanceAdjustMode = mode;
    fitValid = 0;
    PostEdit(0);
}

// ============================================================================
// Clip planes
// ============================================================================

void ZtNvNavBase::AdjustClipPlanes(ZtNvViewPoint* vp) const
{
    if (!vp) return;
    if (adjustClipPlanesCB) {
        adjustClipPlanesCB(this, vp, adjustClipPlanesData);
        return;
    }
    // The viewpoint adapts copies of the modes and hints to its avatar
    // before it fits the camera; the engine's settings stay as they are.
    vp->AdjustClipPlanes(boundingBox, nearDistanceAdjustMode, nearDistanceHint,
                         farDistanceAdjustMode, farDistanceHint, minZRatio);
}

void ZtNvNavBase::FitViewClipPlanes()
{
    AdjustClipPlanes(&viewPoint);
    // The host's fit may depend on anything: nothing is remembered.
    if (adjustClipPlanesCB) {
        fitValid = 0;
        fitRolled = 0;
        return;
    }
    RememberFit();
}

void ZtNvNavBase::RememberFit()
{
    const ZtNvCamera& c = viewPoint.GetCamera();
    fitPosition = c.GetPosition();
    fitRotation = c.GetRotation();
    fitNear = c.GetNear();
    fitFar = c.GetFar();
    fitProjection = c.GetProjection();
    fitValid = 1;
    fitRolled = 0;
}

int ZtNvNavBase::SceneStaysVisible(const ZtNvCamera& camera) const
{
    // Written so that an area that is not a number (a camera the step has
    // made unusable) counts as losing the scene.
    return camera.ProjectToScreen(boundingBox, 0.0).Area() >= kMinSceneArea;
}

void ZtNvNavBase::RestoreStep()
{
    if (stepOutermost) {
        // The step opened the outermost cycle: its snapshot is the view
        // before the step.
        viewPoint = lastView;
        return;
    }
    *viewPoint.EditCamera() = stepCamera;
    if (stepFocalAsHeld) {
        if (stepHadFocalDistance)
            viewPoint.SetFocalDistance(stepFocalDistance);
        else
            viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    } else {
        viewPoint.SetFocalDistance(stepFocalDistance);
        if (!stepHadFocalDistance) viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    }
}

void ZtNvNavBase::AdjustClipPlanes()
{
    // Fits the planes even when automatic clipping is off, in which case the close of a cycle
    // would not.
    PreEdit();
    AdjustClipPlanesNoEdit();
    PostEdit(0);
}

void ZtNvNavBase::AdjustClipPlanesNoEdit() { FitViewClipPlanes(); }

// ============================================================================
// Settings of the current view
// ============================================================================

ZtNvTool::Tool ZtNvNavBase::GetTool() const { return viewPoint.GetTool(); }

void ZtNvNavBase::SetTool(ZtNvTool::Tool tool)
{
    PreEdit();
    KillAnimation();
    hasOrbitCentre = 0;
    viewPoint.SetTool(tool);
    PostEdit(0);
}

ZtNvViewPoint::Lighting ZtNvNavBase::GetLighting() const { return viewPoint.GetLighting(); }

void ZtNvNavBase::SetLighting(ZtNvViewPoint::Lighting lighting)
{
    PreEdit();
    viewPoint.SetLighting(lighting);
    PostEdit(0);
}

ZtNvViewPoint::RenderStyle ZtNvNavBase::GetRenderStyle() const
{
    return viewPoint.GetRenderStyle();
}

void ZtNvNavBase::SetRenderStyle(ZtNvViewPoint::RenderStyle style)
{
    PreEdit();
    viewPoint.SetRenderStyle(style);
    PostEdit(0);
}

int ZtNvNavBase::IsToolPerspectiveOnly() const
{
    return ZtNvTool::IsToolPerspectiveOnly(viewPoint.GetTool());
}

int ZtNvNavBase::IsToolFixedFocalPoint() const
{
    return ZtNvTool::IsToolFixedFocalPoint(viewPoint.GetTool());
}

int ZtNvNavBase::IsToolWorldUpBased() const
{
    return ZtNvTool::IsToolWorldUpBased(viewPoint.GetTool());
}

int ZtNvNavBase::IsToolModelCentered() const
{
    return ZtNvTool::IsToolModelCentered(viewPoint.GetTool());
}

// ============================================================================
// Plain settings and defaults
// ============================================================================

int ZtNvNavBase::IsAutoClipping() const { return autoClipping; }
void ZtNvNavBase::SetAutoClipping(int on) { autoClipping = on; }
int ZtNvNavBase::IsAutoCorrectProjection() const { return autoCorrectProjection; }
void ZtNvNavBase::SetAutoCorrectProjection(int on) { autoCorrectProjection = on; }
void ZtNvNavBase::SetExternalAspectRatio(double ratio) { externalAspectRatio = ratio; }
double ZtNvNavBase::GetStraightenAngle() const { return straightenAngle; }
void ZtNvNavBase::SetStraightenAngle(double angle) { straightenAngle = angle; }
double ZtNvNavBase::GetDefaultLinearSpeed() const { return defaultLinearSpeed; }
void ZtNvNavBase::SetDefaultLinearSpeed(double speed) { defaultLinearSpeed = speed; }
double ZtNvNavBase::GetDefaultAngularSpeed() const { return defaultAngularSpeed; }
void ZtNvNavBase::SetDefaultAngularSpeed(double speed) { defaultAngularSpeed = speed; }
void ZtNvNavBase::SetDefaultWorldUpVector(const ZtLUnitVec3f& up) { defaultWorldUpVector = up; }
ZtNvTool::Tool ZtNvNavBase::GetDefaultTool() const { return defaultTool; }
void ZtNvNavBase::SetDefaultTool(ZtNvTool::Tool tool) { defaultTool = tool; }
ZtNvTool::Tool ZtNvNavBase::GetDefaultWorldUpTool() const { return defaultWorldUpTool; }
void ZtNvNavBase::SetDefaultWorldUpTool(ZtNvTool::Tool tool) { defaultWorldUpTool = tool; }
ZtNvViewPoint::Lighting ZtNvNavBase::GetDefaultLighting() const { return defaultLighting; }
void ZtNvNavBase::SetDefaultLighting(ZtNvViewPoint::Lighting lighting)
{
    defaultLighting = lighting;
}
ZtNvViewPoint::RenderStyle ZtNvNavBase::GetDefaultRenderStyle() const { return defaultRenderStyle; }
void ZtNvNavBase::SetDefaultRenderStyle(ZtNvViewPoint::RenderStyle style)
{
    defaultRenderStyle = style;
}
const ZtNvViewer& ZtNvNavBase::GetDefaultViewer() const { return defaultViewer; }
void ZtNvNavBase::SetDefaultViewer(const ZtNvViewer& viewer) { defaultViewer = viewer; }

void ZtNvNavBase::GetDefaultTiltLimits(double* min, double* max) const
{
    // Either pointer may be null when the caller wants one limit.
    if (min) *min = defaultTiltMin;
    if (max) *max = defaultTiltMax;
}

void ZtNvNavBase::SetDefaultTiltLimits(double min, double max)
{
    // Angles in radians, used by SetTiltWorld for a view without tilt limits of its own.
    defaultTiltMin = min;
    defaultTiltMax = max;
}

// ============================================================================
// Animation
// ============================================================================

void ZtNvNavBase::StopAnimation() { KillAnimation(); }

void ZtNvNavBase::KillAnimation() {}

// ============================================================================
// Speeds and distances
// ============================================================================

void ZtNvNavBase::CalcDefaultLinearSpeed()
{
    // The speed is a thirtieth of the box diagonal: a box from (0, 0, 0) to (40, 40, 20) has a
    // diagonal of 60 and gives 2.0. An empty box has no diagonal to measure.
    if (boundingBox.IsEmpty())
        defaultLinearSpeed = 1.0;
    else
        defaultLinearSpeed = (boundingBox.GetMax() - boundingBox.GetMin()).Length() / 30.0;
}

void ZtNvNavBase::CalcDefaultAngularSpeed() { defaultAngularSpeed = kQuarterPi; }

void ZtNvNavBase::SetAndCalcDefault(const ZtLBox3f& box)
{
    PreEdit();
    boundingBox = box;
    fitValid = 0;
    PostEdit(0);
    CalcDefaultLinearSpeed();
    CalcDefaultAngularSpeed();
}

double ZtNvNavBase::RequireLinearSpeed()
{
    // When a motion calls this, the cycle nests in the motion's own. Called alone, it is a full
    // cycle and the added part is reported like other changes.
    if (!viewPoint.HasPart(ZtNvViewPoint::PART_LINEAR_SPEED)) {
        PreEdit();
        viewPoint.SetLinearSpeed(defaultLinearSpeed);
        PostEdit(0);
    }
    return viewPoint.GetLinearSpeed();
}

double ZtNvNavBase::RequireAngularSpeed()
{
    if (!viewPoint.HasPart(ZtNvViewPoint::PART_ANGULAR_SPEED)) {
        PreEdit();
        viewPoint.SetAngularSpeed(defaultAngularSpeed);
        PostEdit(0);
    }
    return viewPoint.GetAngularSpeed();
}

const ZtLUnitVec3f& ZtNvNavBase::RequireWorldUpVector()
{
    if (!HoldsUsableUp(viewPoint)) {
        PreEdit();
        viewPoint.SetWorldUpVector(defaultWorldUpVector);
        PostEdit(0);
    }
    return viewPoint.GetWorldUpVector();
}

const ZtLUnitVec3f& ZtNvNavBase::RequireWorldUpVector(ZtNvViewPoint* vp) const
{
    if (!vp) return defaultWorldUpVector;
    if (!HoldsUsableUp(*vp)) vp->SetWorldUpVector(defaultWorldUpVector);
    return vp->GetWorldUpVector();
}

double ZtNvNavBase::RequireFocalDistance()
{
    // A held focal distance that is not finite (from a file, or a viewpoint
    // set by the host) gives no focal point: it counts as absent.
    if (!viewPoint.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ||
        !IsFinite(viewPoint.GetFocalDistance())) {
        PreEdit();
        const double d = GetDistance(ZtLBox2f(0.45, 0.45, 0.55, 0.55), 1, DISTANCE_AVERAGE);
        viewPoint.SetFocalDistance(d);
        PostEdit(0);
    }
    return viewPoint.GetFocalDistance();
}

double ZtNvNavBase::GetDistance(const ZtLPos2f& pos, int clamp, DistanceType type) const
{
    const ZtNvCamera& camera = viewPoint.GetCamera();
    const double nearDistance = camera.GetNear();
    if (boundingBox.IsEmpty()) return nearDistance;
    double d = 0.0;
    // An answer that is not finite counts as no answer: the distance without
    // a callback is taken instead.
    if (!distanceCB || !IsFinite(d = distanceCB(this, type, ZtLBox2f(pos, pos), distanceData)))
        d = type == DISTANCE_AVERAGE ? (camera.GetFar() + nearDistance) * 0.5 : nearDistance;
    if (clamp && d < nearDistance) d = nearDistance;
    return d;
}

double ZtNvNavBase::GetDistance(const ZtLBox2f& box, int clamp, DistanceType type) const
{
    if (!distanceCB) return GetDistance(box.GetCenter(), clamp, type);
    double d = distanceCB(this, type, box, distanceData);
    // As in the point form, an answer that is not finite counts as none:
    // the point form's distance without a callback, at the box's centre.
    if (!IsFinite(d)) {
        const ZtNvCamera& camera = viewPoint.GetCamera();
        const double n = camera.GetNear();
        if (boundingBox.IsEmpty() || type != DISTANCE_AVERAGE)
            d = n;
        else
            d = (camera.GetFar() + n) * 0.5;
    }
    const double nearDistance = viewPoint.GetCamera().GetNear();
    if (clamp && d < nearDistance) d = nearDistance;
    return d;
}

// ============================================================================
// Reference directions
// ============================================================================

ZtLUnitVec3f ZtNvNavBase::NormVec(const ZtLVec3f& refLocal, const ZtLVec3f& crossLocal, int orient)
{
    return NormVec(&viewPoint, refLocal, crossLocal, orient);
}

ZtLUnitVec3f ZtNvNavBase::NormVec(ZtNvViewPoint* vp, const ZtLVec3f& refLocal,
                                  const ZtLVec3f& crossLocal, int orient) const
{
    if (!vp) return NormVec(&viewPoint, defaultWorldUpVector, refLocal, crossLocal, orient);
    const ZtLUnitVec3f& up = RequireWorldUpVector(vp);
    return NormVec(vp, up, refLocal, crossLocal, orient);
}

ZtLUnitVec3f ZtNvNavBase::NormVec(const ZtNvViewPoint* vp, const ZtLUnitVec3f& up,
                                  const ZtLVec3f& refLocal, const ZtLVec3f& crossLocal,
                                  int orient) const
{
    const ZtNvCamera& camera = vp ? vp->GetCamera() : viewPoint.GetCamera();
    return HorizontalDirection(camera, up, refLocal, crossLocal, orient);
}

// Not a pure query: it goes through the form that stores a missing world-up vector in the current
// view.
ZtLUnitVec3f ZtNvNavBase::NormViewDir(int orient)
{
    return NormVec(kLocalView, kLocalRight, orient);
}

ZtLUnitVec3f ZtNvNavBase::NormViewDir(ZtNvViewPoint* vp, int orient) const
{
    return NormVec(vp, kLocalView, kLocalRight, orient);
}

ZtLUnitVec3f ZtNvNavBase::NormViewDir(const ZtNvViewPoint* vp, const ZtLUnitVec3f& up,
                                      int orient) const
{
    return NormVec(vp, up, kLocalView, kLocalRight, orient);
}

// With orient 0 the result is the right side of an upright camera; non-zero picks the side of the
// camera's own right vector, which differs when the camera is upside down.
ZtLUnitVec3f ZtNvNavBase::NormRightVector(int orient)
{
    return NormVec(kLocalRight, kLocalBack, orient);
}

ZtLUnitVec3f ZtNvNavBase::NormRightVector(ZtNvViewPoint* vp, int orient) const
{
    return NormVec(vp, kLocalRight, kLocalBack, orient);
}

// ============================================================================
// World tilt and roll
// ============================================================================

// The forms on the current view read its world-up vector, or the default one
// when it has none (or none that is finite), without adding the part: the
// same result as measuring a copy completed with the default.

double ZtNvNavBase::CalcTiltWorld() const
{
    const ZtLVec3f& up = HoldsUsableUp(viewPoint) ? viewPoint.GetWorldUpVector().GetVec()
                                                  : defaultWorldUpVector.GetVec();
    return TiltOf(viewPoint.GetCamera(), up);
}

// Adds the default world-up vector to vp if it has none. A null vp measures the current view and
// leaves it unchanged.
double ZtNvNavBase::CalcTiltWorld(ZtNvViewPoint* vp) const
{
    if (!vp) return CalcTiltWorld();
    const ZtLUnitVec3f& up = RequireWorldUpVector(vp);
    return TiltOf(vp->GetCamera(), up);
}

double ZtNvNavBase::CalcRollWorld() const
{
    const ZtLVec3f& up = HoldsUsableUp(viewPoint) ? viewPoint.GetWorldUpVector().GetVec()
                                                  : defaultWorldUpVector.GetVec();
    return RollOf(viewPoint.GetCamera(), up);
}

double ZtNvNavBase::CalcRollWorld(ZtNvViewPoint* vp) const
{
    if (!vp) return CalcRollWorld();
    const ZtLUnitVec3f& up = RequireWorldUpVector(vp);
    return RollOf(vp->GetCamera(), up);
}

// ============================================================================
// Primitives without an edit cycle
// ============================================================================

void ZtNvNavBase::RemoveRollNoEdit()
{
    // Runs after every step of an upright orbit: the camera's axes come
    // from one rotation matrix (they are its rows).
    const ZtLUnitVec3f& up = RequireWorldUpVector(&viewPoint);
    ZtNvCamera* camera = viewPoint.EditCamera();
    const ZtLMatrix3f m = ZtLMatrix3f::UnitRotation(camera->GetRotation());
    const ZtLVec3f right = m.GetRow(0);
    const ZtLVec3f camUp = m.GetRow(1);
    const ZtLVec3f back = m.GetRow(2);
    const ZtLVec3f view = -back;
    {
        // The usual case, a roll of less than a quarter turn with the view
        // off the vertical. With a = right . up and b = (camera up) . up,
        // the roll is the angle atan2(a, b) about the view direction, and
        // R = sqrt(a^2 + b^2) = |up x back| is the length of the horizontal
        // direction the right vector should take. (view a, R + b) is the
        // quaternion of the turn that takes the roll out, up to its length:
        // no trigonometry and a single normalisation.
        const ZtLVec3f& w = up.GetVec();
        const double a = right.Dot(w);
        const double b = camUp.Dot(w);
        const double R = std::sqrt(a * a + b * b);
        if (R >= ZtLVec::GetResop() && R <= 2.0 && b > 0.0) {
            if (R - b < ZtLVec::GetResnor() * R) return;
            ZtLRotation3f turn;
            Turn(camera, turn.SetScaledHalfAngle(view, a, R + b));
            return;
        }
    }
    const ZtLVec3f n = HorizontalVector(up, right, back, 0).GetNormalized();
    const ZtLVec3f r = right.GetNormalized();
    if (1.0 - r.Dot(n) < ZtLVec::GetResnor()) return;
    Turn(camera, ZtLRotation3f(view.GetNormalized(), r, n));
}

void ZtNvNavBase::RemoveRollFittedNoEdit()
{
    if (!autoClipping || adjustClipPlanesCB) {
        RemoveRollNoEdit();
        return;
    }
    AdjustClipPlanes(&viewPoint);
    RemoveRollNoEdit();
    // In the outermost cycle the fit is kept for the camera without the
    // roll, for that cycle's close. Inside a cycle opened around it the
    // close fits again.
    if (editDepth == 1) {
        RememberFit();
        fitRolled = 1;
    }
}

void ZtNvNavBase::ChangeProjectionNoEdit(ZtNvCamera::Projection p)
{
    if (viewPoint.GetCamera().GetProjection() == p) return;
    const double h = viewPoint.GetCamera().GetHeightField();
    const double n = viewPoint.GetCamera().GetNear();
    if (p == ZtNvCamera::PROJECTION_PERSP) {
        double fov = viewPoint.HasPart(ZtNvViewPoint::PART_PREFERRED_FOV)
                         ? viewPoint.GetPreferredFov()
                         : kQuarterPi;
        // An angle that no perspective view can have falls back to pi/4.
        if (!(fov > 0.0 && fov < kPi)) fov = kQuarterPi;
        double d = n;
        if (n > 0.0) {
            d = RequireFocalDistance();
            if (d < n) d = n;
        }
        // At distance D a perspective view of angle fov shows the height h.
        const double D = h / (2.0 * std::tan(fov * 0.5));
        const double shift = d - D;
        ZtNvCamera* camera = viewPoint.EditCamera();
        *camera->EditPosition() += camera->ViewDir() * shift;
        camera->SetHeightField(fov);
        // Both clip planes stay where they were in the world.
        camera->SetNear(n - shift);
        camera->SetFar(camera->GetFar() - shift);
        viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    } else {
        viewPoint.SetPreferredFov(h);
        double d = RequireFocalDistance();
        if (d < n) d = n;
        viewPoint.EditCamera()->SetHeightField(2.0 * d * std::tan(h * 0.5));
    }
    viewPoint.EditCamera()->SetProjection(p);
    if (autoClipping) FitViewClipPlanes();
}

void ZtNvNavBase::AutoPerspective()
{
    if (autoCorrectProjection &&
        viewPoint.GetCamera().GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        PreEdit();
        ChangeProjectionNoEdit(ZtNvCamera::PROJECTION_PERSP);
        PostEdit(0);
    }
}

// ============================================================================
// Linear motions
// ============================================================================

void ZtNvNavBase::DollyLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    DollyLocalDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::DollyLocalDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    AutoPerspective();
    ZtNvCamera* camera = viewPoint.EditCamera();
    const ZtLPos3f p = camera->GetPosition() + camera->ViewDir() * d;
    // A step that would carry the eye beyond the range of doubles keeps the
    // pose: finite motions never give a non-finite camera.
    if (!IsFinite(p)) {
        PostEdit(0);
        return;
    }
    // A focal distance that is not finite counts as absent and is left as
    // it is.
    if (viewPoint.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) &&
        IsFinite(viewPoint.GetFocalDistance())) {
        const double f = viewPoint.GetFocalDistance() - d;
        if (f < camera->GetNear())
            viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        else
            viewPoint.SetFocalDistance(f);
    }
    camera->SetPosition(p);
    PostEdit(0);
}

void ZtNvNavBase::DollyWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    DollyWorldDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::DollyWorldDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    AutoPerspective();
    const ZtLVec3f dir = HorizontalUnit(viewPoint.GetCamera(), RequireWorldUpVector(&viewPoint),
                                        kLocalView, kLocalRight, 1);
    MoveEye(viewPoint.EditCamera(), dir * d);
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

void ZtNvNavBase::PanUpLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    PanUpLocalDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::PanUpLocalDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    ZtNvCamera* camera = viewPoint.EditCamera();
    MoveEye(camera, camera->UpVector() * d);
    PostEdit(0);
}

void ZtNvNavBase::PanUpWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    PanUpWorldDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::PanUpWorldDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    const ZtLVec3f up = RequireWorldUpVector();
    MoveEye(viewPoint.EditCamera(), up * d);
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

void ZtNvNavBase::PanRightLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    PanRightLocalDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::PanRightLocalDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    ZtNvCamera* camera = viewPoint.EditCamera();
    MoveEye(camera, camera->RightVector() * d);
    PostEdit(0);
}

void ZtNvNavBase::PanRightWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    PanRightWorldDist(v * RequireLinearSpeed());
    PostEdit(0);
}

void ZtNvNavBase::PanRightWorldDist(double d)
{
    if (!IsFinite(d)) return;
    PreEdit();
    const ZtLVec3f forward = HorizontalUnit(viewPoint.GetCamera(), RequireWorldUpVector(&viewPoint),
                                            kLocalView, kLocalRight, 1);
    const ZtLVec3f right = forward.Cross(RequireWorldUpVector());
    MoveEye(viewPoint.EditCamera(), right * d);
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

// ============================================================================
// Rotations about the eye
// ============================================================================

void ZtNvNavBase::RotateLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    RotateLocalAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::RotateLocalAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    ZtNvCamera* camera = viewPoint.EditCamera();
    Turn(camera, ZtLRotation3f(camera->UpVector().GetNormalized(), a));
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

void ZtNvNavBase::RotateWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    RotateWorldAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::RotateWorldAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    const ZtLVec3f axis = RequireWorldUpVector();
    Turn(viewPoint.EditCamera(), ZtLRotation3f(axis, a));
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

void ZtNvNavBase::TiltLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    TiltLocalAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::TiltLocalAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    ZtNvCamera* camera = viewPoint.EditCamera();
    Turn(camera, ZtLRotation3f(camera->RightVector().GetNormalized(), a));
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

// The world tilt is clamped to its limits however large the amount is, so
// the three world-tilt forms refuse NaN only: an infinite amount tilts to
// the limit of its sign.
void ZtNvNavBase::TiltWorld(double v)
{
    if (std::isnan(v)) return;
    PreEdit();
    TiltWorldAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::TiltWorldAngle(double a)
{
    if (std::isnan(a)) return;
    PreEdit();
    SetTiltWorld(CalcTiltWorld() + a);
    PostEdit(0);
}

void ZtNvNavBase::RollLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    RollLocalAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::RollLocalAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    ZtNvCamera* camera = viewPoint.EditCamera();
    Turn(camera, ZtLRotation3f(camera->ViewDir().GetNormalized(), a));
    PostEdit(0);
}

void ZtNvNavBase::SetTiltWorld(double tilt)
{
    if (std::isnan(tilt)) return;
    double tiltMin = defaultTiltMin;
    double tiltMax = defaultTiltMax;
    if (viewPoint.HasPart(ZtNvViewPoint::PART_TILT_LIMITS))
        viewPoint.GetTiltLimits(&tiltMin, &tiltMax);
    double t = tilt;
    if (t < tiltMin)
        t = tiltMin;
    else if (t > tiltMax)
        t = tiltMax;
    // An infinite tilt that a limit does not bound (a limit that is itself
    // infinite or NaN) is no angle to turn by.
    if (!IsFinite(t)) return;
    PreEdit();
    RemoveTilt();
    const ZtLVec3f axis = HorizontalUnit(viewPoint.GetCamera(), RequireWorldUpVector(&viewPoint),
                                         kLocalRight, kLocalBack, 0);
    Turn(viewPoint.EditCamera(), ZtLRotation3f(axis, t));
    PostEdit(0);
}

void ZtNvNavBase::SetRollWorld(double roll)
{
    if (!IsFinite(roll)) return;
    PreEdit();
    RemoveRoll();
    RollLocalAngle(roll);
    PostEdit(0);
}

// ============================================================================
// Orbits about the focal point
// ============================================================================

void ZtNvNavBase::OrbitAxisAngle(const ZtLUnitVec3f& axis, double angle)
{
    // The caller's axis may live in the view (the world-up vector); the
    // normalised copy is taken before the view changes.
    OrbitUnitAxisTurn(axis.GetVec().GetNormalized(), angle, nullptr);
}

void ZtNvNavBase::OrbitVecAxisAngle(const ZtLVec3f& axis, double angle)
{
    // As OrbitAxisAngle(ZtLUnitVec3f(axis), angle): the vector made unit as
    // the unit vector does, then as OrbitAxisAngle does.
    OrbitUnitAxisTurn(axis.GetNormalized().GetNormalized(), angle, nullptr);
}

void ZtNvNavBase::OrbitVecAxisHalfAngle(const ZtLVec3f& axis, double angle, double sinHalf,
                                        double cosHalf)
{
    const double half[2] = {sinHalf, cosHalf};
    OrbitUnitAxisTurn(axis.GetNormalized().GetNormalized(), angle, half);
}

void ZtNvNavBase::OrbitUnitAxisTurn(const ZtLVec3f& axis, double angle, const double* half)
{
    // A non-finite angle or axis changes nothing, not even the focal
    // distance that an orbit measures first.
    if (!IsFinite(angle) || !IsFinite(axis)) return;
    if (half && (!IsFinite(half[0]) || !IsFinite(half[1]))) half = nullptr;
    if (hasOrbitCentre) {
        OrbitCentreTurn(axis, angle, half);
        return;
    }
    PreEdit();
    const double f = RequireFocalDistance();
    if (angle != 0.0 && !axis.IsZero()) {
        ZtNvCamera* camera = viewPoint.EditCamera();
        const ZtLPos3f eye = camera->GetPosition();
        const ZtLPos3f focal = eye + camera->ViewDir().GetNormalized() * f;
        // The point of the axis line through the focal point closest to the
        // eye: the centre of the eye's circle.
        const ZtLPos3f c = focal + axis * axis.Dot(eye - focal);
        TurnEyeAboutPoint(camera, c, axis, angle, half);
    }
    PostEdit(0);
}

void ZtNvNavBase::TurnEyeAbout(const ZtLPos3f& c, const ZtLVec3f& axis, double angle,
                               const double* half)
{
    TurnEyeAboutPoint(viewPoint.EditCamera(), c, axis, angle, half);
}

void ZtNvNavBase::OrbitAxis(const ZtLUnitVec3f& axis, double v)
{
    if (!IsFinite(v) || !IsFinite(axis.GetVec())) return;
    const ZtLUnitVec3f a(axis);
    PreEdit();
    OrbitAxisAngle(a, v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::OrbitUpLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    OrbitUpLocalAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::OrbitUpLocalAngle(double a)
{
    // Raising the eye is a negative turn about the right vector, hence the minus sign. Angles that
    // are not finite are stopped in OrbitUnitAxisAngle.
    OrbitAxisAngle(ZtLUnitVec3f(viewPoint.GetCamera().RightVector()), -a);
}

void ZtNvNavBase::OrbitUpWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    OrbitUpWorldAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::OrbitUpWorldAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    const ZtLUnitVec3f axis = NormRightVector(1);
    OrbitAxisAngle(axis, -a);
    PostEdit(0);
}

void ZtNvNavBase::OrbitRightLocal(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    OrbitRightLocalAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::OrbitRightLocalAngle(double a)
{
    OrbitAxisAngle(ZtLUnitVec3f(viewPoint.GetCamera().UpVector()), a);
}

void ZtNvNavBase::OrbitRightWorld(double v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    OrbitRightWorldAngle(v * RequireAngularSpeed());
    PostEdit(0);
}

void ZtNvNavBase::OrbitRightWorldAngle(double a)
{
    if (!IsFinite(a)) return;
    PreEdit();
    const ZtLUnitVec3f axis = RequireWorldUpVector();
    OrbitAxisAngle(axis, a);
    PostEdit(0);
}

void ZtNvNavBase::Orbit(const ZtLVec2f& v)
{
    if (!IsFinite(v)) return;
    PreEdit();
    const double s = RequireAngularSpeed();
    OrbitAngle(ZtLVec2f(v.x * s, v.y * s));
    PostEdit(0);
}

void ZtNvNavBase::OrbitAngle(const ZtLVec2f& v)
{
    if (!IsFinite(v)) return;
    const double len = v.Length();
    if (!(len > 0.0) || !IsFinite(len)) {
        // No direction to orbit in: turn nothing, but measure the focal
        // distance as any orbit about the focal point does.
        PreEdit();
        if (!hasOrbitCentre) RequireFocalDistance();
        PostEdit(0);
        return;
    }
    // The screen direction (vx, vy) turns about the view-plane axis
    // (vx, vy, 0) x (0, 0, -1) = (-vy, vx, 0).
    const ZtLVec3f localAxis(-v.y / len, v.x / len, 0.0);
    const ZtLVec3f axis = localAxis * ZtLMatrix3f(viewPoint.GetCamera().GetRotation());
    OrbitAxisAngle(ZtLUnitVec3f(axis), len);
}

// ============================================================================
// Corrections
// ============================================================================

void ZtNvNavBase::Straighten() { Straighten(straightenAngle); }

void ZtNvNavBase::Straighten(double angle)
{
    if (!IsFinite(angle)) return;
    PreEdit();
    KillAnimation();
    const ZtLPos3f focal = viewPoint.GetCamera().GetPosition() +
                           viewPoint.GetCamera().ViewDir() * RequireFocalDistance();
    const double c = std::cos(angle);
    const int hasUp = viewPoint.HasPart(ZtNvViewPoint::PART_WORLD_UP_VECTOR) != 0;

    // Turns the camera so that `cur` goes onto `target` when they are within
    // the snapping angle; `cur` then follows.
    auto snap = [this, c](ZtLVec3f* cur, const ZtLVec3f& target) -> bool {
        const ZtLVec3f t = target.GetNormalized();
        if (!(cur->Dot(t) > c)) return false;
        Turn(viewPoint.EditCamera(), ZtLRotation3f(*cur, t));
        *cur = t;
        return true;
    };

    static const ZtLVec3f kRightTargets[6] = {ZtLVec3f(1, 0, 0), ZtLVec3f(-1, 0, 0),
                                              ZtLVec3f(0, 0, 1), ZtLVec3f(0, 0, -1),
                                              ZtLVec3f(0, 1, 0), ZtLVec3f(0, -1, 0)};
    static const ZtLVec3f kViewTargets[6] = {ZtLVec3f(0, 0, 1), ZtLVec3f(0, 0, -1),
                                             ZtLVec3f(1, 0, 0), ZtLVec3f(-1, 0, 0),
                                             ZtLVec3f(0, 1, 0), ZtLVec3f(0, -1, 0)};

    ZtLVec3f cur = viewPoint.GetCamera().RightVector().GetNormalized();
    if (hasUp) snap(&cur, NormRightVector(1));
    for (const ZtLVec3f& t : kRightTargets)
        if (snap(&cur, t)) break;

    cur = viewPoint.GetCamera().ViewDir().GetNormalized();
    if (hasUp) snap(&cur, NormViewDir(1));
    for (const ZtLVec3f& t : kViewTargets)
        if (snap(&cur, t)) break;

    const double f = RequireFocalDistance();
    ZtNvCamera* camera = viewPoint.EditCamera();
    camera->SetPosition(focal - camera->ViewDir() * f);
    PostEdit(0);
}

void ZtNvNavBase::RemoveRoll()
{
    PreEdit();
    KillAnimation();
    PreEdit();
    RemoveRollNoEdit();
    PostEdit(0);
    PostEdit(0);
}

void ZtNvNavBase::RemoveRollAnimating()
{
    PreEdit();
    RemoveRollNoEdit();
    PostEdit(0);
}

void ZtNvNavBase::RemoveTilt()
{
    PreEdit();
    KillAnimation();
    const ZtLUnitVec3f w = NormViewDir(1);
    ZtNvCamera* camera = viewPoint.EditCamera();
    const ZtLVec3f v = camera->ViewDir().GetNormalized();
    const ZtLVec3f r = camera->RightVector().GetNormalized();
    Turn(camera, ZtLRotation3f(r, v, w));
    viewPoint.RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
    PostEdit(0);
}

void ZtNvNavBase::Align(const ZtLVec3f& dir, const ZtLVec3f& up, int keepFocal)
{
    // A direction that is not finite changes nothing at all.
    if (!IsFinite(dir)) return;
    PreEdit();
    KillAnimation();
    const ZtLVec3f z = (-dir).GetNormalized();
    if (z.IsZero() || !IsFinite(z)) {
        // No view direction to build an orientation from.
        PostEdit(0);
        return;
    }
    double f = 0.0;
    ZtLPos3f focal;
    if (keepFocal) {
        f = RequireFocalDistance();
        focal = viewPoint.GetCamera().GetPosition() + viewPoint.GetCamera().ViewDir() * f;
    }

    // A cross product shorter than the operation tolerance counts as zero:
    // up is then (nearly) parallel to dir and gives no right vector. An up
    // vector that is not finite gives none either.
    auto rightFrom = [&z](const ZtLVec3f& u, ZtLVec3f* x) -> bool {
        if (!IsFinite(u)) return false;
        ZtLVec3f c = u.GetNormalized().Cross(z);
        if (!(c.Normalize() >= ZtLVec::GetResop())) return false;
        *x = c;
        return true;
    };
    ZtLVec3f x;
    if (!rightFrom(up, &x)) {
        bool found = false;
        if (viewPoint.HasPart(ZtNvViewPoint::PART_WORLD_UP_VECTOR))
            found = rightFrom(viewPoint.GetWorldUpVector(), &x);
        if (!found) found = rightFrom(ZtLVec3f(0.0, 1.0, 0.0), &x);
        if (!found) rightFrom(ZtLVec3f(0.0, 0.0, 1.0), &x);
    }
    const ZtLVec3f y = z.Cross(x).GetNormalized();
    ZtNvCamera* camera = viewPoint.EditCamera();
    camera->SetRotation(ZtLMatrix3f(x, y, z).ConvertRotation());
    if (keepFocal) camera->SetPosition(focal - camera->ViewDir() * f);
    PostEdit(0);
}

void ZtNvNavBase::ViewAll()
{
    PreEdit();
    KillAnimation();
    hasOrbitCentre = 0;
    ZtNvCamera* camera = viewPoint.EditCamera();
    ReaimCamera(camera);
    camera->ViewAll(boundingBox, externalAspectRatio);
    // An empty scene has no centre: the camera has not moved and the focal
    // distance stays as it was.
    if (!boundingBox.IsEmpty()) {
        const ZtLVec3f n = camera->ViewDir().GetNormalized();
        const ZtLVec3f centre(boundingBox.GetCenter());
        const ZtLVec3f eye(camera->GetPosition());
        // A box beyond the number range gives no usable distance.
        const double f = n.Dot(centre) - n.Dot(eye);
        if (IsFinite(f)) viewPoint.SetFocalDistance(f);
    }
    PostEdit(1);
}

void ZtNvNavBase::ReaimCamera(ZtNvCamera* camera) const
{
    // Nothing can be framed from a camera that is nowhere, looks nowhere or
    // has no usable frustum: each value that is not finite takes the
    // default camera's, and a lost orientation becomes the level one, the
    // default orientation turned so that its up vector is the world-up
    // vector (the view's finite one, else the default one; identity when
    // that is not finite either).
    const ZtNvCamera defaults;
    if (!IsFinite(camera->GetPosition())) camera->SetPosition(defaults.GetPosition());
    const double* q = camera->GetRotation().GetValue();
    if (!IsFinite(q[0]) || !IsFinite(q[1]) || !IsFinite(q[2]) || !IsFinite(q[3])) {
        const ZtLVec3f& up = HoldsUsableUp(viewPoint) ? viewPoint.GetWorldUpVector().GetVec()
                                                      : defaultWorldUpVector.GetVec();
        camera->SetRotation(ZtLRotation3f(kLocalUp, up));
    }
    if (!IsFinite(camera->GetNear()) || !IsFinite(camera->GetFar())) {
        camera->SetNear(defaults.GetNear());
        camera->SetFar(defaults.GetFar());
    }
    if (!IsFinite(camera->GetHeightField())) camera->SetHeightField(defaults.GetHeightField());
    if (!IsFinite(camera->GetAspectRatio())) camera->SetAspectRatio(defaults.GetAspectRatio());
}

void ZtNvNavBase::ChangeProjection(ZtNvCamera::Projection p)
{
    // Returns before a cycle opens, so asking for the present projection causes no refit and no
    // callback.
    if (viewPoint.GetCamera().GetProjection() == p) return;
    PreEdit();
    ChangeProjectionNoEdit(p);
    PostEdit(0);
}
