/// \file
/// Input drivers, binding tables and the event dispatcher.
///
/// A driver turns one input gesture (a mouse button held and dragged, a key
/// held, one mouse-wheel step) into camera motion. The library keeps one
/// shared prototype of every driver kind in its registries; binding tables
/// point at those prototypes, and the dispatcher (ZtNvNavDriver) clones the
/// bound prototype when a gesture starts, feeds the clone the gesture's
/// events, and deletes it when the gesture, and any animation after it, ends.
///
/// Conventions for every driver:
/// - Mouse positions are fractions of the view: (0, 0) is the lower-left and
///   (1, 1) the upper-right corner, x to the right and y upwards, in the
///   sense of the camera's local +X and +Y.
/// - The time argument of an event is how many seconds before the call the
///   event happened (0.0 means now). A driver that measures elapsed time
///   stamps an event with ZtUTime::GetTimeOfDay() minus that argument.
/// - A driver keeps no pointer to a navigator between calls; every operation
///   receives it as `nav`.
#ifndef ZTNAV_ZTNVNAVDRIVER_H
#define ZTNAV_ZTNVNAVDRIVER_H

#include "ztlinear/ZtLVec2f.h"
#include "ztnav/ZtNvExport.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvTool.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUVoidPtrVector.h"

class ZtNvNavDriver;

///
/// ZtNvDriver: the abstract root of the driver family
///
class ZTNAV_EXPORT ZtNvDriver
{
public:
    /// The kind of motion a driver makes, fixed by its class (or, for key
    /// drivers, by the registry entry that creates it). The library only
    /// stores and returns it; the host may read it, for instance from the
    /// driver passed to its driver-state callback.
    enum Style : int
    {
        STYLE_TILT_LOCAL = 0,
        STYLE_TILT_WORLD = 1,
        STYLE_ROLL = 2,
        STYLE_ROTATE_LOCAL = 3,
        STYLE_ROTATE_WORLD = 4,
        STYLE_DOLLY_LOCAL = 5,
        STYLE_DOLLY_WORLD = 6,
        STYLE_PAN_LOCAL = 7,
        STYLE_PAN_WORLD = 8,
        STYLE_ORBIT_LOCAL = 9,
        STYLE_ORBIT_WORLD = 10,
        STYLE_SWIVEL = 11,
        STYLE_SWIVEL_WORLD = 12,
        STYLE_WALK = 13,
        STYLE_FLY = 14,
        STYLE_EXAMINE = 15,
        STYLE_TURNTABLE = 16,
        STYLE_ZOOM_BOX = 17,
        /// Zoom towards the scene point under the cursor, keeping it there
        /// (ZtNvDollyToCursorWheelDriver, ZtNvDollyToCursorMouseDriver).
        STYLE_DOLLY_TO_CURSOR = 18,
        /// Two fingers pan, zoom and roll about the grabbed point
        /// (ZtNvPinchTouchDriver).
        STYLE_PINCH = 19
    };

    /// Copies the style.
    ZtNvDriver(const ZtNvDriver& other);
    ZtNvDriver& operator=(const ZtNvDriver& other);  ///< Copies the style.
    virtual ~ZtNvDriver();                           ///< Holds nothing to release.

    Style GetStyle() const;  ///< The style given at construction.

    /// A new driver of the same class in its initial state, with the same
    /// configuration and no gesture state; the caller owns it. The
    /// dispatcher treats a null result as "nothing bound", and so a Clone
    /// that throws (std::bad_alloc from its `new`), which it posts through
    /// ZtUError.
    virtual ZtNvDriver* Clone() = 0;

    /// A time event requested through RequestTimeEvent has arrived. `time`
    /// as for input events. Does nothing here.
    virtual void TimeEvent(ZtNvNavDriver* nav, double time);

    /// Called by the dispatcher on a fresh clone before the gesture's first
    /// event. While it runs, nav->GetDriverState() is still STATE_NONE.
    /// Does nothing here.
    virtual void Start(ZtNvNavDriver* nav, double time);

    /// Called by the dispatcher just before it deletes the instance. Does
    /// nothing here.
    virtual void End(ZtNvNavDriver* nav, double time);

protected:
    explicit ZtNvDriver(Style style);  ///< A driver of `style`, fixed by the subclass.

    /// Asks `nav` for one later call of this instance's TimeEvent. Only the
    /// navigator's active instance is heard; a request of any other driver,
    /// or with a null `nav`, is ignored.
    void RequestTimeEvent(ZtNvNavDriver* nav);

    /// Withdraws the active driver's outstanding time-event request. A null
    /// `nav` is ignored.
    void CancelTimeEvent(ZtNvNavDriver* nav);

