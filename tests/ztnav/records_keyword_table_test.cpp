// The keyword table template: transfers in both directions, its failure
// codes and messages, and the order of its rows.
#include <string>

#include <gtest/gtest.h>

#include "ztnav/ZtNvXMLEnumTable.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using Table = ZtNvXMLEnumTable<ZtNvViewPoint::Lighting>;

// Each call builds a fresh table, so the error code and message a test checks come from its own
// transfers.
Table LightingTable()
{
    Table table;
    ZtNvXMLFillKeywords(&table);
    return table;
}

// A reading stream positioned on the element <e .../> with `attributes`.
struct Reader
{
    // The checks are EXPECT rather than ASSERT because a fatal assertion returns from the
    // function, which a constructor does not allow. The attributes go into the text verbatim, so
    // callers must supply the quotes.
    explicit Reader(const std::string& attributes)
        : stream(ZtUXMLDOMStream::MODE_READ)
    {
        const std::string text = "<ztnav><e " + attributes + "/></ztnav>";
        EXPECT_TRUE(stream.LoadFromString(text.data(), text.size()));
        EXPECT_TRUE(stream.BeginElement(L"e", 0));
    }
    ZtUXMLDOMStream stream;
};

// One read: `attributes` is the input, while `result`, `field`, `code` and `message` are what the
// transfer must leave behind.
struct ReadCase
{
    const char* name;
    const char* attributes;
    bool result;
    ZtNvViewPoint::Lighting field;
    int code;
    const wchar_t* message;
};

class KeywordTableRead : public ::testing::TestWithParam<ReadCase>
{
};

// A missing attribute gives 17, and one whose text matches no row gives 15; both store the
// default. An empty attribute counts as present, so it gives 15 with empty quotes in the message.
const ReadCase kReads[] = {
    {"known", "lighting=\"full\"", true, ZtNvViewPoint::LIGHTING_FULL, 0, L""},
    {"absent", "other=\"full\"", false, ZtNvViewPoint::LIGHTING_HEADLIGHT, 17,
     L"Enum serialisation error: attribute \"lighting\" was not found."},
    {"unknown", "lighting=\"dim\"", false, ZtNvViewPoint::LIGHTING_HEADLIGHT, 15,
     L"Enum serialisation error: (\"lighting\") \"dim\" is unrecognised."},
    {"caseMatters", "lighting=\"Full\"", false, ZtNvViewPoint::LIGHTING_HEADLIGHT, 15,
     L"Enum serialisation error: (\"lighting\") \"Full\" is unrecognised."},
    {"empty", "lighting=\"\"", false, ZtNvViewPoint::LIGHTING_HEADLIGHT, 15,
     L"Enum serialisation error: (\"lighting\") \"\" is unrecognised."},
};

TEST_P(KeywordTableRead, StoresTheValueOrTheDefaultAndRecordsTheFailure)
{
    const ReadCase& c = GetParam();
    Table table = LightingTable();
    Reader reader(c.attributes);
    // No case expects LIGHTING_USER, so a read that left the field untouched would fail in every
    // row.
    ZtNvViewPoint::Lighting field = ZtNvViewPoint::LIGHTING_USER;
    EXPECT_EQ(
        table.SerialiseXML(&reader.stream, L"lighting", &field, ZtNvViewPoint::LIGHTING_HEADLIGHT),
        c.result);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(table.GetErrorCode(), c.code);
    EXPECT_STREQ(table.GetErrorMessage().GetString(), c.message);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Failures then show the case name instead of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Attributes, KeywordTableRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordTableWrite, WritesTheKeywordOrRecordsAValueWithoutOne)
{
    Table table = LightingTable();
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ASSERT_TRUE(out.BeginElement(L"e", 0));
    ZtNvViewPoint::Lighting field = ZtNvViewPoint::LIGHTING_USER;
    EXPECT_TRUE(table.SerialiseXML(&out, L"lighting", &field, ZtNvViewPoint::LIGHTING_NONE));
    EXPECT_EQ(table.GetErrorCode(), 0);

    // No row has the value 9, so there is no keyword to write and the message shows the number
    // instead. The field keeps its 9, since the default is not stored when writing.
    field = static_cast<ZtNvViewPoint::Lighting>(9);
    // The attribute name differs from the first one so that the search of the saved text can show
    // that the failed write added nothing.
    EXPECT_FALSE(table.SerialiseXML(&out, L"shade", &field, ZtNvViewPoint::LIGHTING_NONE));
    EXPECT_EQ(field, 9);
    EXPECT_EQ(table.GetErrorCode(), 16);
    EXPECT_STREQ(table.GetErrorMessage().GetString(),
                 L"Enum serialisation error: (\"shade\") 9 is unrecognised.");
    out.EndElement(L"e");

    // A later success keeps the last failure.
    field = ZtNvViewPoint::LIGHTING_NONE;
    EXPECT_TRUE(table.SerialiseXML(&out, L"light", &field, ZtNvViewPoint::LIGHTING_NONE));
    // The code still tells of the "shade" failure, so only the return value says whether the
    // latest transfer worked.
    EXPECT_EQ(table.GetErrorCode(), 16);

    ZtUString text;
    out.SaveToString(&text);
    EXPECT_NE(std::string(text.GetString()).find("<e lighting=\"user\""), std::string::npos);
    EXPECT_EQ(std::string(text.GetString()).find("shade"), std::string::npos);
}

TEST(KeywordTableRows, TheFirstMatchingRowWins)
{
    ZtNvXMLEnumTable<int> table;
    table.Add(1, L"one");
    // Value 1 now has two keywords: it is written as "one", but both "one" and "uno" read back as
    // 1. The "one" of value 2 is never reached by a keyword search.
    table.Add(1, L"uno");
    table.Add(2, L"one");
    table.Add(3, nullptr);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_STREQ(table.FindKeyword(1), L"one");
    EXPECT_EQ(table.FindKeyword(4), nullptr);
    int value = 0;
    EXPECT_EQ(table.FindValue(L"one", &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(table.FindValue(L"uno", &value), 1);
    EXPECT_EQ(value, 1);
    // 7 belongs to no row, so it shows that both failed lookups below leave the output alone.
    value = 7;
    EXPECT_EQ(table.FindValue(L"", &value), 0);  // a row without keyword matches nothing
    EXPECT_EQ(table.FindValue(nullptr, &value), 0);
    EXPECT_EQ(value, 7);

    // The same search through a stream: with 0 held before and -1 as the default, a result of 1
    // can only come from the "uno" row.
    Reader reader("k=\"uno\"");
    value = 0;
    EXPECT_TRUE(table.SerialiseXML(&reader.stream, L"k", &value, -1));
    EXPECT_EQ(value, 1);
}

TEST(KeywordTableRows, NullStreamOrFieldTransfersNothing)
{
    Table table = LightingTable();
    ZtNvViewPoint::Lighting field = ZtNvViewPoint::LIGHTING_FULL;
    EXPECT_FALSE(table.SerialiseXML(nullptr, L"lighting", &field, ZtNvViewPoint::LIGHTING_NONE));
    // Without a stream not even the default is stored, unlike a read whose attribute is absent.
    EXPECT_EQ(field, ZtNvViewPoint::LIGHTING_FULL);
    Reader reader("lighting=\"none\"");
    EXPECT_FALSE(
        table.SerialiseXML(&reader.stream, L"lighting", nullptr, ZtNvViewPoint::LIGHTING_NONE));
    // Neither null argument is recorded as an error, so a caller sees these failures only in the
    // return value.
    EXPECT_EQ(table.GetErrorCode(), 0);
}

}  // namespace
