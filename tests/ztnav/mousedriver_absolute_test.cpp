// Absolute mouse drivers and the zoom box, end to end through the
// dispatcher: the view follows from the press state and the current mouse
// position only, so returning to the press point restores the press camera;
// the grabbed point stays under the cursor; the dolly scales the focal
// distance exponentially; the roll follows the swept angle; the zoom box
// frames the dragged rectangle.
#include "mousedriver_fixture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A unit-radius scene box at the origin seen from (0, 0, 5) with focal
// distance 5; a distance callback answers `distance` and records the
// screen boxes it is asked about.
class AbsoluteTest : public MouseDriverTest
{
protected:
    void SetUp() override
    {
        MouseDriverTest::SetUp();
        nav.SetBoundingBox(ZtLBox3f(ZtLPos3f(-1, -1, -1), ZtLPos3f(1, 1, 1)));
        PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
    }

    void UseDistanceCallback(double d)
    {
        distance = d;
        nav.SetDistanceCB(&Distance, this);
    }

    // Where a world point appears on the screen of the current camera
    // (perspective, aspect 1, no rotation), as fractions of the view.
    ZtLPos2f ScreenOf(const ZtLPos3f& world) const
    {
        const ZtLVec3f local = world - Camera().GetPosition();
        const double t = std::tan(Camera().GetHeightField() * 0.5);
        const double depth = -local.z;
        return ZtLPos2f(0.5 + 0.5 * local.x / (depth * t), 0.5 + 0.5 * local.y / (depth * t));
    }

    double distance = 0.0;
    std::vector<ZtLBox2f> asked;

private:
    static double Distance(const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f& box,
                           void* data)
    {
        AbsoluteTest* self = static_cast<AbsoluteTest*>(data);
        self->asked.push_back(box);
        return self->distance;
    }
};

// ---------------------------------------------------------------------------
// Dolly
// ---------------------------------------------------------------------------

struct DollyCase
{
    const char* name;
    ZtNvDriver* (*driver)();
    ZtLPos2f to;      // pressed at (0.5, 0.5)
    double distance;  // expected eye distance from the focal point
};

void PrintTo(const DollyCase& c, std::ostream* os) { *os << c.name; }

ZtNvDriver* Dolly() { return ZtNvMouseDriver::GetDollyLocalDriver(); }
ZtNvDriver* RevDolly() { return ZtNvMouseDriver::GetRevDollyLocalDriver(); }

// 2^(4 dy) times the press distance 5; the horizontal position is unused.
const DollyCase kDolly[] = {
    {"UpAQuarterDoubles", Dolly, {0.5, 0.75}, 10.0},
    {"DownAQuarterHalves", Dolly, {0.9, 0.25}, 2.5},
    {"UpAnEighth", Dolly, {0.1, 0.625}, 5.0 * std::sqrt(2.0)},
    {"ReverseUpAQuarterHalves", RevDolly, {0.5, 0.75}, 2.5},
    {"ReverseDownAHalf", RevDolly, {0.5, 0.0}, 20.0},
};

class DollyDrivers : public AbsoluteTest, public ::testing::WithParamInterface<DollyCase>
{
};

TEST_P(DollyDrivers, ScaleTheFocalDistanceAndComeBackExactly)
{
    const DollyCase& c = GetParam();
    Bind(c.driver());
    const ZtNvCamera atPress = Camera();
    Press(0.5, 0.5, 0.0);
    Move(0.3, 0.9, 0.1);  // anywhere first: only the latest position counts
    Move(c.to.x, c.to.y, 0.2);
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(0, 0, c.distance)));
    EXPECT_NEAR(c.distance, nav.GetViewPoint().GetFocalDistance(), 1e-9);
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(0, 0, -1)));

    Move(0.8, 0.5, 0.3);  // back at the press height
    EXPECT_TRUE(Camera() == atPress);
    Release(0.8, 0.5, 0.4);
    EXPECT_TRUE(Camera() == atPress);
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
}

INSTANTIATE_TEST_SUITE_P(Table, DollyDrivers, ::testing::ValuesIn(kDolly),
                         [](const ::testing::TestParamInfo<DollyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AbsoluteTest, DollyScalesAnOrthographicViewHeightByTheSameFactor)
{
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    vp->EditCamera()->SetHeightField(4.0);
    nav.EndEditing(0);
    Bind(ZtNvMouseDriver::GetDollyLocalDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.75, 0.1);
    EXPECT_DOUBLE_EQ(8.0, Camera().GetHeightField());
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(0, 0, 10)));
    Move(0.5, 0.375, 0.2);
    EXPECT_NEAR(4.0 / std::sqrt(2.0), Camera().GetHeightField(), 1e-12);
}