    //! @name Engine access for drivers
    //! What every driver, the library's and a host's own, may use of the
    //! engine beyond its public operations. `nav` is the navigator a driver
    //! operation receives; it must not be null. Each is an inline call of
    //! the engine's own operation (ZtNvNavBase's private section).
    //!
    //! A step of motion runs in one edit cycle, so that its changes are
    //! fitted, corrected and reported once. A step that may be refused after
    //! it has moved the view marks the view first, and ends itself inside
    //! its cycle:
    //!
    //!     MarkStep(nav);
    //!     EditScope edit(nav);
    //!     ZtNvViewPoint* vp = edit.View();
    //!     ... move vp's camera, fit the clip planes ...
    //!     EndStep(nav, SceneStaysVisible(nav, vp->GetCamera()));
    //!
    //! The engine decides at the outermost close whether the clip planes
    //! need fitting again; a driver never tells it.
    /** @{ */

    /// An edit cycle for the lifetime of the object: opened at construction,
    /// closed (flag 0) at destruction, so that no return leaves it open.
    class EditScope
    {
    public:
        /// Opens an edit cycle on `nav`, which must outlive the scope.
        explicit EditScope(ZtNvNavBase* nav)
            : engine(nav)
        {
            ZtNvDriver::PreEdit(nav);
        }
        /// Closes the cycle with flag 0.
        ~EditScope() { ZtNvDriver::PostEdit(engine, 0); }
        /// The current view, for the driver to change in place while the
        /// cycle is open (what ZtNvNavBase::BeginEditing returns).
        ZtNvViewPoint* View() const { return ZtNvDriver::ViewOf(engine); }

    private:
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;
        ZtNvNavBase* engine;
    };

    /// Opens and closes an edit cycle by hand (ZtNvNavBase::PreEdit and
    /// PostEdit); EditScope is the usual form.
    static void PreEdit(ZtNvNavBase* nav) { nav->PreEdit(); }
    /// Closes the cycle PreEdit opened; `flag` reaches the view-correct
    /// callback of the outermost close.
    static void PostEdit(ZtNvNavBase* nav, int flag) { nav->PostEdit(flag); }

    /// A tentative step (ZtNvNavBase::MarkStep and EndStep). MarkStep comes
    /// before the step opens its edit cycle (or inside a cycle that is open
    /// around the whole step), EndStep inside that cycle: `keep` non-zero
    /// keeps the step; zero takes it back, exactly: the whole view at the
    /// outermost level, otherwise the camera and the focal distance, so that
    /// what the host changed in a cycle of its own stays. With `focalAsHeld`
    /// the focal distance comes back only as a held part (as the whole-view
    /// restore brings it back).
    static void MarkStep(ZtNvNavBase* nav, int focalAsHeld = 0) { nav->MarkStep(focalAsHeld); }
    /// Ends the step marked by MarkStep, inside its edit cycle: keeps it when
    /// `keep` is non-zero, else takes it back (see MarkStep).
    static void EndStep(ZtNvNavBase* nav, int keep) { nav->EndStep(keep); }
    /// Non-zero when the scene box, seen by `camera`, covers at least 0.0001
    /// of the view: a dolly or zoom step that fails it is taken back.
    static int SceneStaysVisible(const ZtNvNavBase* nav, const ZtNvCamera& camera)
    {
        return nav->SceneStaysVisible(camera);
    }

    /// Primitives without an edit cycle of their own, for use inside one.
    /// The clip-plane fit of the current view (hook or own fit).
    static void AdjustClipPlanesNoEdit(ZtNvNavBase* nav) { nav->AdjustClipPlanesNoEdit(); }
    /// The roll removal (see ZtNvNavBase::RemoveRoll) after a clip-plane
    /// fit, which then holds for the close of the outermost cycle.
    static void RemoveRollFittedNoEdit(ZtNvNavBase* nav) { nav->RemoveRollFittedNoEdit(); }
    /// OrbitAxisAngle about a plain vector (made unit length as
    /// ZtLUnitVec3f does), and the same for a caller that knows
    /// sinHalf = sin(angle / 2) and cosHalf = cos(angle / 2).
    static void OrbitVecAxisAngle(ZtNvNavBase* nav, const ZtLVec3f& axis, double angle)
    {
        nav->OrbitVecAxisAngle(axis, angle);
    }
    /// OrbitAxisAngle about a plain vector (made unit length as ZtLUnitVec3f
    /// does), and the same for a caller that knows sinHalf = sin(angle / 2)
    /// and cosHalf = cos(angle / 2).
    static void OrbitVecAxisHalfAngle(ZtNvNavBase* nav, const ZtLVec3f& axis, double angle,
                                      double sinHalf, double cosHalf)
    {
        nav->OrbitVecAxisHalfAngle(axis, angle, sinHalf, cosHalf);
    }
    /** @} */

private:
    static ZtNvViewPoint* ViewOf(ZtNvNavBase* nav) { return &nav->viewPoint; }

    Style style;
};

// ============================================================================
// The three kind bases. The operations they introduce do nothing.
// ============================================================================

