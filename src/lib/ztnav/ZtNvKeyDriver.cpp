/*
 * Turns a held key into continuous navigation by timing the hold: the seconds between successive
 * events, scaled by a signed gear, go to a motion method of the navigation driver.
 * ZtNvDragKeyDriver keeps the moment of the last event and asks for time events while the key is
 * down; its Drag step is supplied by ZtNvModKeyDriver, which picks the gear from the modifier
 * state. A hold runs KeyDown, then any number of TimeEvent or KeyDrag calls, then KeyUp.
 * ZtNvKeyDriver hands out shared, lazily built prototypes that pair a motion with a direction.
 */
#include "ztnav/ZtNvKeyDriver.h"

#include <cmath>

#include "ztutil/ZtUComponent.h"

namespace {

// The moment of an event whose time argument says how many seconds before
// now it happened.
ZtUTime EventMoment(double time)
{
    // An age becomes an absolute moment, so two events can be compared although their ages were
    // counted from different clock readings. An age of 0.1 at clock 10.0 gives 9.9, and an age of
    // 0.0 at clock 10.5 gives 10.5, a step of 0.6 s.
    return ZtUTime::GetTimeOfDay() - time;
}

// Every configured prototype runs 2.5 times faster while modifier bit 0 is
// held.
const double kModGear = 2.5;

// Gates the start-up and shutdown of ZtNvNavDriver below. The prototype getters do not consult it.
ZtUComponent s_component;

// Creates the prototype on the first call and returns it on every call.
ZtNvBaseKeyDriver* Prototype(ZtNvModKeyDriver*& slot, ZtNvDriver::Style style,
                             ZtNvModKeyDriver::Motion motion, double sign)
{
    // The slot is a reference to the static pointer, so the new object is kept for later calls.
    // Those calls ignore the style, motion and sign, so a slot must be passed the same ones each
    // time. The sign enters both gears: 1.0 gives 1.0 and 2.5, -1.0 gives -1.0 and -2.5.
    if (!slot)
        slot = new ZtNvModKeyDriver(style, motion, sign, sign * kModGear);
    // The stored object itself is returned, not a copy, so a change made through this pointer is
    // seen by every later caller.
    return slot;
}

}  // namespace

// ===========================================================================
// ZtNvDragKeyDriver
// ===========================================================================

ZtNvDragKeyDriver::ZtNvDragKeyDriver(Style style) : ZtNvBaseKeyDriver(style), lastTime() {}

ZtNvDragKeyDriver::ZtNvDragKeyDriver(const ZtNvDragKeyDriver& other) = default;

ZtNvDragKeyDriver& ZtNvDragKeyDriver::operator=(const ZtNvDragKeyDriver& other) = default;

ZtNvDragKeyDriver::~ZtNvDragKeyDriver() {}

// Time events and key drags take the same path and share lastTime, so a stretch of time covered by
// one is not counted again by the other.
void ZtNvDragKeyDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    KeyDrag(nav, time);
}

// The clock is set in KeyDown, so there is nothing to prepare here.
void ZtNvDragKeyDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvDragKeyDriver::End(ZtNvNavDriver*, double) {}

