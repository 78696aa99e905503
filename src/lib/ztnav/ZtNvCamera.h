/// \file
/// The library's camera: projection, eye, orientation, view size and clip
/// distances, with the re-orientation, fitting and clip-plane operations that
/// every navigation motion rests on.
///
/// Conventions:
/// - Units: lengths in world units, angles in radians.
/// - The camera's local frame has the eye at the origin, looks along local -Z,
///   local +Y is up on the screen and local +X points right.
/// - World directions are local axes (row vectors) times the 3x3 matrix M of
///   the rotation: ViewDir = (0, 0, -1) M, UpVector = (0, 1, 0) M,
///   RightVector = (1, 0, 0) M.
/// - Composition follows the same row order: `rotation *= R` applies the old
///   rotation first and R after it, so a world direction d becomes d R.
/// - Screen fractions run from 0 at the left and bottom edges to 1 at the
///   right and top edges; normalised device coordinates (NDC) run from -1 to 1
///   (fraction = (NDC + 1) / 2).
/// - An aspect argument of exactly 0.0 means "use the camera's aspect ratio";
///   any other value is used unchanged instead of it.
/// - Nothing is reported and nothing throws: degenerate input leaves the
///   camera unchanged or falls back as documented per operation.
#ifndef ZTNAV_ZTNVCAMERA_H
#define ZTNAV_ZTNVCAMERA_H

#include <cfloat>
#include <cmath>

#include "ztlinear/ZtLBox2f.h"
#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLFrustum3f.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLPlane3f.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLTransform3f.h"
#include "ztlinear/ZtLVec.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztlinear/ZtLViewCriteria.h"
#include "ztnav/ZtNvExport.h"

// Streams of the utility kit that the records use.
class ZtUReadStream;
class ZtUWriteStream;
class ZtUXMLDOMStream;

/// A plain value: no base class, no virtual operations, copied freely.
///
/// Defaults: perspective; eye at (0, 0, 1); identity rotation, so it looks
/// along -Z towards the origin with +Y up; aspect ratio 1.0; vertical view
/// angle 0.785398 rad; near 1.0; far 10.0.
class ZTNAV_EXPORT ZtNvCamera
{
public:
    /// Kind of projection (32-bit).
    enum Projection : int
    {
        PROJECTION_PERSP = 0,
        PROJECTION_ORTHO = 1
    };

    /// How a clip distance follows the scene in AdjustClipPlanes (32-bit).
    enum AdjustMode : int
    {
        /// The distance follows the scene's depth.
        ADJUST_AUTO = 0,
        /// As ADJUST_AUTO, but in perspective the near/far ratio rule may push
        /// the near plane no farther than the hint and pull the far plane no
        /// nearer than the hint. Acts as ADJUST_AUTO in orthographic.
        ADJUST_CONSTRAINED = 1,
        /// The hint is the distance.
        ADJUST_FIXED = 2
    };

    //! @name Construction, copy, comparison
    /** @{ */
    ZtNvCamera();  ///< Every field at its default (listed with its accessors).
    ZtNvCamera(const ZtNvCamera& other) = default;             ///< Copies every field.
    ZtNvCamera& operator=(const ZtNvCamera& other) = default;  ///< Copies every field.
    ~ZtNvCamera() = default;                                   ///< Holds nothing to release.

    /// Exact comparison (no tolerance): 1 when the projections are equal and
    /// position x, y, z, the four stored rotation components, aspect ratio,
    /// height field, near and far are each equal as doubles (in that order;
    /// the first difference decides). 0.0 and -0.0 are equal; a NaN makes a
    /// camera unequal even to itself.
    int operator==(const ZtNvCamera& other) const;
    /// The negation of operator==.
    int operator!=(const ZtNvCamera& other) const;
    /** @} */

    //! @name Fields
    //! Setters store the value unchanged, with no check.
    /** @{ */
    /// Perspective or orthographic; default PROJECTION_PERSP. Changing it
    /// keeps the height field's number (converting an angle into a height is
    /// the navigation engine's job).
    Projection GetProjection() const { return projection; }
    /// Perspective or orthographic; default PROJECTION_PERSP. Changing it
    /// keeps the height field's number (converting an angle into a height is
    /// the navigation engine's job).
    void SetProjection(Projection value) { projection = value; }

