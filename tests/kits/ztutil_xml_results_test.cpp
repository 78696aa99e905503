// XML document stream: what a reader can learn about a read besides the
// values, whether a document is held and how many values found were not
// taken.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ztutil/ztutil.h"

namespace {

// Passes the length explicitly, so an empty string arrives as a valid pointer with size 0, a
// different case from the null pointer tested below.
bool LoadText(ZtUXMLDOMStream* in, const std::string& text)
{
    return in->LoadFromString(text.data(), text.size());
}

TEST(ZtUXMLDOMStreamResults, HasDocumentFollowsTheLastLoad)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    // A writing stream holds a document from construction, while a reading one has none until a
    // load succeeds.
    EXPECT_EQ(1, out.HasDocument());

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    EXPECT_EQ(0, in.HasDocument());
    ASSERT_TRUE(LoadText(&in, "<ztnav version=\"100\"/>"));
    EXPECT_EQ(1, in.HasDocument());
    // The mismatched end tag makes the load fail, and the document held from the load before must
    // go too instead of staying readable.
    EXPECT_FALSE(LoadText(&in, "<ztnav><viewpoint></ztnav>"));
    EXPECT_EQ(0, in.HasDocument());
    // A root with another name still loads: holding a document says nothing about which kind it
    // is.
    ASSERT_TRUE(LoadText(&in, "<other><viewpoint/></other>"));
    EXPECT_EQ(1, in.HasDocument());
    EXPECT_FALSE(LoadText(&in, ""));
    EXPECT_EQ(0, in.HasDocument());
    // Loads a good document first, so that the 0 after the null load is a change and not a
    // leftover from the failed load before.
    ASSERT_TRUE(LoadText(&in, "<ztnav/>"));
    EXPECT_FALSE(in.LoadFromString(nullptr, 4));
    EXPECT_EQ(0, in.HasDocument());
    EXPECT_FALSE(in.LoadFromFile("/nonexistent/ztnav/none.xml"));
    EXPECT_EQ(0, in.HasDocument());
}

// Each transfer on the element below, and by how much it raises the count.
TEST(ZtUXMLDOMStreamResults, RejectedCountCountsValuesFoundButNotTaken)
{
    // One attribute for each outcome: "x" is no number, 1e999 lies beyond the largest double
    // (about 1.8e308), "maybe" is no boolean, and "two" is a keyword only if the table passed in
    // includes it.
    const std::string text =
        "<ztnav version=\"100\"><e d=\"1.5\" bad=\"x\" big=\"1e999\" b=\"true\" "
        "nb=\"maybe\" k=\"two\"/></ztnav>";
    // The cases pass a count of 2 or 1. With 2, "two" matches the second row; with 1 only "one" is
    // looked at, so the same attribute is found but rejected.
    const wchar_t* const keywords[] = {L"one", L"two"};
    double d = 0.0;
    int i = 0;
    bool b = false;
    int row = 0;
    ZtUWideStringBuffer s;
    struct Case
    {
        const char* name;
        std::function<bool(ZtUXMLDOMStream&)> transfer;
        unsigned int rejected;
    };
    // The pattern is that an absent attribute costs nothing and a present but unusable one costs
    // 1. Giving a default does not change this, so a caller can tell a damaged value from a
    // missing one.
    const Case cases[] = {
        {"double", [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"d", &d); }, 0},
        {"doubleBad", [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"bad", &d); }, 1},
        {"doubleBeyondRange", [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"big", &d); },
         1},
        {"doubleAbsent", [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"none", &d); }, 0},
        {"doubleDefaultBad",
         [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"bad", &d, 2.0); }, 1},
        {"doubleDefaultAbsent",
         [&](ZtUXMLDOMStream& in) { return in.SerialiseDouble(L"none", &d, 2.0); }, 0},
        {"bool", [&](ZtUXMLDOMStream& in) { return in.SerialiseBool(L"b", &i); }, 0},
        {"boolBad", [&](ZtUXMLDOMStream& in) { return in.SerialiseBool(L"nb", &i); }, 1},
        {"boolDefaultBad", [&](ZtUXMLDOMStream& in) { return in.SerialiseBool(L"nb", &b, false); },
         1},
        {"boolDefaultAbsent",
         [&](ZtUXMLDOMStream& in) { return in.SerialiseBool(L"none", &b, false); }, 0},
        {"keyword", [&](ZtUXMLDOMStream& in) { return in.MatchString(L"k", keywords, 2, &row); },
         0},
        {"keywordUnknown",
         [&](ZtUXMLDOMStream& in) { return in.MatchString(L"k", keywords, 1, &row); }, 1},
        {"keywordAbsent",
         [&](ZtUXMLDOMStream& in) { return in.MatchString(L"none", keywords, 2, &row); }, 0},
        {"textTakesAnything", [&](ZtUXMLDOMStream& in) { return in.SerialiseString(L"bad", &s); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stream for each case starts the count at 0, so the cases do not depend on their
        // order.
        ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
        ASSERT_TRUE(LoadText(&in, text));
        ASSERT_TRUE(in.BeginElement(L"e", 0));
        // The transfer's own result is ignored; only the count is under test.
        c.transfer(in);
        EXPECT_EQ(in.GetRejectedCount(), c.rejected);
        // The same transfer again counts again; on an absent level nothing
        // is found, so nothing counts.
        c.transfer(in);
        // The count adds up over transfers instead of marking an attribute once: a bad double
        // gives 1, then 2.
        EXPECT_EQ(in.GetRejectedCount(), 2 * c.rejected);
        in.EndElement(L"e");
        ASSERT_FALSE(in.BeginElement(L"missing", 1));
        c.transfer(in);
        EXPECT_EQ(in.GetRejectedCount(), 2 * c.rejected);
    }
}

TEST(ZtUXMLDOMStreamResults, RejectedCountStartsAgainWithEveryLoad)
{
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(LoadText(&in, "<ztnav a=\"x\"/>"));
    double d = 0.0;
    EXPECT_FALSE(in.SerialiseDouble(L"a", &d));
    EXPECT_EQ(in.GetRejectedCount(), 1u);
    // The text is the same as before, so only the new load can have brought the count from 1 back
    // to 0.
    ASSERT_TRUE(LoadText(&in, "<ztnav a=\"x\"/>"));
    EXPECT_EQ(in.GetRejectedCount(), 0u);
    // Raises the count to 1 again, so that the 0 after the failed load shows that a failure resets
    // it too.
    EXPECT_FALSE(in.SerialiseDouble(L"a", &d));
    EXPECT_FALSE(LoadText(&in, "<ztnav"));
    EXPECT_EQ(in.GetRejectedCount(), 0u);

    // A writing stream takes what it is given.
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    const wchar_t* const keywords[] = {L"one"};
    int row = 0;
    EXPECT_TRUE(out.SerialiseDouble(L"a", &d));
    // Matching gives false on a writing stream, but that is not a rejected value and must leave
    // the count at 0.
    EXPECT_FALSE(out.MatchString(L"a", keywords, 1, &row));
    EXPECT_EQ(out.GetRejectedCount(), 0u);
}

}  // namespace
