// What a host learns from a read: ReadXML's result for each way an XML read
// can go, the current binary record version, and the example of
// docs/formats.md that reads into a scratch viewpoint and keeps it only on
// success (compiled here, and compared with the page's copy).
#include <cstddef>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records_fixtures.h"
#include "ztnav/ztnav.h"

namespace {

using records::MakeFullViewPoint;
using records::VP;

// ---- docs/formats.md, "Reading into a scratch viewpoint": begin
// Restores the view saved in the XML file at `path`. The navigator's view
// stays as it is unless the file holds a viewpoint that was read whole.
bool RestoreView(ZtNvNavigator* nav, const char* path)
{
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    in.LoadFromFile(path);  // if this fails, ReadXML gives READ_NO_DOCUMENT
    ZtNvViewPoint scratch;
    if (scratch.ReadXML(&in) != ZtNvViewPoint::READ_OK) return false;
    nav->SetViewPoint(scratch);
    return true;
}

// The same for a contents record that WriteContents wrote at
// RECORD_VERSION_CURRENT: any stream error means the record was not whole.
bool RestoreView(ZtNvNavigator* nav, const void* data, size_t size)
{
    ZtUMemoryReadStream in(data, size, ZtNvViewPoint::RECORD_VERSION_CURRENT);
    ZtNvViewPoint scratch;
    ZtNvViewPoint::ReadContents(&in, &scratch);
    if (in.GetError() != ZtUStream::ERROR_NONE) return false;
    nav->SetViewPoint(scratch);
    return true;
}
// ---- docs/formats.md, "Reading into a scratch viewpoint": end

std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<ztnav version=\"100\">" + body + "</ztnav>";
}

// A viewpoint whose focal distance, linear speed and world-up vector the
// reads below may change.
VP StartingView()
{
    VP vp;
    vp.SetFocalDistance(3.0);
    vp.SetLinearSpeed(0.5);
    vp.SetWorldUpVector(ZtLUnitVec3f(0.0, 0.0, 1.0));
    return vp;
}

struct ReadCase
{
    const char* name;
    const char* body;  // inside the root; null: no load at all
    VP::ReadResult result;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const ReadCase kReadCases[] = {
    {"whole",
     "<viewpoint tool=\"navigator_walk\" focal=\"2.5\"><up x=\"0\" y=\"1\" z=\"0\"/>"
     "</viewpoint>",
     VP::READ_OK},
    {"emptyElement", "<viewpoint/>", VP::READ_OK},
    {"infinityIsANumber", "<viewpoint focal=\"inf\"/>", VP::READ_OK},
    {"oldParadigm", "<viewpoint paradigm=\"walk\"/>", VP::READ_OK},
    {"unparsableFocal", "<viewpoint focal=\"far\" linear=\"2\"/>", VP::READ_VALUES_REJECTED},
    {"focalBeyondDoubles", "<viewpoint focal=\"1e999\"/>", VP::READ_VALUES_REJECTED},
    {"unknownTool", "<viewpoint tool=\"navigator_teleport\" focal=\"1\"/>",
     VP::READ_VALUES_REJECTED},
    {"unknownParadigmBesideTool", "<viewpoint tool=\"navigator_fly\" paradigm=\"hover\"/>",
     VP::READ_VALUES_REJECTED},
    {"unknownLighting", "<viewpoint lighting=\"candles\"/>", VP::READ_VALUES_REJECTED},
    {"cameraNear", "<viewpoint><camera near=\"close\"/></viewpoint>", VP::READ_VALUES_REJECTED},
    {"cameraProjection", "<viewpoint><camera projection=\"fisheye\"/></viewpoint>",
     VP::READ_VALUES_REJECTED},
    {"cameraRotation", "<viewpoint><camera><rotation w=\"one\"/></camera></viewpoint>",
     VP::READ_VALUES_REJECTED},
    {"upVector", "<viewpoint><up x=\"0\" y=\"up\" z=\"0\"/></viewpoint>", VP::READ_VALUES_REJECTED},
    {"tiltLimit", "<viewpoint><tilt min=\"-1\" max=\"high\"/></viewpoint>",
     VP::READ_VALUES_REJECTED},
    {"primitivesFlag", "<viewpoint><primitives lines=\"perhaps\"/></viewpoint>",
     VP::READ_VALUES_REJECTED},
    {"viewerSwitch", "<viewpoint><viewer gravity=\"on\"/></viewpoint>", VP::READ_VALUES_REJECTED},
    {"viewerCameraMode", "<viewpoint><viewer camera_mode=\"second\"/></viewpoint>",
     VP::READ_VALUES_REJECTED},
    {"badValueOutsideTheElement", "<other focal=\"far\"/><viewpoint focal=\"1\"/>", VP::READ_OK},
    {"noViewpoint", "<view focal=\"1\"/>", VP::READ_NO_VIEWPOINT},
    {"nestedTooDeep", "<saved><viewpoint focal=\"1\"/></saved>", VP::READ_NO_VIEWPOINT},
    {"malformed", "<viewpoint focal=\"1\">", VP::READ_NO_DOCUMENT},
    {"nothingLoaded", nullptr, VP::READ_NO_DOCUMENT},
};

class ReadXMLResult : public ::testing::TestWithParam<ReadCase>
{
};

// The result of each read, and the viewpoint it leaves: the same as
// SerialiseXML leaves on the same document, and untouched unless an element
// was read.
TEST_P(ReadXMLResult, ResultAndViewpoint)
{
    const ReadCase& c = GetParam();
    const std::string text = c.body ? Document(c.body) : std::string();
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ZtUXMLDOMStream reference(ZtUXMLDOMStream::MODE_READ);
    if (c.body) {
        in.LoadFromString(text.data(), text.size());
        reference.LoadFromString(text.data(), text.size());
    }
    VP read = StartingView();
    VP serialised = StartingView();

    EXPECT_EQ(read.ReadXML(&in), c.result);
    serialised.SerialiseXML(&reference);
    EXPECT_TRUE(read == serialised);
    const bool elementRead = c.result == VP::READ_OK || c.result == VP::READ_VALUES_REJECTED;
    if (!elementRead) {
        EXPECT_TRUE(read == StartingView());
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ReadXMLResult, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.name);
                         });