    /// Eye position in world coordinates; default (0, 0, 1).
    const ZtLPos3f& GetPosition() const { return position; }
    /// Eye position in world coordinates; default (0, 0, 1).
    ZtLPos3f* EditPosition() { return &position; }
    /// Eye position in world coordinates; default (0, 0, 1).
    void SetPosition(const ZtLPos3f& value) { position = value; }

    /// Orientation of the local frame; default the identity (0, 0, 0, 1).
    const ZtLRotation3f& GetRotation() const { return rotation; }
    /// Orientation of the local frame; default the identity (0, 0, 0, 1).
    ZtLRotation3f* EditRotation() { return &rotation; }
    /// Orientation of the local frame; default the identity (0, 0, 0, 1).
    void SetRotation(const ZtLRotation3f& value) { rotation = value; }

    /// View width divided by view height; default 1.0.
    double GetAspectRatio() const { return aspectRatio; }
    /// View width divided by view height; default 1.0.
    void SetAspectRatio(double value) { aspectRatio = value; }

    /// Perspective: the full vertical view angle in radians. Orthographic: the
    /// full height of the view volume in world units. Default 0.785398.
    double GetHeightField() const { return heightField; }
    /// Perspective: the full vertical view angle in radians. Orthographic:
    /// the full height of the view volume in world units. Default 0.785398.
    void SetHeightField(double value) { heightField = value; }

    /// Near clip distance along the view direction, world units; default 1.0.
    double GetNear() const { return near; }
    /// Near clip distance along the view direction, world units; default 1.0.
    void SetNear(double value) { near = value; }

    /// Far clip distance along the view direction, world units; default 10.0.
    double GetFar() const { return far; }
    /// Far clip distance along the view direction, world units; default 10.0.
    void SetFar(double value) { far = value; }
    /** @} */

    //! @name Directions (world coordinates)
    //! Unit length and mutually perpendicular whenever the rotation is a
    //! proper rotation.
    /** @{ */
    ZtLVec3f ViewDir() const { return LocalAxis(2, -1.0); }     ///< (0, 0, -1) M
    ZtLVec3f UpVector() const { return LocalAxis(1, 1.0); }     ///< (0, 1, 0) M
    ZtLVec3f RightVector() const { return LocalAxis(0, 1.0); }  ///< (1, 0, 0) M
    /** @} */

    //! @name Clip planes and frustum
    /** @{ */
    /// The plane at distance near (far) along the view direction. The normal
    /// is the unit view direction, pointing away from the eye into the view.
    ZtLPlane3f GetNearClipPlane() const;
    /// The plane at distance near (far) along the view direction. The normal
    /// is the unit view direction, pointing away from the eye into the view.
    ZtLPlane3f GetFarClipPlane() const;

    /// Non-zero when the camera describes a usable view volume for the aspect
    /// ratio `aspect` (0.0: the camera's own): far > near, aspect > 0,
    /// height field > 0, and in perspective also near > 0. An orthographic
    /// camera may have a negative near distance. A NaN in any of these values
    /// makes the frustum invalid.
    int HasValidFrustum(double aspect) const;

    /// The view volume in camera-local coordinates (eye at the origin, looking
    /// along -Z). Perspective: the full vertical angle heightField, aspect,
    /// near, far. Orthographic: x from -w to w and y from -h to h with
    /// h = heightField / 2, w = aspect h. Returns 0 and leaves *frustum
    /// untouched when HasValidFrustum(aspect) is 0.
    int BaseFrustum(ZtLFrustum3f* frustum, double aspect) const;

    /// As BaseFrustum, then placed in the world by the rotation and the eye
    /// position. Returns 0 and leaves *frustum untouched when the frustum is
    /// not valid.
    int Frustum(ZtLFrustum3f* frustum, double aspect) const;

    /// Sets the criteria's position to the eye, its view direction to the
    /// unit ViewDir() and its up vector to the unit UpVector().
    void ViewCriteria(ZtLViewCriteria* criteria) const;
    /** @} */

    //! @name Re-orientation
    //! All keep the eye position, except Transform.
    /** @{ */
    /// Builds the orientation from scratch so that ViewDir() is the unit
    /// `viewDirection` and UpVector() the unit component of `up`
    /// perpendicular to it. A zero `viewDirection` leaves the camera
    /// unchanged; an `up` that is zero or parallel to the view direction gives
    /// AlignDirection(viewDirection) instead.
    void Align(const ZtLVec3f& viewDirection, const ZtLVec3f& up);

