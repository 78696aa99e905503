#include "Host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvWheelDriver.h"

namespace viewer {

namespace {

const double kPi = 3.14159265358979323846;

bool ParseDouble(const std::string& text, double* value)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// "examine|turntable|...": the arguments a command takes from a table.
template <class Entry>
std::string Alternatives(const std::vector<Entry>& table)
{
    std::string out;
    for (const Entry& e : table) {
        if (!out.empty()) out += '|';
        out += e.name;
    }
    return out;
}

template <class Entry>
const Entry* FindName(const std::vector<Entry>& table, const std::string& name)
{
    for (const Entry& e : table) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

// A saved viewpoint's number, from 1.
bool ParseNumber(const std::string& text, size_t* index)
{
    double v = 0.0;
    if (!ParseDouble(text, &v) || v < 1.0 || v != std::floor(v)) return false;
    *index = static_cast<size_t>(v) - 1;
    return true;
}

// Speeds are parts of the view: set in an edit cycle.
bool SetSpeed(ZtNvNavigator& nav, const std::string& argument, bool run, bool linear)
{
    double v = 0.0;
    if (!ParseDouble(argument, &v) || v < 0.0) return false;
    if (run) {
        ZtNvViewPoint* vp = nav.BeginEditing();
        if (linear) {
            vp->SetLinearSpeed(v);
        } else {
            vp->SetAngularSpeed(v);
        }
        nav.EndEditing(0);
    }
    return true;
}

// One of the walking switches, on or off.
bool SetWalkSwitch(Host& host, bool WalkSettings::*field, const std::string& argument, bool run)
{
    if (argument != "on" && argument != "off") return false;
    if (run) {
        WalkSettings settings = host.Walking();
        settings.*field = argument == "on";
        host.SetWalking(settings);
    }
    return true;
}

// "TiltLocalForward" -> "tilt local forward".
std::string Words(const char* camel)
{
    std::string out;
    for (const char* p = camel; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') {
            if (!out.empty()) out += ' ';
            out += static_cast<char>(*p - 'A' + 'a');
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

const std::vector<Host::ToolEntry>& Host::Tools()
{
    static const std::vector<ToolEntry> tools = {
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, "examine", "Examine"},
        {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, "turntable", "Turntable"},
        {ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, "orbit-world", "Orbit world"},
        {ZtNvTool::TOOL_NAVIGATOR_WALK, "walk", "Walk"},
        {ZtNvTool::TOOL_NAVIGATOR_FLY, "fly", "Fly"},
        {ZtNvTool::TOOL_NAVIGATOR_SWIVEL, "swivel", "Swivel"},
        {ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, "swivel-world", "Swivel world"},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, "pan", "Pan"},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, "pan-world", "Pan world"},
        {ZtNvTool::TOOL_NAVIGATOR_ZOOM, "zoom", "Zoom"},
        {ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, "zoom-box", "Zoom box"},
        {ZtNvTool::TOOL_NAVIGATOR_FIXED, "fixed", "Fixed"},
    };
    return tools;
}

const std::vector<Host::Choice>& Host::Styles()
{
    static const std::vector<Choice> styles = {
        {ZtNvViewPoint::RENDER_STYLE_TEXTURED, "textured", "Textured (drawn shaded)"},
        {ZtNvViewPoint::RENDER_STYLE_PREVIEW, "preview", "Preview"},
        {ZtNvViewPoint::RENDER_STYLE_SHADED, "shaded", "Shaded"},
        {ZtNvViewPoint::RENDER_STYLE_WIREFRAME, "wireframe", "Wireframe"},
        {ZtNvViewPoint::RENDER_STYLE_HIDDENLINE, "hiddenline", "Hidden line"},
    };
    return styles;
}

const std::vector<Host::Choice>& Host::Lightings()
{
    static const std::vector<Choice> lightings = {
        {ZtNvViewPoint::LIGHTING_NONE, "none", "None"},
        {ZtNvViewPoint::LIGHTING_USER, "user", "User (as full)"},
        {ZtNvViewPoint::LIGHTING_HEADLIGHT, "headlight", "Headlight"},
        {ZtNvViewPoint::LIGHTING_FULL, "full", "Full"},
    };
    return lightings;
}

Host::Host()
    : up_(0.0, 1.0, 0.0)
{
    nav_.AddViewChangedCB(&Host::ViewChanged, this);
    nav_.SetNavTimeEventCB(&Host::TimeEventRequested, this);
    nav_.SetDriverStateCB(&Host::DriverStateChanged, this);
    nav_.SetDistanceCB(&Host::Distance, this);
    nav_.SetModifierMask(0x03);  // Shift and Ctrl: the bits the default bindings use
    // The wheel and the mouse dolly zoom towards the point under the cursor,
    // and the orbits turn about the point picked at the press: what a user
    // pointing at a detail expects. Both answer from the ray callback.
    nav_.SetCursorCentredZoom(1);
    nav_.SetPickOrbitCentre(1);
    // A flick's spin slows down to rest, a pan released while moving glides
    // on and a wheel step eases in, instead of a spin that never stops.
    nav_.SetInertia(kDefaultInertia);
    RegisterNames();
}

void Host::SetDistanceSource(DistanceSource fn, void* data)
{
    distanceSource_ = fn;
    distanceData_ = fn ? data : nullptr;
}

Host::~Host()
{
    // The navigator may still call back while it is destroyed (an active
    // driver is ended); nothing of the host is needed then.
    nav_.RemoveViewChangedCB(&Host::ViewChanged, this);
    nav_.SetNavTimeEventCB(nullptr, nullptr);
    nav_.SetDriverStateCB(nullptr, nullptr);
    nav_.SetDistanceCB(nullptr, nullptr);
    nav_.SetRayCB(nullptr, nullptr);
}

void Host::Setup(const Scene& scene, const std::vector<KeySet>& keys, const ZtLVec3f& up,
                 int viewWidth, int viewHeight)
{
    // The rays' structure takes its own copy of the positions; the host
    // keeps the scene without its arrays.
    rayError_.clear();
    if (!rays_.Build(scene, &rayError_)) rays_.Clear();
    nav_.SetRayCB(rays_.TriangleCount() ? &Host::CastRay : nullptr, this);
    scene_ = scene.WithoutGeometry();
    // A box with a coordinate that is not a finite number (a model's stray
    // NaN) would make every camera built from it NaN: such a scene is framed
    // as an empty one.
    const ZtLPos3f& lo = scene_.box.GetMin();
    const ZtLPos3f& hi = scene_.box.GetMax();
    if (!(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) &&
          std::isfinite(hi.x) && std::isfinite(hi.y) && std::isfinite(hi.z))) {
        scene_.box.MakeEmpty();
    }
    keys_ = keys;
    up_ = up;
    up_.Normalize();
    nav_.StopAnimation();

