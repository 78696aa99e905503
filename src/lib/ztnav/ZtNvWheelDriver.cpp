/*
 * Turns one wheel step into a change of the navigator's view (tilt, zoom or orbit) and hands out
 * the shared driver prototypes. The three WheelDrag methods here first reject unusable input, then
 * scale the amount with Geared, then change the view inside an edit cycle. Tilt and orbit are done
 * when WheelDrag returns, while the zoom may go on through TimeEvent. The closing component
 * functions tie the navigator's start and shutdown to those of this component.
 */
#include "ztnav/ZtNvWheelDriver.h"

#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvInertia.h"
#include "ztutil/ZtUComponent.h"

using namespace ZtNvDriverKit;

namespace {

// Its return values decide whether a call is passed on to ZtNvNavDriver, so Initialise and
// Terminate must both go through this one object.
ZtUComponent s_component;

// A step the drivers can act on: a navigator, and a finite amount and time.
bool IsUsable(const ZtNvNavDriver* nav, double delta, double time)
{
    // The pointer is tested because callers dereference it straight afterwards. A NaN or infinity
    // let through would carry on through the multiplications into the angle or zoom factor.
    return nav && IsFinite(delta) && IsFinite(time);
}

}  // namespace

// ===========================================================================
// ZtNvTiltWorldWheelDriver
// ===========================================================================

ZtNvTiltWorldWheelDriver::ZtNvTiltWorldWheelDriver()
    : ZtNvBaseWheelDriver(STYLE_TILT_WORLD)
{
}

ZtNvTiltWorldWheelDriver::ZtNvTiltWorldWheelDriver(const ZtNvTiltWorldWheelDriver& other) = default;

ZtNvTiltWorldWheelDriver&
ZtNvTiltWorldWheelDriver::operator=(const ZtNvTiltWorldWheelDriver& other) = default;

ZtNvTiltWorldWheelDriver::~ZtNvTiltWorldWheelDriver() {}

// Builds a fresh driver rather than copying this one, so nothing set on the prototype after
// construction reaches the clone. The caller owns the result.
ZtNvDriver* ZtNvTiltWorldWheelDriver::Clone() { return new ZtNvTiltWorldWheelDriver(); }

void ZtNvTiltWorldWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                         double time)
{
    if (!IsUsable(nav, delta, time)) return;
    const double a = Geared(nav, delta);
    EditScope edit(nav);
    // With the modifier held, a delta of 0.2 gives a = 0.5, which lowers the tilt by pi/4, or 45
    // degrees.
    nav->SetTiltWorld(nav->CalcTiltWorld() - a * kPi * 0.5);
}

// ===========================================================================
// ZtNvRevDollyLocalWheelDriver
// ===========================================================================

ZtNvRevDollyLocalWheelDriver::ZtNvRevDollyLocalWheelDriver()
    : ZtNvBaseWheelDriver(STYLE_DOLLY_LOCAL)
{
}

ZtNvRevDollyLocalWheelDriver::ZtNvRevDollyLocalWheelDriver(
    const ZtNvRevDollyLocalWheelDriver& other) = default;

ZtNvRevDollyLocalWheelDriver&
ZtNvRevDollyLocalWheelDriver::operator=(const ZtNvRevDollyLocalWheelDriver& other) = default;

ZtNvRevDollyLocalWheelDriver::~ZtNvRevDollyLocalWheelDriver() {}

ZtNvDriver* ZtNvRevDollyLocalWheelDriver::Clone() { return new ZtNvRevDollyLocalWheelDriver(); }