    /// Turns the camera by the shortest arc so that it looks along
    /// `viewDirection`; the roll changes only as far as the swing carries it.
    /// A zero vector leaves the camera unchanged.
    void AlignDirection(const ZtLVec3f& viewDirection);

    /// Rolls the camera about its view direction so that the up vector lies
    /// in the plane of the view direction and `up`, on the side of `up`. The
    /// view direction does not change. An `up` parallel to the view direction
    /// (or zero) leaves the camera unchanged.
    void AlignUp(const ZtLVec3f& up);

    /// Turns the camera (AlignDirection) to look at `target`. A target exactly
    /// at the eye leaves the camera unchanged.
    void PointAt(const ZtLPos3f& target);

    /// Moves the camera frame by the world transform `transform` (applied
    /// after the camera-to-world transform). The rotation and the translation
    /// of the result become the rotation and the position. Orthographic only:
    /// height field, near and far are multiplied by the mean of the three
    /// scale factors; in perspective they stay as they are. A singular
    /// transform (a zero scale factor) leaves the camera unchanged.
    void Transform(const ZtLTransform3f& transform);
    /** @} */

    //! @name Fitting
    /** @{ */
    /// Moves the eye (and, orthographic, sets the height field) so that `box`
    /// fills the view; the view direction does not change. First the box's
    /// bounding sphere is framed, then the box's projection is refined with
    /// the rectangle form below. Orthographic: exact, the larger axis of the
    /// box's projection spans 1 / 1.01 of the view and the box centre lies on
    /// the line of sight. Perspective: the same for a box seen along one of
    /// its axes; a deep box seen at an angle stays wholly in view but may
    /// keep a wider margin. A single-point box only slides the eye sideways
    /// onto the line through the point. An empty box, a box with a
    /// non-finite coordinate, an invalid frustum for `aspect`, or a box so
    /// large that the fitted eye or height field would not be finite leaves
    /// the camera unchanged.
    void ViewAll(const ZtLBox3f& box, double aspect);

    /// Frames the screen rectangle `rect` (screen fractions) whose contents
    /// lie between the depths `nearDepth` and `farDepth` (world units along
    /// the view direction, from the eye). Perspective: the eye moves so that
    /// the rectangle fills its larger axis with a 1 % margin and its centre
    /// comes onto the line of sight. Orthographic: the eye pans to the
    /// rectangle's centre and the height field is scaled to the rectangle's
    /// larger axis plus 1 %; a rectangle of zero size halves the height field
    /// (times 0.505). An invalid frustum for `aspect`, or values so large that
    /// the fitted eye or height field would not be finite, leaves the camera
    /// unchanged.
    void ViewAll(const ZtLBox2f& rect, double nearDepth, double farDepth, double aspect);

    /// The screen extent (screen fractions, not clipped to 0..1) of the
    /// projected corners of `box`. An empty box, a box with a non-finite
    /// coordinate or an invalid frustum gives an empty box.
    ZtLBox2f ProjectToScreen(const ZtLBox3f& box, double aspect) const;
    /** @} */

    //! @name Clip planes
    /** @{ */
    /// Sets near and far to the depth interval of `scene` seen from the eye
    /// (the signed distances along the view direction of its nearest and
    /// farthest corners) and then applies the mode form below. An empty box,
    /// or one with a non-finite coordinate, counts as a scene with nothing to
    /// see (near = far = -1 before the mode
    /// rules, which gives the empty-scene distances in perspective and
    /// -1.001..-0.999 in orthographic).
    void AdjustClipPlanes(const ZtLBox3f& scene, AdjustMode nearMode, double nearHint,
                          AdjustMode farMode, double farHint, double minZRatio)
    {
        if (!HasContents(scene)) {
            near = -1.0;
            far = -1.0;
        } else {
            DepthInterval(scene, ViewDir().GetNormalized(), position, &near, &far);
        }
        AdjustClipPlanes(nearMode, nearHint, farMode, farHint, minZRatio);
    }

