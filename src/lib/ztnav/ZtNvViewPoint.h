/// \file
/// The avatar (ZtNvViewer) and the complete description of a view
/// (ZtNvViewPoint).
///
/// Conventions:
/// - Units: lengths in world units, angles in radians, times in seconds.
/// - The eye's local frame is the camera frame of ZtNvCamera: the eye at the
///   origin, looking along local -Z, +Y up, +X right.
/// - Comparisons are exact: doubles with IEEE ==, no tolerance (0.0 equals
///   -0.0, a NaN is unequal to everything); truth values and enumerations as
///   plain integers, so two different non-zero truth values are unequal.
/// - Nothing throws; degenerate input leaves the value unchanged or falls back
///   as documented per operation. The one thing reported is memory exhausted
///   (and an avatar name that XML cannot carry): it is posted through the
///   utility kit's error channel (ZtUError, SEVERITY_ERROR) and the call
///   returns normally, leaving its objects as documented. The avatar name is
///   the only part that needs memory to copy.
#ifndef ZTNAV_ZTNVVIEWPOINT_H
#define ZTNAV_ZTNVVIEWPOINT_H

#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLPrimitiveTypes.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLTransform3f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvTool.h"
#include "ztutil/ZtUString.h"

// Streams of the utility kit that the records use.
class ZtUReadStream;
class ZtUWriteStream;
class ZtUXMLDOMStream;

/// The avatar a walking or flying user embodies: its size, the name of its
/// figure, first- or third-person view with the placement of the third-person
/// camera, and the physical settings of the walk. A plain value: no base
/// class, no virtual operations; copies are deep.
///
/// Defaults: radius 0.3, height 1.8, actual height 1.8, eye height offset
/// 0.15, empty avatar name, first person, first-to-third angle 0.0, distance
/// 3.0 and factor 1.0, correction on (1), collision detection, auto crouch
/// and gravity off (0), gravity 9.8, terminal velocity 50.0.
///
/// In the walk tool, with a host ray callback, the walking drivers apply
/// collision detection, gravity and auto crouch to the avatar of the view
/// (docs/integration.md, "Walking"). A value a switch cannot use turns it
/// off for the walk, which then goes as without it: a radius that is not
/// finite and positive turns collision detection and the climbing of steps
/// off; a gravity value that is not finite and positive, or a terminal
/// velocity that is not positive (NaN included; +infinity is no limit),
/// turns gravity off; a height that is not finite and positive turns auto
/// crouch off. An avatar whose actual height less its eye height offset is
/// negative or not finite does not walk at all. The values are stored as
/// given.
class ZTNAV_EXPORT ZtNvViewer
{
public:
    /// Whether the view is taken from the avatar's eye or from a camera behind
    /// it (32-bit).
    enum CameraMode : int
    {
        CAMERA_MODE_FIRST = 0,
        CAMERA_MODE_THIRD = 1
    };

    //! @name Construction, copy, comparison
    /** @{ */
    /// The defaults listed above.
    ZtNvViewer();
    /// Field-by-field copy (the name is copied). When memory for the name
    /// runs out, every other field is copied all the same and the name is
    /// empty (construction) or stays the old one (assignment); the failure
    /// is posted.
    ZtNvViewer(const ZtNvViewer& other);
    /// Field-by-field copy (the name is copied). When memory for the name
    /// runs out, every other field is copied all the same and the name is
    /// empty (construction) or stays the old one (assignment); the failure is
    /// posted.
    ZtNvViewer& operator=(const ZtNvViewer& other);
    ~ZtNvViewer();  ///< Releases the name.

    /// 1 only if every field is equal, compared in declaration order (radius,
    /// height, actual height, eye height offset, name, camera mode, angle,
    /// distance, factor, correction, collision detection, auto crouch,
    /// gravity, gravity value, terminal velocity); the first difference gives
    /// 0. Doubles exactly, the names byte by byte, the mode and the truth
    /// values as plain integers.
    int operator==(const ZtNvViewer& other) const;
    /// The negation of operator==.
    int operator!=(const ZtNvViewer& other) const;
    /** @} */

    //! @name Fields
    //! Setters store the value unchanged, with no check.
    /** @{ */
    /// Radius of the avatar's collision volume; default 0.3.
    double GetRadius() const;
    void SetRadius(double radius);  ///< Radius of the avatar's collision volume; default 0.3.

    /// Standing height of the avatar; default 1.8.
    double GetHeight() const;
    void SetHeight(double height);  ///< Standing height of the avatar; default 1.8.

    /// Current height (lower while crouching); default 1.8.
    double GetActualHeight() const;
    void
    SetActualHeight(double actualHeight);  ///< Current height (lower while crouching); default 1.8.

    /// How far the top of the avatar lies above the eye; default 0.15.
    double GetEyeHeightOffset() const;
    void SetEyeHeightOffset(
        double
            eyeHeightOffset);  ///< How far the top of the avatar lies above the eye; default 0.15.

