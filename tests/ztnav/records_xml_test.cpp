// XML records of cameras, viewers and viewpoints: exact round trips, the
// file version of the viewer element, the "paradigm"/"tool" precedence,
// reading that only adds parts, keyword defaults, the primitives element,
// and malformed documents.
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "posted_errors.h"
#include "records_fixtures.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

using records::MakeCamera;
using records::MakeFullViewPoint;
using records::MakeViewer;
using records::VP;

// Lets the case tables hold plain integers such as 75 or 76, which are cast to the enumeration
// just before the stream is built.
ZtUQXFileVersion::FileVersion FileVersion(int version)
{
    return static_cast<ZtUQXFileVersion::FileVersion>(version);
}

// Takes the viewpoint by value because SerialiseXML both reads and writes, depending on the
// stream's mode, and so is called on an object it may change. The copy also lets callers pass
// temporaries such as Write(VP()).
std::string Write(VP vp, int version = 100)
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE, FileVersion(version));
    vp.SerialiseXML(&stream);
    ZtUString text;
    EXPECT_TRUE(stream.SaveToString(&text));
    // The conversion to std::string copies the characters before the local ZtUString is destroyed.
    // It stops at the first zero byte, as with any C string.
    return text.GetString();
}

// Loads `text` and reads a viewpoint from it into `vp`; returns what the
// loading call said.
bool Read(const std::string& text, VP* vp)
{
    // No file version is given here, so the one that counts when reading is the version attribute
    // of the document's root.
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    const bool loaded = stream.LoadFromString(text.data(), text.size());
    // This runs even when loading failed. The malformed documents below depend on it: they check
    // that reading from a stream without a document leaves the viewpoint alone.
    vp->SerialiseXML(&stream);
    return loaded;
}

// Wraps the body in the root element that the reader expects. For example,
// Document("<viewpoint/>", 75) gives <ztnav version="75"><viewpoint/></ztnav>, and that 75 decides
// how the viewer element is treated on reading.
std::string Document(const std::string& body, int version = 100)
{
    return "<ztnav version=\"" + std::to_string(version) + "\">" + body + "</ztnav>";
}

// The text of attribute `name` of the element at `path` (from the root), as
// an independent reader sees it. False when the element or the attribute is
// missing.
bool Attribute(const std::string& text, const std::vector<const wchar_t*>& path,
               const wchar_t* name, std::wstring* value)
{
    // Uses the bare stream instead of a viewpoint, so a mistake that SerialiseXML makes alike in
    // writing and reading cannot hide from the checks on the text.
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    bool found = stream.LoadFromString(text.data(), text.size());
    // The call stands before "&& found" so that it is made at every step. Once a step has failed,
    // found stays false whatever the later calls return.
    for (const wchar_t* element : path) found = stream.BeginElement(element, 1) && found;
    ZtUWideStringBuffer buffer;
    // The empty string is the default handed to the stream. The result comes from the return
    // value, not from the text, so an attribute that is present but empty can be told from a
    // missing one.
    found = stream.SerialiseString(name, &buffer, L"") && found;
    *value = buffer.GetString();
    // By now value has been set even when the result is false, which lets callers print it in the
    // message of a failed EXPECT_FALSE.
    return found;
}

// Follows the path from below the root: {L"viewpoint", L"viewer"} asks for a viewer inside a
// viewpoint, and the ztnav element itself is not named.
bool HasElement(const std::string& text, const std::vector<const wchar_t*>& path)
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    bool found = stream.LoadFromString(text.data(), text.size());
    for (const wchar_t* element : path) found = stream.BeginElement(element, 1) && found;
    return found;
}

// ----------------------------------------------------------------------------
// Round trips

struct RoundTripCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and use letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // The file version given to the write stream. It also decides whether the viewer element is
    // written.
    int version;
    // Whether the text at this version is expected to hold a viewer element, and so whether the
    // part can come back.
    bool viewer;
};

class XmlRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Versions 75 and 76 stand on either side of the point where the viewer element appears, and 100
// is the default version of the helpers above.
const RoundTripCase kRoundTrips[] = {
    {"v75", 75, false},
    {"v76", 76, true},
    {"v100", 100, true},
};

