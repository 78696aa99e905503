// The engine's tentative steps, as the three drivers that refuse a step
// after moving the view use them: the mouse dolly and the wheel zoom that
// would lose the scene, and the orbit-world step that would turn the camera
// upside down. One table: each driver, with the refused step opening the
// outermost edit cycle or running inside a cycle the host holds open, from
// a view that holds a focal distance or none. A refused step leaves the
// camera and the focal distance exactly as they were (bit patterns), and the
// host's own change in its cycle stays; an accepted step moves the view.
#include "mousedriver_fixture.h"

#include <string>

#include "double_bits.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvWheelDriver.h"

using ztnav_test::Bits;

namespace {

enum Driver
{
    MOUSE_DOLLY,
    WHEEL_ZOOM,
    ORBIT_WORLD_FLIP
};

struct StepCase
{
    const char* name;
    Driver driver;
    bool hostCycle;  // the host holds an edit cycle open around the steps
    bool focalHeld;  // the view holds a focal distance before the refused step
};

const StepCase kCases[] = {
    {"MouseDollyOutermost", MOUSE_DOLLY, false, true},
    {"MouseDollyOutermostWithoutFocus", MOUSE_DOLLY, false, false},
    {"MouseDollyInHostCycle", MOUSE_DOLLY, true, true},
    {"MouseDollyInHostCycleWithoutFocus", MOUSE_DOLLY, true, false},
    {"WheelZoomOutermost", WHEEL_ZOOM, false, true},
    {"WheelZoomOutermostWithoutFocus", WHEEL_ZOOM, false, false},
    {"WheelZoomInHostCycle", WHEEL_ZOOM, true, true},
    {"WheelZoomInHostCycleWithoutFocus", WHEEL_ZOOM, true, false},
    {"OrbitWorldFlipOutermost", ORBIT_WORLD_FLIP, false, true},
    {"OrbitWorldFlipOutermostWithoutFocus", ORBIT_WORLD_FLIP, false, false},
    {"OrbitWorldFlipInHostCycle", ORBIT_WORLD_FLIP, true, true},
    {"OrbitWorldFlipInHostCycleWithoutFocus", ORBIT_WORLD_FLIP, true, false},
};

// Every field of a camera, bit for bit.
::testing::AssertionResult SameCameraBits(const ZtNvCamera& a, const ZtNvCamera& b)
{
    const ZtLPos3f& pa = a.GetPosition();
    const ZtLPos3f& pb = b.GetPosition();
    const double* qa = a.GetRotation().GetValue();
    const double* qb = b.GetRotation().GetValue();
    const double fieldsA[] = {pa.x,
                              pa.y,
                              pa.z,
                              qa[0],
                              qa[1],
                              qa[2],
                              qa[3],
                              a.GetAspectRatio(),
                              a.GetHeightField(),
                              a.GetNear(),
                              a.GetFar()};
    const double fieldsB[] = {pb.x,
                              pb.y,
                              pb.z,
                              qb[0],
                              qb[1],
                              qb[2],
                              qb[3],
                              b.GetAspectRatio(),
                              b.GetHeightField(),
                              b.GetNear(),
                              b.GetFar()};
    static const char* const names[] = {
        "x", "y", "z", "qx", "qy", "qz", "qw", "aspect", "height field", "near", "far"};
    for (int i = 0; i < 11; ++i)
        if (Bits(fieldsA[i]) != Bits(fieldsB[i]))
            return ::testing::AssertionFailure()
                   << names[i] << " " << fieldsA[i] << " vs " << fieldsB[i];
    if (a.GetProjection() != b.GetProjection())
        return ::testing::AssertionFailure() << "projection";
    return ::testing::AssertionSuccess();
}

class TentativeStep : public MouseDriverTest, public ::testing::WithParamInterface<StepCase>
{
protected:
    // A box of side 2 at the origin seen from (0, 0, 5) with focal distance
    // 5, the driver of the case bound.
    void SetUp() override
    {
        MouseDriverTest::SetUp();
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
        ZtNvDriverTable* table = nav.EditDriverTable(nav.GetDriverParadigm());
        switch (GetParam().driver) {
        case MOUSE_DOLLY:
            table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1,
                             ZtNvMouseDriver::GetDollyLocalDriver());
            break;
        case WHEEL_ZOOM:
            table->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0,
                             ZtNvWheelDriver::GetRevDollyLocalDriver());
            break;
        case ORBIT_WORLD_FLIP:
            table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1,
                             ZtNvMouseDriver::GetOrbitWorldDriver());
            break;
        }
    }

    void Wheel(double delta) { nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, delta, 0.0); }

    // A step the driver keeps: the dolly to twice the press distance, the
    // zoom to half the distance, an orbit of about 49 degrees over the top.
    void AcceptedStep()
    {
        switch (GetParam().driver) {
        case MOUSE_DOLLY: Move(0.5, 0.75, 1.0); break;
        case WHEEL_ZOOM: Wheel(0.5); break;
        case ORBIT_WORLD_FLIP: Move(0.5, 0.8, 1.0); break;
        }
    }

    // A step the driver refuses: the dolly to 256 times the press distance
    // and the zoom to 256 times the distance (the box then covers about a
    // hundred-thousandth of the view), an orbit of another 48 degrees past
    // the vertical.
    void RefusedStep()
    {
        switch (GetParam().driver) {
        case MOUSE_DOLLY: Move(0.5, 2.5, 2.0); break;
        case WHEEL_ZOOM: Wheel(-4.0); break;
        case ORBIT_WORLD_FLIP: Move(0.5, 0.99, 2.0); break;
        }
    }
};

