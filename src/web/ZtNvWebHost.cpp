/*
 * Puts one navigator behind plain numbers and strings, so that a web page or a replayed log can
 * drive it. Host events arrive as doubles; modifiers, buttons, keys and touch ids are
 * range-checked and narrowed before the call goes on to the navigator. In the other direction the
 * navigator calls static functions that recover the host from their data pointer and pass the news
 * to the listener, if there is one. The camera is read from the navigator's current viewpoint on
 * each call, so results are not cached between view changes. The fixed clock is the exception to
 * per-host state: it is one value for the process.
 */
#include "ZtNvWebHost.h"

#include <cmath>
#include <cstdio>

#include "ztnav/ZtNvMouseDriver.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUTime.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

// KeyboardEvent.keyCode values of the keys bound from the start.
constexpr unsigned short kKeyW = 87, kKeyS = 83, kKeyA = 65, kKeyD = 68;
constexpr unsigned short kArrowUp = 38, kArrowDown = 40, kArrowLeft = 37, kArrowRight = 39;
// The buttons as the default bindings take them, and the host's middle one.
constexpr unsigned short kMiddleButton = 3;

// One table serves listing, choosing, naming and the middle-button binding, so a new row appears
// in each of them at once. The names are what callers pass to SetTool, so changing one breaks
// callers that store it.
struct ToolEntry
{
    ZtNvTool::Tool tool;
    const char* name;
};

// The tools offered, in tool-bar order, with their API names.
const ToolEntry kTools[] = {
    {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, "examine"},
    {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, "turntable"},
    {ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, "orbit-world"},
    {ZtNvTool::TOOL_NAVIGATOR_WALK, "walk"},
    {ZtNvTool::TOOL_NAVIGATOR_FLY, "fly"},
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL, "swivel"},
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, "swivel-world"},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, "pan"},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, "pan-world"},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM, "zoom"},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, "zoom-box"},
    {ZtNvTool::TOOL_NAVIGATOR_FIXED, "fixed"},
};

// The motion of each driver style, for the help lines.
const char* StyleName(ZtNvDriver::Style style)
{
    // Indexed by the numeric value of the style, so the order must follow the enum exactly: value
    // 0 gives "tilt", 7 gives "pan" and 19 gives "pinch". A style inserted into the middle of the
    // enum would shift the later names without a compile error.
    static const char* const names[] = {
        "tilt",        "tilt world",  "roll",         "rotate",         "rotate world",
        "dolly",       "dolly world", "pan",          "pan world",      "orbit",
        "orbit world", "swivel",      "swivel world", "walk",           "fly",
        "examine",     "turntable",   "zoom box",     "zoom to cursor", "pinch"};
    const int i = static_cast<int>(style);
    // The bounds check runs before the lookup, so a style beyond the list reads as "motion"
    // instead of indexing past the array.
    return i >= 0 && i < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[i] : "motion";
}

// The name of a KeyboardEvent.keyCode for the help lines.
std::string KeyName(unsigned short code)
{
    // For letters and digits the key code equals the ASCII code, so 87 becomes "W" directly. Other
    // codes must not take this path: 38 is the up arrow here but '&' in ASCII.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    switch (code) {
    case kArrowUp: return "Up";
    case kArrowDown: return "Down";
    case kArrowLeft: return "Left";
    case kArrowRight: return "Right";
    case 33: return "Page Up";
    case 34: return "Page Down";
    case 32: return "Space";
    default: return "key " + std::to_string(code);
    }
}

bool Finite(double v) { return std::isfinite(v); }

// A whole number within [0, limit], as the library's unsigned fields take it.
bool InRange(double v, double limit) { return v >= 0.0 && v <= limit && v == std::floor(v); }

// The modifier bits the navigator hears (its mask is 0x03); other bits of a
// valid modifier are dropped here as the mask would drop them.
bool Modifier(double v, unsigned char* out)
{
    // Refuses 1.5, -1 and 256 alike, and NaN too, since its comparisons are false. On refusal *out
    // is left unwritten, so a caller must return before reading it. The check has to come before
    // the cast, because converting an out-of-range double to an integer type is undefined.
    if (!InRange(v, 255.0)) return false;
    *out = static_cast<unsigned char>(v);
    return true;
}

