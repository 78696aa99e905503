// Analytic host scenes for the walking tests: one-sided planes and solid
// axis-aligned boxes answering the navigator's ray callback exactly, and a
// navigator fixture with a walking avatar in such a scene.
#ifndef ZTNAV_TESTS_WALK_SCENE_H
#define ZTNAV_TESTS_WALK_SCENE_H

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "navigator_fixture.h"

namespace walktest {

// A plane through the points p with n . p = offset, seen only from the side
// its unit normal n points to (a wall's face, a floor's top, a ceiling's
// underside).
struct Plane
{
    ZtLVec3f n;
    double offset;
};

// A solid box, hit only from outside.
struct Box
{
    ZtLPos3f lo;
    ZtLPos3f hi;
};

// What the callback answers besides the geometry.
enum Answer
{
    ANSWER_SCENE,     // the nearest surface within range
    ANSWER_NAN,       // "hit" with a NaN distance
    ANSWER_NEGATIVE,  // "hit" 1 unit behind the origin
    ANSWER_BEYOND,    // "hit" just beyond the range asked for
    ANSWER_INFINITE,  // "hit" at infinity
    ANSWER_MISS       // nothing, ever
};

struct Scene
{
    std::vector<Plane> planes;
    std::vector<Box> boxes;
    Answer answer = ANSWER_SCENE;
    int calls = 0;

    void Floor(double y) { planes.push_back(Plane{ZtLVec3f(0, 1, 0), y}); }
    void Ceiling(double y) { planes.push_back(Plane{ZtLVec3f(0, -1, 0), -y}); }
    // A wall facing the point `towards` through `at` with horizontal normal
    // (nx, 0, nz), made unit length.
    void Wall(const ZtLPos3f& at, double nx, double nz)
    {
        ZtLVec3f n(nx, 0.0, nz);
        n.Normalize();
        planes.push_back(Plane{n, n.Dot(ZtLVec3f(at))});
    }

    // The nearest hit of the ray o + t d, 0 <= t <= maxDistance.
    int Hit(const ZtLPos3f& o, const ZtLVec3f& d, double maxDistance, double* distance,
            ZtLVec3f* normal) const
    {
        double best = std::numeric_limits<double>::infinity();
        ZtLVec3f bestNormal;
        for (const Plane& p : planes) {
            const double across = p.n.Dot(d);
            if (!(across < 0.0)) continue;
            const double t = (p.offset - p.n.Dot(ZtLVec3f(o))) / across;
            if (t >= 0.0 && t < best) {
                best = t;
                bestNormal = p.n;
            }
        }
        for (const Box& b : boxes) {
            double enter = -std::numeric_limits<double>::infinity();
            double leave = std::numeric_limits<double>::infinity();
            int axis = -1;
            bool outside = false;
            bool missed = false;
            for (int i = 0; i < 3; ++i) {
                if (o[i] < b.lo[i] || o[i] > b.hi[i]) outside = true;
                if (d[i] == 0.0) {
                    if (o[i] < b.lo[i] || o[i] > b.hi[i]) missed = true;
                    continue;
                }
                double t0 = (b.lo[i] - o[i]) / d[i];
                double t1 = (b.hi[i] - o[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > enter) {
                    enter = t0;
                    axis = i;
                }
                if (t1 < leave) leave = t1;
            }
            if (missed || !outside || axis < 0 || enter > leave || enter < 0.0) continue;
            if (enter < best) {
                best = enter;
                bestNormal = ZtLVec3f(0, 0, 0);
                bestNormal[axis] = d[axis] > 0.0 ? -1.0 : 1.0;
            }
        }
        if (!(best <= maxDistance)) return 0;
        *distance = best;
        *normal = bestNormal;
        return 1;
    }

    static int Ray(const ZtNvNavBase*, const ZtLPos3f& o, const ZtLUnitVec3f& d, double maxDistance,
                   double* distance, ZtLVec3f* normal, void* data)
    {
        Scene* s = static_cast<Scene*>(data);
        ++s->calls;
        switch (s->answer) {
        case ANSWER_SCENE: return s->Hit(o, d.GetVec(), maxDistance, distance, normal);
        case ANSWER_NAN: *distance = std::numeric_limits<double>::quiet_NaN(); return 1;
        case ANSWER_NEGATIVE: *distance = -1.0; return 1;
        case ANSWER_BEYOND: *distance = maxDistance * (1.0 + 1e-9) + 1e-9; return 1;
        case ANSWER_INFINITE: *distance = std::numeric_limits<double>::infinity(); return 1;
        case ANSWER_MISS: return 0;
        }
        return 0;
    }
};

// The avatar of the tests: radius 0.3, height 1.8, eye 0.15 below the top,
// so the eye stands 1.65 above the feet.
const double kRadius = 0.3;
const double kHeight = 1.8;
const double kEyeOffset = 0.15;
const double kEyeAboveFeet = kHeight - kEyeOffset;

enum Switch
{
    COLLIDE = 1,
    GRAVITY = 2,
    CROUCH = 4
};

inline ZtNvViewer MakeAvatar(int switches)
{
    ZtNvViewer v;
    v.SetRadius(kRadius);
    v.SetHeight(kHeight);
    v.SetActualHeight(kHeight);
    v.SetEyeHeightOffset(kEyeOffset);
    v.SetCollisionDetection((switches & COLLIDE) ? 1 : 0);
    v.SetGravity((switches & GRAVITY) ? 1 : 0);
    v.SetAutoCrouch((switches & CROUCH) ? 1 : 0);
    return v;
}

// A navigator with the default bindings, the walk tool and an avatar whose
// feet stand at `feet`, looking along -Z, in the scene box (-20..20)^3.
class WalkTest : public navtest::NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(navtest::kForward, navtest::kBackward, navtest::kLeft, navtest::kRight);
    }

