// What the XML records allocate: the keyword tables nothing at all, a whole
// viewpoint written and read back a handful of blocks, none of them per
// attribute or per keyword row. This executable counts every allocation
// through the global operator new (the XML parser's own document memory
// comes from malloc and is not counted).
#include <gtest/gtest.h>

#include <cstdint>

#include "counting_alloc.h"
#include "records_fixtures.h"
#include "ztnav/ZtNvXMLEnumTable.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using records::VP;

// The allocations made by `run`.
template <class F>
std::uint64_t Allocations(F run)
{
    const std::uint64_t start = ztalloc::Count();
    run();
    return ztalloc::Count() - start;
}

// Builds the table of T from the format's rows and writes `value` through
// it.
template <class T>
void BuildAndWrite(ZtUXMLDOMStream* out, const wchar_t* attribute, T value)
{
    ZtNvXMLEnumTable<T> table;
    ZtNvXMLFillKeywords(&table);
    EXPECT_TRUE(table.SerialiseXML(out, attribute, &value, value));
}

// Builds the table of T and reads `attribute` through it into `value`.
template <class T>
void BuildAndRead(ZtUXMLDOMStream* in, const wchar_t* attribute, T* value)
{
    ZtNvXMLEnumTable<T> table;
    ZtNvXMLFillKeywords(&table);
    EXPECT_TRUE(table.SerialiseXML(in, attribute, value, *value));
}

TEST(RecordsAllocations, KeywordTablesAllocateNothingToBuildCopyOrTransfer)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ASSERT_TRUE(out.BeginElement(L"e", 0));
    EXPECT_EQ(Allocations([&] {
                  BuildAndWrite(&out, L"projection", ZtNvCamera::PROJECTION_ORTHO);
                  BuildAndWrite(&out, L"camera_mode", ZtNvViewer::CAMERA_MODE_THIRD);
                  BuildAndWrite(&out, L"paradigm", ZtNvTool::PARADIGM_ZOOMBOX);
                  BuildAndWrite(&out, L"tool", ZtNvTool::TOOL_HELMDIAL_MINI_FULL_NAVIGATION);
                  BuildAndWrite(&out, L"render", VP::RENDER_STYLE_HIDDENLINE);
                  BuildAndWrite(&out, L"lighting", VP::LIGHTING_FULL);
                  ZtNvXMLEnumTable<VP::Lighting> table;
                  ZtNvXMLFillKeywords(&table);
                  const ZtNvXMLEnumTable<VP::Lighting> copy(table);
                  EXPECT_EQ(copy.GetCount(), 4);
              }),
              0u);
    out.EndElement(L"e");

    ZtUString text;
    ASSERT_TRUE(out.SaveToString(&text));
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.GetString(), text.GetLength()));
    ASSERT_TRUE(in.BeginElement(L"e", 0));
    ZtNvCamera::Projection projection = ZtNvCamera::PROJECTION_PERSP;
    ZtNvViewer::CameraMode mode = ZtNvViewer::CAMERA_MODE_FIRST;
    ZtNvTool::DriverParadigm paradigm = ZtNvTool::PARADIGM_FIXED;
    ZtNvTool::Tool tool = ZtNvTool::TOOL_NONE;
    VP::RenderStyle render = VP::RENDER_STYLE_TEXTURED;
    VP::Lighting lighting = VP::LIGHTING_NONE;
    EXPECT_EQ(Allocations([&] {
                  BuildAndRead(&in, L"projection", &projection);
                  BuildAndRead(&in, L"camera_mode", &mode);
                  BuildAndRead(&in, L"paradigm", &paradigm);
                  BuildAndRead(&in, L"tool", &tool);
                  BuildAndRead(&in, L"render", &render);
                  BuildAndRead(&in, L"lighting", &lighting);
              }),
              0u);
    EXPECT_EQ(projection, ZtNvCamera::PROJECTION_ORTHO);
    EXPECT_EQ(mode, ZtNvViewer::CAMERA_MODE_THIRD);
    EXPECT_EQ(paradigm, ZtNvTool::PARADIGM_ZOOMBOX);
    EXPECT_EQ(tool, ZtNvTool::TOOL_HELMDIAL_MINI_FULL_NAVIGATION);
    EXPECT_EQ(render, VP::RENDER_STYLE_HIDDENLINE);
    EXPECT_EQ(lighting, VP::LIGHTING_FULL);
}

// A full viewpoint written to text and read back, as a host saves and
// restores a bookmark, phase by phase. Before the tables held their rows in
// place the same round trip made 420 allocations.
TEST(RecordsAllocations, XmlViewPointRoundTripStaysWithinItsBound)
{
    VP source = records::MakeFullViewPoint();
    VP target;
    ZtUString text;
    // The first save sizes the text; later saves reuse it.
    {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        source.SerialiseXML(&out);
        ASSERT_TRUE(out.SaveToString(&text));
    }

    const std::uint64_t start = ztalloc::Count();
    std::uint64_t mark = start;
    // The allocations since the last call.
    auto phase = [&] {
        const std::uint64_t n = ztalloc::Count() - mark;
        mark = ztalloc::Count();
        return n;
    };
    std::uint64_t streams = 0;
    std::uint64_t writing = 0;
    std::uint64_t saving = 0;
    std::uint64_t loading = 0;
    std::uint64_t reading = 0;
    {
        ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
        streams += phase();
        source.SerialiseXML(&out);
        writing = phase();
        out.SaveToString(&text);
        saving = phase();
    }
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    streams += phase();
    in.LoadFromString(text.GetString(), text.GetLength());
    loading = phase();
    target.SerialiseXML(&in);
    reading = phase();
    const std::uint64_t whole = ztalloc::Count() - start;
    records::ExpectSameViewPoint(target, source);

    // Every attribute, element and keyword is transferred without an
    // allocation of its own.
    EXPECT_EQ(writing, 0u);
    EXPECT_EQ(saving, 0u);
    EXPECT_EQ(loading, 0u);
    // Reading formats the table's message for the absent legacy "paradigm"
    // attribute: the translated format and the message.
    EXPECT_LE(reading, 2u);
    // Each stream: its state and the room for its open levels.
    EXPECT_LE(streams, 5u);
    EXPECT_LE(whole, 7u);
}

}  // namespace
