#include "ztnav/ZtNvWheelDriver.h"

#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztutil/ZtUComponent.h"

using namespace ZtNvDriverKit;

namespace {

// A zoom step is undone when the scene would cover less of the view than
// this (area in screen fractions).
const double kMinScreenArea = 0.0001;

ZtUComponent s_component;

// A step the drivers can act on: a navigator, and a finite amount and time.
bool IsUsable(const ZtNvNavDriver* nav, double delta, double time)
{
    return nav && IsFinite(delta) && IsFinite(time);
}

}  // namespace

// ===========================================================================
// ZtNvTiltWorldWheelDriver
// ===========================================================================

ZtNvTiltWorldWheelDriver::ZtNvTiltWorldWheelDriver() : ZtNvBaseWheelDriver(STYLE_TILT_WORLD) {}

ZtNvTiltWorldWheelDriver::ZtNvTiltWorldWheelDriver(const ZtNvTiltWorldWheelDriver& other) = default;

ZtNvTiltWorldWheelDriver& ZtNvTiltWorldWheelDriver::operator=(
    const ZtNvTiltWorldWheelDriver& other) = default;

ZtNvTiltWorldWheelDriver::~ZtNvTiltWorldWheelDriver() {}

ZtNvDriver* ZtNvTiltWorldWheelDriver::Clone()
{
    return new ZtNvTiltWorldWheelDriver();
}

void ZtNvTiltWorldWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                         double time)
{
    if (!IsUsable(nav, delta, time))
        return;
    const double a = Geared(nav, delta);
    ZtNvNavBase* engine = nav;
    engine->PreEdit();
    engine->SetTiltWorld(engine->CalcTiltWorld() - a * kPi * 0.5);
    engine->PostEdit(0);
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

ZtNvRevDollyLocalWheelDriver& ZtNvRevDollyLocalWheelDriver::operator=(
    const ZtNvRevDollyLocalWheelDriver& other) = default;

ZtNvRevDollyLocalWheelDriver::~ZtNvRevDollyLocalWheelDriver() {}

ZtNvDriver* ZtNvRevDollyLocalWheelDriver::Clone()
{
    return new ZtNvRevDollyLocalWheelDriver();
}

void ZtNvRevDollyLocalWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                             double time)
{
    if (!IsUsable(nav, delta, time))
        return;
    const double k = std::exp2(-2.0 * Geared(nav, delta));
    ZtNvNavBase* engine = nav;

    // What the step changes, to put back if it loses the scene. When the
    // step opens the outermost edit cycle the engine's snapshot is exactly
    // the view before the step; inside a cycle that is already open the
    // snapshot is older, so the step's own changes are undone one by one.
    const int outermost = !engine->IsEditing();
    const ZtNvCamera cameraBefore = engine->GetViewPoint().GetCamera();
    const int hadFocal = engine->GetViewPoint().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? 1 : 0;
    const double focalBefore = engine->GetViewPoint().GetFocalDistance();

    engine->PreEdit();
    const double f = engine->RequireFocalDistance();
    const double nf = f * k;

    ZtNvViewPoint* vp = &engine->viewPoint;
    ZtNvCamera* camera = vp->EditCamera();
    // The eye moves along the view so that the focal point stays put.
    camera->SetPosition(camera->GetPosition() + camera->ViewDir() * (f - nf));
    if (camera->GetProjection() == ZtNvCamera::PROJECTION_ORTHO)
        camera->SetHeightField(camera->GetHeightField() * k);
    vp->SetFocalDistance(nf);

    // Fitted with the engine's own fit: the close need not fit again unless
    // the step is undone.
    int fitted = 0;
    if (engine->IsAutoClipping()) {
        fitted = engine->HasOwnClipFit();
        engine->PreEdit();
        engine->AdjustClipPlanes(vp);
        engine->PostEdit(0);
    }

    // Written so that a view the step has made unusable (a focal distance
    // that is not finite, say) counts as losing the scene too.
    const double area = engine->SceneScreenArea(vp->GetCamera());
    if (!(area >= kMinScreenArea)) {
        fitted = 0;
        if (outermost) {
            *vp = engine->GetLastView();
        } else {
            vp->SetCamera(cameraBefore);
            if (hadFocal)
                vp->SetFocalDistance(focalBefore);
            else
                vp->RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        }
    }

    if (fitted)
        engine->PostEditFitted(0);
    else
        engine->PostEdit(0);
}

// ===========================================================================
// ZtNvOrbitUpWorldWheelDriver
// ===========================================================================

ZtNvOrbitUpWorldWheelDriver::ZtNvOrbitUpWorldWheelDriver()
    : ZtNvBaseWheelDriver(STYLE_ORBIT_WORLD)
{
}

ZtNvOrbitUpWorldWheelDriver::ZtNvOrbitUpWorldWheelDriver(
    const ZtNvOrbitUpWorldWheelDriver& other) = default;

ZtNvOrbitUpWorldWheelDriver& ZtNvOrbitUpWorldWheelDriver::operator=(
    const ZtNvOrbitUpWorldWheelDriver& other) = default;

ZtNvOrbitUpWorldWheelDriver::~ZtNvOrbitUpWorldWheelDriver() {}

ZtNvDriver* ZtNvOrbitUpWorldWheelDriver::Clone()
{
    return new ZtNvOrbitUpWorldWheelDriver();
}

void ZtNvOrbitUpWorldWheelDriver::WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta,
                                            double time)
{
    if (!IsUsable(nav, delta, time))
        return;
    // The orbit runs in an edit cycle of its own.
    nav->OrbitUpWorldAngle(Geared(nav, delta) * kPi * 0.5);
}

// ===========================================================================
// ZtNvWheelDriver
// ===========================================================================

ZtNvTiltWorldWheelDriver* ZtNvWheelDriver::tiltWorldDriver = nullptr;
ZtNvRevDollyLocalWheelDriver* ZtNvWheelDriver::revDollyLocalDriver = nullptr;
ZtNvOrbitUpWorldWheelDriver* ZtNvWheelDriver::orbitUpWorldDriver = nullptr;

ZtNvWheelDriver::ZtNvWheelDriver() {}

ZtNvWheelDriver& ZtNvWheelDriver::operator=(const ZtNvWheelDriver&)
{
    return *this;
}

ZtNvTiltWorldWheelDriver* ZtNvWheelDriver::GetTiltWorldDriver()
{
    return Prototype(tiltWorldDriver);
}

ZtNvRevDollyLocalWheelDriver* ZtNvWheelDriver::GetRevDollyLocalDriver()
{
    return Prototype(revDollyLocalDriver);
}

ZtNvOrbitUpWorldWheelDriver* ZtNvWheelDriver::GetOrbitUpWorldDriver()
{
    return Prototype(orbitUpWorldDriver);
}

void ZtNvWheelDriver::Initialise()
{
    if (s_component.Initialise("ZtNvWheelDriver", "src/lib/ztnav/ZtNvWheelDriver"))
        ZtNvNavDriver::Initialise();
}

void ZtNvWheelDriver::Terminate()
{
    if (s_component.Terminate())
        ZtNvNavDriver::Terminate();
}

int ZtNvWheelDriver::IsInitialised()
{
    return s_component.IsInitialised();
}