    // The default bindings, once per set of movement keys: registering
    // again adds the new keys and keeps the old ones.
    for (const KeySet& k : keys_) nav_.RegisterDrivers(k.forward, k.backward, k.left, k.right);
    BindMiddleButton();

    // Defaults given to viewpoints that lack a part.
    nav_.SetDefaultWorldUpVector(ZtLUnitVec3f(up_));
    nav_.SetDefaultTool(scene_.startTool);
    nav_.SetDefaultWorldUpTool(scene_.startTool);
    nav_.SetDefaultRenderStyle(ZtNvViewPoint::RENDER_STYLE_SHADED);
    nav_.SetDefaultLighting(ZtNvViewPoint::LIGHTING_FULL);
    // The avatar is sized for a scene like the default one (diagonal 57,
    // a person 1.8 tall) and scaled with the scene.
    // In third person the camera looks down at the avatar over its head.
    ZtNvViewer avatar;
    avatar.SetFirstToThirdAngle(0.3);
    // The eye 0.1 below the top of the head, at the home eye's height of 1.7
    // over the ground, so that a walk from home starts standing. A radius
    // (the height a walker steps up, and how close it comes to a wall) of
    // 0.25: under the default stair's run of 0.3 and over its rise of 0.2.
    avatar.SetEyeHeightOffset(0.1);
    avatar.SetRadius(0.25);
    const double diagonal = scene_.box.IsEmpty() ? 57.0 : scene_.box.GetSize().Length();
    if (diagonal > 0.0) avatar.ScaleBy(diagonal / 57.0);
    nav_.SetDefaultViewer(avatar);
    // A view built from these defaults, so that the home view below starts
    // from them rather than from the previous scene's choices.
    nav_.ResetViewPoint();

    // The scene box: the clip planes are fitted to it at the end of every
    // change, and the default speeds follow it (linear: a thirtieth of the
    // diagonal per unit of motion, here per second of a held key).
    nav_.SetAndCalcDefault(scene_.box);

    viewWidth_ = viewWidth > 0 ? viewWidth : 1;
    viewHeight_ = viewHeight > 0 ? viewHeight : 1;
    GoHome();
    redrawRequested_ = true;
}

void Host::BindMiddleButton()
{
    // A host binding of its own, beside the library's defaults (which use
    // the left and right buttons): the middle button pans the view in its
    // plane, the grabbed point staying under the cursor, as CAD users
    // expect, whatever the tool. The same driver under every modifier, so
    // that pressing Shift or Ctrl during the drag does not end it. The
    // fixed tool does not navigate.
    ZtNvDriver* pan = ZtNvMouseDriver::GetPanLocalDriver();
    for (const ToolEntry& t : Tools()) {
        if (t.tool == ZtNvTool::TOOL_NAVIGATOR_FIXED) continue;
        ZtNvDriverTable* table = nav_.EditDriverTable(ZtNvTool::ToDriverParadigm(t.tool));
        if (!table) continue;
        for (unsigned char m = 0; m < 4; ++m)
            table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, m, kMiddleButton, pan);
    }
}

void Host::SetViewSize(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    viewWidth_ = width;
    viewHeight_ = height;
    // The aspect ratio is part of the camera; changing it in an edit cycle
    // refits the clip planes and reports the change like any other.
    ZtNvViewPoint* vp = nav_.BeginEditing();
    vp->EditCamera()->SetAspectRatio(static_cast<double>(width) / height);
    nav_.EndEditing(0);
}

