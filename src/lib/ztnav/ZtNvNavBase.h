/// \file
/// The navigation engine: the current view under nested edit cycles, the
/// settings and defaults that shape every motion, the host callbacks, the
/// speeds and reference directions, and every camera motion and correction.
///
/// Conventions:
/// - Units: lengths in world units, angles in radians. A speed is an amount
///   per unit of a motion's argument: a speed-form motion multiplies its
///   argument by the view's speed. The engine never reads a clock.
/// - Screen points and regions are screen fractions: (0, 0) lower left,
///   (1, 1) upper right, so the centre of the view is (0.5, 0.5).
/// - The camera's local view direction is (0, 0, -1), right (1, 0, 0), up
///   (0, 1, 0). A rotation R given in world terms is applied after the
///   camera's rotation (`rotation *= R`). Rotations are right-handed: a
///   positive angle about the camera's up vector turns the view to the left,
///   about its right vector tilts it up, about its view direction leans the
///   up vector to the right. The world tilt and roll measurements use the
///   same sense, so setting a tilt or roll and measuring it gives the value
///   set.
/// - Every change of the view runs inside an edit cycle. Cycles nest; only
///   the end of the outermost one fits the clip planes, lets the host correct
///   the view, applies the current tool's corrections and, when the view
///   differs from the snapshot taken at the cycle's start, calls the
///   view-changed callbacks (newest first). An engine operation called from a
///   callback only nests in the cycle that is still open.
/// - Nothing throws. Degenerate input falls back as documented per
///   operation, without a report; memory exhausted is posted through
///   ZtUError and the operation returns with every list consistent and no
///   edit cycle left open.
/// - Values that are not finite (NaN, infinities) in the view are kept as
///   given (SetViewPoint, a file) and judged where they are used: a focal
///   distance that is not finite counts as absent and is measured again
///   (RequireFocalDistance), a world-up vector that is not finite counts as
///   absent and the default replaces it where one is needed
///   (RequireWorldUpVector), a distance callback's answer that is not finite
///   counts as no answer (GetDistance), and ViewAll re-aims a camera whose
///   values are not finite. A motion moves such a camera as it moves any
///   other; ViewAll is the way back.
/// - Not thread-safe: one engine is used on one thread.
#ifndef ZTNAV_ZTNVNAVBASE_H
#define ZTNAV_ZTNVNAVBASE_H

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLVec2f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUVoidPtrVector.h"

// Every input driver, the library's and a host's own, reaches the engine's
// edit brackets, tentative steps and primitives without an edit cycle
// through the protected section of ZtNvDriver, the one class befriended
// here.
class ZtNvDriver;
// The walking drivers' physics (the library's own sources) keep the avatar's
// fall in the engine, which SetViewPoint stops.
class ZtNvWalk;
/// The navigation engine: the current view under nested edit cycles, the
/// settings and defaults that shape every motion, the host callbacks, the
/// speeds and reference directions, and every camera motion and correction.
/// Conventions: Units: lengths in world units, angles in radians. A speed is
/// an amount per unit of a motion's argument: a speed-form motion multiplies
/// its argument by the view's speed. The engine never reads a clock; Screen
/// points and regions are screen fractions: (0, 0) lower left, (1, 1) upper
/// right, so the centre of the view is (0.5, 0.5); The camera's local view
/// direction is (0, 0, -1), right (1, 0, 0), up (0, 1, 0). A rotation R given
/// in world terms is applied after the camera's rotation (`rotation *= R`).
/// Rotations are right-handed: a positive angle about the camera's up vector
/// turns the view to the left, about its right vector tilts it up, about its
/// view direction leans the up vector to the right. The world tilt and roll
/// measurements use the same sense, so setting a tilt or roll and measuring
/// it gives the value set; Every change of the view runs inside an edit
/// cycle. Cycles nest; only the end of the outermost one fits the clip
/// planes, lets the host correct the view, applies the current tool's
/// corrections and, when the view differs from the snapshot taken at the
/// cycle's start, calls the view-changed callbacks (newest first). An engine
/// operation called from a callback only nests in the cycle that is still
/// open; Nothing throws. Degenerate input falls back as documented per
/// operation, without a report; memory exhausted is posted through ZtUError
/// and the operation returns with every list consistent and no edit cycle
/// left open; Values that are not finite (NaN, infinities) in the view are
/// kept as given (SetViewPoint, a file) and judged where they are used: a
/// focal distance that is not finite counts as absent and is measured again
/// (RequireFocalDistance), a world-up vector that is not finite counts as
/// absent and the default replaces it where one is needed
/// (RequireWorldUpVector), a distance callback's answer that is not finite
/// counts as no answer (GetDistance), and ViewAll re-aims a camera whose
/// values are not finite. A motion moves such a camera as it moves any other;
/// ViewAll is the way back; Not thread-safe: one engine is used on one
/// thread.
class ZTNAV_EXPORT ZtNvNavBase
{
    friend class ZtNvDriver;
    friend class ZtNvWalk;

public:
    /// The kind of distance asked of the distance callback. The engine itself
    /// only asks for DISTANCE_AVERAGE.
    enum DistanceType : int
    {
        /// The typical distance of the scene in the region. Without a
        /// callback: (near + far) / 2 of the current camera.
        DISTANCE_AVERAGE = 0,
        /// The nearest distance of the scene in the region. Without a
        /// callback: the current camera's near distance. Without a callback
        /// every value other than DISTANCE_AVERAGE is answered like this one;
        /// with a callback the value is passed on unchanged.
        DISTANCE_NEAREST = 1
    };

    //! @name Callback types
    //! Plain function pointers; each is registered with a void* that is
    //! passed back as the last argument and is not owned by the engine.
    /** @{ */
    /// At the end of an outermost edit cycle that changed the view; the new
    /// view is engine->GetViewPoint(), `lastView` the view before the cycle.
    typedef void (*ViewChangedCB)(ZtNvNavBase* engine, const ZtNvViewPoint& lastView, void* data);
    /// At the end of an outermost edit cycle that changed the view, after the
    /// clip planes are fitted and before the tool corrections; may change
    /// *view. `flag` is 1 when the whole view was replaced (SetViewPoint,
    /// ViewAll), else the value given to EndEditing (0 from every other
    /// engine operation).
    typedef void (*ViewCorrectCB)(const ZtNvViewPoint& lastView, ZtNvViewPoint* view, int flag,
                                  void* data);
    /// The distance (world units, from the eye along the view) of the scene
    /// seen in `screenBox` (screen fractions; a point is a degenerate box).
    typedef double (*DistanceCB)(const ZtNvNavBase* engine, DistanceType type,
                                 const ZtLBox2f& screenBox, void* data);
    /// Fits the clip planes of *view instead of the engine's own fitting.
    typedef void (*AdjustClipPlanesCB)(const ZtNvNavBase* engine, ZtNvViewPoint* view, void* data);
    /// Casts a ray into the scene for CastRay: returns non-zero and sets
    /// *hitDistance (world units along the unit `direction`, from `origin`)
    /// for the first surface the ray meets within `maxDistance`, else
    /// returns 0. The engine always passes valid pointers; it presets
    /// *hitDistance to NaN (a hit whose distance is not written counts as a
    /// miss) and *hitNormal to -direction, which the callback may replace by
    /// the surface normal facing the ray's origin. Called only with finite
    /// arguments, a non-zero direction and a positive maxDistance.
    typedef int (*RayCB)(const ZtNvNavBase* engine, const ZtLPos3f& origin,
                         const ZtLUnitVec3f& direction, double maxDistance, double* hitDistance,
                         ZtLVec3f* hitNormal, void* data);
    /** @} */