TEST_P(TentativeStep, RefusedStepLeavesExactlyThePriorCameraAndFocalDistance)
{
    const StepCase& c = GetParam();
    const bool gesture = c.driver != WHEEL_ZOOM;
    if (gesture) Press(0.5, 0.5, 0.0);
    if (c.hostCycle) nav.BeginEditing()->SetLinearSpeed(7.0);

    const ZtNvCamera atStart = Camera();
    AcceptedStep();
    EXPECT_FALSE(SameCameraBits(Camera(), atStart)) << "the accepted step did not move";

    if (!c.focalHeld) {
        // Inside the host's cycle, or in a cycle of its own.
        nav.BeginEditing()->RemovePart(ZtNvViewPoint::PART_FOCAL_DISTANCE);
        nav.EndEditing(0);
        if (c.hostCycle) {
            ASSERT_TRUE(nav.IsEditing());
        }
    }
    const ZtNvViewPoint prior = nav.GetViewPoint();
    const int changes = viewChanges;

    RefusedStep();

    const ZtNvViewPoint& now = nav.GetViewPoint();
    EXPECT_TRUE(SameCameraBits(now.GetCamera(), prior.GetCamera()));
    EXPECT_EQ(prior.GetParts(), now.GetParts());
    if (c.focalHeld)
        EXPECT_EQ(Bits(prior.GetFocalDistance()), Bits(now.GetFocalDistance()));
    else
        EXPECT_FALSE(now.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
    if (c.hostCycle) {
        EXPECT_EQ(7.0, now.GetLinearSpeed());
        ASSERT_TRUE(nav.IsEditing());
        nav.EndEditing(0);
        EXPECT_EQ(7.0, nav.GetViewPoint().GetLinearSpeed());
    } else {
        // Nothing changed, so nobody is told.
        EXPECT_EQ(changes, viewChanges);
        EXPECT_TRUE(now == prior);
    }
    if (gesture) Release(0.5, 0.5, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Table, TentativeStep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

// A step that opens the outermost cycle is taken back with the whole view,
// not only the camera and the focal distance: here a host's clip-plane hook
// raises the linear speed at every fit, so the refused step's own fit is
// undone with it and only the fit of the closing cycle stays. Inside a
// host's cycle the hook's change, like the host's own, is kept.
TEST(TentativeStepWholeView, RefusedOutermostStepTakesBackEverythingItsCycleChanged)
{
    struct Run
    {
        const char* name;
        bool wheel;
        bool hostCycle;
        double speedAfter;  // starting from 1: one raise per fit that stays
    } runs[] = {
        {"mouse dolly outermost", false, false, 2.0},
        {"mouse dolly in a host cycle", false, true, 3.0},
        {"wheel zoom outermost", true, false, 2.0},
        {"wheel zoom in a host cycle", true, true, 3.0},
    };
    ZtNvNavigator::Initialise();
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        ZtNvNavDriver nav;
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        ZtNvViewPoint* vp = nav.BeginEditing();
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(0, 0, 5));
        vp->SetCamera(camera);
        vp->SetFocalDistance(5.0);
        vp->SetLinearSpeed(1.0);
        nav.EndEditing(0);
        ZtNvDriverTable* table = nav.EditDriverTable(nav.GetDriverParadigm());
        table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1, ZtNvMouseDriver::GetDollyLocalDriver());
        table->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0,
                         ZtNvWheelDriver::GetRevDollyLocalDriver());
        if (!r.wheel) nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
        nav.SetAdjustClipPlanesCB([](const ZtNvNavBase*, ZtNvViewPoint* view,
                                     void*) { view->SetLinearSpeed(view->GetLinearSpeed() + 1.0); },
                                  nullptr);
        if (r.hostCycle) nav.BeginEditing();
        if (r.wheel)
            nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, -4.0, 0.0);
        else
            nav.MouseDrag(0, ZtLPos2f(0.5, 2.5), 0.0);
        if (r.hostCycle) nav.EndEditing(0);
        EXPECT_EQ(r.speedAfter, nav.GetViewPoint().GetLinearSpeed());
        EXPECT_TRUE(Near(nav.GetViewPoint().GetCamera().GetPosition(), ZtLPos3f(0, 0, 5), 0.0));
        nav.SetAdjustClipPlanesCB(nullptr, nullptr);
        nav.EndDriver(0.0);
    }
    ZtNvNavigator::Terminate();
}

