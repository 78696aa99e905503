// What a host's input meets before any driver runs: the warning of a
// navigator without a tool, and the modifier mask that keeps the host's
// other modifier bits (Alt, Caps Lock, Num Lock) from unbinding gestures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDriver.h"
#include "navigator_fixture.h"
#include "ztnav/ZtNvNavDriver.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztnav/ZtNvTool.h"

namespace {

using navtest::kBackward;
using navtest::kForward;
using navtest::kLeft;
using navtest::kRight;
using navtest::NavigatorTest;
typedef ZtNvNavDriver Nav;

const ZtLPos2f kCentre(0.5, 0.5);
const unsigned short kKey = 87;
const char kNoToolWarning[] =
    "Input finds no binding: no tool is set (TOOL_NONE); choose one with SetTool";

// One press and release of button 1, of the forward key and one wheel step.
void EveryKindOfGesture(ZtNvNavigator* nav, unsigned char modifier = 0)
{
    nav->MouseDown(modifier, 1, kCentre, 0.0);
    nav->MouseDrag(modifier, ZtLPos2f(0.6, 0.5), 0.0);
    nav->MouseUp(modifier, 1, ZtLPos2f(0.6, 0.5), 0.0);
    nav->KeyDown(modifier, kForward, 0.0);
    nav->KeyUp(modifier, kForward, 0.0);
    nav->WheelDrag(modifier, kCentre, 0, 0.125, 0.0);
    nav->EndDriver(0.0);
}

// ---------------------------------------------------------------------------
// No tool
// ---------------------------------------------------------------------------

class NoToolTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        nav.SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
    }
};

// The default bindings leave the table of TOOL_NONE empty: the first gesture
// that finds nothing says so once, and no later gesture of any kind repeats
// it, not even after a tool was chosen and dropped again. Another navigator
// has its own warning.
TEST_F(NoToolTest, PostedOncePerNavigator)
{
    ASSERT_EQ(nav.GetTool(), ZtNvTool::TOOL_NONE);
    const ZtNvViewPoint before = nav.GetViewPoint();
    for (int i = 0; i < 3; ++i) EveryKindOfGesture(&nav, static_cast<unsigned char>(i));

    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, kNoToolWarning);
    EXPECT_EQ(posted[0].severity, ZtUSysError::SEVERITY_WARNING);
    EXPECT_EQ(posted[0].component, "ZtNvNavDriver");
    EXPECT_TRUE(nav.GetViewPoint() == before);

    nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    nav.SetTool(ZtNvTool::TOOL_NONE);
    EveryKindOfGesture(&nav);
    EXPECT_EQ(posted.size(), 1u);

    ZtNvNavigator other;
    other.RegisterDrivers(kForward, kBackward, kLeft, kRight);
    EveryKindOfGesture(&other);
    EveryKindOfGesture(&other);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].message, kNoToolWarning);
}

