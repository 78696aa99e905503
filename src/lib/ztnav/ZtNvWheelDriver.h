/// \file
/// Mouse-wheel drivers and the registry of their shared prototypes.
///
/// One wheel step is a whole gesture: the dispatcher (ZtNvNavDriver) clones
/// the prototype bound to the wheel, starts the clone, calls its WheelDrag
/// once with the step's amount and ends and deletes it within the same call,
/// since no wheel driver asks for a time event. The exception: with a
/// half-life set (ZtNvNavDriver::SetInertia) the two zooms approach the
/// view of their step over time events, and a further step of the same
/// binding during the approach is handed to the running instance.
///
/// Conventions shared by the drivers:
///  - `delta` is the signed wheel amount as the host passes it. The amount
///    used is a = delta, or 2.5 x delta while bit 0 of the modifier mask is
///    set (the modifier is read at the step).
///  - One unit of a is a quarter turn (pi/2 radians) for the two turning
///    drivers and a factor of 4 in the distance to the focal point for the
///    zoom (to the target for the zoom to the cursor).
///  - The position is not used, except by the zoom to the cursor.
///  - A step whose delta or time argument is not finite (NaN or infinite)
///    changes nothing and opens no edit cycle. A delta of 0 changes nothing
///    visible but still runs the step's edit cycles.
///  - No driver allocates while it handles a step.
#ifndef ZTNAV_ZTNVWHEELDRIVER_H
#define ZTNAV_ZTNVWHEELDRIVER_H

#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavDriver.h"

/// Tilts the view about the world's horizontal: the world tilt is lowered by
/// a quarter turn per unit of a (a > 0 looks further down), within the tilt
/// limits of the view (or the navigator's default limits). As every change
/// of the world tilt, it stops a running animation and removes the focal
/// distance.
class ZTNAV_EXPORT ZtNvTiltWorldWheelDriver : public ZtNvBaseWheelDriver
{
public:
    /// Style STYLE_TILT_WORLD.
    ZtNvTiltWorldWheelDriver();
    ZtNvTiltWorldWheelDriver(const ZtNvTiltWorldWheelDriver& other);  ///< Copies every field.
    ZtNvTiltWorldWheelDriver&
    operator=(const ZtNvTiltWorldWheelDriver& other);  ///< Copies the style.
    ~ZtNvTiltWorldWheelDriver() override;              ///< Holds nothing to release.

    ZtNvDriver* Clone() override;
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta, double time) override;
};

/// Zooms towards the focal point, keeping it fixed: the distance from the eye
/// to the focal point is multiplied by k = 2^(-2a) (a = 1 quarters it,
/// a = -1 quadruples it), so the zoom is multiplicative and never reaches the
/// focal point. An orthographic camera also scales its view height by k. The
/// focal distance is measured first when the view has none. A step that
/// would leave the scene box covering less than 0.0001 of the view (in
/// screen fractions, the projected box's area), or that leaves no usable
/// camera (a focal distance that is not finite), is undone: the view is put
/// back as it was when the step began (inside an edit cycle the host has
/// opened: the camera and the focal distance). The box of an empty scene
/// covers nothing, so without a scene box every step is undone.
class ZTNAV_EXPORT ZtNvRevDollyLocalWheelDriver : public ZtNvBaseWheelDriver
{
public:
    /// Style STYLE_DOLLY_LOCAL.
    ZtNvRevDollyLocalWheelDriver();
    ZtNvRevDollyLocalWheelDriver(
        const ZtNvRevDollyLocalWheelDriver& other);  ///< Copies every field.
    ZtNvRevDollyLocalWheelDriver&
    operator=(const ZtNvRevDollyLocalWheelDriver& other);  ///< Copies the style.
    ~ZtNvRevDollyLocalWheelDriver() override;              ///< Holds nothing to release.

    ZtNvDriver* Clone() override;
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta, double time) override;
    /// With a half-life set (ZtNvNavDriver::SetInertia) and animation
    /// enabled for the paradigm, one time event of the approach to the
    /// view of the steps: see ZtNvNavDriver::SetInertia. Otherwise nothing.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
};