TEST_F(AbsoluteTest, DollyRefusesAStepThatShrinksTheSceneToAlmostNothing)
{
    Bind(ZtNvMouseDriver::GetDollyLocalDriver());
    const ZtNvCamera atPress = Camera();
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.75, 0.1);  // 10 away: the box still covers a good part
    const ZtNvCamera closer = Camera();
    const int changes = viewChanges;
    Move(0.5, 2.5, 0.2);  // 1280 away: under a ten-thousandth of the view
    EXPECT_TRUE(Camera() == closer);
    EXPECT_NEAR(10.0, nav.GetViewPoint().GetFocalDistance(), 1e-9);
    EXPECT_EQ(changes, viewChanges);
    Move(0.5, 0.5, 0.3);
    EXPECT_TRUE(Camera() == atPress);
}

TEST_F(AbsoluteTest, DollyFromAZeroFocalDistanceStillScales)
{
    PlaceCamera(ZtLPos3f(0, 0, 5), 0.0);
    Bind(ZtNvMouseDriver::GetDollyLocalDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.75, 0.1);
    EXPECT_DOUBLE_EQ(2.0 * ZtLVec::GetResop(), nav.GetViewPoint().GetFocalDistance());
    Move(0.5, 1.0, 0.2);
    EXPECT_DOUBLE_EQ(4.0 * ZtLVec::GetResop(), nav.GetViewPoint().GetFocalDistance());
}

TEST_F(AbsoluteTest, DollyRefusedInsideAnOpenEditUndoesOnlyItsOwnStep)
{
    // The host holds an edit open around the drags: a refused step must not
    // take back the host's change or the dolly's own earlier step.
    Bind(ZtNvMouseDriver::GetDollyLocalDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.75, 0.1);  // 10 away
    nav.BeginEditing()->SetLinearSpeed(7.0);
    Move(0.5, 0.625, 0.2);  // 5 sqrt 2 away, inside the host's edit
    const ZtNvViewPoint accepted = nav.GetViewPoint();
    Move(0.5, 2.5, 0.3);  // refused
    EXPECT_TRUE(nav.GetViewPoint() == accepted);
    nav.EndEditing(0);
    EXPECT_EQ(7.0, nav.GetViewPoint().GetLinearSpeed());
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(0, 0, 5.0 * std::sqrt(2.0))));
}

TEST_F(AbsoluteTest, DollyBeyondTheRangeOfNumbersLeavesTheViewAndNeverShowsIt)
{
    // 2^(4 dy) overflows: the step is refused before the camera is touched,
    // so the clip-plane hook never sees a camera that is not finite.
    struct Hook
    {
        int calls = 0;
        int nonFinite = 0;
    } hook;
    nav.SetAdjustClipPlanesCB(
        [](const ZtNvNavBase*, ZtNvViewPoint* view, void* data) {
            Hook* h = static_cast<Hook*>(data);
            ++h->calls;
            const ZtLPos3f p = view->GetCamera().GetPosition();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++h->nonFinite;
        },
        &hook);
    const struct
    {
        ZtNvDriver* (*driver)();
        double y;
    } far[] = {{Dolly, 1e6}, {RevDolly, -1e6}};
    for (const auto& f : far) {
        PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
        const ZtNvViewPoint before = nav.GetViewPoint();
        Bind(f.driver());
        Press(0.5, 0.5, 0.0);
        Move(0.5, f.y, 0.1);
        Release(0.5, f.y, 0.2);
        EXPECT_TRUE(nav.GetViewPoint() == before) << f.y;
    }
    EXPECT_GT(hook.calls, 0);  // the hook was in use
    EXPECT_EQ(0, hook.nonFinite);
}

// ---------------------------------------------------------------------------
// Pan
// ---------------------------------------------------------------------------

