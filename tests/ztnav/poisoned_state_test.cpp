// Values that are not finite in the navigator's state rather than in its
// arguments: a focal distance that is not finite (set by the host or read
// from a file), a distance callback answering infinity or NaN, and a camera
// whose position, orientation or frustum is not finite. The records keep
// such values as they are; the engine must neither spread them into the
// camera nor be stuck with them: a focal distance that is not finite is
// measured again, a callback answer that is not finite counts as none, and
// ViewAll re-aims and frames a camera that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct BadValue
{
    const char* name;  // also its XML spelling
    double value;
};

const BadValue kBadValues[] = {{"nan", kNaN}, {"inf", kInf}, {"-inf", -kInf}};

const unsigned short kForward = 10, kBackward = 11, kLeft = 12, kRight = 13;

// A scene box off the origin, so that framing it is not the default view.
const ZtLBox3f kBox(1.0, -2.0, -5.0, 3.0, 0.0, -4.0);

bool IsSoundCamera(const ZtNvCamera& c)
{
    const ZtLPos3f& p = c.GetPosition();
    const double* q = c.GetRotation().GetValue();
    const double n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::fabs(n2 - 1.0) < 1e-9 && std::isfinite(c.GetNear()) && std::isfinite(c.GetFar()) &&
           c.GetNear() < c.GetFar() && std::isfinite(c.GetHeightField());
}

// The scene box framed: its picture inside the view, centred and filling it
// along one axis, and the focal distance the depth of its centre.
::testing::AssertionResult FramesTheBox(const ZtNvNavBase& nav)
{
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtNvCamera& c = vp.GetCamera();
    const ZtLBox2f s = c.ProjectToScreen(kBox, 0.0);
    const double eps = 1e-9;
    if (s.IsEmpty() || s.GetMin().x < -eps || s.GetMin().y < -eps || s.GetMax().x > 1.0 + eps ||
        s.GetMax().y > 1.0 + eps)
        return ::testing::AssertionFailure()
               << "the box is not inside the view: (" << s.GetMin().x << ", " << s.GetMin().y
               << ") .. (" << s.GetMax().x << ", " << s.GetMax().y << ")";
    const double w = s.GetMax().x - s.GetMin().x, h = s.GetMax().y - s.GetMin().y;
    if (!(std::fmax(w, h) > 0.5))
        return ::testing::AssertionFailure()
               << "the box does not fill the view: " << w << " x " << h;
    const ZtLPos2f mid = s.GetCenter();
    if (!(std::fabs(mid.x - 0.5) < 0.01 && std::fabs(mid.y - 0.5) < 0.01))
        return ::testing::AssertionFailure()
               << "the box is not centred: (" << mid.x << ", " << mid.y << ")";
    if (!vp.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE))
        return ::testing::AssertionFailure() << "no focal distance";
    const double depth = c.ViewDir().GetNormalized().Dot(kBox.GetCenter() - c.GetPosition());
    if (!(std::fabs(depth - vp.GetFocalDistance()) < 1e-9))
        return ::testing::AssertionFailure() << "the focal distance " << vp.GetFocalDistance()
                                             << " is not the depth of the box's centre " << depth;
    return ::testing::AssertionSuccess();
}

// A distance callback that answers `value` whatever it is asked.
double AnswerValue(const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void* data)
{
    return *static_cast<const double*>(data);
}

void IgnoreTimeRequest(void*) {}

class PoisonedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        for (ZtNvNavigator* n : {&nav, &reference}) {
            n->RegisterDrivers(kForward, kBackward, kLeft, kRight);
            // The tests end every gesture themselves.
            n->SetNavTimeEventCB(&IgnoreTimeRequest, nullptr);
            n->SetAndCalcDefault(kBox);
            n->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        }
    }
    void TearDown() override { ZtNvNavigator::Terminate(); }

    // A view looking at the box from in front of it, with a world-up vector
    // and the examine tool, and no focal distance.
    static ZtNvViewPoint StartView(const ZtLVec3f& up = ZtLVec3f(0.0, 1.0, 0.0))
    {
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(2.0, -1.0, 6.0));
        camera.Align(ZtLVec3f(0.0, 0.0, -1.0), up.Cross(ZtLVec3f(1.0, 0.0, 0.0)).Length() > 0.5
                                                   ? up
                                                   : ZtLVec3f(0.0, 1.0, 0.0));
        ZtNvViewPoint vp;
        vp.SetCamera(camera);
        vp.SetWorldUpVector(ZtLUnitVec3f(up));
        vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        return vp;
    }

    ZtNvNavigator nav;
    ZtNvNavigator reference;  // the same session without the poison
};

// The motions a host's input makes after the poison: an orbit of the
// engine, an examine drag, a wheel step (a dolly towards the focal point)
// and a plain dolly.
struct FollowUp
{
    const char* name;
    void (*run)(ZtNvNavigator* nav);
};

const FollowUp kFollowUps[] = {
    {"orbit", [](ZtNvNavigator* n) { n->OrbitRightLocalAngle(0.3); }},
    {"examine drag",
     [](ZtNvNavigator* n) {
         n->MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
         n->MouseDrag(0, ZtLPos2f(0.6, 0.55), 0.0);
         n->MouseUp(0, 1, ZtLPos2f(0.6, 0.55), 0.0);
         n->EndDriver(0.0);
     }},
    {"wheel", [](ZtNvNavigator* n) { n->WheelDrag(0, ZtLPos2f(0.5, 0.5), 0, 1.0, 0.0); }},
    {"dolly", [](ZtNvNavigator* n) { n->DollyLocalDist(0.5); }},
};

// ============================================================================
// Focal distances that are not finite
// ============================================================================

// Held by the view or read from a file, such a focal distance counts as
// absent: every follow-up moves the camera exactly as it moves the same
// view without a focal distance, and leaves a finite one.
TEST_F(PoisonedState, AFocalDistanceThatIsNotFiniteIsMeasuredAgain)
{
    for (const BadValue& bad : kBadValues) {
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            for (const FollowUp& follow : kFollowUps) {
                SCOPED_TRACE(::testing::Message()
                             << "focal " << bad.name << (fromFile ? " (file)" : "") << ", "
                             << follow.name);
                ZtNvViewPoint poisoned = StartView();
                if (fromFile) {
                    const std::string text = std::string("<ztnav version=\"120\"><viewpoint "
                                                         "tool=\"navigator_examine\" focal=\"") +
                                             bad.name + "\"/></ztnav>";
                    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
                    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
                    poisoned.SerialiseXML(&in);
                } else {
                    poisoned.SetFocalDistance(bad.value);
                }
                // The record keeps what the file or the host gave.
                ASSERT_TRUE(poisoned.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
                ASSERT_FALSE(std::isfinite(poisoned.GetFocalDistance()));

                nav.SetViewPoint(poisoned);
                reference.SetViewPoint(StartView());
                follow.run(&nav);
                follow.run(&reference);
                EXPECT_TRUE(IsSoundCamera(nav.GetViewPoint().GetCamera()));
                EXPECT_TRUE(nav.GetViewPoint().GetCamera() == reference.GetViewPoint().GetCamera());
                EXPECT_TRUE(std::isfinite(nav.RequireFocalDistance()));
                EXPECT_EQ(nav.RequireFocalDistance(), reference.RequireFocalDistance());
            }
        }
    }
}

// ============================================================================
// World-up vectors that are not finite
// ============================================================================

