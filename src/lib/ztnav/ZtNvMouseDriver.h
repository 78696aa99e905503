/// \file
/// Mouse drivers and the registry of their shared prototypes.
///
/// A mouse driver turns one drag of a mouse button into camera motion. The
/// dispatcher (ZtNvNavDriver) clones the prototype bound to the gesture,
/// starts the clone, feeds it MouseDown, any number of MouseDrag and
/// TimeEvent calls, then MouseUp, and ends and deletes it (for the orbit
/// drivers possibly after a spin driven by time events, for the walk driver
/// after a fall that goes on until the avatar lands).
///
/// Conventions shared by every driver here:
///  - Positions are fractions of the view: (0, 0) lower left, (1, 1) upper
///    right, x to the camera's right, y up.
///  - The time argument of an event is how many seconds before the call the
///    event happened (0.0 = now). The event's moment is the kit clock's
///    time of day minus that argument; a step lasts from the moment of the
///    previous event to this one.
///  - A move or release whose position or time is not finite (NaN or
///    infinite) moves nothing and leaves the gesture's state as it was, as
///    if it had not arrived; drivers that keep their motion alive with time
///    events still ask for the next one. A press at a non-finite position
///    leaves the gesture without a reference: the first usable move takes
///    the press's place and moves nothing (the zoom box, which only looks at
///    press and release, then frames nothing). A non-finite time at a press
///    counts as "now".
///  - Clone returns a new object of the same class in its initial state:
///    mouse drivers have no configuration, and no gesture state is copied.
///  - No driver allocates while it handles an event. A refused step is taken
///    back by the engine (a tentative step, see ZtNvDriver::MarkStep), which
///    copies a whole viewpoint into the current one, reusing the storage the
///    view already holds.
#ifndef ZTNAV_ZTNVMOUSEDRIVER_H
#define ZTNAV_ZTNVMOUSEDRIVER_H

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztutil/ZtUTime.h"

// ---------------------------------------------------------------------------
// Timing bases
// ---------------------------------------------------------------------------

/// Motion as a function of time: while the button is held the driver keeps
/// asking for time events, and each event (drag or time event) calls Drag
/// with the seconds since the previous one. A step of zero or negative
/// duration (an event stamped no later than the previous one) calls no
/// Drag, but its moment still becomes the reference for the next step. The
/// release cancels the outstanding time event and applies a last step, so
/// the driver does not animate after release (ZtNvWalkMouseDriver asks for
/// time events again to let a falling avatar land).
class ZTNAV_EXPORT ZtNvDragMouseDriver : public ZtNvBaseMouseDriver
{
public:
    ZtNvDragMouseDriver(const ZtNvDragMouseDriver&) = default;             ///< Copies every field.
    ZtNvDragMouseDriver& operator=(const ZtNvDragMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvDragMouseDriver() override;

    /// A drag at the navigator's last mouse position.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    void Start(ZtNvNavDriver* nav, double time) override;  ///< Does nothing.
    void End(ZtNvNavDriver* nav, double time) override;    ///< Does nothing.
    /// Records the press moment and asks for a time event; moves nothing.
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// One step of Drag for the time since the previous event, then asks
    /// for the next time event.
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// Cancels the time event, then a last step.
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

protected:
    explicit ZtNvDragMouseDriver(Style style);  ///< A driver of `style`.

    /// One step of motion at `pos` lasting `dt` seconds (dt > 0, finite).
    virtual void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double dt) = 0;

private:
    ZtUTime lastTime;  ///< moment of the last event that counted
};

/// Motion from the displacement of the mouse from the press point, like a
/// joystick: RelDrag receives the current position minus the press position
/// and the step's duration.
class ZTNAV_EXPORT ZtNvRelMouseDriver : public ZtNvDragMouseDriver
{
public:
    ZtNvRelMouseDriver(const ZtNvRelMouseDriver&) = default;             ///< Copies every field.
    ZtNvRelMouseDriver& operator=(const ZtNvRelMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvRelMouseDriver() override;

    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

protected:
    explicit ZtNvRelMouseDriver(Style style);  ///< A driver of `style`.

    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double dt) override;
    /// One step with `displacement` = position - press position (finite)
    /// lasting `dt` seconds (dt > 0).
    virtual void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) = 0;