    /// Name of the avatar figure; default empty. Only stored and compared. A
    /// null name is stored as the empty string. When memory for the name
    /// runs out, the old name stays and the failure is posted.
    const ZtUString& GetAvatar() const;
    /// Name of the avatar figure; default empty. Only stored and compared. A
    /// null name is stored as the empty string. When memory for the name runs
    /// out, the old name stays and the failure is posted.
    void SetAvatar(const char* avatar);

    /// First or third person; default CAMERA_MODE_FIRST. Any other value is
    /// stored and treated as neither (no render-camera offset, no avatar
    /// clip constraint).
    CameraMode GetCameraMode() const { return cameraMode; }
    /// First or third person; default CAMERA_MODE_FIRST. Any other value is
    /// stored and treated as neither (no render-camera offset, no avatar clip
    /// constraint).
    void SetCameraMode(CameraMode cameraMode);

    /// Pitch of the third-person camera about the eye's right axis, radians;
    /// default 0.0. A positive angle lifts the camera above the eye and tilts
    /// it down towards the eye.
    double GetFirstToThirdAngle() const;
    /// Pitch of the third-person camera about the eye's right axis, radians;
    /// default 0.0. A positive angle lifts the camera above the eye and tilts
    /// it down towards the eye.
    void SetFirstToThirdAngle(double angle);

    /// Distance of the third-person camera from the eye; default 3.0.
    double GetFirstToThirdDistance() const;
    void SetFirstToThirdDistance(
        double distance);  ///< Distance of the third-person camera from the eye; default 3.0.

    /// Factor applied to that distance (the effective distance is distance
    /// times factor); default 1.0.
    double GetFirstToThirdParam() const;
    /// Factor applied to that distance (the effective distance is distance
    /// times factor); default 1.0.
    void SetFirstToThirdParam(double param);

    /// Third-person correction switch; default 1. Stored and compared only.
    int IsFirstToThirdCorrection() const;
    void SetFirstToThirdCorrection(
        int correction);  ///< Third-person correction switch; default 1. Stored and compared only.

    /// Collision detection for the avatar, applied by the walking drivers
    /// with a host ray callback; default 0.
    int IsCollisionDetection() const { return collisionDetection; }
    /// Collision detection for the avatar, applied by the walking drivers
    /// with a host ray callback; default 0.
    void SetCollisionDetection(int collisionDetection);

    /// Automatic crouching under low ceilings, applied by the walking
    /// drivers with a host ray callback; default 0.
    int IsAutoCrouch() const;
    /// Automatic crouching under low ceilings, applied by the walking
    /// drivers with a host ray callback; default 0.
    void SetAutoCrouch(int autoCrouch);

    /// Gravity for the avatar, applied by the walking drivers with a host
    /// ray callback; default 0.
    int IsGravity() const;
    /// Gravity for the avatar, applied by the walking drivers with a host
    /// ray callback; default 0.
    void SetGravity(int gravity);

    /// Gravitational acceleration, world units per second squared; default
    /// 9.8.
    double GetGravityValue() const;
    /// Gravitational acceleration, world units per second squared; default
    /// 9.8.
    void SetGravityValue(double gravityValue);

    /// Maximum falling speed, world units per second; default 50.0.
    double GetTerminalVelocity() const;
    void SetTerminalVelocity(
        double terminalVelocity);  ///< Maximum falling speed, world units per second; default 50.0.
    /** @} */

    //! @name Geometry
    /** @{ */
    /// Multiplies the lengths and speeds by `factor`: radius, height, actual
    /// height, eye height offset, first-to-third distance, gravity value and
    /// terminal velocity. The angle, the distance factor, the name, the mode
    /// and the truth values stay as they are.
    void ScaleBy(double factor);

    /// The avatar's box in the eye's frame: from (-radius, eyeHeightOffset -
    /// actualHeight - radius, -radius) to (radius, eyeHeightOffset, radius),
    /// i.e. from one radius below the feet to the top of the avatar. With the
    /// defaults (-0.3, -1.95, -0.3)..(0.3, 0.15, 0.3). The corners are taken
    /// as computed, so a negative radius gives a box that counts as empty.
    ZtLBox3f BoundingBox() const;

    /// The transform from the third-person camera's frame into the eye's
    /// frame: a point p maps to (p + (0, 0, d)) R with d = distance times
    /// factor and R the turn by -angle about (1, 0, 0). The third-person
    /// camera thus stands at distance d from the eye and looks straight at the
    /// eye point; with angle 0 it stands d straight behind the eye, looking
    /// the same way. A null `transform` is ignored.
    void GetFirstToThirdTransform(ZtLTransform3f* transform) const;
    /** @} */