void Host::GoHome()
{
    // Canonical directions with +Y up, carried onto the scene's up axis by
    // the rotation that takes +Y to it.
    const ZtLRotation3f toUp(ZtLVec3f(0.0, 1.0, 0.0), up_);
    ZtNvCamera camera;
    camera.SetProjection(ZtNvCamera::PROJECTION_PERSP);
    camera.SetHeightField(kPi / 4.0);
    camera.SetAspectRatio(static_cast<double>(viewWidth_) / viewHeight_);
    if (scene_.hasHomeEye) {
        camera.SetPosition(scene_.homeEye);
        camera.Align(scene_.homeTarget - scene_.homeEye, up_);
    } else {
        // An empty scene is looked at about the origin.
        const ZtLVec3f dir = ZtLVec3f(-1.0, -0.8, -1.6) * toUp;
        const ZtLVec3f size = scene_.box.GetSize();
        const ZtLPos3f centre =
            scene_.box.IsEmpty() ? ZtLPos3f(0.0, 0.0, 0.0) : scene_.box.GetCenter();
        camera.SetPosition(centre + dir * (-2.0 * size.Length() - 1.0));
        camera.Align(dir, up_);
    }

    // The home view keeps the render style, lighting and person mode the
    // user chose; everything else comes from the defaults.
    const ZtNvViewPoint& current = nav_.GetViewPoint();
    ZtNvViewPoint home;
    home.SetCamera(camera);
    home.SetWorldUpVector(ZtLUnitVec3f(up_));
    home.SetTool(current.HasPart(ZtNvViewPoint::PART_TOOL) ? current.GetTool() : scene_.startTool);
    if (current.HasPart(ZtNvViewPoint::PART_RENDER_STYLE))
        home.SetRenderStyle(current.GetRenderStyle());
    if (current.HasPart(ZtNvViewPoint::PART_LIGHTING)) home.SetLighting(current.GetLighting());
    if (current.HasPart(ZtNvViewPoint::PART_VIEWER)) {
        ZtNvViewer viewer = nav_.GetDefaultViewer();
        viewer.SetCameraMode(current.GetViewer().GetCameraMode());
        home.SetViewer(viewer);
    }
    // A model without a home eye is framed from the canonical direction.
    nav_.SetViewPoint(scene_.hasHomeEye ? home : FramedView(home));
    ApplyWalking();
}

void Host::ApplyWalking()
{
    // The switches act on the avatar of a view in the walk tool, the only
    // one whose motions walk; every other tool's avatar has them off, so
    // that its view (its near plane included) is that of the avatar
    // without them.
    const ZtNvViewPoint& vp = nav_.GetViewPoint();
    const bool walk = nav_.GetTool() == ZtNvTool::TOOL_NAVIGATOR_WALK;
    const bool has = vp.HasPart(ZtNvViewPoint::PART_VIEWER) != 0;
    if (!has && !walk) return;
    ZtNvViewer viewer = has ? vp.GetViewer() : nav_.GetDefaultViewer();
    const int collision = walk && walking_.collision;
    const int gravity = walk && walking_.gravity;
    const int crouch = walk && walking_.crouch;
    // Crouching switched off stands the avatar up at once, the feet where
    // they are.
    const double rise = walk && !crouch ? viewer.GetHeight() - viewer.GetActualHeight() : 0.0;
    if (has && viewer.IsCollisionDetection() == collision && viewer.IsGravity() == gravity &&
        viewer.IsAutoCrouch() == crouch && !(rise != 0.0 && std::isfinite(rise))) {
        return;
    }
    viewer.SetCollisionDetection(collision);
    viewer.SetGravity(gravity);
    viewer.SetAutoCrouch(crouch);
    ZtNvViewPoint* edit = nav_.BeginEditing();
    if (rise != 0.0 && std::isfinite(rise)) {
        viewer.SetActualHeight(viewer.GetHeight());
        ZtNvCamera* camera = edit->EditCamera();
        camera->SetPosition(camera->GetPosition() + up_ * rise);
    }
    edit->SetViewer(viewer);
    nav_.EndEditing(0);
}

void Host::SetWalking(const WalkSettings& settings)
{
    walking_ = settings;
    ApplyWalking();
}

std::string Host::WalkingText() const
{
    auto word = [](bool on) { return on ? "on" : "off"; };
    return std::string("collision ") + word(walking_.collision) + ", gravity " +
           word(walking_.gravity) + ", crouch " + word(walking_.crouch);
}

void Host::FrameAll() { AnimateTo(FramedView(nav_.GetViewPoint())); }

ZtNvViewPoint Host::FramedView(ZtNvViewPoint view) const
{
    // The library's fit of the box first, on the copy, as ViewAll fits it:
    // the box's outline fills the view with a hair's margin. A model whose
    // outline is its box (most CAD parts) would then touch the view's edges.
    // The box's outline on the screen, widened about its centre, is framed
    // once more with the library's own fit of a screen rectangle, so that the
    // box fills kFrameFill of the view and stays centred as the library
    // centres it.
    const ZtLBox3f& box = scene_.box;
    if (box.IsEmpty() || !view.HasPart(ZtNvViewPoint::PART_CAMERA)) return view;
    const double aspect = nav_.GetExternalAspectRatio();
    ZtNvCamera* camera = view.EditCamera();
    camera->ViewAll(box, aspect);
    const ZtLBox2f outline = camera->ProjectToScreen(box, aspect);
    if (outline.IsEmpty()) return view;
    ZtLVec3f dir = camera->ViewDir();
    dir.Normalize();
    double nearDepth = 0.0, farDepth = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const ZtLPos3f p((corner & 1) ? box.GetMax().x : box.GetMin().x,
                         (corner & 2) ? box.GetMax().y : box.GetMin().y,
                         (corner & 4) ? box.GetMax().z : box.GetMin().z);
        const double depth = (p - camera->GetPosition()).Dot(dir);
        nearDepth = corner == 0 ? depth : std::min(nearDepth, depth);
        farDepth = corner == 0 ? depth : std::max(farDepth, depth);
    }
    const ZtLPos2f c = outline.GetCenter();
    const ZtLVec2f half = outline.GetSize() * (0.5 / kFrameFill);
    camera->ViewAll(ZtLBox2f(c - half, c + half), nearDepth, farDepth, aspect);
    // The focal distance at the plane through the box's centre.
    const double focal = (box.GetCenter() - camera->GetPosition()).Dot(dir);
    if (std::isfinite(focal)) view.SetFocalDistance(focal);
    return view;
}

