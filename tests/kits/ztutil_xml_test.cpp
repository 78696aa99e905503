// XML document stream: values, elements, versions, malformed and hostile
// input.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztutil/ztutil.h"

#include "double_bits.h"

namespace {

using ztnav_test::Bits;
using ztnav_test::FromBits;

// Builds the result from pointer and length, so a zero byte in the output would not cut the copy
// short. A failed save is recorded with EXPECT, because an ASSERT macro returns without a value
// and would not compile in a function that returns a string.
std::string Save(const ZtUXMLDOMStream& stream)
{
    ZtUString text;
    EXPECT_TRUE(stream.SaveToString(&text));
    return std::string(text.GetString(), text.GetLength());
}

// A reading stream over `text`; the load is expected to succeed.
void Load(ZtUXMLDOMStream* in, const std::string& text)
{
    // A failed ASSERT leaves this helper but not the test that called it, so the caller carries on
    // with a stream that holds no document.
    ASSERT_TRUE(in->LoadFromString(text.data(), text.size())) << text;
}

// Gives names such as "v0" and "v1". The prefix has to be ASCII, since every char is widened by
// itself, and has to start with a letter, because an XML name cannot begin with a digit. Callers
// use c_str() of the temporary within the same full expression, while it is still alive.
std::wstring Name(const char* prefix, size_t i)
{
    std::wstring name;
    for (const char* p = prefix; *p; ++p) name.push_back(static_cast<wchar_t>(*p));
    return name + std::to_wstring(i);
}

TEST(ZtUXMLDOMStreamTest, DirectionAndVersion)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE,
                        static_cast<ZtUQXFileVersion::FileVersion>(75));
    EXPECT_EQ(1, out.IsWriting());
    EXPECT_EQ(75, out.GetVersion());
    const std::string text = Save(out);
    EXPECT_NE(std::string::npos, text.find("<ztnav version=\"75\""));
    EXPECT_FALSE(out.LoadFromString(text.data(), text.size()));  // writers do not load

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    EXPECT_EQ(0, in.IsWriting());
    // Before a load the reader reports its constructor's default; after the load it reports the 75
    // that the document states.
    EXPECT_EQ(ZtUQXFileVersion::FILE_VERSION_CURRENT, in.GetVersion());
    Load(&in, text);
    EXPECT_EQ(75, in.GetVersion());
    // A writer built without a version must report 76 or more, so the 75 checked above cannot have
    // come from the default.
    EXPECT_GE(ZtUXMLDOMStream(ZtUXMLDOMStream::MODE_WRITE).GetVersion(), 76);
}

TEST(ZtUXMLDOMStreamTest, VersionOfDocumentsThatDoNotStateOne)
{
    // The fallback 90 differs from the 80 and 81 in the documents, so each expected version tells
    // whether it came from the text or from the constructor. An unparsable number falls back,
    // surrounding blanks are accepted, and a version on a root other than "ztnav" does not count.
    const auto current = static_cast<ZtUQXFileVersion::FileVersion>(90);
    struct Case
    {
        const char* text;
        int version;
    };
    const Case cases[] = {
        {"<ztnav version='80'><viewpoint/></ztnav>", 80},
        {"<ztnav><viewpoint/></ztnav>", 90},
        {"<ztnav version='eighty'><viewpoint/></ztnav>", 90},
        {"<ztnav version=' 81 '><viewpoint/></ztnav>", 81},
        {"<viewpoint version='80'/>", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ, current);
        Load(&in, c.text);
        EXPECT_EQ(c.version, in.GetVersion());
        // In the last case the viewpoint is itself the root and still opens like a child, so one
        // reading sequence serves documents with and without the "ztnav" wrapper.
        EXPECT_TRUE(in.BeginElement(L"viewpoint", 0));
        in.EndElement(L"viewpoint");
        // The "ztnav" root is where reading starts, not a child.
        EXPECT_FALSE(in.BeginElement(L"ztnav", 1));
        in.EndElement(L"ztnav");
    }
}