// A gesture that is simply unbound in a real tool, or that finds nothing
// beside the host's own bindings for TOOL_NONE (the application's table),
// posts nothing; only a gesture that finds an empty table because no tool is
// set does.
TEST_F(NoToolTest, NotPostedForABoundGestureOrARealTool)
{
    struct Case
    {
        const char* name;
        ZtNvTool::Tool tool;
        bool hostBindsButton1;  // in the PARADIGM_APP table, under modifier 0
        unsigned short button;
        unsigned char modifier;
        size_t expected;
    };
    const Case cases[] = {
        {"examineUnboundButton", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, false, 3, 0, 0},
        {"examineUnboundModifier", ZtNvTool::TOOL_NAVIGATOR_EXAMINE, false, 1, 4, 0},
        {"walkUnboundButton", ZtNvTool::TOOL_NAVIGATOR_WALK, false, 3, 0, 0},
        // Tools outside the navigator's range use the application's table,
        // which is empty here: unbound, but a tool is set.
        {"otherToolEmptyTable", ZtNvTool::TOOL_VANTIX_ORBIT, false, 1, 0, 0},
        {"navigatorAppEmptyTable", ZtNvTool::TOOL_NAVIGATOR_APP, false, 1, 0, 0},
        {"noToolHostBinding", ZtNvTool::TOOL_NONE, true, 1, 0, 0},
        {"noToolUnboundBeside", ZtNvTool::TOOL_NONE, true, 3, 0, 0},
        {"noToolEmptyTable", ZtNvTool::TOOL_NONE, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtNvNavigator n;
        n.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        n.SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        n.SetTool(c.tool);
        if (c.hostBindsButton1)
            n.EditDriverTable(ZtNvTool::PARADIGM_APP)
                ->SetDriver(Nav::DRIVER_MOUSE, 0, 1,
                            n.EditDriverTable(ZtNvTool::PARADIGM_EXAMINE)
                                ->GetDriver(Nav::DRIVER_MOUSE, 0, 1));
        posted.clear();
        n.MouseDown(c.modifier, c.button, kCentre, 0.0);
        n.MouseUp(c.modifier, c.button, kCentre, 0.0);
        n.EndDriver(0.0);
        EXPECT_EQ(posted.size(), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Modifier mask
// ---------------------------------------------------------------------------

// Recording drivers of every kind bound in the examine table under the
// modifiers 0 to 4: "M<i>" button 1, "K<i>" key W, "W<i>" the wheel.
struct MaskHarness
{
    CallLog log;
    std::vector<RecordingMouseDriver> mice;
    std::vector<RecordingKeyDriver> keys;
    std::vector<RecordingWheelDriver> wheels;
    Nav nav;  // declared last: destroyed before the prototypes and the log

    MaskHarness()
    {
        // The tables point at the prototypes: no reallocation after binding.
        mice.reserve(5);
        keys.reserve(5);
        wheels.reserve(5);
        for (int i = 0; i < 5; ++i) {
            mice.emplace_back(&log, "M" + std::to_string(i));
            keys.emplace_back(&log, "K" + std::to_string(i));
            wheels.emplace_back(&log, "W" + std::to_string(i));
        }
        log.Attach(nav);
        nav.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        ZtNvDriverTable* table = nav.EditDriverTable(ZtNvTool::PARADIGM_EXAMINE);
        for (int i = 0; i < 5; ++i) {
            const unsigned char m = static_cast<unsigned char>(i);
            table->SetDriver(Nav::DRIVER_MOUSE, m, 1, &mice[i]);
            table->SetDriver(Nav::DRIVER_KEY, m, kKey, &keys[i]);
            table->SetDriver(Nav::DRIVER_WHEEL, m, 0, &wheels[i]);
        }
    }

    // The drivers cloned since the log was last cleared.
    std::vector<std::string> Cloned() const
    {
        std::vector<std::string> names;
        for (const std::string& e : log.entries)
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ".Clone") == 0)
                names.push_back(e.substr(0, e.size() - 6));
        return names;
    }
};

struct MaskCase
{
    const char* name;
    int mask;  // -1: never set (the default)
    unsigned char host;
    int runs;  // the modifier whose drivers run; -1: none
};

// Bits 0 and 1 are the default bindings' own; 4 stands for Alt, 0x10 for
// Num Lock, 0x02 | 0x40 for Ctrl with Caps Lock.
const MaskCase kMaskCases[] = {
    {"defaultPlain", -1, 0x00, 0},
    {"defaultShift", -1, 0x01, 1},
    {"defaultAlt", -1, 0x04, 4},
    {"defaultNumLock", -1, 0x10, -1},
    {"defaultShiftNumLock", -1, 0x11, -1},
    {"defaultCtrlCapsLock", -1, 0x42, -1},
    {"exactNumLock", 0xFF, 0x10, -1},
    {"exactBoth", 0xFF, 0x03, 3},
    {"twoBitsPlain", 0x03, 0x00, 0},
    {"twoBitsNumLock", 0x03, 0x10, 0},
    {"twoBitsShiftNumLock", 0x03, 0x11, 1},
    {"twoBitsCtrlCapsLock", 0x03, 0x42, 2},
    {"twoBitsEveryBit", 0x03, 0xFF, 3},
    {"twoBitsHideAlt", 0x03, 0x04, 0},
    {"threeBitsAlt", 0x07, 0x14, 4},
    {"threeBitsShiftAlt", 0x07, 0x05, -1},
    {"shiftOnly", 0x01, 0x03, 1},
    {"none", 0x00, 0xFF, 0},
};

// Which driver a press, a key or a wheel step starts, and the modifier the
// drivers then read, for each mask and host modifier.
TEST(ModifierMask, WhichDriverRuns)
{
    Nav::Initialise();
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        MaskHarness h;
        EXPECT_EQ(h.nav.GetModifierMask(), 0xFF);
        if (c.mask >= 0) h.nav.SetModifierMask(static_cast<unsigned char>(c.mask));
        const unsigned char heard = static_cast<unsigned char>(c.host & h.nav.GetModifierMask());
        const std::string n = c.runs < 0 ? "" : std::to_string(c.runs);
        const std::vector<std::string> none;

        h.log.Clear();
        h.nav.MouseDown(c.host, 1, kCentre, 0.0);
        EXPECT_EQ(h.Cloned(), n.empty() ? none : std::vector<std::string>{"M" + n});
        EXPECT_EQ(h.nav.GetModifier(), heard);
        EXPECT_EQ(h.nav.LookupDriver(Nav::DRIVER_MOUSE, c.host, 1), h.nav.GetCurrentDriver());
        h.nav.MouseUp(c.host, 1, kCentre, 0.0);

        h.log.Clear();
        h.nav.KeyDown(c.host, kKey, 0.0);
        EXPECT_EQ(h.Cloned(), n.empty() ? none : std::vector<std::string>{"K" + n});
        EXPECT_EQ(h.nav.GetModifier(), heard);
        h.nav.KeyUp(c.host, kKey, 0.0);

        h.log.Clear();
        h.nav.WheelDrag(c.host, kCentre, 0, 0.5, 0.0);
        EXPECT_EQ(h.Cloned(), n.empty() ? none : std::vector<std::string>{"W" + n});
        EXPECT_EQ(h.nav.GetModifier(), heard);
        EXPECT_EQ(h.nav.GetDriverState(), Nav::STATE_NONE);
    }
    Nav::Terminate();
}

// Every event stores the masked modifier, the drags and releases too, so a
// driver reading GetModifier during any call sees only the mask's bits.
TEST(ModifierMask, EveryEventStoresTheMaskedModifier)
{
    Nav::Initialise();
    MaskHarness h;
    h.nav.SetModifierMask(0x03);
    std::vector<int> seen;
    h.mice[1].setup.hooks["MouseDrag"] = [&](ZtNvNavDriver* n) {
        seen.push_back(n->GetModifier());
    };
    h.mice[1].setup.hooks["MouseUp"] = [&](ZtNvNavDriver* n) { seen.push_back(n->GetModifier()); };
    h.keys[1].setup.hooks["KeyDrag"] = [&](ZtNvNavDriver* n) { seen.push_back(n->GetModifier()); };
    h.keys[1].setup.hooks["KeyUp"] = [&](ZtNvNavDriver* n) { seen.push_back(n->GetModifier()); };

    h.nav.MouseDown(0x11, 1, kCentre, 0.0);
    h.nav.MouseDrag(0x15, kCentre, 0.0);
    EXPECT_EQ(h.nav.GetModifier(), 1);
    h.nav.MouseUp(0x91, 1, kCentre, 0.0);
    EXPECT_EQ(h.nav.GetModifier(), 1);
    h.nav.KeyDown(0x51, kKey, 0.0);
    h.nav.KeyDrag(0xF1, 0.0);
    EXPECT_EQ(h.nav.GetModifier(), 1);
    h.nav.KeyUp(0x11, kKey, 0.0);
    EXPECT_EQ(h.nav.GetModifier(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1}));
    Nav::Terminate();
}