    //! @name Construction, copy, component
    /** @{ */
    /// An engine with an empty scene box, default linear speed 1.0, default
    /// angular speed pi/4 and a view reset from the defaults (a default
    /// camera with clip planes fitted for an empty scene, TOOL_NONE,
    /// LIGHTING_HEADLIGHT, RENDER_STYLE_PREVIEW). GetLastView() has no parts.
    ZtNvNavBase();
    /// Copy every field, the open-cycle depth, the callbacks with their data
    /// and the view-changed list included. Calls no callback, opens no cycle.
    /// When memory for the view-changed list runs out, the copy holds no
    /// view-changed callback and the failure is posted.
    ZtNvNavBase(const ZtNvNavBase& other);
    /// Copy every field, the open-cycle depth, the callbacks with their data
    /// and the view-changed list included. Calls no callback, opens no cycle.
    /// When memory for the view-changed list runs out, the target holds no
    /// view-changed callback and the failure is posted.
    ZtNvNavBase& operator=(const ZtNvNavBase& other);
    /// Destroys the members; calls nothing.
    virtual ~ZtNvNavBase();

    /// Component "ZtNvNavBase": its first initialisation brings up
    /// ZtNvViewPoint, its last termination takes it down. Counted; calls
    /// must be paired.
    static void Initialise();
    /// Component "ZtNvNavBase": its first initialisation brings up
    /// ZtNvViewPoint, its last termination takes it down. Counted; calls must
    /// be paired.
    static void Terminate();
    /// Component "ZtNvNavBase": its first initialisation brings up
    /// ZtNvViewPoint, its last termination takes it down. Counted; calls must
    /// be paired.
    static int IsInitialised();
    /** @} */

    //! @name Edit cycle
    /** @{ */
    /// Opens an edit cycle and returns the current view for the caller to
    /// change in place until the matching EndEditing.
    ZtNvViewPoint* BeginEditing();
    /// Closes the cycle opened by BeginEditing; `flag` reaches the
    /// view-correct callback unchanged. A close without an open cycle does
    /// nothing: at depth 0, and also from a callback of the outermost close
    /// (which never opened the cycle being closed). The depth never goes
    /// below 0 and later cycles work as usual. A cycle that a callback opens
    /// during the outermost close and leaves open stays open afterwards; its
    /// own close then fits, corrects and notifies against the snapshot of the
    /// cycle that was closing.
    void EndEditing(int flag);
    /// 1 while an edit cycle is open, else 0.
    int IsEditing() const;
    /** @} */

    //! @name Callbacks
    /** @{ */
    /// Appends (fn, data) to the view-changed list; no duplicate check, so a
    /// pair added twice is called twice. A null fn is kept (so that it can be
    /// removed again) but never called. When memory runs out the pair is not
    /// added (the list is as before) and the failure is posted.
    void AddViewChangedCB(ViewChangedCB fn, void* data);
    /// Removes the most recently added entry whose function and data both
    /// match and returns 1; returns 0 when there is none. A callback may
    /// remove itself while it is being called.
    int RemoveViewChangedCB(ViewChangedCB fn, void* data);
    /// Replace the single registered pair; a null function switches the hook
    /// off (default: off). No edit cycle.
    void SetViewCorrectCB(ViewCorrectCB fn, void* data);
    /// Replace the single registered pair; a null function switches the hook
    /// off (default: off). No edit cycle.
    void SetDistanceCB(DistanceCB fn, void* data);
    /// Replace the single registered pair; a null function switches the hook
    /// off (default: off). No edit cycle.
    void SetAdjustClipPlanesCB(AdjustClipPlanesCB fn, void* data);
    /** @} */

    //! @name Whole view
    /** @{ */
    /// The current view (what the host renders).
    const ZtNvViewPoint& GetViewPoint() const { return viewPoint; }
    /// The view as it was when the last outermost edit cycle opened.
    const ZtNvViewPoint& GetLastView() const { return lastView; }
    /// Replaces the view by an exact copy of `vp` completed by InitViewPoint,
    /// stopping any animation; the view-correct callback gets flag 1. `vp`
    /// may be GetLastView(): outside a cycle this restores the view as it was
    /// before the last change. A walking avatar's fall stops: its fall speed
    /// is 0 again.
    void SetViewPoint(const ZtNvViewPoint& vp);
    /// Fills in the parts that *vp lacks, each with its part bit: a default
    /// camera; a copy of the default viewer; the tool (the default world-up
    /// tool when vp has a world-up vector, its absolute world roll is below
    /// 0.05 rad and that tool is not walk or fly on a non-perspective camera,
    /// else the default tool; a value that a viewpoint cannot hold becomes
    /// TOOL_NONE); the default lighting; the default render style. The
    /// world-up vector, focal distance, speeds, tilt limits, preferred field
    /// of view and primitives are not filled in. A null vp is ignored.
    void InitViewPoint(ZtNvViewPoint* vp) const;
    /// Replaces the view by one holding exactly a default camera, the default
    /// tool (validated as in InitViewPoint), the default lighting and render
    /// style (no viewer). Does not stop an animation.
    void ResetViewPoint();
    /** @} */

    //! @name Scene box and clip-plane settings
    //! Each setter runs one edit cycle, so with auto clipping on the clip
    //! planes are refitted at once.
    /** @{ */
    /// The scene's bounding box in world coordinates; default empty. Setting
    /// it does not recompute the default speeds (SetAndCalcDefault does).
    const ZtLBox3f& GetBoundingBox() const;
    /// The scene's bounding box in world coordinates; default empty. Setting
    /// it does not recompute the default speeds (SetAndCalcDefault does).
    void SetBoundingBox(const ZtLBox3f& box);

    /// Smallest near/far ratio allowed when the clip planes are fitted in
    /// perspective; default 0.001.
    double GetMinZRatio() const;
    /// Smallest near/far ratio allowed when the clip planes are fitted in
    /// perspective; default 0.001.
    void SetMinZRatio(double ratio);

    /// How the near distance follows the scene and the hint (world units)
    /// used with that mode; defaults ADJUST_AUTO and 0.0.
    ZtNvCamera::AdjustMode GetNearDistanceAdjustMode() const;
    /// How the near distance follows the scene and the hint (world units)
    /// used with that mode; defaults ADJUST_AUTO and 0.0.
    double GetNearDistanceHint() const;
    /// How the near distance follows the scene and the hint (world units)
    /// used with that mode; defaults ADJUST_AUTO and 0.0.
    void SetNearDistanceAdjustMode(ZtNvCamera::AdjustMode mode, double hint);

