// The smallest complete host of a navigator, without a window: it plays a
// few seconds of made-up input (a drag that spins the view, a held key, a
// wheel step) on a clock of its own and prints the camera as it goes. Every
// step a real viewer takes is here, in the order it takes them.
#include <cstdio>

#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ztnav.h"

namespace {

// The host's state: its clock, and what the navigator asked of it.
struct Host
{
    double now = 0.0;              // seconds, the clock the library reads
    bool timeEventWanted = false;  // the navigator wants one TimeEvent soon
    int redraws = 0;               // view changes a real host would draw
};

double Clock(void* data) { return static_cast<Host*>(data)->now; }

// A real host arranges a TimeEvent on its next frame.
void WantTimeEvent(void* data) { static_cast<Host*>(data)->timeEventWanted = true; }

// A real host redraws here (or marks the window for redrawing).
void ViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    ++static_cast<Host*>(data)->redraws;
}

void DriverState(ZtNvDriver* driver, ZtNvNavDriver* nav, void*)
{
    const char* state[] = {"none", "active", "animating"};
    std::printf("  driver %s: %s\n", driver ? "set" : "ended", state[nav->GetDriverState()]);
}

// The scene seen at a screen point: a real host reads its depth buffer. This
// one's scene is a ball of radius 2 round the origin, so it answers the
// distance to the ball's front.
double Distance(const ZtNvNavBase* nav, ZtNvNavBase::DistanceType, const ZtLBox2f&, void*)
{
    return nav->GetViewPoint().GetCamera().GetPosition().GetVec().Length() - 2.0;
}

void Print(const char* what, const ZtNvNavigator& nav)
{
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    const ZtLVec3f d = c.ViewDir();
    std::printf("%-28s eye (%6.2f %6.2f %6.2f)  looking (%5.2f %5.2f %5.2f)\n", what,
                c.GetPosition().x, c.GetPosition().y, c.GetPosition().z, d.x, d.y, d.z);
}

// One frame of a real host: time passes, the wanted time event is given.
void Frame(Host& host, ZtNvNavigator& nav)
{
    host.now += 1.0 / 60.0;
    if (host.timeEventWanted) {
        host.timeEventWanted = false;  // cleared first: the driver may ask again
        nav.TimeEvent(0.0);
    }
}

}  // namespace

int main()
{
    Host host;
    ZtUTime::SetClock(&Clock, &host);  // events are timed on the host's clock
    ZtNvNavigator::Initialise();
    {
        ZtNvNavigator nav;
        const unsigned short W = 'W', S = 'S', A = 'A', D = 'D';
        nav.RegisterDrivers(W, S, A, D);                       // the default bindings of every tool
        nav.SetAndCalcDefault(ZtLBox3f(-2, -2, -2, 2, 2, 2));  // scene box: clip planes, speeds
        nav.AddViewChangedCB(&ViewChanged, &host);
        nav.SetNavTimeEventCB(&WantTimeEvent, &host);
        nav.SetDriverStateCB(&DriverState, nullptr);
        nav.SetDistanceCB(&Distance, nullptr);

        // A first view: a camera 10 units out, looking at the scene.
        ZtNvViewPoint start;
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(0, 0, 10));
        camera.SetAspectRatio(4.0 / 3.0);  // the window's width / height
        start.SetCamera(camera);
        start.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav.SetViewPoint(start);
        Print("start", nav);

        // Examine: button 1 dragged to the right and let go while moving.
        // Positions are fractions of the view, (0, 0) lower left, y up.
        std::printf("drag with button 1, released while moving:\n");
        nav.MouseDown(0, 1, ZtLPos2f(0.40, 0.5), 0.0);
        for (int i = 1; i <= 10; ++i) {
            Frame(host, nav);
            nav.MouseDrag(0, ZtLPos2f(0.40 + 0.02 * i, 0.5), 0.0);
        }
        nav.MouseUp(0, 1, ZtLPos2f(0.60, 0.5), 0.0);
        Print("released", nav);
        for (int i = 0; i < 60; ++i) Frame(host, nav);  // a second of spin
        Print("after a second of spin", nav);
        nav.StopAnimation();

        // Walk: key W held for one second (time events move the camera).
        nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
        std::printf("key W held for a second:\n");
        nav.KeyDown(0, W, 0.0);
        for (int i = 0; i < 60; ++i) Frame(host, nav);
        nav.KeyUp(0, W, 0.0);
        Print("after walking", nav);

        // Examine again: one wheel step towards the scene.
        nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 0.25, 0.0);
        Print("after a wheel step", nav);
        std::printf("%d view changes to draw\n", host.redraws);
    }
    ZtNvNavigator::Terminate();
    ZtUTime::SetClock(nullptr, nullptr);
    return 0;
}