// Writes a viewpoint with all its parts at the given version, checks which elements the text has,
// and then compares what a fresh viewpoint reads from it.
TEST_P(XmlRoundTrip, EveryPartComesBackBitForBit)
{
    const RoundTripCase& c = GetParam();
    const std::string text = Write(MakeFullViewPoint(), c.version);
    EXPECT_EQ(HasElement(text, {L"viewpoint", L"viewer"}), c.viewer);
    // Only the tool attribute is written. The older paradigm attribute is understood on reading
    // but must not appear in new text, at any of these versions.
    std::wstring paradigm;
    EXPECT_FALSE(Attribute(text, {L"viewpoint"}, L"paradigm", &paradigm));

    VP read;
    EXPECT_TRUE(Read(text, &read));
    VP expected = MakeFullViewPoint();
    // At version 75 the viewer is not in the text, so the expected viewpoint must give up that
    // part before the comparison.
    if (!c.viewer) expected.RemovePart(VP::PART_VIEWER);
    records::ExpectSameViewPoint(read, expected);
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the struct it prints.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(FileVersions, XmlRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// A part is present because it was set, not because its value differs from zero. A writer that
// skipped zeros would lose these parts. The sign matters as well: -0.0 == 0.0 is true, so a plain
// comparison of the numbers would not notice a lost minus, and the check of the sign rests on
// ExpectSameViewPoint.
TEST(XmlRoundTripValues, ZerosAndSignedZerosKeepTheirParts)
{
    VP vp;
    vp.SetFocalDistance(0.0);
    vp.SetLinearSpeed(-0.0);
    vp.SetAngularSpeed(0.0);
    vp.SetPreferredFov(-0.0);
    vp.SetTiltLimits(-0.0, 0.0);
    ZtNvCamera camera;
    camera.SetNear(-0.0);
    camera.SetFar(0.0);
    vp.SetCamera(camera);

    VP read;
    Read(Write(vp), &read);
    records::ExpectSameViewPoint(read, vp);
}

// Each value needs something special from the number text: the smallest subnormal, the largest
// magnitude, both infinities, a sum that needs 17 significant digits (0.30000000000000004), and a
// negative subnormal. Fewer digits, or flushing subnormals to zero, would change some of them.
TEST(XmlRoundTripValues, ExtremeDoublesComeBackBitForBit)
{
    const double values[] = {std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             0.1 + 0.2,
                             -1e-310};
    for (double value : values) {
        VP vp;
        // The same value travels twice, as an attribute of the viewpoint and as one of its camera
        // child, so both paths are covered.
        vp.SetFocalDistance(value);
        ZtNvCamera camera;
        camera.SetHeightField(value);
        vp.SetCamera(camera);
        VP read;
        Read(Write(vp), &read);
        records::ExpectSameViewPoint(read, vp);
    }
}

// One and the same viewer element is placed under a version 75 root and a version 76 root. Since
// only the root differs, the difference in the results must come from the reader's version rule
// and not from the text.
TEST(XmlViewerElement, IsReadOnlyFromFileVersion76)
{
    ZtNvViewer viewer = MakeViewer();
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    // The enclosing element is opened and closed by hand because the viewer is written directly,
    // without a viewpoint that would do it.
    EXPECT_TRUE(out.BeginElement(L"viewpoint", 0));
    EXPECT_TRUE(viewer.SerialiseXML(&out));
    out.EndElement(L"viewpoint");
    ZtUString body;
    out.SaveToString(&body);
    // The same viewpoint element under two file versions.
    const std::string text = body.GetString();
    // Cuts out the element from its start tag to the end of its closing tag. The separate closing
    // tag exists because the element has a child; an empty element could be written as a single
    // tag and the search for it would fail.
    const size_t start = text.find("<viewpoint");
    const size_t end = text.find("</viewpoint>") + std::string("</viewpoint>").size();
    const std::string element = text.substr(start, end - start);

    VP old;
    EXPECT_TRUE(Read(Document(element, 75), &old));
    // HasPart gives an int that is nonzero when the part is held, so the checks compare it with 0
    // and not with 1 or true.
    EXPECT_EQ(old.HasPart(VP::PART_VIEWER), 0);
    EXPECT_EQ(old.GetViewer(), ZtNvViewer());

    VP current;
    EXPECT_TRUE(Read(Document(element, 76), &current));
    EXPECT_NE(current.HasPart(VP::PART_VIEWER), 0);
    records::ExpectSameViewer(current.GetViewer(), viewer);
}

// ----------------------------------------------------------------------------
// Reading rules

struct ToolCase
{
    const char* name;
    // The value is otherwise a tool number, as in the keyword table further down: 508 is
    // vantix_walk.
    int heldTool;  // -1: the viewpoint holds no tool
    // Pasted as it stands into the start tag of the viewpoint element, so it must be well-formed
    // attribute text or empty.
    const char* attributes;
    int tool;
    // Whether the viewpoint holds the tool part afterwards. Tool 0 can go with either answer, so
    // the number alone does not settle it.
    bool part;
};

class XmlToolPrecedence : public ::testing::TestWithParam<ToolCase>
{
};

// "app" and "none" are known keywords that mean no tool, so they give 0 and still add the part,
// while the unknown "hover" gives 0 and adds nothing. A known tool attribute beats the paradigm,
// even when it is "none"; an unknown one lets the paradigm through, so paradigm "fly" with tool
// "hover" gives 604.
const ToolCase kToolCases[] = {
    {"paradigmWalk", -1, "paradigm=\"walk\"", 603, true},
    {"paradigmApp", -1, "paradigm=\"app\"", 0, true},
    {"paradigmZoombox", -1, "paradigm=\"zoombox\"", 612, true},
    {"toolWinsOverParadigm", -1, "paradigm=\"walk\" tool=\"vantix_orbit\"", 503, true},
    {"toolNoneWinsOverParadigm", -1, "paradigm=\"walk\" tool=\"none\"", 0, true},
    {"unknownToolKeepsParadigm", -1, "paradigm=\"fly\" tool=\"hover\"", 604, true},
    {"unknownToolAlone", -1, "tool=\"hover\"", 0, false},
    {"unknownParadigmAlone", -1, "paradigm=\"hover\"", 0, false},
    {"nothing", -1, "", 0, false},
    // A held tool follows the same rules: the part stays, the value is the
    // document's, no tool when it names none.
    {"heldToolBecomesNoneWithoutAttributes", 508, "", 0, true},
    {"heldToolBecomesNoneWithUnknownTool", 508, "tool=\"hover\"", 0, true},
    {"heldToolTakesParadigmDespiteUnknownTool", 508, "paradigm=\"fly\" tool=\"hover\"", 604, true},
    {"heldToolTakesParadigm", 508, "paradigm=\"examine\"", 602, true},
    {"heldToolTakesTool", 508, "tool=\"navigator_pan_world\"", 609, true},
};

TEST_P(XmlToolPrecedence, ToolWinsAndMissingKeywordsMeanNoTool)
{
    const ToolCase& c = GetParam();
    VP vp;
    // The cases with -1 skip this, so they start without the tool part and show whether the
    // document adds it.
    if (c.heldTool >= 0) vp.SetTool(static_cast<ZtNvTool::Tool>(c.heldTool));
    EXPECT_TRUE(Read(Document(std::string("<viewpoint ") + c.attributes + "/>"), &vp));
    EXPECT_EQ(vp.GetTool(), c.tool);
    EXPECT_EQ(vp.HasPart(VP::PART_TOOL) != 0, c.part);
    // Masks out the tool bit: the attributes may touch that part, but no other part may appear.
    EXPECT_EQ(vp.GetParts() & ~static_cast<unsigned int>(VP::PART_TOOL), 0u);
}

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Attributes, XmlToolPrecedence, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the three keyword attributes of the viewpoint: first on an empty viewpoint, where the
// defaults show through the getters while no part is added, and then on one that already holds all
// three.
TEST(XmlReadingRules, MissingOrUnknownKeywordsGiveTheDefaultsHeldOrNot)
{
    VP empty;
    Read(Document("<viewpoint/>"), &empty);
    EXPECT_EQ(empty.GetParts(), 0u);
    EXPECT_EQ(empty.GetRenderStyle(), VP::RENDER_STYLE_SHADED);
    EXPECT_EQ(empty.GetLighting(), VP::LIGHTING_HEADLIGHT);
    EXPECT_EQ(empty.GetTool(), ZtNvTool::TOOL_NONE);

    // Held parts keep their bits and take the defaults too: an unknown
    // keyword and a missing one alike.
    VP held;
    // All three held values differ from the defaults, so a read that left one of them alone would
    // be noticed.
    held.SetRenderStyle(VP::RENDER_STYLE_WIREFRAME);
    held.SetLighting(VP::LIGHTING_NONE);
    held.SetTool(ZtNvTool::TOOL_NAVIGATOR_WALK);
    // The render keyword is unknown, while lighting and tool are missing altogether. Both
    // situations must lead to the defaults.
    Read(Document("<viewpoint render=\"glossy\"/>"), &held);
    EXPECT_EQ(held.GetRenderStyle(), VP::RENDER_STYLE_SHADED);
    EXPECT_EQ(held.GetLighting(), VP::LIGHTING_HEADLIGHT);
    EXPECT_EQ(held.GetTool(), ZtNvTool::TOOL_NONE);
    EXPECT_EQ(held.GetParts(),
              static_cast<unsigned int>(VP::PART_RENDER_STYLE | VP::PART_LIGHTING | VP::PART_TOOL));

    // Known keywords are taken whatever was held.
    Read(Document("<viewpoint render=\"preview\" lighting=\"user\" tool=\"vantix_walk\"/>"), &held);
    EXPECT_EQ(held.GetRenderStyle(), VP::RENDER_STYLE_PREVIEW);
    EXPECT_EQ(held.GetLighting(), VP::LIGHTING_USER);
    EXPECT_EQ(held.GetTool(), ZtNvTool::TOOL_VANTIX_WALK);
}

// A numeral beyond the range of doubles cannot be read: the attribute
// counts as unparsable, so the part is not added and a held value stays.
// Infinities written as such are values and are read.
TEST(XmlReadingRules, NumbersBeyondTheDoubleRangeAreNotTaken)
{
    VP empty;
    Read(Document("<viewpoint focal=\"1e999\" linear=\"-1e400\" angular=\"inf\" "
                  "fov=\"1.7976931348623157e308\"/>"),
         &empty);
    // Two of the four attributes count: "inf" is a value, and the fov numeral is exactly the
    // largest double. The focal and linear numerals overflow, so their parts are not added.
    EXPECT_EQ(empty.GetParts(),
              static_cast<unsigned int>(VP::PART_ANGULAR_SPEED | VP::PART_PREFERRED_FOV));
    EXPECT_EQ(empty.GetAngularSpeed(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(empty.GetPreferredFov(), std::numeric_limits<double>::max());

    VP held = MakeFullViewPoint();
    // The keywords for tool, render style, lighting, projection and camera mode repeat what the
    // full viewpoint holds. Without them the read would reset these fields to the defaults and the
    // comparison would fail for a reason that has nothing to do with numbers.
    Read(Document("<viewpoint tool=\"navigator_orbit_world\" render=\"hiddenline\" "
                  "lighting=\"full\" focal=\"1e999\">"
                  "<camera projection=\"ortho\" near=\"1e999\" far=\"2\">"
                  "<position x=\"-1e999\" y=\"3\"/></camera>"
                  "<viewer radius=\"1e400\" height=\"2\" camera_mode=\"third\"/>"
                  "<tilt min=\"-1e999\" max=\"1\"/></viewpoint>"),
         &held);
    // Only the readable numbers change: far becomes 2, position y 3, viewer height 2 and the tilt
    // maximum 1. Their overflowing neighbours in the same elements keep what was held, so each
    // attribute is judged by itself.
    VP expected = MakeFullViewPoint();
    ZtNvCamera camera = MakeCamera();
    camera.SetFar(2.0);
    camera.EditPosition()->y = 3.0;
    expected.SetCamera(camera);
    ZtNvViewer viewer = MakeViewer();
    viewer.SetHeight(2.0);
    expected.SetViewer(viewer);
    double tiltMin = 0.0;
    // SetTiltLimits sets both limits at once, so the held minimum is fetched first and passed back
    // with the new maximum. The null pointer leaves out the maximum, which is not needed here.
    expected.GetTiltLimits(&tiltMin, nullptr);
    expected.SetTiltLimits(tiltMin, 1.0);
    records::ExpectSameViewPoint(held, expected);
}

// Numbers and keywords behave differently inside a found element: a missing number keeps the held
// value, while a missing projection or camera mode falls back to its default, perspective or first
// person.
TEST(XmlReadingRules, FoundElementsTakeTheKeywordDefaultAndKeepOtherValues)
{
    VP vp = MakeFullViewPoint();  // orthographic, third person
    Read(Document("<viewpoint><camera near=\"0.5\"/><viewer radius=\"0.25\"/></viewpoint>"), &vp);

    ZtNvCamera camera = MakeCamera();
    camera.SetProjection(ZtNvCamera::PROJECTION_PERSP);
    camera.SetNear(0.5);
    records::ExpectSameCamera(vp.GetCamera(), camera);
    ZtNvViewer viewer = MakeViewer();
    viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_FIRST);
    viewer.SetRadius(0.25);
    records::ExpectSameViewer(vp.GetViewer(), viewer);
}

// The return value tells the caller whether the element was there. The viewer is tried first and
// is not found, and the camera must still be found afterwards, so a failed search may not spoil
// the stream's position.
TEST(XmlReadingRules, CameraAndViewerReportWhetherTheirElementWasFound)
{
    ZtNvCamera camera = MakeCamera();
    ZtNvViewer viewer = MakeViewer();
    const std::string text = Document("<camera projection=\"persp\"/>");
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
    EXPECT_FALSE(viewer.SerialiseXML(&in));
    EXPECT_TRUE(camera.SerialiseXML(&in));
    EXPECT_EQ(camera.GetProjection(), ZtNvCamera::PROJECTION_PERSP);
    EXPECT_EQ(viewer, MakeViewer());
    // A null stream is accepted and counts as an element that was not found.
    EXPECT_FALSE(camera.SerialiseXML(nullptr));
    EXPECT_FALSE(viewer.SerialiseXML(nullptr));
}

// A viewpoint that holds every part reads each of these documents without
// a change, except that a viewpoint element present gives the tool, render
// style and lighting the format's defaults: they carry no part, or only
// values that cannot be taken.
struct UnchangedCase
{
    const char* name;
    // The whole document and not just the body, so that a case can have a foreign root, a second
    // root or no XML at all.
    std::string text;
    // What loading the text is expected to return. A false result means nothing may be read, even
    // where a complete viewpoint element comes before the error.
    bool loads;
    // Decides whether the expected viewpoint takes the keyword defaults.
    bool viewpoint;  // the document has a viewpoint element under its root
};

// Test names show the case's name (instead of the struct's bytes, padding
// included).
void PrintTo(const UnchangedCase& c, std::ostream* os) { *os << c.name; }

class XmlReadingOnlyAdds : public ::testing::TestWithParam<UnchangedCase>
{
};

// Several broken documents carry focal="1" so that a value taken from a half-read document would
// show up. In "unparsableNumbers", 0x1p3 is a hexadecimal float that C would read as 8, but it is
// no number in this format. The child names in "childrenOfOtherNames" resemble the real ones, such
// as cam for camera, so element names must match as a whole.
const UnchangedCase kUnchanged[] = {
    {"emptyViewpoint", Document("<viewpoint/>"), true, true},
    {"noViewpoint", Document("<view tool=\"navigator_walk\"/>"), true, false},
    {"foreignRoot", "<scene><camera projection=\"persp\"/></scene>", true, false},
    {"unknownKeywords",
     Document("<viewpoint tool=\"hover\" paradigm=\"hover\" render=\"glossy\" lighting=\"dim\"/>"),
     true, true},
    {"unparsableNumbers",
     Document("<viewpoint focal=\"abc\" linear=\"\" angular=\"1.0.0\" fov=\"0x1p3\"/>"), true,
     true},
    {"overflowingNumbers",
     Document("<viewpoint focal=\"1e999\" linear=\"-1e999\" angular=\"2e308\" fov=\"1e400\">"
              "<tilt min=\"-1e999\" max=\"1e999\"/></viewpoint>"),
     true, true},
    {"childrenOfOtherNames",
     Document("<viewpoint><cam/><view/><prims/><upper/><tilts/></viewpoint>"), true, true},
    {"viewpointNotAtTheTop", Document("<group><viewpoint focal=\"1\"/></group>"), true, false},
    {"emptyText", "", false, false},
    {"notXml", "viewpoint focal=1", false, false},
    {"unclosedElement", Document("<viewpoint focal=\"1\">"), false, false},
    {"truncatedAttribute", "<ztnav version=\"100\"><viewpoint focal=\"1", false, false},
    {"mismatchedTags", Document("<viewpoint focal=\"1\"></camera>"), false, false},
    {"duplicateAttribute", Document("<viewpoint focal=\"1\" focal=\"2\"/>"), false, false},
    {"twoRoots", Document("<viewpoint focal=\"1\"/>") + "<ztnav/>", false, false},
    {"binaryBytes", "\x01\xff\xfe" + Document("<viewpoint focal=\"1\"/>"), false, false},
};

TEST_P(XmlReadingOnlyAdds, AHeldViewpointKeepsEveryPartAndEveryValueTaken)
{
    const UnchangedCase& c = GetParam();
    VP vp = MakeFullViewPoint();
    EXPECT_EQ(Read(c.text, &vp), c.loads);
    VP expected = MakeFullViewPoint();
    // With a viewpoint element present, the three keyword fields fall to their defaults because no
    // case names a known keyword for them. All other parts are still expected as they were.
    if (c.viewpoint) {
        expected.SetTool(ZtNvTool::TOOL_NONE);
        expected.SetRenderStyle(VP::RENDER_STYLE_SHADED);
        expected.SetLighting(VP::LIGHTING_HEADLIGHT);
    }
    records::ExpectSameViewPoint(vp, expected);
}

INSTANTIATE_TEST_SUITE_P(Documents, XmlReadingOnlyAdds, ::testing::ValuesIn(kUnchanged),
                         [](const auto& info) { return std::string(info.param.name); });

// Two documents that are small to write but could be costly to read. The first nests entities, so
// that &c; would stand for 8 x 8 x 10 = 640 characters if it were expanded; the second nests 20000
// elements.
TEST(XmlHostileDocuments, EntityExpansionAndDeepNestingAreHarmless)
{
    std::string bomb =
        "<!DOCTYPE ztnav [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
        Document("<viewpoint render=\"&c;\" focal=\"2\"/>");
    VP vp = MakeFullViewPoint();
    Read(bomb, &vp);
    // The reference stays text, which names no render style (the default),
    // and the rest of the element is read.
    EXPECT_EQ(vp.GetRenderStyle(), VP::RENDER_STYLE_SHADED);
    EXPECT_EQ(vp.GetFocalDistance(), 2.0);

    std::string deep;
    // Deep enough to trouble a reader that uses one stack frame per level, both while parsing and
    // while freeing the tree.
    for (int i = 0; i < 20000; ++i) deep += "<viewpoint>";
    for (int i = 0; i < 20000; ++i) deep += "</viewpoint>";
    VP nested;
    // The result of loading is not checked, so the stream may accept or refuse this depth. Either
    // way no part appears, because none of the elements has an attribute.
    Read(Document(deep), &nested);
    EXPECT_EQ(nested.GetParts(), 0u);
}

// The value 0x05 has bits 0 and 2 set, which must come out as polygons and points. Each flag is
// written, the cleared ones as "false", so all five attributes are expected in the text.
TEST(XmlPrimitives, FlagsFollowTheBitsBothWays)
{
    VP vp;
    vp.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(0x05));
    const std::string text = Write(vp);
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
    } flags[] = {{L"polygons", L"true"},
                 {L"lines", L"false"},
                 {L"points", L"true"},
                 {L"snappoints", L"false"},
                 {L"text", L"false"}};
    for (const auto& flag : flags) {
        std::wstring value;
        EXPECT_TRUE(Attribute(text, {L"viewpoint", L"primitives"}, flag.name, &value));
        EXPECT_EQ(value, flag.value);
    }
    VP read;
    Read(text, &read);
    EXPECT_EQ(read.GetParts(), static_cast<unsigned int>(VP::PART_PRIMITIVES));
    EXPECT_EQ(read.GetPrimitives(), 0x05);

    // A found element replaces the bits; missing flags are false.
    VP held;
    // 0x1D holds the low five bits except 0x02, the one for lines. If reading added bits to the
    // held ones the result would be 0x1F, so getting 0x02 proves that they are replaced.
    held.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(0x1D));
    Read(Document("<viewpoint><primitives lines=\"true\"/></viewpoint>"), &held);
    EXPECT_EQ(held.GetPrimitives(), 0x02);
}

