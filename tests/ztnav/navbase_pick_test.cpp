// Scene rays and picking: the host's ray callback and what CastRay makes of
// its answers, the scene box standing in without one, the ray of the
// rendered picture through a screen point and the picked point.
#include <cmath>
#include <limits>

#include "navbase_support.h"

using namespace nbtest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A ray callback whose answer the test sets, and what it was asked.
struct RayHost
{
    int calls = 0;
    int result = 1;
    double distance = 2.0;
    bool writeDistance = true;
    bool writeNormal = false;
    ZtLVec3f normal;
    // What the engine handed over at the last call.
    const ZtNvNavBase* engine = nullptr;
    ZtLPos3f origin;
    ZtLVec3f direction;
    double maxDistance = 0.0;
    double presetDistance = 0.0;
    ZtLVec3f presetNormal;

    static int Cast(const ZtNvNavBase* engine, const ZtLPos3f& origin,
                    const ZtLUnitVec3f& direction, double maxDistance, double* hitDistance,
                    ZtLVec3f* hitNormal, void* data)
    {
        RayHost* h = static_cast<RayHost*>(data);
        ++h->calls;
        h->engine = engine;
        h->origin = origin;
        h->direction = direction.GetVec();
        h->maxDistance = maxDistance;
        h->presetDistance = *hitDistance;
        h->presetNormal = *hitNormal;
        if (h->writeDistance) *hitDistance = h->distance;
        if (h->writeNormal) *hitNormal = h->normal;
        return h->result;
    }
};

// A ray callback that intersects the plane z = 0 from either side.
int PlaneZ0(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
            double* hitDistance, ZtLVec3f* hitNormal, void*)
{
    if (d.GetZ() == 0.0) return 0;
    const double t = -o.z / d.GetZ();
    if (!(t >= 0.0) || t > maxDistance) return 0;
    *hitDistance = t;
    *hitNormal = ZtLVec3f(0.0, 0.0, o.z > 0.0 ? 1.0 : -1.0);
    return 1;
}

int g_distanceCalls = 0;
double CountingDistance(const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void*)
{
    ++g_distanceCalls;
    return 3.0;
}

// The screen position at which `camera` shows the point `p`, through the
// box form of ProjectToScreen.
ZtLPos2f ScreenOf(const ZtNvCamera& camera, const ZtLPos3f& p, double aspect)
{
    const ZtLBox2f b = camera.ProjectToScreen(ZtLBox3f(p, p), aspect);
    return b.GetMin();
}

// A navigator-free engine looking down -Z from z = 10 at the box of edge 2
// about the origin.
class PickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nav.SetBoundingBox(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)), 10.0));
    }
    ZtNvNavBase nav;
};

// Arguments that describe no ray give 0 at once: nothing is written and the
// callback is not asked.
TEST_F(PickTest, CastRayRefusesArgumentsThatDescribeNoRay)
{
    struct Case
    {
        const char* name;
        ZtLPos3f origin;
        ZtLUnitVec3f direction;
        double maxDistance;
        bool nullDistance;
    } const cases[] = {
        {"origin not a number", ZtLPos3f(kNaN, 0, 5), ZtLUnitVec3f(0, 0, -1), 10.0, false},
        {"origin infinite", ZtLPos3f(0, -kInf, 5), ZtLUnitVec3f(0, 0, -1), 10.0, false},
        {"direction not a number", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, kNaN, -1), 10.0, false},
        {"zero direction", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, 0), 10.0, false},
        {"range not a number", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), kNaN, false},
        {"range infinite", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), kInf, false},
        {"range zero", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), 0.0, false},
        {"range negative", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), -1.0, false},
        {"no distance to write to", ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), 10.0, true},
    };
    for (bool withCallback : {false, true}) {
        RayHost host;
        nav.SetRayCB(withCallback ? &RayHost::Cast : nullptr, &host);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            double distance = 7.0;
            ZtLVec3f normal(1, 2, 3);
            EXPECT_EQ(nav.CastRay(c.origin, c.direction, c.maxDistance,
                                  c.nullDistance ? nullptr : &distance, &normal),
                      0);
            EXPECT_EQ(distance, 7.0);
            EXPECT_TRUE(VecNear(normal, ZtLVec3f(1, 2, 3), 0.0));
        }
        EXPECT_EQ(host.calls, 0);
    }
}

