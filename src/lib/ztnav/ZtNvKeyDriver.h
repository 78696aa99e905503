/// \file
/// Key drivers and the registry of their shared prototypes.
///
/// A held key moves the camera at a steady rate for as long as it is held.
/// The dispatcher (ZtNvNavDriver) clones the prototype bound to the key,
/// starts the clone and feeds it KeyDown, then KeyDrag for every auto-repeat
/// of the host and TimeEvent for every time event it asked for, then KeyUp;
/// it ends and deletes the clone at the release (key drivers animate after
/// the release only to let a walking avatar land, see ZtNvModKeyDriver).
///
/// Conventions:
///  - The time argument of an event is how many seconds before the call the
///    event happened (0.0 = now). The event's moment is the kit clock's time
///    of day minus that argument; a step lasts from the moment of the
///    previous step to this one.
///  - The total motion of a hold is its rate times the seconds between the
///    press and the release, however the steps are spread over auto-repeats
///    and time events.
///  - An event whose time argument is not finite (NaN or infinite) moves
///    nothing and leaves the gesture's timing as it was, as if it had not
///    arrived; a held key still asks for its next time event. A press with a
///    non-finite time counts as "now".
///  - No driver allocates while it handles an event.
#ifndef ZTNAV_ZTNVKEYDRIVER_H
#define ZTNAV_ZTNVKEYDRIVER_H

#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztutil/ZtUTime.h"

// ---------------------------------------------------------------------------
// Timing base
// ---------------------------------------------------------------------------

/// Motion as a function of how long a key is held. The press records its
/// moment and asks for a time event; each auto-repeat and each time event
/// calls Drag with the seconds since the previous step and asks for the next
/// time event; the release withdraws the outstanding request and applies the
/// last step. A step of zero or negative duration (an event older than the
/// previous one) calls no Drag; its moment still becomes the reference of
/// the next step.
class ZTNAV_EXPORT ZtNvDragKeyDriver : public ZtNvBaseKeyDriver
{
public:
    /// Copy the style and the moment of the last step.
    ZtNvDragKeyDriver(const ZtNvDragKeyDriver& other);
    ZtNvDragKeyDriver&
    operator=(const ZtNvDragKeyDriver& other);  ///< Copy the style and the moment of the last step.
    ~ZtNvDragKeyDriver() override;              ///< Copy the style and the moment of the last step.

    /// A step as KeyDrag: the key is still held.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;
    /// Do nothing.
    void Start(ZtNvNavDriver* nav, double time) override;
    void End(ZtNvNavDriver* nav, double time) override;  ///< Do nothing.
    /// Records the press moment and asks for a time event; moves nothing.
    void KeyDown(ZtNvNavDriver* nav, double time) override;
    /// One step of Drag for the seconds since the previous step, then asks
    /// for the next time event.
    void KeyDrag(ZtNvNavDriver* nav, double time) override;
    /// Withdraws the outstanding time event (posting "Driver tried to cancel
    /// event it didn't request" when there is none, e.g. without a host
    /// time-event callback) and applies the last step.
    void KeyUp(ZtNvNavDriver* nav, double time) override;

protected:
    explicit ZtNvDragKeyDriver(Style style);  ///< A driver of `style`.

    /// Moves the view for a step of `dt` seconds (dt > 0 and finite).
    virtual void Drag(ZtNvNavDriver* nav, double dt) = 0;

private:
    /// Moment of the last event that moved the view (the press, then each
    /// step).
    ZtUTime lastTime;
};

// ---------------------------------------------------------------------------
// The configured key driver
// ---------------------------------------------------------------------------

/// A drag key driver that calls one speed-form motion of the navigation
/// engine (for example ZtNvNavBase::TiltLocal) with the step's seconds
/// times a factor: `factor` while bit 0 of the modifier mask is clear,
/// `modFactor` while it is set. The modifier is read at every step, so
/// pressing or releasing modifier bit 0 during a hold changes the rate from
/// the next step on. A held key thus moves the view by factor (or
/// modFactor) times the view's speed per second.
///
/// A driver of style STYLE_DOLLY_WORLD, STYLE_PAN_WORLD or
/// STYLE_ROTATE_WORLD walks while the tool is TOOL_NAVIGATOR_WALK and the
/// host answers scene rays (ZtNvNavBase::SetRayCB): each step moves the
/// avatar with the viewer's collision detection, gravity and auto crouch
/// (docs/integration.md, "Walking"), and a release in the air goes on as an
/// animation until the avatar lands.
class ZTNAV_EXPORT ZtNvModKeyDriver : public ZtNvDragKeyDriver
{
public:
    /// A speed-form motion of the navigator, taking a plain factor.
    typedef void (ZtNvNavDriver::*Motion)(double);

    /// `motion` may be any operation of the navigator with this signature; a
    /// null motion makes a driver that moves nothing.
    ZtNvModKeyDriver(Style style, Motion motion, double factor, double modFactor);
    /// Copy every field, the moment of the last step included.
    ZtNvModKeyDriver(const ZtNvModKeyDriver& other);
    ZtNvModKeyDriver&
    operator=(const ZtNvModKeyDriver&
                  other);          ///< Copy every field, the moment of the last step included.
    ~ZtNvModKeyDriver() override;  ///< Copy every field, the moment of the last step included.