// The getters of an empty viewpoint still return defaults such as shaded and headlight. This
// checks that the writer goes by the parts held and does not write those defaults as if they had
// been set.
TEST(XmlWriting, AViewpointWithoutPartsWritesAnEmptyElement)
{
    const std::string text = Write(VP());
    EXPECT_TRUE(HasElement(text, {L"viewpoint"}));
    const wchar_t* attributes[] = {L"paradigm", L"tool",   L"render",  L"lighting",
                                   L"focal",    L"linear", L"angular", L"fov"};
    for (const wchar_t* name : attributes) {
        std::wstring value;
        EXPECT_FALSE(Attribute(text, {L"viewpoint"}, name, &value)) << value;
    }
    const wchar_t* children[] = {L"camera", L"viewer", L"primitives", L"up", L"tilt"};
    for (const wchar_t* name : children) {
        EXPECT_FALSE(HasElement(text, {L"viewpoint", name}));
    }
}

// `viewer` with the avatar name `name` (any bytes), as only a binary record
// can give it: the version 55 record, field by field.
ZtNvViewer WithAvatarBytes(const ZtNvViewer& v, const std::string& name)
{
    // The order of the writes below is the layout of the record, so it must stay in step with what
    // ZtNvViewer::Read takes for version 55. A moved or missing field would shift the ones after
    // it.
    ZtUMemoryWriteStream out(55);
    out.WriteFloat(v.GetRadius());
    out.WriteFloat(v.GetHeight());
    out.WriteFloat(v.GetActualHeight());
    out.WriteFloat(v.GetEyeHeightOffset());
    // The length is passed explicitly; built from the pointer alone, the string would end at the
    // first zero byte.
    out.WriteString(ZtUString(name.data(), name.size()));
    out.WriteEnum(static_cast<unsigned int>(v.GetCameraMode()));
    out.WriteFloat(v.GetFirstToThirdAngle());
    out.WriteFloat(v.GetFirstToThirdDistance());
    out.WriteFloat(v.GetFirstToThirdParam());
    out.WriteBoolean(v.IsFirstToThirdCorrection());
    out.WriteBoolean(v.IsCollisionDetection());
    out.WriteBoolean(v.IsGravity());
    out.WriteFloat(v.GetGravityValue());
    out.WriteFloat(v.GetTerminalVelocity());
    out.WriteBoolean(v.IsAutoCrouch());
    ZtNvViewer read;
    ZtUMemoryReadStream in(out);
    read.Read(&in);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    return read;
}