// A host answer counts only as a finite distance within [0, maxDistance]
// given with a non-zero result; garbage is a miss and touches nothing. The
// callback sees the engine, the ray, NaN in the distance and -direction in
// the normal.
TEST_F(PickTest, CastRayTakesOnlySensibleAnswersOfTheCallback)
{
    struct Case
    {
        const char* name;
        int result;
        bool writeDistance;
        double distance;
        bool writeNormal;
        ZtLVec3f normal;
        bool hit;
        ZtLVec3f expectedNormal;
    } const cases[] = {
        {"a hit with its normal", 1, true, 2.5, true, ZtLVec3f(0, 1, 0), true, ZtLVec3f(0, 1, 0)},
        {"a hit keeps the preset normal", 7, true, 2.5, false, ZtLVec3f(), true, ZtLVec3f(0, 0, 1)},
        {"a hit at the origin", 1, true, 0.0, false, ZtLVec3f(), true, ZtLVec3f(0, 0, 1)},
        {"a hit at the end of the range", 1, true, 4.0, false, ZtLVec3f(), true, ZtLVec3f(0, 0, 1)},
        {"a normal not a number becomes -direction", 1, true, 1.0, true, ZtLVec3f(kNaN, 0, 0), true,
         ZtLVec3f(0, 0, 1)},
        {"an infinite normal becomes -direction", 1, true, 1.0, true, ZtLVec3f(0, kInf, 0), true,
         ZtLVec3f(0, 0, 1)},
        {"a miss", 0, true, 2.5, true, ZtLVec3f(0, 1, 0), false, ZtLVec3f()},
        {"a hit without a distance", 1, false, 0.0, false, ZtLVec3f(), false, ZtLVec3f()},
        {"a distance not a number", 1, true, kNaN, false, ZtLVec3f(), false, ZtLVec3f()},
        {"a negative distance", 1, true, -0.5, false, ZtLVec3f(), false, ZtLVec3f()},
        {"a distance beyond the range", 1, true, 4.000001, false, ZtLVec3f(), false, ZtLVec3f()},
        {"an infinite distance", 1, true, kInf, false, ZtLVec3f(), false, ZtLVec3f()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHost host;
        host.result = c.result;
        host.writeDistance = c.writeDistance;
        host.distance = c.distance;
        host.writeNormal = c.writeNormal;
        host.normal = c.normal;
        nav.SetRayCB(&RayHost::Cast, &host);
        double distance = 7.0;
        ZtLVec3f normal(1, 2, 3);
        const int hit =
            nav.CastRay(ZtLPos3f(1, 2, 3), ZtLUnitVec3f(0, 0, -2), 4.0, &distance, &normal);

        EXPECT_EQ(host.calls, 1);
        EXPECT_EQ(host.engine, &nav);
        EXPECT_TRUE(PosNear(host.origin, ZtLPos3f(1, 2, 3), 0.0));
        EXPECT_TRUE(VecNear(host.direction, ZtLVec3f(0, 0, -1), 0.0));
        EXPECT_EQ(host.maxDistance, 4.0);
        EXPECT_TRUE(std::isnan(host.presetDistance));
        EXPECT_TRUE(VecNear(host.presetNormal, ZtLVec3f(0, 0, 1), 0.0));
        EXPECT_EQ(hit, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_EQ(distance, c.distance);
            EXPECT_TRUE(VecNear(normal, c.expectedNormal, 0.0));
        } else {
            EXPECT_EQ(distance, 7.0);
            EXPECT_TRUE(VecNear(normal, ZtLVec3f(1, 2, 3), 0.0));
        }
        // A null normal is allowed; the callback still gets somewhere to
        // write one.
        double again = 7.0;
        EXPECT_EQ(nav.CastRay(ZtLPos3f(1, 2, 3), ZtLUnitVec3f(0, 0, -1), 4.0, &again, nullptr),
                  c.hit ? 1 : 0);
    }
}

// Without a callback the scene box stands in: a ray from outside hits where
// it enters, with the outward normal of the face entered; from inside or on
// the boundary, past the range, or away from the box, nothing.
TEST_F(PickTest, CastRayWithoutACallbackHitsTheSceneBox)
{
    struct Case
    {
        const char* name;
        ZtLPos3f origin;
        ZtLVec3f direction;
        double maxDistance;
        bool hit;
        double distance;
        ZtLVec3f normal;
    } const cases[] = {
        {"the top face from above", ZtLPos3f(0.5, 4, 0.25), ZtLVec3f(0, -1, 0), 10.0, true, 3.0,
         ZtLVec3f(0, 1, 0)},
        {"the left face from the left", ZtLPos3f(-3, 0.5, 0.5), ZtLVec3f(1, 0, 0), 10.0, true, 2.0,
         ZtLVec3f(-1, 0, 0)},
        {"the back face, obliquely", ZtLPos3f(0, 0, -3), ZtLVec3f(0.28, 0, 0.96), 10.0, true,
         2.0 / 0.96, ZtLVec3f(0, 0, -1)},
        {"an edge: the first axis entered", ZtLPos3f(-2, -2, 0), ZtLVec3f(1, 1, 0), 10.0, true,
         std::sqrt(2.0), ZtLVec3f(-1, 0, 0)},
        {"the entry exactly at the end of the range", ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1), 4.0,
         true, 4.0, ZtLVec3f(0, 0, 1)},
        {"the entry beyond the range", ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, -1), 3.5, false, 0.0,
         ZtLVec3f()},
        {"pointing away", ZtLPos3f(0, 0, 5), ZtLVec3f(0, 0, 1), 10.0, false, 0.0, ZtLVec3f()},
        {"passing beside the box", ZtLPos3f(0, 0, 5), ZtLVec3f(0.6, 0, -0.8), 10.0, false, 0.0,
         ZtLVec3f()},
        {"parallel to a face, outside its slab", ZtLPos3f(0, 1.5, 5), ZtLVec3f(0, 0, -1), 10.0,
         false, 0.0, ZtLVec3f()},
        {"grazing a face", ZtLPos3f(0, 1, 5), ZtLVec3f(0, 0, -1), 10.0, true, 4.0,
         ZtLVec3f(0, 0, 1)},
        {"from inside", ZtLPos3f(0.2, 0.3, 0.4), ZtLVec3f(0, 0, -1), 10.0, false, 0.0, ZtLVec3f()},
        {"from the boundary, inwards", ZtLPos3f(0, 0, 1), ZtLVec3f(0, 0, -1), 10.0, false, 0.0,
         ZtLVec3f()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = 7.0;
        ZtLVec3f normal(1, 2, 3);
        const int hit =
            nav.CastRay(c.origin, ZtLUnitVec3f(c.direction), c.maxDistance, &distance, &normal);
        EXPECT_EQ(hit, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-12);
            EXPECT_TRUE(VecNear(normal, c.normal, 0.0));
        } else {
            EXPECT_EQ(distance, 7.0);
        }
    }

    // A scene without a box, or with a box that is not finite, has nothing
    // to hit.
    for (const ZtLBox3f& box :
         {ZtLBox3f(), ZtLBox3f(-1, -1, -1, kInf, 1, 1), ZtLBox3f(-1, kNaN, -1, 1, 1, 1)}) {
        ZtNvNavBase other;
        other.SetBoundingBox(box);
        double distance = 7.0;
        EXPECT_EQ(
            other.CastRay(ZtLPos3f(0, 0, 5), ZtLUnitVec3f(0, 0, -1), 10.0, &distance, nullptr), 0);
        EXPECT_EQ(distance, 7.0);
    }
}