const std::vector<Host::StandardView>& Host::StandardViews()
{
    static const std::vector<StandardView> views = {
        {"front", "Front", '1', ZtLVec3f(0.0, 0.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0)},
        {"back", "Back", '2', ZtLVec3f(0.0, 0.0, 1.0), ZtLVec3f(0.0, 1.0, 0.0)},
        {"left", "Left", '3', ZtLVec3f(1.0, 0.0, 0.0), ZtLVec3f(0.0, 1.0, 0.0)},
        {"right", "Right", '4', ZtLVec3f(-1.0, 0.0, 0.0), ZtLVec3f(0.0, 1.0, 0.0)},
        {"top", "Top", '5', ZtLVec3f(0.0, -1.0, 0.0), ZtLVec3f(0.0, 0.0, -1.0)},
        {"bottom", "Bottom", '6', ZtLVec3f(0.0, 1.0, 0.0), ZtLVec3f(0.0, 0.0, 1.0)},
        // From the front, right and top, the three faces seen alike.
        {"iso", "Isometric", '7', ZtLVec3f(-1.0, -1.0, -1.0), ZtLVec3f(0.0, 1.0, 0.0)},
    };
    return views;
}

ZtNvViewPoint Host::StandardViewPoint(const StandardView& standard) const
{
    // The canonical directions are given for +Y up; the rotation that takes
    // +Y to the scene's up axis carries them onto it, as for the home view.
    const ZtLRotation3f toUp(ZtLVec3f(0.0, 1.0, 0.0), up_);
    ZtNvViewPoint view = nav_.GetViewPoint();
    view.EditCamera()->Align(standard.direction * toUp, standard.up * toUp);
    return FramedView(view);
}

void Host::AnimateTo(const ZtNvViewPoint& target)
{
    // A transition asks for its time events as a spin does; with a duration
    // of 0 it is SetViewPoint. A viewpoint without a camera (a saved one
    // read from a file may lack it) has nothing to glide to: it is set.
    if (!nav_.TransitionTo(target, animationDuration_)) nav_.SetViewPoint(target);
}

double Host::Inertia() const { return nav_.GetInertia(); }

bool Host::TakeRedrawRequest()
{
    const bool r = redrawRequested_;
    redrawRequested_ = false;
    return r;
}

bool Host::Apply(const Event& e, std::string* error)
{
    const unsigned char mod = static_cast<unsigned char>(e.modifier);
    const unsigned short value = static_cast<unsigned short>(e.value);
    const ZtLPos2f pos(e.x, e.y);
    // Every input event happens "now": the clock (the system's, or the
    // replay's) already stands at the event's moment.
    const double now = 0.0;
    switch (e.kind) {
    case Event::MOUSE_DOWN:
        pressPosition_ = pos;
        nav_.MouseDown(mod, value, pos, now);
        return true;
    case Event::MOUSE_DRAG: nav_.MouseDrag(mod, pos, now); return true;
    case Event::MOUSE_UP: nav_.MouseUp(mod, value, pos, now); return true;
    case Event::KEY_DOWN: nav_.KeyDown(mod, value, now); return true;
    case Event::KEY_REPEAT: nav_.KeyDrag(mod, now); return true;
    case Event::KEY_UP: nav_.KeyUp(mod, value, now); return true;
    case Event::WHEEL: nav_.WheelDrag(mod, pos, value, e.delta, now); return true;
    case Event::TIME: {
        // Cleared first: the driver asks again from inside TimeEvent when
        // it wants to go on.
        timeEventRequested_ = false;
        const bool transition = nav_.IsTransitioning() != 0;
        nav_.TimeEvent(now);
        // A transition takes the target's tool and avatar at its end: the
        // walk tool's avatar gets the switches again, as after a command.
        if (transition && !nav_.IsTransitioning()) ApplyWalking();
        return true;
    }
    case Event::END_DRIVER: nav_.EndDriver(now); return true;
    case Event::COMMAND: return RunCommand(e.command, e.argument, error, true);
    }
    return true;
}

bool Host::CheckCommand(const std::string& command, const std::string& argument,
                        std::string* error) const
{
    // Checked without being executed: the host is not changed.
    return const_cast<Host*>(this)->RunCommand(command, argument, error, false);
}