TEST(ZtUXMLDOMStreamTest, DoublesRoundTripBitIdentical)
{
    std::vector<double> values = {
        0.0,
        -0.0,
        0.1,
        1.0 / 3.0,
        -2.5e-300,
        1e300,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::epsilon(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    // A fixed seed repeats the same bit patterns on every run, so the index printed by a failing
    // check leads back to the same value.
    std::mt19937_64 random(20240611u);
    for (int i = 0; i < 2000; ++i) {
        double d = FromBits(random());
        // NaNs stay out of the bitwise comparison, because the word "nan" cannot carry their
        // payload bits. One is written separately below and checked with isnan.
        if (!std::isnan(d)) values.push_back(d);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();

    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ASSERT_TRUE(out.BeginElement(L"numbers", 0));
    for (size_t i = 0; i < values.size(); ++i) {
        double v = values[i];
        EXPECT_TRUE(out.SerialiseDouble(Name("v", i).c_str(), &v, 0.0));
    }
    double n = nan;
    EXPECT_TRUE(out.SerialiseDouble(L"nan", &n));
    out.EndElement(L"numbers");
    const std::string text = Save(out);

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, text);
    ASSERT_TRUE(in.BeginElement(L"numbers", 0));
    for (size_t i = 0; i < values.size(); ++i) {
        // The start value 12345 differs from the default 7.0, so a failure shows whether the field
        // was left untouched or given the default.
        double v = 12345.0;
        EXPECT_TRUE(in.SerialiseDouble(Name("v", i).c_str(), &v, 7.0));
        // Comparing bits tells -0.0 from 0.0, which the == operator treats as equal.
        EXPECT_EQ(Bits(values[i]), Bits(v)) << i << " " << values[i];
    }
    n = 0.0;
    EXPECT_TRUE(in.SerialiseDouble(L"nan", &n));
    EXPECT_TRUE(std::isnan(n));
    in.EndElement(L"numbers");
}

TEST(ZtUXMLDOMStreamTest, SpecialDoublesUsePlainWords)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "\"nan\""},
        {std::numeric_limits<double>::infinity(), "\"inf\""},
        {-std::numeric_limits<double>::infinity(), "\"-inf\""},
        {-0.0, "\"-0\""},
        {0.5, "\"0.5\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        double v = c.value;
        out.SerialiseDouble(L"x", &v);
        // The expected text includes both quotes and so has to be the whole attribute value:
        // x="inf" is not found in x="-inf".
        EXPECT_NE(std::string::npos, Save(out).find(std::string("x=") + c.text));
    }
}

// The shortest numeral that reads back, in fixed or scientific notation,
// whichever is shorter (fixed on a tie; a whole number in fixed notation
// with all its exact digits), as std::to_chars writes it; the
// stream's own layout for standard libraries without it
// (ZTUTIL_NO_FLOAT_CHARCONV) must write the same text.
TEST(ZtUXMLDOMStreamTest, DoublesAreWrittenAsTheShortestNumeral)
{
    // The notation follows from counting characters. 0.001 and 1e-03 both take five, so fixed wins
    // the tie; 0.0001 takes six against five for 1e-04. The large whole number takes 21 digits in
    // fixed notation against 22 characters for 1.2345678901234568e+20, so it is written out with
    // its exact digits.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {100.0, "100"},
        {123.456, "123.456"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},   // a tie: fixed
        {0.0001, "1e-04"},  // shorter in scientific
        {1e15, "1e+15"},
        {1.2345678901234568e20, "123456789012345683968"},  // shorter in fixed: exact digits
        {0.30000000000000004, "0.30000000000000004"},      // seventeen digits
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {-1e-7, "-1e-07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        double v = c.value;
        out.SerialiseDouble(L"x", &v);
        EXPECT_NE(std::string::npos, Save(out).find(std::string("x=\"") + c.text + "\""))
            << Save(out);
    }
}

// The same over many doubles: random bit patterns (every magnitude) and
// short decimals (where the notations compete), against std::to_chars of
// this test's own standard library.
TEST(ZtUXMLDOMStreamTest, DoublesAreWrittenAsToCharsWritesThem)
{
    std::mt19937_64 random(20270102);
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i) {
        const double v = FromBits(random());
        // Drops infinities as well as NaNs, leaving finite numerals to compare here; the words for
        // special values have their own test.
        if (std::isfinite(v)) values.push_back(v);
    }
    for (int i = 0; i < 4000; ++i) {
        // Gives 0 to 6 decimals and a power of ten from -25 to 24. For example 1234567 with 3
        // digits and exponent -2 becomes 1234.567 and then about 12.34567. Drawing the numbers in
        // separate statements fixes their order, so the seed gives the same values everywhere.
        const int digits = static_cast<int>(random() % 7);
        const int exponent = static_cast<int>(random() % 50) - 25;
        values.push_back(static_cast<double>(random() % 10000000) / std::pow(10.0, digits) *
                         std::pow(10.0, exponent));
    }
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    std::string expected;
    for (size_t i = 0; i < values.size(); ++i) {
        double v = values[i];
        ASSERT_TRUE(out.SerialiseDouble(Name("v", i).c_str(), &v));
        char text[64];
        // to_chars writes no terminating zero, so the string below is built from the range that
        // ends at r.ptr. The longest shortest-form double, such as -1.7976931348623157e+308, takes
        // 24 characters and fits the buffer easily.
        const auto r = std::to_chars(text, text + sizeof text, values[i]);
        expected += " v" + std::to_string(i) + "=\"" + std::string(text, r.ptr) + "\"";
    }
    const std::string saved = Save(out);
    // Starting at the first attribute skips whatever comes before it, such as the root's version.
    // The comparison then expects the attributes in the order they were written, with one space
    // before each.
    const size_t start = saved.find(" v0=");
    ASSERT_NE(std::string::npos, start);
    EXPECT_EQ(expected, saved.substr(start, expected.size()));
}

