// Fuzz target: a sequence of engine calls, with host callbacks that call
// back into the engine.
//
// The input is decoded into calls of the navigation engine's public
// interface: tools with any integer, viewpoints with any values (field by
// field, or a binary record of any bytes), every motion with any double,
// the corrections, settings and defaults, scene boxes, edit cycles opened
// and closed by the host at any depth, view-changed callbacks added and
// removed, and the host's hooks (view correction, distance, clip planes,
// rays) switched on and off. The view-changed callbacks remove themselves
// or others, add more, call motions, set viewpoints, switch hooks, open
// cycles they leave open and close cycles they never opened, with the
// decisions taken from the back of the input.
//
// After every call the harness checks:
// - the edit-cycle depth: IsEditing() is 1 exactly while the cycles the
//   host and its callbacks opened, minus the closes the engine honours
//   (an unmatched close, or one from a callback of the outermost close,
//   does nothing), are not all closed; at the end every open cycle closes
//   one by one;
// - the view-changed list: every callback is called for a registered
//   entry with that entry's own data, newest first, entries added during a
//   notification are not called in it, entries removed before their turn
//   are not called, every other one is, and a call that changed the view
//   (with no cycle left open) notified the list;
// - a motion, correction or query with a non-finite argument (an amount,
//   an angle, an axis, a direction, a screen point, a ray): no byte of the
//   view changes and no callback or hook is called;
// - the current view survives both records: the binary record of the
//   current version reads back byte for byte, and the XML record reads back
//   every held part exactly, up to what docs/formats.md says XML loses (a
//   NaN's payload, values without a keyword, an avatar name with a zero
//   byte, primitives bits above the five flags, truth values other than 0
//   and 1, parts beyond the known ones).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "ztnav/ZtNvNavBase.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztnav/ZtNvXMLEnumTable.h"
#include "ztutil/ZtUError.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

typedef ZtNvViewPoint VP;

// ============================================================================
// Harness state
// ============================================================================

// One entry of the harness's copy of the view-changed list.
struct Entry
{
    int fn;    // index into kChangedFns, or -1 for a null function
    int slot;  // index into g.slots: the entry's data pointer
};

const int kSlots = 6;
const int kMaxEntries = 24;

struct Harness
{
    FuzzInput* input = nullptr;
    ZtNvNavBase* nav = nullptr;
    int step = 0;
    const char* operation = "";
    int trace = 0;

    // Cycles opened by the host and its callbacks and not yet closed, as the
    // engine counts them outside its own calls.
    int open = 0;
    // During the outermost close of a host EndEditing the closing cycle is
    // one of `open`: a callback's close is honoured only above it.
    int closeBase = 0;

    // The harness's copy of the view-changed list, in registration order.
    std::vector<Entry> list;
    // Notification of the current call: started, and the index of the next
    // entry the engine has to call (as its own cursor).
    bool notifying = false;
    int cursor = -1;
    int notified = 0;  // view-changed calls in the current top-level call

    int calls = 0;         // every callback and hook call
    int actionBudget = 0;  // engine calls left to the callbacks of this call
    int callbackDepth = 0;

    // Hooks.
    bool correctOn = false, distanceOn = false, clipOn = false, rayOn = false;

    int slots[kSlots] = {};
};

Harness g;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "api: step %d (%s): %s\n", g.step, g.operation, what);
    std::abort();
}

void Silent(ZtUSysError::Severity, const ZtUComponent*, const char*, void*) {}

// ============================================================================
// Bytes and comparisons
// ============================================================================

std::vector<unsigned char> Bytes(const VP& vp)
{
    ZtUMemoryWriteStream out(VP::RECORD_VERSION_CURRENT);
    VP::WriteContents(&out, vp);
    if (out.GetError() != ZtUStream::ERROR_NONE) Fail("writing a binary record failed");
    return std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetSize());
}