// The ray through a screen point: a point on it projects back onto that
// point with the camera's own ProjectToScreen, in both projections, in
// first and third person (the camera behind the avatar) and with an
// external aspect ratio.
TEST_F(PickTest, ScreenRayProjectsBackOntoTheScreenPoint)
{
    struct Case
    {
        const char* name;
        ZtNvCamera::Projection projection;
        bool thirdPerson;
        double externalAspect;
    } const cases[] = {
        {"perspective", ZtNvCamera::PROJECTION_PERSP, false, 0.0},
        {"orthographic", ZtNvCamera::PROJECTION_ORTHO, false, 0.0},
        {"perspective, wide window", ZtNvCamera::PROJECTION_PERSP, false, 1.8},
        {"orthographic, tall window", ZtNvCamera::PROJECTION_ORTHO, false, 0.6},
        {"perspective, third person", ZtNvCamera::PROJECTION_PERSP, true, 1.3},
        {"orthographic, third person", ZtNvCamera::PROJECTION_ORTHO, true, 0.0},
    };
    const ZtLPos2f points[] = {ZtLPos2f(0.5, 0.5), ZtLPos2f(0.1, 0.8), ZtLPos2f(0.93, 0.07),
                               ZtLPos2f(1.4, -0.2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera = MakeCamera(ZtLPos3f(2, 3, 9), ZtLVec3f(-0.2, -0.3, -1));
        Roll(&camera, 0.3);
        camera.SetProjection(c.projection);
        camera.SetAspectRatio(1.25);
        if (c.projection == ZtNvCamera::PROJECTION_ORTHO) camera.SetHeightField(4.0);
        ZtNvViewPoint vp = MakeView(camera, 8.0);
        if (c.thirdPerson) {
            ZtNvViewer viewer;
            viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
            viewer.SetFirstToThirdAngle(0.4);
            viewer.SetFirstToThirdDistance(3.0);
            vp.SetViewer(viewer);
        }
        nav.SetViewPoint(vp);
        nav.SetExternalAspectRatio(c.externalAspect);
        const ZtNvCamera render = nav.GetViewPoint().GetRenderCamera();
        if (c.thirdPerson) {
            ASSERT_FALSE(PosNear(render.GetPosition(), camera.GetPosition(), 1.0));
        }
        const ZtLVec3f view = render.ViewDir().GetNormalized();

        for (const ZtLPos2f& p : points) {
            SCOPED_TRACE(::testing::Message() << "at (" << p.x << ", " << p.y << ")");
            ZtLPos3f origin;
            ZtLUnitVec3f direction;
            nav.ScreenRay(p, &origin, &direction);
            EXPECT_NEAR(direction.Length(), 1.0, 1e-15);
            if (c.projection == ZtNvCamera::PROJECTION_ORTHO) {
                EXPECT_TRUE(VecNear(direction.GetVec(), view, 1e-15));
                EXPECT_NEAR((origin - render.GetPosition()).Dot(view), 0.0, 1e-12);
            } else {
                EXPECT_TRUE(PosNear(origin, render.GetPosition(), 0.0));
            }
            for (double t : {2.0, 7.5, 30.0}) {
                const ZtLPos2f back =
                    ScreenOf(render, origin + direction.GetVec() * t, c.externalAspect);
                EXPECT_NEAR(back.x, p.x, 1e-12);
                EXPECT_NEAR(back.y, p.y, 1e-12);
            }
        }
    }
}

// A screen point that is not finite, or a camera without a usable picture,
// gives no ray: the outputs stay as they were. Null outputs are skipped.
TEST_F(PickTest, ScreenRayWithoutAPictureLeavesTheOutputs)
{
    const ZtLPos3f o0(4, 5, 6);
    const ZtLUnitVec3f d0(0, 1, 0);
    struct Case
    {
        const char* name;
        ZtLPos2f pos;
        double aspect;
        double height;
    } const cases[] = {
        {"x not a number", ZtLPos2f(kNaN, 0.5), 1.0, 0.8},
        {"y infinite", ZtLPos2f(0.5, kInf), 1.0, 0.8},
        {"zero aspect ratio", ZtLPos2f(0.5, 0.5), 0.0, 0.8},
        {"negative height field", ZtLPos2f(0.5, 0.5), 1.0, -0.8},
        {"height field not a number", ZtLPos2f(0.5, 0.5), 1.0, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
        camera.SetAspectRatio(c.aspect);
        camera.SetHeightField(c.height);
        nav.SetViewPoint(MakeView(camera, 10.0));
        ZtLPos3f origin = o0;
        ZtLUnitVec3f direction = d0;
        nav.ScreenRay(c.pos, &origin, &direction);
        EXPECT_TRUE(PosNear(origin, o0, 0.0));
        EXPECT_TRUE(VecNear(direction.GetVec(), d0.GetVec(), 0.0));
        ZtLPos3f point = o0;
        EXPECT_EQ(nav.PickPoint(c.pos, &point), 0);
        EXPECT_TRUE(PosNear(point, o0, 0.0));
    }
    nav.SetViewPoint(MakeView(MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1)), 10.0));
    ZtLUnitVec3f direction;
    nav.ScreenRay(ZtLPos2f(0.5, 0.5), nullptr, &direction);
    EXPECT_TRUE(VecNear(direction.GetVec(), ZtLVec3f(0, 0, -1), 1e-15));
    nav.ScreenRay(ZtLPos2f(0.5, 0.5), nullptr, nullptr);
}