    //! @name Records
    //! The viewer's binary record on the kit's versioned streams and its XML
    //! element; docs/formats.md describes both layouts. A null stream does
    //! nothing (and SerialiseXML returns false).
    /** @{ */
    /// From version 46: radius, height, actual height, eye height offset
    /// (floats), the avatar name (string), the camera mode (enum), the
    /// first-to-third angle, distance and factor (floats), the correction,
    /// collision detection and gravity switches (booleans); from version 50
    /// also the gravity value and terminal velocity (floats); from version 55
    /// also auto crouch (boolean), last. Below version 46: one float array of
    /// (2 * radius, height, 2 * radius). A name that cannot be copied for
    /// writing (memory exhausted) is written empty and sets the stream's
    /// error ZtUStream::ERROR_BAD_VALUE (3).
    void Write(ZtUWriteStream* stream) const;
    /// Reads the record of the stream's read version. Fields that the
    /// version does not carry keep their values; below version 46 only the
    /// radius (half the first number) and the height are read, so a write
    /// and read at such a version keeps the radius. The camera mode is
    /// stored as read, without a range check. Data that ends early gives the
    /// stream's zero values for what is missing. A name that cannot be held
    /// (memory exhausted) reads as empty with ERROR_BAD_VALUE, and the fields
    /// after it are read in step.
    void Read(ZtUReadStream* stream);
    /// Transfers the viewer as the child element "viewer" of the stream's
    /// current element, all fields as attributes, in the stream's direction.
    /// Returns true when the element was written whole, or found when
    /// reading. An avatar name holding a zero byte, which XML cannot carry,
    /// is not written (rather than written cut short): the element goes
    /// without "avatar", the error is posted and the result is false.
    /// Reading a document without the element leaves the viewer exactly as
    /// it was; inside a found element a missing or unknown "camera_mode"
    /// gives CAMERA_MODE_FIRST and any other missing or unparsable value
    /// (a numeral beyond the range of doubles included) keeps the viewer's
    /// own.
    bool SerialiseXML(ZtUXMLDOMStream* stream);
    /** @} */

private:
    double radius;
    double height;
    double actualHeight;
    double eyeHeightOffset;
    ZtUString avatar;
    CameraMode cameraMode;
    double firstToThirdAngle;
    double firstToThirdDistance;
    double firstToThirdParam;
    int firstToThirdCorrection;
    int collisionDetection;
    int autoCrouch;
    int gravity;
    double gravityValue;
    double terminalVelocity;
};

/// The complete description of a view: camera, avatar, world-up vector, focal
/// distance, speeds, tool, tilt limits, lighting, render style, preferred
/// field of view and the kinds of primitives to draw. Every item is an
/// optional part, held when its bit is set in the parts mask. A plain value
/// that owns all its parts and is copied freely.
///
/// Getters return a field whether or not its part is held. A field whose part
/// is absent has no meaning; operations that drop a part leave its field as
/// it was. A new viewpoint holds no part; its camera and viewer have their
/// defaults and every other field is zero (zero vector, 0.0, TOOL_NONE,
/// LIGHTING_NONE, RENDER_STYLE_TEXTURED, no primitives).
class ZTNAV_EXPORT ZtNvViewPoint
{
public:
    /// Part bits of the mask (held in a 32-bit unsigned integer).
    enum Parts : unsigned int
    {
        PART_CAMERA = 0x001,
        PART_VIEWER = 0x002,
        PART_WORLD_UP_VECTOR = 0x004,
        PART_FOCAL_DISTANCE = 0x008,
        PART_LINEAR_SPEED = 0x010,
        PART_ANGULAR_SPEED = 0x020,
        PART_TOOL = 0x040,
        PART_TILT_LIMITS = 0x080,
        PART_LIGHTING = 0x100,
        PART_RENDER_STYLE = 0x200,
        PART_PREFERRED_FOV = 0x400,
        PART_PRIMITIVES = 0x800,
        PART_ALL = 0xFFF
    };

    /// Render style (32-bit).
    enum RenderStyle : int
    {
        RENDER_STYLE_TEXTURED = 0,
        RENDER_STYLE_PREVIEW = 1,
        RENDER_STYLE_SHADED = 2,
        RENDER_STYLE_WIREFRAME = 3,
        RENDER_STYLE_HIDDENLINE = 4
    };

    /// Lighting mode for rendering (32-bit).
    enum Lighting : int
    {
        LIGHTING_NONE = 0,
        LIGHTING_USER = 1,
        LIGHTING_HEADLIGHT = 2,
        LIGHTING_FULL = 3
    };

    /// Versions of the binary records (32-bit). The version is not stored in
    /// the data: a host creates its write stream with a version, keeps that
    /// version beside the data (in its own file header, say) and creates the
    /// read stream with it.
    enum RecordVersion : int
    {
        /// The newest layout of every record (camera, viewer, viewpoint,
        /// contents): the version to write new data with.
        RECORD_VERSION_CURRENT = 120
    };

    /// What ReadXML found (32-bit). Only READ_OK and READ_VALUES_REJECTED
    /// change the viewpoint.
    enum ReadResult : int
    {
        /// The element was read and every value present in it taken.
        READ_OK = 0,
        /// The element was read, but a value present in it or in an element
        /// inside it could not be taken: a number that does not parse (or
        /// lies beyond the range of doubles), a boolean that is neither
        /// true nor false, an unknown keyword. The viewpoint holds what the
        /// read took, as SerialiseXML leaves it.
        READ_VALUES_REJECTED = 1,
        /// The stream's current element has no (further) "viewpoint" child.
        READ_NO_VIEWPOINT = 2,
        /// The stream holds no document: nothing was loaded, or the load
        /// failed (text that is not well-formed XML, a file that cannot be
        /// read).
        READ_NO_DOCUMENT = 3,
        /// A null stream or a writing stream.
        READ_NOT_READING = 4
    };