TEST(ZtUXMLDOMStreamTest, ReadingParsesNumbersAndBooleansStrictly)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Underflow and overflow are treated differently: 1e-400 is found and reads as zero with its
    // sign kept, while 1e400 counts as unparsable and gives the default. The word INF is accepted
    // as an infinity, but a numeral never turns into one.
    const struct
    {
        const char* text;
        bool found;
        double value;  // the default 7.0 when not found
    } numbers[] = {
        {"1.5", true, 1.5},
        {" 1.5\t", true, 1.5},
        {"+2", true, 2.0},
        {"-1e3", true, -1000.0},
        {"1E-2", true, 0.01},
        {"INF", true, inf},
        {"-Infinity", true, -inf},
        {"1e-400", true, 0.0},
        {"-1e-400", true, -0.0},
        {"4.9e-324", true, 4.9e-324},
        {"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
        // Numerals beyond the range of doubles are unparsable, not infinite.
        {"1e400", false, 7.0},
        {"-1e400", false, 7.0},
        {"+1e999", false, 7.0},
        {" 1.8e308 ", false, 7.0},
        {"-1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490"
         "17977587207096330286416692887910946555547851940402630657488671505820681908902000708383676"
         "27385484581771153176447573027006985557136695962284291481986083493647529271907416844436551"
         "0704342711559699508093042880177904174497792",
         false, 7.0},
        {"", false, 7.0},
        {"abc", false, 7.0},
        {"1.5x", false, 7.0},
        {"1,5", false, 7.0},
        {"--1", false, 7.0},
        {"+-1", false, 7.0},
        {"0x10", false, 7.0},
        {"1 2", false, 7.0},
    };
    const struct
    {
        const char* text;
        bool found;
        bool value;  // the default when not found
    } booleans[] = {
        {"true", true, true},  {"1", true, true},      {"false", true, false},
        {"0", true, false},    {" true ", true, true}, {"yes", false, true},
        {"TRUE", false, true}, {"", false, true},      {"2", false, true},
    };

    // The table texts are pasted unescaped between single quotes, so an entry added here must not
    // contain a single quote, "<" or "&", or the whole document would fail to load.
    std::string text = "<ztnav><n";
    for (size_t i = 0; i < std::size(numbers); ++i)
        text += " d" + std::to_string(i) + "='" + numbers[i].text + "'";
    for (size_t i = 0; i < std::size(booleans); ++i)
        text += " b" + std::to_string(i) + "='" + booleans[i].text + "'";
    text += "/></ztnav>";

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, text);
    ASSERT_TRUE(in.BeginElement(L"n", 0));
    for (size_t i = 0; i < std::size(numbers); ++i) {
        SCOPED_TRACE(numbers[i].text);
        double v = 99.0;
        EXPECT_EQ(numbers[i].found, in.SerialiseDouble(Name("d", i).c_str(), &v, 7.0));
        // The bit comparison is what separates -0.0, expected for "-1e-400", from the 0.0 expected
        // for "1e-400".
        EXPECT_EQ(Bits(numbers[i].value), Bits(v));
        // Without a default the field is left alone when nothing is found.
        double w = 99.0;
        EXPECT_EQ(numbers[i].found, in.SerialiseDouble(Name("d", i).c_str(), &w));
        // For "abc" the call with a default has stored 7.0 in v, while this one must leave w at
        // 99.0. Both return false, so the stored value is what distinguishes the two forms.
        EXPECT_EQ(numbers[i].found ? numbers[i].value : 99.0, w);
    }
    for (size_t i = 0; i < std::size(booleans); ++i) {
        SCOPED_TRACE(booleans[i].text);
        // Starting from the opposite of the expected value means the call has to store something
        // to pass. Entries that are not found list true, which is the default passed below.
        bool b = !booleans[i].value;
        EXPECT_EQ(booleans[i].found, in.SerialiseBool(Name("b", i).c_str(), &b, true));
        EXPECT_EQ(booleans[i].value, b);
        int flag = 42;
        EXPECT_EQ(booleans[i].found, in.SerialiseBool(Name("b", i).c_str(), &flag));
        // The int form stores exactly 1 or 0 when the text parses and leaves 42 in place when it
        // does not.
        EXPECT_EQ(booleans[i].found ? (booleans[i].value ? 1 : 0) : 42, flag);
    }
    in.EndElement(L"n");
}

