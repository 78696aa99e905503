// Shared fixture of the key-driver, wheel-driver and navigator tests: a
// navigator brought up as a host would, a clock the test sets, a
// time-event callback that only counts requests (the test delivers the time
// events itself), counters of view changes and driver starts, and a
// capture of the posted diagnostics.
#ifndef ZTNAV_TESTS_NAVIGATOR_FIXTURE_H
#define ZTNAV_TESTS_NAVIGATOR_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ztlinear/ztlinear.h"
#include "ztlinear_test_util.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvWheelDriver.h"
#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUTime.h"

namespace navtest {

using ztltest::kPi;

// Key codes the tests register, as a host would pass them.
const unsigned short kForward = 0x26;
const unsigned short kBackward = 0x28;
const unsigned short kLeft = 0x25;
const unsigned short kRight = 0x27;

// A view with a perspective camera at `eye` looking along `dir` (up
// reference +Y), then rolled by `roll` radians about the view direction,
// with a focal distance, both speeds and the world-up vector (0, 1, 0).
inline ZtNvViewPoint MakeView(const ZtLPos3f& eye, const ZtLVec3f& dir, double roll = 0.0,
                              double focal = 5.0, double linear = 0.5, double angular = 0.2)
{
    ZtNvCamera camera;
    camera.SetPosition(eye);
    camera.Align(dir, ZtLVec3f(0.0, 1.0, 0.0));
    if (roll != 0.0) *camera.EditRotation() *= ZtLRotation3f(camera.ViewDir(), roll);
    ZtNvViewPoint vp;
    vp.SetCamera(camera);
    vp.SetFocalDistance(focal);
    vp.SetLinearSpeed(linear);
    vp.SetAngularSpeed(angular);
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 1.0, 0.0));
    return vp;
}

// The same camera pose, focal distance and part set, within `tol`.
inline ::testing::AssertionResult SameView(const ZtNvViewPoint& a, const ZtNvViewPoint& b,
                                           double tol = 1e-12)
{
    const ZtNvCamera& ca = a.GetCamera();
    const ZtNvCamera& cb = b.GetCamera();
    ::testing::AssertionResult pos = ztltest::PosNear(ca.GetPosition(), cb.GetPosition(), tol);
    if (!pos) return ::testing::AssertionFailure() << "position " << pos.message();
    ::testing::AssertionResult rot = ztltest::SameTurn(ca.GetRotation(), cb.GetRotation(), tol);
    if (!rot) return ::testing::AssertionFailure() << "rotation " << rot.message();
    if (!(std::fabs(ca.GetHeightField() - cb.GetHeightField()) <= tol))
        return ::testing::AssertionFailure()
               << "height field " << ca.GetHeightField() << " vs " << cb.GetHeightField();
    if (a.GetParts() != b.GetParts())
        return ::testing::AssertionFailure() << "parts " << a.GetParts() << " vs " << b.GetParts();
    if (a.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) &&
        !(std::fabs(a.GetFocalDistance() - b.GetFocalDistance()) <= tol))
        return ::testing::AssertionFailure()
               << "focal distance " << a.GetFocalDistance() << " vs " << b.GetFocalDistance();
    return ::testing::AssertionSuccess();
}

struct Posted
{
    int severity;
    std::string component;
    std::string message;
};

class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        ZtUTime::SetClock(&ReadClock, this);
        ZtUError::SetHandler(&Capture, this);
        nav.SetNavTimeEventCB(&OnTimeRequest, this);
        nav.SetDriverStateCB(&OnDriverState, this);
        nav.AddViewChangedCB(&OnViewChanged, this);
    }

    void TearDown() override
    {
        nav.EndDriver(0.0);
        ZtUError::SetHandler(nullptr, nullptr);
        ZtUTime::SetClock(nullptr, nullptr);
        ZtNvNavigator::Terminate();
    }

    // Puts `vp` (completed from the navigator's defaults) into `n` with the
    // scene box `box` and the tool `tool`.
    static void Prepare(ZtNvNavigator* n, const ZtNvViewPoint& vp, ZtNvTool::Tool tool,
                        const ZtLBox3f& box = ZtLBox3f(-1, -1, -1, 1, 1, 1))
    {
        n->SetAndCalcDefault(box);
        n->SetViewPoint(vp);
        n->SetTool(tool);
    }

    void Key(unsigned short key, double at, unsigned char modifier = 0, double ago = 0.0)
    {
        clock = at;
        nav.KeyDown(modifier, key, ago);
    }
    void Repeat(double at, unsigned char modifier = 0, double ago = 0.0)
    {
        clock = at;
        nav.KeyDrag(modifier, ago);
    }
    void Release(unsigned short key, double at, unsigned char modifier = 0, double ago = 0.0)
    {
        clock = at;
        nav.KeyUp(modifier, key, ago);
    }
    void Tick(double at, double ago = 0.0)
    {
        clock = at;
        nav.TimeEvent(ago);
    }
    void Wheel(double delta, unsigned char modifier = 0, double ago = 0.0)
    {
        nav.WheelDrag(modifier, ZtLPos2f(0.5, 0.5), 0, delta, ago);
    }

    int CountPosted(const std::string& message) const
    {
        int n = 0;
        for (const Posted& p : posted)
            if (p.message == message) ++n;
        return n;
    }

    ZtNvNavigator nav;
    double clock = 100.0;
    int timeRequests = 0;
    int viewChanges = 0;
    int driverStarts = 0;
    std::vector<Posted> posted;

private:
    static double ReadClock(void* data) { return static_cast<NavigatorTest*>(data)->clock; }
    static void OnTimeRequest(void* data) { ++static_cast<NavigatorTest*>(data)->timeRequests; }
    static void OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
    {
        ++static_cast<NavigatorTest*>(data)->viewChanges;
    }
    static void OnDriverState(ZtNvDriver* driver, ZtNvNavDriver* n, void* data)
    {
        if (driver && n->GetDriverState() == ZtNvNavDriver::STATE_ACTIVE)
            ++static_cast<NavigatorTest*>(data)->driverStarts;
    }
    static void Capture(ZtUSysError::Severity severity, const ZtUComponent* component,
                        const char* message, void* data)
    {
        static_cast<NavigatorTest*>(data)->posted.push_back(
            Posted{static_cast<int>(severity), component ? component->GetName() : "", message});
    }
};

}  // namespace navtest

#endif