    //! @name Construction, copy, comparison
    /** @{ */
    /// No parts; default camera and viewer; every other field zero.
    ZtNvViewPoint();
    /// A new viewpoint, then CopyFrom(other, PART_ALL): the copy holds the
    /// parts of `other` in PART_ALL; fields of parts it lacks are zero. The
    /// copies of the viewer follow ZtNvViewer's: when memory for the avatar
    /// name runs out, everything else is copied, the name of a new copy is
    /// empty, an assigned one keeps its old name, and the failure is posted.
    ZtNvViewPoint(const ZtNvViewPoint& other);
    /// Self-assignment does nothing. Otherwise the mask is cleared and
    /// CopyFrom(other, PART_ALL) follows: the target ends with exactly the
    /// source's parts (within PART_ALL); fields of parts the source lacks
    /// keep the target's old values.
    ZtNvViewPoint& operator=(const ZtNvViewPoint& other);
    ~ZtNvViewPoint();  ///< Releases the fields' storage.

    /// Copies the parts selected by `mask`. Bits outside the mask stay as
    /// they were; bits inside it follow `source`, so a part in the mask that
    /// `source` lacks is removed here (its field keeps its value). The fields
    /// of every part that `source` holds within the mask are copied.
    void CopyFrom(const ZtNvViewPoint& source, unsigned int mask);

    /// 1 when both viewpoints hold the same parts within `mask` and every
    /// such part is equal, 0 otherwise. Parts outside the mask and fields of
    /// parts that neither holds are ignored. Exact comparison: the camera and
    /// the viewer with their operator==, the world-up vector component by
    /// component, the doubles and the enumerations exactly.
    int Equals(const ZtNvViewPoint& other, unsigned int mask) const;

    /// Equals(other, PART_ALL) and its negation.
    int operator==(const ZtNvViewPoint& other) const;
    int
    operator!=(const ZtNvViewPoint& other) const;  ///< Equals(other, PART_ALL) and its negation.
    /** @} */

    //! @name Parts mask
    /** @{ */
    unsigned int GetParts() const { return parts; }  ///< The mask of the parts held (Parts bits).
    /// Stores the mask unchanged, without touching any field.
    void SetParts(unsigned int value) { parts = value; }
    /// Clears the given bits.
    void RemovePart(Parts part) { parts &= ~static_cast<unsigned int>(part); }
    /// The held bits among `part` (parts AND part): non-zero when any of the
    /// given parts is held.
    int HasPart(Parts part) const { return static_cast<int>(parts & part); }
    /** @} */

    //! @name Parts
    //! Every setter stores the value and adds its part; Edit... operations
    //! give the member for editing in place and do not add the part.
    /** @{ */
    /// The eye camera (PART_CAMERA).
    const ZtNvCamera& GetCamera() const { return camera; }
    ZtNvCamera* EditCamera() { return &camera; }  ///< The eye camera (PART_CAMERA).
    void SetCamera(const ZtNvCamera& camera);     ///< The eye camera (PART_CAMERA).
    /// The eye camera's position and rotation.
    const ZtLPos3f& GetPosition() const { return camera.GetPosition(); }
    /// The eye camera's position and rotation.
    const ZtLRotation3f& GetRotation() const { return camera.GetRotation(); }

    /// The avatar (PART_VIEWER).
    const ZtNvViewer& GetViewer() const { return viewer; }
    ZtNvViewer* EditViewer();                  ///< The avatar (PART_VIEWER).
    void SetViewer(const ZtNvViewer& viewer);  ///< The avatar (PART_VIEWER).

    /// The world's up direction used by world-based tools
    /// (PART_WORLD_UP_VECTOR).
    const ZtLUnitVec3f& GetWorldUpVector() const { return worldUpVector; }
    /// The world's up direction used by world-based tools
    /// (PART_WORLD_UP_VECTOR).
    void SetWorldUpVector(const ZtLUnitVec3f& worldUpVector);

    /// Distance from the eye along the view direction to the focal point,
    /// world units (PART_FOCAL_DISTANCE).
    double GetFocalDistance() const { return focalDistance; }
    /// Distance from the eye along the view direction to the focal point,
    /// world units (PART_FOCAL_DISTANCE).
    void SetFocalDistance(double value)
    {
        focalDistance = value;
        parts |= PART_FOCAL_DISTANCE;
    }

    /// Navigation speed, world units per second (PART_LINEAR_SPEED).
    double GetLinearSpeed() const { return linearSpeed; }
    void SetLinearSpeed(
        double linearSpeed);  ///< Navigation speed, world units per second (PART_LINEAR_SPEED).

    /// Turning speed, radians per second (PART_ANGULAR_SPEED).
    double GetAngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(
        double angularSpeed);  ///< Turning speed, radians per second (PART_ANGULAR_SPEED).