bool Host::RunCommand(const std::string& command, const std::string& argument, std::string* error,
                      bool run)
{
    const Command* c = FindName(Commands(), command);
    if (!c) {
        *error = "unknown command \"" + command + "\"";
        return false;
    }
    std::string reason;
    bool accepted = false;
    if (c->arguments.empty() && !argument.empty()) {
        reason = "takes no argument";
    } else {
        accepted = c->action(*this, argument, run, &reason);
    }
    if (!accepted) {
        if (reason.empty()) reason = std::string(c->name) + " " + c->arguments;
        *error =
            "bad command \"" + command + (argument.empty() ? "" : " " + argument) + "\": " + reason;
        return false;
    }
    // A command may have changed the tool or replaced the view (tool, home,
    // view-restore): the walk tool's avatar gets the switches again.
    if (run) ApplyWalking();
    return true;
}

const std::vector<Host::Command>& Host::Commands()
{
    // The actions are lambdas of this member function, so that they reach
    // the host's private parts through their `h` argument.
    static const std::vector<Command> commands = {
        {"size", "WIDTH HEIGHT", "the view's size in pixels; the camera's aspect ratio follows it",
         [](Host& h, const std::string& a, bool run, std::string*) {
             std::istringstream in(a);
             int w = 0, ht = 0;
             std::string rest;
             if (!(in >> w >> ht) || (in >> rest) || w <= 0 || ht <= 0 || w > 16384 || ht > 16384)
                 return false;
             if (run) h.SetViewSize(w, ht);
             return true;
         }},
        {"tool", Alternatives(Tools()), "the navigator's tool",
         [](Host& h, const std::string& a, bool run, std::string*) {
             const ToolEntry* t = FindName(Tools(), a);
             if (t && run) h.nav_.SetTool(t->tool);
             return t != nullptr;
         }},
        {"viewall", "", "frames the scene box with a margin, keeping the view direction",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.FrameAll();
             return true;
         }},
        {"view", Alternatives(StandardViews()),
         "looks at the scene box along a world axis (isometric: along -1 -1 -1), framed as by "
         "viewall",
         [](Host& h, const std::string& a, bool run, std::string*) {
             const StandardView* v = FindName(StandardViews(), a);
             if (v && run) h.AnimateTo(h.StandardViewPoint(*v));
             return v != nullptr;
         }},
        {"animation-duration", "SECONDS (not negative)",
         "how long viewall, view and view-restore take to get there; 0 jumps",
         [](Host& h, const std::string& a, bool run, std::string*) {
             double v = 0.0;
             if (!ParseDouble(a, &v) || v < 0.0) return false;
             if (run) h.animationDuration_ = v;
             return true;
         }},
        {"inertia", "SECONDS (not negative)",
         "half-life of a flick's spin, a released pan and a wheel step; 0 spins on, no glide",
         [](Host& h, const std::string& a, bool run, std::string*) {
             double v = 0.0;
             if (!ParseDouble(a, &v) || v < 0.0) return false;
             if (run) h.nav_.SetInertia(v);
             return true;
         }},
        {"straighten", "",
         "snaps the view to the horizontal and the nearest world axis within the straighten angle",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.nav_.Straighten();
             return true;
         }},
        {"removeroll", "",
         "turns the camera about its view direction until its right vector is horizontal",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.nav_.RemoveRoll();
             return true;
         }},
        {"removetilt", "",
         "turns the camera about its right vector until the view direction is horizontal",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.nav_.RemoveTilt();
             return true;
         }},
        {"home", "", "goes back to the scene's home view, keeping style, lighting and person",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.GoHome();
             return true;
         }},
        {"stop", "", "stops a spin (Esc)",
         [](Host& h, const std::string&, bool run, std::string*) {
             if (run) h.nav_.StopAnimation();
             return true;
         }},
        {"projection", "persp|ortho", "perspective or orthographic projection",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (a != "persp" && a != "ortho") return false;
             if (run) {
                 h.nav_.ChangeProjection(a == "ortho" ? ZtNvCamera::PROJECTION_ORTHO
                                                      : ZtNvCamera::PROJECTION_PERSP);
             }
             return true;
         }},
        {"person", "first|third", "the view from the avatar's eyes or from behind it",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (a != "first" && a != "third") return false;
             if (run) {
                 ZtNvViewPoint* vp = h.nav_.BeginEditing();
                 ZtNvViewer viewer = vp->HasPart(ZtNvViewPoint::PART_VIEWER)
                                         ? vp->GetViewer()
                                         : h.nav_.GetDefaultViewer();
                 viewer.SetCameraMode(a == "third" ? ZtNvViewer::CAMERA_MODE_THIRD
                                                   : ZtNvViewer::CAMERA_MODE_FIRST);
                 vp->SetViewer(viewer);
                 h.nav_.EndEditing(0);
             }
             return true;
         }},
        {"style", Alternatives(Styles()), "the render style",
         [](Host& h, const std::string& a, bool run, std::string*) {
             const Choice* c = FindName(Styles(), a);
             if (c && run) h.nav_.SetRenderStyle(static_cast<ZtNvViewPoint::RenderStyle>(c->value));
             return c != nullptr;
         }},
        {"lighting", Alternatives(Lightings()), "the lighting",
         [](Host& h, const std::string& a, bool run, std::string*) {
             const Choice* c = FindName(Lightings(), a);
             if (c && run) h.nav_.SetLighting(static_cast<ZtNvViewPoint::Lighting>(c->value));
             return c != nullptr;
         }},
        {"linear-speed", "VALUE (not negative)", "the view's linear speed, world units per second",
         [](Host& h, const std::string& a, bool run, std::string*) {
             return SetSpeed(h.nav_, a, run, true);
         }},
        {"angular-speed", "VALUE (not negative)", "the view's angular speed, radians per second",
         [](Host& h, const std::string& a, bool run, std::string*) {
             return SetSpeed(h.nav_, a, run, false);
         }},
        {"straighten-angle", "RADIANS", "the snapping angle of straighten, radians",
         [](Host& h, const std::string& a, bool run, std::string*) {
             double v = 0.0;
             if (!ParseDouble(a, &v) || v < 0.0) return false;
             if (run) h.nav_.SetStraightenAngle(v);
             return true;
         }},
        {"animation", "on|off", "whether a released spin goes on",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (a != "on" && a != "off") return false;
             // One bit per paradigm: on lets every released spin go on.
             if (run) h.nav_.SetDriverAnimationEnabled(a == "on" ? 0xFFFFFFFFu : 0u);
             return true;
         }},
        {"cursor-zoom", "on|off",
         "the wheel and the mouse dolly zoom to the point under the cursor, or along the view",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (a != "on" && a != "off") return false;
             if (run) h.nav_.SetCursorCentredZoom(a == "on");
             return true;
         }},
        {"pick-centre", "on|off",
         "the orbits turn about the point picked at the press, or about the focal point",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (a != "on" && a != "off") return false;
             if (run) h.nav_.SetPickOrbitCentre(a == "on");
             return true;
         }},
        {"collision", "on|off",
         "the walker stops a radius before walls and slides along them, or passes through",
         [](Host& h, const std::string& a, bool run, std::string*) {
             return SetWalkSwitch(h, &WalkSettings::collision, a, run);
         }},
        {"gravity", "on|off",
         "the walker falls to the ground below and stays on it, or keeps its height",
         [](Host& h, const std::string& a, bool run, std::string*) {
             return SetWalkSwitch(h, &WalkSettings::gravity, a, run);
         }},
        {"crouch", "on|off", "the walker crouches under a low ceiling, or stays upright",
         [](Host& h, const std::string& a, bool run, std::string*) {
             return SetWalkSwitch(h, &WalkSettings::crouch, a, run);
         }},
        {"view-save", "[NAME]", "adds the current view to the saved viewpoints",
         [](Host& h, const std::string& a, bool run, std::string*) {
             if (run) {
                 SavedView item;
                 item.name = a.empty() ? "View " + std::to_string(h.views_.items.size() + 1) : a;
                 item.view = h.nav_.GetViewPoint();
                 h.views_.items.push_back(item);
             }
             return true;
         }},
        {"view-restore", "NUMBER (from 1)", "goes to a saved viewpoint",
         [](Host& h, const std::string& a, bool run, std::string* reason) {
             size_t i = 0;
             if (!ParseNumber(a, &i)) return false;
             if (!run) return true;
             if (i >= h.views_.items.size()) {
                 *reason = "there is no viewpoint " + a;
                 return false;
             }
             // A saved camera keeps the aspect ratio of the view it was saved
             // in; the restored one takes the current view's.
             ZtNvViewPoint restored = h.views_.items[i].view;
             if (restored.HasPart(ZtNvViewPoint::PART_CAMERA)) {
                 restored.EditCamera()->SetAspectRatio(static_cast<double>(h.viewWidth_) /
                                                       h.viewHeight_);
             }
             h.AnimateTo(restored);
             return true;
         }},
        {"view-delete", "NUMBER (from 1)", "removes a saved viewpoint",
         [](Host& h, const std::string& a, bool run, std::string* reason) {
             size_t i = 0;
             if (!ParseNumber(a, &i)) return false;
             if (!run) return true;
             if (i >= h.views_.items.size()) {
                 *reason = "there is no viewpoint " + a;
                 return false;
             }
             h.views_.items.erase(h.views_.items.begin() + static_cast<long>(i));
             return true;
         }},
        // Carried out by the replay: the picture is the renderer's.
        {"screenshot", "NAME",
         "writes the picture to NAME.png in the --screenshot-dir (replay only)",
         [](Host&, const std::string& a, bool, std::string* reason) {
             if (a.empty() || a.find('/') != std::string::npos) {
                 *reason = "screenshot needs a file name without a directory";
                 return false;
             }
             return true;
         }},
        // The replay runs on to the line's moment and does nothing there.
        {"wait", "", "does nothing: the replay runs on up to this line's time",
         [](Host&, const std::string&, bool, std::string*) { return true; }},
        // Carried out by the viewer: the rest of the log is skipped.
        {"quit", "", "ends the viewer; a replay's results (screenshot, viewpoint) are taken here",
         [](Host&, const std::string&, bool, std::string*) { return true; }},
        // Carried out by the viewer, which reads models.
        {"open", "FILE",
         "reads the model FILE and goes to its home view (a file dropped on the window)",
         [](Host&, const std::string& a, bool, std::string*) { return !a.empty(); }},
        {"reload", "", "reads the model's file again and keeps the view (F5)",
         [](Host&, const std::string&, bool, std::string*) { return true; }},
    };
    return commands;
}