// An avatar name with a zero byte comes only from a binary record, which
// keeps it whole; XML cannot carry it. Writing leaves the name out and
// posts an error instead of writing the name cut short.
TEST(XmlWriting, AnAvatarNameWithAZeroByteIsAWriteError)
{
    // The explicit length 7 counts "walk", the zero byte and "er"; without it the std::string
    // would be just "walk". The letter after \0 also matters, since an octal digit there would
    // become part of the escape.
    const ZtNvViewer source = WithAvatarBytes(MakeViewer(), std::string("walk\0er", 7));
    // Stops the test if the zero byte was lost on the way, because the checks below would then say
    // nothing about such names.
    ASSERT_EQ(source.GetAvatar().GetLength(), 7u);
    VP vp;
    vp.SetViewer(source);

    // Counts the errors posted during its lifetime, so it is created before the write. The count
    // is never reset here: 1 after the first write, then 2 after the next one that fails.
    ztnav_test::PostedErrors posted;
    const std::string text = Write(vp);
    EXPECT_EQ(posted.Errors(), 1);
    std::wstring value;
    EXPECT_FALSE(Attribute(text, {L"viewpoint", L"viewer"}, L"avatar", &value)) << value;
    // The rest of the viewer element must still be written; just the name is left out.
    EXPECT_TRUE(Attribute(text, {L"viewpoint", L"viewer"}, L"radius", &value));

    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ZtNvViewer copy = source;
    // When writing, a false result reports that something could not be written, whereas in a read
    // it means that no element was found.
    EXPECT_FALSE(copy.SerialiseXML(&out));
    EXPECT_EQ(posted.Errors(), 2);
    // A name without zero bytes is written again.
    copy.SetAvatar("walker");
    EXPECT_TRUE(copy.SerialiseXML(&out));
    EXPECT_EQ(posted.Errors(), 2);

    // Read back, the viewer keeps its own name and takes every other value.
    VP read;
    ZtNvViewer held;
    held.SetAvatar("held");
    read.SetViewer(held);
    Read(text, &read);
    ZtNvViewer expected = source;
    expected.SetAvatar("held");
    records::ExpectSameViewer(read.GetViewer(), expected);
}

