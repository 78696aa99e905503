// Component records, diagnostics, time, strings, pointer vectors, memory.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztutil/ztutil.h"

namespace {

// ---------------------------------------------------------------------------
// Component records

TEST(ZtUComponentTest, CountsNestedCallsAndReportsOnlyTheOuterPair)
{
    ZtUComponent record;
    EXPECT_EQ(0, record.IsInitialised());

    // Only the call that takes the count from 0 to 1 returns nonzero. The nested calls just add to
    // the count, and their names are dropped in favour of the first pair.
    EXPECT_NE(0, record.Initialise("First", "kits/first"));
    EXPECT_EQ(0, record.Initialise("Second", "kits/second"));
    EXPECT_EQ(0, record.Initialise("Third", "kits/third"));
    EXPECT_EQ(1, record.IsInitialised());
    EXPECT_STREQ("First", record.GetName());
    EXPECT_STREQ("kits/first", record.GetId());

    // Three Initialise calls need three Terminate calls: the count goes 3, 2, 1 with a result of
    // 0, and only the step to 0 returns nonzero.
    EXPECT_EQ(0, record.Terminate());
    EXPECT_EQ(0, record.Terminate());
    EXPECT_EQ(1, record.IsInitialised());
    EXPECT_NE(0, record.Terminate());
    EXPECT_EQ(0, record.IsInitialised());
}

TEST(ZtUComponentTest, UnmatchedTerminateDoesNotGoNegative)
{
    ZtUComponent record;
    EXPECT_EQ(0, record.Terminate());
    EXPECT_EQ(0, record.Terminate());
    EXPECT_EQ(0, record.GetCount());
    // One Initialise brings it up again and one Terminate takes it down:
    // the stray terminations above were not banked.
    EXPECT_NE(0, record.Initialise(nullptr, nullptr));
    // A null name is handed back as an empty string, so callers can print it without a check.
    EXPECT_STREQ("", record.GetName());
    EXPECT_NE(0, record.Terminate());
    EXPECT_EQ(0, record.IsInitialised());
}

struct KitComponent
{
    // One row of static function pointers per class lets a single loop drive classes that share no
    // base. The name only labels failures.
    const char* name;
    void (*initialise)();
    void (*terminate)();
    int (*isInitialised)();
};

TEST(ZtUComponentTest, KitComponentsAreCounted)
{
    const KitComponent components[] = {
        {"ZtUString", &ZtUString::Initialise, &ZtUString::Terminate, &ZtUString::IsInitialised},
        {"ZtUTime", &ZtUTime::Initialise, &ZtUTime::Terminate, &ZtUTime::IsInitialised},
        {"ZtUMemory", &ZtUMemory::Initialise, &ZtUMemory::Terminate, &ZtUMemory::IsInitialised},
    };
    for (const KitComponent& c : components) {
        SCOPED_TRACE(c.name);
        // Other code in the process may already have brought the component up, so the end state is
        // compared with this value and not with 0.
        const int before = c.isInitialised();
        c.initialise();
        c.initialise();
        EXPECT_EQ(1, c.isInitialised());
        c.terminate();
        // Two calls went in and one came out, so the component must still be up. IsInitialised
        // gives 1 here whatever the count above zero.
        EXPECT_EQ(1, c.isInitialised());
        c.terminate();
        EXPECT_EQ(before, c.isInitialised());
    }
}

// ---------------------------------------------------------------------------
// Diagnostics

struct Posted
{
    // The three vectors run in parallel: index i in each belongs to the same post, so a handler
    // must append to all of them.
    std::vector<int> severities;
    std::vector<const ZtUComponent*> components;
    std::vector<std::string> messages;
};

// The data pointer is the one registered with SetHandler. The message text is copied into a
// string, but the component is kept as a bare pointer, so a record must outlive the checks that
// use it.
void Capture(ZtUSysError::Severity severity, const ZtUComponent* component, const char* message,
             void* data)
{
    Posted* posted = static_cast<Posted*>(data);
    posted->severities.push_back(severity);
    posted->components.push_back(component);
    posted->messages.push_back(message);
}

class ZtUErrorTest : public ::testing::Test
{
protected:
    void SetUp() override { ZtUError::SetHandler(&Capture, &posted); }
    // The handler is shared by the whole process and points at this fixture's member. Left in
    // place, a later Post would write into a destroyed object.
    void TearDown() override { ZtUError::SetHandler(nullptr, nullptr); }
    Posted posted;
};

TEST_F(ZtUErrorTest, HandlerReceivesSeverityComponentAndFormattedText)
{
    ZtUComponent record;
    record.Initialise("ZtUTestComponent", "tests/kits");
    ZtUError::Post(ZtUSysError::SEVERITY_WARNING, &record, "step %d of %s: %.2f", 3, "walk", 0.5);
    // Severity can also be given as a plain int. The checks below are crossed: the post made with
    // the enumerator must arrive as 1, and this one as SEVERITY_WARNING.
    ZtUError::Post(1, nullptr, "%s", "");
    record.Terminate();

    ASSERT_EQ(2u, posted.messages.size());
    EXPECT_EQ(1, posted.severities[0]);
    EXPECT_EQ(&record, posted.components[0]);
    EXPECT_EQ("step 3 of walk: 0.50", posted.messages[0]);
    EXPECT_EQ(ZtUSysError::SEVERITY_WARNING, posted.severities[1]);
    EXPECT_EQ(nullptr, posted.components[1]);
    EXPECT_EQ("", posted.messages[1]);
}

TEST_F(ZtUErrorTest, MessagesBeyondTheStackBufferArriveWhole)
{
    // The brackets add two characters, so the messages are 1025, 1026 and 5002 long. The closing
    // bracket comes last and would be the first thing lost if the text were cut.
    for (size_t length : {1023u, 1024u, 5000u}) {
        const std::string text(length, 'x');
        ZtUError::Post(ZtUSysError::SEVERITY_ERROR, nullptr, "<%s>", text.c_str());
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // arrived.
        ASSERT_FALSE(posted.messages.empty());
        EXPECT_EQ("<" + text + ">", posted.messages.back());
    }
}

TEST_F(ZtUErrorTest, NullHandlerRestoresTheDefaultWhichWritesOneLine)
{
    // The data pointer is dropped together with the handler, even though a non-null one is passed
    // here.
    ZtUError::SetHandler(nullptr, &posted);
    EXPECT_EQ(&ZtUError::DefaultHandler, ZtUError::GetHandler());
    EXPECT_EQ(nullptr, ZtUError::GetHandlerData());

    ZtUComponent record;
    record.Initialise("ZtUTestComponent", "tests/kits");
    ::testing::internal::CaptureStderr();
    ZtUError::Post(ZtUSysError::SEVERITY_WARNING, &record, "time event %s", "lost");
    ZtUError::Post(ZtUSysError::SEVERITY_INFO, nullptr, "no component");
    // A severity outside the enumeration is printed as its number, and a null component as
    // "(none)".
    ZtUError::Post(static_cast<ZtUSysError::Severity>(9), nullptr, "odd");
    const std::string out = ::testing::internal::GetCapturedStderr();
    record.Terminate();

    EXPECT_EQ("warning: ZtUTestComponent: time event lost\n"
              "info: (none): no component\n"
              "severity 9: (none): odd\n",
              out);
    // The default took the place of the fixture's Capture, so none of the three posts may reach
    // posted.
    EXPECT_TRUE(posted.messages.empty());
}

// ---------------------------------------------------------------------------
// Time

double FakeClock(void* data) { return *static_cast<double*>(data); }

TEST(ZtUTimeTest, ReplaceableClockAndArithmetic)
{
    // The times used here are sums of powers of two, so they are exact in a double and can be
    // compared without a tolerance.
    double now = 1000.25;
    // The clock reads now through this pointer, so assigning to now moves the time for both
    // GetTimeOfDay and MakeTimeOfDay.
    ZtUTime::SetClock(&FakeClock, &now);
    const ZtUTime t1 = ZtUTime::GetTimeOfDay();
    now = 1002.75;
    const ZtUTime t2 = ZtUTime::MakeTimeOfDay();
    // The clock must be reset before now goes out of scope, or later time calls would read a dead
    // local.
    ZtUTime::SetClock(nullptr, nullptr);

    EXPECT_EQ(1000.25, t1.GetSeconds());
    // Subtracting two times gives plain seconds, while subtracting a number from a time, as below,
    // gives another time.
    EXPECT_EQ(2.5, t2 - t1);
    EXPECT_EQ(-2.5, t1 - t2);

    // An event 0.5 s before the call.
    const ZtUTime event = t2 - 0.5;
    EXPECT_EQ(1002.25, event.GetSeconds());
    EXPECT_EQ(2.0, event - t1);

    ZtUTime t = t2;
    t -= 0.75;
    EXPECT_EQ(1002.0, t.GetSeconds());
    t += 1.5;
    EXPECT_EQ(1003.5, t.GetSeconds());
    EXPECT_EQ(ZtUTime(1003.75), t + 0.25);
    EXPECT_TRUE(t1 < t2 && t2 > t1 && t1 <= t1 && t1 >= t1 && t1 != t2);
    EXPECT_EQ(0.0, ZtUTime().GetSeconds());
}

TEST(ZtUTimeTest, NullClockRestoresTheMonotonicSystemClock)
{
    double now = -5.0;
    ZtUTime::SetClock(&FakeClock, &now);
    // A null clock selects the system clock and the data passed with it plays no part. If the fake
    // were still active, the -5.0 would fall below the first system reading.
    ZtUTime::SetClock(nullptr, &now);
    const double before = ZtUTime::SystemClock(nullptr);
    const ZtUTime t = ZtUTime::GetTimeOfDay();
    const double after = ZtUTime::SystemClock(nullptr);
    // The reading is bracketed by two direct ones. Equality is allowed because the clock may not
    // advance between calls.
    EXPECT_LE(before, t.GetSeconds());
    EXPECT_LE(t.GetSeconds(), after);
}

// ---------------------------------------------------------------------------
// Strings

TEST(ZtUStringTest, NarrowStringValueSemantics)
{
    ZtUString empty;
    ZtUString fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ("", empty.GetString());
    EXPECT_TRUE(empty == fromNull);
    EXPECT_TRUE(empty == nullptr);

    ZtUString a("avatar");
    ZtUString b = a;
    // Changing b must leave a alone, whether or not the copy shared storage with it.
    b = "other";
    EXPECT_STREQ("avatar", a.c_str());
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "avatar");
    EXPECT_TRUE(a != "avatars");