bool Code(double v, unsigned short* out)
{
    if (!InRange(v, 65535.0)) return false;
    *out = static_cast<unsigned short>(v);
    return true;
}

// A pointer id as the dispatcher's touch ids take it.
bool TouchId(double v, unsigned int* out)
{
    // The limit is 2^32 - 1, which a double holds exactly, so the largest id passes and the next
    // whole number is refused.
    if (!InRange(v, 4294967295.0)) return false;
    *out = static_cast<unsigned int>(v);
    return true;
}

// The clock of SetClock(true, t).
double s_fixedTime = 0.0;
// The clock callback carries no data of its own; it reads the shared value, so a new fixed time
// takes effect without installing the function again.
double FixedClock(void*) { return s_fixedTime; }

const char* ReadError(ZtNvViewPoint::ReadResult result)
{
    // Asked only after a result other than READ_OK, so the default covers failures without a text
    // of their own and never describes a success.
    switch (result) {
    case ZtNvViewPoint::READ_VALUES_REJECTED:
        return "the viewpoint holds a value that cannot be read (a number that does not parse, "
               "an unknown keyword)";
    case ZtNvViewPoint::READ_NO_VIEWPOINT: return "the document holds no viewpoint element";
    case ZtNvViewPoint::READ_NO_DOCUMENT: return "the text is not well-formed XML";
    default: return "the viewpoint could not be read";
    }
}

bool CameraIsFinite(const ZtNvCamera& c)
{
    // Covers the numbers that GetCamera and the matrices are built from. A single NaN in the
    // position, for instance, would end up in the whole translation of the view matrix.
    const ZtLPos3f& p = c.GetPosition();
    const ZtLRotation3f& r = c.GetRotation();
    return Finite(p.x) && Finite(p.y) && Finite(p.z) && Finite(r.GetX()) && Finite(r.GetY()) &&
           Finite(r.GetZ()) && Finite(r.GetW()) && Finite(c.GetHeightField()) &&
           Finite(c.GetNear()) && Finite(c.GetFar()) && Finite(c.GetAspectRatio());
}

}  // namespace

// ----------------------------------------------------------------------------
// Listener defaults
// ----------------------------------------------------------------------------
ZtNvWebHost::Listener::~Listener() {}
void ZtNvWebHost::Listener::ViewChanged() {}
void ZtNvWebHost::Listener::TimeEventRequested(double) {}
bool ZtNvWebHost::Listener::CastRay(const double*, const double*, double, double*, double*, bool*)
{
    return false;
}

// ----------------------------------------------------------------------------
// Construction
// ----------------------------------------------------------------------------
ZtNvWebHost::Library::Library() { ZtNvNavigator::Initialise(); }
ZtNvWebHost::Library::~Library() { ZtNvNavigator::Terminate(); }

ZtNvWebHost::ZtNvWebHost(Listener* l)
    : library(),
      nav(),
      listener(l),
      aspect(1.0)
{
    // The event methods hand over the modifier with its higher bits still set, so this mask is
    // what reduces it to Shift and Ctrl: a modifier of 5 counts as 1, plain Shift.
    nav.SetModifierMask(0x03);
    // The arguments run forward, backward, left, right, the same order in which SetMovementKeys
    // passes its four codes.
    nav.RegisterDrivers(kKeyW, kKeyS, kKeyA, kKeyD);
    nav.RegisterDrivers(kArrowUp, kArrowDown, kArrowLeft, kArrowRight);
    BindMiddleButton();
    // One finger plays the left button, two pinch.
    nav.RegisterTouchDrivers();
    nav.SetDefaultTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetDefaultWorldUpTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    // The listener was stored in the initialiser list, so a change announced by the reset below
    // can already be passed on. A listener given to the constructor must therefore be ready to be
    // called before the constructor returns. No ray callback is installed here; it stays off until
    // SetRayCallbackEnabled.
    nav.AddViewChangedCB(&ZtNvWebHost::OnViewChanged, this);
    nav.SetNavTimeEventCB(&ZtNvWebHost::OnTimeEvent, this);
    nav.ResetViewPoint();
}

