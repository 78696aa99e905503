// The wheel approach (see internal/ZtNvInertia.h).
#include "ztnav/internal/ZtNvInertia.h"

#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvDriverKit.h"

using ZtNvInertia::kLn2;

namespace {

// The focal distance of `vp`, and whether it holds one.
int FocalOf(const ZtNvViewPoint& vp, double* focal)
{
    *focal = vp.GetFocalDistance();
    return vp.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? 1 : 0;
}

void SetFocal(ZtNvViewPoint* vp, int has, double focal)
{
    if (has)
        vp->SetFocalDistance(focal);
    else
        vp->RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
}

// The share of the way from one eye to the other at the share `u` of the
// logarithm of a zoom by 2^log2Factor: a scaling by the factor k about a
// fixed point moves the eye by the share (k^u - 1) / (k - 1) of the whole
// way after the share u of the logarithm, whatever the point. Written so
// that neither term overflows; u itself for no zoom at all.
double ShareOfWay(double log2Factor, double u)
{
    const double lambda = log2Factor * kLn2;
    if (lambda == 0.0) return u;
    if (lambda < 0.0) return std::expm1(lambda * u) / std::expm1(lambda);
    return std::exp(lambda * (u - 1.0)) * (std::expm1(-lambda * u) / std::expm1(-lambda));
}

// a^(1 - u) b^u for positive a and b; b once u reaches 1, else a.
double Geometric(double a, double b, double u)
{
    if (!(a > 0.0) || !(b > 0.0)) return u >= 1.0 ? b : a;
    return a * std::pow(b / a, u);
}

}  // namespace

bool ZtNvInertiaKit::WheelApproachWanted(const ZtNvNavDriver* nav, const ZtNvDriver* instance)
{
    if (nav->wheelApproach.instance == instance) return true;
    if (!(nav->inertia > 0.0) || !nav->navTimeEventCB) return false;
    const unsigned int p = static_cast<unsigned int>(nav->GetDriverParadigm());
    return p < 32 && ((nav->driverAnimationEnabled >> p) & 1u) != 0;
}

void ZtNvInertiaKit::PoseAt(const ZtNvNavDriver::WheelApproach& a, double left, ZtNvCamera* camera,
                            double* focal)
{
    const double u = 1.0 - left;
    *camera = a.from;
    const ZtLPos3f from = a.from.GetPosition();
    camera->SetPosition(from + (a.to.GetPosition() - from) * ShareOfWay(a.log2Factor, u));
    if (a.from.GetProjection() == ZtNvCamera::PROJECTION_ORTHO)
        camera->SetHeightField(Geometric(a.from.GetHeightField(), a.to.GetHeightField(), u));
    *focal = a.toHasFocal ? Geometric(a.fromFocal, a.toFocal, u) : a.fromFocal;
}

double ZtNvInertiaKit::EventSeconds(double time)
{
    return ZtNvDriverKit::EventMoment(time).GetSeconds();
}

void ZtNvInertiaKit::OpenStep(ZtNvNavDriver* nav, const ZtNvDriver* instance, Shown* shown)
{
    ZtNvViewPoint* vp = nav->BeginEditing();
    shown->view = vp;
    ZtNvNavDriver::WheelApproach& a = nav->wheelApproach;
    shown->continuing = a.instance == instance ? 1 : 0;
    if (!shown->continuing) {
        shown->camera = vp->GetCamera();
        shown->hadFocal = vp->HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? 1 : 0;
        // Measured here when the view has none: the approach scales it from
        // there, and the step then reads the same value.
        shown->focal = nav->RequireFocalDistance();
    } else {
        // The approach carries on from its view at the step's moment, with
        // what is left of its logarithm then, whenever the time events came
        // before; past its end, from the end.
        const double left = ZtNvInertia::Left(shown->moment - a.start, a.halfLife);
        shown->hadFocal = a.toHasFocal;
        if (left < ZtNvInertia::kApproachEnd) {
            shown->camera = a.to;
            shown->focal = a.toFocal;
            shown->remainder = 0.0;
        } else {
            PoseAt(a, left, &shown->camera, &shown->focal);
            shown->remainder = a.log2Factor * left;
        }
        // The step is taken on the view the earlier steps end on.
        *vp->EditCamera() = a.to;
        SetFocal(vp, a.toHasFocal, a.toFocal);
    }
    shown->before = vp->GetCamera();
    FocalOf(*vp, &shown->beforeFocal);
}

bool ZtNvInertiaKit::CloseStep(ZtNvNavDriver* nav, ZtNvDriver* instance, double log2Factor,
                               const Shown& shown)
{
    ZtNvViewPoint* vp = shown.view;
    ZtNvNavDriver::WheelApproach& a = nav->wheelApproach;
    double resultFocal;
    const int resultHasFocal = FocalOf(*vp, &resultFocal);
    // A step refused or without effect adds nothing to go.
    const bool moved = vp->GetCamera() != shown.before || resultFocal != shown.beforeFocal;
    bool approaching = false;
    if (shown.continuing && !moved && shown.remainder == 0.0) {
        // An approach already at its end that the step adds nothing to: it
        // ends at its next time event.
        a.instance = nullptr;
    } else if (shown.continuing || moved) {
        a.instance = instance;
        a.to = vp->GetCamera();
        a.toFocal = resultFocal;
        a.toHasFocal = resultHasFocal;
        a.from = shown.camera;
        a.fromFocal = shown.focal;
        a.log2Factor = shown.remainder + (moved ? log2Factor : 0.0);
        a.start = shown.moment;
        // A step carried on after the half-life was set to 0 keeps the one
        // it started with.
        if (nav->inertia > 0.0) a.halfLife = nav->inertia;
        approaching = true;
    }
    // The view at the step's moment stays until the first time event.
    *vp->EditCamera() = shown.camera;
    SetFocal(vp, shown.hadFocal, shown.focal);
    nav->EndEditing(0);
    return approaching;
}

bool ZtNvInertiaKit::WheelApproachStep(ZtNvNavDriver* nav, const ZtNvDriver* instance, double time)
{
    ZtNvNavDriver::WheelApproach& a = nav->wheelApproach;
    if (!instance || a.instance != instance) return false;
    // A moment that is not known moves nothing; the approach goes on.
    if (!ZtNvDriverKit::IsFinite(time)) return true;
    const double left =
        ZtNvInertia::Left(ZtNvDriverKit::EventMoment(time).GetSeconds() - a.start, a.halfLife);
    ZtNvViewPoint* vp = nav->BeginEditing();
    ZtNvCamera* camera = vp->EditCamera();
    bool goesOn = true;
    if (left < ZtNvInertia::kApproachEnd) {
        // The end is the view of the steps taken at once, exactly.
        *camera = a.to;
        SetFocal(vp, a.toHasFocal, a.toFocal);
        a.instance = nullptr;
        goesOn = false;
    } else {
        double focal;
        PoseAt(a, left, camera, &focal);
        if (a.toHasFocal) vp->SetFocalDistance(focal);
    }
    nav->EndEditing(0);
    return goesOn;
}
