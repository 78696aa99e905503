// Long runs of the engine: 10^5 orbit steps of every orbit kind keep the
// camera's rotation a unit quaternion (| |q| - 1 | within 8 epsilon after
// every step) and the focal point where it was (within 1e-9 of the scene's
// size), at three scene sizes; 10^5 projection round trips keep the eye bit
// for bit.
//
// ZTNAV_LONG_RUN_STEPS overrides the number of steps and round trips
// (scripts/memcheck.sh runs this test with fewer under valgrind); the
// default is 100000.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "double_bits.h"
#include "navbase_support.h"

namespace {

using nbtest::FocalPoint;
using nbtest::MakeCamera;
using nbtest::MakeView;
using nbtest::QuatNorm;
using ztnav_test::Bits;

int Steps()
{
    const char* text = std::getenv("ZTNAV_LONG_RUN_STEPS");
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : 100000;
}

struct OrbitKind
{
    const char* name;
    void (*step)(ZtNvNavBase*);
};

// Steps of a few hundredths of a radian with no common period, so that the
// runs go round many times and over the poles of the world-up orbits.
const OrbitKind kOrbitKinds[] = {
    {"OrbitUpLocal", [](ZtNvNavBase* n) { n->OrbitUpLocalAngle(0.0137); }},
    {"OrbitUpWorld", [](ZtNvNavBase* n) { n->OrbitUpWorldAngle(0.0137); }},
    {"OrbitRightLocal", [](ZtNvNavBase* n) { n->OrbitRightLocalAngle(-0.0211); }},
    {"OrbitRightWorld", [](ZtNvNavBase* n) { n->OrbitRightWorldAngle(-0.0211); }},
    {"Orbit", [](ZtNvNavBase* n) { n->OrbitAngle(ZtLVec2f(0.0173, -0.0091)); }},
    {"OrbitAxis", [](ZtNvNavBase* n) { n->OrbitAxisAngle(ZtLUnitVec3f(0.3, 0.9, -0.2), 0.0157); }},
};

const double kSceneSizes[] = {1.0, 1.0e3, 1.0e6};

// A view of a box of side `size` whose centre lies off the origin, from a
// rolled camera two sizes away, with the focal distance at the centre and
// a world-up vector.
ZtNvViewPoint StartView(ZtNvNavBase* nav, double size)
{
    const ZtLPos3f centre(3.1 * size, -1.3 * size, 2.2 * size);
    const ZtLVec3f half(0.5 * size, 0.5 * size, 0.5 * size);
    nav->SetBoundingBox(ZtLBox3f(centre - half, centre + half));
    const ZtLVec3f toCentre(-1.1 * size, -0.9 * size, -1.4 * size);
    ZtNvCamera camera = MakeCamera(centre - toCentre, toCentre);
    nbtest::Roll(&camera, 0.3);
    return MakeView(camera, toCentre.Length(), true);
}

TEST(LongRun, OrbitStepsKeepTheRotationUnitAndTheFocalPoint)
{
    const int steps = Steps();
    for (const OrbitKind& kind : kOrbitKinds) {
        for (double size : kSceneSizes) {
            SCOPED_TRACE(std::string(kind.name) + ", scene size " + std::to_string(size));
            ZtNvNavBase nav;
            nav.SetViewPoint(StartView(&nav, size));
            const ZtLPos3f focal = FocalPoint(nav.GetViewPoint());
            double worstNorm = 0.0, worstFocal = 0.0;
            for (int i = 0; i < steps; ++i) {
                kind.step(&nav);
                const ZtNvViewPoint& vp = nav.GetViewPoint();
                worstNorm =
                    std::fmax(worstNorm, std::fabs(QuatNorm(vp.GetCamera().GetRotation()) - 1.0));
                worstFocal = std::fmax(worstFocal, FocalPoint(vp).Distance(focal));
            }
            EXPECT_LE(worstNorm, 8 * DBL_EPSILON);
            EXPECT_LE(worstFocal, 1e-9 * size);
            EXPECT_TRUE(nav.GetViewPoint().HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE));
        }
    }
}

TEST(LongRun, ProjectionRoundTripsKeepTheEyeBitForBit)
{
    const int steps = Steps();
    for (double size : kSceneSizes) {
        SCOPED_TRACE("scene size " + std::to_string(size));
        ZtNvNavBase nav;
        nav.SetViewPoint(StartView(&nav, size));
        const ZtLPos3f eye = nav.GetViewPoint().GetCamera().GetPosition();
        int moved = 0;  // round trips after which the eye is not the start's
        int orthographic = 0;
        for (int i = 0; i < steps; ++i) {
            nav.ChangeProjection(ZtNvCamera::PROJECTION_ORTHO);
            orthographic +=
                nav.GetViewPoint().GetCamera().GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
            nav.ChangeProjection(ZtNvCamera::PROJECTION_PERSP);
            const ZtLPos3f& p = nav.GetViewPoint().GetCamera().GetPosition();
            moved +=
                Bits(p.x) != Bits(eye.x) || Bits(p.y) != Bits(eye.y) || Bits(p.z) != Bits(eye.z);
        }
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(orthographic, steps);
        EXPECT_EQ(nav.GetViewPoint().GetCamera().GetProjection(), ZtNvCamera::PROJECTION_PERSP);
    }
}

}  // namespace