    // The source pointer lies inside the string being assigned, so the old text must not be
    // released before it has been copied.
    b = b.GetString();  // assignment from its own contents
    EXPECT_TRUE(a == b);

    const char bytes[] = {'a', '\0', 'b'};
    // Built with an explicit length, the string keeps its embedded zero: length 3, not 1.
    // Comparison must look past that zero too, or it would equal "a".
    ZtUString withZero(bytes, sizeof bytes);
    EXPECT_EQ(3u, withZero.GetLength());
    EXPECT_TRUE(withZero != ZtUString("a"));
}

TEST(ZtUStringTest, WideEqualityIsExact)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int equal;
    };
    // Null counts as equal to the empty string but to nothing else. "walks" guards against a
    // comparison that stops at the end of the shorter string.
    const Case cases[] = {
        {L"walk", L"walk", 1}, {L"walk", L"Walk", 0}, {L"walk", L"walks", 0},    {L"", L"", 1},
        {nullptr, L"", 1},     {nullptr, L"x", 0},    {L"\u00e9", L"\u00e9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.equal);
        EXPECT_EQ(c.equal, ZtUWideString::Equal(c.a, c.b));
        const ZtUWideString wa(c.a);
        const ZtUWideString wb(c.b);
        const ZtUWideStringBuffer bb(c.b);
        // The same pair goes through the overloads for pointer, string and buffer, which must all
        // agree with the raw pointer result above.
        EXPECT_EQ(c.equal, ZtUWideString::Equal(wa, c.b));
        EXPECT_EQ(c.equal, ZtUWideString::Equal(wa, wb));
        EXPECT_EQ(c.equal, ZtUWideString::Equal(wa, bb));
    }
}