// The motions about or along the world-up vector, and the drags of the
// world-up based tools.
const FollowUp kWorldFollowUps[] = {
    {"rotate about world up", [](ZtNvNavigator* n) { n->RotateWorldAngle(0.3); }},
    {"dolly along the ground", [](ZtNvNavigator* n) { n->DollyWorldDist(0.5); }},
    {"pan along world up", [](ZtNvNavigator* n) { n->PanUpWorldDist(0.5); }},
    {"orbit about world up", [](ZtNvNavigator* n) { n->OrbitRightWorldAngle(0.3); }},
    {"set the world tilt", [](ZtNvNavigator* n) { n->SetTiltWorld(0.2); }},
    {"remove the roll", [](ZtNvNavigator* n) { n->RemoveRoll(); }},
    {"turntable drag",
     [](ZtNvNavigator* n) {
         n->SetTool(ZtNvTool::TOOL_NAVIGATOR_TURNTABLE);
         n->MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
         n->MouseDrag(0, ZtLPos2f(0.6, 0.55), 0.0);
         n->MouseUp(0, 1, ZtLPos2f(0.6, 0.55), 0.0);
         n->EndDriver(0.0);
     }},
};

// A world-up vector that is not finite counts as absent: the default
// replaces it where one is needed, so every motion moves the camera exactly
// as it moves the same view without a world-up vector.
TEST_F(PoisonedState, AWorldUpVectorThatIsNotFiniteCountsAsAbsent)
{
    for (const BadValue& bad : kBadValues) {
        for (const FollowUp& follow : kWorldFollowUps) {
            SCOPED_TRACE(::testing::Message() << "world up " << bad.name << ", " << follow.name);
            ZtNvViewPoint poisoned = StartView();
            poisoned.SetWorldUpVector(ZtLUnitVec3f(bad.value, 1.0, 0.0));
            ASSERT_FALSE(std::isfinite(poisoned.GetWorldUpVector().GetX()));
            ZtNvViewPoint plain = StartView();
            plain.RemovePart(ZtNvViewPoint::PART_WORLD_UP_VECTOR);

            nav.SetViewPoint(poisoned);
            reference.SetViewPoint(plain);
            follow.run(&nav);
            follow.run(&reference);
            EXPECT_TRUE(IsSoundCamera(nav.GetViewPoint().GetCamera()));
            EXPECT_TRUE(nav.GetViewPoint().GetCamera() == reference.GetViewPoint().GetCamera());
            const ZtLVec3f up = nav.RequireWorldUpVector().GetVec();
            EXPECT_EQ(up.x, 0.0);
            EXPECT_EQ(up.y, 1.0);
            EXPECT_EQ(up.z, 0.0);
        }
    }
}

// ============================================================================
// Distance callbacks answering a value that is not finite
// ============================================================================

TEST_F(PoisonedState, ADistanceCallbackAnswerThatIsNotFiniteCountsAsNone)
{
    for (const BadValue& bad : kBadValues) {
        SCOPED_TRACE(::testing::Message() << "answer " << bad.name);
        double answer = bad.value;
        nav.SetViewPoint(StartView());
        reference.SetViewPoint(StartView());
        nav.SetDistanceCB(&AnswerValue, &answer);

        // Both forms give the distance without a callback, clamped or not,
        // for each kind of distance.
        const ZtLBox2f region(0.4, 0.4, 0.6, 0.6);
        for (int clamp = 0; clamp < 2; ++clamp) {
            for (ZtNvNavBase::DistanceType type :
                 {ZtNvNavBase::DISTANCE_AVERAGE, ZtNvNavBase::DISTANCE_NEAREST}) {
                EXPECT_EQ(nav.GetDistance(ZtLPos2f(0.3, 0.7), clamp, type),
                          reference.GetDistance(ZtLPos2f(0.3, 0.7), clamp, type));
                EXPECT_EQ(nav.GetDistance(region, clamp, type),
                          reference.GetDistance(region, clamp, type));
            }
        }
        // The motions that measure move the camera as without the callback.
        for (const FollowUp& follow : kFollowUps) {
            SCOPED_TRACE(follow.name);
            nav.SetViewPoint(StartView());
            reference.SetViewPoint(StartView());
            follow.run(&nav);
            follow.run(&reference);
            EXPECT_TRUE(IsSoundCamera(nav.GetViewPoint().GetCamera()));
            EXPECT_TRUE(nav.GetViewPoint().GetCamera() == reference.GetViewPoint().GetCamera());
            EXPECT_TRUE(std::isfinite(nav.GetViewPoint().GetFocalDistance()));
        }
        nav.SetDistanceCB(nullptr, nullptr);
    }
}

