// Walking with the avatar's physics: the walking drivers' steps made to
// collide, climb steps, fall and crouch, against the host's scene rays.
//
// The avatar is the view's viewer: its eye is the camera's position, its
// feet lie (actual height - eye height offset) below the eye along the
// world-up vector, its knee one radius above the feet. Every ray starts at
// the knee (or, for the ceiling, at most half the height above the feet),
// so that the floor the feet stand on is never taken for a wall or a
// ceiling. The radius is also the height of a step the avatar climbs.
#include "ztnav/internal/ZtNvWalk.h"

#include <cmath>

#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvTool.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/internal/ZtNvDriverKit.h"
#include "ztnav/internal/ZtNvNumbers.h"

namespace {

using ZtNvNumbers::IsFinite;

using Avatar = ZtNvWalk::Avatar;

// 1 when walking applies to the avatar of `vp`, with its settings in *a.
int ReadAvatar(const ZtNvViewPoint& vp, Avatar* a)
{
    if (!vp.HasPart(ZtNvViewPoint::PART_VIEWER)) return 0;
    const ZtNvViewer& viewer = vp.GetViewer();
    const double radius = viewer.GetRadius();
    a->radius = IsFinite(radius) && radius > 0.0 ? radius : 0.0;
    a->collide = viewer.IsCollisionDetection() && a->radius > 0.0;
    a->acceleration = viewer.GetGravityValue();
    a->terminalVelocity = viewer.GetTerminalVelocity();
    a->gravity = viewer.IsGravity() && IsFinite(a->acceleration) && a->acceleration > 0.0 &&
                 a->terminalVelocity > 0.0;
    a->height = viewer.GetHeight();
    a->crouch = viewer.IsAutoCrouch() && IsFinite(a->height) && a->height > 0.0;
    if (!a->collide && !a->gravity && !a->crouch) return 0;
    a->actualHeight = viewer.GetActualHeight();
    a->eyeOffset = viewer.GetEyeHeightOffset();
    a->eyeAboveFeet = a->actualHeight - a->eyeOffset;
    // Without feet below the eye there is nothing to stand on.
    return IsFinite(a->eyeAboveFeet) && a->eyeAboveFeet >= 0.0;
}

// The scene's extent, how far below the feet ground is looked for when
// falling: the scene box's diagonal, 100 times the avatar's height for an
// empty box; 0 (no fall) when neither is usable.
double FallReach(const ZtNvNavBase* nav, double height)
{
    const ZtLBox3f& box = nav->GetBoundingBox();
    const double reach = box.IsEmpty() ? 100.0 * height : (box.GetMax() - box.GetMin()).Length();
    return IsFinite(reach) && reach > 0.0 ? reach : 0.0;
}

// The first surface the host reports on the ray from `origin` along the unit
// `dir` within `reach`: its distance, and in *normal (when not null) its unit
// normal facing the ray (-dir when the host's normal is unusable).
inline int Cast(const ZtNvNavBase* nav, const ZtLPos3f& origin, const ZtLVec3f& dir, double reach,
                double* distance, ZtLVec3f* normal)
{
    if (!(reach > 0.0)) return 0;
    ZtLVec3f n;
    if (!nav->CastRay(origin, ZtLUnitVec3f(dir), reach, distance, normal ? &n : nullptr)) return 0;
    if (!normal) return 1;
    // Unit length already, as a host's normal usually is, costs no root.
    const double length = n.Normalize();
    if (!(length > 0.0) || !IsFinite(length)) {
        *normal = -dir;
        return 1;
    }
    *normal = n.Dot(dir) > 0.0 ? -n : n;
    return 1;
}

// How far beyond a move the knee looks for surfaces. A surface met at an
// angle comes within one radius of the knee (along its normal) sooner than
// one met square on: at radius / |cos| before the hit along the move, so a
// reach of one radius would find a slanted wall only once the knee is
// already nearer to it than that. The ray looks as far as the scene's
// extent (at least ten radii), which finds every wall it meets inside the
// scene, at whatever angle, in time.
constexpr double kReachRadii = 10.0;

// The horizontal part `d` of a move, as far as the knee may go: a surface hit
// ahead stops the knee one radius from it (measured along its normal), and
// the rest of the move, projected onto the surface's plane, slides along it
// with one more cast, which may stop it again. Adds the feet's move to
// *moved.
void Collide(const ZtNvNavBase* nav, const ZtLPos3f& knee0, double radius, double sceneReach,
             const ZtLVec3f& d, ZtLVec3f* moved)
{
    const double beyond = sceneReach > kReachRadii * radius ? sceneReach : kReachRadii * radius;
    ZtLVec3f move = d;
    for (int cast = 0; cast < 2; ++cast) {
        // Decided on the square, so that the branch need not wait for the
        // root.
        const double length2 = move.Length2();
        if (!(length2 > 0.0) || !IsFinite(length2)) return;
        const double length = std::sqrt(length2);
        const ZtLVec3f dir = move * (1.0 / length);
        double hit;
        ZtLVec3f n;
        if (!Cast(nav, knee0 + *moved, dir, length + beyond, &hit, &n)) {
            *moved += move;
            return;
        }
        // Along dir, the knee is one radius from the surface's plane at
        // radius / |dir . n| before the hit (never behind the start).
        double go = hit - radius / std::fabs(dir.Dot(n));
        if (!(go > 0.0)) go = 0.0;
        if (go > length) go = length;
        *moved += dir * go;
        const ZtLVec3f rest = dir * (length - go);
        move = rest - n * rest.Dot(n);
    }
}

// The drop in `dt` seconds of a fall that starts at speed *speed, the speed
// growing by `g` per second up to `terminal`: the exact integral, an
// accelerating phase and then one at terminal velocity. *speed becomes the
// speed at the end.
double FallDistance(double g, double terminal, double dt, double* speed)
{
    const double v0 = *speed < terminal ? *speed : terminal;
    if (!(v0 < terminal)) {
        *speed = terminal;
        return terminal * dt;
    }
    const double toTerminal = (terminal - v0) / g;
    if (dt <= toTerminal) {
        *speed = v0 + g * dt;
        return dt * (v0 + 0.5 * g * dt);
    }
    *speed = terminal;
    return toTerminal * (v0 + 0.5 * g * toTerminal) + terminal * (dt - toTerminal);
}

// Walking applies to `nav` now; its avatar in *a.
int Walks(const ZtNvNavBase* nav, Avatar* a)
{
    if (nav->GetTool() != ZtNvTool::TOOL_NAVIGATOR_WALK || !nav->GetRayCB()) return 0;
    return ReadAvatar(nav->GetViewPoint(), a);
}

}  // namespace