Frame Host::MakeFrame() const
{
    const ZtNvViewPoint& vp = nav_.GetViewPoint();
    Frame f;
    // In third person the render camera stands behind the avatar.
    f.camera = vp.GetRenderCamera();
    if (vp.HasPart(ZtNvViewPoint::PART_RENDER_STYLE)) f.style = vp.GetRenderStyle();
    if (vp.HasPart(ZtNvViewPoint::PART_LIGHTING)) f.lighting = vp.GetLighting();
    f.drawAvatar = vp.HasPart(ZtNvViewPoint::PART_VIEWER) &&
                   vp.GetViewer().GetCameraMode() == ZtNvViewer::CAMERA_MODE_THIRD;
    f.eye = vp.GetCamera();
    f.viewer = vp.GetViewer();
    // The zoom box driver leaves the rubber band to the host.
    if (nav_.GetDriverState() == ZtNvNavDriver::STATE_ACTIVE &&
        nav_.GetCurrentDriver() == ZtNvMouseDriver::GetZoomBoxDriver()) {
        f.drawBand = true;
        f.band.MakeEmpty();
        f.band.ExtendBy(pressPosition_);
        f.band.ExtendBy(nav_.GetMousePosition());
    }
    // The centre a gesture orbits about, marked while the gesture (or its
    // spin) lasts, where the rendered picture shows it.
    ZtLPos3f centre;
    if (nav_.GetDriverState() != ZtNvNavDriver::STATE_NONE && nav_.GetOrbitCentre(&centre)) {
        ZtLVec3f dir = f.camera.ViewDir();
        dir.Normalize();
        const double aspect = nav_.GetExternalAspectRatio() > 0.0 ? nav_.GetExternalAspectRatio()
                                                                  : f.camera.GetAspectRatio();
        const ZtLBox2f at = f.camera.ProjectToScreen(ZtLBox3f(centre, centre), aspect);
        const bool ahead = f.camera.GetProjection() == ZtNvCamera::PROJECTION_ORTHO ||
                           (centre - f.camera.GetPosition()).Dot(dir) > 0.0;
        if (ahead && !at.IsEmpty()) {
            f.drawCentre = true;
            f.centre = centre;
            f.centreOnScreen = at.GetCenter();
        }
    }
    return f;
}