TEST(ZtUXMLDOMStreamTest, WritingAlwaysWritesDefaultsAndNeverDuplicates)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ASSERT_TRUE(out.BeginElement(L"e", 1));
    double zero = 0.0;
    bool no = false;
    // Any nonzero int stands for true: the 5 is expected back as 1 further down, so this form
    // carries the truth value and not the number.
    int yes = 5;
    EXPECT_TRUE(out.SerialiseDouble(L"d", &zero, 0.0));
    EXPECT_TRUE(out.SerialiseBool(L"b", &no, false));
    EXPECT_TRUE(out.SerialiseBool(L"i", &yes));
    double again = 2.0;
    EXPECT_TRUE(out.SerialiseDouble(L"d", &again));  // replaces the first value
    out.EndElement(L"e");

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, Save(out));  // a duplicate attribute would fail to load
    ASSERT_TRUE(in.BeginElement(L"e", 1));
    double d = 0.0;
    bool b = true;
    int i = 0;
    // The defaults 9.0 and true contradict the saved 2.0 and false, so an attribute left out
    // because it equalled its default while writing would show up here.
    EXPECT_TRUE(in.SerialiseDouble(L"d", &d, 9.0));
    EXPECT_TRUE(in.SerialiseBool(L"b", &b, true));
    EXPECT_TRUE(in.SerialiseBool(L"i", &i));
    EXPECT_EQ(2.0, d);
    EXPECT_FALSE(b);
    EXPECT_EQ(1, i);
}

TEST(ZtUXMLDOMStreamTest, StringsRoundTripWithAwkwardCharacters)
{
    // The quotes, "<" and "&" need escaping. The tab and newline need character references,
    // because an XML parser turns them into spaces when they stand raw in an attribute value. The
    // last character lies beyond U+FFFF, so it takes four bytes in UTF-8 and a surrogate pair
    // where wchar_t has 16 bits.
    const wchar_t* wide = L"<a & \"b\" 'c'>\t\n\u00e9\u20ac\U0001D11E";
    const char* narrow = "figure \xC3\xA9 <&>";
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ZtUWideStringBuffer w(wide);
    ZtUWideStringBuffer empty;
    ZtUString n(narrow);
    EXPECT_TRUE(out.SerialiseString(L"wide", &w));
    EXPECT_TRUE(out.SerialiseString(L"empty", &empty, L"ignored when writing"));
    EXPECT_TRUE(out.SerialiseString(L"narrow", &n));

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, Save(out));
    ZtUWideStringBuffer rw;
    // The junk proves that an attribute that is present but empty overwrites the target with an
    // empty string; it counts as found, so the default is not used.
    ZtUWideStringBuffer re(L"junk");
    ZtUString rn;
    EXPECT_TRUE(in.SerialiseString(L"wide", &rw, L""));
    EXPECT_STREQ(wide, rw.GetString());
    EXPECT_TRUE(in.SerialiseString(L"empty", &re, L"default"));
    EXPECT_STREQ(L"", re.GetString());
    EXPECT_TRUE(in.SerialiseString(L"narrow", &rn));
    EXPECT_STREQ(narrow, rn.GetString());

    // Absent: the default form stores the default, the others leave the
    // value as it was.
    ZtUWideStringBuffer missing(L"kept");
    EXPECT_FALSE(in.SerialiseString(L"none", &missing));
    EXPECT_STREQ(L"kept", missing.GetString());
    EXPECT_FALSE(in.SerialiseString(L"none", &missing, L"fallback"));
    EXPECT_STREQ(L"fallback", missing.GetString());
    // A null default is still a default: it stores the empty string, unlike the form without a
    // default argument, which leaves "kept" in place.
    EXPECT_FALSE(in.SerialiseString(L"none", &missing, nullptr));
    EXPECT_STREQ(L"", missing.GetString());
    ZtUString keptNarrow("kept");
    EXPECT_FALSE(in.SerialiseString(L"none", &keptNarrow));
    EXPECT_STREQ("kept", keptNarrow.GetString());
}

