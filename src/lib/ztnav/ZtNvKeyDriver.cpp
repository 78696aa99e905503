#include "ztnav/ZtNvKeyDriver.h"

#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztutil/ZtUComponent.h"

using namespace ZtNvDriverKit;

namespace {

ZtUComponent s_component;

// The prototype of one registry entry: the motion in the plain gear with
// `sign`, in the faster gear with the same sign.
ZtNvBaseKeyDriver* ModPrototype(ZtNvModKeyDriver*& slot, ZtNvDriver::Style style,
                                ZtNvModKeyDriver::Motion motion, double sign)
{
    return Prototype(slot, style, motion, sign, sign * kFasterGear);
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

void ZtNvDragKeyDriver::TimeEvent(ZtNvNavDriver* nav, double time) { KeyDrag(nav, time); }

void ZtNvDragKeyDriver::Start(ZtNvNavDriver*, double) {}

void ZtNvDragKeyDriver::End(ZtNvNavDriver*, double) {}

void ZtNvDragKeyDriver::KeyDown(ZtNvNavDriver* nav, double time)
{
    lastTime = PressMoment(time);
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyDrag(ZtNvNavDriver* nav, double time)
{
    HeldStep(&lastTime, time, IsFinite(time), [&](double dt) { Drag(nav, dt); });
    RequestTimeEvent(nav);
}

void ZtNvDragKeyDriver::KeyUp(ZtNvNavDriver* nav, double time)
{
    CancelTimeEvent(nav);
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
    return new ZtNvModKeyDriver(GetStyle(), motion, factor, modFactor);
}

void ZtNvModKeyDriver::Drag(ZtNvNavDriver* nav, double dt)
{
    if (!nav || !motion) return;
    const double gear = (nav->GetModifier() & 1) ? modFactor : factor;
    (nav->*motion)(gear * dt);
}

// ===========================================================================
// ZtNvKeyDriver
// ===========================================================================

ZtNvModKeyDriver* ZtNvKeyDriver::tiltLocalForwardDriver = nullptr;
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

ZtNvKeyDriver& ZtNvKeyDriver::operator=(const ZtNvKeyDriver&) { return *this; }

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalForwardDriver()
{
    return ModPrototype(tiltLocalForwardDriver, ZtNvDriver::STYLE_TILT_LOCAL,
                        &ZtNvNavBase::TiltLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltLocalBackwardDriver()
{
    return ModPrototype(tiltLocalBackwardDriver, ZtNvDriver::STYLE_TILT_LOCAL,
                        &ZtNvNavBase::TiltLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldForwardDriver()
{
    return ModPrototype(tiltWorldForwardDriver, ZtNvDriver::STYLE_TILT_WORLD,
                        &ZtNvNavBase::TiltWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetTiltWorldBackwardDriver()
{
    return ModPrototype(tiltWorldBackwardDriver, ZtNvDriver::STYLE_TILT_WORLD,
                        &ZtNvNavBase::TiltWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalLeftDriver()
{
    return ModPrototype(rotateLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
                        &ZtNvNavBase::RotateLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateLocalRightDriver()
{
    return ModPrototype(rotateLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
                        &ZtNvNavBase::RotateLocal, -1.0);
}

// The key roll drivers carry the local-rotation style.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalLeftDriver()
{
    return ModPrototype(rollLocalLeftDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
                        &ZtNvNavBase::RollLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRollLocalRightDriver()
{
    return ModPrototype(rollLocalRightDriver, ZtNvDriver::STYLE_ROTATE_LOCAL,
                        &ZtNvNavBase::RollLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldForwardDriver()
{
    return ModPrototype(dollyWorldForwardDriver, ZtNvDriver::STYLE_DOLLY_WORLD,
                        &ZtNvNavBase::DollyWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyWorldBackwardDriver()
{
    return ModPrototype(dollyWorldBackwardDriver, ZtNvDriver::STYLE_DOLLY_WORLD,
                        &ZtNvNavBase::DollyWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldLeftDriver()
{
    return ModPrototype(rotateWorldLeftDriver, ZtNvDriver::STYLE_ROTATE_WORLD,
                        &ZtNvNavBase::RotateWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetRotateWorldRightDriver()
{
    return ModPrototype(rotateWorldRightDriver, ZtNvDriver::STYLE_ROTATE_WORLD,
                        &ZtNvNavBase::RotateWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldForwardDriver()
{
    return ModPrototype(panUpWorldForwardDriver, ZtNvDriver::STYLE_PAN_WORLD,
                        &ZtNvNavBase::PanUpWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpWorldBackwardDriver()
{
    return ModPrototype(panUpWorldBackwardDriver, ZtNvDriver::STYLE_PAN_WORLD,
                        &ZtNvNavBase::PanUpWorld, -1.0);
}

// "Left" moves along the negative horizontal right direction.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldLeftDriver()
{
    return ModPrototype(panRightWorldLeftDriver, ZtNvDriver::STYLE_PAN_WORLD,
                        &ZtNvNavBase::PanRightWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightWorldRightDriver()
{
    return ModPrototype(panRightWorldRightDriver, ZtNvDriver::STYLE_PAN_WORLD,
                        &ZtNvNavBase::PanRightWorld, 1.0);
}

// "Forward" orbits the eye downwards about the focal point.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalForwardDriver()
{
    return ModPrototype(orbitUpLocalForwardDriver, ZtNvDriver::STYLE_ORBIT_LOCAL,
                        &ZtNvNavBase::OrbitUpLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver()
{
    return ModPrototype(orbitUpLocalBackwardDriver, ZtNvDriver::STYLE_ORBIT_LOCAL,
                        &ZtNvNavBase::OrbitUpLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalLeftDriver()
{
    return ModPrototype(orbitRightLocalLeftDriver, ZtNvDriver::STYLE_ORBIT_LOCAL,
                        &ZtNvNavBase::OrbitRightLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightLocalRightDriver()
{
    return ModPrototype(orbitRightLocalRightDriver, ZtNvDriver::STYLE_ORBIT_LOCAL,
                        &ZtNvNavBase::OrbitRightLocal, -1.0);
}

// "Forward" moves the eye down, so the scene appears to move up.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalForwardDriver()
{
    return ModPrototype(panUpLocalForwardDriver, ZtNvDriver::STYLE_PAN_LOCAL,
                        &ZtNvNavBase::PanUpLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanUpLocalBackwardDriver()
{
    return ModPrototype(panUpLocalBackwardDriver, ZtNvDriver::STYLE_PAN_LOCAL,
                        &ZtNvNavBase::PanUpLocal, 1.0);
}

// "Left" moves the eye right, so the scene appears to move left.
ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalLeftDriver()
{
    return ModPrototype(panRightLocalLeftDriver, ZtNvDriver::STYLE_PAN_LOCAL,
                        &ZtNvNavBase::PanRightLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetPanRightLocalRightDriver()
{
    return ModPrototype(panRightLocalRightDriver, ZtNvDriver::STYLE_PAN_LOCAL,
                        &ZtNvNavBase::PanRightLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalForwardDriver()
{
    return ModPrototype(dollyLocalForwardDriver, ZtNvDriver::STYLE_DOLLY_LOCAL,
                        &ZtNvNavBase::DollyLocal, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetDollyLocalBackwardDriver()
{
    return ModPrototype(dollyLocalBackwardDriver, ZtNvDriver::STYLE_DOLLY_LOCAL,
                        &ZtNvNavBase::DollyLocal, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldForwardDriver()
{
    return ModPrototype(orbitUpWorldForwardDriver, ZtNvDriver::STYLE_ORBIT_WORLD,
                        &ZtNvNavBase::OrbitUpWorld, -1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver()
{
    return ModPrototype(orbitUpWorldBackwardDriver, ZtNvDriver::STYLE_ORBIT_WORLD,
                        &ZtNvNavBase::OrbitUpWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldLeftDriver()
{
    return ModPrototype(orbitRightWorldLeftDriver, ZtNvDriver::STYLE_ORBIT_WORLD,
                        &ZtNvNavBase::OrbitRightWorld, 1.0);
}

ZtNvBaseKeyDriver* ZtNvKeyDriver::GetOrbitRightWorldRightDriver()
{
    return ModPrototype(orbitRightWorldRightDriver, ZtNvDriver::STYLE_ORBIT_WORLD,
                        &ZtNvNavBase::OrbitRightWorld, -1.0);
}

void ZtNvKeyDriver::Initialise()
{
    if (s_component.Initialise("ZtNvKeyDriver", "src/lib/ztnav/ZtNvKeyDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvKeyDriver::Terminate()
{
    if (s_component.Terminate()) ZtNvNavDriver::Terminate();
}

int ZtNvKeyDriver::IsInitialised() { return s_component.IsInitialised(); }
