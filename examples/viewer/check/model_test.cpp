// Models read from files (Model.cpp): damaged files are refused with a
// reason and never crash the viewer.
//
//   viewer_model_test SOURCE_DIR    (examples/viewer, where models/ is)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../Scene.h"

namespace viewer {
namespace {

std::string gSourceDir = ".";

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "viewer_model_" + name;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = TempPath(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

template <class T>
void Append(std::string* out, T value)
{
    out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// A unit cube in several formats, shared corners where the format indexes
// its vertices.
const float kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const int kQuads[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6},
                          {0, 4, 7, 3}, {3, 7, 6, 2}, {0, 1, 5, 4}};

std::string BinaryPly()
{
    std::string s = "ply\nformat binary_little_endian 1.0\nelement vertex 8\nproperty float x\n"
                    "property float y\nproperty float z\nelement face 6\n"
                    "property list uchar int vertex_indices\nend_header\n";
    for (const auto& c : kCorners) {
        for (float v : c) Append(&s, v);
    }
    for (const auto& q : kQuads) {
        Append(&s, static_cast<unsigned char>(4));
        for (int i : q) Append(&s, static_cast<int32_t>(i));
    }
    return s;
}

std::string BinaryStl()
{
    std::string s(80, ' ');
    Append(&s, static_cast<uint32_t>(12));
    for (const auto& q : kQuads) {
        const int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tris) {
            for (int k = 0; k < 3; ++k) Append(&s, 0.0f);  // the reader computes it
            for (int i : t) {
                for (float v : kCorners[i]) Append(&s, v);
            }
            Append(&s, static_cast<uint16_t>(0));
        }
    }
    return s;
}

std::string Obj()
{
    std::string s;
    for (const auto& c : kCorners) {
        s += "v " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) +
             "\n";
    }
    for (const auto& q : kQuads) {
        s += "f";
        for (int i : q) s += " " + std::to_string(i + 1);
        s += "\n";
    }
    return s;
}

std::string Off()
{
    std::string s = "OFF\n8 6 0\n";
    for (const auto& c : kCorners) {
        s += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    }
    for (const auto& q : kQuads) {
        s += "4";
        for (int i : q) s += " " + std::to_string(i);
        s += "\n";
    }
    return s;
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

TEST(ModelLoading, BrokenFilesAreRefusedWithAOneLineReason)
{
    const std::string dir = gSourceDir + "/models/broken";
    struct Case
    {
        std::string path;
        const char* reason;  // a part of the expected reason
    };
    const Case cases[] = {
        {dir + "/missing.obj", "No such file"},
        {dir, "Is a directory"},
        {dir + "/empty.stl", "empty"},
        {dir + "/truncated.ply", "out of range"},
        {dir + "/header-only.ply", "out of range"},
        {dir + "/cut-header.ply", "end_header"},
        {dir + "/truncated.stl", "STL"},
        {dir + "/garbage.stl", "STL"},
        {dir + "/garbage.3mf", ""},
        {dir + "/broken.glb", "reader"},
        {dir + "/points.ply", "no faces"},
        {dir + "/lines.obj", "no triangles"},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.name = "untouched";
        std::string reason;
        EXPECT_FALSE(LoadModel(c.path, &scene, &reason)) << c.path;
        EXPECT_EQ(scene.name, "untouched") << c.path;
        EXPECT_FALSE(reason.empty()) << c.path;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.path << ": " << reason;
        // The caller names the file; the reason does not.
        EXPECT_EQ(reason.find(dir), std::string::npos) << c.path << ": " << reason;
    }
}

// Every prefix of a good file, as a download cut short leaves it: read (with
// at most the whole file's triangles, all finite) or refused with a reason,
// never a crash.
TEST(ModelLoading, EveryTruncationIsReadOrRefused)
{
    struct Sample
    {
        const char* name;
        std::string bytes;
        size_t triangles;
    };
    const Sample samples[] = {
        {"cube.ply", BinaryPly(), 12},
        {"cube.stl", BinaryStl(), 12},
        {"cube.obj", Obj(), 12},
        {"cube.off", Off(), 12},
    };
    for (const Sample& s : samples) {
        Scene whole;
        std::string reason;
        ASSERT_TRUE(LoadModel(WriteFile(s.name, s.bytes), &whole, &reason))
            << s.name << ": " << reason;
        EXPECT_EQ(whole.TriangleCount(), s.triangles) << s.name;
        int refused = 0;
        for (size_t n = 0; n < s.bytes.size(); ++n) {
            const std::string path = WriteFile(std::string("cut-") + s.name, s.bytes.substr(0, n));
            Scene scene;
            reason.clear();
            if (LoadModel(path, &scene, &reason)) {
                EXPECT_LE(scene.TriangleCount(), s.triangles) << s.name << " cut at " << n;
                for (const Vertex& v : scene.triangles) {
                    for (float x : v.position)
                        ASSERT_TRUE(std::isfinite(x)) << s.name << " cut at " << n;
                }
            } else {
                EXPECT_FALSE(reason.empty()) << s.name << " cut at " << n;
                ++refused;
            }
        }
        EXPECT_GT(refused, 0) << s.name;
    }
}

}  // namespace
}  // namespace viewer

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) viewer::gSourceDir = argv[1];
    return RUN_ALL_TESTS();
}