// XML cannot carry a zero character: a string holding one is refused
// rather than written cut short at it.
TEST(ZtUXMLDOMStreamTest, StringsWithAZeroCharacterAreNotWritten)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    // The length is passed explicitly, because measuring up to the first zero would give "ab" and
    // the test would no longer cover an embedded zero.
    ZtUString narrow("ab\0cd", 5);
    ZtUWideStringBuffer wide;
    wide.Assign(L"ab\0cd", 5);
    ZtUWideStringBuffer wideDefault;
    // A string of one zero character has length 1 and is not the empty string, so it is refused
    // too, and the default "x" is not written in its place.
    wideDefault.Assign(L"\0", 1);
    ZtUString plain("abcd");
    EXPECT_FALSE(out.SerialiseString(L"narrow", &narrow));
    EXPECT_FALSE(out.SerialiseString(L"wide", &wide));
    EXPECT_FALSE(out.SerialiseString(L"wideDefault", &wideDefault, L"x"));
    EXPECT_TRUE(out.SerialiseString(L"plain", &plain));

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, Save(out));
    // A value cut short would read back as "ab", or as "" for the last name. Getting "kept" shows
    // that the refused strings left no attribute behind.
    for (const wchar_t* name : {L"narrow", L"wide", L"wideDefault"}) {
        ZtUString value("kept");
        EXPECT_FALSE(in.SerialiseString(name, &value));
        EXPECT_STREQ("kept", value.GetString());
    }
    ZtUString value;
    EXPECT_TRUE(in.SerialiseString(L"plain", &value));
    EXPECT_STREQ("abcd", value.GetString());
}

// Keywords: written from a constant, matched against a list on reading,
// with the same conversions as the string transfers (short and long texts,
// non-ASCII, malformed bytes).
TEST(ZtUXMLDOMStreamTest, ConstantStringsAreWrittenAndMatchedAgainstAList)
{
    // The multi-byte characters sit in the middle of some 300 characters, so the conversion of a
    // long text has to handle them away from either end.
    const std::wstring longText =
        std::wstring(150, L'k') + L"\u00e9\U0001D11E" + std::wstring(150, L'z');
    const std::wstring longName = std::wstring(140, L'n') + L"\u00e9";
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    EXPECT_TRUE(out.WriteString(L"word", L"b\u00e9ta"));
    EXPECT_TRUE(out.WriteString(L"empty", nullptr));
    EXPECT_TRUE(out.WriteString(longName.c_str(), longText.c_str()));
    EXPECT_FALSE(out.WriteString(nullptr, L"x"));
    EXPECT_FALSE(out.WriteString(L"1bad", L"x"));
    // The list holds a null entry and two equal entries on purpose: a match has to step over the
    // null and report index 2, not 3.
    const wchar_t* texts[] = {L"alpha", nullptr, L"b\u00e9ta", L"b\u00e9ta", longText.c_str()};
    int index = 7;
    EXPECT_FALSE(out.MatchString(L"word", texts, 5, &index));  // writing streams match nothing
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(out.BeginElement(L"1bad", 1));
    // The refused BeginElement still entered a level, one that swallows writes. The EndElement
    // that follows is needed to leave it before anything more can be written.
    EXPECT_FALSE(out.WriteString(L"inside", L"x"));  // an absent level writes nothing
    out.EndElement(L"1bad");

    // A save replaces what the text held.
    ZtUString text("old contents");
    ASSERT_TRUE(out.SaveToString(&text));
    const std::string saved(text.GetString(), text.GetLength());
    EXPECT_EQ(saved.find("old contents"), std::string::npos);
    EXPECT_EQ(saved.find("inside"), std::string::npos);
    EXPECT_NE(saved.find("word=\"b\xC3\xA9ta\" empty=\"\""), std::string::npos) << saved;

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, saved);
    EXPECT_TRUE(in.MatchString(L"word", texts, 5, &index));
    EXPECT_EQ(index, 2);  // the first equal entry; a null entry equals nothing
    // The return value says whether the attribute exists, the index whether its text is in the
    // list. With a count of 2 the entry at position 2 is out of reach, so the result is true with
    // index -1.
    EXPECT_TRUE(in.MatchString(L"word", texts, 2, &index));
    EXPECT_EQ(index, -1);  // only `count` entries are compared
    EXPECT_TRUE(in.MatchString(longName.c_str(), texts, 5, &index));
    EXPECT_EQ(index, 4);
    const wchar_t* empties[] = {nullptr, L"", L"x"};
    EXPECT_TRUE(in.MatchString(L"empty", empties, 3, &index));
    EXPECT_EQ(index, 1);
    // Resetting to 7 lets the check after the four failing calls prove that none of them stored an
    // index.
    index = 7;
    EXPECT_FALSE(in.MatchString(L"absent", texts, 5, &index));
    EXPECT_FALSE(in.MatchString(nullptr, texts, 5, &index));
    EXPECT_FALSE(in.MatchString(L"word", nullptr, 5, &index));
    EXPECT_FALSE(in.MatchString(L"word", texts, 5, nullptr));
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(in.WriteString(L"word", L"x"));  // reading streams write nothing
    ZtUWideStringBuffer still;
    EXPECT_TRUE(in.SerialiseString(L"word", &still, L""));
    EXPECT_STREQ(L"b\u00e9ta", still.GetString());

    // A malformed byte reads as U+FFFD, in a match as in a string transfer.
    ZtUXMLDOMStream bad(ZtUXMLDOMStream::MODE_READ);
    Load(&bad, "<ztnav k='a\xFF'/>");
    // The plain "a" comes first, so a reader that dropped the malformed byte would match index 0
    // instead of 1.
    const wchar_t* replaced[] = {L"a", L"a\uFFFD"};
    EXPECT_TRUE(bad.MatchString(L"k", replaced, 2, &index));
    EXPECT_EQ(index, 1);
}

