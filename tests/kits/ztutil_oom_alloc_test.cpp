// Memory exhaustion in the utility kit: every allocation of a scenario over
// the strings, the XML document stream and the binary streams is refused
// in turn (k = 1, 2, ... until a run no longer reaches the k-th). No
// exception may leave a call, and a call that met the refusal either gives
// the result it gives with memory or posts an error and leaves its objects
// as documented: a string as it was (empty when being constructed), a
// transfer not done, the levels of the XML stream still paired, a binary
// stream's error recorded with the data still read in step.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "counting_alloc.h"
#include "failure_steps.h"
#include "posted_errors.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using ztnav_test::FailureSteps;
using ztnav_test::PostedErrors;

// Longer than any inline buffer of the strings and the XML stream, so that
// every conversion and copy of them allocates.
const std::string kNarrow = std::string(300, 'n') + "\xC3\xA9";
const std::wstring kWide = std::wstring(200, L'w') + L"\u00e9\U0001D11E";
const std::wstring kLongName = std::wstring(150, L'e');
constexpr int kDepth = 12;       // beyond the levels the stream reserves
constexpr int kAttributes = 40;  // beyond the pairwise check of repeats

// What the scenario writes, prepared with memory.
struct Inputs
{
    ZtUString narrow{kNarrow.c_str()};
    ZtUWideString wide{kWide.c_str()};
    ZtUWideStringBuffer wideBuffer{kWide.c_str()};
};

const wchar_t* LevelName(int i) { return i == kDepth / 2 ? kLongName.c_str() : L"level"; }

std::wstring AttributeName(int i) { return L"a" + std::to_wstring(i); }

// Attribute names of the wide element, made before any failure is armed.
const std::vector<std::wstring>& AttributeNames()
{
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> n;
        for (int i = 0; i < kAttributes; ++i) n.push_back(AttributeName(i));
        return n;
    }();
    return names;
}

// The document: a chain of kDepth elements (one with a long name) holding
// values of every kind, an element with many attributes, and an attribute
// of the root written after the chain is left.
void WriteDocument(ZtUXMLDOMStream* out, Inputs* in)
{
    for (int i = 0; i < kDepth; ++i) out->BeginElement(LevelName(i), 1);
    double d = 0.1;
    int b = 1;
    double longAttribute = 3.5;
    out->SerialiseDouble(L"d", &d);
    out->SerialiseBool(L"b", &b);
    out->SerialiseDouble(kLongName.c_str(), &longAttribute);
    out->SerialiseString(L"narrow", &in->narrow);
    out->SerialiseString(L"wide", &in->wideBuffer);
    out->WriteString(L"keyword", L"navigator_walk");
    for (int i = 0; i < kDepth; ++i) out->EndElement(L"level");
    out->BeginElement(L"many", 1);
    for (int i = 0; i < kAttributes; ++i) {
        double v = i;
        out->SerialiseDouble(AttributeNames()[i].c_str(), &v);
    }
    out->EndElement(L"many");
    double end = 1.0;
    out->SerialiseDouble(L"end", &end);
}

// What reading the document gives; the initial values stand for "not read".
struct ReadBack
{
    bool loaded = false;
    int opened = 0;
    double d = -1.0;
    int b = -1;
    double longAttribute = -1.0;
    ZtUString narrow;
    ZtUWideStringBuffer wide;
    int keyword = -2;
    int many = 0;
    double end = -1.0;
};

void ReadDocument(ZtUXMLDOMStream* in, ReadBack* r)
{
    for (int i = 0; i < kDepth; ++i) r->opened += in->BeginElement(LevelName(i), 1) ? 1 : 0;
    in->SerialiseDouble(L"d", &r->d);
    in->SerialiseBool(L"b", &r->b);
    in->SerialiseDouble(kLongName.c_str(), &r->longAttribute);
    in->SerialiseString(L"narrow", &r->narrow);
    in->SerialiseString(L"wide", &r->wide);
    const wchar_t* const keywords[] = {L"navigator_fly", L"navigator_walk"};
    in->MatchString(L"keyword", keywords, 2, &r->keyword);
    for (int i = 0; i < kDepth; ++i) in->EndElement(L"level");
    if (in->BeginElement(L"many", 1)) {
        for (int i = 0; i < kAttributes; ++i) {
            double v = -1.0;
            r->many += in->SerialiseDouble(AttributeNames()[i].c_str(), &v) && v == i ? 1 : 0;
        }
    }
    in->EndElement(L"many");
    in->SerialiseDouble(L"end", &r->end);
}

