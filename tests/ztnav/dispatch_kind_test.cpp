// A driver bound under a gesture whose operations its class does not have
// acts as unbound, however often drivers of its class have run before
// under the right gesture: the dispatcher remembers the class it checked
// last, and that memory must be per kind of gesture.
#include <gtest/gtest.h>

#include "ztlinear/ztlinear.h"
#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvWheelDriver.h"

namespace {

using Nav = ZtNvNavDriver;

class DispatchKindTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZtNvNavigator::Initialise(); }
    static void TearDownTestSuite() { ZtNvNavigator::Terminate(); }

    void SetUp() override { nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE); }

    void BindEverywhere(ZtNvDriver* driver)
    {
        ZtNvDriverTable* table = nav.EditDriverTable(nav.GetDriverParadigm());
        table->SetDriver(Nav::DRIVER_MOUSE, 0, 1, driver);
        table->SetDriver(Nav::DRIVER_KEY, 0, 'W', driver);
        table->SetDriver(Nav::DRIVER_WHEEL, 0, 0, driver);
    }

    // Starts the gesture of `type`, returns whether a driver became
    // current, and ends it again.
    bool Starts(Nav::DriverType type)
    {
        const ZtLPos2f pos(0.5, 0.5);
        bool started = false;
        switch (type) {
        case Nav::DRIVER_MOUSE:
            nav.MouseDown(0, 1, pos, 0.0);
            started = nav.GetCurrentDriver() != nullptr;
            nav.MouseUp(0, 1, pos, 0.0);
            break;
        case Nav::DRIVER_KEY:
            nav.KeyDown(0, 'W', 0.0);
            started = nav.GetCurrentDriver() != nullptr;
            nav.KeyUp(0, 'W', 0.0);
            break;
        default:
            // A wheel step starts and ends within the call; the driver-state
            // callback sees it start.
            nav.SetDriverStateCB(&CountStarts, &wheelStarts);
            const int before = wheelStarts;
            nav.WheelDrag(0, pos, 0, 1.0, 0.0);
            started = wheelStarts > before;
            nav.SetDriverStateCB(nullptr, nullptr);
            break;
        }
        nav.EndDriver(0.0);
        return started;
    }

    static void CountStarts(ZtNvDriver* driver, ZtNvNavDriver*, void* data)
    {
        if (driver) ++*static_cast<int*>(data);
    }

    ZtNvNavigator nav;
    int wheelStarts = 0;
};

TEST_F(DispatchKindTest, OnlyTheGestureOfTheDriversKindStartsIt)
{
    struct Step
    {
        const char* driver;
        ZtNvDriver* prototype;
        Nav::DriverType gesture;
        bool starts;
    };
    ZtNvDriver* key = ZtNvKeyDriver::GetDollyLocalForwardDriver();
    ZtNvDriver* mouse = ZtNvMouseDriver::GetExamineDriver();
    ZtNvDriver* wheel = ZtNvWheelDriver::GetRevDollyLocalDriver();
    // Each driver first runs under its own gesture, then is offered to the
    // other two, then runs under its own again.
    const Step steps[] = {
        {"key", key, Nav::DRIVER_KEY, true},        {"key", key, Nav::DRIVER_MOUSE, false},
        {"key", key, Nav::DRIVER_WHEEL, false},     {"key", key, Nav::DRIVER_KEY, true},
        {"mouse", mouse, Nav::DRIVER_MOUSE, true},  {"mouse", mouse, Nav::DRIVER_KEY, false},
        {"mouse", mouse, Nav::DRIVER_WHEEL, false}, {"mouse", mouse, Nav::DRIVER_MOUSE, true},
        {"wheel", wheel, Nav::DRIVER_WHEEL, true},  {"wheel", wheel, Nav::DRIVER_MOUSE, false},
        {"wheel", wheel, Nav::DRIVER_KEY, false},   {"wheel", wheel, Nav::DRIVER_WHEEL, true},
    };
    for (const Step& step : steps) {
        BindEverywhere(step.prototype);
        EXPECT_EQ(Starts(step.gesture), step.starts)
            << step.driver << " driver under gesture " << step.gesture;
    }
}

}  // namespace