ZtNvWalk::ZtNvWalk(ZtNvNavBase* nav)
    : engine(nav),
      eyeBefore(),
      avatar(),
      active(Walks(nav, &avatar))
{
    if (active) eyeBefore = nav->GetViewPoint().GetCamera().GetPosition();
}

int ZtNvWalk::Applies(const ZtNvNavBase* nav)
{
    Avatar a;
    return Walks(nav, &a);
}

int ZtNvWalk::Applies(const ZtNvNavBase* nav, ZtNvDriver::Style style)
{
    if (style != ZtNvDriver::STYLE_DOLLY_WORLD && style != ZtNvDriver::STYLE_PAN_WORLD &&
        style != ZtNvDriver::STYLE_ROTATE_WORLD)
        return 0;
    return Applies(nav);
}

void ZtNvWalk::Apply(double dt)
{
    if (!active) return;
    ZtNvNavBase* nav = engine;
    ZtNvViewPoint* vp = &nav->viewPoint;
    const Avatar& a = avatar;
    const ZtLVec3f up = nav->RequireWorldUpVector().GetVec();
    ZtNvCamera* camera = vp->EditCamera();

    // The motions' move of the eye, split into its horizontal part and its
    // rise along the world up. The feet's move is built up in `moved`, so
    // that a step that moves nothing leaves the eye exactly where it was.
    const ZtLVec3f delta = camera->GetPosition() - eyeBefore;
    const double rise = delta.Dot(up);
    const ZtLVec3f across = delta - up * rise;
    const ZtLPos3f feet0 = eyeBefore - up * a.eyeAboveFeet;
    ZtLVec3f moved(0.0, 0.0, 0.0);

    // The scene's extent: how far ahead walls are looked for, and below the
    // feet the ground.
    const double sceneReach = FallReach(nav, a.height);
    if (a.collide)
        Collide(nav, feet0 + up * a.radius, a.radius, sceneReach, across, &moved);
    else
        moved += across;
    // Under gravity the avatar cannot rise by itself.
    if (!a.gravity) moved += up * rise;

    // The ground below the knee: a step up to one radius lifts the avatar
    // onto it; under gravity ground farther below is fallen towards.
    double speed = nav->walkFallSpeed;
    int airborne = 0;
    if (a.collide || a.gravity) {
        const double reach = a.gravity ? a.radius + sceneReach : a.radius;
        double below;
        if (Cast(nav, feet0 + moved + up * a.radius, -up, reach, &below, nullptr)) {
            const double gap = below - a.radius;
            if (!(gap > 0.0)) {
                moved -= up * gap;
                speed = 0.0;
            } else if (a.gravity) {
                const double drop = FallDistance(a.acceleration, a.terminalVelocity, dt, &speed);
                if (drop >= gap) {
                    moved -= up * gap;
                    speed = 0.0;
                } else {
                    moved -= up * drop;
                    airborne = 1;
                }
            }
        } else {
            // No ground within reach: nothing to fall onto.
            speed = 0.0;
        }
    }

    // A ceiling lower than the height lowers the avatar to fit under it (not
    // below half the height); with room it stands up again. The feet stay.
    double actual = a.actualHeight;
    if (a.crouch) {
        const double half = 0.5 * a.height;
        const double from = a.radius < half ? a.radius : half;
        double above;
        actual = a.height;
        if (Cast(nav, feet0 + moved + up * from, up, a.height - from, &above, nullptr))
            actual = above + from;
        if (actual < half) actual = half;
    }

    const ZtLPos3f eye = eyeBefore + moved + up * ((actual - a.eyeOffset) - a.eyeAboveFeet);
    // A move that overflows keeps the motions' own eye.
    if (!IsFinite(eye)) return;
    camera->SetPosition(eye);
    if (actual != a.actualHeight) vp->EditViewer()->SetActualHeight(actual);
    nav->walkFallSpeed = speed;
    nav->walkAirborne = airborne;
}

int ZtNvWalk::Release(ZtNvNavBase* nav, double time)
{
    if (!nav->walkAirborne || !Applies(nav)) return 0;
    nav->walkMoment = ZtNvDriverKit::EventMoment(time).GetSeconds();
    return 1;
}

int ZtNvWalk::Fall(ZtNvNavBase* nav, double time)
{
    if (!Applies(nav)) return 0;
    const double now = ZtNvDriverKit::EventMoment(time).GetSeconds();
    const double dt = now - nav->walkMoment;
    nav->walkMoment = now;
    // An event older than the last one falls nothing; the next one goes on.
    if (!(dt > 0.0)) return nav->walkAirborne;
    nav->PreEdit();
    ZtNvWalk walk(nav);
    walk.Apply(dt);
    nav->PostEdit(0);
    return nav->walkAirborne;
}
