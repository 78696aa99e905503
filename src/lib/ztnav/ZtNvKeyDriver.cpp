/*
 * Turns held keys into steady camera motion and keeps one shared driver for each motion and
 * direction. KeyDown notes the moment, each KeyDrag or TimeEvent turns the seconds since the
 * previous step into one Drag, and KeyUp applies the rest. Drag scales those seconds by the gear
 * and calls the configured motion on the navigator, adding a walk where one applies. A walking key
 * released in the air lives on through time events until the fall ends. The getters below only
 * pair a style and a motion with a sign.
 */
#include "ztnav/ZtNvKeyDriver.h"

#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvWalk.h"
#include "ztutil/ZtUComponent.h"

using namespace ZtNvDriverKit;

namespace {

// Shared by Initialise, Terminate and IsInitialised, which have no other state to agree on.
ZtUComponent s_component;

// A new driver for one registry entry: the motion in the plain gear with
// `sign`, in the faster gear with the same sign.
ZtNvBaseKeyDriver* NewModDriver(ZtNvDriver::Style style, ZtNvModKeyDriver::Motion motion,
                                double sign)
{
    // The sign goes into both gears, so the modifier changes the speed but not the direction: a
    // sign of -1.0 gives the factors -1.0 and -2.5.
    return new ZtNvModKeyDriver(style, motion, sign, sign * kFasterGear);
}

}  // namespace

// ===========================================================================
// ZtNvDragKeyDriver
// ===========================================================================

ZtNvDragKeyDriver::ZtNvDragKeyDriver(Style style)
    : ZtNvBaseKeyDriver(style),
      lastTime()
{
}

ZtNvDragKeyDriver::ZtNvDragKeyDriver(const ZtNvDragKeyDriver& other) = default;

ZtNvDragKeyDriver& ZtNvDragKeyDriver::operator=(const ZtNvDragKeyDriver& other) = default;

ZtNvDragKeyDriver::~ZtNvDragKeyDriver() {}

// Auto-repeats and time events go through the same step and the same lastTime, so interleaving
// them counts no stretch of the hold twice.
void ZtNvDragKeyDriver::TimeEvent(ZtNvNavDriver* nav, double time) { KeyDrag(nav, time); }

// The timing of a gesture begins in KeyDown, which leaves nothing to set up here.
void ZtNvDragKeyDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvDragKeyDriver::End(ZtNvNavDriver*, double) {}

void ZtNvDragKeyDriver::KeyDown(ZtNvNavDriver* nav, double time)
{
    lastTime = PressMoment(time);
    // This first request keeps the motion going even when the host sends no auto-repeat; KeyUp
    // withdraws whichever request is then outstanding.
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyDrag(ZtNvNavDriver* nav, double time)
{
    // The address is passed because the step also moves the reference on. A press at 10.0 s with
    // events at 10.1 s and 10.3 s gives steps of 0.1 and 0.2, together the 0.3 seconds held.
    HeldStep(&lastTime, time, IsFinite(time), [&](double dt) { Drag(nav, dt); });
    // Asked for even when the step moved nothing, since otherwise one unusable time would stop the
    // motion of a key that is still held.
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyUp(ZtNvNavDriver* nav, double time)
{
    CancelTimeEvent(nav);
    // The stretch since the last step is still owed: after a step at 10.3 s, a release at 10.4 s
    // adds 0.1 seconds. Without it the total would depend on when the last event happened to come.
    ReleaseStep(lastTime, time, IsFinite(time), [&](double dt) { Drag(nav, dt); });
}

// ===========================================================================
// ZtNvModKeyDriver
// ===========================================================================

ZtNvModKeyDriver::ZtNvModKeyDriver(Style style, Motion motion, double factor, double modFactor)
    : ZtNvDragKeyDriver(style),
      motion(motion),
      factor(factor),
      modFactor(modFactor)
{
}

ZtNvModKeyDriver::ZtNvModKeyDriver(const ZtNvModKeyDriver& other) = default;

ZtNvModKeyDriver& ZtNvModKeyDriver::operator=(const ZtNvModKeyDriver& other) = default;

ZtNvModKeyDriver::~ZtNvModKeyDriver() {}

ZtNvDriver* ZtNvModKeyDriver::Clone()
{
    // Built with the plain constructor and not the copy constructor, which would carry lastTime
    // over. The clone gets its own moment at KeyDown.
    return new ZtNvModKeyDriver(GetStyle(), motion, factor, modFactor);
}

void ZtNvModKeyDriver::Drag(ZtNvNavDriver* nav, double dt)
{
    // Checked before an edit cycle is opened, so a driver without a motion leaves the view alone
    // and does not walk either.
    if (!nav || !motion) return;
    // Only bit 0 selects the gear; other modifier bits are ignored. With the factors 1.0 and 2.5,
    // a step of 0.2 seconds passes 0.2 or 0.5 to the motion.
    const double gear = (nav->GetModifier() & 1) ? modFactor : factor;
    if (ZtNvWalk::Applies(nav, GetStyle())) {
        // The motion and its walk in one edit cycle.
        EditScope edit(nav);
        // Must be constructed before the motion and applied after it, so that the two enclose the
        // move. Declared after the edit scope, it is also destroyed before that scope closes.
        ZtNvWalk walk(nav);
        (nav->*motion)(gear * dt);
        // The walk gets the real seconds, without the gear: in the faster gear a step of 0.2
        // passes 0.5 to the motion but 0.2 here.
        walk.Apply(dt);
        return;
    }
    (nav->*motion)(gear * dt);
}

void ZtNvModKeyDriver::KeyUp(ZtNvNavDriver* nav, double time)
{
    // The base release has to come first, because it cancels the outstanding time event; run
    // later, it would withdraw the request made below for the fall.
    ZtNvDragKeyDriver::KeyUp(nav, time);
    // Released in the air: the driver goes on falling with time events.
    if (nav && ZtNvWalk::Applies(nav, GetStyle()) && ZtNvWalk::Release(nav, time))
        RequestTimeEvent(nav);
}

void ZtNvModKeyDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    // Outside the animating state the key is still held and the event is an ordinary step. While
    // animating, the key is already up, so such a step would go on applying its motion.
    if (!nav || nav->GetDriverState() != ZtNvNavDriver::STATE_ANIMATING) {
        ZtNvDragKeyDriver::TimeEvent(nav, time);
        return;
    }
    // The fall lasts only as long as each event asks for the next. It stops when Fall returns
    // false, or when walking no longer applies, for example after a change of tool.
    if (ZtNvWalk::Applies(nav, GetStyle()) && ZtNvWalk::Fall(nav, time)) RequestTimeEvent(nav);
}

// ===========================================================================
// ZtNvKeyDriver
// ===========================================================================

ZtNvKeyDriver::ZtNvKeyDriver() {}

ZtNvKeyDriver& ZtNvKeyDriver::operator=(const ZtNvKeyDriver&) { return *this; }

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalForwardDriver()
{
    // The driver is built inside the lambda so that later calls construct nothing. Each lambda
    // expression has a type of its own, even where the text matches, so the getters stay distinct
    // to Prototype.
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_TILT_LOCAL, &ZtNvNavBase::TiltLocal, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_TILT_LOCAL, &ZtNvNavBase::TiltLocal, -1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldForwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_TILT_WORLD, &ZtNvNavBase::TiltWorld, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_TILT_WORLD, &ZtNvNavBase::TiltWorld, -1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalLeftDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RotateLocal, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalRightDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RotateLocal, -1.0);
    });
}