/// Orbits the eye about the focal point and the world's horizontal right
/// direction by a quarter turn per unit of a (a > 0 moves the eye up, looking
/// down more).
class ZTNAV_EXPORT ZtNvOrbitUpWorldWheelDriver : public ZtNvBaseWheelDriver
{
public:
    /// Style STYLE_ORBIT_WORLD.
    ZtNvOrbitUpWorldWheelDriver();
    ZtNvOrbitUpWorldWheelDriver(const ZtNvOrbitUpWorldWheelDriver& other);  ///< Copies every field.
    ZtNvOrbitUpWorldWheelDriver&
    operator=(const ZtNvOrbitUpWorldWheelDriver& other);  ///< Copies the style.
    ~ZtNvOrbitUpWorldWheelDriver() override;              ///< Holds nothing to release.

    ZtNvDriver* Clone() override;
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta, double time) override;
};

/// Zooms towards the scene point under the cursor, which stays under the
/// cursor: one step by k = 2^(-2a) per call (a = 1 quarters the distance,
/// a = -1 quadruples it). The target is the point picked at the wheel's
/// position (ZtNvNavBase::PickPoint), or where the ray through it meets the
/// focal plane (the plane through the focal point, the focal distance
/// measured first when the view has none, perpendicular to the rendered
/// view direction). Perspective: the eye is scaled about the target by k
/// (the orientation stays) and so is the focal distance; the step never
/// brings the eye nearer to the target than the engine's minimum cursor
/// distance (a step in when the eye is already that near does nothing).
/// Orthographic: the view height is scaled by k and the eye slides in its
/// own plane so that the target keeps its place; the focal distance stays.
/// For a third-person avatar the step scales the camera behind it, so that
/// the target stays under the cursor in the rendered picture, and the eye
/// follows (ZtNvViewPoint::SetCameraFromRenderCamera). The clip planes are
/// fitted, and a step after which the scene box would cover less than
/// 0.0001 of the view, or that leaves no usable camera, is undone as the
/// zoom towards the focal point undoes one. A position that is not finite
/// is refused like a non-finite delta, and so is a position whose ray has
/// no target (a perspective focal plane behind the camera).
class ZTNAV_EXPORT ZtNvDollyToCursorWheelDriver : public ZtNvBaseWheelDriver
{
public:
    /// Style STYLE_DOLLY_TO_CURSOR.
    ZtNvDollyToCursorWheelDriver();
    /// Copies every field.
    ZtNvDollyToCursorWheelDriver(const ZtNvDollyToCursorWheelDriver& other);
    /// Copies the style.
    ZtNvDollyToCursorWheelDriver& operator=(const ZtNvDollyToCursorWheelDriver& other);
    ~ZtNvDollyToCursorWheelDriver() override;  ///< Holds nothing to release.

    ZtNvDriver* Clone() override;
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta, double time) override;
    /// With a half-life set (ZtNvNavDriver::SetInertia) and animation
    /// enabled for the paradigm, one time event of the approach to the
    /// view of the steps: see ZtNvNavDriver::SetInertia. Otherwise nothing.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
};

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

/// The shared prototype of every wheel driver. Each getter creates its
/// prototype with new on its first call and returns the same pointer on every
/// call; no two getters return the same object. The prototypes are never
/// deleted (binding tables point at them) and never started: the dispatcher
/// works on clones. The getters may be called from several threads at once
/// (navigators of separate views registering their drivers together): the
/// prototype is created once, and every caller gets it fully constructed.
/// When memory runs out a first call returns null, and the next call tries
/// again.
class ZTNAV_EXPORT ZtNvWheelDriver
{
public:
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvTiltWorldWheelDriver* GetTiltWorldDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvRevDollyLocalWheelDriver* GetRevDollyLocalDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvOrbitUpWorldWheelDriver* GetOrbitUpWorldDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvDollyToCursorWheelDriver* GetDollyToCursorDriver();

    /// Component "ZtNvWheelDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Initialise();
    /// Component "ZtNvWheelDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Terminate();
    /// Component "ZtNvWheelDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static int IsInitialised();

    /// Does nothing: the class has no instances.
    ZtNvWheelDriver& operator=(const ZtNvWheelDriver&);

private:
    ZtNvWheelDriver();
};

#endif