// ----------------------------------------------------------------------------
// Keyword tables: one row per keyword

enum KeywordKind
{
    KIND_PROJECTION,
    KIND_CAMERA_MODE,
    // Shares the tool part with KIND_TOOL. A paradigm is an older way to name a tool and is read
    // but not written.
    KIND_PARADIGM,
    KIND_TOOL,
    KIND_RENDER,
    KIND_LIGHTING
};

struct KeywordCase
{
    const char* name;
    KeywordKind kind;
    // The number of the enumerator that belongs to the kind. For KIND_PARADIGM it is the
    // paradigm's own number, which differs from the tool it leads to: walk is 3 here and reads as
    // tool 603.
    int value;
    const wchar_t* keyword;
};

class XmlKeyword : public ::testing::TestWithParam<KeywordCase>
{
};

// The keyword "none" belongs to both the tool and the lighting tables, so the second case is named
// lighting_none to keep the test names unique. Tool 606 has no row because it has no keyword; it
// appears in the table of values without keywords below.
const KeywordCase kKeywords[] = {
    {"persp", KIND_PROJECTION, 0, L"persp"},
    {"ortho", KIND_PROJECTION, 1, L"ortho"},
    {"first", KIND_CAMERA_MODE, 0, L"first"},
    {"third", KIND_CAMERA_MODE, 1, L"third"},
    {"paradigm_fixed", KIND_PARADIGM, 0, L"fixed"},
    {"paradigm_swivel", KIND_PARADIGM, 1, L"swivel"},
    {"paradigm_examine", KIND_PARADIGM, 2, L"examine"},
    {"paradigm_walk", KIND_PARADIGM, 3, L"walk"},
    {"paradigm_fly", KIND_PARADIGM, 4, L"fly"},
    {"paradigm_turntable", KIND_PARADIGM, 5, L"turntable"},
    {"paradigm_app", KIND_PARADIGM, 6, L"app"},
    {"paradigm_zoom", KIND_PARADIGM, 7, L"zoom"},
    {"paradigm_pan", KIND_PARADIGM, 8, L"pan"},
    {"paradigm_pan_world", KIND_PARADIGM, 9, L"pan_world"},
    {"paradigm_swivel_world", KIND_PARADIGM, 10, L"swivel_world"},
    {"paradigm_orbit_world", KIND_PARADIGM, 11, L"orbit_world"},
    {"paradigm_zoombox", KIND_PARADIGM, 12, L"zoombox"},
    {"none", KIND_TOOL, 0, L"none"},
    {"helmdial_view_object", KIND_TOOL, 400, L"helmdial_view_object"},
    {"helmdial_tour_building", KIND_TOOL, 401, L"helmdial_tour_building"},
    {"helmdial_full_navigation", KIND_TOOL, 402, L"helmdial_full_navigation"},
    {"helmdial_mini_view_object", KIND_TOOL, 403, L"helmdial_mini_view_object"},
    {"helmdial_mini_tour_building", KIND_TOOL, 404, L"helmdial_mini_tour_building"},
    {"helmdial_mini_full_navigation", KIND_TOOL, 405, L"helmdial_mini_full_navigation"},
    {"vantix_pan", KIND_TOOL, 500, L"vantix_pan"},
    {"vantix_zoom", KIND_TOOL, 501, L"vantix_zoom"},
    {"vantix_zoom_window", KIND_TOOL, 502, L"vantix_zoom_window"},
    {"vantix_orbit", KIND_TOOL, 503, L"vantix_orbit"},
    {"vantix_orbit_free", KIND_TOOL, 504, L"vantix_orbit_free"},
    {"vantix_orbit_constrained", KIND_TOOL, 505, L"vantix_orbit_constrained"},
    {"vantix_look_at", KIND_TOOL, 506, L"vantix_look_at"},
    {"vantix_look_around", KIND_TOOL, 507, L"vantix_look_around"},
    {"vantix_walk", KIND_TOOL, 508, L"vantix_walk"},
    {"navigator_fixed", KIND_TOOL, 600, L"navigator_fixed"},
    {"navigator_swivel", KIND_TOOL, 601, L"navigator_swivel"},
    {"navigator_examine", KIND_TOOL, 602, L"navigator_examine"},
    {"navigator_walk", KIND_TOOL, 603, L"navigator_walk"},
    {"navigator_fly", KIND_TOOL, 604, L"navigator_fly"},
    {"navigator_turntable", KIND_TOOL, 605, L"navigator_turntable"},
    {"navigator_zoom", KIND_TOOL, 607, L"navigator_zoom"},
    {"navigator_pan_local", KIND_TOOL, 608, L"navigator_pan_local"},
    {"navigator_pan_world", KIND_TOOL, 609, L"navigator_pan_world"},
    {"navigator_swivel_world", KIND_TOOL, 610, L"navigator_swivel_world"},
    {"navigator_orbit_world", KIND_TOOL, 611, L"navigator_orbit_world"},
    {"navigator_zoom_box", KIND_TOOL, 612, L"navigator_zoom_box"},
    {"textured", KIND_RENDER, 0, L"textured"},
    {"preview", KIND_RENDER, 1, L"preview"},
    {"shaded", KIND_RENDER, 2, L"shaded"},
    {"wireframe", KIND_RENDER, 3, L"wireframe"},
    {"hiddenline", KIND_RENDER, 4, L"hiddenline"},
    {"lighting_none", KIND_LIGHTING, 0, L"none"},
    {"user", KIND_LIGHTING, 1, L"user"},
    {"headlight", KIND_LIGHTING, 2, L"headlight"},
    {"full", KIND_LIGHTING, 3, L"full"},
};