// What a rejected value leaves: the values that could be taken are taken,
// an unknown tool is no tool, and a bad number keeps the value held.
TEST(ReadXMLResult, RejectedReadKeepsWhatItTook)
{
    const std::string text =
        Document("<viewpoint tool=\"navigator_teleport\" focal=\"far\" linear=\"2\"/>");
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
    VP vp = StartingView();
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
    EXPECT_EQ(vp.ReadXML(&in), VP::READ_VALUES_REJECTED);
    EXPECT_EQ(vp.GetTool(), ZtNvTool::TOOL_NONE);
    EXPECT_EQ(vp.GetFocalDistance(), 3.0);
    EXPECT_EQ(vp.GetLinearSpeed(), 2.0);
}

// Each call opens the next element; a stream that does not read changes
// nothing and writes nothing.
TEST(ReadXMLResult, SuccessiveElementsAndStreamsThatDoNotRead)
{
    const std::string text =
        Document("<viewpoint focal=\"1\"/><viewpoint focal=\"x\"/><viewpoint focal=\"3\"/>");
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
    VP vp;
    EXPECT_EQ(vp.ReadXML(&in), VP::READ_OK);
    EXPECT_EQ(vp.GetFocalDistance(), 1.0);
    EXPECT_EQ(vp.ReadXML(&in), VP::READ_VALUES_REJECTED);
    EXPECT_EQ(vp.ReadXML(&in), VP::READ_OK);
    EXPECT_EQ(vp.GetFocalDistance(), 3.0);
    EXPECT_EQ(vp.ReadXML(&in), VP::READ_NO_VIEWPOINT);

    VP full = MakeFullViewPoint();
    EXPECT_EQ(full.ReadXML(nullptr), VP::READ_NOT_READING);
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ZtUString before;
    ASSERT_TRUE(out.SaveToString(&before));
    EXPECT_EQ(full.ReadXML(&out), VP::READ_NOT_READING);
    ZtUString after;
    ASSERT_TRUE(out.SaveToString(&after));
    EXPECT_EQ(std::string(after.GetString()), std::string(before.GetString()));
    EXPECT_TRUE(full == MakeFullViewPoint());
}

// A viewpoint written by SerialiseXML reads back whole.
TEST(ReadXMLResult, WrittenViewpointReadsBackWhole)
{
    VP written = MakeFullViewPoint();
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    written.SerialiseXML(&out);
    ZtUString text;
    ASSERT_TRUE(out.SaveToString(&text));
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.GetString(), text.GetLength()));
    VP read;
    EXPECT_EQ(read.ReadXML(&in), VP::READ_OK);
    EXPECT_TRUE(read == written);
}

// ---------------------------------------------------------------------------
// The current record version
// ---------------------------------------------------------------------------

std::vector<unsigned char> Contents(const VP& vp, int version)
{
    ZtUMemoryWriteStream out(version);
    VP::WriteContents(&out, vp);
    EXPECT_EQ(out.GetError(), ZtUStream::ERROR_NONE);
    const unsigned char* bytes = static_cast<const unsigned char*>(out.GetData());
    return std::vector<unsigned char>(bytes, bytes + out.GetSize());
}