ZtNvWebHost::~ZtNvWebHost()
{
    // The navigator may still call back while it goes (an active driver is
    // ended); nobody listens by then.
    nav.RemoveViewChangedCB(&ZtNvWebHost::OnViewChanged, this);
    // The callbacks must be detached in the destructor body, because the navigator member is
    // destroyed only after the body ends and they would be handed a host that is already half
    // gone.
    nav.SetNavTimeEventCB(nullptr, nullptr);
    nav.SetRayCB(nullptr, nullptr);
}

// The callbacks look at this pointer on each call, so a replacement takes effect from the next
// notification and nothing has to be registered again.
void ZtNvWebHost::SetListener(Listener* l) { listener = l; }

void ZtNvWebHost::BindMiddleButton()
{
    ZtNvDriver* pan = ZtNvMouseDriver::GetPanLocalDriver();
    for (const ToolEntry& t : kTools) {
        // The fixed tool does not navigate, so it gets no pan binding.
        if (t.tool == ZtNvTool::TOOL_NAVIGATOR_FIXED) continue;
        ZtNvDriverTable* table = nav.EditDriverTable(ZtNvTool::ToDriverParadigm(t.tool));
        if (!table) continue;
        // Runs through the four combinations of Shift and Ctrl that the modifier mask lets through
        // (0 to 3), so the middle button pans whichever of them is held.
        for (unsigned char m = 0; m < 4; ++m)
            table->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, m, kMiddleButton, pan);
    }
}

void ZtNvWebHost::SetClock(bool fixed, double seconds)
{
    if (!fixed) {
        ZtUTime::SetClock(nullptr, nullptr);
        return;
    }
    if (!Finite(seconds)) return;
    // The time is stored before the function is installed, so the first reading through it already
    // gives the new value.
    s_fixedTime = seconds;
    ZtUTime::SetClock(&FixedClock, nullptr);
}

// ----------------------------------------------------------------------------
// Scene and settings
// ----------------------------------------------------------------------------
void ZtNvWebHost::SetSceneBox(const double min[3], const double max[3])
{
    for (int i = 0; i < 3; ++i) {
        // All three axes are checked before anything changes, so a bad corner leaves the scene and
        // the view as they were. Finiteness is tested first because a comparison with NaN is false
        // and would let it through. Equal corners are accepted, so a flat box or a single point is
        // a valid scene.
        if (!Finite(min[i]) || !Finite(max[i]) || min[i] > max[i]) return;
    }
    // A running animation is stopped first, so that it cannot go on moving the view away from the
    // start view set up below.
    nav.StopAnimation();
    nav.SetAndCalcDefault(ZtLBox3f(min[0], min[1], min[2], max[0], max[1], max[2]));
    // The start view: the default camera, with the view's aspect, framed on
    // the box.
    nav.ResetViewPoint();
    // The reset brings back the default camera, so the stored aspect has to be put in again, and
    // before ViewAll, which frames the box with the camera as it then stands.
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetAspectRatio(aspect);
    nav.EndEditing(0);
    nav.ViewAll();
}

bool ZtNvWebHost::SetMovementKeys(double forward, double backward, double left, double right)
{
    unsigned short f, b, l, r;
    // The four codes are converted before any is registered, so one bad code, say 87.5, refuses
    // the whole set and never leaves half of it bound.
    if (!Code(forward, &f) || !Code(backward, &b) || !Code(left, &l) || !Code(right, &r))
        return false;
    nav.RegisterDrivers(f, b, l, r);
    return true;
}

void ZtNvWebHost::SetAspect(double a)
{
    if (!Finite(a) || a <= 0.0) return;
    // Stored even when the camera already has this ratio, because SetSceneBox applies it again
    // after each reset.
    aspect = a;
    // A repeated call with the same ratio, common when a page reports its size again, ends here
    // without opening an edit that would change nothing.
    if (nav.GetViewPoint().GetCamera().GetAspectRatio() == a) return;
    ZtNvViewPoint* vp = nav.BeginEditing();
    vp->EditCamera()->SetAspectRatio(a);
    nav.EndEditing(0);
}

const std::vector<std::string>& ZtNvWebHost::ToolNames()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers that hold on to it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ToolEntry& t : kTools) list.push_back(t.name);
        return list;
    }();
    return names;
}

bool ZtNvWebHost::SetTool(const std::string& name)
{
    for (const ToolEntry& t : kTools) {
        if (name == t.name) {
            nav.SetTool(t.tool);
            return true;
        }
    }
    return false;
}

