// Orbit drivers, end to end through the dispatcher with an exact clock:
// trackball and turntable angles, the rim case, the slow-motion tolerance,
// the spin decision at release and the spin at constant rate, and the
// orbit-world corrections (reversed sense, roll removal, no turning upside
// down while held).
#include "mousedriver_fixture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

// Every test looks at the origin from (0, 0, 1) with focal distance 1, so
// the camera orbits the origin.
class OrbitTest : public MouseDriverTest
{
protected:
    void SetUp() override
    {
        MouseDriverTest::SetUp();
        PlaceCamera(ZtLPos3f(0, 0, 1), 1.0);
    }
};

// ---------------------------------------------------------------------------
// Trackball
// ---------------------------------------------------------------------------

struct TrackballCase
{
    const char* name;
    ZtLPos2f from, to;
    ZtLPos3f position;  // expected eye
    ZtLVec3f viewDir;   // expected view direction
    ZtLVec3f up;        // expected up vector
};

void PrintTo(const TrackballCase& c, std::ostream* os) { *os << c.name; }

// Worked out by hand on the sphere of radius 0.4. Pole to rim is a quarter
// turn that carries the eye under the scene (the scene turns up with the
// mouse). A radial drag outside the sphere tumbles about the camera's +Y
// by 2 asin(0.05 / 0.4 * 0.5 * 2) = 2 asin(0.05); a drag along the rim
// rolls about the line of sight by 2 asin(0.125).
const double kRadial = 2.0 * std::asin(0.05);
const double kAlong = 2.0 * std::asin(0.125);
const TrackballCase kTrackball[] = {
    {"PoleToRim", {0.5, 0.5}, {0.5, 0.9}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}},
    {"RimRadial",
     {0.95, 0.5},
     {0.99, 0.5},
     {-std::sin(kRadial), 0, std::cos(kRadial)},
     {std::sin(kRadial), 0, -std::cos(kRadial)},
     {0, 1, 0}},
    {"RimAlong",
     {0.95, 0.5},
     {0.95, 0.6},
     {0, 0, 1},
     {0, 0, -1},
     {std::sin(kAlong), std::cos(kAlong), 0}},
};

class Trackball : public OrbitTest, public ::testing::WithParamInterface<TrackballCase>
{
};

TEST_P(Trackball, ExamineDragTurnsTheCameraByTheArc)
{
    const TrackballCase& c = GetParam();
    Bind(ZtNvMouseDriver::GetExamineDriver());
    Press(c.from.x, c.from.y, 0.0);
    Move(c.to.x, c.to.y, 1.0);
    Release(c.to.x, c.to.y, 2.0);
    EXPECT_TRUE(Near(Camera().GetPosition(), c.position));
    EXPECT_TRUE(Near(Camera().ViewDir(), c.viewDir));
    EXPECT_TRUE(Near(Camera().UpVector(), c.up));
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
}

INSTANTIATE_TEST_SUITE_P(Table, Trackball, ::testing::ValuesIn(kTrackball),
                         [](const ::testing::TestParamInfo<TrackballCase>& info) {
                             return std::string(info.param.name);
                         });

// A host's trackball that doubles the angle of the library's: the step
// must turn by the angle the calculation returns, not by the one the
// library's trackball measured.
class DoubledExamine : public ZtNvExamineMouseDriver
{
public:
    ZtNvDriver* Clone() override { return new DoubledExamine(); }
    double CalcAxisAngle(ZtNvNavDriver* nav, const ZtLPos2f& pos, ZtLVec3f* axisOut) override
    {
        return 2.0 * ZtNvExamineMouseDriver::CalcAxisAngle(nav, pos, axisOut);
    }
};

TEST_F(OrbitTest, AnOverridingTrackballTurnsByTheAngleItReturns)
{
    DoubledExamine doubled;
    Bind(&doubled);
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.9, 1.0);  // a quarter turn, doubled: the eye goes behind the scene
    Release(0.5, 0.9, 2.0);
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(0, 0, -1)));
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(0, 0, 1)));
    EXPECT_TRUE(Near(Camera().UpVector(), ZtLVec3f(0, -1, 0)));
}