// The current version carries every part and every tool as it is, and no
// later version writes anything else: it is the newest layout.
TEST(RecordVersion, CurrentIsTheNewestLayout)
{
    VP vp = MakeFullViewPoint();
    vp.SetTool(ZtNvTool::TOOL_VANTIX_ORBIT);  // below 120 a paradigm: no tool
    const std::vector<unsigned char> current = Contents(vp, VP::RECORD_VERSION_CURRENT);
    EXPECT_EQ(Contents(vp, VP::RECORD_VERSION_CURRENT + 1), current);
    EXPECT_EQ(Contents(vp, VP::RECORD_VERSION_CURRENT + 1000), current);

    ZtUMemoryReadStream in(current.data(), current.size(), VP::RECORD_VERSION_CURRENT);
    VP read;
    VP::ReadContents(&in, &read);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    EXPECT_EQ(in.GetPosition(), current.size());
    EXPECT_EQ(read.GetParts(), static_cast<unsigned int>(VP::PART_ALL));
    EXPECT_TRUE(read == vp);
}

// ---------------------------------------------------------------------------
// The example of docs/formats.md
// ---------------------------------------------------------------------------

class ScratchReadExample : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZtNvNavigator::Initialise();
        nav = new ZtNvNavigator();
        nav->SetAndCalcDefault(ZtLBox3f(-1, -1, -1, 1, 1, 1));
        nav->SetTool(ZtNvTool::TOOL_NAVIGATOR_EXAMINE);
        nav->ViewAll();
    }
    void TearDown() override
    {
        delete nav;
        ZtNvNavigator::Terminate();
    }

    std::string WriteFile(const char* name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "records_read_result_" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ZtNvNavigator* nav = nullptr;
};

TEST_F(ScratchReadExample, XMLViewKeptOnlyWhenReadWhole)
{
    const ZtNvViewPoint before = nav->GetViewPoint();
    const std::string bad[] = {
        WriteFile("malformed.xml", Document("<viewpoint focal=\"2\">")),
        WriteFile("rejected.xml", Document("<viewpoint tool=\"navigator_teleport\" focal=\"2\"/>")),
        WriteFile("none.xml", Document("<saved/>")),
        ::testing::TempDir() + "records_read_result_missing.xml",
    };
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(RestoreView(nav, path.c_str()));
        EXPECT_TRUE(nav->GetViewPoint() == before);
    }

    const std::string good =
        WriteFile("good.xml", Document("<viewpoint tool=\"navigator_walk\" focal=\"2\"/>"));
    EXPECT_TRUE(RestoreView(nav, good.c_str()));
    EXPECT_EQ(nav->GetTool(), ZtNvTool::TOOL_NAVIGATOR_WALK);
    EXPECT_EQ(nav->GetViewPoint().GetFocalDistance(), 2.0);
}

TEST_F(ScratchReadExample, BinaryViewKeptOnlyWhenReadWhole)
{
    VP saved = nav->GetViewPoint();
    saved.SetFocalDistance(0.75);
    saved.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    const std::vector<unsigned char> record = Contents(saved, VP::RECORD_VERSION_CURRENT);
    const ZtNvViewPoint before = nav->GetViewPoint();

    EXPECT_FALSE(RestoreView(nav, record.data(), record.size() - 1));
    EXPECT_TRUE(nav->GetViewPoint() == before);
    EXPECT_FALSE(RestoreView(nav, record.data(), 0));
    EXPECT_TRUE(nav->GetViewPoint() == before);

    EXPECT_TRUE(RestoreView(nav, record.data(), record.size()));
    EXPECT_EQ(nav->GetTool(), ZtNvTool::TOOL_NAVIGATOR_FLY);
    EXPECT_EQ(nav->GetViewPoint().GetFocalDistance(), 0.75);
}

// The page shows the code above word for word, so what it shows compiles.
TEST(ScratchReadExampleText, PageShowsTheCompiledCode)
{
    auto read = [](const char* path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::string source = read(ZTNAV_THIS_SOURCE);
    const std::string page = read(ZTNAV_FORMATS_DOC);
    const std::string begin =
        "// ---- docs/formats.md, \"Reading into a scratch viewpoint\": begin\n";
    const std::string end = "// ---- docs/formats.md, \"Reading into a scratch viewpoint\": end\n";
    const size_t from = source.find(begin);
    const size_t to = source.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string code = source.substr(from + begin.size(), to - from - begin.size());
    ASSERT_GT(code.size(), 200u);
    EXPECT_NE(page.find("```cpp\n" + code + "```\n"), std::string::npos)
        << "docs/formats.md does not show this code block:\n"
        << code;
}

}  // namespace