/// A mouse-button gesture: press, drags, release.
class ZTNAV_EXPORT ZtNvBaseMouseDriver : public ZtNvDriver
{
public:
    ZtNvBaseMouseDriver(const ZtNvBaseMouseDriver& other);             ///< Copies the style.
    ZtNvBaseMouseDriver& operator=(const ZtNvBaseMouseDriver& other);  ///< Copies the style.
    virtual ~ZtNvBaseMouseDriver();

    /// The press that started the gesture.
    virtual void MouseDown(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time);
    /// A mouse move while the button is held (also a repeated press of the
    /// held button).
    virtual void MouseDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time);
    /// The release of the gesture's button.
    virtual void MouseUp(ZtNvNavDriver* nav, const ZtLPos2f& pos, double time);

protected:
    explicit ZtNvBaseMouseDriver(Style style);  ///< A mouse driver of `style`.
};

/// A key held: press, auto-repeats, release.
class ZTNAV_EXPORT ZtNvBaseKeyDriver : public ZtNvDriver
{
public:
    ZtNvBaseKeyDriver(const ZtNvBaseKeyDriver& other);             ///< Copies the style.
    ZtNvBaseKeyDriver& operator=(const ZtNvBaseKeyDriver& other);  ///< Copies the style.
    virtual ~ZtNvBaseKeyDriver();

    /// The press that started the gesture.
    virtual void KeyDown(ZtNvNavDriver* nav, double time);
    /// An auto-repeat of the held key (also a repeated press of it).
    virtual void KeyDrag(ZtNvNavDriver* nav, double time);
    /// The release of the gesture's key.
    virtual void KeyUp(ZtNvNavDriver* nav, double time);

protected:
    explicit ZtNvBaseKeyDriver(Style style);  ///< A key driver of `style`.
};

/// One mouse-wheel step, a whole gesture in one call.
class ZTNAV_EXPORT ZtNvBaseWheelDriver : public ZtNvDriver
{
public:
    ZtNvBaseWheelDriver(const ZtNvBaseWheelDriver& other);             ///< Copies the style.
    ZtNvBaseWheelDriver& operator=(const ZtNvBaseWheelDriver& other);  ///< Copies the style.
    virtual ~ZtNvBaseWheelDriver();

    /// `delta` is the signed wheel amount as the host passes it.
    virtual void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f& pos, double delta, double time);

protected:
    explicit ZtNvBaseWheelDriver(Style style);  ///< A wheel driver of `style`.
};

///
/// ZtNvDriverTable: gesture bindings of one navigation paradigm
///
///
/// A gesture is named by (type, modifier, value): the kind of input (a
/// ZtNvNavDriver::DriverType value), the host's modifier mask and the button
/// number or key code. The three are packed into one 32-bit key and compared
/// whole: a binding made for modifier 0 does not answer modifier 1, and
/// there is no fallback to a binding with fewer modifier bits.
///
/// The table does not own its drivers: it never clones, starts, ends or
/// deletes them. It holds no map until the first SetDriver. Lookups do not
/// allocate.
class ZTNAV_EXPORT ZtNvDriverTable
{
public:
    ZtNvDriverTable();
    /// Frees the map; the bound drivers are untouched.
    ~ZtNvDriverTable();

    /// The binding key: bits 31..24 type, 23..16 modifier, 15..0 value.
    static unsigned int MakeKey(unsigned char type, unsigned char modifier, unsigned short value)
    {
        return (((static_cast<unsigned int>(type) << 8) | modifier) << 16) | value;
    }

    /// Binds `driver` to the key, replacing any driver bound before (which is
    /// neither ended nor deleted); a null `driver` removes the key. If memory
    /// runs out the table is left as it was and the failure is posted
    /// through ZtUError.
    void SetDriver(unsigned char type, unsigned char modifier, unsigned short value,
                   ZtNvDriver* driver);

    /// The driver bound to the key, or null.
    ZtNvDriver* GetDriver(unsigned char type, unsigned char modifier, unsigned short value);
    const ZtNvDriver*
    GetDriver(unsigned char type, unsigned char modifier,
              unsigned short value) const;  ///< The driver bound to the key, or null.

    /// Binds `to` wherever `from` is bound, under every key of every kind
    /// of gesture (a null `to` removes those bindings); other bindings stay.
    /// Returns the number of bindings changed (0 when `from` is null or
    /// equals `to`). Never allocates.
    int ReplaceDriver(const ZtNvDriver* from, ZtNvDriver* to);

private:
    friend class ZtNvNavDriver;
    ZtNvDriverTable(const ZtNvDriverTable&) = delete;
    ZtNvDriverTable& operator=(const ZtNvDriverTable&) = delete;

    ZtNvDriver* Find(unsigned int key) const;
    /// 1 when no key is bound.
    int IsEmpty() const;

    class DriverMap;
    DriverMap* driverMap;
};

