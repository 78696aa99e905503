// The rows of a keyword table: kept in place (the table points at the
// caller's keywords), listed as arrays, bounded in number.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztnav/ZtNvXMLKeywordTable.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using Table = ZtNvXMLEnumTable<int>;

TEST(KeywordTableStorage, RowsBeyondTheLimitAreIgnoredAndKeywordsAreNotCopied)
{
    // All keywords are built before the first Add because the table keeps the pointers it is
    // given. A push_back that reallocated the vector could move short strings along with their
    // inline buffers and leave earlier rows dangling.
    std::vector<std::wstring> keywords;
    for (long i = 0; i < Table::kMaxRows + 6; ++i) keywords.push_back(L"k" + std::to_wstring(i));
    Table table;
    for (long i = 0; i < Table::kMaxRows + 6; ++i)
        table.Add(static_cast<int>(i), keywords[i].c_str());

    EXPECT_EQ(table.GetCount(), Table::kMaxRows);
    const long last = Table::kMaxRows - 1;
    // EXPECT_EQ on two wchar_t pointers compares addresses, so this passes only when the caller's
    // own buffer comes back. EXPECT_STREQ would accept a copy too.
    EXPECT_EQ(table.FindKeyword(static_cast<int>(last)), keywords[last].c_str());
    EXPECT_EQ(table.FindKeyword(static_cast<int>(Table::kMaxRows)), nullptr);
    int value = -1;
    EXPECT_EQ(table.FindValue(keywords[last].c_str(), &value), 1);
    EXPECT_EQ(value, last);
    EXPECT_EQ(table.FindValue(keywords[Table::kMaxRows].c_str(), &value), 0);
    // The failed lookup left the result of the previous one in place.
    EXPECT_EQ(value, last);
}

TEST(KeywordTableStorage, AnArrayOfRowsAddsInOrderAndEmptyKeywordsWriteEmptyText)
{
    static const Table::Row kRows[] = {{1, L"one"}, {2, L""}, {3, nullptr}, {4, L"one"}};
    Table table;
    table.Add(kRows);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_STREQ(table.FindKeyword(2), L"");
    // A null keyword comes back as empty text, which keeps nullptr as the answer for a value that
    // has no row at all.
    EXPECT_STREQ(table.FindKeyword(3), L"");
    int value = 0;
    EXPECT_EQ(table.FindValue(L"one", &value), 1);
    EXPECT_EQ(value, 1);

    // A row without keyword writes an empty attribute, which reads back as
    // unrecognised.
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ASSERT_TRUE(out.BeginElement(L"e", 0));
    value = 3;
    EXPECT_TRUE(table.SerialiseXML(&out, L"k", &value, 0));
    out.EndElement(L"e");
    ZtUString text;
    ASSERT_TRUE(out.SaveToString(&text));
    EXPECT_NE(std::string(text.GetString()).find("<e k=\"\""), std::string::npos);

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.GetString(), text.GetLength()));
    ASSERT_TRUE(in.BeginElement(L"e", 0));
    // The empty attribute matches neither row 2 nor row 3, so the read fails and the default -1
    // replaces the 3 held before.
    EXPECT_FALSE(table.SerialiseXML(&in, L"k", &value, -1));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(table.GetErrorCode(), Table::ERROR_CODE_UNRECOGNISED);
}

}  // namespace