    void Place(const ZtLPos3f& feet, const ZtNvViewer& avatar, bool rays = true,
               const ZtLVec3f& dir = ZtLVec3f(0, 0, -1))
    {
        ZtNvViewPoint vp = navtest::MakeView(
            feet + ZtLVec3f(0, avatar.GetActualHeight() - avatar.GetEyeHeightOffset(), 0), dir, 0.0,
            5.0, 1.0, 0.5);
        vp.SetViewer(avatar);
        Prepare(&nav, vp, ZtNvTool::TOOL_NAVIGATOR_WALK, ZtLBox3f(-20, -20, -20, 20, 20, 20));
        if (rays) nav.SetRayCB(&Scene::Ray, &scene);
    }

    const ZtNvViewer& Avatar() const { return nav.GetViewPoint().GetViewer(); }
    ZtLPos3f Eye() const { return nav.GetViewPoint().GetCamera().GetPosition(); }
    ZtLPos3f Feet() const
    {
        const ZtNvViewer& v = Avatar();
        return Eye() - ZtLVec3f(0, v.GetActualHeight() - v.GetEyeHeightOffset(), 0);
    }

    // Holds `key` from `from` for `seconds`, with key repeats at `rate` per
    // second, and releases it.
    void HoldKey(unsigned short key, double from, double seconds, double rate)
    {
        Key(key, from);
        const int steps = static_cast<int>(std::lround(seconds * rate));
        for (int i = 1; i <= steps; ++i) Repeat(from + seconds * i / steps);
        Release(key, from + seconds);
    }

    // Mouse button 1 (the walk driver) at view position (x, y).
    void Press(double x, double y, double at)
    {
        clock = at;
        nav.MouseDown(0, 1, ZtLPos2f(x, y), 0.0);
    }
    void Move(double x, double y, double at)
    {
        clock = at;
        nav.MouseDrag(0, ZtLPos2f(x, y), 0.0);
    }
    void Up(double x, double y, double at)
    {
        clock = at;
        nav.MouseUp(0, 1, ZtLPos2f(x, y), 0.0);
    }

    Scene scene;
};

}  // namespace walktest

#endif