TEST(ZtUStringTest, WideFormatTakesWideStringsForPercentS)
{
    struct Case
    {
        const char* name;
        std::wstring result;
        std::wstring expected;
    };
    auto format = [](auto... args) {
        // The buffer starts with text in it, so a Format that appended, or left the buffer alone
        // on a null format, would be noticed.
        ZtUWideStringBuffer buffer(L"old contents");
        const int n = buffer.Format(args...);
        EXPECT_EQ(static_cast<int>(buffer.GetLength()), n);
        return std::wstring(buffer.GetString());
    };
    // The format calls run while this table is built, before the loop sets its trace, so a failed
    // length check inside the lambda doesn't name its case. Unlike standard wprintf, %s takes a
    // wide string here; %hs is the narrow form.
    const Case cases[] = {
        {"wide %s",
         format(L"Enum serialisation error: (\"%s\") \"%s\" is unrecognised.", L"tool", L"nowhere"),
         L"Enum serialisation error: (\"tool\") \"nowhere\" is unrecognised."},
        {"%d", format(L"Enum serialisation error: (\"%s\") %d is unrecognised.", L"render", 606),
         L"Enum serialisation error: (\"render\") 606 is unrecognised."},
        {"%ls and %hs", format(L"%ls|%hs|%c|%lc|%hc", L"w", "n", L'x', L'y', 'z'), L"w|n|x|y|z"},
        {"width, precision, %%", format(L"[%5.2f][%-3s][%03d]%%", 3.14159, L"a", 7),
         L"[ 3.14][a  ][007]%"},
        {"non-ASCII", format(L"%s", L"\u00e9\u20ac"), L"\u00e9\u20ac"},
        {"null format", format(static_cast<const wchar_t*>(nullptr)), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.result);
    }

    const std::wstring longText(3000, L'q');
    ZtUWideStringBuffer buffer;
    // 3000 characters plus two brackets: the result must grow to fit, and the returned count is
    // the full 3002.
    EXPECT_EQ(3002, buffer.Format(L"<%s>", longText.c_str()));
    EXPECT_EQ(L"<" + longText + L">", std::wstring(buffer.GetString()));
}

