/// \file
/// Plumbing shared by the library's input drivers: the moment of an event,
/// the timing step of held gestures, the faster gear and the registries'
/// prototypes. Part of the library's own sources, never installed. A
/// host's own driver does the same through the public clock (ZtUTime) and
/// the navigator's modifier mask.
#ifndef ZTNAV_INTERNAL_ZTNVDRIVERKIT_H
#define ZTNAV_INTERNAL_ZTNVDRIVERKIT_H

#include <cmath>
#include <new>

#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/internal/ZtNvNumbers.h"
#include "ztutil/ZtUTime.h"

namespace ZtNvDriverKit {

using ZtNvNumbers::IsFinite;
using ZtNvNumbers::kPi;

// ---------------------------------------------------------------------------
// Event moments and the timing step
// ---------------------------------------------------------------------------

/// The moment of an event whose time argument says how many seconds before
/// now it happened (the kit clock's time of day minus the argument).
inline ZtUTime EventMoment(double time) { return ZtUTime::GetTimeOfDay() - time; }

/// The moment of a press: a press without a usable time stamp is taken as
/// happening now, so the gesture still has a starting moment for its first
/// step.
inline ZtUTime PressMoment(double time) { return EventMoment(std::isfinite(time) ? time : 0.0); }

/// Seconds from *last to the moment of the event `time` seconds old, which
/// becomes *last. Read after the step's motion where the step measures its
/// duration afterwards: the clock is read here.
inline double Advance(ZtUTime* last, double time)
{
    const ZtUTime now = EventMoment(time);
    const double dt = now - *last;
    *last = now;
    return dt;
}

/// One step of a held gesture (a drag, a key repeat, a time event while held)
/// at an event `time` seconds old: `move(dt)` for the seconds since the last
/// event that counted when they are positive. An event older than the
/// previous one moves nothing but still becomes the reference for the next
/// step; an event that is not `usable` (a time or position that is not
/// finite) changes nothing. The caller then asks for the next time event, so
/// that the motion stays alive while the button or key is held, even after
/// an event that was ignored.
template <class Move>
inline void HeldStep(ZtUTime* last, double time, bool usable, Move move)
{
    if (!usable) return;
    const double dt = Advance(last, time);
    if (dt > 0.0) move(dt);
}

/// The last step at the release, after the caller has withdrawn its time
/// event: `move(dt)` for the positive seconds since the last event that
/// counted; the reference stays (the gesture is over).
template <class Move>
inline void ReleaseStep(const ZtUTime& last, double time, bool usable, Move move)
{
    if (!usable) return;
    const double dt = EventMoment(time) - last;
    if (dt > 0.0) move(dt);
}

// ---------------------------------------------------------------------------
// The faster gear
// ---------------------------------------------------------------------------

/// Every library driver goes two and a half times faster while bit 0 of the
/// modifier mask is held (the turning terms of the fly drivers excepted).
constexpr double kFasterGear = 2.5;

/// `v` (a step's seconds, a wheel amount) in the gear of the navigator's
/// current modifier mask.
inline double Geared(const ZtNvNavDriver* nav, double v)
{
    return (nav->GetModifier() & 1) ? v * kFasterGear : v;
}

// ---------------------------------------------------------------------------
// Registries
// ---------------------------------------------------------------------------

/// A registry getter's prototype: created by `make` (a lambda written in the
/// getter, returning a new driver) on the getter's first call, and the same
/// pointer on every later one. Never deleted (binding tables point at it).
///
/// The pointer lives in a function-local static of this template, and every
/// lambda has a type of its own, so every getter has its own static. C++
/// runs the initialisation of such a static exactly once, also when several
/// threads make the first call at the same time (the navigators of separate
/// views registering their drivers at once): the others wait until the one
/// that creates the prototype is done, so every caller gets the one
/// prototype, fully constructed, and later calls only read it. When memory
/// runs out the initialisation does not complete: the getter returns null,
/// and its next call tries again.
template <class Make>
inline auto Prototype(Make make) -> decltype(make())
{
    try {
        static const auto prototype = make();
        return prototype;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace ZtNvDriverKit

#endif
