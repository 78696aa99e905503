// Binding tables: key packing, exact-match lookup, rebinding and unbinding,
// and the rule that a table never owns its drivers.
#include <gtest/gtest.h>

#include <vector>

#include "ztnav/ZtNvNavDriver.h"

namespace {
// A driver that only says when it is destroyed.
class MarkDriver : public ZtNvBaseMouseDriver
{
public:
    // With the default null flag, destruction goes unrecorded. A non-null flag is borrowed and
    // must outlive the driver, because the destructor writes through it.
    explicit MarkDriver(bool* destroyed = nullptr)
        : ZtNvBaseMouseDriver(STYLE_PAN_LOCAL),
          destroyed(destroyed)
    {
    }
    ~MarkDriver() override
    {
        if (destroyed) *destroyed = true;
    }
    // The clone gets no flag, so destroying it can't be mistaken for the destruction of the
    // original.
    ZtNvDriver* Clone() override { return new MarkDriver(); }

private:
    bool* destroyed;
};

struct Key
{
    unsigned char type, modifier;
    unsigned short value;
};

// The type takes bits 24 to 31, the modifier bits 16 to 23 and the value the low 16, so {2, 3,
// 0x1234} packs to 0x02031234.
TEST(DriverTable, KeyPacksTypeModifierAndValue)
{
    struct Case
    {
        Key key;
        unsigned int packed;
    };
    // The cases with high bits set catch sign extension: a value of 0x8000 widened as signed would
    // become 0xFFFF8000 and overwrite the modifier and type fields.
    const Case cases[] = {
        {{1, 0, 1}, 0x01000001u},         {{2, 3, 0x1234}, 0x02031234u},
        {{3, 0xFF, 0xFFFF}, 0x03FFFFFFu}, {{0xFF, 0, 0}, 0xFF000000u},
        {{0, 0x80, 0x8000}, 0x00808000u},
    };
    // The casts to int make a failure print numbers; an unsigned char would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(ZtNvDriverTable::MakeKey(c.key.type, c.key.modifier, c.key.value), c.packed)
            << int(c.key.type) << "," << int(c.key.modifier) << "," << c.key.value;
}

TEST(DriverTable, LookupMatchesWholeKeyOnly)
{
    // Keys that would collide if the components overlapped or if a lookup
    // fell back to fewer modifier bits.
    const Key keys[] = {{1, 0, 1},      {1, 1, 1},      {1, 3, 1},    {1, 1, 0},
                        {1, 0, 0x100},  {1, 0, 0x1000}, {2, 0, 1},    {3, 0, 1},
                        {1, 0, 0xFFFF}, {0, 1, 0},      {0, 0, 0x100}};
    const int n = static_cast<int>(sizeof(keys) / sizeof(keys[0]));
    // The vector is created at its full size and never grows, so the element addresses stored in
    // the table stay valid.
    std::vector<MarkDriver> drivers(n);

    ZtNvDriverTable table;
    for (int i = 0; i < n; ++i)
        table.SetDriver(keys[i].type, keys[i].modifier, keys[i].value, &drivers[i]);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(table.GetDriver(keys[i].type, keys[i].modifier, keys[i].value), &drivers[i]) << i;

    // Unbound neighbours of bound keys: no fallback to modifier 0 or 1.
    const Key unbound[] = {{1, 2, 1}, {1, 4, 1}, {1, 0, 2}, {2, 1, 1}, {0, 0, 1}, {1, 0xFF, 1}};
    // Lookup must also work through a const reference and give the same answers.
    const ZtNvDriverTable& constTable = table;
    for (const Key& k : unbound) {
        EXPECT_EQ(table.GetDriver(k.type, k.modifier, k.value), nullptr)
            << int(k.type) << "," << int(k.modifier) << "," << k.value;
        EXPECT_EQ(constTable.GetDriver(k.type, k.modifier, k.value), nullptr);
    }
    // Index 2 is the key {1, 3, 1}, which differs from keys 0 and 1 in its modifier alone.
    EXPECT_EQ(constTable.GetDriver(1, 3, 1), &drivers[2]);
}

TEST(DriverTable, NeverWrittenTableAnswersNull)
{
    const ZtNvDriverTable table;
    for (const Key& k : {Key{0, 0, 0}, Key{1, 0, 1}, Key{2, 3, 87}, Key{3, 0xFF, 0xFFFF}})
        EXPECT_EQ(table.GetDriver(k.type, k.modifier, k.value), nullptr);
}

TEST(DriverTable, RebindAndUnbindChangeOnlyTheirKey)
{
    MarkDriver first, second;
    ZtNvDriverTable table;

    // Unbinding a key that was never bound changes nothing.
    table.SetDriver(1, 0, 1, nullptr);
    EXPECT_EQ(table.GetDriver(1, 0, 1), nullptr);

    table.SetDriver(1, 0, 1, &first);
    table.SetDriver(1, 1, 1, &first);
    table.SetDriver(1, 0, 2, &first);
    // Unbinding an absent key is tried again now that the table has entries, including two with
    // the same type and modifier.
    table.SetDriver(1, 0, 5, nullptr);
    EXPECT_EQ(table.GetDriver(1, 0, 1), &first);

    // Setting a bound key replaces its driver without unbinding first; the other two keys must
    // still give the first driver.
    table.SetDriver(1, 0, 1, &second);
    EXPECT_EQ(table.GetDriver(1, 0, 1), &second);
    EXPECT_EQ(table.GetDriver(1, 1, 1), &first);
    EXPECT_EQ(table.GetDriver(1, 0, 2), &first);

    table.SetDriver(1, 1, 1, nullptr);
    EXPECT_EQ(table.GetDriver(1, 1, 1), nullptr);
    EXPECT_EQ(table.GetDriver(1, 0, 1), &second);
    EXPECT_EQ(table.GetDriver(1, 0, 2), &first);

    // Binding again after removal works.
    table.SetDriver(1, 1, 1, &second);
    EXPECT_EQ(table.GetDriver(1, 1, 1), &second);
}

// Three ways of losing a driver are covered: replaced, unbound, and still bound when the table is
// destroyed. The flags are declared outside the inner scope so they can be read after the tables
// are gone.
TEST(DriverTable, TablesNeverDeleteTheirDrivers)
{
    bool replacedGone = false, unboundGone = false, boundGone = false;
    MarkDriver* replaced = new MarkDriver(&replacedGone);
    MarkDriver* unbound = new MarkDriver(&unboundGone);
    MarkDriver* bound = new MarkDriver(&boundGone);
    {
        ZtNvDriverTable table, other;
        table.SetDriver(1, 0, 1, replaced);
        table.SetDriver(1, 0, 1, bound);
        table.SetDriver(1, 0, 2, unbound);
        table.SetDriver(1, 0, 2, nullptr);
        table.SetDriver(2, 0, 3, bound);
        // The same driver now sits under two keys of one table and one key of another, so tables
        // that owned their drivers would delete it more than once.
        other.SetDriver(1, 0, 1, bound);
    }
    EXPECT_FALSE(replacedGone);
    EXPECT_FALSE(unboundGone);
    EXPECT_FALSE(boundGone);
    delete replaced;
    delete unbound;
    delete bound;
    // This shows that the flag does get set on deletion, so the false results above carry meaning.
    EXPECT_TRUE(boundGone);

    // A navigator's tables behave the same.
    bool navBoundGone = false;
    MarkDriver* navBound = new MarkDriver(&navBoundGone);
    {
        ZtNvNavDriver nav;
        // The values 0 to 12 are cast to the paradigm type, and one driver is bound through each,
        // before the navigator is destroyed at the end of the scope.
        for (int p = 0; p < 13; ++p)
            nav.EditDriverTable(static_cast<ZtNvTool::DriverParadigm>(p))
                ->SetDriver(ZtNvNavDriver::DRIVER_MOUSE, 0, 1, navBound);
    }
    EXPECT_FALSE(navBoundGone);
    delete navBound;
}

TEST(DriverInterface, CopyAndAssignmentCarryTheStyle)
{
    struct StyledDriver : public ZtNvBaseKeyDriver
    {
        explicit StyledDriver(Style s)
            : ZtNvBaseKeyDriver(s)
        {
        }
        ZtNvDriver* Clone() override { return new StyledDriver(*this); }
    };
    StyledDriver roll(ZtNvDriver::STYLE_ROLL), zoom(ZtNvDriver::STYLE_ZOOM_BOX);
    StyledDriver copy(roll);
    EXPECT_EQ(copy.GetStyle(), ZtNvDriver::STYLE_ROLL);
    // The copy holds STYLE_ROLL at this point, so an assignment that skipped the style would leave
    // the old value and fail the next check.
    copy = zoom;
    EXPECT_EQ(copy.GetStyle(), ZtNvDriver::STYLE_ZOOM_BOX);
}

}  // namespace