    /// A new driver with this driver's style, motion and factors, without
    /// gesture state.
    ZtNvDriver* Clone() override;
    /// The release as for every drag key driver; a walking key (below) that
    /// leaves the avatar in the air asks for a time event to go on falling.
    void KeyUp(ZtNvNavDriver* nav, double time) override;
    /// While the key is held, a step as KeyDrag; after a release in the air,
    /// one step of the fall, asking for the next time event until the avatar
    /// lands.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;

protected:
    /// (nav->*motion)(modFactor * dt) when bit 0 of nav->GetModifier() is
    /// set, else (nav->*motion)(factor * dt).
    void Drag(ZtNvNavDriver* nav, double dt) override;

private:
    Motion motion;
    double factor;
    double modFactor;
};

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

/// The shared prototypes of the configured key drivers, one per motion and
/// direction. Each getter creates its prototype with new on its first call
/// and returns the same pointer on every call; no two getters return the same
/// object, even where they share the motion. The prototypes are never deleted
/// (binding tables point at them) and never started: the dispatcher works on
/// clones. The getters may be called from several threads at once (navigators
/// of separate views registering their drivers together): the prototype is
/// created once, and every caller gets it fully constructed. When memory runs
/// out a first call returns null, and the next call tries again.
///
/// Every prototype calls one speed-form motion of ZtNvNavBase with the
/// factor 1.0 or -1.0, and 2.5 or -2.5 (same sign) while modifier bit 0 is
/// held: a two-and-a-half-times faster gear in the same direction. The
/// motion and the sign of each getter:
///
///     getter                          style               motion           factor
///     TiltLocalForward / Backward     STYLE_TILT_LOCAL    TiltLocal        +1 / -1
///     TiltWorldForward / Backward     STYLE_TILT_WORLD    TiltWorld        +1 / -1
///     RotateLocalLeft / Right         STYLE_ROTATE_LOCAL  RotateLocal      +1 / -1
///     RollLocalLeft / Right           STYLE_ROTATE_LOCAL  RollLocal        +1 / -1
///     DollyWorldForward / Backward    STYLE_DOLLY_WORLD   DollyWorld       +1 / -1
///     RotateWorldLeft / Right         STYLE_ROTATE_WORLD  RotateWorld      +1 / -1
///     PanUpWorldForward / Backward    STYLE_PAN_WORLD     PanUpWorld       +1 / -1
///     PanRightWorldLeft / Right       STYLE_PAN_WORLD     PanRightWorld    -1 / +1
///     OrbitUpLocalForward / Backward  STYLE_ORBIT_LOCAL   OrbitUpLocal     -1 / +1
///     OrbitRightLocalLeft / Right     STYLE_ORBIT_LOCAL   OrbitRightLocal  +1 / -1
///     PanUpLocalForward / Backward    STYLE_PAN_LOCAL     PanUpLocal       -1 / +1
///     PanRightLocalLeft / Right       STYLE_PAN_LOCAL     PanRightLocal    +1 / -1
///     DollyLocalForward / Backward    STYLE_DOLLY_LOCAL   DollyLocal       +1 / -1
///     OrbitUpWorldForward / Backward  STYLE_ORBIT_WORLD   OrbitUpWorld     -1 / +1
///     OrbitRightWorldLeft / Right     STYLE_ORBIT_WORLD   OrbitRightWorld  +1 / -1
class ZTNAV_EXPORT ZtNvKeyDriver
{
public:
    /// The prototype of each motion and direction of the table above:
    /// created on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetTiltLocalForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetTiltLocalBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetTiltWorldForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetTiltWorldBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRotateLocalLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRotateLocalRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRollLocalLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRollLocalRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetDollyWorldForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetDollyWorldBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRotateWorldLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetRotateWorldRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanUpWorldForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanUpWorldBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanRightWorldLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanRightWorldRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitUpLocalForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitUpLocalBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitRightLocalLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitRightLocalRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanUpLocalForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanUpLocalBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanRightLocalLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetPanRightLocalRightDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetDollyLocalForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetDollyLocalBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitUpWorldForwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitUpWorldBackwardDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitRightWorldLeftDriver();
    /// The prototype of each motion and direction of the table above: created
    /// on the first call, the same pointer on every later one.
    static ZtNvBaseKeyDriver* GetOrbitRightWorldRightDriver();

    /// Component "ZtNvKeyDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Initialise();
    /// Component "ZtNvKeyDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static void Terminate();
    /// Component "ZtNvKeyDriver". The first initialisation brings up the
    /// dispatcher's component (ZtNvNavDriver), the last termination takes it
    /// down. Neither touches the prototypes.
    static int IsInitialised();

    /// Does nothing: the class has no instances.
    ZtNvKeyDriver& operator=(const ZtNvKeyDriver&);

private:
    ZtNvKeyDriver();
};

#endif