///
/// ZtNvNavDriver: the event dispatcher
///
///
/// The layer of the navigator through which host input reaches the drivers.
/// It runs at most one driver at a time: an owned clone of the prototype
/// bound to the gesture in the table of the current paradigm. It feeds the
/// clone the gesture's events, lets it go on as an animation driven by time
/// events after release when the host allows it for the paradigm, and tells
/// the host through the driver-state callback whenever a driver starts,
/// turns into an animation or ends.
///
/// Re-entrancy: an input event (MouseDown, MouseDrag, MouseUp, KeyDown,
/// KeyDrag, KeyUp, WheelDrag, EndDriver) that arrives while another input
/// event is being dispatched, from inside a driver or a host callback, is
/// dropped, and the driver of the outer event is ended (time 0.0) when the
/// outer event returns. TimeEvent is ignored during an input event. Input
/// events and time events that arrive while a driver's End runs are ignored.
/// A driver that is ended while one of its own operations is still running
/// (for example a host view-changed callback that calls StopAnimation during
/// an animation step) gets its End at once and is deleted only when that
/// operation has returned.
///
/// A tool must be chosen: while the tool is TOOL_NONE (the default, which a
/// viewpoint read with an unknown tool keyword may bring back) only the table
/// of PARADIGM_APP answers, which the default bindings leave empty. The first
/// gesture that finds no binding while the tool is TOOL_NONE and that table
/// is empty posts one warning (SEVERITY_WARNING, component "ZtNvNavDriver")
/// in the navigator's life. A gesture unbound under a real tool, or beside a
/// host's own bindings for TOOL_NONE, posts nothing.
class ZTNAV_EXPORT ZtNvNavDriver : public ZtNvNavBase
{
    friend class ZtNvDriver;
    friend struct ZtNvInertiaKit;
    friend class ZtNvMouseTouchDriver;

public:
    /// Kind of gesture; also the first component of a binding key.
    enum DriverType : int
    {
        DRIVER_NONE = 0,       ///< no driver active
        DRIVER_MOUSE = 1,      ///< mouse button held and dragged
        DRIVER_KEY = 2,        ///< key held
        DRIVER_WHEEL = 3,      ///< one mouse-wheel step
        DRIVER_TOUCH = 4,      ///< one or more fingers on a touch surface
        DRIVER_TRANSITION = 5  ///< an animated transition to a target view
    };

    /// What the active driver is doing.
    enum DriverState : int
    {
        STATE_NONE = 0,      ///< no driver is active
        STATE_ACTIVE = 1,    ///< a driver runs while its button or key is held
        STATE_ANIMATING = 2  ///< released; the driver goes on with time events
    };

    /// Host function that arranges one later call of TimeEvent.
    typedef void (*NavTimeEventCB)(void* data);
    /// Host function told of every start (the prototype), change to
    /// animation (the prototype) and end (null) of a driver.
    typedef void (*DriverStateCB)(ZtNvDriver* driver, ZtNvNavDriver* navigator, void* data);

    /// Thirteen empty binding tables, no callbacks, no driver; animation
    /// enabled for every paradigm.
    ZtNvNavDriver();
    /// An active driver gets End(this, 0.0) and is deleted; the host is not
    /// told. The bound drivers are not touched.
    virtual ~ZtNvNavDriver();

    // ---- Host events. `time`: seconds before the call (0.0 = now), handed
    // unchanged to the driver. Positions are fractions of the view.
    //
    // An event whose position, delta or time is not finite (NaN, infinity)
    // cannot move the view: a press, drag, key-repeat, wheel step or time
    // event with such a value is dropped as if it had not arrived (no driver
    // starts, ends or is called, and no field changes; a time-event request
    // stays outstanding). Such a release of the held button or key ends its
    // gesture at once, without animation and without passing the release to
    // the driver; EndDriver with such a time ends the driver with time 0.0.
    //
    // The modifier of every event is first ANDed with GetModifierMask(): the
    // lookup, the modifier switch of a held gesture and the modifier the
    // drivers read (GetModifier) see only the bits the mask lets through.

    /// A press starts the driver bound to (DRIVER_MOUSE, modifier, button),
    /// ending any other driver first. A repeated press of the held gesture
    /// is delivered as a drag.
    void MouseDown(unsigned char modifier, unsigned short button, const ZtLPos2f& position,
                   double time);
    /// A mouse move. During a held mouse gesture a changed modifier whose
    /// binding is another driver (or none) ends the driver and starts the one
    /// bound to the new modifier, which sees the switch as a fresh press.
    void MouseDrag(unsigned char modifier, const ZtLPos2f& position, double time);
    /// The release of the held button. A release of another button reaches no
    /// driver.
    void MouseUp(unsigned char modifier, unsigned short button, const ZtLPos2f& position,
                 double time);
    /// A key press starts the driver bound to (DRIVER_KEY, modifier, key),
    /// ending any other driver first. A repeated press of the held key is
    /// delivered as a KeyDrag.
    void KeyDown(unsigned char modifier, unsigned short key, double time);
    /// Auto-repeat of the held key; modifier switch as in MouseDrag.
    void KeyDrag(unsigned char modifier, double time);
    /// The release of the held key. A release of another key reaches no
    /// driver.
    void KeyUp(unsigned char modifier, unsigned short key, double time);
    /// One wheel step, a whole gesture: always a fresh driver.
    void WheelDrag(unsigned char modifier, const ZtLPos2f& position, unsigned short value,
                   double delta, double time);
    /// The host's answer to a time-event request.
    void TimeEvent(double time);
    /// Ends the active driver, held or animating, with `time`.
    void EndDriver(double time);