void Host::ViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    static_cast<Host*>(data)->redrawRequested_ = true;
}

void Host::TimeEventRequested(void* data)
{
    // One TimeEvent on the next frame; the loop does not wait for input
    // while this is set.
    static_cast<Host*>(data)->timeEventRequested_ = true;
}

void Host::DriverStateChanged(ZtNvDriver*, ZtNvNavDriver*, void* data)
{
    // The status line shows the state; the navigator is asked when drawing.
    static_cast<Host*>(data)->redrawRequested_ = true;
}

double Host::Distance(const ZtNvNavBase* engine, ZtNvNavBase::DistanceType type,
                      const ZtLBox2f& region, void* data)
{
    Host* host = static_cast<Host*>(data);
    // Distances are measured from the eye camera, the one the navigator
    // moves (in third person the picture is taken from behind the avatar).
    const ZtNvCamera& camera = engine->GetViewPoint().GetCamera();
    double d = 0.0;
    if (host->distanceSource_ &&
        host->distanceSource_(camera, type, region, host->viewWidth_, host->viewHeight_, &d,
                              host->distanceData_)) {
        return d;
    }
    // Nothing of the scene in the region: the depth of the scene's centre
    // when it lies ahead, else the middle of the clip range.
    const ZtLBox3f& box = engine->GetBoundingBox();
    if (!box.IsEmpty()) {
        ZtLVec3f dir = camera.ViewDir();
        dir.Normalize();
        d = (box.GetCenter() - camera.GetPosition()).Dot(dir);
        if (d > camera.GetNear()) return d;
    }
    return 0.5 * (camera.GetNear() + camera.GetFar());
}

int Host::CastRay(const ZtNvNavBase*, const ZtLPos3f& origin, const ZtLUnitVec3f& direction,
                  double maxDistance, double* hitDistance, ZtLVec3f* hitNormal, void* data)
{
    // One query of the scene's own triangles: the nearest hit, its normal
    // turned to the ray's origin.
    const Host* host = static_cast<const Host*>(data);
    return host->rays_.Intersect(origin, direction, maxDistance, hitDistance, hitNormal) ? 1 : 0;
}