TEST(ZtUXMLDOMStreamTest, ElementsAreOpenedInOrderAndMissingOnesAreHarmless)
{
    // The tilt stands before the cameras but is read between them, so its lookup must not depend
    // on how far reading has got, and must not disturb which camera comes next.
    const char* text = "<ztnav version='100' top='1'>"
                       "  <tilt min='-1'/>"
                       "  <camera near='1'><position x='5'/></camera>"
                       "  <camera near='2'/>"
                       "</ztnav>";
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, text);

    // Repeated elements come in document order; other names in any order.
    double v = 0.0;
    EXPECT_TRUE(in.BeginElement(L"camera", 1));
    EXPECT_TRUE(in.SerialiseDouble(L"near", &v, 0.0));
    EXPECT_EQ(1.0, v);
    EXPECT_TRUE(in.BeginElement(L"position", 0));
    EXPECT_TRUE(in.SerialiseDouble(L"x", &v, 0.0));
    EXPECT_EQ(5.0, v);
    EXPECT_TRUE(in.EndElement(L"position"));
    EXPECT_TRUE(in.EndElement(L"camera"));
    EXPECT_TRUE(in.BeginElement(L"tilt", 1));
    EXPECT_TRUE(in.SerialiseDouble(L"min", &v, 0.0));
    EXPECT_EQ(-1.0, v);
    in.EndElement(L"tilt");
    // The same call as before now yields the second camera: opening an element uses it up for its
    // parent, and the tilt read in between does not reset that.
    EXPECT_TRUE(in.BeginElement(L"camera", 1));
    EXPECT_TRUE(in.SerialiseDouble(L"near", &v, 0.0));
    EXPECT_EQ(2.0, v);
    in.EndElement(L"camera");
    EXPECT_FALSE(in.BeginElement(L"camera", 1));  // no third one
    in.EndElement(L"camera");

    // Missing optional and required elements: false, defaults stored,
    // nested elements absent, and the matching EndElement returns to the
    // parent.
    for (int optional : {1, 0}) {
        SCOPED_TRACE(optional);
        EXPECT_FALSE(in.BeginElement(L"viewer", optional));
        double d = 5.0;
        bool b = true;
        ZtUWideStringBuffer s(L"x");
        // The root does have top='1', so a lookup that fell through from the absent viewer to its
        // parent would give 1.0 instead of the default -3.0.
        EXPECT_FALSE(in.SerialiseDouble(L"top", &d, -3.0));
        EXPECT_EQ(-3.0, d);
        EXPECT_FALSE(in.SerialiseBool(L"top", &b, false));
        EXPECT_FALSE(b);
        EXPECT_FALSE(in.SerialiseString(L"top", &s, L"dflt"));
        EXPECT_STREQ(L"dflt", s.GetString());
        EXPECT_FALSE(in.BeginElement(L"tilt", 1));  // exists at the top, not here
        in.EndElement(L"tilt");
        // EndElement succeeds for a level whose BeginElement returned false. Calls must therefore
        // be paired whatever BeginElement returned, or later reads would stay in the absent level.
        EXPECT_TRUE(in.EndElement(L"viewer"));
        EXPECT_TRUE(in.SerialiseDouble(L"top", &d, 0.0));  // back at the root
        EXPECT_EQ(1.0, d);
    }
    EXPECT_FALSE(in.EndElement(L"ztnav"));  // nothing open: ignored
    EXPECT_TRUE(in.SerialiseDouble(L"top", &v));
}