    // ---- Animated transitions. A transition carries the view from where it
    // is to a target view over a duration, one step per time event, and is
    // the active driver while it runs: GetDriverType() is DRIVER_TRANSITION,
    // GetDriverState() STATE_ANIMATING and GetCurrentDriver()
    // GetTransitionDriver(); the driver-state callback hears that prototype
    // at the start and null at the end. The view at a moment depends only on
    // the moment (the time event's time), not on how many time events came
    // before. Centre and width follow the smooth zoom-and-pan path of van
    // Wijk and Nuij (2003), the orientation turns along the shortest arc,
    // both at the eased progress u^2 (3 - 2u); the last time event sets an
    // exact copy of the target's parts. A press, key press or wheel step
    // ends a transition where it is (the in-between view stays) and is then
    // dispatched as usual; moves, releases and key repeats do not. Every
    // operation that stops an animation (EndDriver, StopAnimation,
    // SetViewPoint, SetTool, ViewAll, SetDriverAnimationEnabled, ...) ends
    // it too. Transitions run whatever the animation mask.

    /// Starts a transition from the current view to `target` over `duration`
    /// seconds and returns 1; the view does not change at the call. Any
    /// active driver or transition is ended first (as EndDriver), so a
    /// transition started during another starts from its in-between view.
    /// A target without PART_CAMERA, or a negative or non-finite duration,
    /// does nothing and returns 0. A duration of 0, or a navigator without a
    /// time-event function (which could never be called again), is
    /// SetViewPoint(target). Parts the target lacks keep the current view's
    /// values; a target without a focal distance ends with the focal
    /// distance of the path's end. An orthographic start or target is
    /// passed through as its perspective equivalent of the same picture
    /// size at the focal distance (as ChangeProjection converts it); the
    /// target's projection, avatar, tool, speeds and other parts are taken
    /// at the end only.
    int TransitionTo(const ZtNvViewPoint& target, double duration);
    /// TransitionTo the view that ViewAll would give (computed on a copy,
    /// changing nothing); with `duration` 0 it is ViewAll. Returns 0 and
    /// does nothing for a negative or non-finite duration.
    int TransitionViewAll(double duration);
    /// The curvature of the transition path (rho of van Wijk and Nuij): how
    /// strongly a long pan zooms out on the way. A value that is not finite
    /// and positive is ignored. Applies to transitions started afterwards.
    void SetTransitionRho(double rho);
    double GetTransitionRho() const;  ///< The path curvature; sqrt(2) by default.
    /// 1 while a transition runs, else 0.
    int IsTransitioning() const;
    /// The prototype of the transition driver (a ZtNvTransitionDriver): what
    /// GetCurrentDriver() and the driver-state callback give while a
    /// transition runs. Created on the first call; never deleted. Null only
    /// when memory ran out on that call.
    static ZtNvDriver* GetTransitionDriver();

    // ---- Touch events: fingers on a touch screen or trackpad, each named by
    // the host's `touchId` (any value, unique among the fingers down).
    //
    // The dispatcher keeps the fingers down in order of arrival, at most ten.
    // An eleventh finger, a down with an id already down, a move or up of an
    // id that is not down, and a down or move whose position or time is not
    // finite are ignored. An up whose position is not finite lifts the
    // finger at its last position (one whose time is not finite, at time
    // 0.0). The touch binding is (DRIVER_TOUCH, modifier, number of fingers
    // down).
    //
    // Whenever the number of fingers changes, a touch driver that is held
    // receives TouchEnd with the fingers as they were before the change and
    // ends without animation (after the last finger's up it may go on
    // animating, as a released mouse driver does); then the driver bound to
    // the new number starts with TouchBegin from the fingers' current
    // positions, so the view does not move at the hand-over.
    //
    // Touch and mouse gestures exclude each other by the rule that holds for
    // every gesture: one driver runs at a time, and a gesture start ends any
    // other driver. A finger count change during a held mouse gesture ends
    // that gesture; a mouse press during a touch gesture ends the touch
    // driver, the fingers staying down (their moves then reach no driver
    // until the number of fingers changes again).

