// Shared fixture of the mouse-driver tests: a dispatcher with a replaceable
// clock, a time-event callback that only counts requests (the test delivers
// the time events itself), a view-changed counter and helpers to place the
// camera and to play a gesture on mouse button 1.
#ifndef ZTNAV_TESTS_MOUSEDRIVER_FIXTURE_H
#define ZTNAV_TESTS_MOUSEDRIVER_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUTime.h"

// Drives a navigation dispatcher by hand, so that each test decides both what the mouse does and
// what time it is. Press, Move, Release and Tick first store the time in `clock` and then pass the
// event to `nav`, which reads that time back through ReadClock. The callbacks installed by SetUp
// only raise counters, so no time event arrives unless a test calls Tick. A test binds a driver
// first, plays a gesture and then inspects Camera() or the counters.
class MouseDriverTest : public ::testing::Test
{
protected:
    // A derived fixture that overrides this must call it first, because prototypes are fetched and
    // the callbacks count only after it has run.
    void SetUp() override
    {
        ZtNvMouseDriver::Initialise();
        ZtUTime::SetClock(&ReadClock, this);
        nav.SetNavTimeEventCB(&OnTimeRequest, this);
        nav.AddViewChangedCB(&OnViewChanged, this);
    }

    void TearDown() override
    {
        // Ends a gesture a test left open while the clock still reads this fixture and before
        // Terminate; the clock must be reset because it holds a pointer to this object.
        nav.EndDriver(0.0);
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvMouseDriver::Terminate();
    }

    // Binds `driver` to mouse button 1 under `modifier` in the paradigm of
    // the current tool.
    void Bind(ZtNvDriver* driver, unsigned char modifier = 0)
    {
        // Press and Release use button 1 too. The entry covers one modifier value only, so a
        // gesture that changes modifier midway needs a Bind for each.
        nav.EditDriverTable(nav.GetDriverParadigm())
            ->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, modifier, 1, driver);
    }

    // A perspective camera at `eye` looking along -Z with +Y up, with the
    // given focal distance and speeds and world-up (0, 1, 0).
    void PlaceCamera(const ZtLPos3f& eye, double focal = 1.0, double linear = 1.0,
                     double angular = 1.0)
    {
        // One edit spans all the settings. The camera is replaced as a whole, so a rotation or
        // projection left by an earlier step of the test is dropped.
        ZtNvViewPoint* vp = nav.BeginEditing();
        ZtNvCamera camera;
        camera.SetPosition(eye);
        vp->SetCamera(camera);
        vp->SetFocalDistance(focal);
        vp->SetLinearSpeed(linear);
        vp->SetAngularSpeed(angular);
        vp->SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
        nav.EndEditing(0);
    }

    // Gesture events at clock time `at`, with the event `ago` seconds
    // before the call.
    void Press(double x, double y, double at, unsigned char modifier = 0, double ago = 0.0)
    {
        // The clock must be set before the call, since the event's time is counted back from it:
        // `at` 2.0 with `ago` 0.25 stands for an event at 1.75.
        clock = at;
        nav.MouseDown(modifier, 1, ZtLPos2f(x, y), ago);
    }
    void Move(double x, double y, double at, unsigned char modifier = 0, double ago = 0.0)
    {
        clock = at;
        nav.MouseDrag(modifier, ZtLPos2f(x, y), ago);
    }
    void Release(double x, double y, double at, unsigned char modifier = 0, double ago = 0.0)
    {
        clock = at;
        nav.MouseUp(modifier, 1, ZtLPos2f(x, y), ago);
    }
    void Tick(double at, double ago = 0.0)
    {
        clock = at;
        nav.TimeEvent(ago);
    }

    // Refers to the camera held by the view; copy it to compare with the state at the press later.
    const ZtNvCamera& Camera() const { return nav.GetViewPoint().GetCamera(); }

    ZtNvNavDriver nav;
    double clock = 0.0;
    int timeRequests = 0;
    // Runs on from SetUp and is not reset by PlaceCamera, so save it before a gesture to count
    // that gesture's changes alone.
    int viewChanges = 0;