TEST_F(OrbitTest, MotionBelowTheToleranceAccumulatesFromTheLastMeasuredPoint)
{
    Bind(ZtNvMouseDriver::GetExamineDriver());
    // Two steps far below the tolerance, then a real one...
    const int changesBefore = viewChanges;
    Press(0.5, 0.5, 0.0);
    Move(0.5 + 3e-13, 0.5, 0.1);
    Move(0.5 + 6e-13, 0.5, 0.2);
    const int changesWhileCreeping = viewChanges - changesBefore;
    Move(0.7, 0.6, 0.3);
    Release(0.7, 0.6, 0.3);
    const ZtNvCamera crept = Camera();

    // ...end exactly where the real step alone ends.
    PlaceCamera(ZtLPos3f(0, 0, 1), 1.0);
    Press(0.5, 0.5, 1.0);
    Move(0.7, 0.6, 1.3);
    Release(0.7, 0.6, 1.3);
    EXPECT_TRUE(Camera() == crept);
    EXPECT_EQ(0, changesWhileCreeping);
}

// ---------------------------------------------------------------------------
// Turntable
// ---------------------------------------------------------------------------

TEST_F(OrbitTest, TurntableTurnsAboutTheWorldUpByTheArcOfTheHorizontalMotion)
{
    // A rolled camera: its own up is not the world's.
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetRotation(ZtLRotation3f(ZtLVec3f(0, 0, 1), 0.3));
    nav.EndEditing(0);
    const ZtNvCamera rolled = Camera();
    Bind(ZtNvMouseDriver::GetTurntableDriver());

    Press(0.5, 0.2, 0.0);
    Move(0.5, 0.9, 0.5);  // vertical motion is not used
    EXPECT_TRUE(Camera() == rolled);
    // From the circle's front point to its right end: a quarter turn, the
    // eye going round to -X.
    Move(1.0, 0.9, 1.0);
    Release(1.0, 0.9, 2.0);
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(-1, 0, 0)));
    EXPECT_TRUE(Near(Camera().ViewDir(), ZtLVec3f(1, 0, 0)));
}

// ---------------------------------------------------------------------------
// Spin after release
// ---------------------------------------------------------------------------

