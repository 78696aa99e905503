// The navigator: its default bindings for every paradigm, gesture and
// modifier against the registries' prototypes, how RegisterDrivers treats
// existing bindings and repeated key codes, a host driving every tool
// through its events alone, and the counting of its component.
#include <string>

#include "navigator_fixture.h"

using namespace navtest;

namespace {

// The values index kGestureKeys, so their order is tied to that array. GESTURES comes last and
// equals the number of real gestures, 7; it sizes the array and bounds the gesture loop.
enum Gesture
{
    FORWARD,
    BACKWARD,
    LEFT,
    RIGHT,
    BUTTON1,
    BUTTON2,
    WHEEL,
    GESTURES
};

// What a driver table needs, beside the modifier, to look up the binding of a gesture.
struct GestureKey
{
    ZtNvNavDriver::DriverType type;
    // The meaning depends on the type: a key code for keys, a button number for the mouse, and 0
    // in the one wheel entry.
    unsigned short value;
};

// One entry per Gesture, in enum order: kGestureKeys[BUTTON2] is entry 5, mouse button 2. The key
// entries hold the fixture's codes, so a test that uses them must pass kForward, kBackward, kLeft
// and kRight to RegisterDrivers in that order.
const GestureKey kGestureKeys[GESTURES] = {
    {ZtNvNavDriver::DRIVER_KEY, kForward}, {ZtNvNavDriver::DRIVER_KEY, kBackward},
    {ZtNvNavDriver::DRIVER_KEY, kLeft},    {ZtNvNavDriver::DRIVER_KEY, kRight},
    {ZtNvNavDriver::DRIVER_MOUSE, 1},      {ZtNvNavDriver::DRIVER_MOUSE, 2},
    {ZtNvNavDriver::DRIVER_WHEEL, 0},
};

// The default bindings: per paradigm and gesture the prototype bound under
// modifiers 0 to 3, named by its registry getter without "Get" and
// "Driver"; "-" is no binding. Paradigms not listed bind nothing.
struct BindingRow
{
    ZtNvTool::DriverParadigm paradigm;
    Gesture gesture;
    // Indexed directly by the modifier, so the modifier must be 0 to 3. A name is resolved in the
    // list that belongs to the gesture's type, not in one common list.
    const char* cells[4];
};

// The direction in a name is that of the prototype, not of the key: under PARADIGM_TURNTABLE the
// forward key with modifier 2 expects PanUpWorldBackward. Rows of "-" demand that the gesture is
// unbound, just as a missing row does. The table is read in two ways: Expected searches it for one
// cell, and the host-event test walks all its rows, so a new row is covered by both.
const BindingRow kDefaultBindings[] = {
    {ZtNvTool::PARADIGM_SWIVEL, FORWARD, {"TiltLocalForward", "TiltLocalForward", "-", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL, BACKWARD, {"TiltLocalBackward", "TiltLocalBackward", "-", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL,
     LEFT,
     {"RotateLocalLeft", "RotateLocalLeft", "RollLocalLeft", "RollLocalLeft"}},
    {ZtNvTool::PARADIGM_SWIVEL,
     RIGHT,
     {"RotateLocalRight", "RotateLocalRight", "RollLocalRight", "RollLocalRight"}},
    {ZtNvTool::PARADIGM_SWIVEL, BUTTON1, {"Swivel", "Swivel", "RollLocal", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL, BUTTON2, {"RollLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL, WHEEL, {"-", "-", "-", "-"}},

    {ZtNvTool::PARADIGM_EXAMINE,
     FORWARD,
     {"OrbitUpLocalForward", "OrbitUpLocalForward", "PanUpLocalForward", "PanUpLocalForward"}},
    {ZtNvTool::PARADIGM_EXAMINE,
     BACKWARD,
     {"OrbitUpLocalBackward", "OrbitUpLocalBackward", "PanUpLocalBackward", "PanUpLocalBackward"}},
    {ZtNvTool::PARADIGM_EXAMINE,
     LEFT,
     {"OrbitRightLocalLeft", "OrbitRightLocalLeft", "PanRightLocalLeft", "PanRightLocalLeft"}},
    {ZtNvTool::PARADIGM_EXAMINE,
     RIGHT,
     {"OrbitRightLocalRight", "OrbitRightLocalRight", "PanRightLocalRight", "PanRightLocalRight"}},
    {ZtNvTool::PARADIGM_EXAMINE, BUTTON1, {"Examine", "RevDollyLocal", "PanLocal", "-"}},
    {ZtNvTool::PARADIGM_EXAMINE, BUTTON2, {"PanLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_EXAMINE, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},

    {ZtNvTool::PARADIGM_WALK,
     FORWARD,
     {"DollyWorldForward", "DollyWorldForward", "PanUpWorldForward", "PanUpWorldForward"}},
    {ZtNvTool::PARADIGM_WALK,
     BACKWARD,
     {"DollyWorldBackward", "DollyWorldBackward", "PanUpWorldBackward", "PanUpWorldBackward"}},
    {ZtNvTool::PARADIGM_WALK,
     LEFT,
     {"RotateWorldLeft", "RotateWorldLeft", "PanRightWorldLeft", "PanRightWorldLeft"}},
    {ZtNvTool::PARADIGM_WALK,
     RIGHT,
     {"RotateWorldRight", "RotateWorldRight", "PanRightWorldRight", "PanRightWorldRight"}},
    {ZtNvTool::PARADIGM_WALK, BUTTON1, {"Walk", "Walk", "PanWorld", "PanWorld"}},
    {ZtNvTool::PARADIGM_WALK, BUTTON2, {"PanWorld", "PanWorld", "-", "-"}},
    {ZtNvTool::PARADIGM_WALK, WHEEL, {"TiltWorld", "TiltWorld", "-", "-"}},

    {ZtNvTool::PARADIGM_FLY,
     FORWARD,
     {"DollyLocalForward", "DollyLocalForward", "TiltLocalForward", "TiltLocalForward"}},
    {ZtNvTool::PARADIGM_FLY,
     BACKWARD,
     {"DollyLocalBackward", "DollyLocalBackward", "TiltLocalBackward", "TiltLocalBackward"}},
    {ZtNvTool::PARADIGM_FLY,
     LEFT,
     {"RotateLocalLeft", "RotateLocalLeft", "RollLocalLeft", "RollLocalLeft"}},
    {ZtNvTool::PARADIGM_FLY,
     RIGHT,
     {"RotateLocalRight", "RotateLocalRight", "RollLocalRight", "RollLocalRight"}},
    {ZtNvTool::PARADIGM_FLY, BUTTON1, {"Fly", "Fly", "RollFly", "RollFly"}},
    {ZtNvTool::PARADIGM_FLY, BUTTON2, {"RollFly", "RollFly", "-", "-"}},
    {ZtNvTool::PARADIGM_FLY, WHEEL, {"-", "-", "-", "-"}},

    {ZtNvTool::PARADIGM_TURNTABLE,
     FORWARD,
     {"OrbitUpWorldForward", "OrbitUpWorldForward", "PanUpWorldBackward", "PanUpWorldBackward"}},
    {ZtNvTool::PARADIGM_TURNTABLE,
     BACKWARD,
     {"OrbitUpWorldBackward", "OrbitUpWorldBackward", "PanUpWorldForward", "PanUpWorldForward"}},
    {ZtNvTool::PARADIGM_TURNTABLE,
     LEFT,
     {"OrbitRightWorldLeft", "OrbitRightWorldLeft", "PanRightWorldRight", "PanRightWorldRight"}},
    {ZtNvTool::PARADIGM_TURNTABLE,
     RIGHT,
     {"OrbitRightWorldRight", "OrbitRightWorldRight", "PanRightWorldLeft", "PanRightWorldLeft"}},
    {ZtNvTool::PARADIGM_TURNTABLE,
     BUTTON1,
     {"Turntable", "RevDollyLocal", "PanWorldAbs", "PanWorldAbs"}},
    {ZtNvTool::PARADIGM_TURNTABLE, BUTTON2, {"PanWorldAbs", "PanWorldAbs", "-", "-"}},
    {ZtNvTool::PARADIGM_TURNTABLE, WHEEL, {"OrbitUpWorld", "OrbitUpWorld", "-", "-"}},

    {ZtNvTool::PARADIGM_ZOOM,
     FORWARD,
     {"DollyLocalForward", "DollyLocalForward", "DollyLocalForward", "DollyLocalForward"}},
    {ZtNvTool::PARADIGM_ZOOM,
     BACKWARD,
     {"DollyLocalBackward", "DollyLocalBackward", "DollyLocalBackward", "DollyLocalBackward"}},
    {ZtNvTool::PARADIGM_ZOOM, LEFT, {"-", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOM, RIGHT, {"-", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOM, BUTTON1, {"RevDollyLocal", "RevDollyLocal", "RevDollyLocal", "-"}},
    {ZtNvTool::PARADIGM_ZOOM, BUTTON2, {"RevDollyLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOM, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},

    {ZtNvTool::PARADIGM_PAN,
     FORWARD,
     {"PanUpLocalForward", "PanUpLocalForward", "DollyLocalForward", "DollyLocalForward"}},
    {ZtNvTool::PARADIGM_PAN,
     BACKWARD,
     {"PanUpLocalBackward", "PanUpLocalBackward", "DollyLocalBackward", "DollyLocalBackward"}},
    {ZtNvTool::PARADIGM_PAN, LEFT, {"PanRightLocalLeft", "PanRightLocalLeft", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN, RIGHT, {"PanRightLocalRight", "PanRightLocalRight", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN, BUTTON1, {"PanLocal", "RevDollyLocal", "RevDollyLocal", "-"}},
    {ZtNvTool::PARADIGM_PAN, BUTTON2, {"RevDollyLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},

    {ZtNvTool::PARADIGM_PAN_WORLD,
     FORWARD,
     {"PanUpWorldBackward", "PanUpWorldBackward", "DollyLocalForward", "DollyLocalForward"}},
    {ZtNvTool::PARADIGM_PAN_WORLD,
     BACKWARD,
     {"PanUpWorldForward", "PanUpWorldForward", "DollyLocalBackward", "DollyLocalBackward"}},
    {ZtNvTool::PARADIGM_PAN_WORLD, LEFT, {"PanRightWorldRight", "PanRightWorldRight", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN_WORLD, RIGHT, {"PanRightWorldLeft", "PanRightWorldLeft", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN_WORLD, BUTTON1, {"PanWorldAbs", "RevDollyLocal", "RevDollyLocal", "-"}},
    {ZtNvTool::PARADIGM_PAN_WORLD, BUTTON2, {"RevDollyLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_PAN_WORLD, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},

    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     FORWARD,
     {"TiltWorldForward", "TiltWorldForward", "TiltWorldForward", "TiltWorldForward"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     BACKWARD,
     {"TiltWorldBackward", "TiltWorldBackward", "TiltWorldBackward", "TiltWorldBackward"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     LEFT,
     {"RotateWorldLeft", "RotateWorldLeft", "RotateWorldLeft", "RotateWorldLeft"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD,
     RIGHT,
     {"RotateWorldRight", "RotateWorldRight", "RotateWorldRight", "RotateWorldRight"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD, BUTTON1, {"SwivelWorld", "SwivelWorld", "-", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD, BUTTON2, {"-", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_SWIVEL_WORLD, WHEEL, {"-", "-", "-", "-"}},

    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     FORWARD,
     {"OrbitUpWorldBackward", "OrbitUpWorldBackward", "PanUpWorldForward", "PanUpWorldForward"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     BACKWARD,
     {"OrbitUpWorldForward", "OrbitUpWorldForward", "PanUpWorldBackward", "PanUpWorldBackward"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     LEFT,
     {"OrbitRightWorldRight", "OrbitRightWorldRight", "PanRightWorldLeft", "PanRightWorldLeft"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD,
     RIGHT,
     {"OrbitRightWorldLeft", "OrbitRightWorldLeft", "PanRightWorldRight", "PanRightWorldRight"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD, BUTTON1, {"OrbitWorld", "RevDollyLocal", "PanWorld", "-"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD, BUTTON2, {"PanWorld", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ORBIT_WORLD, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},

    {ZtNvTool::PARADIGM_ZOOMBOX,
     FORWARD,
     {"DollyLocalForward", "DollyLocalForward", "DollyLocalForward", "DollyLocalForward"}},
    {ZtNvTool::PARADIGM_ZOOMBOX,
     BACKWARD,
     {"DollyLocalBackward", "DollyLocalBackward", "DollyLocalBackward", "DollyLocalBackward"}},
    {ZtNvTool::PARADIGM_ZOOMBOX, LEFT, {"-", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOMBOX, RIGHT, {"-", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOMBOX, BUTTON1, {"ZoomBox", "RevDollyLocal", "RevDollyLocal", "-"}},
    {ZtNvTool::PARADIGM_ZOOMBOX, BUTTON2, {"RevDollyLocal", "-", "-", "-"}},
    {ZtNvTool::PARADIGM_ZOOMBOX, WHEEL, {"RevDollyLocal", "RevDollyLocal", "-", "-"}},
};

// The lambdas in the lists below capture nothing and spell out ZtNvDriver* as their return type,
// so they all convert to this one pointer type whatever pointer the registry getter returns.
typedef ZtNvDriver* (*Getter)();
// Pairs the spelling used in the cells with the call that fetches the prototype. The getter runs
// at lookup time, after the fixture has initialised the navigator, and not while the static arrays
// are set up.
struct Named
{
    const char* name;
    Getter getter;
};

// Prototypes for the four key gestures. Each motion comes as a pair of opposite directions with an
// entry of its own, so a mixed-up Forward and Backward shows as a different pointer.
const Named kKeyPrototypes[] = {
    {"TiltLocalForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetTiltLocalForwardDriver(); }},
    {"TiltLocalBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetTiltLocalBackwardDriver(); }},
    {"TiltWorldForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetTiltWorldForwardDriver(); }},
    {"TiltWorldBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetTiltWorldBackwardDriver(); }},
    {"RotateLocalLeft", []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRotateLocalLeftDriver(); }},
    {"RotateLocalRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRotateLocalRightDriver(); }},
    {"RollLocalLeft", []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRollLocalLeftDriver(); }},
    {"RollLocalRight", []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRollLocalRightDriver(); }},
    {"DollyWorldForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetDollyWorldForwardDriver(); }},
    {"DollyWorldBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetDollyWorldBackwardDriver(); }},
    {"RotateWorldLeft", []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRotateWorldLeftDriver(); }},
    {"RotateWorldRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetRotateWorldRightDriver(); }},
    {"PanUpWorldForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanUpWorldForwardDriver(); }},
    {"PanUpWorldBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanUpWorldBackwardDriver(); }},
    {"PanRightWorldLeft",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanRightWorldLeftDriver(); }},
    {"PanRightWorldRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanRightWorldRightDriver(); }},
    {"OrbitUpLocalForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitUpLocalForwardDriver(); }},
    {"OrbitUpLocalBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitUpLocalBackwardDriver(); }},
    {"OrbitRightLocalLeft",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitRightLocalLeftDriver(); }},
    {"OrbitRightLocalRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitRightLocalRightDriver(); }},
    {"PanUpLocalForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanUpLocalForwardDriver(); }},
    {"PanUpLocalBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanUpLocalBackwardDriver(); }},
    {"PanRightLocalLeft",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanRightLocalLeftDriver(); }},
    {"PanRightLocalRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetPanRightLocalRightDriver(); }},
    {"DollyLocalForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetDollyLocalForwardDriver(); }},
    {"DollyLocalBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetDollyLocalBackwardDriver(); }},
    {"OrbitUpWorldForward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitUpWorldForwardDriver(); }},
    {"OrbitUpWorldBackward",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitUpWorldBackwardDriver(); }},
    {"OrbitRightWorldLeft",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitRightWorldLeftDriver(); }},
    {"OrbitRightWorldRight",
     []() -> ZtNvDriver* { return ZtNvKeyDriver::GetOrbitRightWorldRightDriver(); }},
};

// Prototypes for the two mouse buttons. The names carry no direction, unlike those of the key
// list.
const Named kMousePrototypes[] = {
    {"Swivel", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetSwivelDriver(); }},
    {"SwivelWorld", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetSwivelWorldDriver(); }},
    {"Walk", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetWalkDriver(); }},
    {"Fly", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetFlyDriver(); }},
    {"RollFly", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetRollFlyDriver(); }},
    {"PanWorld", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetPanWorldDriver(); }},
    {"PanWorldAbs", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetPanWorldAbsDriver(); }},
    {"Examine", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetExamineDriver(); }},
    {"OrbitWorld", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetOrbitWorldDriver(); }},
    {"Turntable", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetTurntableDriver(); }},
    {"PanLocal", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetPanLocalDriver(); }},
    {"DollyLocal", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetDollyLocalDriver(); }},
    {"RevDollyLocal", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetRevDollyLocalDriver(); }},
    {"ZoomBox", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetZoomBoxDriver(); }},
    {"RollLocal", []() -> ZtNvDriver* { return ZtNvMouseDriver::GetRollLocalDriver(); }},
};

// RevDollyLocal also stands in the mouse list, but there it comes from another registry. A wheel
// cell must be resolved here, or the pointer comparison would be made against the mouse prototype.
const Named kWheelPrototypes[] = {
    {"TiltWorld", []() -> ZtNvDriver* { return ZtNvWheelDriver::GetTiltWorldDriver(); }},
    {"RevDollyLocal", []() -> ZtNvDriver* { return ZtNvWheelDriver::GetRevDollyLocalDriver(); }},
    {"OrbitUpWorld", []() -> ZtNvDriver* { return ZtNvWheelDriver::GetOrbitUpWorldDriver(); }},
};

// Linear search in one of the lists above; N is deduced from the array, so a list can grow without
// a count to maintain.
template <size_t N>
ZtNvDriver* FindIn(const Named (&list)[N], const std::string& name)
{
    // The std::string on the left makes this a comparison of characters, not of pointers.
    for (const Named& n : list)
        if (name == n.name) return n.getter();
    // A misspelt cell must fail loudly: the null returned below equals the answer for "no
    // binding", and a comparison with an unbound gesture would otherwise pass.
    ADD_FAILURE() << "no prototype named " << name;
    return nullptr;
}

// The registry prototype a cell names, for a gesture of the given type.
ZtNvDriver* Prototype(ZtNvNavDriver::DriverType type, const std::string& name)
{
    // Null is what GetDriver and LookupDriver return for an unbound gesture, so "-" can be
    // compared like any other cell. It has to be caught before FindIn, which would report it as an
    // unknown name.
    if (name == "-") return nullptr;
    // The type picks the list because names are unique only within one list.
    switch (type) {
    case ZtNvNavDriver::DRIVER_KEY: return FindIn(kKeyPrototypes, name);
    case ZtNvNavDriver::DRIVER_MOUSE: return FindIn(kMousePrototypes, name);
    case ZtNvNavDriver::DRIVER_WHEEL: return FindIn(kWheelPrototypes, name);
    // Not reached from kGestureKeys, which uses only the three types above.
    default: return nullptr;
    }
}

// The cell of the default tables for (paradigm, gesture, modifier).
std::string Expected(int paradigm, Gesture gesture, int modifier)
{
    // The first matching row wins, so a second row for the same paradigm and gesture would be
    // ignored here. The modifier is not checked and must be 0 to 3.
    for (const BindingRow& row : kDefaultBindings)
        if (row.paradigm == paradigm && row.gesture == gesture) return row.cells[modifier];
    // A paradigm number without rows gives "-" for each gesture, so the binding test also checks
    // that such a paradigm binds nothing.
    return "-";
}

// Relies on the navigator tools being numbered in the same order as the paradigms, starting with
// TOOL_NAVIGATOR_FIXED for paradigm 0. The binding test asserts this for each number before it
// uses the tool.
ZtNvTool::Tool ToolOf(int paradigm)
{
    return static_cast<ZtNvTool::Tool>(ZtNvTool::TOOL_NAVIGATOR_FIXED + paradigm);
}

// Adds nothing to the fixture and only gives these tests a suite name of their own. Each test gets
// a new `nav` without bindings, with the components already initialised by SetUp.
class NavigatorBindingTest : public NavigatorTest
{
};

// After RegisterDrivers, every (paradigm, gesture, modifier) holds the
// prototype of the default tables, in two navigators alike, read from the
// table and through the current tool; a new navigator holds none.
TEST_F(NavigatorBindingTest, DefaultBindingsOfEveryParadigmGestureAndModifier)
{
    // Both are locals of the test body, so they are destroyed before TearDown terminates the
    // navigator component.
    ZtNvNavigator other;
    ZtNvNavigator fresh;
    // One call fills the tables of all paradigms, whichever tool is current; the loop below
    // changes only the tool.
    nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    other.RegisterDrivers(kForward, kBackward, kLeft, kRight);

    // Covers the paradigm numbers 0 to 12, including those for which kDefaultBindings has no row.
    for (int p = 0; p < 13; ++p) {
        const ZtNvTool::DriverParadigm paradigm = static_cast<ZtNvTool::DriverParadigm>(p);
        nav.SetTool(ToolOf(p));
        // LookupDriver goes through the current tool. If the tool led to another paradigm, the
        // lookups below would test the wrong table, so the test stops here instead of reporting a
        // long run of misleading failures.
        ASSERT_EQ(nav.GetDriverParadigm(), paradigm);
        for (int g = 0; g < GESTURES; ++g) {
            const GestureKey& key = kGestureKeys[g];
            // The modifier is an unsigned char, as in the navigator's calls; the trace message
            // converts it to int because a stream would print it as a character.
            for (unsigned char m = 0; m < 4; ++m) {
                const std::string name = Expected(p, static_cast<Gesture>(g), m);
                SCOPED_TRACE(::testing::Message() << "paradigm " << p << ", gesture " << g
                                                  << ", modifier " << int(m) << ": " << name);
                // Null where the cell is "-", so the same four comparisons serve bound and unbound
                // gestures.
                ZtNvDriver* expected = Prototype(key.type, name);
                // Compares pointers: the table must hold the registry's prototype itself, not an
                // equal copy.
                EXPECT_EQ(nav.GetDriverTable(paradigm).GetDriver(key.type, m, key.value), expected);
                // The same question asked without naming the paradigm, which the navigator has to
                // derive from the tool set above.
                EXPECT_EQ(nav.LookupDriver(key.type, m, key.value), expected);
                // The same pointer is expected in the second navigator, so the prototypes are
                // shared between navigators and not made for each.
                EXPECT_EQ(other.GetDriverTable(paradigm).GetDriver(key.type, m, key.value),
                          expected);
                // Registering drivers in two other navigators must not leak into this one, so the
                // tables belong to each navigator.
                EXPECT_EQ(fresh.GetDriverTable(paradigm).GetDriver(key.type, m, key.value),
                          nullptr);
            }
            // Nothing beyond modifier 3.
            EXPECT_EQ(nav.GetDriverTable(paradigm).GetDriver(key.type, 4, key.value), nullptr);
        }
        // Other key codes, buttons and wheel values stay unbound.
        EXPECT_EQ(nav.LookupDriver(ZtNvNavDriver::DRIVER_KEY, 0, 'A'), nullptr);
        // Buttons 1 and 2 are the ones with bindings; 3 is the first beyond them.
        EXPECT_EQ(nav.LookupDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 3), nullptr);
        // The wheel is bound under value 0 only, so any lookup for it has to pass 0.
        EXPECT_EQ(nav.LookupDriver(ZtNvNavDriver::DRIVER_WHEEL, 0, 1), nullptr);
    }
}

// A tool alone is not enough to react to input: without RegisterDrivers the tables are empty, and
// a press finds no driver.
TEST_F(NavigatorBindingTest, NewNavigatorAnswersNoInput)
{
    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    clock = 100.0;
    // With the default bindings this press, button 1 without a modifier, would select the Examine
    // driver of this tool.
    nav.MouseDown(0, 1, ZtLPos2f(0.5, 0.5), 0.0);
    EXPECT_EQ(nav.GetDriverState(), ZtNvNavDriver::STATE_NONE);
    EXPECT_EQ(nav.GetCurrentDriver(), nullptr);
    // Counted by the fixture's driver state callback, so a driver that started and ended within
    // the press would be noticed too, although the two checks above would miss it.
    EXPECT_EQ(driverStarts, 0);
}

// With two equal key codes the later binding wins where both have one; a
// gesture without a default binding writes nothing, so it does not remove
// the binding of the other key.
TEST_F(NavigatorBindingTest, RepeatedKeyCodeTakesTheLaterBinding)
{
    // kForward is passed both as the forward and as the left key, and kLeft is not passed at all.
    nav.RegisterDrivers(kForward, kBackward, kForward, kRight);
    const ZtNvNavDriver::DriverType key = ZtNvNavDriver::DRIVER_KEY;
    // Both gestures have a binding here: forward would give TiltLocalForward, but left is the
    // later one and replaces it.
    EXPECT_EQ(nav.GetDriverTable(ZtNvTool::PARADIGM_SWIVEL).GetDriver(key, 0, kForward),
              ZtNvKeyDriver::GetRotateLocalLeftDriver());
    // There is no clash under modifier 2: forward has no default there, so only the left binding
    // is written.
    EXPECT_EQ(nav.GetDriverTable(ZtNvTool::PARADIGM_SWIVEL).GetDriver(key, 2, kForward),
              ZtNvKeyDriver::GetRollLocalLeftDriver());
    // The opposite case: left has no default in this paradigm, so the forward binding must survive
    // instead of being overwritten with null.
    EXPECT_EQ(nav.GetDriverTable(ZtNvTool::PARADIGM_ZOOM).GetDriver(key, 0, kForward),
              ZtNvKeyDriver::GetDollyLocalForwardDriver());
    // Bindings go under the codes passed in, not under a fixed key for each direction.
    EXPECT_EQ(nav.GetDriverTable(ZtNvTool::PARADIGM_SWIVEL).GetDriver(key, 0, kLeft), nullptr);
}

// A second call with other key codes adds them and keeps the first ones; a
// host binding under a gesture with a default binding is replaced, one
// under any other gesture is kept.
TEST_F(NavigatorBindingTest, RegisteringAgainKeepsOtherBindings)
{
    const ZtNvNavDriver::DriverType key = ZtNvNavDriver::DRIVER_KEY;
    const ZtNvNavDriver::DriverType mouse = ZtNvNavDriver::DRIVER_MOUSE;
    // The pointer is fetched once and read again after both registrations, so the calls have to
    // change this table in place rather than replace it.
    ZtNvDriverTable* examine = nav.EditDriverTable(ZtNvTool::PARADIGM_EXAMINE);
    // No cell of the default bindings names DollyLocal, so finding this driver later can only mean
    // that the host's own binding is still there.
    ZtNvDriver* hostDriver = ZtNvMouseDriver::GetDollyLocalDriver();
    // Button 1 with modifier 3 has no default in this paradigm, so this binding must be kept.
    examine->SetDriver(mouse, 3, 1, hostDriver);
    // Button 1 without a modifier does have a default, Examine, which must replace this binding.
    examine->SetDriver(mouse, 0, 1, hostDriver);

    nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    // The character codes differ from the four arrow codes, so these bindings stand beside the
    // first ones instead of replacing them.
    nav.RegisterDrivers('W', 'S', 'A', 'D');

    EXPECT_EQ(examine->GetDriver(mouse, 3, 1), hostDriver);
    EXPECT_EQ(examine->GetDriver(mouse, 0, 1), ZtNvMouseDriver::GetExamineDriver());
    // Checks that the first call's key still works after the second call; the next line finds the
    // same prototype under the new key.
    EXPECT_EQ(examine->GetDriver(key, 0, kForward), ZtNvKeyDriver::GetOrbitUpLocalForwardDriver());
    EXPECT_EQ(examine->GetDriver(key, 0, 'W'), ZtNvKeyDriver::GetOrbitUpLocalForwardDriver());
    // Right with modifier 2. It shows that the later call fills the modified cells as well as the
    // plain ones.
    EXPECT_EQ(examine->GetDriver(key, 2, 'D'), ZtNvKeyDriver::GetPanRightLocalRightDriver());
}

// A host that only registers its four keys gets a moving view from every
// bound gesture of every navigation tool, through its events alone.
TEST_F(NavigatorBindingTest, EveryDefaultBindingMovesTheViewThroughHostEvents)
{
    nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    // The eye looks straight at the origin, the centre of the box set by Prepare. Its distance is
    // the square root of 4 + 9 + 64 = 77, about 8.775, so the focal distance of 8.8 ends close to
    // that centre. The small roll of 0.1 keeps the camera's own up direction apart from world up,
    // so local and world motions differ.
    const ZtNvViewPoint start =
        MakeView(ZtLPos3f(2, 3, 8), ZtLVec3f(-2, -3, -8), 0.1, 8.8, 0.5, 0.5);
    // Both drag steps change x and y, so a driver that follows only one of the two axes still
    // receives movement. The press is off the centre of the view.
    const ZtLPos2f press(0.6, 0.5), mid(0.65, 0.6), end(0.7, 0.65);

    for (const BindingRow& row : kDefaultBindings) {
        const GestureKey& key = kGestureKeys[row.gesture];
        for (unsigned char m = 0; m < 4; ++m) {
            // The other test covers unbound cells; here they would leave the view as it is and
            // fail the checks below.
            if (std::string(row.cells[m]) == "-") continue;
            SCOPED_TRACE(::testing::Message() << "paradigm " << int(row.paradigm) << ", "
                                              << row.cells[m] << ", modifier " << int(m));
            // Puts the same view back for each cell, so one motion does not add to the last, and
            // selects the tool whose bindings the events will use.
            Prepare(&nav, start, ToolOf(row.paradigm));
            // A copy, taken after Prepare because the navigator may complete the view with its
            // defaults. SameView also compares the part set, so a comparison with `start` could
            // differ without any motion.
            const ZtNvViewPoint before = nav.GetViewPoint();
            // Setting up the view can itself call the view-changed callback, so the count restarts
            // only after Prepare.
            viewChanges = 0;

            // The previous cell may have left the clock at 100.5; each gesture starts again from
            // the same time.
            clock = 100.0;
            switch (key.type) {
            case ZtNvNavDriver::DRIVER_KEY:
                // Press, time event, repeat and release spread over half a second, so a motion
                // that depends on elapsed time has an interval to work with. The modifier is
                // passed on with the repeat and the release because the fixture's helpers default
                // it to 0.
                nav.KeyDown(m, key.value, 0.0);
                Tick(100.2);
                Repeat(100.3, m);
                Release(key.value, 100.5, m);
                break;
            case ZtNvNavDriver::DRIVER_MOUSE:
                // Two drags with a time event between them, while the button is down: this serves
                // drivers that follow the pointer as well as drivers that move with time.
                nav.MouseDown(m, key.value, press, 0.0);
                clock = 100.2;
                nav.MouseDrag(m, mid, 0.0);
                Tick(100.3);
                clock = 100.4;
                nav.MouseDrag(m, end, 0.0);
                clock = 100.5;
                // Releases at the position of the last drag, so the release itself adds no pointer
                // movement.
                nav.MouseUp(m, key.value, end, 0.0);
                break;
            // The wheel needs neither press nor release: one step is the whole gesture.
            default: Wheel(0.5, m); break;
            }
            // A driver can go on after the release, as a spin does when a drag is let go while
            // moving. It has to end here, before the view is compared and before the next cell
            // sets a new one.
            nav.EndDriver(0.0);

            // The change must also be announced, since a host redraws on the callback; a view that
            // changed silently would pass the next check alone.
            EXPECT_GT(viewChanges, 0);
            // The tolerance is wider than SameView's default of 1e-12, so rounding noise does not
            // count as motion.
            EXPECT_FALSE(SameView(nav.GetViewPoint(), before, 1e-6));
        }
    }
}

// ---------------------------------------------------------------------------
// Component
// ---------------------------------------------------------------------------

struct ComponentState
{
    // A snapshot of eight components, each 1 when up and 0 when down. These are states, not
    // counts: the dispatcher reads 1 even while three registries hold it.
    int navigator, key, mouse, wheel, dispatcher, engine, viewPoint, camera;

    // The initialisers are matched to the members by position. All are int, so a swapped pair
    // would still compile and would only show as a wrong name in a failure message or a failed
    // comparison.
    static ComponentState Now()
    {
        return {ZtNvNavigator::IsInitialised(),   ZtNvKeyDriver::IsInitialised(),
                ZtNvMouseDriver::IsInitialised(), ZtNvWheelDriver::IsInitialised(),
                ZtNvNavDriver::IsInitialised(),   ZtNvNavBase::IsInitialised(),
                ZtNvViewPoint::IsInitialised(),   ZtNvCamera::IsInitialised()};
    }
    // Needed by EXPECT_EQ, which compares whole snapshots; a member added to the struct has to be
    // added here and in Now as well.
    bool operator==(const ComponentState& o) const
    {
        return navigator == o.navigator && key == o.key && mouse == o.mouse && wheel == o.wheel &&
               dispatcher == o.dispatcher && engine == o.engine && viewPoint == o.viewPoint &&
               camera == o.camera;
    }
};

// Used by GoogleTest to print both snapshots when a comparison fails. It stands in the namespace
// of ComponentState so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const ComponentState& s)
{
    return os << "navigator " << s.navigator << ", key " << s.key << ", mouse " << s.mouse
              << ", wheel " << s.wheel << ", dispatcher " << s.dispatcher << ", engine " << s.engine
              << ", viewpoint " << s.viewPoint << ", camera " << s.camera;
}

const ComponentState kAllDown = {0, 0, 0, 0, 0, 0, 0, 0};
const ComponentState kAllUp = {1, 1, 1, 1, 1, 1, 1, 1};

// The navigator's record is counted; its first initialisation brings up the
// three registries and through them the whole chain, its last termination
// takes them down again.
TEST(NavigatorComponent, CountedAndBringsUpTheRegistries)
{
    // These tests use TEST rather than the fixture, whose SetUp would already have initialised the
    // navigator. The assertion also needs every earlier test in the process to have balanced its
    // Initialise calls.
    ASSERT_EQ(ComponentState::Now(), kAllDown);

    ZtNvNavigator::Initialise();
    EXPECT_EQ(ComponentState::Now(), kAllUp);
    // Raises the count to 2, so the Terminate that follows leaves 1 and nothing may go down yet.
    ZtNvNavigator::Initialise();
    ZtNvNavigator::Terminate();
    EXPECT_EQ(ComponentState::Now(), kAllUp);

    // A user of the key registry of its own keeps it, and the dispatcher
    // below it, up after the navigator goes.
    ZtNvKeyDriver::Initialise();
    // Drops the navigator's last reference. The mouse and wheel registries go with it, while the
    // key registry is still held by the direct Initialise above.
    ZtNvNavigator::Terminate();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into separate macro arguments.
    EXPECT_EQ(ComponentState::Now(), (ComponentState{0, 1, 0, 0, 1, 1, 1, 1}));
    // Releases the last user, so the key registry, the dispatcher and the layers below it go down
    // together.
    ZtNvKeyDriver::Terminate();
    EXPECT_EQ(ComponentState::Now(), kAllDown);
}

// Each registry holds the dispatcher's record on its own: it goes down only
// with the last of the three.
TEST(NavigatorComponent, DispatcherIsHeldByEachRegistry)
{
    ASSERT_EQ(ComponentState::Now(), kAllDown);
    ZtNvNavigator::Initialise();
    // Gives back the reference that the navigator's initialisation took on this registry; the test
    // never initialised it directly.
    ZtNvMouseDriver::Terminate();
    ZtNvWheelDriver::Terminate();
    // Two of the three holders are gone, and the key registry alone must keep the dispatcher up.
    EXPECT_EQ(ZtNvNavDriver::IsInitialised(), 1);
    ZtNvKeyDriver::Terminate();
    EXPECT_EQ(ZtNvNavDriver::IsInitialised(), 0);
    // The navigator's own record is still held although its registries were taken down one by one,
    // so it needs this call; afterwards the state must be the same as after an ordinary shutdown.
    ZtNvNavigator::Terminate();
    EXPECT_EQ(ComponentState::Now(), kAllDown);
}

}  // namespace