    /// The navigation tool (PART_TOOL). SetTool stores ToViewPointTool(tool):
    /// any tool other than TOOL_NONE and 400..612 becomes TOOL_NONE; the part
    /// is added in every case.
    ZtNvTool::Tool GetTool() const { return tool; }
    /// The navigation tool (PART_TOOL). SetTool stores ToViewPointTool(tool):
    /// any tool other than TOOL_NONE and 400..612 becomes TOOL_NONE; the part
    /// is added in every case.
    void SetTool(ZtNvTool::Tool tool);

    /// Lower and upper limit of the view's tilt above the horizontal, radians
    /// (PART_TILT_LIMITS). A null output pointer is skipped.
    void GetTiltLimits(double* min, double* max) const;
    /// Lower and upper limit of the view's tilt above the horizontal, radians
    /// (PART_TILT_LIMITS). A null output pointer is skipped.
    void SetTiltLimits(double min, double max);

    /// Lighting mode (PART_LIGHTING).
    Lighting GetLighting() const;
    void SetLighting(Lighting lighting);  ///< Lighting mode (PART_LIGHTING).

    /// Render style (PART_RENDER_STYLE).
    RenderStyle GetRenderStyle() const;
    void SetRenderStyle(RenderStyle renderStyle);  ///< Render style (PART_RENDER_STYLE).

    /// Preferred field of view: the perspective vertical view angle, radians,
    /// that an orthographic view keeps for returning to perspective
    /// (PART_PREFERRED_FOV).
    double GetPreferredFov() const;
    /// Preferred field of view: the perspective vertical view angle, radians,
    /// that an orthographic view keeps for returning to perspective
    /// (PART_PREFERRED_FOV).
    void SetPreferredFov(double preferredFov);

    /// Kinds of primitives to draw, stored whole (PART_PRIMITIVES).
    ZtLPrimitiveTypes::Enum GetPrimitives() const;
    void SetPrimitives(
        ZtLPrimitiveTypes::Enum
            primitives);  ///< Kinds of primitives to draw, stored whole (PART_PRIMITIVES).
    /** @} */

    //! @name Tool classification
    //! The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    //! not PART_TOOL is held.
    /** @{ */
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolPerspectiveOnly() const;
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolFixedFocalPoint() const;
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolWorldUpBased() const;
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolModelCentered() const;
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolCollisionDetectionAllowed() const;
    /// The ZtNvTool predicate of the stored tool (1 or 0), read whether or
    /// not PART_TOOL is held.
    int IsToolGravityAllowed() const;

    /// `tool` when a viewpoint may hold it (TOOL_NONE, or 400..612);
    /// TOOL_NONE otherwise.
    static ZtNvTool::Tool ToViewPointTool(ZtNvTool::Tool tool);
    /** @} */

    //! @name Views and geometry
    /** @{ */
    /// The camera to render with. With PART_VIEWER and a third-person viewer:
    /// the eye camera moved into the third-person frame (see
    /// ZtNvViewer::GetFirstToThirdTransform), keeping its projection, aspect
    /// ratio, height field and clip distances. Otherwise a copy of the eye
    /// camera, whether or not PART_CAMERA is held.
    ZtNvCamera GetRenderCamera() const;

    /// The inverse of GetRenderCamera: sets the eye camera so that
    /// GetRenderCamera() gives `renderCamera` back (up to rounding), and adds
    /// PART_CAMERA. Without a third-person viewer the eye camera becomes
    /// `renderCamera`.
    void SetCameraFromRenderCamera(const ZtNvCamera& renderCamera);

    /// In orthographic projection the eye's distance along the view does not
    /// change the picture, so an orthographic eye outside the bounding sphere
    /// of `box` is moved along the view to just before the scene: by
    /// s = near - (far - near) * 0.01, after which near = (old far - old
    /// near) * 0.01 and the depth range keeps its length. A held focal
    /// distance shrinks by s; when that would make it negative the focal
    /// distance part is removed instead (the field keeps its value).
    /// Nothing changes without PART_CAMERA, in perspective, for an empty box,
    /// for an eye inside or on the sphere, or when s and near do not have the
    /// same sign with near beyond the kit's operation tolerance
    /// (ZtLVec::GetResop()) from 0.
    void NormalisePosition(const ZtLBox3f& box);

    /// Applies the world transform `transform` to the spatial parts: the
    /// camera (ZtNvCamera::Transform) when held, the world-up vector (carried
    /// as a direction and made unit again) when held, and, when the transform
    /// scales, the linear speed and the viewer's lengths and speeds (when
    /// held) by the mean of its three scale factors. The focal distance, the
    /// angular speed and the tilt limits are not changed.
    void Transform(const ZtLTransform3f& transform);

    /// The avatar's box in world coordinates: the viewer's BoundingBox()
    /// turned by the camera's rotation and moved by its position (both only
    /// when PART_CAMERA is held; otherwise the eye-frame box). An empty box
    /// without PART_VIEWER.
    ZtLBox3f ViewerBoundingBox() const;

