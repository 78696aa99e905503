// Tool families, behaviour predicates and tool/paradigm conversions.
#include "ztnav/ZtNvTool.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

namespace {

using Tool = ZtNvTool::Tool;
using Paradigm = ZtNvTool::DriverParadigm;

// The predicates are part of the interface with these exact result types.
static_assert(std::is_same<decltype(ZtNvTool::IsNavigatorTool(ZtNvTool::TOOL_NONE)), bool>::value,
              "family predicates return bool");
// The behaviour table further down holds int flags and compares them with these results by value,
// so an answer of 2 for true would fail there.
static_assert(
    std::is_same<decltype(ZtNvTool::IsToolGravityAllowed(ZtNvTool::TOOL_NONE)), int>::value,
    "behaviour predicates return int");
// The conversion tests cast ints as far out as -1, 13 and the largest int to these enumerations
// and compare the results as ints, so the width has to match that of a 32-bit int.
static_assert(sizeof(ZtNvTool::Tool) == 4 && sizeof(ZtNvTool::DriverParadigm) == 4,
              "both enumerations are 32-bit");
static_assert(!std::is_default_constructible<ZtNvTool>::value, "ZtNvTool is not instantiable");

// ---------------------------------------------------------------------------
// Families: each is a closed range; every value 0..700 is checked against it.
struct Family
{
    const char* name;
    bool (*predicate)(Tool);
    int low;
    int high;
};

// Both bounds are inclusive and no two ranges overlap, so a value satisfies at most one predicate.
// The gaps belong to no family: 207 is a redline tool, 208 is none of these. Widening a family
// means changing its bound here as well.
const Family kFamilies[] = {
    {"activex", &ZtNvTool::IsActiveXTool, 2, 5},
    {"redline", &ZtNvTool::IsRedlineTool, 200, 207},
    {"measure", &ZtNvTool::IsMeasureTool, 300, 305},
    {"helmdial", &ZtNvTool::IsHelmdialTool, 400, 406},
    {"vantix", &ZtNvTool::IsVantixTool, 500, 509},
    {"navigator", &ZtNvTool::IsNavigatorTool, 600, 612},
};

// Each value goes to all six predicates, so 300 must be accepted by the measure predicate and also
// refused by the other five.
TEST(ToolFamily, EveryValueFallsInExactlyTheFamilyOfItsRange)
{
    for (int value = 0; value <= 700; ++value) {
        const Tool tool = static_cast<Tool>(value);
        for (const Family& family : kFamilies) {
            const bool expected = family.low <= value && value <= family.high;
            EXPECT_EQ(expected, family.predicate(tool)) << family.name << " " << value;
        }
        // The viewpoint range is wider than the families inside it. It runs unbroken from the
        // first helmdial value to the last navigator value, so gap values such as 450 and 550
        // count although no family claims them. Zero counts too, while 2 to 5 and 200 to 305 do
        // not.
        const bool viewpoint = value == 0 || (400 <= value && value <= 612);
        EXPECT_EQ(viewpoint, ZtNvTool::IsViewPointTool(tool)) << value;
    }
}

TEST(ToolFamily, NegativeValuesBelongToNoFamily)
{
    // A predicate that tested only its upper bound would wrongly accept this value.
    const Tool tool = static_cast<Tool>(-1);
    for (const Family& family : kFamilies) EXPECT_FALSE(family.predicate(tool)) << family.name;
    EXPECT_FALSE(ZtNvTool::IsViewPointTool(tool));
}

// ---------------------------------------------------------------------------
// Behaviour: the eight predicates in column order.
int (*const kBehaviour[8])(Tool) = {
    &ZtNvTool::IsToolPerspectiveOnly,
    &ZtNvTool::IsToolFixedFocalPoint,
    &ZtNvTool::IsToolWorldUpBased,
    &ZtNvTool::IsToolModelCentered,
    &ZtNvTool::IsToolRotateAboutFocalPoint,
    &ZtNvTool::IsToolRotateAboutCamera,
    &ZtNvTool::IsToolCollisionDetectionAllowed,
    &ZtNvTool::IsToolGravityAllowed,
};

// The position in flags is the link to the predicate: flags[i] is compared with the answer of
// kBehaviour[i], so the two orders must change together.
struct BehaviourRow
{
    Tool tool;
    int flags[8];  // perspective only, fixed focal, world up, model centred,
                   // about focal point, about camera, collision, gravity
};

// A tool without a row is expected to answer 0 to all eight predicates, so giving a tool its first
// behaviour needs a new row here. Similar names need not share flags: the navigator walk is
// perspective only, the vantix walk is not.
const BehaviourRow kBehaviourRows[] = {
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL, {0, 0, 0, 0, 0, 1, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, {0, 1, 0, 1, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_WALK, {1, 0, 1, 0, 0, 1, 1, 1}},
    {ZtNvTool::TOOL_NAVIGATOR_FLY, {1, 0, 0, 0, 0, 1, 1, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_TURNTABLE, {0, 1, 1, 1, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM, {0, 1, 0, 0, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, {0, 0, 0, 1, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_PAN_WORLD, {0, 0, 1, 1, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_SWIVEL_WORLD, {0, 0, 1, 0, 0, 1, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD, {0, 1, 1, 0, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, {0, 1, 0, 0, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_ZOOM, {0, 1, 0, 0, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_ZOOM_WINDOW, {0, 1, 0, 0, 0, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_ORBIT, {0, 1, 1, 1, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_ORBIT_FREE, {0, 1, 0, 1, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_ORBIT_CONSTRAINED, {0, 1, 1, 1, 1, 0, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_LOOK_AROUND, {0, 0, 1, 0, 0, 1, 0, 0}},
    {ZtNvTool::TOOL_VANTIX_WALK, {0, 0, 1, 0, 0, 1, 1, 1}},
};

TEST(ToolBehaviour, EveryValueMatchesTheBehaviourTable)
{
    for (int value = 0; value <= 700; ++value) {
        const Tool tool = static_cast<Tool>(value);
        // Stays null for a value without a row, which the column loop below reads as eight zeros.
        const int* expected = nullptr;
        // The search does not stop at a match, so if a tool were listed twice the later row would
        // decide.
        for (const BehaviourRow& row : kBehaviourRows)
            if (row.tool == value) expected = row.flags;
        for (int column = 0; column < 8; ++column) {
            // Results are exactly 1 or 0, not merely non-zero.
            const int want = expected ? expected[column] : 0;
            EXPECT_EQ(want, kBehaviour[column](tool)) << "tool " << value << " column " << column;
        }
    }
}

// ---------------------------------------------------------------------------
// Conversions.
TEST(ToolConversion, EveryNavigatorParadigmRoundTrips)
{
    for (int value = 0; value <= 12; ++value) {
        const Paradigm paradigm = static_cast<Paradigm>(value);
        const Tool tool = ZtNvTool::ToTool(paradigm);
        // The application paradigm cannot round-trip: it gives TOOL_NONE instead of 600 plus its
        // value, so the checks below do not apply to it.
        if (paradigm == ZtNvTool::PARADIGM_APP) {
            EXPECT_EQ(ZtNvTool::TOOL_NONE, tool);
            continue;
        }
        // The two numberings differ by a constant 600: paradigm 7 becomes tool 607, and converting
        // back gives 7.
        EXPECT_EQ(600 + value, tool);
        EXPECT_TRUE(ZtNvTool::IsNavigatorTool(tool));
        EXPECT_EQ(paradigm, ZtNvTool::ToDriverParadigm(tool));
    }
}

TEST(ToolConversion, NamedPairsAgree)
{
    // The round trip above proves only the arithmetic. These pairs tie the names together, so
    // renumbering an enumerator in just one of the enumerations fails here.
    const struct
    {
        Tool tool;
        Paradigm paradigm;
    } pairs[] = {
        {ZtNvTool::TOOL_NAVIGATOR_FIXED, ZtNvTool::PARADIGM_FIXED},
        {ZtNvTool::TOOL_NAVIGATOR_EXAMINE, ZtNvTool::PARADIGM_EXAMINE},
        {ZtNvTool::TOOL_NAVIGATOR_PAN_LOCAL, ZtNvTool::PARADIGM_PAN},
        {ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, ZtNvTool::PARADIGM_ZOOMBOX},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair.paradigm, ZtNvTool::ToDriverParadigm(pair.tool));
        EXPECT_EQ(pair.tool, ZtNvTool::ToTool(pair.paradigm));
    }
}

TEST(ToolConversion, EveryToolOutsideTheNavigatorRangeSelectsTheApplicationParadigm)
{
    for (int value = -5; value <= 700; ++value) {
        // Navigator values are left to the tests above, except 606, which this skips too and which
        // is therefore checked after the loop.
        if (600 <= value && value <= 612) continue;
        EXPECT_EQ(ZtNvTool::PARADIGM_APP, ZtNvTool::ToDriverParadigm(static_cast<Tool>(value)))
            << value;
    }
    // 606 has no paradigm of its own but lies in the range: it maps to 6.
    EXPECT_EQ(ZtNvTool::PARADIGM_APP, ZtNvTool::ToDriverParadigm(ZtNvTool::TOOL_NAVIGATOR_APP));
}

TEST(ToolConversion, ParadigmOutsideTheEnumerationLeavesTheNavigatorRange)
{
    // ToTool adds 600 without clamping, so paradigm 13 lands one past the last navigator tool,
    // 612, and paradigm -1 lands one below the first.
    EXPECT_EQ(613, ZtNvTool::ToTool(static_cast<Paradigm>(13)));
    EXPECT_FALSE(ZtNvTool::IsNavigatorTool(ZtNvTool::ToTool(static_cast<Paradigm>(13))));
    EXPECT_EQ(599, ZtNvTool::ToTool(static_cast<Paradigm>(-1)));
    // At the top of the range the sum wraps around (without overflow).
    const Tool top = ZtNvTool::ToTool(static_cast<Paradigm>(std::numeric_limits<int>::max()));
    // The largest int is 2147483647; adding 600 passes it by 600, and the first step past it is
    // already the minimum, which leaves the minimum plus 599, or -2147483049.
    EXPECT_EQ(std::numeric_limits<int>::min() + 599, top);
    EXPECT_FALSE(ZtNvTool::IsNavigatorTool(top));
    // The wrapped value is negative and so far below 600, which makes the way back end at the
    // application paradigm and not at the paradigm that went in.
    EXPECT_EQ(ZtNvTool::PARADIGM_APP, ZtNvTool::ToDriverParadigm(top));
}

}  // namespace