    /// The same for the far distance; defaults ADJUST_AUTO and 0.0.
    ZtNvCamera::AdjustMode GetFarDistanceAdjustMode() const;
    double
    GetFarDistanceHint() const;  ///< The same for the far distance; defaults ADJUST_AUTO and 0.0.
    void SetFarDistanceAdjustMode(
        ZtNvCamera::AdjustMode mode,
        double hint);  ///< The same for the far distance; defaults ADJUST_AUTO and 0.0.
    /** @} */

    //! @name Clip planes
    /** @{ */
    /// Fits the clip planes of any viewpoint to the scene: the host's
    /// clip-plane callback when set, else the viewpoint's own fitting to the
    /// scene box with the near/far modes and hints (adapted to the avatar)
    /// and the minimum Z ratio. No edit cycle. A null vp is ignored.
    void AdjustClipPlanes(ZtNvViewPoint* vp) const;
    /// The same on the current view inside an edit cycle.
    void AdjustClipPlanes();
    /** @} */

    //! @name Settings of the current view
    /** @{ */
    /// The current view's tool; TOOL_NONE in a new engine's view. SetTool
    /// stops any animation and stores the tool (a value that a viewpoint
    /// cannot hold becomes TOOL_NONE) in one edit cycle, whose end applies
    /// the tool's corrections (walk and fly switch to perspective; a newly
    /// chosen world-up-based tool removes the roll; a snapshot without a tool
    /// counts as another tool).
    ZtNvTool::Tool GetTool() const;
    /// The current view's tool; TOOL_NONE in a new engine's view. SetTool
    /// stops any animation and stores the tool (a value that a viewpoint
    /// cannot hold becomes TOOL_NONE) in one edit cycle, whose end applies
    /// the tool's corrections (walk and fly switch to perspective; a newly
    /// chosen world-up-based tool removes the roll; a snapshot without a tool
    /// counts as another tool).
    void SetTool(ZtNvTool::Tool tool);
    /// Lighting and render style of the current view (LIGHTING_HEADLIGHT and
    /// RENDER_STYLE_PREVIEW in a new engine's view), each stored with its
    /// part in one edit cycle.
    ZtNvViewPoint::Lighting GetLighting() const;
    /// Lighting and render style of the current view (LIGHTING_HEADLIGHT and
    /// RENDER_STYLE_PREVIEW in a new engine's view), each stored with its
    /// part in one edit cycle.
    void SetLighting(ZtNvViewPoint::Lighting lighting);
    /// Lighting and render style of the current view (LIGHTING_HEADLIGHT and
    /// RENDER_STYLE_PREVIEW in a new engine's view), each stored with its
    /// part in one edit cycle.
    ZtNvViewPoint::RenderStyle GetRenderStyle() const;
    /// Lighting and render style of the current view (LIGHTING_HEADLIGHT and
    /// RENDER_STYLE_PREVIEW in a new engine's view), each stored with its
    /// part in one edit cycle.
    void SetRenderStyle(ZtNvViewPoint::RenderStyle style);
    /// The ZtNvTool predicates of the same names for the current view's tool.
    int IsToolPerspectiveOnly() const;
    int IsToolFixedFocalPoint()
        const;  ///< The ZtNvTool predicates of the same names for the current view's tool.
    int IsToolWorldUpBased()
        const;  ///< The ZtNvTool predicates of the same names for the current view's tool.
    int IsToolModelCentered()
        const;  ///< The ZtNvTool predicates of the same names for the current view's tool.
    /** @} */

    //! @name Plain settings and defaults
    //! Stored or returned as given, without an edit cycle. A changed default
    //! affects only viewpoints completed afterwards.
    /** @{ */
    /// Fit the clip planes at the end of every outermost edit cycle; default
    /// 1. Switching it on fits nothing until the next cycle ends.
    int IsAutoClipping() const;
    /// Fit the clip planes at the end of every outermost edit cycle; default
    /// 1. Switching it on fits nothing until the next cycle ends.
    void SetAutoClipping(int on);
    /// Dolly motions switch an orthographic camera to perspective first;
    /// default 1.
    int IsAutoCorrectProjection() const;
    void SetAutoCorrectProjection(
        int on);  ///< Dolly motions switch an orthographic camera to perspective first; default 1.
    /// Aspect ratio (width / height) given to camera fitting instead of the
    /// camera's own; default 0.0, which means the camera's own.
    double GetExternalAspectRatio() const { return externalAspectRatio; }
    /// Aspect ratio (width / height) given to camera fitting instead of the
    /// camera's own; default 0.0, which means the camera's own.
    void SetExternalAspectRatio(double ratio);
    /// Snapping angle of Straighten(), radians; default 0.25.
    double GetStraightenAngle() const;
    void
    SetStraightenAngle(double angle);  ///< Snapping angle of Straighten(), radians; default 0.25.
    /// Linear speed (world units per unit of motion input) given to a view
    /// that has none; default 1.0 for an empty scene, else set from the scene
    /// by CalcDefaultLinearSpeed.
    double GetDefaultLinearSpeed() const;
    /// Linear speed (world units per unit of motion input) given to a view
    /// that has none; default 1.0 for an empty scene, else set from the scene
    /// by CalcDefaultLinearSpeed.
    void SetDefaultLinearSpeed(double speed);
    /// Angular speed (radians per unit of motion input) given to a view that
    /// has none; default pi/4.
    double GetDefaultAngularSpeed() const;
    /// Angular speed (radians per unit of motion input) given to a view that
    /// has none; default pi/4.
    void SetDefaultAngularSpeed(double speed);
    /// World-up vector given to a view that has none; default (0, 1, 0).
    const ZtLUnitVec3f& GetDefaultWorldUpVector() const { return defaultWorldUpVector; }
    void SetDefaultWorldUpVector(
        const ZtLUnitVec3f&
            up);  ///< World-up vector given to a view that has none; default (0, 1, 0).
    /// Tool given to a viewpoint that has none; default value 1, which a
    /// viewpoint cannot hold, so it is stored as TOOL_NONE.
    ZtNvTool::Tool GetDefaultTool() const;
    /// Tool given to a viewpoint that has none; default value 1, which a
    /// viewpoint cannot hold, so it is stored as TOOL_NONE.
    void SetDefaultTool(ZtNvTool::Tool tool);
    /// Tool given instead when the completed viewpoint is level; default
    /// value 1 (stored as TOOL_NONE).
    ZtNvTool::Tool GetDefaultWorldUpTool() const;
    /// Tool given instead when the completed viewpoint is level; default
    /// value 1 (stored as TOOL_NONE).
    void SetDefaultWorldUpTool(ZtNvTool::Tool tool);
    /// Lighting given to a viewpoint that has none; default
    /// LIGHTING_HEADLIGHT.
    ZtNvViewPoint::Lighting GetDefaultLighting() const;
    /// Lighting given to a viewpoint that has none; default
    /// LIGHTING_HEADLIGHT.
    void SetDefaultLighting(ZtNvViewPoint::Lighting lighting);
    /// Render style given to a viewpoint that has none; default
    /// RENDER_STYLE_PREVIEW.
    ZtNvViewPoint::RenderStyle GetDefaultRenderStyle() const;
    /// Render style given to a viewpoint that has none; default
    /// RENDER_STYLE_PREVIEW.
    void SetDefaultRenderStyle(ZtNvViewPoint::RenderStyle style);
    /// Viewer given to a viewpoint that has none; default a default viewer
    /// with radius 0.0.
    const ZtNvViewer& GetDefaultViewer() const;
    /// Viewer given to a viewpoint that has none; default a default viewer
    /// with radius 0.0.
    void SetDefaultViewer(const ZtNvViewer& viewer);
    /// Tilt limits (radians above the horizontal) used when the view has
    /// none; default -(pi/2 - 0.001) and pi/2 - 0.001. Null pointers are
    /// skipped.
    void GetDefaultTiltLimits(double* min, double* max) const;
    /// Tilt limits (radians above the horizontal) used when the view has
    /// none; default -(pi/2 - 0.001) and pi/2 - 0.001. Null pointers are
    /// skipped.
    void SetDefaultTiltLimits(double min, double max);
    /** @} */