    /// ZtNvCamera::AdjustClipPlanes of the eye camera with the scene box,
    /// after the avatar clip constraint (ApplyAvatarClipConstraint) has
    /// adapted copies of the modes and hints. The box form recomputes near
    /// and far from the box, so the constraint's widening of the depth
    /// interval plays no part in it.
    void AdjustClipPlanes(const ZtLBox3f& scene, ZtNvCamera::AdjustMode nearMode, double nearHint,
                          ZtNvCamera::AdjustMode farMode, double farHint, double minZRatio)
    {
        // Inline: the engine fits the clip planes at the end of every edit
        // cycle. Near and far come from the box, so the constraint does not
        // widen them.
        if (HasClipConstrainingAvatar())
            ApplyAvatarClipConstraint(&nearMode, &nearHint, &farMode, &farHint, nullptr, nullptr);
        camera.AdjustClipPlanes(scene, nearMode, nearHint, farMode, farHint, minZRatio);
    }

    /// The same for the depth interval already held in the camera's near and
    /// far, which the constraint first widens to reach the third-person
    /// avatar.
    void AdjustClipPlanes(ZtNvCamera::AdjustMode nearMode, double nearHint,
                          ZtNvCamera::AdjustMode farMode, double farHint, double minZRatio);

    /// The avatar clip constraint, which keeps the near plane from cutting
    /// into the avatar. Changes the given modes, hints and depth interval in
    /// place; nothing changes without PART_VIEWER. With L the closest
    /// distance the avatar may come to the render camera:
    /// - first person with collision detection: L = radius * 0.5;
    /// - third person: with d = first-to-third distance * factor,
    ///   L = max(d - radius, radius * 0.5); the depth interval is widened to
    ///   reach the avatar: *nearDistance = L if L is smaller, *farDistance =
    ///   d + height if that is larger;
    /// - any other case (first person without collision detection, another
    ///   mode value): nothing changes.
    /// Then, when the near mode is ADJUST_AUTO, or ADJUST_CONSTRAINED with a
    /// hint above L, the near hint becomes L and the near mode
    /// ADJUST_CONSTRAINED; if the far mode is not ADJUST_AUTO and that hint is
    /// not below the far hint, the near mode becomes ADJUST_AUTO when the far
    /// mode is ADJUST_FIXED, otherwise the far mode becomes ADJUST_AUTO.
    /// `nearDistance` and `farDistance` may be null (no widening); if any of
    /// the four mode and hint pointers is null, nothing changes.
    void ApplyAvatarClipConstraint(ZtNvCamera::AdjustMode* nearMode, double* nearHint,
                                   ZtNvCamera::AdjustMode* farMode, double* farHint,
                                   double* nearDistance, double* farDistance) const;
    /** @} */

    //! @name Component
    //! Component "ZtNvViewPoint"; its first initialisation brings up
    //! ZtNvCamera and then the kit's strings, its last termination takes them
    //! down in the same order. Calls are counted and must be paired.
    /** @{ */
    /// Component "ZtNvViewPoint"; its first initialisation brings up
    /// ZtNvCamera and then the kit's strings, its last termination takes them
    /// down in the same order. Calls are counted and must be paired.
    static void Initialise();
    /// Component "ZtNvViewPoint"; its first initialisation brings up
    /// ZtNvCamera and then the kit's strings, its last termination takes them
    /// down in the same order. Calls are counted and must be paired.
    static void Terminate();
    /// Component "ZtNvViewPoint"; its first initialisation brings up
    /// ZtNvCamera and then the kit's strings, its last termination takes them
    /// down in the same order. Calls are counted and must be paired.
    static int IsInitialised();
    /** @} */

    //! @name Records
    //! The viewpoint's binary record on the kit's versioned streams and its
    //! XML element; docs/formats.md describes both layouts. A null stream
    //! (or viewpoint) does nothing.
    /** @{ */
    /// Writes a bitfield of the parts held within `mask` (GetParts() AND
    /// mask AND PART_ALL), then the data of each of those parts in
    /// increasing bit order: camera and viewer records, the world-up vector
    /// (float array of 3), focal distance, linear and angular speed (floats),
    /// the tool (enum: below version 120 its driver paradigm, from 120 the
    /// tool value), tilt minimum and maximum (floats), lighting and render
    /// style (enums), preferred field of view (float), primitives
    /// (bitfield).
    void Write(ZtUWriteStream* stream, Parts mask) const;
    /// Reads a record written with `mask` or a narrower one. The viewpoint
    /// then holds exactly the parts of the record within `mask`; fields of
    /// parts it no longer holds keep their values. A record bit above
    /// PART_PRIMITIVES names no part: it sets the stream's error
    /// ZtUStream::ERROR_BAD_VALUE (3), and the known parts are read.
    /// Enumerations out of range set the stream's error
    /// ZtUStream::ERROR_ENUM_RANGE (16): a paradigm above 12 (below version
    /// 120) or a tool outside 0..612 (from 120) gives TOOL_NONE, while a bad
    /// lighting (outside 0..3) or render style (outside 0..4) is stored as
    /// read. A tool from 0 to 612 is stored as read, also one that SetTool
    /// would not admit. The primitives are stored whole, every bit as read.
    /// Data that ends early gives the stream's zero values for what is
    /// missing.
    void Read(ZtUReadStream* stream, Parts mask);