    /// Fits near and far to the depth interval they hold now (near..far):
    /// - ADJUST_FIXED uses the hint; two non-automatic modes with a near hint
    ///   not below the far hint (or a NaN hint) both become ADJUST_AUTO.
    /// - An inverted interval (far < near) is a scene with nothing to see; so
    ///   is, in perspective, a scene wholly behind the eye. Its distances are
    ///   near 1.0 and far 10 near with automatic modes, the hints with fixed
    ///   ones (constrained: near = hint, far = 10 near).
    /// - Otherwise the interval is widened by 0.1 % at both ends; an end that
    ///   is infinite, or that widening carries beyond the largest finite
    ///   double, is held at that largest value (of its sign).
    /// - Perspective: a hint <= 0 makes its mode ADJUST_AUTO; near/far is kept
    ///   at least `minZRatio` by pushing the near plane out (no farther than a
    ///   constrained hint) or by pulling the far plane in when the near plane
    ///   is constrained or fixed (no nearer than a constrained hint).
    ///   `minZRatio` outside the open interval (0, 1), or NaN, cannot give a
    ///   valid frustum and is replaced by the default ratio 0.001.
    /// - Orthographic: `minZRatio` is not used and ADJUST_CONSTRAINED acts as
    ///   ADJUST_AUTO; negative distances stay; an empty widened interval
    ///   becomes -1.0..1.0, and a fixed plane pushes the other one a unit
    ///   beyond it when they would cross.
    /// A mode value outside the enumeration has no rule of its own: a distance
    /// that the rules would pick by that mode keeps its value.
    void AdjustClipPlanes(AdjustMode nearMode, double nearHint, AdjustMode farMode, double farHint,
                          double minZRatio)
    {
        // The usual case inline: both planes automatic, in perspective, a
        // scene in front of the eye whose widened interval already keeps
        // the ratio. Everything else takes the whole set of rules.
        if (nearMode == ADJUST_AUTO && farMode == ADJUST_AUTO && projection != PROJECTION_ORTHO &&
            !(far < near) && minZRatio > 0.0 && minZRatio < 1.0) {
            const double n = WithinRange(near > 0.0 ? near * WIDEN_IN : near * WIDEN_OUT);
            const double f = WithinRange(far > 0.0 ? far * WIDEN_OUT : far * WIDEN_IN);
            if (f > 0.0 && n >= f * minZRatio && !(f == n)) {
                near = n;
                far = f;
                return;
            }
        }
        FitClipPlanes(nearMode, nearHint, farMode, farHint, minZRatio);
    }
    /** @} */

    //! @name Component
    //! Component "ZtNvCamera"; brings up the math kit's matrix component on
    //! its first initialisation and takes it down on its last termination.
    //! Calls are counted and must be paired.
    /** @{ */
    /// Component "ZtNvCamera"; brings up the math kit's matrix component on
    /// its first initialisation and takes it down on its last termination.
    /// Calls are counted and must be paired.
    static void Initialise();
    /// Component "ZtNvCamera"; brings up the math kit's matrix component on
    /// its first initialisation and takes it down on its last termination.
    /// Calls are counted and must be paired.
    static void Terminate();
    /// Component "ZtNvCamera"; brings up the math kit's matrix component on
    /// its first initialisation and takes it down on its last termination.
    /// Calls are counted and must be paired.
    static int IsInitialised();
    /** @} */

    //! @name Records
    //! The camera's binary record on the kit's versioned streams and its XML
    //! element; docs/formats.md describes both layouts. A null stream does
    //! nothing (and SerialiseXML returns false).
    /** @{ */
    /// Writes the projection (enum), the position x, y, z (float array of
    /// 3), the rotation's stored x, y, z, w (float array of 4), then the
    /// aspect ratio, height field, near and far (one float each). The same
    /// at every version.
    void Write(ZtUWriteStream* stream) const;
    /// Reads the record Write produced, into every field. A projection
    /// outside 0..1 sets the stream's error ZtUStream::ERROR_ENUM_RANGE (16)
    /// and is stored all the same. Data that ends early gives the stream's
    /// zero values for what is missing (the stream records the short read).
    void Read(ZtUReadStream* stream);
    /// Transfers the camera as the child element "camera" of the stream's
    /// current element (attributes "projection", "near", "far", "aspect",
    /// "height"; children "position" and the rotation's own element), in the
    /// stream's direction. Returns true when the element was written, or
    /// found when reading. Reading a document without the element leaves the
    /// camera exactly as it was; inside a found element a missing or unknown
    /// "projection" gives PROJECTION_PERSP and any other missing or
    /// unparsable value (a numeral beyond the range of doubles included)
    /// keeps the camera's own. The binary record keeps every double as
    /// stored, infinities and NaNs included.
    bool SerialiseXML(ZtUXMLDOMStream* stream);
    /** @} */

private:
    /// ProjectToScreen for a caller that holds tan(heightField / 2) of this
    /// camera already (used in perspective only). The public form keeps the
    /// tangent of the last perspective angle it projected with, per thread:
    /// a dolly or zoom step tests every step with the same angle.
    ZtLBox2f ProjectToScreen(const ZtLBox3f& box, double aspect, double tanHalfHeight) const;