private:
    ZtLPos2f startPos;  ///< mouse position at the press
};

/// Motion from the change of position since the previous event. Drag is
/// called at every move and at the release; the time argument is not used.
/// No driver of the library derives from it.
class ZTNAV_EXPORT ZtNvDeltaMouseDriver : public ZtNvBaseMouseDriver
{
public:
    ZtNvDeltaMouseDriver(const ZtNvDeltaMouseDriver&) = default;  ///< Copies every field.
    ZtNvDeltaMouseDriver&
    operator=(const ZtNvDeltaMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvDeltaMouseDriver() override;

    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    void Start(ZtNvNavDriver* nav, double time) override;
    void End(ZtNvNavDriver* nav, double time) override;
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

protected:
    explicit ZtNvDeltaMouseDriver(Style style);  ///< A driver of `style`.

    /// Called at the press; does nothing here.
    virtual void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos);
    /// One step to `pos`; GetLastPos() is the previous event's position.
    virtual void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) = 0;

    /// Position of the previous event (the press, then each move), as Drag
    /// sees it.
    const ZtLPos2f& GetLastPos() const;

private:
    ZtLPos2f lastPos;  ///< position of the previous event
};

/// The view is recomputed at every move from the state at the press: the
/// press position and a copy of the camera at the press. Drag is called at
/// every move and at the release; no time event is ever asked for.
class ZTNAV_EXPORT ZtNvAbsMouseDriver : public ZtNvBaseMouseDriver
{
public:
    ZtNvAbsMouseDriver(const ZtNvAbsMouseDriver&) = default;             ///< Copies every field.
    ZtNvAbsMouseDriver& operator=(const ZtNvAbsMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvAbsMouseDriver() override;

    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    void Start(ZtNvNavDriver* nav, double time) override;
    void End(ZtNvNavDriver* nav, double time) override;
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

protected:
    explicit ZtNvAbsMouseDriver(Style style);  ///< A driver of `style`.

    /// Called at the press after startPos and startCamera are recorded;
    /// does nothing here.
    virtual void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos);
    /// Sets the view for the mouse at `pos` (finite).
    virtual void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) = 0;

    /// Mouse position at the press (after a press at a non-finite position,
    /// at the first usable move, which takes its place).
    const ZtLPos2f& GetStartPos() const;
    const ZtNvCamera& GetStartCamera() const;  ///< The navigator's camera at that moment.

private:
    ZtLPos2f startPos;       ///< mouse position at the press
    ZtNvCamera startCamera;  ///< the navigator's camera at the press
};

// ---------------------------------------------------------------------------
// Relative drivers
// ---------------------------------------------------------------------------
//
// For a displacement component d and a step of dt seconds the response is
// r(d) = 16 d |d| dt: a displacement of a quarter of the view moves at the
// view's speed, half the view at four times it. With modifier bit 0 held,
// dt is multiplied by 2.5 (the turning terms of Fly and RollFly excepted).
// Angular terms are scaled by the view's angular speed, linear ones by its
// linear speed, each read just before the motion that uses it. Each step
// is one edit cycle. A rightward displacement turns with a negative angle
// and pans with a positive distance; an upward one tilts, dollies and pans
// with positive values.