    //! @name Animation
    /** @{ */
    /// Stops a running animation (KillAnimation). The engine itself has none.
    void StopAnimation();
    /** @} */

    //! @name Defaults from the scene
    /** @{ */
    /// Default linear speed = length of the scene box's diagonal / 30 (1.0
    /// for an empty box; 0.0 for a single-point box). No edit cycle.
    void CalcDefaultLinearSpeed();
    /// Default angular speed = pi/4. No edit cycle.
    void CalcDefaultAngularSpeed();
    /// Stores `box` as the scene box in one edit cycle (refitting the clip
    /// planes when auto clipping is on), then recomputes both default speeds.
    /// Speeds already in the view are kept.
    void SetAndCalcDefault(const ZtLBox3f& box);
    /** @} */

    //! @name Quantities supplied on demand
    //! Each returns the current view's value after supplying it from the
    //! defaults (or, for the focal distance, by measuring it). When a value
    //! has to be stored and no edit cycle is open, the store runs in its own
    //! cycle, so the added part is fitted and reported like any change.
    /** @{ */
    /// World units per unit of motion input.
    double RequireLinearSpeed();
    /// Radians per unit of motion input.
    double RequireAngularSpeed();
    /// The reference stays valid while the view does. A held world-up
    /// vector that is not finite counts as absent: the default replaces it.
    const ZtLUnitVec3f& RequireWorldUpVector();
    /// The same on any viewpoint, without an edit cycle; gives *vp the
    /// default world-up vector when it has none, or none that is finite. A
    /// null vp gives the default.
    const ZtLUnitVec3f& RequireWorldUpVector(ZtNvViewPoint* vp) const;
    /// World units from the eye along the view direction. Measured as
    /// GetDistance of the central screen box (0.45, 0.45)..(0.55, 0.55),
    /// clamped to the near distance, with DISTANCE_AVERAGE, when the view
    /// holds none or holds one that is not finite (which counts as absent:
    /// the measurement replaces it).
    double RequireFocalDistance();
    /** @} */

    //! @name Scene distances
    //! World units from the eye along the view. With `clamp` non-zero the
    //! result is never less than the current camera's near distance. A
    //! callback's answer that is not finite counts as no answer: the
    //! distance without a callback is given instead.
    /** @{ */
    /// At one screen point: the near distance for an empty scene box (the
    /// callback is not asked); else the callback's answer for the degenerate
    /// box at `pos`; without a callback (near + far) / 2 for
    /// DISTANCE_AVERAGE and near otherwise.
    double GetDistance(const ZtLPos2f& pos, int clamp, DistanceType type) const;
    /// In a screen region: the callback's answer for `box`; without a
    /// callback the point form at the centre of `box`.
    double GetDistance(const ZtLBox2f& box, int clamp, DistanceType type) const;
    /** @} */

    //! @name Reference directions
    //! Horizontal directions perpendicular to the world-up vector. With
    //! `orient` 0 the result depends only on the world-up vector and the
    //! camera's view direction (right vector), not on its roll; with `orient`
    //! non-zero it is flipped, when needed, to the side of the camera's own
    //! vector. When the horizontal direction is undefined (the camera's
    //! right vector, for NormViewDir, or view direction, for
    //! NormRightVector, is parallel to the world up), the camera's own view
    //! direction (right vector) is returned.
    /** @{ */
    /// Horizontal forward, up x right; gives the current view the default
    /// world-up vector (without an edit cycle) when it has none.
    ZtLUnitVec3f NormViewDir(int orient);
    /// The same for any viewpoint; gives *vp the default world-up vector when
    /// it has none.
    ZtLUnitVec3f NormViewDir(ZtNvViewPoint* vp, int orient) const;
    /// The same with an explicit up vector; vp is not changed.
    ZtLUnitVec3f NormViewDir(const ZtNvViewPoint* vp, const ZtLUnitVec3f& up, int orient) const;
    /// Horizontal right, up x back; as NormViewDir for the current view.
    ZtLUnitVec3f NormRightVector(int orient);
    /// The same for any viewpoint; gives *vp the default world-up vector when
    /// it has none.
    ZtLUnitVec3f NormRightVector(ZtNvViewPoint* vp, int orient) const;
    /** @} */

    //! @name World tilt and roll
    //! Radians. The forms without a viewpoint measure the current view and
    //! never add a part to it; the forms with `vp` give *vp the default
    //! world-up vector when it has none.
    /** @{ */
    /// Signed angle between the view direction and the horizontal, positive
    /// when looking up; in [-pi/2, pi/2].
    double CalcTiltWorld() const;
    /// Signed angle between the view direction and the horizontal, positive
    /// when looking up; in [-pi/2, pi/2].
    double CalcTiltWorld(ZtNvViewPoint* vp) const;
    /// Signed angle between the camera's right vector and the horizontal
    /// right direction, positive when the up vector leans to the right; in
    /// [-pi, pi].
    double CalcRollWorld() const;
    /// Signed angle between the camera's right vector and the horizontal
    /// right direction, positive when the up vector leans to the right; in
    /// [-pi, pi].
    double CalcRollWorld(ZtNvViewPoint* vp) const;
    /** @} */