// A press moves nothing by itself. It replaces the old reference moment, which keeps the idle time
// since the previous hold out of the first step.
void ZtNvDragKeyDriver::KeyDown(ZtNvNavDriver* nav, double time)
{
    // A press without a usable time stamp is taken as happening now, so the
    // hold still has a starting moment for its first step.
    lastTime = EventMoment(std::isfinite(time) ? time : 0.0);
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyDrag(ZtNvNavDriver* nav, double time)
{
    // An event with a NaN or infinite time leaves lastTime alone, so the next usable one covers
    // the whole gap. With lastTime 10.0, an ignored event at 10.1 and a usable one at 10.3, the
    // step is 0.3 s.
    if (std::isfinite(time)) {
        const ZtUTime now = EventMoment(time);
        const double dt = now - lastTime;
        if (dt > 0.0)
            Drag(nav, dt);
        // An event older than the previous one moves nothing but still
        // becomes the reference for the next step.
        lastTime = now;
    }
    // Keep the motion going while the key is held, even after an event that
    // was ignored.
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyUp(ZtNvNavDriver* nav, double time)
{
    // Cancelled before the time is checked, so a release with an unusable time stamp still ends
    // the requests for time events.
    CancelTimeEvent(nav);
    if (std::isfinite(time)) {
        // The last stretch, from the latest event to the release, is still owed. With lastTime
        // 10.30 and a release at 10.35 it adds 0.05 s, so the distance follows the length of the
        // hold and not the spacing of the events. lastTime is not updated, because the next
        // KeyDown sets it.
        const double dt = EventMoment(time) - lastTime;
        if (dt > 0.0)
            Drag(nav, dt);
    }
}

// ===========================================================================
// ZtNvModKeyDriver
// ===========================================================================

ZtNvModKeyDriver::ZtNvModKeyDriver(Style style, Motion motion_, double factor_,
                                   double modFactor_)
    : ZtNvDragKeyDriver(style), motion(motion_), factor(factor_), modFactor(modFactor_)
{
}

ZtNvModKeyDriver::ZtNvModKeyDriver(const ZtNvModKeyDriver& other) = default;

ZtNvModKeyDriver& ZtNvModKeyDriver::operator=(const ZtNvModKeyDriver& other) = default;

ZtNvModKeyDriver::~ZtNvModKeyDriver() {}

ZtNvDriver* ZtNvModKeyDriver::Clone()
{
    // Style, motion and both gears are carried over, but not lastTime, unlike in the copy
    // constructor; the clone gets its reference moment from its own KeyDown. The result is a new
    // heap object independent of this one.
    return new ZtNvModKeyDriver(GetStyle(), motion, factor, modFactor);
}

void ZtNvModKeyDriver::Drag(ZtNvNavDriver* nav, double dt)
{
    // Without a driver or a motion the step is dropped, yet KeyDrag still advances lastTime, so
    // the skipped time is not made up later.
    if (!nav || !motion)
        return;
    // The modifier is read at every step, so pressing or releasing it during a hold changes the
    // speed without a new KeyDown. The whole step uses the state found now: with gears -1.0 and
    // -2.5, a dt of 0.04 passes -0.04 or -0.1.
    const double gear = (nav->GetModifier() & 1) ? modFactor : factor;
    (nav->*motion)(gear * dt);
}

// ===========================================================================
// ZtNvKeyDriver
// ===========================================================================

ZtNvModKeyDriver* ZtNvKeyDriver::tiltLocalForwardDriver = nullptr;
// Null means not built yet. Opposite directions need separate slots because the sign is fixed when
// a driver is constructed.
ZtNvModKeyDriver* ZtNvKeyDriver::tiltLocalBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::tiltWorldForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::tiltWorldBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rotateLocalLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rotateLocalRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rollLocalLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rollLocalRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::dollyWorldForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::dollyWorldBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rotateWorldLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::rotateWorldRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panUpWorldForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panUpWorldBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panRightWorldLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panRightWorldRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitUpLocalForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitUpLocalBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitRightLocalLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitRightLocalRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panUpLocalForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panUpLocalBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panRightLocalLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::panRightLocalRightDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::dollyLocalForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::dollyLocalBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitUpWorldForwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitUpWorldBackwardDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitRightWorldLeftDriver = nullptr;
ZtNvModKeyDriver* ZtNvKeyDriver::orbitRightWorldRightDriver = nullptr;

ZtNvKeyDriver::ZtNvKeyDriver() {}

ZtNvKeyDriver& ZtNvKeyDriver::operator=(const ZtNvKeyDriver&)
{
    // Nothing is copied, since the prototypes are static and shared by all instances.
    return *this;
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalForwardDriver()
{
    // The steps of a hold add up to its length, so half a second passes 0.5 to the motion in
    // total, or 1.25 with the modifier held throughout.
    return Prototype(tiltLocalForwardDriver, ZtNvDriver::STYLE_TILT_LOCAL, &ZtNvNavBase::TiltLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalBackwardDriver()
{
    return Prototype(tiltLocalBackwardDriver, ZtNvDriver::STYLE_TILT_LOCAL, &ZtNvNavBase::TiltLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldForwardDriver()
{
    return Prototype(tiltWorldForwardDriver, ZtNvDriver::STYLE_TILT_WORLD, &ZtNvNavBase::TiltWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldBackwardDriver()
{
    return Prototype(tiltWorldBackwardDriver, ZtNvDriver::STYLE_TILT_WORLD, &ZtNvNavBase::TiltWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalLeftDriver()
{
    return Prototype(rotateLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RotateLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalRightDriver()
{
    return Prototype(rotateLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RotateLocal, -1.0);
}

// The key roll drivers carry the local-rotation style.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalLeftDriver()
{
    return Prototype(rollLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RollLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalRightDriver()
{
    // Style alone cannot tell a roll from a local rotation; only the motion pointer differs.
    return Prototype(rollLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RollLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldForwardDriver()
{
    return Prototype(dollyWorldForwardDriver, ZtNvDriver::STYLE_DOLLY_WORLD, &ZtNvNavBase::DollyWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldBackwardDriver()
{
    return Prototype(dollyWorldBackwardDriver, ZtNvDriver::STYLE_DOLLY_WORLD, &ZtNvNavBase::DollyWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldLeftDriver()
{
    return Prototype(rotateWorldLeftDriver, ZtNvDriver::STYLE_ROTATE_WORLD, &ZtNvNavBase::RotateWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldRightDriver()
{
    return Prototype(rotateWorldRightDriver, ZtNvDriver::STYLE_ROTATE_WORLD, &ZtNvNavBase::RotateWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldForwardDriver()
{
    // Forward is positive here but negative in the local pan, so the two families move opposite
    // ways for the same key name. Keep this when aligning the tables.
    return Prototype(panUpWorldForwardDriver, ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanUpWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldBackwardDriver()
{
    return Prototype(panUpWorldBackwardDriver, ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanUpWorld, -1.0);
}

// "Left" moves along the negative horizontal right direction.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldLeftDriver()
{
    return Prototype(panRightWorldLeftDriver, ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanRightWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldRightDriver()
{
    // Vertical and horizontal pans share one style, as the two orbit axes do.
    return Prototype(panRightWorldRightDriver, ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanRightWorld, 1.0);
}

// "Forward" orbits the eye downwards about the focal point.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalForwardDriver()
{
    return Prototype(orbitUpLocalForwardDriver, ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver()
{
    return Prototype(orbitUpLocalBackwardDriver, ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalLeftDriver()
{
    // Left is positive, as for the rotations, while the vertical orbit takes forward as negative.
    return Prototype(orbitRightLocalLeftDriver, ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalRightDriver()
{
    return Prototype(orbitRightLocalRightDriver, ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, -1.0);
}

// "Forward" moves the eye down, so the scene appears to move up.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalForwardDriver()
{
    return Prototype(panUpLocalForwardDriver, ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanUpLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalBackwardDriver()
{
    return Prototype(panUpLocalBackwardDriver, ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanUpLocal, 1.0);
}

// "Left" moves the eye right, so the scene appears to move left.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalLeftDriver()
{
    return Prototype(panRightLocalLeftDriver, ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanRightLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalRightDriver()
{
    return Prototype(panRightLocalRightDriver, ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanRightLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalForwardDriver()
{
    // Forward is positive in both the local and the world dolly, unlike the pans, whose signs
    // differ between the two.
    return Prototype(dollyLocalForwardDriver, ZtNvDriver::STYLE_DOLLY_LOCAL, &ZtNvNavBase::DollyLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalBackwardDriver()
{
    return Prototype(dollyLocalBackwardDriver, ZtNvDriver::STYLE_DOLLY_LOCAL, &ZtNvNavBase::DollyLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldForwardDriver()
{
    // The world orbits use the same signs as the local ones on both axes.
    return Prototype(orbitUpWorldForwardDriver, ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver()
{
    return Prototype(orbitUpWorldBackwardDriver, ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldLeftDriver()
{
    return Prototype(orbitRightWorldLeftDriver, ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldRightDriver()
{
    return Prototype(orbitRightWorldRightDriver, ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, -1.0);
}

void ZtNvKeyDriver::Initialise()
{
    // ZtNvNavDriver is brought up only when the component's own call returns true, and Terminate
    // is gated in the same way, so calls to the two must be paired.
    if (s_component.Initialise("ZtNvKeyDriver", "src/lib/ztnav/ZtNvKeyDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvKeyDriver::Terminate()
{
    if (s_component.Terminate())
        ZtNvNavDriver::Terminate();
}

int ZtNvKeyDriver::IsInitialised()
{
    return s_component.IsInitialised();
}