struct PanCase
{
    const char* name;
    ZtNvDriver* (*driver)();
    ZtLPos2f press, to;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

ZtNvDriver* PanLocal() { return ZtNvMouseDriver::GetPanLocalDriver(); }
ZtNvDriver* PanWorldAbs() { return ZtNvMouseDriver::GetPanWorldAbsDriver(); }

const PanCase kPan[] = {
    {"LocalFromTheCentre", PanLocal, {0.5, 0.5}, {0.75, 0.6}},
    {"LocalOffCentre", PanLocal, {0.3, 0.7}, {0.6, 0.4}},
    {"LocalFarOutside", PanLocal, {0.9, 0.1}, {-0.5, 1.5}},
    // With a level camera the world pans run along the same axes.
    {"WorldAbsLevel", PanWorldAbs, {0.3, 0.7}, {0.6, 0.4}},
};

class PanDrivers : public AbsoluteTest, public ::testing::WithParamInterface<PanCase>
{
};

TEST_P(PanDrivers, KeepTheGrabbedPointUnderTheCursor)
{
    const PanCase& c = GetParam();
    UseDistanceCallback(5.0);
    Bind(c.driver());
    const ZtNvCamera atPress = Camera();
    // The scene point picked under the press position, 5 along its ray.
    const double t = std::tan(atPress.GetHeightField() * 0.5);
    const ZtLPos3f grabbed(5.0 * t * (2.0 * c.press.x - 1.0), 5.0 * t * (2.0 * c.press.y - 1.0),
                           0.0);

    Press(c.press.x, c.press.y, 0.0);
    Move(0.2, 0.2, 0.1);
    Move(c.to.x, c.to.y, 0.2);
    const ZtLPos2f seen = ScreenOf(grabbed);
    EXPECT_NEAR(c.to.x, seen.x, 1e-9);
    EXPECT_NEAR(c.to.y, seen.y, 1e-9);
    EXPECT_NEAR(5.0, Camera().GetPosition().z, 1e-12);
    EXPECT_TRUE(Camera().GetRotation() == atPress.GetRotation());

    Release(c.press.x, c.press.y, 0.3);
    EXPECT_TRUE(Camera().GetPosition() == atPress.GetPosition());
}

INSTANTIATE_TEST_SUITE_P(Table, PanDrivers, ::testing::ValuesIn(kPan),
                         [](const ::testing::TestParamInfo<PanCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AbsoluteTest, WorldAbsolutePanMovesAlongTheWorldUpNotTheCameraUp)
{
    // Looking 0.5 rad down: a vertical drag moves the eye straight up or
    // down with PanWorldAbs, along the tilted camera up with PanLocal.
    UseDistanceCallback(5.0);
    for (ZtNvDriver* driver : {static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetPanWorldAbsDriver()),
                               static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetPanLocalDriver())}) {
        PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
        ZtNvViewPoint* vp = nav.BeginEditing();
        vp->EditCamera()->SetRotation(ZtLRotation3f(ZtLVec3f(1, 0, 0), -0.5));
        nav.EndEditing(0);
        Bind(driver);
        Press(0.5, 0.5, 0.0);
        Move(0.5, 0.3, 0.1);
        const ZtLPos3f eye = Camera().GetPosition();
        EXPECT_GT(eye.y, 0.5);  // the scene follows the cursor down
        if (driver == ZtNvMouseDriver::GetPanWorldAbsDriver()) {
            EXPECT_NEAR(5.0, eye.z, 1e-12);
        } else {
            EXPECT_LT(eye.z, 4.9);  // the tilted camera up leans forward
        }
        EXPECT_NEAR(0.0, eye.x, 1e-12);
        Release(0.5, 0.3, 0.2);
    }
}

TEST_F(AbsoluteTest, PickSquareIsClippedToTheView)
{
    struct Pick
    {
        ZtLPos2f press;
        ZtLBox2f square;
    };
    const Pick picks[] = {
        {{0.5, 0.5}, ZtLBox2f(0.45, 0.45, 0.55, 0.55)},
        {{0.01, 0.99}, ZtLBox2f(0.0, 0.94, 0.06, 1.0)},
        {{0.97, 0.03}, ZtLBox2f(0.92, 0.0, 1.0, 0.08)},
    };
    UseDistanceCallback(5.0);
    Bind(ZtNvMouseDriver::GetPanLocalDriver());
    for (const Pick& p : picks) {
        asked.clear();
        Press(p.press.x, p.press.y, 0.0);
        ASSERT_EQ(1u, asked.size());
        EXPECT_NEAR(p.square.GetMin().x, asked[0].GetMin().x, 1e-12);
        EXPECT_NEAR(p.square.GetMin().y, asked[0].GetMin().y, 1e-12);
        EXPECT_NEAR(p.square.GetMax().x, asked[0].GetMax().x, 1e-12);
        EXPECT_NEAR(p.square.GetMax().y, asked[0].GetMax().y, 1e-12);
        Release(p.press.x, p.press.y, 0.0);
    }
}

// ---------------------------------------------------------------------------
// Roll
// ---------------------------------------------------------------------------