// Where each kind travels: the element path and the attribute name.
struct KindPlace
{
    std::vector<const wchar_t*> path;
    const wchar_t* attribute;
    // Null when the attribute sits on the viewpoint element itself and no child element is needed.
    const char* element;  // the element to read, as text
};

// The path leads to the attribute in written text, and the element name is used to build the text
// to read, so the two must agree for each kind.
KindPlace Place(KeywordKind kind)
{
    switch (kind) {
    case KIND_PROJECTION: return {{L"viewpoint", L"camera"}, L"projection", "camera"};
    case KIND_CAMERA_MODE: return {{L"viewpoint", L"viewer"}, L"camera_mode", "viewer"};
    case KIND_PARADIGM: return {{L"viewpoint"}, L"paradigm", nullptr};
    case KIND_TOOL: return {{L"viewpoint"}, L"tool", nullptr};
    case KIND_RENDER: return {{L"viewpoint"}, L"render", nullptr};
    case KIND_LIGHTING: return {{L"viewpoint"}, L"lighting", nullptr};
    }
    // Reached only by a value that is not one of the enumerators, since each of those returns
    // above.
    return {{}, nullptr, nullptr};
}

// A viewpoint holding `value` in the part of `kind`.
VP WithValue(KeywordKind kind, int value)
{
    VP vp;
    ZtNvCamera camera;
    // The camera and the viewer keep their default values except for the one field set below, so
    // the result holds just the part that belongs to the kind.
    ZtNvViewer viewer;
    switch (kind) {
    case KIND_PROJECTION:
        camera.SetProjection(static_cast<ZtNvCamera::Projection>(value));
        vp.SetCamera(camera);
        break;
    case KIND_CAMERA_MODE:
        viewer.SetCameraMode(static_cast<ZtNvViewer::CameraMode>(value));
        vp.SetViewer(viewer);
        break;
    case KIND_PARADIGM:
    case KIND_TOOL: vp.SetTool(static_cast<ZtNvTool::Tool>(value)); break;
    case KIND_RENDER: vp.SetRenderStyle(static_cast<VP::RenderStyle>(value)); break;
    case KIND_LIGHTING: vp.SetLighting(static_cast<VP::Lighting>(value)); break;
    }
    return vp;
}