// A finite answer is still the callback's own, even beyond the clip planes.
TEST_F(PoisonedState, AFiniteDistanceCallbackAnswerIsKept)
{
    double answer = 1e6;
    nav.SetViewPoint(StartView());
    nav.SetDistanceCB(&AnswerValue, &answer);
    EXPECT_EQ(nav.GetDistance(ZtLPos2f(0.5, 0.5), 1, ZtNvNavBase::DISTANCE_AVERAGE), 1e6);
    EXPECT_EQ(nav.GetDistance(ZtLBox2f(0.4, 0.4, 0.6, 0.6), 0, ZtNvNavBase::DISTANCE_NEAREST), 1e6);
    EXPECT_EQ(nav.RequireFocalDistance(), 1e6);
}

// ============================================================================
// Cameras that are not finite
// ============================================================================

struct BadCamera
{
    const char* name;
    void (*poison)(ZtNvCamera* camera, double bad);
};

const BadCamera kBadCameras[] = {
    {"position x", [](ZtNvCamera* c, double v) { c->EditPosition()->x = v; }},
    {"position", [](ZtNvCamera* c, double v) { c->SetPosition(ZtLPos3f(v, v, v)); }},
    {"rotation",
     [](ZtNvCamera* c, double v) {
         double q[4] = {0.0, v, 0.0, 1.0};
         c->EditRotation()->SetValue(q);
     }},
    {"near", [](ZtNvCamera* c, double v) { c->SetNear(v); }},
    {"far", [](ZtNvCamera* c, double v) { c->SetFar(v); }},
    {"height field", [](ZtNvCamera* c, double v) { c->SetHeightField(v); }},
    {"aspect ratio", [](ZtNvCamera* c, double v) { c->SetAspectRatio(v); }},
    {"everything",
     [](ZtNvCamera* c, double v) {
         c->SetPosition(ZtLPos3f(v, v, v));
         double q[4] = {v, v, v, v};
         c->EditRotation()->SetValue(q);
         c->SetNear(v);
         c->SetFar(v);
         c->SetHeightField(v);
         c->SetAspectRatio(v);
     }},
};