private:
    static double ReadClock(void* data) { return static_cast<MouseDriverTest*>(data)->clock; }
    static void OnTimeRequest(void* data) { ++static_cast<MouseDriverTest*>(data)->timeRequests; }
    static void OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        ++static_cast<MouseDriverTest*>(data)->viewChanges;
    }
};

// Vector comparison with an absolute tolerance, reported by component.
inline ::testing::AssertionResult Near(const ZtLVec3f& actual, const ZtLVec3f& expected,
                                       double tolerance = 1e-9)
{
    // The limit is inclusive and holds per component, so points 1.7e-9 apart can pass at 1e-9. A
    // NaN component fails every comparison and is reported as a failure.
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ") within " << tolerance;
}

inline ::testing::AssertionResult Near(const ZtLPos3f& actual, const ZtLPos3f& expected,
                                       double tolerance = 1e-9)
{
    // The explicit conversions select the vector overload; passing the points on unchanged would
    // call this function again.
    return Near(ZtLVec3f(actual), ZtLVec3f(expected), tolerance);
}

// Every prototype of the registry with the style its class carries.
struct MousePrototype
{
    const char* name;
    // A function instead of a pointer, because the list can be built at test registration, before
    // SetUp has called Initialise.
    ZtNvDriver* (*get)();
    ZtNvDriver::Style style;
};

inline const std::vector<MousePrototype>& MousePrototypes()
{
    // Names must stay unique and alphanumeric, as they become test names. Styles do repeat:
    // PanWorldAbs and PanLocal both carry STYLE_PAN_LOCAL, so a style does not identify a
    // prototype.
    static const std::vector<MousePrototype> all = {
        {"Swivel", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetSwivelDriver()); },
         ZtNvDriver::STYLE_SWIVEL},
        {"SwivelWorld",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetSwivelWorldDriver()); },
         ZtNvDriver::STYLE_SWIVEL_WORLD},
        {"Walk", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetWalkDriver()); },
         ZtNvDriver::STYLE_WALK},
        {"Fly", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetFlyDriver()); },
         ZtNvDriver::STYLE_FLY},
        {"RollFly", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetRollFlyDriver()); },
         ZtNvDriver::STYLE_ROLL},
        {"PanWorld", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetPanWorldDriver()); },
         ZtNvDriver::STYLE_PAN_WORLD},
        {"PanWorldAbs",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetPanWorldAbsDriver()); },
         ZtNvDriver::STYLE_PAN_LOCAL},
        {"Examine", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetExamineDriver()); },
         ZtNvDriver::STYLE_EXAMINE},
        {"OrbitWorld",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetOrbitWorldDriver()); },
         ZtNvDriver::STYLE_ORBIT_WORLD},
        {"Turntable",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetTurntableDriver()); },
         ZtNvDriver::STYLE_TURNTABLE},
        {"PanLocal", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetPanLocalDriver()); },
         ZtNvDriver::STYLE_PAN_LOCAL},
        {"DollyLocal",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetDollyLocalDriver()); },
         ZtNvDriver::STYLE_DOLLY_LOCAL},
        {"RevDollyLocal",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetRevDollyLocalDriver()); },
         ZtNvDriver::STYLE_DOLLY_LOCAL},
        {"ZoomBox", [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetZoomBoxDriver()); },
         ZtNvDriver::STYLE_ZOOM_BOX},
        {"RollLocal",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetRollLocalDriver()); },
         ZtNvDriver::STYLE_ROLL},
        {"DollyToCursor",
         [] { return static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetDollyToCursorDriver()); },
         ZtNvDriver::STYLE_DOLLY_TO_CURSOR},
    };
    return all;
}

// Found by GoogleTest through the argument's namespace, so failures show the name instead of raw
// bytes.
inline void PrintTo(const MousePrototype& p, std::ostream* os) { *os << p.name; }

#endif