    //! @name Motions
    //! Each runs in one edit cycle of its own (nested when called inside
    //! one). A distance form takes world units, an angle form radians; a
    //! speed form multiplies its argument by the view's linear speed (dolly,
    //! pan) or angular speed (rotate, tilt, roll, orbit), supplying a
    //! missing speed within the same cycle. Only the two dolly motions look
    //! at the projection: with auto projection correction on they convert an
    //! orthographic camera to perspective first. An argument that is not
    //! finite (NaN, infinity: a distance, angle, speed-form amount, orbit
    //! vector or axis, tilt or roll) changes nothing: no part is supplied
    //! (speed, world-up vector, focal distance) and no animation stops. The
    //! one exception is the world tilt (TiltWorld, TiltWorldAngle,
    //! SetTiltWorld), clamped to its limits however large the amount is: an
    //! infinite amount there tilts to the limit of its sign, and only NaN
    //! (or an infinity that a limit which is not finite leaves unbounded)
    //! changes nothing.
    /** @{ */
    /// Along the view direction; d > 0 moves forward. The focal distance is
    /// reduced by d and removed when it would fall below the near distance.
    void DollyLocal(double v);
    /// Along the view direction; d > 0 moves forward. The focal distance is
    /// reduced by d and removed when it would fall below the near distance.
    void DollyLocalDist(double d);
    /// Along the horizontal forward direction; removes the focal distance.
    void DollyWorld(double v);
    void DollyWorldDist(
        double d);  ///< Along the horizontal forward direction; removes the focal distance.
    /// Along the camera's up vector; keeps the focal distance.
    void PanUpLocal(double v);
    void PanUpLocalDist(double d);  ///< Along the camera's up vector; keeps the focal distance.
    /// Along the world-up vector; removes the focal distance.
    void PanUpWorld(double v);
    void PanUpWorldDist(double d);  ///< Along the world-up vector; removes the focal distance.
    /// Along the camera's right vector; keeps the focal distance.
    void PanRightLocal(double v);
    void
    PanRightLocalDist(double d);  ///< Along the camera's right vector; keeps the focal distance.
    /// Along the horizontal right direction; removes the focal distance.
    void PanRightWorld(double v);
    void PanRightWorldDist(
        double d);  ///< Along the horizontal right direction; removes the focal distance.

    /// Turn about the eye, axis the camera's up vector (a > 0 turns left);
    /// removes the focal distance.
    void RotateLocal(double v);
    /// Turn about the eye, axis the camera's up vector (a > 0 turns left);
    /// removes the focal distance.
    void RotateLocalAngle(double a);
    /// Turn about the eye, axis the world-up vector; removes the focal
    /// distance.
    void RotateWorld(double v);
    void RotateWorldAngle(
        double a);  ///< Turn about the eye, axis the world-up vector; removes the focal distance.
    /// Turn about the eye, axis the camera's right vector (a > 0 tilts up);
    /// removes the focal distance.
    void TiltLocal(double v);
    /// Turn about the eye, axis the camera's right vector (a > 0 tilts up);
    /// removes the focal distance.
    void TiltLocalAngle(double a);
    /// Change the world tilt by a, clamped to the tilt limits (the view's, or
    /// the defaults when it has none) however large a is, +-infinity
    /// included; stops any animation and removes the focal distance. NaN
    /// changes nothing.
    void TiltWorld(double v);
    /// Change the world tilt by a, clamped to the tilt limits (the view's, or
    /// the defaults when it has none) however large a is, +-infinity
    /// included; stops any animation and removes the focal distance. NaN
    /// changes nothing.
    void TiltWorldAngle(double a);
    /// Turn about the view direction (a > 0 leans the up vector right);
    /// keeps the focal distance.
    void RollLocal(double v);
    /// Turn about the view direction (a > 0 leans the up vector right); keeps
    /// the focal distance.
    void RollLocalAngle(double a);

    /// Orbit the focal point (measured first when the view has none), axis
    /// the camera's right vector; a > 0 moves the eye up, looking down more.
    void OrbitUpLocal(double v);
    /// Orbit the focal point (measured first when the view has none), axis
    /// the camera's right vector; a > 0 moves the eye up, looking down more.
    void OrbitUpLocalAngle(double a);
    /// The same about the horizontal right direction.
    void OrbitUpWorld(double v);
    void OrbitUpWorldAngle(double a);  ///< The same about the horizontal right direction.
    /// Orbit the focal point, axis the camera's up vector; a > 0 moves the
    /// eye to the right.
    void OrbitRightLocal(double v);
    /// Orbit the focal point, axis the camera's up vector; a > 0 moves the
    /// eye to the right.
    void OrbitRightLocalAngle(double a);
    /// The same about the world-up vector.
    void OrbitRightWorld(double v);
    void OrbitRightWorldAngle(double a);  ///< The same about the world-up vector.
    /// Orbit by a screen-space vector (x right, y up): the angle is its
    /// length, the axis perpendicular to it in the view plane, so (a, 0)
    /// orbits like OrbitRightLocalAngle(a) and (0, a) like
    /// OrbitUpLocalAngle(a). A zero vector turns nothing (it may still
    /// measure the focal distance).
    void Orbit(const ZtLVec2f& v);
    /// Orbit by a screen-space vector (x right, y up): the angle is its
    /// length, the axis perpendicular to it in the view plane, so (a, 0)
    /// orbits like OrbitRightLocalAngle(a) and (0, a) like
    /// OrbitUpLocalAngle(a). A zero vector turns nothing (it may still
    /// measure the focal distance).
    void OrbitAngle(const ZtLVec2f& v);
    /// Orbit the focal point about a world axis through it (made unit
    /// length); the focal point stays fixed and the focal distance is kept.
    /// A zero axis turns nothing.
    void OrbitAxis(const ZtLUnitVec3f& axis, double v);
    /// Orbit the focal point about a world axis through it (made unit
    /// length); the focal point stays fixed and the focal distance is kept. A
    /// zero axis turns nothing.
    void OrbitAxisAngle(const ZtLUnitVec3f& axis, double angle);

    /// Sets the world tilt, clamped to the tilt limits however large it is
    /// (+-infinity sets the limit of its sign); stops any animation and
    /// removes the focal distance. NaN changes nothing.
    void SetTiltWorld(double tilt);
    /// Sets the world roll (CalcRollWorld then returns it for |roll| < pi);
    /// stops any animation; keeps the focal distance.
    void SetRollWorld(double roll);
    /** @} */

    //! @name Corrections and projection
    /** @{ */
    /// Straighten(GetStraightenAngle()).
    void Straighten();
    /// Snaps the right vector, then the view direction, to the horizontal
    /// (when the view has a world-up vector) and to the nearest world axis
    /// within `angle` radians, turning about the focal point. Stops any
    /// animation. An angle that is not finite changes nothing.
    void Straighten(double angle);
    /// Turns the camera about its view direction until its right vector is
    /// horizontal (an upside-down camera is turned upright); the eye and the
    /// focal distance stay. Stops any animation.
    void RemoveRoll();
    /// The same without stopping an animation.
    void RemoveRollAnimating();
    /// Turns the camera about its right vector until the view direction is
    /// horizontal; the eye stays, the focal distance is removed. Stops any
    /// animation.
    void RemoveTilt();
    /// Builds the orientation from a view direction and an up vector. When up
    /// is parallel to dir (or zero, or not finite) the view's world-up
    /// vector, then (0, 1, 0), then (0, 0, 1) serve instead. A zero dir
    /// keeps the orientation. With keepFocal non-zero the view turns about the
    /// focal point, else the eye stays. Stops any animation. A dir that is not
    /// finite changes nothing (and stops no animation).
    void Align(const ZtLVec3f& dir, const ZtLVec3f& up, int keepFocal);
    /// Frames the scene box (view direction kept) and sets the focal distance
    /// to the plane through the box's centre; the view-correct callback gets
    /// flag 1. With an empty box the camera does not move and the focal
    /// distance is left as it was; a box too large for the fitting's numbers
    /// leaves the camera as well (and the focal distance when it would not be
    /// finite). Stops any animation.
    ///
    /// A camera with values that are not finite is re-aimed first: a
    /// position that is not finite becomes the default camera's (0, 0, 1);
    /// an orientation that is not finite becomes the level one, the default
    /// orientation (looking along -Z, up +Y) turned by the shortest arc that
    /// takes its up vector onto the world-up vector (the view's, else the
    /// default world-up vector), so the camera looks horizontally without
    /// roll; near and far distances, height field and aspect ratio that are
    /// not finite take the default camera's values (both clip distances
    /// when either is not finite). The box is then framed along the view
    /// direction so obtained.
    void ViewAll();
    /// Converts the camera to projection p so that the picture keeps its size
    /// at the focal distance. No cycle and no notification when the camera
    /// already has p. Perspective to orthographic keeps the view angle as the
    /// preferred field of view; orthographic to perspective uses it (pi/4
    /// when the view has none), moves the eye back and removes the focal
    /// distance.
    void ChangeProjection(ZtNvCamera::Projection p);
    /** @} */