// A host's own driver reaches the same door: a wheel driver that moves the
// eye back by the wheel amount and keeps the step only while the scene stays
// visible, written with EditScope, MarkStep, EndStep and SceneStaysVisible.
class HostBackOffDriver : public ZtNvBaseWheelDriver
{
public:
    HostBackOffDriver()
        : ZtNvBaseWheelDriver(STYLE_DOLLY_LOCAL)
    {
    }
    ZtNvDriver* Clone() override { return new HostBackOffDriver(); }
    void WheelDrag(ZtNvNavDriver* nav, const ZtLPos2f&, double delta, double) override
    {
        MarkStep(nav);
        EditScope edit(nav);
        ZtNvCamera* camera = edit.View()->EditCamera();
        camera->SetPosition(camera->GetPosition() + ZtLVec3f(0.0, 0.0, delta));
        EndStep(nav, SceneStaysVisible(nav, *camera));
    }
};

TEST(TentativeStepHostDriver, HostDriverKeepsOrTakesBackItsStepThroughTheDoor)
{
    ZtNvNavigator::Initialise();
    for (int hostCycle = 0; hostCycle <= 1; ++hostCycle) {
        SCOPED_TRACE(hostCycle ? "inside a host cycle" : "outermost");
        ZtNvNavDriver nav;
        HostBackOffDriver prototype;
        nav.EditDriverTable(nav.GetDriverParadigm())
            ->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0, &prototype);
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        ZtNvViewPoint* vp = nav.BeginEditing();
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(0, 0, 5));
        vp->SetCamera(camera);
        nav.EndEditing(0);
        if (hostCycle) nav.BeginEditing()->SetAngularSpeed(3.0);

        nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 2.0, 0.0);  // 7 away: kept
        const ZtNvCamera kept = nav.GetViewPoint().GetCamera();
        EXPECT_TRUE(Near(kept.GetPosition(), ZtLPos3f(0, 0, 7), 0.0));
        nav.WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 1000.0, 0.0);  // the box all but vanishes
        EXPECT_TRUE(SameCameraBits(nav.GetViewPoint().GetCamera(), kept));
        if (hostCycle) {
            EXPECT_EQ(3.0, nav.GetViewPoint().GetAngularSpeed());
            nav.EndEditing(0);
        }
        nav.EditDriverTable(nav.GetDriverParadigm())
            ->SetDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 0, nullptr);
    }
    ZtNvNavigator::Terminate();
}

}  // namespace
