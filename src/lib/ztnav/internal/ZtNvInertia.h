/// \file
/// The motion that goes on after a gesture while the navigator has a
/// half-life (ZtNvNavDriver::SetInertia): the decay shared by the orbit
/// spin, the pan glide and the wheel approach, and the wheel approach
/// itself. Part of the library's own sources, never installed.
#ifndef ZTNAV_INTERNAL_ZTNVINERTIA_H
#define ZTNAV_INTERNAL_ZTNVINERTIA_H

#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvNavDriver.h"

namespace ZtNvInertia {

/// ln 2.
constexpr double kLn2 = 0.693147180559945309417232121458176568;

/// The spin and the glide end at the first time event at which their rate
/// is below this share of the rate at the release.
constexpr double kRateEnd = 0.01;

/// The wheel approach ends at the first time event at which its remaining
/// logarithm of the zoom factor is below this share of the one left at its
/// latest step.
constexpr double kApproachEnd = 1e-3;

/// The share of the starting rate left `s` seconds after the start with the
/// half-life `h` > 0: 2^(-s/h), and 1 before the start.
inline double Left(double s, double h) { return s > 0.0 ? std::exp2(-s / h) : 1.0; }

/// How many seconds at the starting rate give the distance that the
/// decaying motion covers until only the share `left` of its rate is left:
/// the integral of 2^(-t/h) from the start, h / ln 2 x (1 - left).
inline double Reach(double left, double h) { return (1.0 - left) * (h / kLn2); }

}  // namespace ZtNvInertia

/// The wheel approach: instead of setting the view of a zoom step at once,
/// the wheel drivers that approach it let the navigator run the step on the
/// view the earlier steps end on, keep its result and go there over time,
/// the base-2 logarithm of the factor still to go halving every half-life.
/// Its state lives in the navigator (ZtNvNavDriver::wheelApproach).
struct ZtNvInertiaKit
{
    /// One wheel step of `instance`. `step()` is the step taken at once, its
    /// own edit cycles and refusal rules included. Without an approach (see
    /// WheelApproachWanted) it simply runs. With one it runs on the view that
    /// the earlier steps of the approach end on (the current view for a
    /// first step), inside an edit cycle that then sets the view the
    /// approach has at the step's moment (the current view for a first
    /// step), from which the new approach starts. `log2Factor` is the base-2
    /// logarithm of the step's zoom factor. True when there is a view to
    /// approach: the caller asks for a time event.
    template <class Step>
    static bool WheelStep(ZtNvNavDriver* nav, ZtNvDriver* instance, double log2Factor, double time,
                          Step step)
    {
        if (!WheelApproachWanted(nav, instance)) {
            step();
            return false;
        }
        Shown shown;
        // One moment for the whole step: where the approach is and where the
        // new one starts.
        shown.moment = EventSeconds(time);
        OpenStep(nav, instance, &shown);
        step();
        return CloseStep(nav, instance, log2Factor, shown);
    }

    /// The view of the approach of `instance` at the moment of a time event
    /// `time` seconds old. True while it goes on (the caller asks for the
    /// next time event); false when it has ended on the view of the steps,
    /// or when `instance` is not approaching.
    static bool WheelApproachStep(ZtNvNavDriver* nav, const ZtNvDriver* instance, double time);

private:
    /// Whether the wheel step of `instance` approaches its view: it is
    /// already approaching, or the navigator has a half-life, a time-event
    /// function and animation enabled for the paradigm.
    static bool WheelApproachWanted(const ZtNvNavDriver* nav, const ZtNvDriver* instance);

    // The view at the moment of a step, where the new approach starts, and
    // the view the step is taken on.
    struct Shown
    {
        ZtNvViewPoint* view = nullptr;
        ZtNvCamera camera;
        double focal = 0.0;
        int hadFocal = 0;
        ZtNvCamera before;
        double beforeFocal = 0.0;
        int continuing = 0;
        double remainder = 0.0;
        double moment = 0.0;
    };
    // The moment of an event `time` seconds old, in the clock's seconds.
    static double EventSeconds(double time);
    static void OpenStep(ZtNvNavDriver* nav, const ZtNvDriver* instance, Shown* shown);
    // The view of the approach `a` when the share `left` of its logarithm is
    // left: its camera and focal distance.
    static void PoseAt(const ZtNvNavDriver::WheelApproach& a, double left, ZtNvCamera* camera,
                       double* focal);
    static bool CloseStep(ZtNvNavDriver* nav, ZtNvDriver* instance, double log2Factor,
                          const Shown& shown);
};

#endif