    /// A finger touches down at `pos` (fractions of the view). Like a press,
    /// it first ends a running transition where it is.
    void TouchDown(unsigned char modifier, unsigned int touchId, const ZtLPos2f& pos, double time);
    /// A finger down moves to `pos`; a held touch driver receives TouchMove
    /// with every finger.
    void TouchMove(unsigned char modifier, unsigned int touchId, const ZtLPos2f& pos, double time);
    /// A finger lifts at `pos`.
    void TouchUp(unsigned char modifier, unsigned int touchId, const ZtLPos2f& pos, double time);
    /// The platform withdrew the touch sequence: every finger is lifted and a
    /// touch driver, held or animating, ends without animation and without
    /// TouchEnd (time 0.0 when `time` is not finite).
    void TouchCancel(double time);

    // ---- Settings and queries.

    /// Installs the host function that arranges time events and its `data`.
    /// Without one (null, the default) a driver's request arranges nothing
    /// and posts a warning.
    void SetNavTimeEventCB(NavTimeEventCB callback, void* data);
    /// The time-event function and its data (null by default).
    NavTimeEventCB GetNavTimeEventCB() const;
    void* GetNavTimeEventData() const;  ///< The time-event function and its data (null by default).
    /// Installs the host function told of driver changes and its `data`;
    /// null (the default): nobody is told.
    void SetDriverStateCB(DriverStateCB callback, void* data);
    /// The driver-state function and its data (null by default).
    DriverStateCB GetDriverStateCB() const;
    void*
    GetDriverStateData() const;  ///< The driver-state function and its data (null by default).

    /// Bit p set: in paradigm p a released driver that has a time event
    /// outstanding goes on animating. Setting the mask ends a running
    /// animation (never a held gesture), even when the mask is unchanged.
    void SetDriverAnimationEnabled(unsigned int mask);
    unsigned int GetDriverAnimationEnabled() const;  ///< The mask; every bit set by default.

    /// The prototype whose gesture is active, or null.
    ZtNvDriver* GetCurrentDriver() const;
    /// STATE_NONE when no driver is active.
    DriverState GetDriverState() const { return driverState; }
    DriverType GetDriverType() const;  ///< DRIVER_NONE when no driver is active.
    /// Modifier mask of the latest event, ANDed with GetModifierMask().
    unsigned char GetModifier() const;
    /// The bits of the host's modifiers that the navigator hears. The host's
    /// modifier of every event is ANDed with `mask` before the binding is
    /// looked up and before it is stored for the drivers. The default 0xFF
    /// keeps every bit, so that a binding answers exactly its modifier and
    /// any other bit the host sets (Alt, Caps Lock, Num Lock of a platform's
    /// mask) unbinds the gesture. With the default bindings, which give
    /// bits 0 and 1 a meaning, use 0x03. The mask applies from the next
    /// event; a held gesture goes on.
    void SetModifierMask(unsigned char mask);
    unsigned char GetModifierMask() const;  ///< The mask of SetModifierMask; 0xFF by default.
    /// Button, key or wheel value of the latest gesture start.
    unsigned short GetValue() const;
    /// Latest position of a mouse-button or mouse-move event; (-1, -1)
    /// before the first. While a one-finger touch driver plays a mouse
    /// driver (ZtNvMouseTouchDriver), its first finger's position.
    const ZtLPos2f& GetMousePosition() const;

    /// Half-life in seconds of the motion that goes on after a gesture: the
    /// spin of the orbit drivers after a flick, the glide of the grab pan
    /// (ZtNvPanLocalMouseDriver) after a quick release, and the approach of
    /// the wheel zooms (ZtNvRevDollyLocalWheelDriver,
    /// ZtNvDollyToCursorWheelDriver) to the view of their step. With a
    /// half-life h > 0 the spin's and the glide's rate falls to half every h
    /// seconds from the release and the motion ends once the rate is below
    /// 1 % of its start; a wheel step leaves half of its remaining zoom
    /// factor (in logarithm) every h seconds and ends exactly on the view of
    /// the step taken at once, and a further step of the same wheel binding
    /// during the approach carries on from there. The view at a moment
    /// depends only on the moment, not on the rate of time events. 0 (the
    /// default) keeps a flick spinning at a constant rate, and moves nothing
    /// after a pan or a wheel step. A negative or non-finite value is
    /// ignored. Read when a gesture ends (a running animation keeps its
    /// half-life).
    void SetInertia(double halfLife);
    /// The half-life of SetInertia, seconds; 0 by default.
    double GetInertia() const;

    // ---- Binding tables, one per ZtNvTool::DriverParadigm (0 to 12).