/// Turn and tilt about the eye, camera-relative.
class ZTNAV_EXPORT ZtNvSwivelMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvSwivelMouseDriver();
    ZtNvSwivelMouseDriver(const ZtNvSwivelMouseDriver&) = default;  ///< Copies every field.
    ZtNvSwivelMouseDriver&
    operator=(const ZtNvSwivelMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvSwivelMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

/// Turn about the world-up vector and change the world tilt (within the
/// tilt limits).
class ZTNAV_EXPORT ZtNvSwivelWorldMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvSwivelWorldMouseDriver();
    ZtNvSwivelWorldMouseDriver(const ZtNvSwivelWorldMouseDriver&) =
        default;  ///< Copies every field.
    ZtNvSwivelWorldMouseDriver&
    operator=(const ZtNvSwivelWorldMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvSwivelWorldMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

/// Turn about the world-up vector; move horizontally forward and back.
///
/// While the tool is TOOL_NAVIGATOR_WALK and the host answers scene rays
/// (ZtNvNavBase::SetRayCB), each step walks the avatar with the viewer's
/// collision detection, gravity and auto crouch (docs/integration.md,
/// "Walking"); released in the air, the driver goes on as an animation of
/// time events until the avatar lands.
class ZTNAV_EXPORT ZtNvWalkMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvWalkMouseDriver();
    ZtNvWalkMouseDriver(const ZtNvWalkMouseDriver&) = default;             ///< Copies every field.
    ZtNvWalkMouseDriver& operator=(const ZtNvWalkMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvWalkMouseDriver() override;
    ZtNvDriver* Clone() override;
    /// The release as for every relative driver; when the walk leaves the
    /// avatar in the air, asks for a time event to go on falling.
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// While the button is held, a step at the last mouse position; after a
    /// release in the air, one step of the fall, asking for the next time
    /// event until the avatar lands.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

/// Steer (turn and tilt, camera-relative) while always moving forward at
/// the view's linear speed.
class ZTNAV_EXPORT ZtNvFlyMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvFlyMouseDriver();
    ZtNvFlyMouseDriver(const ZtNvFlyMouseDriver&) = default;             ///< Copies every field.
    ZtNvFlyMouseDriver& operator=(const ZtNvFlyMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvFlyMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

/// Roll by horizontal displacement while always moving forward at the
/// view's linear speed; vertical displacement is not used.
class ZTNAV_EXPORT ZtNvRollFlyMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvRollFlyMouseDriver();
    ZtNvRollFlyMouseDriver(const ZtNvRollFlyMouseDriver&) = default;  ///< Copies every field.
    ZtNvRollFlyMouseDriver&
    operator=(const ZtNvRollFlyMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvRollFlyMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

/// Pan along the horizontal right direction and the world-up vector.
class ZTNAV_EXPORT ZtNvPanWorldMouseDriver : public ZtNvRelMouseDriver
{
public:
    ZtNvPanWorldMouseDriver();
    ZtNvPanWorldMouseDriver(const ZtNvPanWorldMouseDriver&) = default;  ///< Copies every field.
    ZtNvPanWorldMouseDriver&
    operator=(const ZtNvPanWorldMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvPanWorldMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void RelDrag(ZtNvNavDriver* nav, const ZtLVec2f& displacement, double dt) override;
};

// ---------------------------------------------------------------------------
// Absolute drivers and zoom box
// ---------------------------------------------------------------------------

/// Grab-and-pan along the camera's right and up vectors: the scene point
/// picked under the cursor at the press stays under the cursor. The pick is
/// the engine's average scene distance (never nearer than the near plane)
/// in a square a tenth of the view wide around the press, clipped to the
/// view. Each move pans from the press position by the whole displacement,
/// measured in the press camera's frustum, so returning to the press point
/// restores the press position exactly.
///
/// With a half-life h (ZtNvNavDriver::SetInertia, read at the release) a
/// quick release lets the view glide on: the cursor's velocity at the
/// release is its displacement over the last 0.1 s divided by 0.1 s (along
/// the path of the press, the moves and the release, straight between
/// them, and at the press position before the press), with the vertical
/// component divided by the aspect ratio the view is drawn with, so that
/// both are in view widths per second. Above 0.05 view widths per second
/// the grabbed point goes on moving on the screen with that velocity
/// falling to half every h seconds, and the glide ends at the first time
/// event at which the speed is below 1 % of the release speed. The view at
/// a moment does not depend on how often time events come.
class ZTNAV_EXPORT ZtNvPanLocalMouseDriver : public ZtNvAbsMouseDriver
{
public:
    ZtNvPanLocalMouseDriver();
    ZtNvPanLocalMouseDriver(const ZtNvPanLocalMouseDriver&) = default;  ///< Copies every field.
    ZtNvPanLocalMouseDriver&
    operator=(const ZtNvPanLocalMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvPanLocalMouseDriver() override;
    ZtNvDriver* Clone() override;

    /// One step of the glide after a quick release; otherwise nothing.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    /// The press, which also starts the cursor's path.
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// A move, which also extends the cursor's path.
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// The release; with a half-life, a quick one asks for a time event.
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

protected:
    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;

private:
    /// The cursor's path kept for the velocity at the release: the latest
    /// points, oldest first from pathFirst, as many as the last 0.1 s needs
    /// up to this many.
    static constexpr int kPathPoints = 128;
    /// Adds the cursor at `pos` at the moment `at` to the path.
    void AddPathPoint(const ZtLPos2f& pos, const ZtUTime& at);
    /// The cursor on its path at the moment `at`, and in *span the seconds
    /// the velocity is measured over: 0.1, or less for a path cut short.
    ZtLPos2f PathAt(const ZtUTime& at, double* span) const;

    ZtLPos2f grabPoint;             ///< camera-local (x, y) of the grabbed point
    double grabDistance;            ///< scene distance picked at the press
    ZtLPos2f pathPos[kPathPoints];  ///< the cursor's path: positions
    ZtUTime pathTime[kPathPoints];  ///< and their moments
    int pathFirst;                  ///< slot of the oldest point kept
    int pathCount;                  ///< points kept
    int pathFromPress;              ///< whether the oldest point is the press
    double halfLife;                ///< half-life of the glide; 0: none
    ZtLPos2f glideFrom;             ///< cursor position at the release
    ZtLVec2f glideVelocity;         ///< its velocity, view fractions per second
    ZtUTime releaseTime;            ///< moment of the release
};

/// As ZtNvPanLocalMouseDriver, but the displacement is applied along the
/// horizontal right direction and the world-up vector.
class ZTNAV_EXPORT ZtNvPanWorldAbsMouseDriver : public ZtNvAbsMouseDriver
{
public:
    ZtNvPanWorldAbsMouseDriver();
    ZtNvPanWorldAbsMouseDriver(const ZtNvPanWorldAbsMouseDriver&) =
        default;  ///< Copies every field.
    ZtNvPanWorldAbsMouseDriver&
    operator=(const ZtNvPanWorldAbsMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvPanWorldAbsMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;

private:
    ZtLPos2f grabPoint;
    double grabDistance;
};

/// Exponential dolly towards the focal point by vertical motion: the
/// distance to the focal point taken at the press is scaled by
/// 2^(4 dy), dy being the vertical displacement from the press. Dragging up
/// a quarter of the view doubles it, down a quarter halves it. An
/// orthographic view scales its height by the same factor. A step after
/// which the scene box would cover less than 0.0001 of the view is undone
/// (the view returns to what it was before the step; inside an edit cycle
/// the host holds open, only the step's own change is taken back), and a
/// step so far that the numbers overflow is refused before the view or any
/// host hook sees it; the press height itself always restores the press
/// camera.
class ZTNAV_EXPORT ZtNvDollyLocalMouseDriver : public ZtNvAbsMouseDriver
{
public:
    ZtNvDollyLocalMouseDriver();
    ZtNvDollyLocalMouseDriver(const ZtNvDollyLocalMouseDriver&) = default;  ///< Copies every field.
    ZtNvDollyLocalMouseDriver&
    operator=(const ZtNvDollyLocalMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvDollyLocalMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;

private:
    ZtLPos3f focalPoint;   ///< point dollied towards, at the press
    ZtLUnitVec3f viewDir;  ///< unit view direction at the press
    double focalDistance;  ///< focal distance at the press (tolerance if 0)
};

/// The dolly with the vertical motion mirrored about the press height:
/// dragging up moves closer.
class ZTNAV_EXPORT ZtNvRevDollyLocalMouseDriver : public ZtNvDollyLocalMouseDriver
{
public:
    ZtNvRevDollyLocalMouseDriver();
    ZtNvRevDollyLocalMouseDriver(const ZtNvRevDollyLocalMouseDriver&) =
        default;  ///< Copies every field.
    ZtNvRevDollyLocalMouseDriver&
    operator=(const ZtNvRevDollyLocalMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvRevDollyLocalMouseDriver() override;
    ZtNvDriver* Clone() override;

    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
};

/// Roll about the view direction by the angle the mouse sweeps around the
/// view's centre since the press. A press exactly at the centre never moves
/// the view; returning to the press point restores the press orientation.
class ZTNAV_EXPORT ZtNvRollLocalMouseDriver : public ZtNvAbsMouseDriver
{
public:
    ZtNvRollLocalMouseDriver();
    ZtNvRollLocalMouseDriver(const ZtNvRollLocalMouseDriver&) = default;  ///< Copies every field.
    ZtNvRollLocalMouseDriver&
    operator=(const ZtNvRollLocalMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvRollLocalMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
};

/// Zooms towards the scene point under the cursor at the press, which stays
/// where it is in the picture: the wheel's zoom to the cursor
/// (ZtNvDollyToCursorWheelDriver) as an absolute drag. The press picks the
/// target at the press position and keeps the press camera and focal
/// distance; each move applies to the press camera the factor of the mouse
/// dolly of the default bindings (ZtNvRevDollyLocalMouseDriver) for the
/// same vertical displacement dy from the press, k = 2^(-4 dy), so that
/// dragging up a quarter of the view halves the distance to the target and
/// dragging down doubles it. The same mouse position always gives the same
/// view, however the mouse got there; the press height gives the press
/// view exactly, and so does a position whose step would bring the eye in
/// when it is already at the minimum cursor distance from the target. A
/// position whose step the scene-visibility rule refuses (or whose numbers
/// overflow) keeps the view of the last position accepted. A press whose
/// ray has no target moves nothing during the gesture.
class ZTNAV_EXPORT ZtNvDollyToCursorMouseDriver : public ZtNvAbsMouseDriver
{
public:
    /// Style STYLE_DOLLY_TO_CURSOR.
    ZtNvDollyToCursorMouseDriver();
    ZtNvDollyToCursorMouseDriver(const ZtNvDollyToCursorMouseDriver&) =
        default;  ///< Copies every field.
    ZtNvDollyToCursorMouseDriver&
    operator=(const ZtNvDollyToCursorMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvDollyToCursorMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    void Drag(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;

private:
    ZtLPos3f target;         ///< scene point zoomed towards, picked at the press
    double focalDistance;    ///< focal distance at the press
    ZtNvCamera pressCamera;  ///< the eye camera at the press
    ZtNvCamera pressRender;  ///< the render camera at the press
    int hasTarget;           ///< whether the press found a target
};

/// Frames the rectangle dragged out between press and release. A release
/// at the press position changes nothing, and so does a rectangle reaching
/// so far outside the view that it cannot be framed in finite numbers.
class ZTNAV_EXPORT ZtNvZoomBoxMouseDriver : public ZtNvBaseMouseDriver
{
public:
    ZtNvZoomBoxMouseDriver();
    ZtNvZoomBoxMouseDriver(const ZtNvZoomBoxMouseDriver&) = default;  ///< Copies every field.
    ZtNvZoomBoxMouseDriver&
    operator=(const ZtNvZoomBoxMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvZoomBoxMouseDriver() override;
    ZtNvDriver* Clone() override;

protected:
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

private:
    ZtLPos2f startPos;  ///< press position
};

// ---------------------------------------------------------------------------
// Orbit drivers
// ---------------------------------------------------------------------------

/// Turns the camera about the focal point as the mouse moves, and keeps
/// spinning after release when the drag was still moving: at release the
/// rate is the summed angle of the release step and the two latest drag
/// steps divided by their summed time; a time event is requested (and the
/// dispatcher keeps the driver as an animation if the host allows it) when
/// the mouse turned the view for more than half of that time and the rate
/// is strictly above 0.1 radians per second. The spin keeps that rate and
/// the axis of the last turning step, without damping. While the button is
/// held, the view moves only when the mouse moves.
///
/// With a half-life h (ZtNvNavDriver::SetInertia, read at the release) the
/// spin slows down: its rate is the release rate until the release and
/// falls to half every h seconds after it. Each time event turns the view
/// by the angle the decaying rate covers since the previous one, so that
/// the angle reached at a moment does not depend on how often time events
/// come; the angle after the release tends to rate x h / ln 2. The first
/// time event at which the rate is below 1 % of the release rate still
/// turns the view and asks for no further one: the spin ends.
///
/// With the engine's pick setting on (ZtNvNavBase::SetPickOrbitCentre), the
/// press picks the scene point under the cursor (ZtNvNavBase::PickPoint)
/// and makes it the engine's orbit centre for the whole gesture, the spin
/// included; End gives the view the centre's depth as its focal distance
/// (when positive) and clears the centre, unless the centre has changed in
/// between. A press that picks nothing orbits about the focal point.
class ZTNAV_EXPORT ZtNvAnimatedOrbitMouseDriver : public ZtNvBaseMouseDriver
{
public:
    ZtNvAnimatedOrbitMouseDriver(const ZtNvAnimatedOrbitMouseDriver&) =
        default;  ///< Copies every field.
    ZtNvAnimatedOrbitMouseDriver&
    operator=(const ZtNvAnimatedOrbitMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvAnimatedOrbitMouseDriver() override;

    /// The spin step; does nothing unless the navigator is animating.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    /// The end of the gesture: a centre this driver picked and that is still
    /// the engine's orbit centre is cleared and its depth along the view
    /// direction, when positive, becomes the focal distance (in an edit
    /// cycle of its own). Otherwise nothing.
    void End(ZtNvNavDriver* nav, double time) override;
    /// Records the press moment, drops the samples of any earlier drag,
    /// picks the orbit centre when the engine's setting asks for it and
    /// calls Begin; moves nothing.
    void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// One orbit step to `pos` in its own edit cycle; its angle and duration
    /// are kept as a sample of the spin rate.
    void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;
    /// A last orbit step, then a time event is asked for when the spin rate
    /// qualifies (see above).
    void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time) override;

    /// Records the starting point of the gesture.
    virtual void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) = 0;
    /// The orbit angle (radians) for the mouse moving to `pos`, and the
    /// world axis in *axisOut. Returns 0.0 and leaves *axisOut alone when
    /// the motion is too small to measure or has no defined axis.
    virtual double CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos, ZtLVec3f* axisOut) = 0;

protected:
    explicit ZtNvAnimatedOrbitMouseDriver(Style style);  ///< A driver of `style`.

    /// Called inside the step's edit cycle after each orbit; does nothing
    /// here.
    virtual void CorrectCamera(ZtNvNavDriver* nav);

private:
    double OrbitStep(ZtNvNavDriver* nav, const ZtLPos2f& pos);
    /// One time event of the decaying spin; false once it has ended.
    bool DecayingSpinStep(ZtNvNavDriver* nav, double time);

    double sampleAngle[2];   ///< angles of the two latest drag steps
    double sampleTime[2];    ///< their durations, seconds
    int sampleCount;         ///< samples stored, 0 to 2
    int sampleIndex;         ///< slot of the next sample
    double angularVelocity;  ///< spin rate at release, radians per second
    ZtUTime lastTime;        ///< press, then latest drag (and spin step)
    ZtLVec3f axis;           ///< world axis of the latest turning step
    ZtLPos3f pickedCentre;   ///< orbit centre picked at the press
    int pickedCentreSet;     ///< whether the press picked one
    double halfLife;         ///< half-life of the spin, seconds; 0: constant
    ZtUTime releaseTime;     ///< moment of the release of a decaying spin
    double spunAngle;        ///< angle the decaying spin has turned so far
};

/// A virtual trackball: a sphere of radius 0.4 view units centred in the
/// view; positions outside its silhouette lie on the plane through its
/// centre. The axis is in camera space and turns with the camera; the scene
/// turns with the mouse.
class ZTNAV_EXPORT ZtNvExamineMouseDriver : public ZtNvAnimatedOrbitMouseDriver
{
public:
    ZtNvExamineMouseDriver();
    ZtNvExamineMouseDriver(const ZtNvExamineMouseDriver&) = default;  ///< Copies every field.
    ZtNvExamineMouseDriver&
    operator=(const ZtNvExamineMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvExamineMouseDriver() override;
    ZtNvDriver* Clone() override;

    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    double CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos, ZtLVec3f* axisOut) override;

protected:
    explicit ZtNvExamineMouseDriver(Style style);  ///< A trackball of `style`.

private:
    ZtLPos3f lastPoint;  ///< trackball point of the previous event
    ZtLVec3f lastDir;    ///< lastPoint scaled to unit length
};

/// The trackball with the opposite sense of rotation and an upright camera:
/// the roll is removed after every step, and a step made while the button
/// is held that would turn the camera upside down (its up vector against
/// the world-up vector) is undone, leaving the view exactly as before the
/// step (changes the host makes in an edit cycle it holds open around the
/// drag are kept). A view without a world-up vector of its own is measured
/// against the engine's default world-up vector. While spinning, only the
/// roll is removed.
class ZTNAV_EXPORT ZtNvOrbitWorldMouseDriver : public ZtNvExamineMouseDriver
{
public:
    ZtNvOrbitWorldMouseDriver();
    ZtNvOrbitWorldMouseDriver(const ZtNvOrbitWorldMouseDriver&) = default;  ///< Copies every field.
    ZtNvOrbitWorldMouseDriver&
    operator=(const ZtNvOrbitWorldMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvOrbitWorldMouseDriver() override;
    ZtNvDriver* Clone() override;

    /// Sets the reversed sense; every instance is started before its first
    /// event.
    void Start(ZtNvNavDriver* nav, double time) override;
    /// The trackball's angle, negated once Start has run; first marks the
    /// step (a tentative step of the engine) for CorrectCamera.
    double CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos, ZtLVec3f* axisOut) override;
    /// While the button is held, takes back a step that turned the camera
    /// upside down; otherwise removes the roll.
    void CorrectCamera(ZtNvNavDriver* nav) override;

private:
    int reversed;  ///< 0 until Start
};

/// Only horizontal motion counts: the mouse's x moves a point on a circle
/// of radius 0.5 in the view's horizontal plane, and the camera orbits
/// about the world-up vector by the arc.
class ZTNAV_EXPORT ZtNvTurntableMouseDriver : public ZtNvAnimatedOrbitMouseDriver
{
public:
    ZtNvTurntableMouseDriver();
    ZtNvTurntableMouseDriver(const ZtNvTurntableMouseDriver&) = default;  ///< Copies every field.
    ZtNvTurntableMouseDriver&
    operator=(const ZtNvTurntableMouseDriver&) = default;  ///< Copies every field.
    ~ZtNvTurntableMouseDriver() override;
    ZtNvDriver* Clone() override;

    void Begin(ZtNvNavDriver* nav, const ZtLPos2f& pos) override;
    double CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos, ZtLVec3f* axisOut) override;

private:
    ZtLPos3f lastPoint;  ///< circle point of the previous event
};

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

/// The shared prototype of every mouse driver. Each getter creates its
/// prototype with new on its first call and returns the same pointer on every
/// call; no two getters return the same object. The prototypes are never
/// deleted (binding tables point at them) and never started: the dispatcher
/// works on clones. The getters may be called from several threads at once
/// (navigators of separate views registering their drivers together): the
/// prototype is created once, and every caller gets it fully constructed.
/// When memory runs out a first call returns null, and the next call tries
/// again.
class ZTNAV_EXPORT ZtNvMouseDriver
{
public:
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvSwivelMouseDriver* GetSwivelDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvSwivelWorldMouseDriver* GetSwivelWorldDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvWalkMouseDriver* GetWalkDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvFlyMouseDriver* GetFlyDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvRollFlyMouseDriver* GetRollFlyDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvPanWorldMouseDriver* GetPanWorldDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvPanWorldAbsMouseDriver* GetPanWorldAbsDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvExamineMouseDriver* GetExamineDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvOrbitWorldMouseDriver* GetOrbitWorldDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvTurntableMouseDriver* GetTurntableDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvPanLocalMouseDriver* GetPanLocalDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvDollyLocalMouseDriver* GetDollyLocalDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvRevDollyLocalMouseDriver* GetRevDollyLocalDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvZoomBoxMouseDriver* GetZoomBoxDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvRollLocalMouseDriver* GetRollLocalDriver();
    /// The prototype of each driver class: created on the first call, the
    /// same pointer on every later one.
    static ZtNvDollyToCursorMouseDriver* GetDollyToCursorDriver();

    /// Component "ZtNvMouseDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes
    /// it down. Neither touches the prototypes.
    static void Initialise();
    /// Component "ZtNvMouseDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Terminate();
    /// Component "ZtNvMouseDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static int IsInitialised();

    /// Does nothing: the class has no instances.
    ZtNvMouseDriver& operator=(const ZtNvMouseDriver&);

private:
    ZtNvMouseDriver();
};

#endif