std::string ZtNvWebHost::GetTool() const
{
    const ZtNvTool::Tool tool = nav.GetTool();
    for (const ToolEntry& t : kTools) {
        if (t.tool == tool) return t.name;
    }
    // A tool can be set through Navigator() without being in the table; it is then reported by its
    // number. Such a "tool N" text is not accepted by SetTool.
    return tool == ZtNvTool::TOOL_NONE ? "none" : "tool " + std::to_string(static_cast<int>(tool));
}

std::vector<ZtNvWebHost::Binding> ZtNvWebHost::Bindings() const
{
    struct Gesture
    {
        ZtNvNavDriver::DriverType type;
        unsigned short value;
        std::string name;
    };
    std::vector<Gesture> gestures = {
        {ZtNvNavDriver::DRIVER_MOUSE, 1, "left button"},
        {ZtNvNavDriver::DRIVER_MOUSE, 2, "right button"},
        {ZtNvNavDriver::DRIVER_MOUSE, kMiddleButton, "middle button"},
        {ZtNvNavDriver::DRIVER_WHEEL, 0, "wheel"},
    };
    // Listed from the key codes bound at construction, so the help shows the letters first and
    // then the arrows.
    for (unsigned short code :
         {kKeyW, kKeyS, kKeyA, kKeyD, kArrowUp, kArrowDown, kArrowLeft, kArrowRight})
        gestures.push_back({ZtNvNavDriver::DRIVER_KEY, code, KeyName(code)});

    // Indexed by the modifier value, with bit 0 for Shift and bit 1 for Ctrl: 3 with the W key
    // gives "Shift+Ctrl+W".
    static const char* const prefixes[4] = {"", "Shift+", "Ctrl+", "Shift+Ctrl+"};
    std::vector<Binding> lines;
    for (const Gesture& g : gestures) {
        for (unsigned char m = 0; m < 4; ++m) {
            // The lookup goes through the navigator, so the lines follow the tool in force at the
            // time of the call and must be fetched again after SetTool. A combination without a
            // driver gives no line.
            const ZtNvDriver* d = nav.LookupDriver(g.type, m, g.value);
            if (!d) continue;
            lines.push_back({prefixes[m] + g.name, StyleName(d->GetStyle())});
        }
    }
    return lines;
}

void ZtNvWebHost::SetCursorCentredZoom(bool on) { nav.SetCursorCentredZoom(on ? 1 : 0); }
void ZtNvWebHost::SetPickedOrbitCentre(bool on) { nav.SetPickOrbitCentre(on ? 1 : 0); }
void ZtNvWebHost::SetRayCallbackEnabled(bool on)
{
    // The host pointer travels as the callback's data, and OnCastRay casts it back. Switching off
    // clears both, so the navigator keeps no pointer to the host for rays.
    nav.SetRayCB(on ? &ZtNvWebHost::OnCastRay : nullptr, on ? this : nullptr);
}
void ZtNvWebHost::ViewAll() { nav.ViewAll(); }