    /// The table of `paradigm`. For a value outside 0 to 12 an empty table
    /// that is shared and never written is returned.
    const ZtNvDriverTable& GetDriverTable(ZtNvTool::DriverParadigm paradigm) const;
    /// The table of `paradigm`, for changing bindings; null for a value
    /// outside 0 to 12.
    ZtNvDriverTable* EditDriverTable(ZtNvTool::DriverParadigm paradigm);
    /// The paradigm of the current tool, derived at each call: tools 600 to
    /// 612 give 0 to 12, every other tool PARADIGM_APP.
    ZtNvTool::DriverParadigm GetDriverParadigm() const;
    const ZtNvDriverTable& GetCurrentDriverTable() const;  ///< The table of GetDriverParadigm().
    /// GetDriver on the current table with `modifier` AND GetModifierMask():
    /// the driver that a gesture with the host's `modifier` starts.
    ZtNvDriver* LookupDriver(DriverType type, unsigned char modifier, unsigned short value);
    /// The same, read only.
    const ZtNvDriver* LookupDriver(DriverType type, unsigned char modifier,
                                   unsigned short value) const;

    /// Component "ZtNvNavDriver": brings up ZtNvNavBase, ZtUTime and
    /// ZtUMemory on its first initialisation and takes them down in the same
    /// order on its last termination. Diagnostics of the time-event handshake
    /// are posted on this component.
    static void Initialise();
    /// Component "ZtNvNavDriver": brings up ZtNvNavBase, ZtUTime and
    /// ZtUMemory on its first initialisation and takes them down in the same
    /// order on its last termination. Diagnostics of the time-event handshake
    /// are posted on this component.
    static void Terminate();
    /// Component "ZtNvNavDriver": brings up ZtNvNavBase, ZtUTime and
    /// ZtUMemory on its first initialisation and takes them down in the same
    /// order on its last termination. Diagnostics of the time-event handshake
    /// are posted on this component.
    static int IsInitialised();

protected:
    /// Ends a running animation with time 0.0; a held gesture is left alone.
    void KillAnimation() override;

private:
    ZtNvNavDriver(const ZtNvNavDriver&) = delete;
    ZtNvNavDriver& operator=(const ZtNvNavDriver&) = delete;

    enum
    {
        PARADIGM_COUNT = 13
    };

    /// Driver side of the time-event handshake (through ZtNvDriver).
    void RequestTimeEvent(ZtNvDriver* driver);
    void CancelTimeEvent(
        ZtNvDriver* driver);  ///< Driver side of the time-event handshake (through ZtNvDriver).

    /// 1 when a fresh start took place (or nothing is bound), 0 when the
    /// same gesture's driver simply continues.
    int StartDriver(DriverType type, unsigned char modifier, unsigned short value, double time);
    /// Releases the active driver: to animation when allowed and `force` is
    /// 0, otherwise ended.
    void EndDriverImpl(double time, int force);
    /// Input guard: 1 when the call may proceed.
    int CallEntry();
    void CallExit();       ///< Input guard: 1 when the call may proceed.
    void InvokeStateCB();  ///< Input guard: 1 when the call may proceed.

    /// End(time), delete, clear, tell the host (null) when `tellHost`.
    void EndActiveDriver(double time, int tellHost);
    int IsAnimationAllowed()
        const;  ///< End(time), delete, clear, tell the host (null) when `tellHost`.
    /// Brackets around every call into the instance, so that an instance
    /// ended during one of its own calls is deleted only afterwards.
    void EnterDriverCall();
    /// Brackets around every call into the instance, so that an instance
    /// ended during one of its own calls is deleted only afterwards.
    void LeaveDriverCall();
    /// Whether `instance` is of the kind of driver that a gesture of `type`
    /// calls.
    int IsOfKind(DriverType type, ZtNvDriver* instance);
    /// Ends a running transition where it is, with `time`: the first thing
    /// every host event that starts a gesture does.
    void InterruptTransition(double time);

    ZtNvDriverTable driverTables[PARADIGM_COUNT];
    NavTimeEventCB navTimeEventCB;
    void* navTimeEventData;
    DriverStateCB driverStateCB;
    void* driverStateData;
    ZtNvDriver* currentDriver;
    ZtNvDriver* driverInstance;
    DriverState driverState;
    DriverType driverType;
    ZtLPos2f mousePosition;
    unsigned short value;
    unsigned char modifier;
    /// The bits of the host's modifiers that the navigator hears.
    unsigned char modifierMask;
    /// Set once the warning of a gesture without a tool has been posted.
    int noToolWarned;
    ZtNvDriver* timeEventDriver;
    unsigned int driverAnimationEnabled;
    int inCall;
    int callReentered;

    /// The instance whose End is running, or null.
    ZtNvDriver* endingInstance;
    /// Number of calls into driver instances now on the stack.
    int driverCallDepth;
    /// Ended instances waiting for their running call to return.
    ZtUVoidPtrVector retiredInstances;
    /// How many instances retiredInstances holds without allocating: room
    /// made when a driver starts, so that ending one never allocates.
    int retiredRoom;
    /// The dynamic type (its type_info) of the last clone found to be of the
    /// kind of gesture `kindCheckedFor`: the check is a look-up in the class
    /// tree, made once per driver class instead of once per gesture.
    const void* kindCheckedType;
    /// The dynamic type (its type_info) of the last clone found to be of the
    /// kind of gesture `kindCheckedFor`: the check is a look-up in the class
    /// tree, made once per driver class instead of once per gesture.
    DriverType kindCheckedFor;
    /// The path curvature of the transitions started from now on.
    double transitionRho = 1.4142135623730951;