// However the camera was poisoned, straight after the poison or after the
// host's input has gone on with it, ViewAll gives a sound camera framing
// the box: along the view direction it had when that was finite, else
// looking horizontally without roll. The motions after it keep the camera
// sound.
TEST_F(PoisonedState, ViewAllReaimsACameraThatIsNotFinite)
{
    const ZtNvCamera::Projection projections[] = {ZtNvCamera::PROJECTION_PERSP,
                                                  ZtNvCamera::PROJECTION_ORTHO};
    const ZtLVec3f ups[] = {ZtLVec3f(0.0, 1.0, 0.0), ZtLVec3f(0.0, 0.0, 1.0)};
    int reaimed = 0;  // cases whose orientation ViewAll found lost
    for (const BadCamera& bad : kBadCameras) {
        for (const BadValue& value : kBadValues) {
            for (ZtNvCamera::Projection projection : projections) {
                for (int moved = 0; moved < 4; ++moved) {
                    const ZtLVec3f& up = ups[moved & 1];
                    SCOPED_TRACE(::testing::Message()
                                 << bad.name << " " << value.name << ", projection " << projection
                                 << ", world up (" << up.x << ", " << up.y << ", " << up.z << ")"
                                 << (moved & 2 ? ", moved" : ""));
                    ZtNvViewPoint vp = StartView(up);
                    vp.EditCamera()->SetProjection(projection);
                    if (projection == ZtNvCamera::PROJECTION_ORTHO)
                        vp.EditCamera()->SetHeightField(4.0);
                    bad.poison(vp.EditCamera(), value.value);
                    nav.SetViewPoint(vp);
                    if (moved & 2) {
                        // The host's input goes on with the poisoned camera.
                        for (const FollowUp& follow : kFollowUps) follow.run(&nav);
                    }

                    // (A motion may have made the orientation finite again,
                    // if arbitrary: the kit's renormalisation of a NaN turn.)
                    const double* q = nav.GetViewPoint().GetCamera().GetRotation().GetValue();
                    const bool lost = !(std::isfinite(q[0]) && std::isfinite(q[1]) &&
                                        std::isfinite(q[2]) && std::isfinite(q[3]));
                    reaimed += lost;

                    nav.ViewAll();
                    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
                    ASSERT_TRUE(IsSoundCamera(c));
                    EXPECT_TRUE(FramesTheBox(nav));
                    if (lost) {
                        // (The measurements go through acos, whose result
                        // near 0 is good to about 1e-8.)
                        EXPECT_NEAR(nav.CalcTiltWorld(), 0.0, 1e-7);
                        EXPECT_NEAR(nav.CalcRollWorld(), 0.0, 1e-7);
                    }
                    for (const FollowUp& follow : kFollowUps) {
                        follow.run(&nav);
                        EXPECT_TRUE(IsSoundCamera(nav.GetViewPoint().GetCamera())) << follow.name;
                    }
                }
            }
        }
    }
    EXPECT_GT(reaimed, 0);
}

// Straight after the poison, before any motion has spread it, only the
// values that are not finite are replaced: a finite orientation keeps its
// view direction.
TEST_F(PoisonedState, ViewAllKeepsTheFiniteOrientationOfACameraWithoutAPosition)
{
    ZtNvViewPoint vp = StartView();
    ZtNvCamera* camera = vp.EditCamera();
    camera->Align(ZtLVec3f(-1.0, -0.5, -2.0), ZtLVec3f(0.0, 1.0, 0.0));
    const ZtLVec3f viewDir = camera->ViewDir();
    camera->SetPosition(ZtLPos3f(kInf, 0.0, 0.0));
    nav.SetViewPoint(vp);
    nav.ViewAll();
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    ASSERT_TRUE(IsSoundCamera(c));
    EXPECT_TRUE(FramesTheBox(nav));
    const ZtLVec3f d = c.ViewDir() - viewDir;
    EXPECT_LT(d.Length(), 1e-15);
}

// A camera read from a binary record holding an infinite position: the
// record keeps it, ViewAll recovers from it; with an empty scene box there
// is nothing to frame and the camera takes the default camera's place.
TEST_F(PoisonedState, ViewAllRecoversACameraReadFromARecord)
{
    ZtNvViewPoint vp = StartView();
    vp.EditCamera()->SetPosition(ZtLPos3f(kInf, -kInf, kNaN));
    ZtUMemoryWriteStream out(120);
    ZtNvViewPoint::WriteContents(&out, vp);
    ZtUMemoryReadStream in(out.GetData(), out.GetSize(), 120);
    ZtNvViewPoint read;
    ZtNvViewPoint::ReadContents(&in, &read);
    ASSERT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    ASSERT_FALSE(std::isfinite(read.GetCamera().GetPosition().x));

    nav.SetViewPoint(read);
    nav.OrbitRightLocalAngle(0.3);
    nav.ViewAll();
    ASSERT_TRUE(IsSoundCamera(nav.GetViewPoint().GetCamera()));
    EXPECT_TRUE(FramesTheBox(nav));

    ZtLBox3f empty;
    empty.MakeEmpty();
    nav.SetAndCalcDefault(empty);
    nav.SetViewPoint(read);
    nav.ViewAll();
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    ASSERT_TRUE(IsSoundCamera(c));
    const ZtLPos3f p = c.GetPosition();
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 1.0);
}

}  // namespace