// The picked point lies on the surface the callback reports, projects back
// onto the screen point (both projections, first and third person), is
// asked for up to the far plane along the ray, and the distance callback is
// never asked.
TEST_F(PickTest, PickPointFindsTheSurfaceUnderTheScreenPoint)
{
    nav.SetDistanceCB(&CountingDistance, nullptr);
    g_distanceCalls = 0;
    struct Case
    {
        const char* name;
        ZtNvCamera::Projection projection;
        bool thirdPerson;
    } const cases[] = {
        {"perspective", ZtNvCamera::PROJECTION_PERSP, false},
        {"orthographic", ZtNvCamera::PROJECTION_ORTHO, false},
        {"perspective, third person", ZtNvCamera::PROJECTION_PERSP, true},
        {"orthographic, third person", ZtNvCamera::PROJECTION_ORTHO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvCamera camera = MakeCamera(ZtLPos3f(1, 4, 12), ZtLVec3f(-0.1, -0.35, -1));
        camera.SetProjection(c.projection);
        camera.SetFar(40.0);
        if (c.projection == ZtNvCamera::PROJECTION_ORTHO) camera.SetHeightField(6.0);
        ZtNvViewPoint vp = MakeView(camera, 12.0);
        if (c.thirdPerson) {
            ZtNvViewer viewer;
            viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
            viewer.SetFirstToThirdAngle(0.3);
            viewer.SetFirstToThirdDistance(2.0);
            vp.SetViewer(viewer);
        }
        nav.SetAutoClipping(0);  // keep the far distance as set
        nav.SetViewPoint(vp);
        nav.SetRayCB(&PlaneZ0, nullptr);
        const ZtNvCamera render = nav.GetViewPoint().GetRenderCamera();
        for (const ZtLPos2f& p : {ZtLPos2f(0.5, 0.5), ZtLPos2f(0.2, 0.7), ZtLPos2f(0.85, 0.3)}) {
            ZtLPos3f point(9, 9, 9);
            ASSERT_EQ(nav.PickPoint(p, &point), 1);
            EXPECT_NEAR(point.z, 0.0, 1e-12);
            const ZtLPos2f back = ScreenOf(render, point, 0.0);
            EXPECT_NEAR(back.x, p.x, 1e-12);
            EXPECT_NEAR(back.y, p.y, 1e-12);
        }

        // The range asked for ends on the far plane.
        RayHost host;
        host.result = 0;
        nav.SetRayCB(&RayHost::Cast, &host);
        const ZtLPos2f corner(0.1, 0.9);
        ZtLPos3f untouched(9, 9, 9);
        EXPECT_EQ(nav.PickPoint(corner, &untouched), 0);
        EXPECT_TRUE(PosNear(untouched, ZtLPos3f(9, 9, 9), 0.0));
        ASSERT_EQ(host.calls, 1);
        const ZtLVec3f view = render.ViewDir().GetNormalized();
        const ZtLPos3f farPoint = host.origin + host.direction * host.maxDistance;
        EXPECT_NEAR((farPoint - render.GetPosition()).Dot(view), 40.0, 1e-9);
        EXPECT_EQ(nav.PickPoint(corner, nullptr), 0);
        EXPECT_EQ(host.calls, 1);
    }
    EXPECT_EQ(g_distanceCalls, 0);
}

// Without a callback the pick finds the scene box; a ray past the box, or
// one whose far plane is nearer than the box, finds nothing.
TEST_F(PickTest, PickPointWithoutACallbackFindsTheSceneBox)
{
    ZtLPos3f point;
    ASSERT_EQ(nav.PickPoint(ZtLPos2f(0.5, 0.5), &point), 1);
    EXPECT_TRUE(PosNear(point, ZtLPos3f(0, 0, 1), 1e-12));
    ZtLPos3f untouched(9, 9, 9);
    EXPECT_EQ(nav.PickPoint(ZtLPos2f(0.02, 0.98), &untouched), 0);
    EXPECT_TRUE(PosNear(untouched, ZtLPos3f(9, 9, 9), 0.0));

    nav.SetAutoClipping(0);
    ZtNvCamera camera = MakeCamera(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1));
    camera.SetFar(8.5);
    nav.SetViewPoint(MakeView(camera, 10.0));
    EXPECT_EQ(nav.PickPoint(ZtLPos2f(0.5, 0.5), &untouched), 0);
}

