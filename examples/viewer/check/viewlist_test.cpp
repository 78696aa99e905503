// The viewer's saved viewpoints: a list written as XML or in the binary
// format reads back the same, a bare viewpoint file is one saved viewpoint,
// and a file that is missing or damaged is refused without touching the
// list.
//
//   viewer_viewlist_test SOURCE_DIR    (examples/viewer)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../ViewList.h"
#include "ztnav/ZtNvNavigator.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace viewer {
namespace {

std::string gSourceDir = ".";

class ViewListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZtNvNavigator::Initialise(); }
    static void TearDownTestSuite() { ZtNvNavigator::Terminate(); }

    // Two viewpoints: one with most parts and values no short decimal form
    // holds, one with a camera only.
    ViewList Sample() const
    {
        ViewList list;
        SavedView full;
        full.name = "Front door, \"upstairs\" & <back>";
        ZtNvCamera camera;
        camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
        camera.SetPosition(ZtLPos3f(1.0 / 3.0, -2.5e-7, 12345.678));
        camera.SetRotation(ZtLRotation3f(ZtLVec3f(0.2, 1.0, -0.3), 0.7));
        camera.SetAspectRatio(16.0 / 9.0);
        camera.SetHeightField(3.75);
        camera.SetNear(-0.5);
        camera.SetFar(99.0);
        full.view.SetCamera(camera);
        ZtNvViewer avatar;
        avatar.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
        avatar.SetRadius(0.45);
        full.view.SetViewer(avatar);
        full.view.SetWorldUpVector(ZtLUnitVec3f(0.0, 0.0, 1.0));
        full.view.SetFocalDistance(7.25);
        full.view.SetLinearSpeed(0.1);
        full.view.SetAngularSpeed(0.3);
        full.view.SetTool(ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD);
        full.view.SetTiltLimits(-1.0, 1.2);
        full.view.SetLighting(ZtNvViewPoint::LIGHTING_NONE);
        full.view.SetRenderStyle(ZtNvViewPoint::RENDER_STYLE_HIDDENLINE);
        full.view.SetPreferredFov(0.9);
        list.items.push_back(full);

        SavedView bare;
        bare.name = "Camera only";
        ZtNvCamera other;
        other.SetPosition(ZtLPos3f(0.0, 1.7, 16.0));
        bare.view.SetCamera(other);
        list.items.push_back(bare);
        return list;
    }

    // TempDir() ends with a path separator, so the parts are simply joined.
    std::string Path(const char* name) const { return ::testing::TempDir() + "viewlist_" + name; }

    static void ExpectSame(const ViewList& a, const ViewList& b)
    {
        ASSERT_EQ(a.items.size(), b.items.size());
        for (size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].name, b.items[i].name);
            EXPECT_EQ(a.items[i].view.GetParts(), b.items[i].view.GetParts()) << a.items[i].name;
            EXPECT_TRUE(a.items[i].view.Equals(b.items[i].view, ZtNvViewPoint::PART_ALL))
                << a.items[i].name;
        }
    }
};

TEST_F(ViewListTest, XmlAndBinaryFilesReadBackTheSameList)
{
    const ViewList saved = Sample();
    std::string error;
    ASSERT_TRUE(saved.SaveXml(Path("list.xml"), &error)) << error;
    ASSERT_TRUE(saved.SaveBinary(Path("list.bin"), &error)) << error;

    ViewList fromXml, fromBinary;
    ASSERT_TRUE(fromXml.LoadXml(Path("list.xml"), &error)) << error;
    ASSERT_TRUE(fromBinary.LoadBinary(Path("list.bin"), &error)) << error;
    ExpectSame(saved, fromXml);
    ExpectSame(saved, fromBinary);

    // An empty list is a valid file too.
    const ViewList none;
    ASSERT_TRUE(none.SaveBinary(Path("none.bin"), &error)) << error;
    ViewList loaded = Sample();
    ASSERT_TRUE(loaded.LoadBinary(Path("none.bin"), &error)) << error;
    EXPECT_TRUE(loaded.items.empty());
}

TEST_F(ViewListTest, BadFilesAreRefusedAndTheListKept)
{
    const ViewList saved = Sample();
    std::string error;
    ASSERT_TRUE(saved.SaveBinary(Path("good.bin"), &error)) << error;
    std::ifstream in(Path("good.bin"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto write = [&](const char* name, const std::string& content) {
        std::ofstream out(Path(name), std::ios::binary);
        out << content;
        return Path(name);
    };
    struct Case
    {
        const char* name;
        std::string path;
        bool xml;
    };
    const Case cases[] = {
        {"missing binary", Path("no-such-file.bin"), false},
        {"missing XML", Path("no-such-file.xml"), true},
        {"text as binary", write("text.bin", "hello, this is not a viewpoint file"), false},
        {"truncated binary", write("truncated.bin", bytes.substr(0, bytes.size() - 5)), false},
        {"malformed XML", write("bad.xml", "<ztnav><saved name='x'>"), true},
    };
    for (const Case& c : cases) {
        ViewList list = Sample();
        error.clear();
        const bool ok = c.xml ? list.LoadXml(c.path, &error) : list.LoadBinary(c.path, &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        ExpectSame(saved, list);
    }
}

// A file holding one bare viewpoint, as the library writes it (the layout of
// docs/formats.md, what --print-viewpoint writes): one saved viewpoint named
// after the file, equal to the one written. A document with neither saved
// viewpoints nor a viewpoint is an empty list; a bare viewpoint with values
// that cannot be read is refused.
TEST_F(ViewListTest, BareViewpointFileIsOneSavedViewpoint)
{
    const ViewList sample = Sample();
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ZtNvViewPoint written = sample.items[0].view;
    written.SerialiseXML(&out);
    ASSERT_TRUE(out.SaveToFile(Path("front.door.xml").c_str()));

    std::string error;
    ViewList list = Sample();
    ASSERT_TRUE(list.LoadXml(Path("front.door.xml"), &error)) << error;
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].name, "viewlist_front.door");
    EXPECT_EQ(list.items[0].view.GetParts(), written.GetParts());
    EXPECT_TRUE(list.items[0].view.Equals(written, ZtNvViewPoint::PART_ALL));

    // The viewer's own bundled example of the layout.
    ASSERT_TRUE(list.LoadXml(gSourceDir + "/tour/expected-viewpoint.xml", &error)) << error;
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].name, "expected-viewpoint");
    EXPECT_TRUE(list.items[0].view.HasPart(ZtNvViewPoint::PART_CAMERA));
    EXPECT_EQ(list.items[0].view.GetCamera().GetPosition().x, 3.3587572106361003);

    auto write = [&](const char* name, const char* content) {
        std::ofstream file(Path(name));
        file << content;
        return Path(name);
    };
    ASSERT_TRUE(list.LoadXml(write("empty.xml", "<ztnav version=\"100\"></ztnav>"), &error));
    EXPECT_TRUE(list.items.empty());
    list = Sample();
    EXPECT_FALSE(list.LoadXml(
        write("rejected.xml", "<ztnav version=\"100\"><viewpoint linear=\"fast\"/></ztnav>"),
        &error));
    EXPECT_FALSE(error.empty());
    ExpectSame(sample, list);
}

}  // namespace
}  // namespace viewer

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) viewer::gSourceDir = argv[1];
    return RUN_ALL_TESTS();
}