// Wraps the zoom in a lambda that WheelStep can run. The exponent passed to WheelStep is the
// base-2 logarithm of the lambda's k, so the two expressions must change together. The lambda
// captures by reference and must not outlive this call.
void ZtNvRevDollyLocalWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                             double time)
{
    if (!IsUsable(nav, delta, time)) return;
    // The step taken at once.
    const auto step = [&] {
        // A power of two keeps the factor positive and lets opposite steps cancel: a = 1 gives
        // 1/4, a = -1 gives 4.
        const double k = std::exp2(-2.0 * Geared(nav, delta));

        // A tentative step: refused, it is taken back (see EndStep); a focal
        // distance the view did not hold is removed again.
        MarkStep(nav, 1);
        // Stays open until the lambda ends, so the move, the clipping and a possible undo by
        // EndStep share one edit.
        EditScope edit(nav);
        const double f = nav->RequireFocalDistance();
        // For f = 8 and a = 0.5, k is 0.5 and nf is 4: the eye advances 4 and the focal point lies
        // 4 ahead, where it was. This relies on ViewDir having unit length.
        const double nf = f * k;

        ZtNvViewPoint* vp = edit.View();
        ZtNvCamera* camera = vp->EditCamera();
        // The eye moves along the view so that the focal point stays put.
        camera->SetPosition(camera->GetPosition() + camera->ViewDir() * (f - nf));
        // Moving the eye along the view does not change the image size in a parallel projection,
        // so the height must shrink or grow instead.
        if (camera->GetProjection() == ZtNvCamera::PROJECTION_ORTHO)
            camera->SetHeightField(camera->GetHeightField() * k);
        vp->SetFocalDistance(nf);
        // Comes after the move, because planes fitted to the old eye position could cut into the
        // scene.
        if (nav->IsAutoClipping()) AdjustClipPlanesNoEdit(nav);

        // A view the step has made unusable (a focal distance that is not
        // finite, say) loses the scene too.
        EndStep(nav, SceneStaysVisible(nav, vp->GetCamera()));
    };
    // Taken at once, or, with a half-life, approached over time.
    if (ZtNvInertiaKit::WheelStep(nav, this, -2.0 * Geared(nav, delta), time, step))
        RequestTimeEvent(nav);
}

void ZtNvRevDollyLocalWheelDriver::TimeEvent(ZtNvNavDriver* nav, double time)
{
    // Each event asks for the next only while the approach reports more to do, so the chain ends
    // by itself.
    if (ZtNvInertiaKit::WheelApproachStep(nav, this, time)) RequestTimeEvent(nav);
}

// ===========================================================================
// ZtNvOrbitUpWorldWheelDriver
// ===========================================================================

ZtNvOrbitUpWorldWheelDriver::ZtNvOrbitUpWorldWheelDriver()
    : ZtNvBaseWheelDriver(STYLE_ORBIT_WORLD)
{
}

ZtNvOrbitUpWorldWheelDriver::ZtNvOrbitUpWorldWheelDriver(const ZtNvOrbitUpWorldWheelDriver& other) =
    default;

ZtNvOrbitUpWorldWheelDriver&
ZtNvOrbitUpWorldWheelDriver::operator=(const ZtNvOrbitUpWorldWheelDriver& other) = default;

ZtNvOrbitUpWorldWheelDriver::~ZtNvOrbitUpWorldWheelDriver() {}

ZtNvDriver* ZtNvOrbitUpWorldWheelDriver::Clone() { return new ZtNvOrbitUpWorldWheelDriver(); }

void ZtNvOrbitUpWorldWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                            double time)
{
    if (!IsUsable(nav, delta, time)) return;
    // The orbit runs in an edit cycle of its own.
    nav->OrbitUpWorldAngle(Geared(nav, delta) * kPi * 0.5);
}

// ===========================================================================
// ZtNvWheelDriver
// ===========================================================================

ZtNvWheelDriver::ZtNvWheelDriver() {}

ZtNvWheelDriver& ZtNvWheelDriver::operator=(const ZtNvWheelDriver&) { return *this; }

ZtNvTiltWorldWheelDriver* ZtNvWheelDriver::GetTiltWorldDriver()
{
    // The lambda is the factory for the first call. Bindings share the resulting pointer, so
    // callers must neither delete it nor run a gesture on it.
    return Prototype([] { return new ZtNvTiltWorldWheelDriver(); });
}

ZtNvRevDollyLocalWheelDriver* ZtNvWheelDriver::GetRevDollyLocalDriver()
{
    return Prototype([] { return new ZtNvRevDollyLocalWheelDriver(); });
}

ZtNvOrbitUpWorldWheelDriver* ZtNvWheelDriver::GetOrbitUpWorldDriver()
{
    return Prototype([] { return new ZtNvOrbitUpWorldWheelDriver(); });
}

ZtNvDollyToCursorWheelDriver* ZtNvWheelDriver::GetDollyToCursorDriver()
{
    return Prototype([] { return new ZtNvDollyToCursorWheelDriver(); });
}

void ZtNvWheelDriver::Initialise()
{
    // After two Initialise calls, only the first has reached ZtNvNavDriver, and only the second
    // Terminate passes the shutdown on.
    if (s_component.Initialise("ZtNvWheelDriver", "src/lib/ztnav/ZtNvWheelDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvWheelDriver::Terminate()
{
    if (s_component.Terminate()) ZtNvNavDriver::Terminate();
}

int ZtNvWheelDriver::IsInitialised() { return s_component.IsInitialised(); }