    //! @name Scene rays and picking
    //! The engine asks the host's ray callback what a ray meets in the
    //! scene; without one it stands in with the scene box. Picking casts
    //! the ray of the rendered picture through a screen point. None of these
    //! opens an edit cycle or changes the view.
    /** @{ */
    /// Replaces the ray callback and its data; a null function switches the
    /// query off (default: off, CastRay then uses the scene box). No edit
    /// cycle. Copying the engine copies the pair.
    void SetRayCB(RayCB fn, void* data);
    /// The ray callback (null by default).
    RayCB GetRayCB() const { return rayCB; }
    /// The ray callback's data (null by default).
    void* GetRayData() const { return rayData; }
    /// The first surface the ray from `origin` along `direction` meets
    /// within `maxDistance` (world units): 1, its distance along the ray in
    /// *hitDistance and, when hitNormal is not null, the surface normal
    /// facing the origin in *hitNormal; else 0 and both left as they are.
    /// Returns 0 at once, calling nothing, for an argument that is not
    /// finite, a zero direction, maxDistance <= 0 or a null hitDistance.
    /// With a ray callback: its answer, where a hit counts only when the
    /// callback returned non-zero and the distance it wrote is finite and
    /// within [0, maxDistance] (anything else is a miss); a normal that is
    /// not finite is reported as -direction. Without one: the scene box
    /// (GetBoundingBox) stands in for the scene. A ray whose origin lies
    /// outside the box hits where it enters the box, when that point is
    /// within maxDistance, with the outward normal of the face entered (of
    /// the first axis, x, y, z, when it enters through an edge or a corner);
    /// an empty box, a box with a coordinate that is not finite, a ray that
    /// misses it and a ray whose origin lies inside the box or on its
    /// boundary hit nothing.
    int CastRay(const ZtLPos3f& origin, const ZtLUnitVec3f& direction, double maxDistance,
                double* hitDistance, ZtLVec3f* hitNormal) const;
    /// The ray of the rendered picture through the screen point `screenPos`
    /// (screen fractions): the render camera of the current view
    /// (ZtNvViewPoint::GetRenderCamera, so for a third-person avatar the
    /// camera behind it) with the external aspect ratio as ProjectToScreen
    /// takes it (0.0: the camera's own). Perspective: the origin is the eye,
    /// the direction passes through the point. Orthographic: the origin is
    /// the point of the eye's plane (perpendicular to the view direction)
    /// seen at screenPos, the direction is the view direction. A point on
    /// the ray projects back onto screenPos with the camera's
    /// ProjectToScreen. Null outputs are skipped. A screen point that is not
    /// finite, or a camera without a usable picture (an aspect ratio or a
    /// height field that is not positive, a result that is not finite),
    /// leaves both outputs as they are.
    void ScreenRay(const ZtLPos2f& screenPos, ZtLPos3f* origin, ZtLUnitVec3f* direction) const;
    /// The scene point seen at `screenPos`: ScreenRay, then CastRay up to the
    /// render camera's far plane (the far distance divided by the cosine of
    /// the ray's angle with the view direction in perspective, the far
    /// distance in orthographic). On a hit *point = origin + direction x
    /// distance and the result is 1; otherwise *point is left as it is and
    /// the result is 0 (a null point: 0, nothing is cast). Never asks the
    /// distance callback.
    int PickPoint(const ZtLPos2f& screenPos, ZtLPos3f* point) const;
    /** @} */

    //! @name Zoom to the cursor
    //! Settings of the drivers that zoom towards the scene point under the
    //! cursor (ZtNvDollyToCursorWheelDriver, ZtNvDollyToCursorMouseDriver).
    /** @{ */
    /// The nearest a zoom to the cursor brings the eye to its target (world
    /// units). Until a value is set: 1e-6 times the diagonal of the current
    /// scene box (1e-6 for an empty box or one with a coordinate that is not
    /// finite).
    double GetMinimumCursorDistance() const;
    /// Sets the nearest distance (0 allowed); a value that is not finite, or
    /// negative, is ignored. No edit cycle. Copying the engine copies it.
    void SetMinimumCursorDistance(double distance);
    /** @} */

    //! @name Orbit centre
    //! The orbits turn the camera about the focal point, or about a point the
    //! host or an orbit driver sets instead. No edit cycle; copying the
    //! engine copies the centre and the setting.
    /** @{ */
    /// While a centre C is set, every orbit (OrbitAxisAngle and every orbit
    /// built on it, the key and wheel drivers' orbits and the orbit mouse
    /// drivers' steps and spins included) turns the camera rigidly about C:
    /// eye' = C + (eye - C) R with the orientation turned by the same R, so C
    /// keeps its distance from the eye and its place in the picture; the
    /// focal distance is neither measured nor changed. A centre that is not
    /// finite is ignored (a centre set before stays). SetViewPoint, SetTool
    /// and ViewAll clear it.
    void SetOrbitCentre(const ZtLPos3f& centre);
    /// The orbits go back to turning about the focal point.
    void ClearOrbitCentre();
    /// 1 and the centre in *centre (when not null) while one is set, else 0
    /// and *centre left as it is. A host reads it, in its view-changed
    /// callback say, to mark the centre in the picture during a gesture.
    int GetOrbitCentre(ZtLPos3f* centre) const;
    /// With the setting on, the examine, orbit-world and turntable mouse
    /// drivers pick the scene point under the press (PickPoint) and orbit
    /// about it for the whole gesture, the spin after release included; at
    /// the end of the gesture, if that point is still the orbit centre, the
    /// focal distance becomes its depth along the view direction (when
    /// positive) and the centre is cleared. A press that picks nothing
    /// orbits as without the setting. Default 0.
    void SetPickOrbitCentre(int on);
    /// 1 while the orbit drivers pick their centre at the press, else 0.
    int IsPickOrbitCentre() const;
    /** @} */

protected:
    //! @name Edit cycle for subclasses (and, through ZtNvDriver, drivers)
    /** @{ */
    /// Opens a cycle: at depth 0 the current view is copied into the
    /// snapshot. Inline, as every motion opens one: the snapshot is taken by
    /// value into the existing member, which with no change of part sizes
    /// copies doubles and keeps the avatar name's storage, so it does not
    /// allocate on the per-event path.
    void PreEdit()
    {
        if (editDepth == 0) lastView = viewPoint;
        ++editDepth;
    }
    /// Closes a cycle; only the outermost close fits, corrects and notifies.
    /// Without an open cycle it does nothing. An inner close, which only
    /// counts, is inline.
    void PostEdit(int flag)
    {
        if (editDepth > 1) {
            --editDepth;
            return;
        }
        CloseEdit(flag);
    }
    /** @} */