bool SameReadBack(const ReadBack& a, const ReadBack& b)
{
    return a.loaded == b.loaded && a.opened == b.opened && a.d == b.d && a.b == b.b &&
           a.longAttribute == b.longAttribute && a.narrow == b.narrow && a.wide == b.wide &&
           a.keyword == b.keyword && a.many == b.many && a.end == b.end;
}

// Each value of `got` is the one read with memory or the one it started
// with.
void ExpectEachValueReadOrKept(const ReadBack& got, const ReadBack& full)
{
    const ReadBack none;
    EXPECT_TRUE(got.d == full.d || got.d == none.d);
    EXPECT_TRUE(got.b == full.b || got.b == none.b);
    EXPECT_TRUE(got.longAttribute == full.longAttribute || got.longAttribute == none.longAttribute);
    EXPECT_TRUE(got.narrow == full.narrow || got.narrow.IsEmpty());
    EXPECT_TRUE(got.wide == full.wide || got.wide.IsEmpty());
    EXPECT_TRUE(got.keyword == full.keyword || got.keyword == none.keyword);
    EXPECT_TRUE(got.many == full.many || got.many < full.many);
}

// The binary data: a float, a long string, a float after it.
void WriteBinary(ZtUMemoryWriteStream* out, ZtUString text)
{
    out->WriteFloat(0.5);
    out->WriteString(std::move(text));
    out->WriteFloat(2.5);
}

// The outcomes of one run.
struct Outcomes
{
    // Strings
    std::optional<ZtUString> copied;
    ZtUString assigned{"previous"};
    ZtUString assignedText{"previous"};
    ZtUString appended{"head"};
    std::optional<ZtUString> fromText;
    std::optional<ZtUWideString> wideCopied;
    ZtUWideStringBuffer bufferAssigned{L"previous"};
    ZtUWideStringBuffer bufferFromWide{L"previous"};
    ZtUWideStringBuffer bufferAppended{L"head"};
    ZtUWideStringBuffer formatted{L"previous"};
    int formattedLength = 0;
    // XML
    bool saved = false;
    ZtUString text;
    ReadBack read;
    // Binary
    ZtUMemoryWriteStream binaryOut{7};
    ZtUMemoryWriteStream binaryCopyOut{7};
    ZtUString readText{"previous"};
    double before = 0.0;
    double after = 0.0;
    ZtUStream::ErrorId readError = ZtUStream::ERROR_NONE;
    size_t readPosition = 0;
};

// Step numbers, in the order Scenario runs them.
enum StepId
{
    STEP_COPY,
    STEP_ASSIGN,
    STEP_ASSIGN_TEXT,
    STEP_APPEND,
    STEP_FROM_TEXT,
    STEP_WIDE_COPY,
    STEP_BUFFER_ASSIGN,
    STEP_BUFFER_FROM_WIDE,
    STEP_BUFFER_APPEND,
    STEP_FORMAT,
    STEP_XML_WRITE,
    STEP_XML_READ,
    STEP_BINARY_WRITE,
    STEP_BINARY_WRITE_COPY,
    STEP_BINARY_READ,
    STEP_COUNT
};

void Scenario(Outcomes* r, Inputs* in, const std::string& document,
              const std::vector<unsigned char>& binary, ZtUString* moved, FailureSteps* steps)
{
    steps->Run([&] { r->copied.emplace(in->narrow); });
    steps->Run([&] { r->assigned = in->narrow; });
    steps->Run([&] { r->assignedText = kNarrow.c_str(); });
    steps->Run([&] { r->appended.Append(kNarrow.data(), kNarrow.size()); });
    steps->Run([&] { r->fromText.emplace(kNarrow.c_str()); });
    steps->Run([&] { r->wideCopied.emplace(in->wide); });
    steps->Run([&] { r->bufferAssigned = in->wideBuffer; });
    steps->Run([&] { r->bufferFromWide = in->wide; });
    steps->Run([&] { r->bufferAppended.Append(kWide.c_str()); });
    steps->Run([&] { r->formattedLength = r->formatted.Format(L"<%s>", kWide.c_str()); });
    steps->Run([&] {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        WriteDocument(&out, in);
        r->saved = out.SaveToString(&r->text);
    });
    steps->Run([&] {
        ZtUXMLDOMStream reading(ZtUXMLDOMStream::MODE_READ);
        r->read.loaded = reading.LoadFromString(document.data(), document.size());
        ReadDocument(&reading, &r->read);
    });
    // The string moved in allocates nothing: only the stream's growth can
    // fail. Passed by value, the copy may fail as well.
    steps->Run([&] { WriteBinary(&r->binaryOut, std::move(*moved)); });
    steps->Run([&] { WriteBinary(&r->binaryCopyOut, in->narrow); });
    steps->Run([&] {
        ZtUMemoryReadStream reading(binary.data(), binary.size(), 7);
        r->before = reading.ReadFloat();
        reading.ReadString(&r->readText);
        r->after = reading.ReadFloat();
        r->readError = reading.GetError();
        r->readPosition = reading.GetPosition();
    });
}