struct SpinCase
{
    std::string name;
    std::vector<ZtLVec2f> moves;  // (x, clock) of each drag; the press is (0.5, 0)
    ZtLVec2f release;             // (x, clock) of the release
    ZtLVec2f press;               // (x, clock) of the press
    bool spins;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

std::vector<SpinCase> SpinCases()
{
    // The turntable's angles are differences of asin(2 x - 1), so every
    // rate below is worked out from the positions; all times are exact
    // binary fractions except the flick's.
    std::vector<SpinCase> s;
    s.push_back({"Flick", {{0.6, 0.1}, {0.7, 0.2}}, {0.8, 0.3}, {0.5, 0.0}, true});
    s.push_back({"ReleasedAtThePressPoint", {}, {0.5, 0.25}, {0.5, 0.0}, false});
    // Turning for 0.25 s, then resting 0.25 s: still exactly half the time.
    s.push_back({"StillForExactlyHalf", {{0.7, 0.25}, {0.7, 0.5}}, {0.7, 0.5}, {0.5, 0.0}, false});
    s.push_back(
        {"StillForJustUnderHalf", {{0.7, 0.25}, {0.7, 0.49}}, {0.7, 0.49}, {0.5, 0.0}, true});
    // A long turn followed by two still steps: only the two latest drag
    // steps and the release are sampled, so the turn is forgotten.
    s.push_back({"OnlyTheLatestStepsCount",
                 {{0.9, 1.0}, {0.9, 1.125}, {0.9, 1.25}},
                 {0.9, 1.25},
                 {0.5, 0.0},
                 false});

    // A half turn (from the circle's left end to its right end: exactly pi)
    // over T seconds; T is chosen so that pi / T is exactly 0.1, then a hair
    // shorter so that the rate is just above it.
    double t = kPi / 0.1;
    while (kPi / t > 0.1) t = std::nextafter(t, 1e9);
    while (kPi / t < 0.1) t = std::nextafter(t, 0.0);
    if (kPi / t == 0.1) s.push_back({"RateExactlyTheThreshold", {}, {1.0, t}, {0.0, 0.0}, false});
    double shorter = std::nextafter(t, 0.0);
    while (!(kPi / shorter > 0.1)) shorter = std::nextafter(shorter, 0.0);
    s.push_back({"RateJustAboveTheThreshold", {}, {1.0, shorter}, {0.0, 0.0}, true});
    return s;
}

class SpinDecision : public OrbitTest, public ::testing::WithParamInterface<SpinCase>
{
};

TEST_P(SpinDecision, SpinsOnlyWhenTurningMostOfTheTimeAndFasterThanTheThreshold)
{
    const SpinCase& c = GetParam();
    Bind(ZtNvMouseDriver::GetTurntableDriver());
    Press(c.press.x, 0.5, c.press.y);
    for (const ZtLVec2f& m : c.moves) Move(m.x, 0.5, m.y);
    Release(c.release.x, 0.5, c.release.y);
    EXPECT_EQ(c.spins ? ZtNvNavDriver::STATE_ANIMATING : ZtNvNavDriver::STATE_NONE,
              nav.GetDriverState());
}

INSTANTIATE_TEST_SUITE_P(Table, SpinDecision, ::testing::ValuesIn(SpinCases()),
                         [](const ::testing::TestParamInfo<SpinCase>& info) {
                             return info.param.name;
                         });

TEST_F(OrbitTest, SpinKeepsTheReleaseRateFromTheLastDrag)
{
    Bind(ZtNvMouseDriver::GetTurntableDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.6, 0.5, 0.1);
    Move(0.7, 0.5, 0.2);
    Release(0.8, 0.5, 0.3);
    ASSERT_EQ(ZtNvNavDriver::STATE_ANIMATING, nav.GetDriverState());

    // Orbiting about +Y by a puts the eye at (sin a, 0, cos a). The drag
    // turned by -asin(0.6) in 0.3 s; the spin keeps that rate, timed from
    // the last drag (0.2 s).
    const double released = -std::asin(0.6);
    const double rate = released / 0.3;
    EXPECT_NEAR(released, std::atan2(Camera().GetPosition().x, Camera().GetPosition().z), 1e-9);
    for (double at : {0.4, 0.45, 0.7, 1.0}) {
        Tick(at);
        ASSERT_EQ(ZtNvNavDriver::STATE_ANIMATING, nav.GetDriverState());
        const double expected = std::remainder(released + rate * (at - 0.2), 2.0 * kPi);
        EXPECT_NEAR(expected, std::atan2(Camera().GetPosition().x, Camera().GetPosition().z), 1e-9)
            << "at " << at;
        EXPECT_NEAR(1.0, ZtLVec3f(Camera().GetPosition()).Length(), 1e-9);
    }
    nav.StopAnimation();
    EXPECT_EQ(ZtNvNavDriver::STATE_NONE, nav.GetDriverState());
}

TEST_F(OrbitTest, ExamineSpinsAboutTheLastStepsAxis)
{
    // A flick straight up: the spin carries on about the same world axis
    // (+X), so the eye stays in the plane x = 0 at distance 1.
    Bind(ZtNvMouseDriver::GetExamineDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.55, 0.05);
    Move(0.5, 0.6, 0.1);
    Release(0.5, 0.65, 0.15);
    ASSERT_EQ(ZtNvNavDriver::STATE_ANIMATING, nav.GetDriverState());
    const ZtLPos3f released = Camera().GetPosition();
    Tick(0.5);
    Tick(0.9);
    const ZtLPos3f spun = Camera().GetPosition();
    EXPECT_NEAR(0.0, spun.x, 1e-9);
    EXPECT_NEAR(1.0, ZtLVec3f(spun).Length(), 1e-9);
    EXPECT_LT(std::atan2(spun.y, spun.z), std::atan2(released.y, released.z) - 0.1);
}

// ---------------------------------------------------------------------------
// Orbit world
// ---------------------------------------------------------------------------

TEST_F(OrbitTest, OrbitWorldTurnsOppositeToExamine)
{
    Bind(ZtNvMouseDriver::GetExamineDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.6, 0.5, 1.0);
    Release(0.6, 0.5, 2.0);
    const ZtLPos3f examined = Camera().GetPosition();

    PlaceCamera(ZtLPos3f(0, 0, 1), 1.0);
    Bind(ZtNvMouseDriver::GetOrbitWorldDriver());
    Press(0.5, 0.5, 3.0);
    Move(0.6, 0.5, 4.0);
    Release(0.6, 0.5, 5.0);
    EXPECT_LT(examined.x, -0.1);
    EXPECT_TRUE(Near(Camera().GetPosition(), ZtLPos3f(-examined.x, examined.y, examined.z)));
}

TEST_F(OrbitTest, OrbitWorldKeepsTheHorizonLevel)
{
    const ZtLPos2f path[] = {{0.5, 0.5}, {0.7, 0.7}, {0.8, 0.4}, {0.6, 0.3}};
    for (ZtNvDriver* driver : {static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetExamineDriver()),
                               static_cast<ZtNvDriver*>(ZtNvMouseDriver::GetOrbitWorldDriver())}) {
        PlaceCamera(ZtLPos3f(0, 0, 1), 1.0);
        Bind(driver);
        Press(path[0].x, path[0].y, 0.0);
        for (int i = 1; i < 4; ++i) Move(path[i].x, path[i].y, i * 1.0);
        Release(path[3].x, path[3].y, 5.0);
        if (driver == ZtNvMouseDriver::GetExamineDriver()) {
            EXPECT_GT(std::fabs(nav.CalcRollWorld()), 0.01);  // the path does roll
        } else {
            // The right vector stays horizontal (a roll measured from its
            // cosine cannot resolve less than about 1.5e-8).
            const ZtLVec3f up = nav.RequireWorldUpVector().GetVec();
            EXPECT_NEAR(0.0, Camera().RightVector().Dot(up), 1e-14);
            EXPECT_NEAR(0.0, nav.CalcRollWorld(), 3e-8);
        }
    }
}

