#include "ztutil/ZtUTime.h"

#include <chrono>

#include "ztutil/ZtUComponent.h"

namespace {

ZtUTime::Clock s_clock = &ZtUTime::SystemClock;
void* s_clockData = nullptr;
ZtUComponent s_component;

}  // namespace

double ZtUTime::SystemClock(void*)
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ZtUTime ZtUTime::GetTimeOfDay()
{
    return ZtUTime(s_clock(s_clockData));
}

ZtUTime ZtUTime::MakeTimeOfDay()
{
    return GetTimeOfDay();
}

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

void ZtUTime::Initialise()
{
    s_component.Initialise("ZtUTime", "kits/ztutil/ZtUTime");
}

void ZtUTime::Terminate()
{
    s_component.Terminate();
}

int ZtUTime::IsInitialised()
{
    return s_component.IsInitialised();
}