    /// The viewpoint record with the mask of the stream's version: from 46
    /// PART_ALL, from 11 all but the viewer, from 1 also without the
    /// primitives, below 1 also without the preferred field of view. Below
    /// version 19 a held LIGHTING_FULL is written as LIGHTING_USER (the
    /// viewpoint is not changed).
    static void WriteContents(ZtUWriteStream* stream, const ZtNvViewPoint& viewPoint);
    /// Reads into `viewPoint` the record WriteContents wrote at the stream's
    /// read version. A record bit outside the version's mask sets
    /// ERROR_BAD_VALUE (3); the parts of the mask are read.
    static void ReadContents(ZtUReadStream* stream, ZtNvViewPoint* viewPoint);

    /// Transfers the viewpoint as the child element "viewpoint" of the
    /// stream's current element, in the stream's direction.
    /// Writing emits an attribute or element for every part held (every
    /// value, defaults and zeros included), except a tool, render style or
    /// lighting without keyword; the viewer only at file versions from 76.
    /// Reading a document without the element leaves the viewpoint exactly
    /// as it was. Reading only adds parts: a part is added when its
    /// attribute or element is present (and parses, or its keyword is
    /// known), and a part whose attribute or element is missing keeps its
    /// bit; it keeps its value too, except a keyword part. A keyword part
    /// takes the format's default when its attribute is missing or unknown,
    /// whether or not it is held: TOOL_NONE (or the tool of an old
    /// "paradigm" attribute), RENDER_STYLE_SHADED, LIGHTING_HEADLIGHT.
    /// "tool" wins over "paradigm". A missing camera or viewer element
    /// leaves the held camera or viewer exactly as it was. A numeral beyond
    /// the range of doubles is unparsable, so it adds no part and changes no
    /// value.
    void SerialiseXML(ZtUXMLDOMStream* stream);
    /// Reads the viewpoint as SerialiseXML does on a reading stream and tells
    /// what the read found. The viewpoint changes only with READ_OK and
    /// READ_VALUES_REJECTED; to keep a view only when it was read whole,
    /// read into a scratch viewpoint and copy it on READ_OK (docs/formats.md
    /// shows how). Each call opens the next "viewpoint" child, as
    /// SerialiseXML does.
    ReadResult ReadXML(ZtUXMLDOMStream* stream);
    /** @} */

private:
    /// Non-zero when the viewpoint holds an avatar that constrains the clip
    /// planes: a first-person avatar with collision detection, or a
    /// third-person one. ApplyAvatarClipConstraint changes nothing otherwise.
    int HasClipConstrainingAvatar() const
    {
        if (!(parts & PART_VIEWER)) return 0;
        const ZtNvViewer::CameraMode mode = viewer.GetCameraMode();
        return (mode == ZtNvViewer::CAMERA_MODE_FIRST && viewer.IsCollisionDetection()) ||
               mode == ZtNvViewer::CAMERA_MODE_THIRD;
    }

    /// SerialiseXML on a stream that is not null: returns whether the
    /// element was written or found.
    bool SerialiseElementXML(ZtUXMLDOMStream* stream);
    /// Steps of SerialiseXML: the viewpoint's attributes, its child
    /// elements, and the "primitives" element (returns whether it was
    /// written or found).
    void SerialiseAttributesXML(ZtUXMLDOMStream* stream);
    /// Steps of SerialiseXML: the viewpoint's attributes, its child elements,
    /// and the "primitives" element (returns whether it was written or
    /// found).
    void SerialiseContentsXML(ZtUXMLDOMStream* stream);
    /// Steps of SerialiseXML: the viewpoint's attributes, its child elements,
    /// and the "primitives" element (returns whether it was written or
    /// found).
    bool SerialisePrimitivesXML(ZtUXMLDOMStream* stream);

    /// Read and ReadContents: a viewpoint record whose parts within `mask`
    /// are read; a bit of its bitfield outside `known` is a bad value.
    void ReadRecord(ZtUReadStream* stream, unsigned int mask, unsigned int known);

    unsigned int parts;
    ZtNvCamera camera;
    ZtNvViewer viewer;
    ZtLUnitVec3f worldUpVector;
    double focalDistance;
    double linearSpeed;
    double angularSpeed;
    ZtNvTool::Tool tool;
    double tiltMin;
    double tiltMax;
    Lighting lighting;
    RenderStyle renderStyle;
    double preferredFov;
    ZtLPrimitiveTypes::Enum primitives;
};

/// Combined part bits stay Parts, so HasPart(PART_CAMERA | PART_TOOL) and
/// RemovePart(PART_A | PART_B) read naturally.
inline ZtNvViewPoint::Parts operator|(ZtNvViewPoint::Parts a, ZtNvViewPoint::Parts b)
{
    return static_cast<ZtNvViewPoint::Parts>(static_cast<unsigned int>(a) |
                                             static_cast<unsigned int>(b));
}