    /// Half-life of the motion after a gesture (SetInertia), seconds.
    double inertia;
    // A wheel zoom approaching the view of its steps over time: the running
    // instance that takes the further steps of its binding (null when none),
    // the view it started from at its latest step and the view the steps
    // taken at once would give, the base-2 logarithm of the zoom factor left
    // at that step, its moment and half-life. Kept here, beside the running
    // instance, because only one driver runs at a time.
    struct WheelApproach
    {
        ZtNvDriver* instance;
        ZtNvCamera from;
        ZtNvCamera to;
        double fromFocal;
        double toFocal;
        int toHasFocal;
        double log2Factor;
        double start;
        double halfLife;
    };
    WheelApproach wheelApproach;
    enum
    {
        TOUCH_MAX = 10  ///< fingers kept at most
    };
    /// The slot of finger `touchId` among the fingers down, or -1.
    int FindTouch(unsigned int touchId) const;
    /// Before a change of the number of fingers: a held touch driver gets
    /// TouchEnd with the fingers as they are, then ends; with animation
    /// allowed only when `remaining` (the number after the change) is 0.
    void EndTouchDriver(double time, int remaining);
    /// After the change: the driver bound to the new number of fingers
    /// starts from their positions (none for no finger).
    void StartTouchDriver(unsigned char modifier, double time);
    /// The ids of the fingers down, in order of arrival.
    unsigned int touchIds[TOUCH_MAX];
    /// Their latest positions, in the same order.
    ZtLPos2f touchPositions[TOUCH_MAX];
    /// How many fingers are down.
    int touchCount;
    /// While a mouse touch driver runs: the mouse driver it plays, whose
    /// time-event requests count as the active instance's; null otherwise.
    ZtNvDriver* touchMouseClone;
    /// While touchMouseClone is set: the position GetMousePosition reports
    /// (its first finger's).
    ZtLPos2f touchMousePosition;
};

///
/// ZtNvTransitionDriver: the driver of an animated transition
///
///
/// A transition (ZtNvNavDriver::TransitionTo) runs as an instance of this
/// driver, started by the navigator rather than by a binding: it is never
/// bound in a table, and its prototype is ZtNvNavDriver::GetTransitionDriver().
/// Its style is STYLE_FLY: the camera flies from one view to another. Each
/// time event sets the view of its moment and asks for the next; the time
/// event at or after the end sets the target and asks for none. The
/// instance holds the whole path, fixed when the transition starts, so a
/// time event allocates nothing.
class ZTNAV_EXPORT ZtNvTransitionDriver : public ZtNvDriver
{
public:
    /// A driver with no transition: its time events change nothing.
    ZtNvTransitionDriver();
    ~ZtNvTransitionDriver() override;  ///< Holds nothing to release beyond its members.

    /// A new driver with no transition (the navigator sets one up).
    ZtNvDriver* Clone() override;
    /// Sets the view of the moment `time` stands for and asks for the next
    /// time event; at or after the end, sets the target's view instead and
    /// asks for none.
    void TimeEvent(ZtNvNavDriver* nav, double time) override;

private:
    friend class ZtNvNavDriver;

    /// Fixes the path from the current view of `nav` to `target`.
    void SetUp(ZtNvNavDriver* nav, const ZtNvViewPoint& target, double duration, double rho);
    /// The in-between view at eased progress `e` (0 to 1) into the camera
    /// `camera`, with its focal distance in *focal.
    void PoseAt(double e, ZtNvCamera* camera, double* focal) const;

    int hasPath;            ///< 1 once SetUp ran.
    int still;              ///< 1 when the camera does not move on the way.
    int pureZoom;           ///< 1 when the centre stays (only the width changes).
    ZtUTime startMoment;    ///< The moment the transition started.
    double duration;        ///< Seconds.
    double rho;             ///< Path curvature.
    ZtLPos3f centre0;       ///< Focal point at the start.
    ZtLVec3f axis;          ///< Unit direction from the start's focal point to the target's.
    double width0;          ///< View height at the start's focal point.
    double r0;              ///< Path constant at the start.
    double pathLength;      ///< S, the path's total length.
    double zoomSign;        ///< +1 or -1: the sense of a pure zoom.
    double fov0;            ///< Vertical field of view at the start.
    double fov1;            ///< Vertical field of view at the target.
    double quat0[4];        ///< Start rotation (unit).
    double quat1[4];        ///< Target rotation (unit, on the start's side).
    double arcAngle;        ///< Angle between the two quaternions.
    ZtNvCamera camera0;     ///< The start as a perspective camera.
    ZtNvViewPoint endView;  ///< The view the transition ends with.
};

#endif