// Toggling Num Lock during a drag is no modifier change under the mask 0x03:
// the driver goes on. Under the exact match the gesture switches to the
// nothing bound under 0x10 and ends; a mask set during the gesture applies
// from the next event.
TEST(ModifierMask, HeldGestureAndModifierSwitch)
{
    Nav::Initialise();
    {
        MaskHarness h;
        h.nav.SetModifierMask(0x03);
        h.nav.MouseDown(0x00, 1, kCentre, 0.0);
        h.log.Clear();
        h.nav.MouseDrag(0x10, kCentre, 0.0);
        EXPECT_EQ(h.log.entries, (std::vector<std::string>{"M0.MouseDrag(0.5,0.5)"}));
        EXPECT_EQ(h.nav.GetDriverState(), Nav::STATE_ACTIVE);
    }
    {
        MaskHarness h;
        h.nav.MouseDown(0x00, 1, kCentre, 0.0);
        h.log.Clear();
        h.nav.MouseDrag(0x10, kCentre, 0.0);
        EXPECT_EQ(h.log.entries, (std::vector<std::string>{"M0.End@0", "M0.Delete", "state:null"}));
        EXPECT_EQ(h.nav.GetDriverState(), Nav::STATE_NONE);
    }
    {
        MaskHarness h;
        h.nav.KeyDown(0x11, kKey, 0.0);
        EXPECT_TRUE(h.Cloned().empty());
        h.nav.SetModifierMask(0x03);
        h.nav.KeyDown(0x11, kKey, 0.0);
        EXPECT_EQ(h.Cloned(), (std::vector<std::string>{"K1"}));
    }
    Nav::Terminate();
}