    /// Stops a running animation; does nothing here. Called first by
    /// SetViewPoint, SetTool, ViewAll, Align, RemoveRoll, RemoveTilt,
    /// Straighten and so by SetTiltWorld, SetRollWorld and the world tilt
    /// motions.
    virtual void KillAnimation();

private:
    /// ViewAll's first step: every value of *camera that is not finite
    /// replaced as ViewAll says.
    void ReaimCamera(ZtNvCamera* camera) const;
    /// The copy constructor's and assignment's copy of the view-changed
    /// list: both lists, or, when memory runs out, neither (posted).
    void CopyViewChangedCBs(const ZtNvNavBase& other);
    /// PostEdit at depth 1 or without an open cycle. The outermost close fits
    /// the clip planes (auto clipping on) unless ClipPlanesFitted says that a
    /// fit would give the planes the view already has.
    void CloseEdit(int flag);

    //! @name Tentative steps
    //! A driver step that may be refused once it has moved the view (the
    //! dolly and wheel steps that would lose the scene, the orbit-world step
    //! that would turn the camera upside down) marks the view at its start
    //! and ends the step inside the edit cycle it runs in, keeping or taking
    //! back what it changed. One step is marked at a time (a later mark
    //! replaces it). Reached through ZtNvDriver.
    /** @{ */
    /// Marks the start of a step: records whether no edit cycle is open (the
    /// step then opens the outermost one, whose snapshot is the view before
    /// the step), and otherwise the camera and the focal distance (value,
    /// and whether the view holds one). With `focalAsHeld` non-zero a refused
    /// step inside an open cycle brings the focal distance back only as a
    /// held part (see EndStep).
    void MarkStep(int focalAsHeld)
    {
        stepOutermost = editDepth == 0;
        if (!stepOutermost) {
            stepCamera = viewPoint.GetCamera();
            stepFocalDistance = viewPoint.GetFocalDistance();
            stepHadFocalDistance = viewPoint.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? 1 : 0;
        }
        stepFocalAsHeld = focalAsHeld;
        stepMarked = 1;
    }
    /// Ends the marked step inside its edit cycle, before that cycle closes.
    /// With `keep` non-zero the view stays as the step left it. Otherwise
    /// the step is taken back: a step that opened the outermost cycle
    /// returns the whole view to the cycle's snapshot; a step inside a cycle
    /// that was already open (a host's, or a driver's own around the step)
    /// returns the camera, and the focal distance with its stored value and
    /// part, to the mark, so that the cycle's other changes are kept. With
    /// `focalAsHeld` at the mark, the focal distance comes back as the
    /// snapshot would bring it back: the value the view held, or no focal
    /// distance (the stored value then stays as the step left it). Without a
    /// marked step it does nothing.
    void EndStep(int keep)
    {
        if (!stepMarked) return;
        stepMarked = 0;
        if (!keep) RestoreStep();
    }
    /// Ends the marked step inside its edit cycle, before that cycle closes.
    /// With `keep` non-zero the view stays as the step left it. Otherwise the
    /// step is taken back: a step that opened the outermost cycle returns the
    /// whole view to the cycle's snapshot; a step inside a cycle that was
    /// already open (a host's, or a driver's own around the step) returns the
    /// camera, and the focal distance with its stored value and part, to the
    /// mark, so that the cycle's other changes are kept. With `focalAsHeld`
    /// at the mark, the focal distance comes back as the snapshot would bring
    /// it back: the value the view held, or no focal distance (the stored
    /// value then stays as the step left it). Without a marked step it does
    /// nothing.
    void RestoreStep();
    /// Non-zero when the scene box, seen by `camera`, covers at least 0.0001
    /// of the view (the area of camera.ProjectToScreen(box, 0.0) in screen
    /// fractions): the test of the dolly and wheel steps. An empty box, or a
    /// camera the box cannot be projected with, covers nothing.
    int SceneStaysVisible(const ZtNvCamera& camera) const;
    /** @} */

    //! @name Clip-plane fits of the current view
    //! The engine's own fit is a function of the eye, the rotation and the
    //! projection, the scene box, the near/far settings and (for an avatar
    //! that constrains it) the viewer; it gives the near and far distances.
    /** @{ */
    /// AdjustClipPlanes(&viewPoint) inside a cycle, remembering, for the
    /// engine's own fit, the camera it left (RememberFit).
    void FitViewClipPlanes();
    /// AdjustClipPlanes(&viewPoint) inside a cycle, remembering, for the
    /// engine's own fit, the camera it left (RememberFit).
    void RememberFit();
    /// Non-zero when the engine's own fit (no hook installed) would leave
    /// the current view's clip planes as they are: the eye, rotation,
    /// projection and planes are, bit for bit, those the remembered fit left
    /// (the scene box and settings have not changed since: their setters
    /// forget the fit) and no avatar constrains the fit.
    inline int ClipPlanesFitted() const;
    /** @} */

    //! @name Primitives without an edit cycle
    //! Those drivers need are reached through ZtNvDriver.
    /** @{ */
    void AdjustClipPlanesNoEdit();  ///< Those drivers need are reached through ZtNvDriver.
    /// Turns the camera about its view direction until its right vector is
    /// horizontal; nothing when it already is (within the normalisation
    /// tolerance).
    void RemoveRollNoEdit();
    /// With auto clipping on and the engine's own fit: fits the clip planes,
    /// then RemoveRollNoEdit. Taking out the roll turns the camera about its
    /// view direction, which leaves every depth along the view as it is, so
    /// the fit holds for the final camera: called in the outermost cycle, it
    /// lets that cycle's close leave the planes as they are when nothing has
    /// changed since. Otherwise RemoveRollNoEdit alone.
    void RemoveRollFittedNoEdit();
    /// Converts the camera to projection p, keeping the picture's size at the
    /// focal distance (see ChangeProjection).
    void ChangeProjectionNoEdit(ZtNvCamera::Projection p);
    /// ChangeProjection(PROJECTION_PERSP) when auto projection correction is
    /// on and the camera is orthographic.
    void AutoPerspective();
    /// OrbitAxisAngle(ZtLUnitVec3f(axis), angle) for an axis given as a plain
    /// vector, so that the orbit drivers need not build a unit vector first.
    void OrbitVecAxisAngle(const ZtLVec3f& axis, double angle);
    /// The same for a caller that knows sinHalf = sin(angle / 2) and
    /// cosHalf = cos(angle / 2): the turn is built from them without
    /// trigonometry.
    void OrbitVecAxisHalfAngle(const ZtLVec3f& axis, double angle, double sinHalf, double cosHalf);
    /// The orbit of OrbitAxisAngle about an axis already made unit length
    /// (a copy, not a reference into the view); `half` holds sin(angle / 2)
    /// and cos(angle / 2), or is null when they are to be computed.
    void OrbitUnitAxisTurn(const ZtLVec3f& axis, double angle, const double* half);
    /// OrbitUnitAxisTurn while an orbit centre is set: the same turn about
    /// the centre, without the focal distance.
    void OrbitCentreTurn(const ZtLVec3f& axis, double angle, const double* half);
    /// Turns the eye about the line through `c` along `axis` (the rotation
    /// from `half`, sin and cos of angle / 2, when given and the axis is unit
    /// length); a turn that would overflow the eye keeps the pose. No edit
    /// cycle.
    void TurnEyeAbout(const ZtLPos3f& c, const ZtLVec3f& axis, double angle, const double* half);
    /** @} */