/// The engine copies the whole view at the start of every edit cycle and
/// compares it at the end: the copies and the comparison are inline so that
/// they compile to plain moves and tests.
inline ZtNvViewer& ZtNvViewer::operator=(const ZtNvViewer& other)
{
    radius = other.radius;
    height = other.height;
    actualHeight = other.actualHeight;
    eyeHeightOffset = other.eyeHeightOffset;
    // An equal avatar name, the usual case, is not copied again.
    if (avatar != other.avatar) avatar = other.avatar;
    cameraMode = other.cameraMode;
    firstToThirdAngle = other.firstToThirdAngle;
    firstToThirdDistance = other.firstToThirdDistance;
    firstToThirdParam = other.firstToThirdParam;
    firstToThirdCorrection = other.firstToThirdCorrection;
    collisionDetection = other.collisionDetection;
    autoCrouch = other.autoCrouch;
    gravity = other.gravity;
    gravityValue = other.gravityValue;
    terminalVelocity = other.terminalVelocity;
    return *this;
}

inline ZtNvViewPoint& ZtNvViewPoint::operator=(const ZtNvViewPoint& other)
{
    if (this == &other) return *this;
    parts = 0;
    CopyFrom(other, PART_ALL);
    return *this;
}

inline void ZtNvViewPoint::CopyFrom(const ZtNvViewPoint& source, unsigned int mask)
{
    const unsigned int c = source.parts & mask;
    parts = (parts & ~mask) | c;

    if (c & PART_CAMERA) camera = source.camera;
    if (c & PART_VIEWER) viewer = source.viewer;
    if (c & PART_WORLD_UP_VECTOR) worldUpVector = source.worldUpVector;
    if (c & PART_FOCAL_DISTANCE) focalDistance = source.focalDistance;
    if (c & PART_LINEAR_SPEED) linearSpeed = source.linearSpeed;
    if (c & PART_ANGULAR_SPEED) angularSpeed = source.angularSpeed;
    if (c & PART_TOOL) tool = source.tool;
    if (c & PART_TILT_LIMITS) {
        tiltMin = source.tiltMin;
        tiltMax = source.tiltMax;
    }
    if (c & PART_LIGHTING) lighting = source.lighting;
    if (c & PART_RENDER_STYLE) renderStyle = source.renderStyle;
    if (c & PART_PREFERRED_FOV) preferredFov = source.preferredFov;
    if (c & PART_PRIMITIVES) primitives = source.primitives;
}

inline int ZtNvViewPoint::Equals(const ZtNvViewPoint& other, unsigned int mask) const
{
    const unsigned int m = parts & mask;
    if ((other.parts & mask) != m) return 0;

    if ((m & PART_CAMERA) && camera != other.camera) return 0;
    if ((m & PART_VIEWER) && viewer != other.viewer) return 0;
    if (m & PART_WORLD_UP_VECTOR) {
        const ZtLVec3f& a = worldUpVector.GetVec();
        const ZtLVec3f& b = other.worldUpVector.GetVec();
        if (a.x != b.x || a.y != b.y || a.z != b.z) return 0;
    }
    if ((m & PART_FOCAL_DISTANCE) && focalDistance != other.focalDistance) return 0;
    if ((m & PART_LINEAR_SPEED) && linearSpeed != other.linearSpeed) return 0;
    if ((m & PART_ANGULAR_SPEED) && angularSpeed != other.angularSpeed) return 0;
    if ((m & PART_TOOL) && tool != other.tool) return 0;
    if ((m & PART_TILT_LIMITS) && (tiltMin != other.tiltMin || tiltMax != other.tiltMax)) return 0;
    if ((m & PART_LIGHTING) && lighting != other.lighting) return 0;
    if ((m & PART_RENDER_STYLE) && renderStyle != other.renderStyle) return 0;
    if ((m & PART_PREFERRED_FOV) && preferredFov != other.preferredFov) return 0;
    if ((m & PART_PRIMITIVES) && primitives != other.primitives) return 0;
    return 1;
}

template <class T>
class ZtNvXMLEnumTable;

//! @name Keyword tables of the viewpoint's XML record
//! Each adds the rows of one enumeration to `table` (null: nothing), in the
//! order of the format; values not listed have no keyword. The template is
//! in ztnav/ZtNvXMLKeywordTable.h.
/** @{ */
/// Camera mode ("camera_mode"): "first", "third".
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewer::CameraMode>* table);
/// Driver paradigm ("paradigm", read only): the member names in lower case
/// without the leading word.
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::DriverParadigm>* table);
/// Navigation tool ("tool"). 406, 509, 606 and the tools below 400 other
/// than TOOL_NONE have no keyword.
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvTool::Tool>* table);
/// Render style ("render").
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::RenderStyle>* table);
/// Lighting ("lighting").
ZTNAV_EXPORT void ZtNvXMLFillKeywords(ZtNvXMLEnumTable<ZtNvViewPoint::Lighting>* table);
/** @} */

#endif