// The same with the library's drivers and default bindings, as the viewer
// has them: the forward key of the zoom tool held for 2 s with Num Lock on
// moves nothing under the exact match, and under 0x03 moves as without it,
// Shift's faster gear included.
class MaskedHoldTest : public NavigatorTest
{
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        nav.RegisterDrivers(kForward, kBackward, kLeft, kRight);
        Prepare(&nav, navtest::MakeView(ZtLPos3f(0, 0, 10), ZtLVec3f(0, 0, -1), 0.0, 20.0, 0.5),
                ZtNvTool::TOOL_NAVIGATOR_ZOOM);
    }
};

TEST_F(MaskedHoldTest, NumLockUnbindsOnlyWithoutTheMask)
{
    struct Case
    {
        const char* name;
        int mask;
        unsigned char host;
        double travel;  // seconds held times the gear
    };
    const Case cases[] = {
        {"exactPlain", -1, 0x00, 2.0},           {"exactNumLock", -1, 0x10, 0.0},
        {"exactShiftNumLock", -1, 0x11, 0.0},    {"maskedNumLock", 0x03, 0x10, 2.0},
        {"maskedShiftNumLock", 0x03, 0x11, 5.0}, {"maskedShiftAlt", 0x03, 0x05, 5.0},
    };
    const ZtNvViewPoint start = nav.GetViewPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav.SetModifierMask(c.mask < 0 ? 0xFF : static_cast<unsigned char>(c.mask));
        nav.SetViewPoint(start);
        Key(kForward, 100.0, c.host);
        Repeat(101.0, c.host);
        Release(kForward, 102.0, c.host);
        const double travel = (10.0 - nav.GetViewPoint().GetCamera().GetPosition().z) / 0.5;
        EXPECT_NEAR(travel, c.travel, 1e-9);
    }
}

}  // namespace