// The counterpart of WithValue: fetches the field of that kind as a plain int, so that one
// comparison serves all the enumerations.
int ValueOf(KeywordKind kind, const VP& vp)
{
    switch (kind) {
    case KIND_PROJECTION: return vp.GetCamera().GetProjection();
    case KIND_CAMERA_MODE: return vp.GetViewer().GetCameraMode();
    case KIND_PARADIGM:
    case KIND_TOOL: return vp.GetTool();
    case KIND_RENDER: return vp.GetRenderStyle();
    case KIND_LIGHTING: return vp.GetLighting();
    }
    return -1;
}

std::string Utf8(const wchar_t* text)
{
    std::string out;
    // Each character becomes one byte, which is correct UTF-8 only below 128. A keyword outside
    // ASCII would need a real conversion here.
    for (const wchar_t* p = text; *p; ++p)
        out.push_back(static_cast<char>(*p));  // the keywords are ASCII
    return out;
}

TEST_P(XmlKeyword, TravelsAsItsKeywordBothWays)
{
    const KeywordCase& c = GetParam();
    const KindPlace place = Place(c.kind);

    // Paradigm keywords are skipped in this direction because the writer puts out the tool
    // attribute in their place.
    if (c.kind != KIND_PARADIGM) {
        std::wstring written;
        EXPECT_TRUE(
            Attribute(Write(WithValue(c.kind, c.value)), place.path, place.attribute, &written));
        EXPECT_EQ(written, c.keyword);
    }

    // For "ortho" this gives projection="ortho" and the body <viewpoint><camera
    // projection="ortho"/></viewpoint>. For "walk" the attribute goes straight onto the viewpoint
    // element.
    const std::string attribute = Utf8(place.attribute) + "=\"" + Utf8(c.keyword) + "\"";
    const std::string body = place.element ? "<viewpoint><" + std::string(place.element) + " " +
                                                 attribute + "/></viewpoint>"
                                           : "<viewpoint " + attribute + "/>";
    VP read = WithValue(c.kind, 1);
    // Clears the parts that WithValue set, so that the check of GetParts at the end can only be
    // met by the read itself.
    read.SetParts(0);
    EXPECT_TRUE(Read(Document(body), &read));
    // A paradigm comes back as the tool it maps to, so 3 is expected as 603, while "app", number
    // 6, is expected as 0.
    const int expected = c.kind == KIND_PARADIGM
                             ? ZtNvTool::ToTool(static_cast<ZtNvTool::DriverParadigm>(c.value))
                             : c.value;
    EXPECT_EQ(ValueOf(c.kind, read), expected);
    // Needed besides the value, because for keywords such as "none" the value equals the default
    // and would look right even if nothing had been taken.
    EXPECT_NE(read.GetParts(), 0u);
}