// The same double, bit for bit, or both NaN (XML keeps a NaN, not its
// payload).
bool Same(double a, double b)
{
    if (std::isnan(a) && std::isnan(b)) return true;
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool Truth(int v) { return v != 0; }

const char* DifferentField(const VP& a, const VP& b)
{
    if ((a.GetParts() & VP::PART_ALL) != (b.GetParts() & VP::PART_ALL)) return "parts";
    const unsigned int parts = a.GetParts();
    if (parts & VP::PART_CAMERA) {
        const ZtNvCamera& p = a.GetCamera();
        const ZtNvCamera& q = b.GetCamera();
        if (p.GetProjection() != q.GetProjection()) return "projection";
        if (!Same(p.GetPosition().x, q.GetPosition().x) ||
            !Same(p.GetPosition().y, q.GetPosition().y) ||
            !Same(p.GetPosition().z, q.GetPosition().z))
            return "position";
        for (int i = 0; i < 4; ++i)
            if (!Same(p.GetRotation().GetValue()[i], q.GetRotation().GetValue()[i]))
                return "rotation";
        if (!Same(p.GetAspectRatio(), q.GetAspectRatio())) return "aspect ratio";
        if (!Same(p.GetHeightField(), q.GetHeightField())) return "height field";
        if (!Same(p.GetNear(), q.GetNear())) return "near";
        if (!Same(p.GetFar(), q.GetFar())) return "far";
    }
    if (parts & VP::PART_VIEWER) {
        const ZtNvViewer& p = a.GetViewer();
        const ZtNvViewer& q = b.GetViewer();
        if (!Same(p.GetRadius(), q.GetRadius())) return "radius";
        if (!Same(p.GetHeight(), q.GetHeight())) return "height";
        if (!Same(p.GetActualHeight(), q.GetActualHeight())) return "actual height";
        if (!Same(p.GetEyeHeightOffset(), q.GetEyeHeightOffset())) return "eye height";
        if (p.GetAvatar() != q.GetAvatar()) return "avatar";
        if (p.GetCameraMode() != q.GetCameraMode()) return "camera mode";
        if (!Same(p.GetFirstToThirdAngle(), q.GetFirstToThirdAngle())) return "f2t angle";
        if (!Same(p.GetFirstToThirdDistance(), q.GetFirstToThirdDistance())) return "f2t distance";
        if (!Same(p.GetFirstToThirdParam(), q.GetFirstToThirdParam())) return "f2t param";
        if (Truth(p.IsFirstToThirdCorrection()) != Truth(q.IsFirstToThirdCorrection()))
            return "f2t correction";
        if (Truth(p.IsCollisionDetection()) != Truth(q.IsCollisionDetection()))
            return "collision detection";
        if (Truth(p.IsAutoCrouch()) != Truth(q.IsAutoCrouch())) return "auto crouch";
        if (Truth(p.IsGravity()) != Truth(q.IsGravity())) return "gravity";
        if (!Same(p.GetGravityValue(), q.GetGravityValue())) return "gravity value";
        if (!Same(p.GetTerminalVelocity(), q.GetTerminalVelocity())) return "terminal velocity";
    }
    if (parts & VP::PART_WORLD_UP_VECTOR) {
        const ZtLVec3f& p = a.GetWorldUpVector().GetVec();
        const ZtLVec3f& q = b.GetWorldUpVector().GetVec();
        if (!Same(p.x, q.x) || !Same(p.y, q.y) || !Same(p.z, q.z)) return "world up";
    }
    if ((parts & VP::PART_FOCAL_DISTANCE) && !Same(a.GetFocalDistance(), b.GetFocalDistance()))
        return "focal distance";
    if ((parts & VP::PART_LINEAR_SPEED) && !Same(a.GetLinearSpeed(), b.GetLinearSpeed()))
        return "linear speed";
    if ((parts & VP::PART_ANGULAR_SPEED) && !Same(a.GetAngularSpeed(), b.GetAngularSpeed()))
        return "angular speed";
    if ((parts & VP::PART_TOOL) && a.GetTool() != b.GetTool()) return "tool";
    if (parts & VP::PART_TILT_LIMITS) {
        double a0, a1, b0, b1;
        a.GetTiltLimits(&a0, &a1);
        b.GetTiltLimits(&b0, &b1);
        if (!Same(a0, b0) || !Same(a1, b1)) return "tilt limits";
    }
    if ((parts & VP::PART_LIGHTING) && a.GetLighting() != b.GetLighting()) return "lighting";
    if ((parts & VP::PART_RENDER_STYLE) && a.GetRenderStyle() != b.GetRenderStyle())
        return "render style";
    if ((parts & VP::PART_PREFERRED_FOV) && !Same(a.GetPreferredFov(), b.GetPreferredFov()))
        return "preferred fov";
    if ((parts & VP::PART_PRIMITIVES) && a.GetPrimitives() != b.GetPrimitives())
        return "primitives";
    return nullptr;
}

// ============================================================================
// Record round trips
// ============================================================================

template <class T>
bool HasKeyword(T value)
{
    ZtNvXMLEnumTable<T> table;
    ZtNvXMLFillKeywords(&table);
    return table.FindKeyword(value) != nullptr;
}

bool HasProjectionKeyword(ZtNvCamera::Projection p)
{
    return p == ZtNvCamera::PROJECTION_PERSP || p == ZtNvCamera::PROJECTION_ORTHO;
}

// What an XML record of `vp` reads back as, into an empty viewpoint, by the
// losses docs/formats.md lists.
VP AfterXml(const VP& vp)
{
    VP expected(vp);  // the copy holds only the known parts
    if (expected.HasPart(VP::PART_TOOL) && !HasKeyword(expected.GetTool()))
        expected.RemovePart(VP::PART_TOOL);
    if (expected.HasPart(VP::PART_LIGHTING) && !HasKeyword(expected.GetLighting()))
        expected.RemovePart(VP::PART_LIGHTING);
    if (expected.HasPart(VP::PART_RENDER_STYLE) && !HasKeyword(expected.GetRenderStyle()))
        expected.RemovePart(VP::PART_RENDER_STYLE);
    if (expected.HasPart(VP::PART_CAMERA) &&
        !HasProjectionKeyword(expected.GetCamera().GetProjection()))
        expected.EditCamera()->SetProjection(ZtNvCamera::PROJECTION_PERSP);
    if (expected.HasPart(VP::PART_VIEWER)) {
        ZtNvViewer* viewer = expected.EditViewer();
        if (!HasKeyword(viewer->GetCameraMode()))
            viewer->SetCameraMode(ZtNvViewer::CAMERA_MODE_FIRST);
        const ZtUString& avatar = viewer->GetAvatar();
        if (std::strlen(avatar.GetString()) != avatar.GetLength()) viewer->SetAvatar("");
    }
    if (expected.HasPart(VP::PART_PRIMITIVES))
        expected.SetPrimitives(
            static_cast<ZtLPrimitiveTypes::Enum>(expected.GetPrimitives() & 0x1F));
    return expected;
}

bool HoldsOutOfRangeEnum(const VP& vp)
{
    if (vp.HasPart(VP::PART_CAMERA)) {
        const int p = static_cast<int>(vp.GetCamera().GetProjection());
        if (p < 0 || p > 1) return true;
    }
    if (vp.HasPart(VP::PART_LIGHTING)) {
        const int l = static_cast<int>(vp.GetLighting());
        if (l < 0 || l > 3) return true;
    }
    if (vp.HasPart(VP::PART_RENDER_STYLE)) {
        const int r = static_cast<int>(vp.GetRenderStyle());
        if (r < 0 || r > 4) return true;
    }
    return false;
}

void CheckRecords(const VP& vp)
{
    // Binary, at the current version: the same bytes.
    const std::vector<unsigned char> bytes = Bytes(vp);
    ZtUMemoryReadStream in(bytes.data(), bytes.size(), VP::RECORD_VERSION_CURRENT);
    VP binary;
    VP::ReadContents(&in, &binary);
    if (in.GetPosition() != bytes.size()) Fail("a binary record was not read to its end");
    const ZtUStream::ErrorId error = in.GetError();
    if (error != ZtUStream::ERROR_NONE &&
        !(error == ZtUStream::ERROR_ENUM_RANGE && HoldsOutOfRangeEnum(vp)))
        Fail("reading a binary record of the current view recorded an error");
    if (Bytes(binary) != bytes) Fail("the view changed on its way through a binary record");

    // XML: every held part as written, up to the documented losses.
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    VP written(vp);
    written.SerialiseXML(&out);
    ZtUString text;
    if (!out.SaveToString(&text)) Fail("saving the XML record of the view failed");
    ZtUXMLDOMStream read(ZtUXMLDOMStream::MODE_READ);
    if (!read.LoadFromString(text.GetString(), text.GetLength()))
        Fail("the XML record of the view does not load");
    VP back;
    back.SerialiseXML(&read);
    const VP expected = AfterXml(vp);
    if (const char* field = DifferentField(back, expected)) {
        std::fprintf(stderr, "%s\n", text.GetString());
        std::fprintf(stderr, "field: %s\n", field);
        Fail("the view changed on its way through an XML record");
    }
}

// ============================================================================
// Values
// ============================================================================

double AnyDouble(double scale)
{
    const uint8_t b = g.input->Byte();
    return b < 32 ? g.input->RawDouble() : g.input->Double(scale);
}

int AnyInt()
{
    const uint8_t b = g.input->Byte();
    if (b < 160) return static_cast<int>(g.input->U16()) - 1000;
    if (b < 220) return 600 + b % 14;
    return static_cast<int>(g.input->U32());
}

ZtNvTool::Tool AnyTool() { return static_cast<ZtNvTool::Tool>(AnyInt()); }

ZtLVec3f AnyVec(double scale)
{
    const double x = AnyDouble(scale), y = AnyDouble(scale);
    return ZtLVec3f(x, y, AnyDouble(scale));
}

ZtLBox3f AnyBox()
{
    const uint8_t b = g.input->Byte();
    ZtLBox3f box;
    if (b < 16) {
        box.MakeEmpty();
        return box;
    }
    if (b < 160) {
        const ZtLVec3f c(g.input->Double(4.0), g.input->Double(4.0), g.input->Double(4.0));
        const double r = std::fabs(g.input->Double(2.0));
        return ZtLBox3f(c.x - r, c.y - r, c.z - r, c.x + r, c.y + r, c.z + r);
    }
    const ZtLVec3f lo = AnyVec(10.0), hi = AnyVec(10.0);
    return ZtLBox3f(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
}

ZtNvCamera AnyCamera(const ZtNvCamera& base)
{
    ZtNvCamera c(base);
    const uint8_t what = g.input->Byte();
    if (what & 1)
        c.SetProjection(
            static_cast<ZtNvCamera::Projection>((what & 0x80) ? AnyInt() : (what >> 6) & 1));
    if (what & 2) c.SetPosition(ZtLPos3f(AnyVec(10.0)));
    if (what & 4) {
        if (what & 0x40) {
            double q[4];
            for (double& v : q) v = AnyDouble(1.0);
            c.EditRotation()->SetValue(q);
        } else {
            const ZtLVec3f axis = AnyVec(1.0);
            c.SetRotation(ZtLRotation3f(axis, AnyDouble(3.0)));
        }
    }
    if (what & 8) c.SetAspectRatio(AnyDouble(2.0));
    if (what & 16) c.SetHeightField(AnyDouble(1.0));
    if (what & 32) {
        c.SetNear(AnyDouble(1.0));
        c.SetFar(AnyDouble(50.0));
    }
    return c;
}

ZtNvViewer AnyViewer(const ZtNvViewer& base)
{
    ZtNvViewer v(base);
    const uint8_t what = g.input->Byte();
    if (what & 1) v.SetRadius(AnyDouble(1.0));
    if (what & 2) {
        v.SetHeight(AnyDouble(2.0));
        v.SetActualHeight(AnyDouble(2.0));
        v.SetEyeHeightOffset(AnyDouble(0.5));
    }
    if (what & 4) {
        char name[24];
        const int n = g.input->Byte() % 20;
        for (int i = 0; i < n; ++i) name[i] = static_cast<char>(1 + g.input->Byte() % 255);
        name[n] = '\0';
        v.SetAvatar(name);
    }
    if (what & 8)
        v.SetCameraMode(static_cast<ZtNvViewer::CameraMode>((what & 0x80) ? AnyInt() : what >> 6));
    if (what & 16) {
        v.SetFirstToThirdAngle(AnyDouble(1.0));
        v.SetFirstToThirdDistance(AnyDouble(3.0));
        v.SetFirstToThirdParam(AnyDouble(1.0));
    }
    if (what & 32) {
        const uint8_t b = g.input->Byte();
        v.SetFirstToThirdCorrection(b & 1);
        v.SetCollisionDetection(b & 2);
        v.SetAutoCrouch(b & 4);
        v.SetGravity(b & 8 ? AnyInt() : 0);
        v.SetGravityValue(AnyDouble(10.0));
        v.SetTerminalVelocity(AnyDouble(50.0));
    }
    return v;
}

// A viewpoint with any values: field by field from the input, or a binary
// record of any bytes.
VP AnyViewPoint(const VP& base)
{
    const uint8_t how = g.input->Byte();
    if (how < 40) {
        uint8_t record[160];
        const int n = g.input->Byte() % sizeof record;
        for (int i = 0; i < n; ++i) record[i] = g.input->Byte();
        ZtUMemoryReadStream in(record, static_cast<size_t>(n), VP::RECORD_VERSION_CURRENT);
        VP vp;
        VP::ReadContents(&in, &vp);
        return vp;
    }
    VP vp(base);
    const unsigned int what = g.input->U16();
    if (what & 0x001) vp.SetCamera(AnyCamera(vp.GetCamera()));
    if (what & 0x002) vp.SetViewer(AnyViewer(vp.GetViewer()));
    if (what & 0x004) vp.SetWorldUpVector(ZtLUnitVec3f(AnyVec(1.0)));
    if (what & 0x008) vp.SetFocalDistance(AnyDouble(5.0));
    if (what & 0x010) vp.SetLinearSpeed(AnyDouble(1.0));
    if (what & 0x020) vp.SetAngularSpeed(AnyDouble(1.0));
    if (what & 0x040) vp.SetTool(AnyTool());
    if (what & 0x080) {
        const double lo = AnyDouble(1.5);
        vp.SetTiltLimits(lo, AnyDouble(1.5));
    }
    if (what & 0x100) vp.SetLighting(static_cast<VP::Lighting>(AnyInt()));
    if (what & 0x200) vp.SetRenderStyle(static_cast<VP::RenderStyle>(AnyInt()));
    if (what & 0x400) vp.SetPreferredFov(AnyDouble(1.0));
    if (what & 0x800) vp.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(g.input->U32()));
    if (what & 0x8000) vp.SetParts(vp.GetParts() & g.input->U16());
    return vp;
}

// ============================================================================
// Motions
// ============================================================================

typedef void (ZtNvNavBase::*Motion)(double);
struct MotionRow
{
    const char* name;
    Motion motion;
    bool nanOnly;  // only NaN is refused (the world tilt is clamped)
};

const MotionRow kMotions[] = {
    {"DollyLocal", &ZtNvNavBase::DollyLocal, false},
    {"DollyLocalDist", &ZtNvNavBase::DollyLocalDist, false},
    {"DollyWorld", &ZtNvNavBase::DollyWorld, false},
    {"DollyWorldDist", &ZtNvNavBase::DollyWorldDist, false},
    {"PanUpLocal", &ZtNvNavBase::PanUpLocal, false},
    {"PanUpLocalDist", &ZtNvNavBase::PanUpLocalDist, false},
    {"PanUpWorld", &ZtNvNavBase::PanUpWorld, false},
    {"PanUpWorldDist", &ZtNvNavBase::PanUpWorldDist, false},
    {"PanRightLocal", &ZtNvNavBase::PanRightLocal, false},
    {"PanRightLocalDist", &ZtNvNavBase::PanRightLocalDist, false},
    {"PanRightWorld", &ZtNvNavBase::PanRightWorld, false},
    {"PanRightWorldDist", &ZtNvNavBase::PanRightWorldDist, false},
    {"RotateLocal", &ZtNvNavBase::RotateLocal, false},
    {"RotateLocalAngle", &ZtNvNavBase::RotateLocalAngle, false},
    {"RotateWorld", &ZtNvNavBase::RotateWorld, false},
    {"RotateWorldAngle", &ZtNvNavBase::RotateWorldAngle, false},
    {"TiltLocal", &ZtNvNavBase::TiltLocal, false},
    {"TiltLocalAngle", &ZtNvNavBase::TiltLocalAngle, false},
    {"TiltWorld", &ZtNvNavBase::TiltWorld, true},
    {"TiltWorldAngle", &ZtNvNavBase::TiltWorldAngle, true},
    {"RollLocal", &ZtNvNavBase::RollLocal, false},
    {"RollLocalAngle", &ZtNvNavBase::RollLocalAngle, false},
    {"OrbitUpLocal", &ZtNvNavBase::OrbitUpLocal, false},
    {"OrbitUpLocalAngle", &ZtNvNavBase::OrbitUpLocalAngle, false},
    {"OrbitUpWorld", &ZtNvNavBase::OrbitUpWorld, false},
    {"OrbitUpWorldAngle", &ZtNvNavBase::OrbitUpWorldAngle, false},
    {"OrbitRightLocal", &ZtNvNavBase::OrbitRightLocal, false},
    {"OrbitRightLocalAngle", &ZtNvNavBase::OrbitRightLocalAngle, false},
    {"OrbitRightWorld", &ZtNvNavBase::OrbitRightWorld, false},
    {"OrbitRightWorldAngle", &ZtNvNavBase::OrbitRightWorldAngle, false},
    {"SetTiltWorld", &ZtNvNavBase::SetTiltWorld, true},
    {"SetRollWorld", &ZtNvNavBase::SetRollWorld, false},
    {"Straighten", &ZtNvNavBase::Straighten, false},
};
const int kMotionCount = sizeof kMotions / sizeof kMotions[0];

bool Refused(const MotionRow& row, double v)
{
    return row.nanOnly ? std::isnan(v) : !std::isfinite(v);
}

bool Finite(const ZtLVec3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteBox(const ZtLBox3f& box)
{
    return box.IsEmpty() || (Finite(ZtLVec3f(box.GetMin())) && Finite(ZtLVec3f(box.GetMax())));
}

// ============================================================================
// Callbacks and hooks
// ============================================================================

void OnChanged0(ZtNvNavBase* engine, const VP& lastView, void* data);
void OnChanged1(ZtNvNavBase* engine, const VP& lastView, void* data);
void OnChanged2(ZtNvNavBase* engine, const VP& lastView, void* data);
const ZtNvNavBase::ViewChangedCB kChangedFns[] = {&OnChanged0, &OnChanged1, &OnChanged2};

ZtNvNavBase::ViewChangedCB FnOf(int fn) { return fn < 0 ? nullptr : kChangedFns[fn]; }

void* DataOf(int slot) { return &g.slots[slot]; }

// The engine's RemoveViewChangedCB on the harness's copy: the most recent
// entry with the same function and data; during a notification the cursor
// stays on the same next entry.
int ModelRemove(int fn, int slot)
{
    for (int i = static_cast<int>(g.list.size()) - 1; i >= 0; --i) {
        if (g.list[i].fn == fn && g.list[i].slot == slot) {
            g.list.erase(g.list.begin() + i);
            if (g.notifying && i <= g.cursor) --g.cursor;
            return 1;
        }
    }
    return 0;
}

void Add(ZtNvNavBase* nav, int fn, int slot)
{
    if (static_cast<int>(g.list.size()) >= kMaxEntries) return;
    nav->AddViewChangedCB(FnOf(fn), DataOf(slot));
    g.list.push_back(Entry{fn, slot});
}

void Remove(ZtNvNavBase* nav, int fn, int slot)
{
    const int got = nav->RemoveViewChangedCB(FnOf(fn), DataOf(slot));
    if (got != ModelRemove(fn, slot)) Fail("RemoveViewChangedCB disagrees with the list");
}

void SetHooks(ZtNvNavBase* nav, uint8_t b);

void EndEditing(ZtNvNavBase* nav, int flag, bool fromCallback);

// What a view-changed callback does, from the back of the input.
void CallBack(ZtNvNavBase* nav, int fn, int slot)
{
    if (g.callbackDepth > 0 || g.actionBudget <= 0) return;
    const uint8_t action = g.input->TailByte();
    if (action < 64) return;
    --g.actionBudget;
    ++g.callbackDepth;
    const uint8_t arg = g.input->TailByte();
    switch (action % 13) {
    case 0: Remove(nav, fn, slot); break;
    case 1:
        if (!g.list.empty()) {
            const Entry e = g.list[arg % g.list.size()];
            Remove(nav, e.fn, e.slot);
        }
        break;
    case 2: Add(nav, static_cast<int>(arg % 4) - 1, arg / 4 % kSlots); break;
    case 3: {
        const MotionRow& row = kMotions[arg % kMotionCount];
        (nav->*row.motion)((arg & 1) ? 0.05 : -0.03);
        break;
    }
    case 4:
        nav->BeginEditing();
        ++g.open;
        break;
    case 5: EndEditing(nav, arg, true); break;
    case 6: nav->SetViewPoint(nav->GetLastView()); break;
    case 7: nav->SetViewPoint(nav->GetViewPoint()); break;
    case 8: SetHooks(nav, arg); break;
    case 9:
        nav->BeginEditing();
        ++g.open;
        nav->OrbitRightLocalAngle(0.02);
        EndEditing(nav, 0, true);
        break;
    case 10: nav->ViewAll(); break;
    case 11: nav->SetTool(static_cast<ZtNvTool::Tool>(600 + arg % 13)); break;
    default: {
        // A motion with a value that is not finite, from inside the
        // notification: it must not call anything either.
        const int before = g.calls;
        nav->DollyLocal(std::nan(""));
        nav->OrbitAngle(ZtLVec2f(INFINITY, 0.0));
        if (g.calls != before) Fail("a refused motion called back from a callback");
        break;
    }
    }
    --g.callbackDepth;
}

void Changed(int fn, ZtNvNavBase* engine, void* data)
{
    ++g.calls;
    ++g.notified;
    if (engine != g.nav) Fail("a callback got another engine");
    if (!g.notifying) {
        // The first call of this notification: the engine starts at the
        // newest entry.
        g.notifying = true;
        g.cursor = static_cast<int>(g.list.size()) - 1;
    }
    // The engine skips entries without a function.
    while (g.cursor >= 0 && g.list[g.cursor].fn < 0) --g.cursor;
    if (g.cursor < 0) Fail("a callback was called after the list was done");
    const Entry e = g.list[g.cursor];
    if (e.fn != fn || DataOf(e.slot) != data)
        Fail("a callback was called out of turn or with another entry's data");
    --g.cursor;
    CallBack(engine, e.fn, e.slot);
}

void OnChanged0(ZtNvNavBase* engine, const VP&, void* data) { Changed(0, engine, data); }
void OnChanged1(ZtNvNavBase* engine, const VP&, void* data) { Changed(1, engine, data); }
void OnChanged2(ZtNvNavBase* engine, const VP&, void* data) { Changed(2, engine, data); }

void OnCorrect(const VP&, VP* view, int, void*)
{
    ++g.calls;
    const uint8_t b = g.input->TailByte();
    switch (b % 6) {
    case 0: view->EditCamera()->EditPosition()->x += 0.001; break;
    case 1: view->RemovePart(VP::PART_FOCAL_DISTANCE); break;
    case 2: view->SetTool(static_cast<ZtNvTool::Tool>(600 + b % 13)); break;
    case 3: view->SetLinearSpeed(0.5); break;
    default: break;
    }
}

double OnDistance(const ZtNvNavBase*, ZtNvNavBase::DistanceType, const ZtLBox2f&, void*)
{
    ++g.calls;
    const uint8_t b = g.input->TailByte();
    switch (b % 8) {
    case 0: return std::nan("");
    case 1: return INFINITY;
    case 2: return -INFINITY;
    case 3: return 0.0;
    case 4: return -2.0;
    case 5: return 1e300;
    default: return 0.5 + b / 16.0;
    }
}

void OnClipPlanes(const ZtNvNavBase*, VP* view, void*)
{
    ++g.calls;
    const uint8_t b = g.input->TailByte();
    ZtNvCamera* c = view->EditCamera();
    if (b < 200) {
        c->SetNear(0.01 + b / 100.0);
        c->SetFar(100.0 + b);
    } else {
        c->SetNear(b & 1 ? std::nan("") : -1.0);
        c->SetFar(b & 2 ? INFINITY : 0.0);
    }
}

int OnRay(const ZtNvNavBase*, const ZtLPos3f&, const ZtLUnitVec3f&, double maxDistance,
          double* hitDistance, ZtLVec3f* hitNormal, void*)
{
    ++g.calls;
    const uint8_t b = g.input->TailByte();
    if (b < 64) return 0;
    if (b < 128) *hitDistance = maxDistance * (b - 64) / 64.0;
    if (b >= 192 && hitNormal) *hitNormal = ZtLVec3f(std::nan(""), 0.0, 0.0);
    return 1;
}

void SetHooks(ZtNvNavBase* nav, uint8_t b)
{
    switch (b % 4) {
    case 0:
        g.correctOn = !g.correctOn;
        nav->SetViewCorrectCB(g.correctOn ? &OnCorrect : nullptr, nullptr);
        break;
    case 1:
        g.distanceOn = !g.distanceOn;
        nav->SetDistanceCB(g.distanceOn ? &OnDistance : nullptr, nullptr);
        break;
    case 2:
        g.clipOn = !g.clipOn;
        nav->SetAdjustClipPlanesCB(g.clipOn ? &OnClipPlanes : nullptr, nullptr);
        break;
    default:
        g.rayOn = !g.rayOn;
        nav->SetRayCB(g.rayOn ? &OnRay : nullptr, nullptr);
        break;
    }
}

// ============================================================================
// Edit cycles
// ============================================================================

// EndEditing on the engine and on the harness's count: a close without an
// open cycle does nothing; from a callback of the outermost close, a close
// of the closing cycle itself does nothing; the host's close of its last
// cycle is the outermost close, which may call the callbacks.
void EndEditing(ZtNvNavBase* nav, int flag, bool fromCallback)
{
    if (fromCallback) {
        nav->EndEditing(flag);
        if (g.open > g.closeBase) --g.open;
        return;
    }
    if (g.open <= 0) {
        nav->EndEditing(flag);
        return;
    }
    if (g.open > 1) {
        nav->EndEditing(flag);
        --g.open;
        return;
    }
    g.closeBase = 1;
    nav->EndEditing(flag);
    g.closeBase = 0;
    --g.open;
}

// ============================================================================
// Operations
// ============================================================================

struct Result
{
    bool hostile = false;  // a refused argument: nothing may change or be called
    bool closes = false;   // an outermost close may run
    bool viewAll = false;  // ViewAll, which re-aims a camera that is not finite
};

Result RunOperation(ZtNvNavBase& nav)
{
    Result r;
    r.closes = g.open == 0;
    const uint8_t op = g.input->Byte();
    switch (op % 24) {
    case 0:
    case 1: {
        const MotionRow& row = kMotions[g.input->Byte() % kMotionCount];
        g.operation = row.name;
        const double v = AnyDouble(0.5);
        r.hostile = Refused(row, v);
        (nav.*row.motion)(v);
        break;
    }
    case 2: {
        g.operation = "orbit";
        const uint8_t b = g.input->Byte();
        const ZtLVec3f v = AnyVec(0.5);
        const double a = AnyDouble(0.5);
        const ZtLVec2f v2(v.x, v.y);
        switch (b % 4) {
        case 0:
            r.hostile = !std::isfinite(v.x) || !std::isfinite(v.y);
            nav.Orbit(v2);
            break;
        case 1:
            r.hostile = !std::isfinite(v.x) || !std::isfinite(v.y);
            nav.OrbitAngle(v2);
            break;
        case 2: {
            const ZtLUnitVec3f axis(v);
            r.hostile = !Finite(axis.GetVec()) || !std::isfinite(a);
            nav.OrbitAxis(axis, a);
            break;
        }
        default: {
            const ZtLUnitVec3f axis(v);
            r.hostile = !Finite(axis.GetVec()) || !std::isfinite(a);
            nav.OrbitAxisAngle(axis, a);
            break;
        }
        }
        break;
    }
    case 3: {
        g.operation = "Align";
        const ZtLVec3f dir = AnyVec(1.0), up = AnyVec(1.0);
        r.hostile = !Finite(dir);
        nav.Align(dir, up, g.input->Byte() & 1);
        break;
    }
    case 4: {
        g.operation = "Straighten(angle)";
        const double a = AnyDouble(0.5);
        r.hostile = !std::isfinite(a);
        nav.Straighten(a);
        break;
    }
    case 5: {
        g.operation = "correction";
        const uint8_t b = g.input->Byte();
        switch (b % 8) {
        case 0:
            g.operation = "ViewAll";
            r.viewAll = true;
            nav.ViewAll();
            break;
        case 1: g.operation = "RemoveRoll", nav.RemoveRoll(); break;
        case 2: g.operation = "RemoveTilt", nav.RemoveTilt(); break;
        case 3: g.operation = "RemoveRollAnimating", nav.RemoveRollAnimating(); break;
        case 4: g.operation = "ResetViewPoint", nav.ResetViewPoint(); break;
        case 5:
            g.operation = "ChangeProjection";
            nav.ChangeProjection(
                static_cast<ZtNvCamera::Projection>(b & 0x80 ? AnyInt() : b >> 6 & 1));
            break;
        case 6: g.operation = "AdjustClipPlanes", nav.AdjustClipPlanes(); break;
        default: g.operation = "Straighten", nav.Straighten(); break;
        }
        break;
    }
    case 6:
        g.operation = "SetTool";
        nav.SetTool(AnyTool());
        break;
    case 7:
    case 8: {
        g.operation = "SetViewPoint";
        const VP vp = AnyViewPoint(nav.GetViewPoint());
        nav.SetViewPoint(vp);
        break;
    }
    case 9:
        g.operation = "SetViewPoint(last view)";
        nav.SetViewPoint(nav.GetLastView());
        break;
    case 10: {
        g.operation = "BeginEditing";
        VP* vp = nav.BeginEditing();
        ++g.open;
        r.closes = false;
        // The host changes the view in place.
        const uint8_t b = g.input->Byte();
        if (b & 1) vp->EditCamera()->EditPosition()->y += 0.1;
        if (b & 2) vp->SetFocalDistance(AnyDouble(3.0));
        if (b & 4) vp->SetParts(vp->GetParts() ^ (1u << (b >> 3)));
        break;
    }
    case 11:
        g.operation = "EndEditing";
        r.closes = g.open == 1;
        EndEditing(&nav, AnyInt(), false);
        break;
    case 12: {
        g.operation = "AddViewChangedCB";
        const uint8_t b = g.input->Byte();
        Add(&nav, static_cast<int>(b % 4) - 1, b / 4 % kSlots);
        break;
    }
    case 13: {
        g.operation = "RemoveViewChangedCB";
        const uint8_t b = g.input->Byte();
        Remove(&nav, static_cast<int>(b % 4) - 1, b / 4 % kSlots);
        break;
    }
    case 14:
        g.operation = "hooks";
        SetHooks(&nav, g.input->Byte());
        break;
    case 15:
    case 16: {
        g.operation = "setting";
        const uint8_t b = g.input->Byte();
        switch (b % 12) {
        case 0: nav.SetAutoClipping(b & 0x10 ? 0 : 1); break;
        case 1: nav.SetAutoCorrectProjection(b & 0x10 ? 0 : 1); break;
        case 2: nav.SetMinZRatio(AnyDouble(0.01)); break;
        case 3: {
            const int mode = AnyInt();
            nav.SetNearDistanceAdjustMode(static_cast<ZtNvCamera::AdjustMode>(mode),
                                          AnyDouble(1.0));
            break;
        }
        case 4: {
            const int mode = AnyInt();
            nav.SetFarDistanceAdjustMode(static_cast<ZtNvCamera::AdjustMode>(mode),
                                         AnyDouble(50.0));
            break;
        }
        case 5: nav.SetExternalAspectRatio(AnyDouble(2.0)); break;
        case 6: nav.SetStraightenAngle(AnyDouble(0.5)); break;
        case 7:
            nav.SetDefaultTool(AnyTool());
            nav.SetDefaultWorldUpTool(AnyTool());
            break;
        case 8:
            nav.SetDefaultLighting(static_cast<VP::Lighting>(AnyInt()));
            nav.SetDefaultRenderStyle(static_cast<VP::RenderStyle>(AnyInt()));
            break;
        case 9: nav.SetDefaultViewer(AnyViewer(nav.GetDefaultViewer())); break;
        case 10: {
            const double lo = AnyDouble(1.5);
            nav.SetDefaultTiltLimits(lo, AnyDouble(1.5));
            break;
        }
        default:
            nav.SetDefaultLinearSpeed(AnyDouble(1.0));
            nav.SetDefaultAngularSpeed(AnyDouble(1.0));
            nav.SetDefaultWorldUpVector(ZtLUnitVec3f(AnyVec(1.0)));
            break;
        }
        break;
    }
    case 17: {
        g.operation = "scene box";
        const ZtLBox3f box = AnyBox();
        if (g.input->Byte() & 1)
            nav.SetAndCalcDefault(box);
        else
            nav.SetBoundingBox(box);
        break;
    }
    case 18: {
        g.operation = "SetLighting/SetRenderStyle";
        const uint8_t b = g.input->Byte();
        if (b & 1)
            nav.SetLighting(static_cast<VP::Lighting>(AnyInt()));
        else
            nav.SetRenderStyle(static_cast<VP::RenderStyle>(AnyInt()));
        break;
    }
    case 19: {
        g.operation = "Require";
        switch (g.input->Byte() % 5) {
        case 0: nav.RequireLinearSpeed(); break;
        case 1: nav.RequireAngularSpeed(); break;
        case 2: nav.RequireWorldUpVector(); break;
        case 3: nav.RequireFocalDistance(); break;
        default:
            // Gives the view the default world-up vector without a cycle,
            // so without a notification.
            r.closes = false;
            (void)nav.NormViewDir(1);
            (void)nav.NormRightVector(0);
            break;
        }
        break;
    }
    case 20: {
        // Queries on the current view and on copies: nothing changes, and
        // a query with a non-finite argument calls nothing.
        g.operation = "query";
        const uint8_t b = g.input->Byte();
        const double x = AnyDouble(0.5), y = AnyDouble(0.5);
        const ZtLPos2f p(x, y);
        switch (b % 5) {
        case 0:
            r.hostile = false;
            (void)nav.GetDistance(p, b & 8, static_cast<ZtNvNavBase::DistanceType>(b >> 4 & 1));
            (void)nav.GetDistance(ZtLBox2f(p, p), b & 8, ZtNvNavBase::DISTANCE_AVERAGE);
            break;
        case 1: {
            const ZtLVec3f o = AnyVec(5.0), d = AnyVec(1.0);
            const double m = AnyDouble(20.0);
            double hit = 0.0;
            ZtLVec3f normal;
            const ZtLUnitVec3f dir(d);
            r.hostile = !Finite(o) || !Finite(dir.GetVec()) || !std::isfinite(m);
            (void)nav.CastRay(ZtLPos3f(o), dir, m, &hit, &normal);
            break;
        }
        case 2: {
            ZtLPos3f point;
            r.hostile = !std::isfinite(x) || !std::isfinite(y);
            (void)nav.PickPoint(p, &point);
            break;
        }
        case 3: {
            VP copy = AnyViewPoint(nav.GetViewPoint());
            nav.InitViewPoint(&copy);
            nav.AdjustClipPlanes(&copy);
            (void)nav.CalcTiltWorld(&copy);
            (void)nav.CalcRollWorld(&copy);
            break;
        }
        default:
            (void)nav.CalcTiltWorld();
            (void)nav.CalcRollWorld();
            (void)nav.IsToolWorldUpBased();
            break;
        }
        break;
    }
    default: {
        g.operation = "SetViewPoint(view)";
        nav.SetViewPoint(nav.GetViewPoint());
        break;
    }
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZtNvNavBase::Initialise();
    ZtUError::SetHandler(&Silent, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    g = Harness();
    g.input = &input;
    g.trace = std::getenv("ZTNAV_FUZZ_TRACE") != nullptr;

    ZtNvNavBase nav;
    g.nav = &nav;
    nav.SetAndCalcDefault(ZtLBox3f(-1.0, -1.0, -1.0, 1.0, 1.0, 1.0));
    nav.ViewAll();
    Add(&nav, 0, 0);
    // The view when the outermost open cycle opened (the engine's snapshot).
    VP snapshot;

    for (g.step = 0; g.step < 2000 && !input.AtEnd(); ++g.step) {
        const int budget = input.Byte() % 6;
        g.actionBudget = budget;
        g.notifying = false;
        g.notified = 0;
        const VP before = nav.GetViewPoint();
        const std::vector<unsigned char> beforeBytes = Bytes(before);
        const int callsBefore = g.calls;
        const std::vector<Entry> listBefore = g.list;
        const int openBefore = g.open;

        const Result r = RunOperation(nav);

        if (g.trace)
            std::fprintf(stderr, "step %d: %s%s -> open %d, editing %d, notified %d\n", g.step,
                         g.operation, r.hostile ? " (refused)" : "", g.open, nav.IsEditing(),
                         g.notified);
        if (nav.IsEditing() != (g.open > 0 ? 1 : 0))
            Fail("the edit-cycle depth is not the one opened");
        if (r.hostile) {
            if (Bytes(nav.GetViewPoint()) != beforeBytes)
                Fail("a call with a non-finite argument changed the view");
            if (g.calls != callsBefore) Fail("a call with a non-finite argument called back");
        }
        if (g.notifying) {
            // The notification went through the whole list.
            for (int i = 0; i <= g.cursor; ++i)
                if (g.list[i].fn >= 0) Fail("a registered callback was not called");
        } else if (r.closes && g.open == 0) {
            // No notification: the view is as it was when the closed cycle
            // opened (as the engine compares: a change from 0 to -0 is none;
            // a NaN, unequal to itself, only counts when something changed),
            // or there was no one to tell.
            const VP& reference = openBefore == 0 ? before : snapshot;
            bool anyone = false;
            for (const Entry& e : listBefore) anyone = anyone || e.fn >= 0;
            if (anyone && Bytes(nav.GetViewPoint()) != Bytes(reference) &&
                !reference.Equals(nav.GetViewPoint(), VP::PART_ALL)) {
                const char* field = DifferentField(reference, nav.GetViewPoint());
                std::fprintf(stderr, "field: %s\n", field ? field : "(none)");
                Fail("the view changed and no callback was told");
            }
        }
        // ViewAll gives a camera that is somewhere and looks somewhere, with
        // a usable view angle or height, whatever the view held before, when
        // nothing else has its say: the outermost cycle, no callback acting,
        // the host's correction and clip-plane hooks off, a finite scene box.
        if (r.viewAll && openBefore == 0 && g.actionBudget == budget && !g.correctOn && !g.clipOn &&
            FiniteBox(nav.GetBoundingBox())) {
            const ZtNvCamera& c = nav.GetViewPoint().GetCamera();
            const double* q = c.GetRotation().GetValue();
            if (!Finite(ZtLVec3f(c.GetPosition())) || !std::isfinite(q[0]) ||
                !std::isfinite(q[1]) || !std::isfinite(q[2]) || !std::isfinite(q[3]) ||
                !std::isfinite(c.GetHeightField()))
                Fail("ViewAll left a camera that is not finite");
        }
        // A cycle opened now, by the host or left open by a callback of this
        // call's close, keeps the snapshot of this call's start.
        if (openBefore == 0 && g.open > 0) snapshot = before;
        CheckRecords(nav.GetViewPoint());
    }

    // Every cycle left open closes one by one; the last close is the
    // outermost one.
    g.actionBudget = 0;
    while (g.open > 0) {
        if (!nav.IsEditing()) Fail("a cycle left open was closed early");
        g.notifying = false;
        EndEditing(&nav, 0, false);
    }
    if (nav.IsEditing()) Fail("a cycle stayed open after every close");
    nav.EndEditing(0);
    if (nav.IsEditing()) Fail("a close without an open cycle opened one");
    return 0;
}