std::vector<unsigned char> BytesOf(const ZtUMemoryWriteStream& s)
{
    return std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetSize());
}

TEST(KitMemoryExhaustion, EveryRefusedAllocationIsSurvivedAndReported)
{
    // The outcomes with memory.
    Inputs inputs;
    Outcomes full;
    std::string document;
    std::vector<unsigned char> binary;
    {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        WriteDocument(&out, &inputs);
        ZtUString text;
        ASSERT_TRUE(out.SaveToString(&text));
        document.assign(text.GetString(), text.GetLength());
        ZtUMemoryWriteStream bytes(7);
        WriteBinary(&bytes, inputs.narrow);
        binary = BytesOf(bytes);
        PostedErrors posted;
        FailureSteps steps(&posted);
        ZtUString moved(inputs.narrow);
        Scenario(&full, &inputs, document, binary, &moved, &steps);
        ASSERT_EQ(steps.Count(), STEP_COUNT);
        ASSERT_EQ(posted.Count(), 0);
        ASSERT_TRUE(full.saved);
        ASSERT_EQ(std::string(full.text.GetString()), document);
        ASSERT_EQ(full.read.opened, kDepth);
        ASSERT_EQ(full.read.many, kAttributes);
        ASSERT_EQ(full.read.keyword, 1);
        ASSERT_EQ(full.formattedLength, static_cast<int>(kWide.size()) + 2);
        ASSERT_TRUE(full.readText == inputs.narrow);
    }

    std::uint64_t runs = 0;
    for (std::uint64_t k = 1;; ++k) {
        Outcomes r;
        ZtUString moved(inputs.narrow);
        PostedErrors posted;
        FailureSteps steps(&posted);
        {
            ztalloc::Failure failure(k);
            Scenario(&r, &inputs, document, binary, &moved, &steps);
            failure.Stop();
            if (!failure.Happened()) break;
        }
        ++runs;
        SCOPED_TRACE(testing::Message() << "allocation " << k << " refused");
        ASSERT_EQ(steps.Count(), STEP_COUNT);
        for (int i = 0; i < STEP_COUNT; ++i) {
            EXPECT_FALSE(steps[i].escaped) << "step " << i;
            // Errors are posted only where memory ran out.
            if (!steps[i].refused) {
                EXPECT_EQ(steps[i].errors, 0) << "step " << i;
            }
        }
        // Each outcome is the one with memory, or a posted error and the
        // documented state.
        auto same = [&](int step, bool same, bool documented) {
            EXPECT_TRUE(same || (steps[step].refused && steps[step].errors > 0 && documented))
                << "step " << step;
        };
        ASSERT_TRUE(r.copied && r.fromText && r.wideCopied);
        same(STEP_COPY, *r.copied == inputs.narrow, r.copied->IsEmpty());
        same(STEP_ASSIGN, r.assigned == inputs.narrow, r.assigned == "previous");
        same(STEP_ASSIGN_TEXT, r.assignedText == kNarrow.c_str(), r.assignedText == "previous");
        same(STEP_APPEND, r.appended == full.appended, r.appended == "head");
        same(STEP_FROM_TEXT, *r.fromText == kNarrow.c_str(), r.fromText->IsEmpty());
        same(STEP_WIDE_COPY, *r.wideCopied == inputs.wide, r.wideCopied->IsEmpty());
        same(STEP_BUFFER_ASSIGN, r.bufferAssigned == inputs.wideBuffer,
             r.bufferAssigned == ZtUWideStringBuffer(L"previous"));
        same(STEP_BUFFER_FROM_WIDE, r.bufferFromWide == inputs.wideBuffer,
             r.bufferFromWide == ZtUWideStringBuffer(L"previous"));
        same(STEP_BUFFER_APPEND, r.bufferAppended == full.bufferAppended,
             r.bufferAppended == ZtUWideStringBuffer(L"head"));
        same(STEP_FORMAT,
             r.formattedLength == full.formattedLength && r.formatted == full.formatted,
             r.formattedLength == -1 && r.formatted.IsEmpty());

        // XML writing: the same text, or a failed save with an empty text,
        // or a text that still loads with the root's own attribute at the
        // root (the levels stayed paired).
        const std::string text(r.text.GetString(), r.text.GetLength());
        bool documented = !r.saved && text.empty();
        if (r.saved) {
            ZtUXMLDOMStream check(ZtUXMLDOMStream::MODE_READ);
            ReadBack back;
            back.loaded = check.LoadFromString(text.data(), text.size());
            ReadDocument(&check, &back);
            documented = back.loaded && back.end == 1.0;
            ExpectEachValueReadOrKept(back, full.read);
        }
        same(STEP_XML_WRITE, r.saved && text == document, documented);

        // XML reading: the same values, or each value read or kept, with
        // the root's attribute found after the chain whenever the document
        // loaded.
        ExpectEachValueReadOrKept(r.read, full.read);
        same(STEP_XML_READ, SameReadBack(r.read, full.read), !r.read.loaded || r.read.end == 1.0);

        // Binary writing: the same bytes, or the error recorded; a copy
        // that failed writes an empty string in step.
        same(STEP_BINARY_WRITE,
             r.binaryOut.GetError() == ZtUStream::ERROR_NONE && BytesOf(r.binaryOut) == binary,
             r.binaryOut.GetError() == ZtUStream::ERROR_BAD_VALUE);
        same(STEP_BINARY_WRITE_COPY,
             r.binaryCopyOut.GetError() == ZtUStream::ERROR_NONE &&
                 BytesOf(r.binaryCopyOut) == binary,
             r.binaryCopyOut.GetError() == ZtUStream::ERROR_BAD_VALUE ||
                 r.binaryCopyOut.GetSize() == binary.size() - kNarrow.size());

        // Binary reading: the string read whole, or the error recorded with
        // an empty text and the float after it still read in step.
        EXPECT_EQ(r.before, 0.5);
        EXPECT_EQ(r.after, 2.5);
        EXPECT_EQ(r.readPosition, binary.size());
        same(STEP_BINARY_READ, r.readError == ZtUStream::ERROR_NONE && r.readText == inputs.narrow,
             r.readError == ZtUStream::ERROR_BAD_VALUE && r.readText.IsEmpty());
    }
    // Every step allocates at least once, so the loop refused one of each.
    EXPECT_GE(runs, static_cast<std::uint64_t>(STEP_COUNT));
}