// The ray callback is a hook like the others: copying the engine copies
// it, and a null function switches it off (the box stands in again).
TEST_F(PickTest, TheRayCallbackIsCopiedAndCanBeSwitchedOff)
{
    int data = 0;
    EXPECT_EQ(nav.GetRayCB(), nullptr);
    EXPECT_EQ(nav.GetRayData(), nullptr);
    nav.SetRayCB(&PlaneZ0, &data);
    EXPECT_EQ(nav.GetRayCB(), &PlaneZ0);
    EXPECT_EQ(nav.GetRayData(), &data);

    const ZtNvNavBase copy(nav);
    EXPECT_EQ(copy.GetRayCB(), &PlaneZ0);
    EXPECT_EQ(copy.GetRayData(), &data);
    ZtNvNavBase assigned;
    assigned = nav;
    EXPECT_EQ(assigned.GetRayCB(), &PlaneZ0);
    EXPECT_EQ(assigned.GetRayData(), &data);

    ZtLPos3f point;
    ASSERT_EQ(nav.PickPoint(ZtLPos2f(0.5, 0.5), &point), 1);
    EXPECT_TRUE(PosNear(point, ZtLPos3f(0, 0, 0), 1e-12));
    nav.SetRayCB(nullptr, &data);
    EXPECT_EQ(nav.GetRayCB(), nullptr);
    ASSERT_EQ(nav.PickPoint(ZtLPos2f(0.5, 0.5), &point), 1);
    EXPECT_TRUE(PosNear(point, ZtLPos3f(0, 0, 1), 1e-12));
}

}  // namespace