// The orbit-world step fits the clip planes before it takes the roll out
// (the roll leaves every depth along the view): they must still be those of
// the final camera, and a host's own fit must still see every step.
int g_hostFits = 0;
void CountingFit(const ZtNvNavBase*, ZtNvViewPoint* view, void*)
{
    ++g_hostFits;
    view->EditCamera()->SetNear(0.25);
    view->EditCamera()->SetFar(40.0);
}

TEST_F(OrbitTest, OrbitWorldStepsLeaveTheClipPlanesFittedToTheFinalCamera)
{
    nav.SetBoundingBox(ZtLBox3f(-0.3, -0.2, -0.4, 0.3, 0.2, 0.4));
    Bind(ZtNvMouseDriver::GetOrbitWorldDriver());
    Press(0.5, 0.5, 0.0);
    for (int i = 1; i <= 6; ++i) {
        Move(0.5 + 0.04 * i, 0.5 + 0.03 * i, 0.1 * i);
        ZtNvViewPoint refit = nav.GetViewPoint();
        nav.AdjustClipPlanes(&refit);
        EXPECT_NEAR(refit.GetCamera().GetNear(), Camera().GetNear(), 1e-12) << "step " << i;
        EXPECT_NEAR(refit.GetCamera().GetFar(), Camera().GetFar(), 1e-12) << "step " << i;
    }
    EXPECT_GT(std::fabs(Camera().GetPosition().x), 0.1);  // the camera did orbit

    g_hostFits = 0;
    nav.SetAdjustClipPlanesCB(&CountingFit, nullptr);
    Move(0.8, 0.8, 1.0);
    EXPECT_GE(g_hostFits, 1);
    EXPECT_EQ(0.25, Camera().GetNear());
    EXPECT_EQ(40.0, Camera().GetFar());
    nav.SetAdjustClipPlanesCB(nullptr, nullptr);
    Release(0.8, 0.8, 1.1);
}

TEST_F(OrbitTest, OrbitWorldRefusesAStepThatWouldTurnTheCameraUpsideDown)
{
    Bind(ZtNvMouseDriver::GetOrbitWorldDriver());
    Press(0.5, 0.5, 0.0);
    Move(0.5, 0.8, 1.0);  // about 49 degrees over the top
    const ZtNvCamera before = Camera();
    ASSERT_GT(Camera().UpVector().y, 0.5);
    const int changes = viewChanges;
    Move(0.5, 0.99, 2.0);  // another 48 degrees would pass the vertical
    EXPECT_TRUE(Camera() == before);
    EXPECT_EQ(changes, viewChanges);
    Move(0.5, 0.6, 3.0);  // turning back down is allowed
    EXPECT_LT(Camera().GetPosition().y, before.GetPosition().y - 0.1);
}

TEST_F(OrbitTest, OrbitWorldRefusedInsideAnOpenEditUndoesOnlyItsOwnStep)
{
    // The host holds an edit open around the drags: the refused step must
    // not take back the host's change or the accepted step before it.
    Bind(ZtNvMouseDriver::GetOrbitWorldDriver());
    Press(0.5, 0.5, 0.0);
    nav.BeginEditing()->SetLinearSpeed(7.0);
    Move(0.5, 0.8, 1.0);
    const ZtNvViewPoint accepted = nav.GetViewPoint();
    ASSERT_GT(Camera().UpVector().y, 0.5);
    Move(0.5, 0.99, 2.0);  // would pass the vertical
    EXPECT_TRUE(nav.GetViewPoint() == accepted);
    nav.EndEditing(0);
    EXPECT_EQ(7.0, nav.GetViewPoint().GetLinearSpeed());
}

}  // namespace