    /// The local axis `sign` e_i (sign +1 or -1) in world coordinates: row i
    /// of the rotation's matrix, negated for sign -1, with the unit fast path
    /// of ZtLMatrix3f::UnitRotation. The same values as
    /// (sign e_i) * ZtLMatrix3f::UnitRotation(rotation), where the other rows
    /// add zeros that can only change the sign of a zero component. The whole
    /// product with ZtLMatrix3f(rotation) is taken when the quaternion is too
    /// small, too large or not finite for the matrix's elements to be finite.
    ZtLVec3f LocalAxis(int i, double sign) const
    {
        const double n2 = rotation.Length2();
        if (n2 > 0.0 && n2 <= DBL_MAX) {
            // 2 / n2, exactly 2 for the unit quaternions the library builds.
            const double s = ZtLVec::IsUnitLength2(n2) ? 2.0 : 2.0 / n2;
            if (s <= DBL_MAX) {
                ZtLVec3f r = ZtLMatrix3f::RotationRow(rotation, s, i);
                return sign < 0.0 ? -r : r;
            }
        }
        return LocalAxisByMatrix(i, sign);
    }
    /// (sign e_i) * ZtLMatrix3f(rotation), the whole product.
    ZtLVec3f LocalAxisByMatrix(int i, double sign) const;

    /// A box with something to frame or clip around: not empty, and every
    /// coordinate finite (a NaN or an infinity has no depth, centre or size).
    static bool HasContents(const ZtLBox3f& box)
    {
        if (box.IsEmpty()) return false;
        const ZtLPos3f& lo = box.GetMin();
        const ZtLPos3f& hi = box.GetMax();
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return false;
        return true;
    }

    /// Signed distances along the unit direction n, measured from the plane
    /// through `eye` perpendicular to n, of the box corners nearest to and
    /// farthest from that plane. Both may be negative.
    static void DepthInterval(const ZtLBox3f& box, const ZtLVec3f& n, const ZtLPos3f& eye,
                              double* nearest, double* farthest)
    {
        const ZtLPos3f& lo = box.GetMin();
        const ZtLPos3f& hi = box.GetMax();
        const double e = n.Dot(ZtLVec3f(eye));
        double zn = 0.0;
        double zf = 0.0;
        for (int i = 0; i < 3; ++i) {
            zn += n[i] * (n[i] > 0.0 ? lo[i] : hi[i]);
            zf += n[i] * (n[i] > 0.0 ? hi[i] : lo[i]);
        }
        *nearest = zn - e;
        *farthest = zf - e;
    }

    /// The clip-plane rules of AdjustClipPlanes (the form without a box).
    void FitClipPlanes(AdjustMode nearMode, double nearHint, AdjustMode farMode, double farHint,
                       double minZRatio);

    /// Clip planes: the scene's depth interval is widened by 0.1 % at each end.
    static constexpr double WIDEN_IN = 0.999;
    static constexpr double WIDEN_OUT =
        1.001;  ///< Clip planes: the scene's depth interval is widened by 0.1 % at each end.

    /// A depth of a scene near the limits of the number range, widened or
    /// summed beyond them, held at the largest finite value of its sign (a
    /// NaN stays).
    static double WithinRange(double d)
    {
        return d > DBL_MAX ? DBL_MAX : (d < -DBL_MAX ? -DBL_MAX : d);
    }

    /// Near and far for a scene with nothing in front of the eye.
    void AdjustClipPlanesEmptyScene(AdjustMode nearMode, double nearHint, AdjustMode farMode,
                                    double farHint);

    Projection projection;
    ZtLPos3f position;
    ZtLRotation3f rotation;
    double aspectRatio;
    double heightField;
    double near;
    double far;
};

template <class T>
class ZtNvXMLEnumTable;

/// Adds the keywords of the projection, as the camera's XML record writes
/// them, to `table` (null: nothing): "persp", "ortho". The template is in
/// ztnav/ZtNvXMLKeywordTable.h.
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvCamera::Projection>* table);

#endif