    //! @name Reference-direction rule
    //! r = up x (crossLocal M), falling back to refLocal M when degenerate,
    //! flipped to refLocal M's side when `orient` is non-zero.
    /** @{ */
    /// r = up x (crossLocal M), falling back to refLocal M when degenerate,
    /// flipped to refLocal M's side when `orient` is non-zero.
    ZtLUnitVec3f NormVec(const ZtLVec3f& refLocal, const ZtLVec3f& crossLocal, int orient);
    /// r = up x (crossLocal M), falling back to refLocal M when degenerate,
    /// flipped to refLocal M's side when `orient` is non-zero.
    ZtLUnitVec3f NormVec(ZtNvViewPoint* vp, const ZtLVec3f& refLocal, const ZtLVec3f& crossLocal,
                         int orient) const;
    /// r = up x (crossLocal M), falling back to refLocal M when degenerate,
    /// flipped to refLocal M's side when `orient` is non-zero.
    ZtLUnitVec3f NormVec(const ZtNvViewPoint* vp, const ZtLUnitVec3f& up, const ZtLVec3f& refLocal,
                         const ZtLVec3f& crossLocal, int orient) const;
    /** @} */

    ZtLBox3f boundingBox;
    ZtNvViewPoint lastView;
    ZtNvViewPoint viewPoint;
    int autoClipping;
    double minZRatio;
    ZtNvCamera::AdjustMode nearDistanceAdjustMode;
    double nearDistanceHint;
    ZtNvCamera::AdjustMode farDistanceAdjustMode;
    double farDistanceHint;
    int autoCorrectProjection;
    double straightenAngle;
    double externalAspectRatio;
    double defaultLinearSpeed;
    double defaultAngularSpeed;
    ZtLUnitVec3f defaultWorldUpVector;
    ZtNvTool::Tool defaultTool;
    ZtNvTool::Tool defaultWorldUpTool;
    ZtNvViewPoint::Lighting defaultLighting;
    ZtNvViewPoint::RenderStyle defaultRenderStyle;
    ZtNvViewer defaultViewer;
    double defaultTiltMin;
    double defaultTiltMax;
    int editDepth;
    ViewCorrectCB viewCorrectCB;
    void* viewCorrectData;
    DistanceCB distanceCB;
    void* distanceData;
    AdjustClipPlanesCB adjustClipPlanesCB;
    void* adjustClipPlanesData;
    /// Registered view-changed functions (stored as untyped pointers, read
    /// back only as ViewChangedCB) and their user data, parallel lists in
    /// order of registration.
    ZtUVoidPtrVector viewChangedCBs;
    /// Registered view-changed functions (stored as untyped pointers, read
    /// back only as ViewChangedCB) and their user data, parallel lists in
    /// order of registration.
    ZtUVoidPtrVector viewChangedData;
    /// Set while the outermost PostEdit fits, corrects and notifies; a close
    /// arriving then at depth 1 was never opened and is ignored.
    int closing;
    /// Index of the next view-changed entry to call while notifying (-1 when
    /// not notifying); RemoveViewChangedCB keeps it on the same entry.
    int notifyNext;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or
    /// only for the close of the outermost cycle in which
    /// RemoveRollFittedNoEdit took out the roll after fitting (fitRolled).
    ZtLPos3f fitPosition;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    ZtLRotation3f fitRotation;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    double fitNear;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    double fitFar;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    ZtNvCamera::Projection fitProjection;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    int fitValid;
    /// What of the camera the engine's own fit of the current view last read
    /// and left, and whether it still stands for that fit (fitValid), or only
    /// for the close of the outermost cycle in which RemoveRollFittedNoEdit
    /// took out the roll after fitting (fitRolled).
    int fitRolled;
    /// The marked tentative step (MarkStep).
    ZtNvCamera stepCamera;
    double stepFocalDistance;  ///< The marked tentative step (MarkStep).
    int stepHadFocalDistance;  ///< The marked tentative step (MarkStep).
    int stepOutermost;         ///< The marked tentative step (MarkStep).
    int stepFocalAsHeld;       ///< The marked tentative step (MarkStep).
    int stepMarked;            ///< The marked tentative step (MarkStep).
    /// The ray callback (SetRayCB) and its data.
    RayCB rayCB;
    void* rayData;  ///< The ray callback (SetRayCB) and its data.
    /// The nearest distance of a zoom to the cursor, and whether the host
    /// has set one (SetMinimumCursorDistance).
    double minimumCursorDistance;
    /// The nearest distance of a zoom to the cursor, and whether the host
    /// has set one (SetMinimumCursorDistance).
    int minimumCursorDistanceSet;
    /// The orbit centre (SetOrbitCentre), whether one is set, and whether the
    /// orbit drivers pick it at the press (SetPickOrbitCentre).
    ZtLPos3f orbitCentre;
    /// The orbit centre (SetOrbitCentre), whether one is set, and whether the
    /// orbit drivers pick it at the press (SetPickOrbitCentre).
    int hasOrbitCentre;
    /// The orbit centre (SetOrbitCentre), whether one is set, and whether the
    /// orbit drivers pick it at the press (SetPickOrbitCentre).
    int pickOrbitCentre;
    /// The walking avatar's fall (ZtNvWalk): its speed downwards (world
    /// units per second), whether the last walked step left it in the air,
    /// and the kit clock's moment (seconds) from which a fall after the
    /// release goes on.
    double walkFallSpeed;
    /// The walking avatar's fall (ZtNvWalk): its speed downwards (world
    /// units per second), whether the last walked step left it in the air,
    /// and the kit clock's moment (seconds) from which a fall after the
    /// release goes on.
    int walkAirborne;
    /// The walking avatar's fall (ZtNvWalk): its speed downwards (world
    /// units per second), whether the last walked step left it in the air,
    /// and the kit clock's moment (seconds) from which a fall after the
    /// release goes on.
    double walkMoment;
};

#endif