// The key roll drivers carry the local-rotation style.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalLeftDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RollLocal, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalRightDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_ROTATE_LOCAL, &ZtNvNavBase::RollLocal, -1.0); });
}

// The world style matters beyond the motion: it is what lets Drag, KeyUp and TimeEvent treat this
// key as a walking one. The same holds for the world rotation and world pan drivers below.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldForwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_DOLLY_WORLD, &ZtNvNavBase::DollyWorld, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_DOLLY_WORLD, &ZtNvNavBase::DollyWorld, -1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldLeftDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ROTATE_WORLD, &ZtNvNavBase::RotateWorld, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldRightDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ROTATE_WORLD, &ZtNvNavBase::RotateWorld, -1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldForwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanUpWorld, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanUpWorld, -1.0); });
}

// "Left" moves along the negative horizontal right direction.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldLeftDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanRightWorld, -1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldRightDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_WORLD, &ZtNvNavBase::PanRightWorld, 1.0); });
}

// "Forward" orbits the eye downwards about the focal point.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalForwardDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, -1.0);
    });
}

// The positive sign orbits the eye upwards, opposite to the forward driver.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitUpLocal, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalLeftDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalRightDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_LOCAL, &ZtNvNavBase::OrbitRightLocal, -1.0);
    });
}

// "Forward" moves the eye down, so the scene appears to move up.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalForwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanUpLocal, -1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanUpLocal, 1.0); });
}

// "Left" moves the eye right, so the scene appears to move left.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalLeftDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanRightLocal, 1.0); });
}

// The negative sign moves the eye left, so the scene appears to move right.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalRightDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_PAN_LOCAL, &ZtNvNavBase::PanRightLocal, -1.0);
    });
}

// Unlike the world dolly, this style does not walk, so the motion runs without collision detection
// or gravity even in the walk tool.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalForwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_DOLLY_LOCAL, &ZtNvNavBase::DollyLocal, 1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalBackwardDriver()
{
    return Prototype(
        [] { return NewModDriver(ZtNvDriver::STYLE_DOLLY_LOCAL, &ZtNvNavBase::DollyLocal, -1.0); });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldForwardDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, -1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitUpWorld, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldLeftDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, 1.0);
    });
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldRightDriver()
{
    return Prototype([] {
        return NewModDriver(ZtNvDriver::STYLE_ORBIT_WORLD, &ZtNvNavBase::OrbitRightWorld, -1.0);
    });
}

void ZtNvKeyDriver::Initialise()
{
    // True only for the first of nested calls: two calls here bring the dispatcher up once, and it
    // then takes two calls of Terminate to release it.
    if (s_component.Initialise("ZtNvKeyDriver", "src/lib/ztnav/ZtNvKeyDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvKeyDriver::Terminate()
{
    if (s_component.Terminate()) ZtNvNavDriver::Terminate();
}

int ZtNvKeyDriver::IsInitialised() { return s_component.IsInitialised(); }