void Host::RegisterNames()
{
    // Names for the help panel and the status line, keyed by the registries'
    // prototypes (the pointers the binding tables hold).
#define ZTNAV_NAME(registry, stem) driverNames_[registry::Get##stem##Driver()] = Words(#stem)
    ZTNAV_NAME(ZtNvKeyDriver, TiltLocalForward);
    ZTNAV_NAME(ZtNvKeyDriver, TiltLocalBackward);
    ZTNAV_NAME(ZtNvKeyDriver, TiltWorldForward);
    ZTNAV_NAME(ZtNvKeyDriver, TiltWorldBackward);
    ZTNAV_NAME(ZtNvKeyDriver, RotateLocalLeft);
    ZTNAV_NAME(ZtNvKeyDriver, RotateLocalRight);
    ZTNAV_NAME(ZtNvKeyDriver, RollLocalLeft);
    ZTNAV_NAME(ZtNvKeyDriver, RollLocalRight);
    ZTNAV_NAME(ZtNvKeyDriver, DollyWorldForward);
    ZTNAV_NAME(ZtNvKeyDriver, DollyWorldBackward);
    ZTNAV_NAME(ZtNvKeyDriver, RotateWorldLeft);
    ZTNAV_NAME(ZtNvKeyDriver, RotateWorldRight);
    ZTNAV_NAME(ZtNvKeyDriver, PanUpWorldForward);
    ZTNAV_NAME(ZtNvKeyDriver, PanUpWorldBackward);
    ZTNAV_NAME(ZtNvKeyDriver, PanRightWorldLeft);
    ZTNAV_NAME(ZtNvKeyDriver, PanRightWorldRight);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitUpLocalForward);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitUpLocalBackward);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitRightLocalLeft);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitRightLocalRight);
    ZTNAV_NAME(ZtNvKeyDriver, PanUpLocalForward);
    ZTNAV_NAME(ZtNvKeyDriver, PanUpLocalBackward);
    ZTNAV_NAME(ZtNvKeyDriver, PanRightLocalLeft);
    ZTNAV_NAME(ZtNvKeyDriver, PanRightLocalRight);
    ZTNAV_NAME(ZtNvKeyDriver, DollyLocalForward);
    ZTNAV_NAME(ZtNvKeyDriver, DollyLocalBackward);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitUpWorldForward);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitUpWorldBackward);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitRightWorldLeft);
    ZTNAV_NAME(ZtNvKeyDriver, OrbitRightWorldRight);
    ZTNAV_NAME(ZtNvMouseDriver, Swivel);
    ZTNAV_NAME(ZtNvMouseDriver, SwivelWorld);
    ZTNAV_NAME(ZtNvMouseDriver, Walk);
    ZTNAV_NAME(ZtNvMouseDriver, Fly);
    ZTNAV_NAME(ZtNvMouseDriver, RollFly);
    ZTNAV_NAME(ZtNvMouseDriver, PanWorld);
    ZTNAV_NAME(ZtNvMouseDriver, PanWorldAbs);
    ZTNAV_NAME(ZtNvMouseDriver, Examine);
    ZTNAV_NAME(ZtNvMouseDriver, OrbitWorld);
    ZTNAV_NAME(ZtNvMouseDriver, Turntable);
    ZTNAV_NAME(ZtNvMouseDriver, PanLocal);
    ZTNAV_NAME(ZtNvMouseDriver, DollyLocal);
    ZTNAV_NAME(ZtNvMouseDriver, RevDollyLocal);
    ZTNAV_NAME(ZtNvMouseDriver, ZoomBox);
    ZTNAV_NAME(ZtNvMouseDriver, RollLocal);
    ZTNAV_NAME(ZtNvMouseDriver, DollyToCursor);
    ZTNAV_NAME(ZtNvWheelDriver, DollyToCursor);
    ZTNAV_NAME(ZtNvWheelDriver, TiltWorld);
    ZTNAV_NAME(ZtNvWheelDriver, RevDollyLocal);
    ZTNAV_NAME(ZtNvWheelDriver, OrbitUpWorld);
#undef ZTNAV_NAME
    driverNames_[ZtNvNavDriver::GetTransitionDriver()] = "transition";
}

std::string Host::DriverName(const ZtNvDriver* driver) const
{
    if (!driver) return "none";
    const auto it = driverNames_.find(driver);
    if (it != driverNames_.end()) return it->second;
    return "driver of style " +
           std::to_string(static_cast<int>(const_cast<ZtNvDriver*>(driver)->GetStyle()));
}

std::string Host::ToolName(ZtNvTool::Tool tool) const
{
    for (const ToolEntry& t : Tools()) {
        if (t.tool == tool) return t.label;
    }
    return tool == ZtNvTool::TOOL_NONE ? "none" : "tool " + std::to_string(static_cast<int>(tool));
}

std::string Host::StateText() const
{
    switch (nav_.GetDriverState()) {
    case ZtNvNavDriver::STATE_ACTIVE: return "active: " + DriverName(nav_.GetCurrentDriver());
    case ZtNvNavDriver::STATE_ANIMATING: return "animating: " + DriverName(nav_.GetCurrentDriver());
    default: return "idle";
    }
}

std::vector<BindingRow> Host::CurrentBindings() const
{
    struct Gesture
    {
        ZtNvNavDriver::DriverType type;
        unsigned short value;
        std::string name;
    };
    std::vector<Gesture> gestures;
    for (const KeySet& k : keys_) {
        const unsigned short codes[4] = {k.forward, k.backward, k.left, k.right};
        for (int i = 0; i < 4; ++i)
            gestures.push_back({ZtNvNavDriver::DRIVER_KEY, codes[i], k.names[i]});
    }
    gestures.push_back({ZtNvNavDriver::DRIVER_MOUSE, 1, "left button"});
    gestures.push_back({ZtNvNavDriver::DRIVER_MOUSE, 2, "right button"});
    gestures.push_back({ZtNvNavDriver::DRIVER_MOUSE, 3, "middle button"});
    gestures.push_back({ZtNvNavDriver::DRIVER_WHEEL, 0, "wheel"});

    std::vector<BindingRow> rows;
    for (const Gesture& g : gestures) {
        BindingRow row;
        row.gesture = g.name;
        bool any = false;
        for (int m = 0; m < 4; ++m) {
            const ZtNvDriver* d = nav_.LookupDriver(g.type, static_cast<unsigned char>(m), g.value);
            if (d) {
                row.driver[m] = DriverName(d);
                any = true;
            }
        }
        if (any) rows.push_back(row);
    }
    return rows;
}

}  // namespace viewer