// ----------------------------------------------------------------------------
// Host events
// ----------------------------------------------------------------------------
void ZtNvWebHost::MouseDown(double modifier, double button, double x, double y, double time)
{
    unsigned char m;
    unsigned short b;
    // A press with a bad modifier or button is dropped whole; it is not passed on with a
    // substitute value, which could start a different driver from the one meant.
    if (!Modifier(modifier, &m) || !Code(button, &b)) return;
    nav.MouseDown(m, b, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::MouseMove(double modifier, double x, double y, double time)
{
    unsigned char m;
    if (!Modifier(modifier, &m)) return;
    nav.MouseDrag(m, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::MouseUp(double modifier, double button, double x, double y, double time)
{
    unsigned char m;
    unsigned short b;
    if (!Modifier(modifier, &m) || !Code(button, &b)) return;
    nav.MouseUp(m, b, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::Wheel(double modifier, double value, double delta, double x, double y,
                        double time)
{
    unsigned char m;
    unsigned short v;
    if (!Modifier(modifier, &m) || !Code(value, &v)) return;
    nav.WheelDrag(m, ZtLPos2f(x, y), v, delta, time);
}

void ZtNvWebHost::KeyDown(double modifier, double key, double time)
{
    unsigned char m;
    unsigned short k;
    if (!Modifier(modifier, &m) || !Code(key, &k)) return;
    nav.KeyDown(m, k, time);
}

void ZtNvWebHost::KeyRepeat(double modifier, double time)
{
    unsigned char m;
    if (!Modifier(modifier, &m)) return;
    // No key code is passed: a repeat or a modifier change concerns the key that is already held,
    // and only the modifier can be new.
    nav.KeyDrag(m, time);
}

void ZtNvWebHost::KeyUp(double modifier, double key, double time)
{
    unsigned char m;
    unsigned short k;
    if (!Modifier(modifier, &m) || !Code(key, &k)) return;
    nav.KeyUp(m, k, time);
}

void ZtNvWebHost::TimeEvent(double time) { nav.TimeEvent(time); }
// The 0.0 is the age of the event, meaning that the gesture ends now.
void ZtNvWebHost::EndDriver() { nav.EndDriver(0.0); }

// ----------------------------------------------------------------------------
// Touch, transitions, inertia
// ----------------------------------------------------------------------------
void ZtNvWebHost::TouchDown(double modifier, double id, double x, double y, double time)
{
    unsigned char m;
    unsigned int i;
    if (!Modifier(modifier, &m) || !TouchId(id, &i)) return;
    nav.TouchDown(m, i, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::TouchMove(double modifier, double id, double x, double y, double time)
{
    unsigned char m;
    unsigned int i;
    if (!Modifier(modifier, &m) || !TouchId(id, &i)) return;
    nav.TouchMove(m, i, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::TouchUp(double modifier, double id, double x, double y, double time)
{
    unsigned char m;
    unsigned int i;
    if (!Modifier(modifier, &m) || !TouchId(id, &i)) return;
    nav.TouchUp(m, i, ZtLPos2f(x, y), time);
}

void ZtNvWebHost::TouchCancel(double time) { nav.TouchCancel(time); }

bool ZtNvWebHost::SetInertia(double halfLifeSeconds)
{
    if (!Finite(halfLifeSeconds) || halfLifeSeconds < 0.0) return false;
    nav.SetInertia(halfLifeSeconds);
    return true;
}

bool ZtNvWebHost::TransitionTo(const std::string& viewPointXml, double duration, std::string* error)
{
    ZtNvViewPoint target;
    // The text is read into a local viewpoint and checked before the duration, so when both are
    // bad the error names the viewpoint. The navigator is not touched until both have passed.
    if (!ReadViewPoint(viewPointXml, &target, error)) return false;
    if (!Finite(duration) || duration < 0.0) {
        if (error) *error = "the duration is not a finite number of seconds of at least 0";
        return false;
    }
    return nav.TransitionTo(target, duration) != 0;
}

bool ZtNvWebHost::TransitionViewAll(double duration)
{
    return nav.TransitionViewAll(duration) != 0;
}

bool ZtNvWebHost::IsTransitioning() const { return nav.IsTransitioning() != 0; }

// ----------------------------------------------------------------------------
// Viewpoints
// ----------------------------------------------------------------------------
std::string ZtNvWebHost::SaveViewPoint() const
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE);
    // Works on a copy, so writing the record leaves the navigator's own viewpoint alone.
    ZtNvViewPoint vp = nav.GetViewPoint();
    vp.SerialiseXML(&stream);
    ZtUString text;
    // An empty string is the only sign of failure, so a caller should test for it before storing
    // the text.
    if (!stream.SaveToString(&text)) return std::string();
    return text.GetString();
}

bool ZtNvWebHost::ReadViewPoint(const std::string& xml, ZtNvViewPoint* vp, std::string* error)
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    stream.LoadFromString(xml.data(), xml.size());
    // Reading may leave *vp partly filled when it fails, which is why both callers pass a local
    // object and drop it on false.
    const ZtNvViewPoint::ReadResult result = vp->ReadXML(&stream);
    const char* why = nullptr;
    // The order matters: the camera is examined only after a successful read and once it is known
    // to be present, and the focal distance only when the viewpoint has one. A null reason at the
    // end means success, so each new check must set one to refuse.
    if (result != ZtNvViewPoint::READ_OK) {
        why = ReadError(result);
    } else if (!vp->HasPart(ZtNvViewPoint::PART_CAMERA)) {
        why = "the viewpoint holds no camera";
    } else if (!CameraIsFinite(vp->GetCamera()) ||
               (vp->HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) &&
                !Finite(vp->GetFocalDistance()))) {
        why = "the viewpoint's camera holds a number that is not finite";
    }
    if (why && error) *error = why;
    return !why;
}

bool ZtNvWebHost::LoadViewPoint(const std::string& xml, std::string* error)
{
    ZtNvViewPoint scratch;
    if (!ReadViewPoint(xml, &scratch, error)) return false;
    // Reached only with a complete and finite camera, so a failed load never disturbs the view.
    nav.SetViewPoint(scratch);
    return true;
}

// ----------------------------------------------------------------------------
// The camera
// ----------------------------------------------------------------------------
void ZtNvWebHost::GetCamera(Camera* out) const
{
    const ZtNvViewPoint& vp = nav.GetViewPoint();
    const ZtNvCamera& c = vp.GetCamera();
    const ZtLPos3f& p = c.GetPosition();
    const ZtLVec3f dir = c.ViewDir();
    const ZtLVec3f up = c.UpVector();
    const ZtLRotation3f& r = c.GetRotation();
    out->position[0] = p.x;
    out->position[1] = p.y;
    out->position[2] = p.z;
    out->orientation[0] = r.GetX();
    out->orientation[1] = r.GetY();
    out->orientation[2] = r.GetZ();
    out->orientation[3] = r.GetW();
    out->direction[0] = dir.x;
    out->direction[1] = dir.y;
    out->direction[2] = dir.z;
    out->up[0] = up.x;
    out->up[1] = up.y;
    out->up[2] = up.z;
    // Decided before the two lines below, which use it to sort out the height field: that one
    // number is an angle in radians in perspective and a height in world units in orthographic
    // projection. The one that does not apply is reported as 0.
    out->orthographic = c.GetProjection() == ZtNvCamera::PROJECTION_ORTHO;
    out->fieldOfView = out->orthographic ? 0.0 : c.GetHeightField();
    out->height = out->orthographic ? c.GetHeightField() : 0.0;
    out->nearDistance = c.GetNear();
    out->farDistance = c.GetFar();
    out->hasFocalDistance = vp.HasPart(ZtNvViewPoint::PART_FOCAL_DISTANCE) ? 1 : 0;
    out->focalDistance = out->hasFocalDistance ? vp.GetFocalDistance() : 0.0;
    out->aspect = c.GetAspectRatio();
}

void ZtNvWebHost::ViewMatrix(const double origin[3], double m[16]) const
{
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    // One bad component discards the whole origin; mixing the good ones with zeros would give a
    // point the caller never named.
    double o[3] = {0.0, 0.0, 0.0};
    if (Finite(origin[0]) && Finite(origin[1]) && Finite(origin[2])) {
        o[0] = origin[0];
        o[1] = origin[1];
        o[2] = origin[2];
    }
    // The eye relative to the origin, in double: near the origin the
    // translation is small, so float32 keeps its precision there.
    const ZtLPos3f& p = c.GetPosition();
    // Geometry drawn with this matrix must have the same origin subtracted. With the eye at
    // (1000000, 0, 10) and the origin at (1000000, 0, 0), e is (0, 0, 10) and the large number is
    // gone before anything is rounded to float.
    const double e[3] = {p.x - o[0], p.y - o[1], p.z - o[2]};
    const ZtLVec3f r = c.RightVector();
    const ZtLVec3f u = c.UpVector();
    const ZtLVec3f d = c.ViewDir();
    // Eye space looks down its negative z axis, so the third row is the view direction reversed.
    const double b[3] = {-d.x, -d.y, -d.z};
    // Rows of the world-to-eye rotation: right, up, back.
    m[0] = r.x;
    m[1] = u.x;
    m[2] = b[0];
    m[3] = 0.0;
    m[4] = r.y;
    m[5] = u.y;
    m[6] = b[1];
    m[7] = 0.0;
    m[8] = r.z;
    m[9] = u.z;
    m[10] = b[2];
    m[11] = 0.0;
    // The translation is the relative eye turned into eye space and negated, so the eye itself
    // lands on zero. Looking along -z with up along y, an e of (0, 0, 10) gives 0, 0 and -10: the
    // origin lies ten units ahead.
    m[12] = -(r.x * e[0] + r.y * e[1] + r.z * e[2]);
    m[13] = -(u.x * e[0] + u.y * e[1] + u.z * e[2]);
    m[14] = -(b[0] * e[0] + b[1] * e[1] + b[2] * e[2]);
    m[15] = 1.0;
}

void ZtNvWebHost::ViewMatrix(const double origin[3], float m[16]) const
{
    double d[16];
    // Computes entirely in double and rounds only the finished matrix; subtracting in float would
    // lose the precision that the origin is there to keep.
    ViewMatrix(origin, d);
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(d[i]);
}

void ZtNvWebHost::ProjectionMatrix(double a, float m[16]) const
{
    const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
    if (!Finite(a) || a <= 0.0) a = c.GetAspectRatio();
    const double n = c.GetNear();
    const double f = c.GetFar();
    double p[16] = {};
    if (c.GetProjection() == ZtNvCamera::PROJECTION_ORTHO) {
        // Half the view height maps to 1 in clip space. A height of 10 with an aspect of 2 gives h
        // = 5 and w = 10, so the scales are 0.2 vertically and 0.1 horizontally.
        const double h = 0.5 * c.GetHeightField();
        const double w = h * a;
        p[0] = 1.0 / w;
        p[5] = 1.0 / h;
        p[10] = -2.0 / (f - n);
        // Together with p[10] this maps depth linearly and needs near and far to differ. For near
        // 1 and far 3 they are -2 and -1, so z = -1 goes to -1 and z = -3 goes to 1.
        p[14] = -(f + n) / (f - n);
        p[15] = 1.0;
    } else {
        // The height field is the full vertical angle, hence the half: 90 degrees gives t = 1, and
        // an aspect of 2 then gives a horizontal scale of 0.5.
        const double t = 1.0 / std::tan(0.5 * c.GetHeightField());
        p[0] = t / a;
        p[5] = t;
        p[10] = (f + n) / (n - f);
        // Makes the clip w equal to -z, the distance ahead of the eye, and the division by it
        // gives the perspective. With near 1 and far 3, p[10] is -2 and p[14] is -3: z = -3 gives
        // 3 / 3 = 1 and z = -1 gives -1 / 1 = -1.
        p[11] = -1.0;
        p[14] = 2.0 * f * n / (n - f);
    }
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(p[i]);
}

// ----------------------------------------------------------------------------
// Library callbacks
// ----------------------------------------------------------------------------
void ZtNvWebHost::OnViewChanged(ZtNvNavBase*, const ZtNvViewPoint&, void* data)
{
    ZtNvWebHost* host = static_cast<ZtNvWebHost*>(data);
    if (host->listener) host->listener->ViewChanged();
}

void ZtNvWebHost::OnTimeEvent(void* data)
{
    ZtNvWebHost* host = static_cast<ZtNvWebHost*>(data);
    // The request carries no delay of its own, so the listener is told 0, as soon as possible. It
    // answers by having TimeEvent called.
    if (host->listener) host->listener->TimeEventRequested(0.0);
}

int ZtNvWebHost::OnCastRay(const ZtNvNavBase*, const ZtLPos3f& origin,
                           const ZtLUnitVec3f& direction, double maxDistance, double* hitDistance,
                           ZtLVec3f* hitNormal, void* data)
{
    ZtNvWebHost* host = static_cast<ZtNvWebHost*>(data);
    // Without a listener the ray counts as a miss.
    if (!host->listener) return 0;
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.GetX(), direction.GetY(), direction.GetZ()};
    double distance = 0.0;
    double normal[3] = {0.0, 0.0, 0.0};
    bool hasNormal = false;
    // The answer is collected in locals, so on a miss the navigator's output arguments are left
    // unwritten.
    if (!host->listener->CastRay(o, d, maxDistance, &distance, normal, &hasNormal)) return 0;
    *hitDistance = distance;
    // Without a normal *hitNormal keeps what the navigator put there, so a hit of unknown
    // orientation is not given a zero vector as its normal.
    if (hasNormal) hitNormal->SetValue(normal[0], normal[1], normal[2]);
    return 1;
}
