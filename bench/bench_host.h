// What every host benchmark shares: a host set up as an application sets
// up one view (a navigator with the default bindings, a scene box, a
// view-changed callback, the time-event and driver-state callbacks, the
// engine's own clip-plane fitting), a clock that the host advances by one
// event interval before each event, and a smooth cursor path.
#ifndef ZTNAV_BENCH_BENCH_HOST_H
#define ZTNAV_BENCH_BENCH_HOST_H

#include <cstddef>

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUTime.h"

#include "bench_path.h"

namespace ztbench {

// Key codes the host passes for its four movement keys.
enum HostKey : unsigned short
{
    KEY_FORWARD = 'W',
    KEY_BACKWARD = 'S',
    KEY_LEFT = 'A',
    KEY_RIGHT = 'D'
};

// Seconds between two input events (a 120 Hz mouse) and between two timer
// calls of an animation (60 Hz).
constexpr double kEventInterval = 1.0 / 120.0;
constexpr double kTimerInterval = 1.0 / 60.0;

// One view of a host application.
class Host
{
public:
    // A navigator with the default bindings, the scene box centred at the
    // origin with edges `boxSize` long, `callbacks` view-changed callbacks,
    // the tool `tool` and a camera looking at the box from above and to the
    // side, framed by ViewAll.
    Host(ZtNvTool::Tool tool, double boxSize = 1.0, int callbacks = 1);
    ~Host();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Input events at the current clock; each first advances the clock by
    // one event interval (a timer call by one timer interval).
    void Press(const ZtLPos2f& pos, unsigned short button = 1)
    {
        clock += kEventInterval;
        nav.MouseDown(0, button, pos, 0.0);
    }
    void Drag(const ZtLPos2f& pos)
    {
        clock += kEventInterval;
        nav.MouseDrag(0, pos, 0.0);
    }
    void Release(const ZtLPos2f& pos, unsigned short button = 1)
    {
        clock += kEventInterval;
        nav.MouseUp(0, button, pos, 0.0);
    }
    void KeyDown(unsigned short key)
    {
        clock += kEventInterval;
        nav.KeyDown(0, key, 0.0);
    }
    void KeyRepeat()
    {
        clock += kEventInterval;
        nav.KeyDrag(0, 0.0);
    }
    void KeyUp(unsigned short key)
    {
        clock += kEventInterval;
        nav.KeyUp(0, key, 0.0);
    }
    void Wheel(const ZtLPos2f& pos, double delta)
    {
        clock += kEventInterval;
        nav.WheelDrag(0, pos, 0, delta, 0.0);
    }
    void Tick()
    {
        clock += kTimerInterval;
        nav.TimeEvent(0.0);
    }
    void TouchDown(unsigned int finger, const ZtLPos2f& pos)
    {
        clock += kEventInterval;
        nav.TouchDown(0, finger, pos, 0.0);
    }
    void TouchMove(unsigned int finger, const ZtLPos2f& pos)
    {
        clock += kEventInterval;
        nav.TouchMove(0, finger, pos, 0.0);
    }
    void TouchUp(unsigned int finger, const ZtLPos2f& pos)
    {
        clock += kEventInterval;
        nav.TouchUp(0, finger, pos, 0.0);
    }

    // The next point of the cursor path (cyclic).
    ZtLPos2f NextPathPoint()
    {
        const std::size_t i = pathIndex;
        pathIndex = (pathIndex + 1) % kPathSteps;
        return ZtLPos2f(path.x[i], path.y[i]);
    }

    ZtNvNavigator nav;
    double clock = 0.0;
    // What the callbacks saw: redraws a host would schedule, timer calls
    // it would arrange, driver starts and ends.
    unsigned long viewChanges = 0;
    unsigned long timeRequests = 0;
    unsigned long stateChanges = 0;

private:
    static double Clock(void* data) { return static_cast<Host*>(data)->clock; }
    static void OnViewChanged(ZtNvNavBase* engine, const ZtNvViewPoint& lastView, void* data);
    static void OnTimeRequest(void* data) { ++static_cast<Host*>(data)->timeRequests; }
    static void OnDriverState(ZtNvDriver*, ZtNvNavDriver*, void* data)
    {
        ++static_cast<Host*>(data)->stateChanges;
    }

    const CursorPath& path = Path();
    std::size_t pathIndex = 0;
};

}  // namespace ztbench

#endif