TEST(ZtUXMLDOMStreamTest, InvalidNamesAreRefusedAndTheOutputStaysReadable)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    double d = 1.0;
    EXPECT_FALSE(out.BeginElement(L"1bad", 1));
    EXPECT_FALSE(out.SerialiseDouble(L"inside", &d));  // absent level
    out.EndElement(L"1bad");
    // Empty and null names also enter an absent level and need their EndElement; otherwise the
    // "good" element below would be refused along with everything else inside it.
    EXPECT_FALSE(out.BeginElement(L"", 1));
    out.EndElement(L"");
    EXPECT_FALSE(out.BeginElement(nullptr, 1));
    out.EndElement(nullptr);
    EXPECT_FALSE(out.SerialiseDouble(L"a b", &d));
    EXPECT_FALSE(out.SerialiseDouble(L"x\"y", &d));
    EXPECT_FALSE(out.SerialiseDouble(nullptr, &d));
    EXPECT_FALSE(out.SerialiseDouble(L"ok", nullptr));
    EXPECT_TRUE(out.BeginElement(L"good", 1));
    EXPECT_TRUE(out.SerialiseDouble(L"ok", &d));
    out.EndElement(L"good");

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, Save(out));
    EXPECT_TRUE(in.BeginElement(L"good", 1));
    double back = 0.0;
    EXPECT_TRUE(in.SerialiseDouble(L"ok", &back));
    EXPECT_EQ(1.0, back);
}

TEST(ZtUXMLDOMStreamTest, MalformedTextLeavesAnEmptyDocument)
{
    const struct
    {
        const char* name;
        // A std::string and not a char pointer, because the binary case starts with a zero byte
        // and needs its explicit length of 6.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank", "  \n "},
        {"lone bracket", "<"},
        {"unclosed root", "<ztnav version='3'><camera/>"},
        {"mismatched tags", "<ztnav><camera></tilt></ztnav>"},
        {"unquoted attribute", "<ztnav version=3/>"},
        {"repeated attribute", "<ztnav><camera near='1' near='2'/></ztnav>"},
        {"two roots", "<ztnav/><ztnav/>"},
        {"text before the root", "junk<ztnav/>"},
        {"text after the root", "<ztnav/>junk"},
        {"declaration only", "<?xml version='1.0'?>"},
        {"comment only", "<!-- nothing -->"},
        {"binary", std::string("\x00\x01\xFF\xFE<z", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ,
                           static_cast<ZtUQXFileVersion::FileVersion>(60));
        // A good document first, so that the failure must drop it.
        Load(&in, "<ztnav version='3'><camera near='1'/></ztnav>");
        EXPECT_FALSE(in.LoadFromString(c.text.data(), c.text.size()));
        // The good document set the version to 3, so reading 60 shows that a failed load also
        // restores the version given to the constructor.
        EXPECT_EQ(60, in.GetVersion());
        EXPECT_FALSE(in.BeginElement(L"camera", 1));
        double d = 4.0;
        EXPECT_FALSE(in.SerialiseDouble(L"near", &d, 0.0));
        // The three candidate values differ: 1 would come from the dropped document, 4 would mean
        // the field was untouched, and 0 is the default expected here.
        EXPECT_EQ(0.0, d);
        in.EndElement(L"camera");
        EXPECT_FALSE(in.BeginElement(L"ztnav", 1));
        in.EndElement(L"ztnav");
    }
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    EXPECT_FALSE(in.LoadFromString(nullptr, 10));
}

TEST(ZtUXMLDOMStreamTest, EntitiesAndDocumentTypesAreNotExpanded)
{
    // Expanding lol2 would give eight copies of "lol", and ext would pull in a local file. The
    // references must instead come back as literal text, while the predefined entities and the
    // numeric references in c are decoded: &#65; is "A" and &#x42;, which is 66, is "B".
    const std::string text =
        "<?xml version='1.0'?>"
        "<!DOCTYPE ztnav ["
        "  <!ENTITY lol 'lol'>"
        "  <!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>"
        "  <!ENTITY ext SYSTEM 'file:///etc/hostname'>"
        "  <!ATTLIST camera near CDATA '42'>"
        "]>"
        "<ztnav><camera a='&lol2;' b='&ext;' c='&lt;&amp;&gt;&quot;&apos;&#65;&#x42;'/></ztnav>";
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, text);
    ASSERT_TRUE(in.BeginElement(L"camera", 1));
    ZtUWideStringBuffer s;
    EXPECT_TRUE(in.SerialiseString(L"a", &s, L""));
    EXPECT_STREQ(L"&lol2;", s.GetString());
    EXPECT_TRUE(in.SerialiseString(L"b", &s, L""));
    EXPECT_STREQ(L"&ext;", s.GetString());
    EXPECT_TRUE(in.SerialiseString(L"c", &s, L""));
    EXPECT_STREQ(L"<&>\"'AB", s.GetString());
    double near = 0.0;
    EXPECT_FALSE(in.SerialiseDouble(L"near", &near, -1.0));  // no DTD defaults
    EXPECT_EQ(-1.0, near);
}