TEST(ZtUStringTest, WideBufferAssignment)
{
    ZtUWideStringBuffer buffer;
    EXPECT_STREQ(L"", buffer.GetString());
    buffer = L"keyword";
    EXPECT_STREQ(L"keyword", buffer.GetString());
    buffer = ZtUWideString(L"other");
    EXPECT_STREQ(L"other", buffer.GetString());
    buffer.Append(L"s");
    EXPECT_STREQ(L"others", buffer.GetString());
    // Assigning null empties the buffer, which held "others" until now.
    buffer = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(1, buffer.IsEmpty());
}

// ---------------------------------------------------------------------------
// Pointer vector

TEST(ZtUVoidPtrVectorTest, PushEraseIterateCopy)
{
    int a = 0, b = 0, c = 0;
    ZtUVoidPtrVector v;
    EXPECT_EQ(v.Begin(), v.End());
    v.PushBack(&a);
    v.PushBack(&b);
    // Null is an ordinary element: it takes a slot, counts in Size and can be found by Find.
    v.PushBack(nullptr);
    v.PushBack(&c);
    ASSERT_EQ(4, v.Size());

    std::vector<void*> seen(v.Begin(), v.End());
    EXPECT_EQ((std::vector<void*>{&a, &b, nullptr, &c}), seen);
    EXPECT_EQ(1, v.Find(&b));
    EXPECT_EQ(2, v.Find(nullptr));
    // Find returns an index, or -1 for a pointer that was never added.
    EXPECT_EQ(-1, v.Find(&seen));

    // Taken before the erasures, so the checks at the end show that the copy has its own storage.
    const ZtUVoidPtrVector copy = v;

    // Erase returns the position of the element that moved into the gap. Removing &b leaves &a,
    // null, &c, so next points at the null.
    ZtUVoidPtrVector::Iterator next = v.Erase(v.Begin() + 1);
    ASSERT_EQ(3, v.Size());
    EXPECT_EQ(nullptr, *next);
    EXPECT_EQ(v.End(), v.Erase(v.End()));  // nothing to erase there
    // Indexes outside the range, above or below, are ignored and the size stays 3.
    v.Erase(5);
    v.Erase(-1);
    EXPECT_EQ(3, v.Size());
    v.Erase(0);
    EXPECT_EQ(nullptr, v[0]);
    EXPECT_EQ(&c, v[1]);
    // Get returns null for an index past the end, which looks the same as a stored null; compare
    // with Size to tell them apart.
    EXPECT_EQ(nullptr, v.Get(2));  // past the end

    EXPECT_EQ(4, copy.Size());
    EXPECT_EQ(&b, copy[1]);
    EXPECT_TRUE(copy != v);
}

// ---------------------------------------------------------------------------
// Memory

TEST(ZtUMemoryTest, AllocatesUsableBlocksAndServesContainers)
{
    // A request for zero bytes still yields a non-null pointer, which has to be given back like
    // any other. Dealloc also accepts null.
    void* zero = ZtUMemory::Alloc(0);
    EXPECT_NE(nullptr, zero);
    ZtUMemory::Dealloc(zero);
    ZtUMemory::Dealloc(nullptr);

    char* block = static_cast<char*>(ZtUMemory::Alloc(64));
    ASSERT_NE(nullptr, block);
    std::memset(block, 0x5A, 64);
    ZtUMemory::Dealloc(block);

    // The vector grows as it is filled, so the allocator has to serve repeated allocations and
    // releases. The last value is 999 * 0.5 = 499.5.
    std::vector<double, ZtUAllocator<double>> values;
    for (int i = 0; i < 1000; ++i) values.push_back(i * 0.5);
    EXPECT_EQ(499.5, values.back());
}

}  // namespace
