#include "Host.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ztnav/ZtNvKeyDriver.h"
#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvWheelDriver.h"

namespace viewer {

namespace {

const double kPi = 3.14159265358979323846;

bool ParseDouble(const std::string& text, double* value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

struct Keyword {
    const char* name;
    int value;
};

const Keyword kStyles[] = {{"textured", ZtNvViewPoint::RENDER_STYLE_TEXTURED},
                           {"preview", ZtNvViewPoint::RENDER_STYLE_PREVIEW},
                           {"shaded", ZtNvViewPoint::RENDER_STYLE_SHADED},
                           {"wireframe", ZtNvViewPoint::RENDER_STYLE_WIREFRAME},
                           {"hiddenline", ZtNvViewPoint::RENDER_STYLE_HIDDENLINE}};

const Keyword kLightings[] = {{"none", ZtNvViewPoint::LIGHTING_NONE},
                              {"user", ZtNvViewPoint::LIGHTING_USER},
                              {"headlight", ZtNvViewPoint::LIGHTING_HEADLIGHT},
                              {"full", ZtNvViewPoint::LIGHTING_FULL}};

template <size_t N>
bool FindKeyword(const Keyword (&table)[N], const std::string& name, int* value) {
    for (const Keyword& k : table) {
        if (name == k.name) {
            *value = k.value;
            return true;
        }
    }
    return false;
}

// "TiltLocalForward" -> "tilt local forward".
std::string Words(const char* camel) {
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

const std::vector<Host::ToolEntry>& Host::Tools() {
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

Host::Host(Renderer* renderer) : renderer_(renderer), up_(0.0, 1.0, 0.0) {
    nav_.AddViewChangedCB(&Host::ViewChanged, this);
    nav_.SetNavTimeEventCB(&Host::TimeEventRequested, this);
    nav_.SetDriverStateCB(&Host::DriverStateChanged, this);
    nav_.SetDistanceCB(&Host::Distance, this);
    RegisterNames();
}

Host::~Host() {
    // The navigator may still call back while it is destroyed (an active
    // driver is ended); nothing of the host is needed then.
    nav_.RemoveViewChangedCB(&Host::ViewChanged, this);
    nav_.SetNavTimeEventCB(nullptr, nullptr);
    nav_.SetDriverStateCB(nullptr, nullptr);
    nav_.SetDistanceCB(nullptr, nullptr);
}

void Host::Setup(const Scene& scene, const std::vector<KeySet>& keys, const ZtLVec3f& up,
                 int viewWidth, int viewHeight) {
    scene_ = scene;
    keys_ = keys;
    up_ = up;
    up_.Normalize();
    nav_.StopAnimation();

    // The default bindings, once per set of movement keys: registering
    // again adds the new keys and keeps the old ones.
    for (const KeySet& k : keys_) nav_.RegisterDrivers(k.forward, k.backward, k.left, k.right);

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

void Host::SetViewSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    viewWidth_ = width;
    viewHeight_ = height;
    // The aspect ratio is part of the camera; changing it in an edit cycle
    // refits the clip planes and reports the change like any other.
    ZtNvViewPoint* vp = nav_.BeginEditing();
    vp->EditCamera()->SetAspectRatio(static_cast<double>(width) / height);
    nav_.EndEditing(0);
}

void Host::GoHome() {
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
        const ZtLVec3f dir = ZtLVec3f(-1.0, -0.8, -1.6) * toUp;
        const ZtLVec3f size = scene_.box.GetSize();
        camera.SetPosition(scene_.box.GetCenter() + dir * (-2.0 * size.Length() - 1.0));
        camera.Align(dir, up_);
    }

    // The home view keeps the render style, lighting and person mode the
    // user chose; everything else comes from the defaults.
    const ZtNvViewPoint& current = nav_.GetViewPoint();
    ZtNvViewPoint home;
    home.SetCamera(camera);
    home.SetWorldUpVector(ZtLUnitVec3f(up_));
    home.SetTool(current.HasPart(ZtNvViewPoint::PART_TOOL) ? current.GetTool() : scene_.startTool);
    if (current.HasPart(ZtNvViewPoint::PART_RENDER_STYLE)) home.SetRenderStyle(current.GetRenderStyle());
    if (current.HasPart(ZtNvViewPoint::PART_LIGHTING)) home.SetLighting(current.GetLighting());
    if (current.HasPart(ZtNvViewPoint::PART_VIEWER)) {
        ZtNvViewer viewer = nav_.GetDefaultViewer();
        viewer.SetCameraMode(current.GetViewer().GetCameraMode());
        home.SetViewer(viewer);
    }
    nav_.SetViewPoint(home);
    if (!scene_.hasHomeEye) nav_.ViewAll();
}

bool Host::TakeRedrawRequest() {
    const bool r = redrawRequested_;
    redrawRequested_ = false;
    return r;
}

bool Host::Apply(const Event& e, std::string* error) {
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
        case Event::TIME:
            // Cleared first: the driver asks again from inside TimeEvent when
            // it wants to go on.
            timeEventRequested_ = false;
            nav_.TimeEvent(now);
            return true;
        case Event::END_DRIVER: nav_.EndDriver(now); return true;
        case Event::COMMAND: return Command(e.command, e.argument, error, true);
    }
    return true;
}

bool Host::CheckCommand(const std::string& command, const std::string& argument,
                        std::string* error) const {
    // Commands the window code handles itself.
    if (command == "screenshot") {
        if (argument.empty() || argument.find('/') != std::string::npos) {
            *error = "screenshot needs a file name without a directory";
            return false;
        }
        return true;
    }
    if (command == "wait") return true;
    // Checked without being executed: the host is not changed.
    return const_cast<Host*>(this)->Command(command, argument, error, false);
}

bool Host::Command(const std::string& command, const std::string& argument, std::string* error,
                   bool run) {
    auto bad = [&](const std::string& usage) {
        *error = "bad command \"" + command + (argument.empty() ? "" : " " + argument) + "\": " + usage;
        return false;
    };
    auto noArgument = [&]() { return argument.empty() ? true : bad("takes no argument"); };

    if (command == "size") {
        std::istringstream in(argument);
        int w = 0, h = 0;
        std::string rest;
        if (!(in >> w >> h) || (in >> rest) || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
            return bad("size WIDTH HEIGHT");
        }
        if (run) SetViewSize(w, h);
        return true;
    }
    if (command == "tool") {
        for (const ToolEntry& t : Tools()) {
            if (argument == t.name) {
                if (run) nav_.SetTool(t.tool);
                return true;
            }
        }
        return bad("tool examine|turntable|orbit-world|walk|fly|swivel|swivel-world|pan|pan-world|zoom|zoom-box|fixed");
    }
    if (command == "viewall") {
        if (!noArgument()) return false;
        if (run) nav_.ViewAll();
        return true;
    }
    if (command == "straighten") {
        if (!noArgument()) return false;
        if (run) nav_.Straighten();
        return true;
    }
    if (command == "removeroll") {
        if (!noArgument()) return false;
        if (run) nav_.RemoveRoll();
        return true;
    }
    if (command == "removetilt") {
        if (!noArgument()) return false;
        if (run) nav_.RemoveTilt();
        return true;
    }
    if (command == "home") {
        if (!noArgument()) return false;
        if (run) GoHome();
        return true;
    }
    if (command == "stop") {
        if (!noArgument()) return false;
        if (run) nav_.StopAnimation();
        return true;
    }
    if (command == "projection") {
        if (argument != "persp" && argument != "ortho") return bad("projection persp|ortho");
        if (run) {
            nav_.ChangeProjection(argument == "ortho" ? ZtNvCamera::PROJECTION_ORTHO
                                                      : ZtNvCamera::PROJECTION_PERSP);
        }
        return true;
    }
    if (command == "person") {
        if (argument != "first" && argument != "third") return bad("person first|third");
        if (run) {
            ZtNvViewPoint* vp = nav_.BeginEditing();
            ZtNvViewer viewer = vp->HasPart(ZtNvViewPoint::PART_VIEWER) ? vp->GetViewer() : nav_.GetDefaultViewer();
            viewer.SetCameraMode(argument == "third" ? ZtNvViewer::CAMERA_MODE_THIRD : ZtNvViewer::CAMERA_MODE_FIRST);
            vp->SetViewer(viewer);
            nav_.EndEditing(0);
        }
        return true;
    }
    if (command == "style") {
        int v = 0;
        if (!FindKeyword(kStyles, argument, &v)) return bad("style textured|preview|shaded|wireframe|hiddenline");
        if (run) nav_.SetRenderStyle(static_cast<ZtNvViewPoint::RenderStyle>(v));
        return true;
    }
    if (command == "lighting") {
        int v = 0;
        if (!FindKeyword(kLightings, argument, &v)) return bad("lighting none|user|headlight|full");
        if (run) nav_.SetLighting(static_cast<ZtNvViewPoint::Lighting>(v));
        return true;
    }
    if (command == "linear-speed" || command == "angular-speed") {
        double v = 0.0;
        if (!ParseDouble(argument, &v) || v < 0.0) return bad(command + " VALUE (not negative)");
        if (run) {
            // Speeds are parts of the view: set in an edit cycle.
            ZtNvViewPoint* vp = nav_.BeginEditing();
            if (command == "linear-speed") {
                vp->SetLinearSpeed(v);
            } else {
                vp->SetAngularSpeed(v);
            }
            nav_.EndEditing(0);
        }
        return true;
    }
    if (command == "straighten-angle") {
        double v = 0.0;
        if (!ParseDouble(argument, &v) || v < 0.0) return bad("straighten-angle RADIANS");
        if (run) nav_.SetStraightenAngle(v);
        return true;
    }
    if (command == "animation") {
        if (argument != "on" && argument != "off") return bad("animation on|off");
        // One bit per paradigm: on lets every released spin go on.
        if (run) nav_.SetDriverAnimationEnabled(argument == "on" ? 0xFFFFFFFFu : 0u);
        return true;
    }
    if (command == "view-save") {
        if (run) {
            SavedView item;
            item.name = argument.empty() ? "View " + std::to_string(views_.items.size() + 1) : argument;
            item.view = nav_.GetViewPoint();
            views_.items.push_back(item);
        }
        return true;
    }
    if (command == "view-restore" || command == "view-delete") {
        double v = 0.0;
        if (!ParseDouble(argument, &v) || v < 1.0 || v != std::floor(v)) return bad(command + " NUMBER (from 1)");
        if (!run) return true;
        const size_t i = static_cast<size_t>(v) - 1;
        if (i >= views_.items.size()) return bad("there is no viewpoint " + argument);
        if (command == "view-delete") {
            views_.items.erase(views_.items.begin() + static_cast<long>(i));
            return true;
        }
        // A saved camera keeps the aspect ratio of the view it was saved
        // in; the restored one takes the current view's.
        ZtNvViewPoint restored = views_.items[i].view;
        if (restored.HasPart(ZtNvViewPoint::PART_CAMERA)) {
            restored.EditCamera()->SetAspectRatio(static_cast<double>(viewWidth_) / viewHeight_);
        }
        nav_.SetViewPoint(restored);
        return true;
    }
    if (command == "screenshot" || command == "wait") return CheckCommand(command, argument, error);
    *error = "unknown command \"" + command + "\"";
    return false;
}

Frame Host::MakeFrame() const {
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
    return f;
}

void Host::ViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data) {
    static_cast<Host*>(data)->redrawRequested_ = true;
}

void Host::TimeEventRequested(void* data) {
    // One TimeEvent on the next frame; the loop does not wait for input
    // while this is set.
    static_cast<Host*>(data)->timeEventRequested_ = true;
}

void Host::DriverStateChanged(ZtNvDriver*, ZtNvNavDriver*, void* data) {
    // The status line shows the state; the navigator is asked when drawing.
    static_cast<Host*>(data)->redrawRequested_ = true;
}

double Host::Distance(const ZtNvNavBase* engine, ZtNvNavBase::DistanceType type, const ZtLBox2f& region,
                      void* data) {
    Host* host = static_cast<Host*>(data);
    // Distances are measured from the eye camera, the one the navigator
    // moves (in third person the picture is taken from behind the avatar).
    const ZtNvCamera& camera = engine->GetViewPoint().GetCamera();
    double d = 0.0;
    if (host->renderer_ &&
        host->renderer_->Distance(camera, host->viewWidth_, host->viewHeight_,
                                  type == ZtNvNavBase::DISTANCE_NEAREST, region, &d)) {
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

void Host::RegisterNames() {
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
    ZTNAV_NAME(ZtNvWheelDriver, TiltWorld);
    ZTNAV_NAME(ZtNvWheelDriver, RevDollyLocal);
    ZTNAV_NAME(ZtNvWheelDriver, OrbitUpWorld);
#undef ZTNAV_NAME
}

std::string Host::DriverName(const ZtNvDriver* driver) const {
    if (!driver) return "none";
    const auto it = driverNames_.find(driver);
    if (it != driverNames_.end()) return it->second;
    return "driver of style " + std::to_string(static_cast<int>(const_cast<ZtNvDriver*>(driver)->GetStyle()));
}

std::string Host::ToolName(ZtNvTool::Tool tool) const {
    for (const ToolEntry& t : Tools()) {
        if (t.tool == tool) return t.label;
    }
    return tool == ZtNvTool::TOOL_NONE ? "none" : "tool " + std::to_string(static_cast<int>(tool));
}

std::string Host::StateText() const {
    switch (nav_.GetDriverState()) {
        case ZtNvNavDriver::STATE_ACTIVE: return "active: " + DriverName(nav_.GetCurrentDriver());
        case ZtNvNavDriver::STATE_ANIMATING: return "animating: " + DriverName(nav_.GetCurrentDriver());
        default: return "idle";
    }
}

std::vector<BindingRow> Host::CurrentBindings() const {
    struct Gesture {
        ZtNvNavDriver::DriverType type;
        unsigned short value;
        std::string name;
    };
    std::vector<Gesture> gestures;
    for (const KeySet& k : keys_) {
        const unsigned short codes[4] = {k.forward, k.backward, k.left, k.right};
        for (int i = 0; i < 4; ++i) gestures.push_back({ZtNvNavDriver::DRIVER_KEY, codes[i], k.names[i]});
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