// A stream whose own state cannot be allocated keeps its direction and
// pairs nothing; it loads and saves nothing.
TEST(KitMemoryExhaustion, AStreamWithoutMemoryIsEmptyAndSaysSo)
{
    PostedErrors posted;
    for (const auto mode : {ZtUXMLDOMStream::MODE_WRITE, ZtUXMLDOMStream::MODE_READ}) {
        std::optional<ZtUXMLDOMStream> stream;
        {
            ztalloc::Failure failure(1, true);
            stream.emplace(mode);
        }
        EXPECT_EQ(stream->IsWriting(), mode == ZtUXMLDOMStream::MODE_WRITE ? 1 : 0);
        EXPECT_EQ(stream->GetVersion(), ZtUQXFileVersion::FILE_VERSION_UNKNOWN);
        EXPECT_FALSE(stream->LoadFromString("<ztnav/>", 8));
        EXPECT_FALSE(stream->BeginElement(L"e", 1));
        EXPECT_FALSE(stream->EndElement(L"e"));
        double d = 4.0;
        EXPECT_FALSE(stream->SerialiseDouble(L"d", &d));
        EXPECT_EQ(d, 4.0);
        ZtUString text("junk");
        EXPECT_FALSE(stream->SaveToString(&text));
        EXPECT_TRUE(text.IsEmpty());
    }
    EXPECT_EQ(posted.Errors(), 2);
}

}  // namespace