TEST_F(AbsoluteTest, RollFollowsTheAngleSweptAroundTheCentre)
{
    struct Sweep
    {
        ZtLPos2f to;
        ZtLVec3f up;  // pressed at (0.75, 0.5)
    };
    // A quarter turn counter-clockwise rolls by +pi/2, leaning the up
    // vector to the right; the radius does not matter.
    const Sweep sweeps[] = {
        {{0.5, 0.75}, {1, 0, 0}},
        {{0.5, 0.95}, {1, 0, 0}},
        {{0.25, 0.5}, {0, -1, 0}},
        {{0.5, 0.3}, {-1, 0, 0}},
    };
    Bind(ZtNvMouseDriver::GetRollLocalDriver());
    const ZtNvCamera atPress = Camera();
    Press(0.75, 0.5, 0.0);
    for (const Sweep& s : sweeps) {
        Move(s.to.x, s.to.y, 0.1);
        EXPECT_TRUE(Near(Camera().UpVector(), s.up));
        EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(0, 0, -1)));
    }
    Move(0.75, 0.5, 0.2);
    EXPECT_TRUE(Camera() == atPress);
    Release(0.9, 0.5, 0.3);  // same direction from the centre
    EXPECT_TRUE(Camera() == atPress);
}

TEST_F(AbsoluteTest, RollPressedAtTheCentreNeverMoves)
{
    Bind(ZtNvMouseDriver::GetRollLocalDriver());
    const ZtNvCamera atPress = Camera();
    const int changes = viewChanges;
    Press(0.5, 0.5, 0.0);
    Move(0.9, 0.7, 0.1);
    Move(0.5, 0.5, 0.2);
    Release(0.1, 0.2, 0.3);
    EXPECT_TRUE(Camera() == atPress);
    EXPECT_EQ(changes, viewChanges);
}

// ---------------------------------------------------------------------------
// Zoom box
// ---------------------------------------------------------------------------

TEST_F(AbsoluteTest, ZoomBoxFramesTheDraggedRectangle)
{
    struct Frame
    {
        const char* name;
        ZtLPos2f from, to;
        ZtLPos3f eye;
    };
    // The rectangle fills the view height with a 1 % margin at depth d:
    // the eye moves forward by d (1 - 0.505) and sideways onto the
    // rectangle's centre, seen at depth d.
    const double d = 4.5;
    const double t = std::tan(ZtNvCamera().GetHeightField() * 0.5);
    const Frame frames[] = {
        {"Centred", {0.25, 0.25}, {0.75, 0.75}, {0, 0, 5 - 0.495 * d}},
        {"DrawnBackwards", {0.75, 0.75}, {0.25, 0.25}, {0, 0, 5 - 0.495 * d}},
        {"UpperRightQuarter", {0.5, 0.5}, {1.0, 1.0}, {0.5 * d * t, 0.5 * d * t, 5 - 0.495 * d}},
    };
    UseDistanceCallback(d);
    Bind(ZtNvMouseDriver::GetZoomBoxDriver());
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        PlaceCamera(ZtLPos3f(0, 0, 5), 5.0);
        Press(f.from.x, f.from.y, 0.0);
        Move(0.1, 0.9, 0.1);  // drags do nothing
        EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(0, 0, 5)));
        Release(f.to.x, f.to.y, 0.2);
        EXPECT_TRUE(Near(Camera().GetPosition(), f.eye));
        EXPECT_FALSE(nav.GetViewPoint().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
    }
}

TEST_F(AbsoluteTest, ZoomBoxTooLargeToFrameChangesNothing)
{
    // A release so far outside the view that the framing overflows.
    UseDistanceCallback(4.5);
    Bind(ZtNvMouseDriver::GetZoomBoxDriver());
    const ZtNvViewPoint before = nav.GetViewPoint();
    Press(0.5, 0.5, 0.0);
    Release(1e308, 1e308, 0.1);
    EXPECT_TRUE(nav.GetViewPoint() == before);
}

TEST_F(AbsoluteTest, ZoomBoxReleasedAtThePressPointChangesNothing)
{
    UseDistanceCallback(4.5);
    Bind(ZtNvMouseDriver::GetZoomBoxDriver());
    const ZtNvViewPoint before = nav.GetViewPoint();
    const int changes = viewChanges;
    Press(0.3, 0.6, 0.0);
    Move(0.9, 0.9, 0.1);
    Release(0.3, 0.6, 0.2);
    EXPECT_TRUE(nav.GetViewPoint() == before);
    EXPECT_EQ(changes, viewChanges);
}

}  // namespace
