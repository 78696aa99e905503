/*
 * Keeps one process-wide clock, a function and its data pointer, which SetClock replaces as a pair
 * and GetTimeOfDay calls for each reading.
 */
#include "ztutil/ZtUTime.h"

#include <chrono>

#include "ztutil/ZtUComponent.h"

namespace {

ZtUComponent s_component;

}  // namespace

// Both initialisers are constants, so the clock already works while other static objects are being
// constructed.
ZtUTime::Clock ZtUTime::s_clock = &ZtUTime::SystemClock;
void* ZtUTime::s_clockData = nullptr;

double ZtUTime::SystemClock(void*)
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ZtUTime ZtUTime::MakeTimeOfDay() { return GetTimeOfDay(); }

void ZtUTime::SetClock(Clock clock, void* data)
{
    if (clock) {
        s_clock = clock;
        s_clockData = data;
    } else {
        s_clock = &ZtUTime::SystemClock;
        s_clockData = nullptr;
    }
}

void ZtUTime::Initialise() { s_component.Initialise("ZtUTime", "kits/ztutil/ZtUTime"); }

void ZtUTime::Terminate() { s_component.Terminate(); }

int ZtUTime::IsInitialised() { return s_component.IsInitialised(); }