TEST(ZtUXMLDOMStreamTest, DeepAndWideDocumentsStayLinear)
{
    // With this many nested levels, one stack frame per level in loading, saving or destroying the
    // tree could exhaust the stack.
    const int depth = 100000;
    std::string deep = "<ztnav>";
    for (int i = 0; i < depth; ++i) deep += "<a>";
    for (int i = 0; i < depth; ++i) deep += "</a>";
    deep += "</ztnav>";
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, deep);
    // Each pass goes one level deeper without closing, so the loop ends inside the innermost
    // element, where no further "a" exists. The levels left open do not matter: the save below
    // still writes the whole document, and the next load starts again at the root.
    int opened = 0;
    while (in.BeginElement(L"a", 1)) ++opened;
    EXPECT_EQ(depth, opened);
    // Saved without indentation: about as long as the input, not the
    // square of the depth.
    EXPECT_LT(Save(in).size(), 2 * deep.size());

    std::string wide = "<ztnav><a";
    for (int i = 0; i < 20000; ++i)
        wide += " x" + std::to_string(i) + "='" + std::to_string(i) + "'";
    wide += "/></ztnav>";
    Load(&in, wide);
    ASSERT_TRUE(in.BeginElement(L"a", 1));
    double v = 0.0;
    // Asks for the last of 20,000 attributes, the one a search from the front reaches last.
    EXPECT_TRUE(in.SerialiseDouble(L"x19999", &v));
    EXPECT_EQ(19999.0, v);
}

// Gives each file test a path in the temporary directory and removes the file afterwards, also
// when an assertion ends the test early.
class ZtUXMLFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time from overwriting each
        // other's file. Tests within one process share the name, which works because they run one
        // after another and each removes its file.
        path = ::testing::TempDir() + "ztutil_xml_test_" + std::to_string(getpid()) + ".xml";
    }
    // The result is ignored, since a test that stopped before saving has no file to remove.
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

TEST_F(ZtUXMLFileTest, SaveAndLoadAFile)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE,
                        static_cast<ZtUQXFileVersion::FileVersion>(77));
    ASSERT_TRUE(out.BeginElement(L"viewpoint", 0));
    double focal = 12.5;
    out.SerialiseDouble(L"focal", &focal, 0.0);
    out.EndElement(L"viewpoint");
    ASSERT_TRUE(out.SaveToFile(path.c_str()));

    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromFile(path.c_str()));
    EXPECT_EQ(77, in.GetVersion());
    ASSERT_TRUE(in.BeginElement(L"viewpoint", 0));
    double back = 0.0;
    EXPECT_TRUE(in.SerialiseDouble(L"focal", &back, 0.0));
    EXPECT_EQ(12.5, back);

    ZtUXMLDOMStream missing(ZtUXMLDOMStream::MODE_READ);
    // The path lies in a directory that is never created, so the load here and the save at the end
    // must both report failure.
    EXPECT_FALSE(missing.LoadFromFile((path + ".d/none.xml").c_str()));
    EXPECT_FALSE(missing.BeginElement(L"viewpoint", 1));
    EXPECT_FALSE(out.SaveToFile((path + ".d/none.xml").c_str()));
}

}  // namespace