void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Tables, XmlKeyword, ::testing::ValuesIn(kKeywords),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoKeywordCase
{
    const char* name;
    KeywordKind kind;
    int value;
    int readBack;  // the field after reading the written text back
};

class XmlNoKeyword : public ::testing::TestWithParam<NoKeywordCase>
{
};

// The values lie just outside the known ranges or in a gap: 406 follows 405, 509 follows 508, and
// 606 is missing between 605 and 607. The last column is the default of the field: 0 for no tool,
// perspective and first person, and 2 for both shaded and headlight.
const NoKeywordCase kNoKeywords[] = {
    {"helmdial6", KIND_TOOL, 406, 0},       {"vantix9", KIND_TOOL, 509, 0},
    {"navigatorApp", KIND_TOOL, 606, 0},    {"render5", KIND_RENDER, 5, 2},
    {"lighting4", KIND_LIGHTING, 4, 2},     {"lightingNegative", KIND_LIGHTING, -1, 2},
    {"projection2", KIND_PROJECTION, 2, 0}, {"cameraMode2", KIND_CAMERA_MODE, 2, 0},
};

// A value that has no keyword is lost in XML: the writer leaves the attribute out, and the reader
// then gives the default as for any missing keyword.
TEST_P(XmlNoKeyword, WritesNoAttributeAndAddsNoPart)
{
    const NoKeywordCase& c = GetParam();
    const KindPlace place = Place(c.kind);
    const std::string text = Write(WithValue(c.kind, c.value));
    std::wstring written;
    EXPECT_FALSE(Attribute(text, place.path, place.attribute, &written)) << written;

    VP read;
    Read(text, &read);
    // Render style 5, for example, is written as no attribute at all and comes back as 2, shaded.
    EXPECT_EQ(ValueOf(c.kind, read), c.readBack);
    // The camera and the viewer still have their elements; the others no
    // attribute at all.
    if (c.kind != KIND_PROJECTION && c.kind != KIND_CAMERA_MODE) {
        EXPECT_EQ(read.GetParts(), 0u);
    }
}

void PrintTo(const NoKeywordCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Values, XmlNoKeyword, ::testing::ValuesIn(kNoKeywords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
