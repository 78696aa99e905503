// Models read from files (Model.cpp): damaged files are refused with a
// reason and never crash the viewer; vertices that are not finite are left
// out; normals keep flat faces flat and hard edges sharp; a large model is
// stored compactly, with progress reported on the way.
//
//   viewer_model_test SOURCE_DIR    (examples/viewer, where models/ is)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../Scene.h"
#include "cylinder_grid.h"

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

std::string AsciiPly()
{
    std::string s = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\nproperty float y\n"
                    "property float z\nelement face 6\nproperty list uchar int vertex_indices\n"
                    "end_header\n";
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

// A closed cylinder of radius 1 from y = 0 to y = 2 with `around` facets
// round, as an indexed ASCII PLY: the side's facets meet at 360 / around
// degrees, the caps at 90.
std::string CylinderPly(int around)
{
    const double pi = 3.14159265358979323846;
    std::string vertices, faces;
    int faceCount = 0;
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < around; ++i) {
            const double a = 2.0 * pi * i / around;
            vertices += std::to_string(std::cos(a)) + " " + std::to_string(2.0 * ring) + " " +
                        std::to_string(-std::sin(a)) + "\n";
        }
    }
    vertices += "0 0 0\n0 2 0\n";
    const int bottom = 2 * around, top = bottom + 1;
    for (int i = 0; i < around; ++i) {
        const int j = (i + 1) % around;
        faces += "4 " + std::to_string(i) + " " + std::to_string(j) + " " +
                 std::to_string(around + j) + " " + std::to_string(around + i) + "\n";
        faces += "3 " + std::to_string(bottom) + " " + std::to_string(j) + " " + std::to_string(i) +
                 "\n";
        faces += "3 " + std::to_string(top) + " " + std::to_string(around + i) + " " +
                 std::to_string(around + j) + "\n";
        faceCount += 3;
    }
    return "ply\nformat ascii 1.0\nelement vertex " + std::to_string(2 * around + 2) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
           std::to_string(faceCount) + "\nproperty list uchar int vertex_indices\nend_header\n" +
           vertices + faces;
}

ZtLVec3f FaceNormal(const Scene& scene, size_t triangle)
{
    const ZtLPos3f a = scene.Position(scene.triangles[3 * triangle]);
    const ZtLPos3f b = scene.Position(scene.triangles[3 * triangle + 1]);
    const ZtLPos3f c = scene.Position(scene.triangles[3 * triangle + 2]);
    ZtLVec3f n = (b - a).Cross(c - a);
    n.Normalize();
    return n;
}

// The angle between two directions, in degrees.
double Degrees(ZtLVec3f a, ZtLVec3f b)
{
    a.Normalize();
    b.Normalize();
    return std::acos(std::max(-1.0, std::min(1.0, a.Dot(b)))) * 180.0 / 3.14159265358979323846;
}

Scene Load(const std::string& name, const std::string& bytes)
{
    Scene scene;
    LoadReport report;
    EXPECT_TRUE(LoadModel(WriteFile(name, bytes), &scene, &report))
        << name << ": " << report.reason;
    EXPECT_EQ(report.warning, "") << name;
    return scene;
}

// ---------------------------------------------------------------------------
// Normals
// ---------------------------------------------------------------------------

// A cube in every format: each corner's normal is its face's (the indexed
// formats share the corners between faces at right angles), and the two
// triangles of a side share their vertices: 4 per side.
TEST(ModelNormals, FlatFacesAndHardEdgesKeepTheirFaceNormals)
{
    const std::pair<const char*, std::string> files[] = {
        {"flat.obj", Obj()},       {"flat.off", Off()},       {"flat-ascii.ply", AsciiPly()},
        {"flat.ply", BinaryPly()}, {"flat.stl", BinaryStl()},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        const Scene scene = Load(file.first, file.second);
        ASSERT_EQ(scene.TriangleCount(), 12u);
        EXPECT_EQ(scene.vertices.size(), 24u);
        for (size_t t = 0; t < scene.TriangleCount(); ++t) {
            const ZtLVec3f face = FaceNormal(scene, t);
            for (int k = 0; k < 3; ++k) {
                const ZtLVec3f n = UnpackNormal(scene.vertices[scene.triangles[3 * t + k]].normal);
                EXPECT_LT(Degrees(n, face), 1.0) << "triangle " << t << " corner " << k;
            }
        }
    }
}

// A cylinder of 24 facets round (15 degrees apart): its side is smooth (each
// corner's normal points away from the axis) and its caps are flat, the
// edges between them sharp.
TEST(ModelNormals, CurvedSurfacesAreSmoothAcrossShallowEdges)
{
    const Scene scene = Load("cylinder.ply", CylinderPly(24));
    ASSERT_EQ(scene.TriangleCount(), 96u);
    // 24 x 2 on the side, as many on the caps, and the caps' centres.
    EXPECT_EQ(scene.vertices.size(), 98u);
    int side = 0, caps = 0;
    for (size_t t = 0; t < scene.TriangleCount(); ++t) {
        const ZtLVec3f face = FaceNormal(scene, t);
        const bool cap = std::fabs(face.y) > 0.99;
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = scene.triangles[3 * t + k];
            const ZtLVec3f n = UnpackNormal(scene.vertices[i].normal);
            const ZtLPos3f p = scene.Position(i);
            if (cap) {
                EXPECT_LT(Degrees(n, face), 1.0) << "cap triangle " << t;
                ++caps;
            } else {
                EXPECT_LT(Degrees(n, ZtLVec3f(p.x, 0.0, p.z)), 1.0) << "side triangle " << t;
                EXPECT_GT(Degrees(n, face), 5.0) << "side triangle " << t << ": flat";
                ++side;
            }
        }
    }
    EXPECT_EQ(side, 3 * 48);
    EXPECT_EQ(caps, 3 * 48);
}

// Normals the file gives (here a cube's corners pointing out along the
// diagonals, as a smoothed export writes them) are kept.
TEST(ModelNormals, NormalsTheFileGivesAreKept)
{
    std::string obj;
    for (const auto& c : kCorners) {
        obj += "v " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
               std::to_string(c[2]) + "\n";
        obj += "vn " + std::to_string(2 * c[0] - 1) + " " + std::to_string(2 * c[1] - 1) + " " +
               std::to_string(2 * c[2] - 1) + "\n";
    }
    for (const auto& q : kQuads) {
        obj += "f";
        for (int i : q) obj += " " + std::to_string(i + 1) + "//" + std::to_string(i + 1);
        obj += "\n";
    }
    const Scene scene = Load("smooth.obj", obj);
    ASSERT_EQ(scene.TriangleCount(), 12u);
    EXPECT_EQ(scene.vertices.size(), 8u);
    for (uint32_t i : scene.triangles) {
        const ZtLPos3f p = scene.Position(i);
        const ZtLVec3f diagonal(2 * p.x - 1, 2 * p.y - 1, 2 * p.z - 1);
        EXPECT_LT(Degrees(UnpackNormal(scene.vertices[i].normal), diagonal), 1.0);
    }
}

// ---------------------------------------------------------------------------
// The node tree
// ---------------------------------------------------------------------------

// A glTF file whose one triangle is placed twice: moved by (10, 0, 0), and
// moved by (0, 5, 0) inside a node scaled by 2. Each placement is drawn where
// the tree puts it.
TEST(ModelLoading, NodeTransformsPlaceEveryInstance)
{
    // (0,0,0) (1,0,0) (0,1,0) as little-endian floats, in base64.
    std::string floats;
    for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) Append(&floats, v);
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    for (size_t i = 0; i < floats.size(); i += 3) {
        const size_t left = std::min<size_t>(3, floats.size() - i);
        uint32_t n = 0;
        for (size_t k = 0; k < 3; ++k) {
            n = n << 8 | (k < left ? static_cast<unsigned char>(floats[i + k]) : 0u);
        }
        for (size_t k = 0; k < 4; ++k) base64 += k <= left ? digits[(n >> (18 - 6 * k)) & 63] : '=';
    }
    const std::string gltf =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1]}],)"
        R"("nodes":[{"mesh":0,"translation":[10,0,0]},{"scale":[2,2,2],"children":[2]},)"
        R"({"mesh":0,"translation":[0,5,0]}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
        R"("min":[0,0,0],"max":[1,1,0]}],)"
        R"("bufferViews":[{"buffer":0,"byteLength":36}],)"
        R"("buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)" +
        base64 + R"("}]})";
    Scene scene = Load("placed.gltf", gltf);
    ASSERT_EQ(scene.TriangleCount(), 2u);
    EXPECT_TRUE(scene.box == ZtLBox3f(0.0, 0.0, 0.0, 11.0, 12.0, 0.0))
        << scene.box.GetMin().x << " " << scene.box.GetMin().y << " " << scene.box.GetMax().x << " "
        << scene.box.GetMax().y;
    std::vector<std::string> corners;
    for (uint32_t i : scene.triangles) {
        const ZtLPos3f p = scene.Position(i);
        corners.push_back(std::to_string(p.x) + " " + std::to_string(p.y));
    }
    std::sort(corners.begin(), corners.end());
    const std::vector<std::string> expected = {"0.000000 10.000000", "0.000000 12.000000",
                                               "10.000000 0.000000", "10.000000 1.000000",
                                               "11.000000 0.000000", "2.000000 10.000000"};
    EXPECT_EQ(corners, expected);
}

// ---------------------------------------------------------------------------
// Vertices that are not finite numbers
// ---------------------------------------------------------------------------

// The cube as a binary PLY whose first vertex is NaN and whose last is
// infinite, each used by one extra triangle: both are left out with their
// triangles and counted, and the box is the cube's.
TEST(ModelLoading, VerticesThatAreNotFiniteAreLeftOutAndCounted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::string s = "ply\nformat binary_little_endian 1.0\nelement vertex 10\nproperty float x\n"
                    "property float y\nproperty float z\nelement face 8\n"
                    "property list uchar int vertex_indices\nend_header\n";
    for (float v : {nan, 0.0f, 0.0f}) Append(&s, v);
    for (const auto& c : kCorners) {
        for (float v : c) Append(&s, v);
    }
    for (float v : {2.0f, inf, 0.0f}) Append(&s, v);
    for (const auto& q : kQuads) {
        Append(&s, static_cast<unsigned char>(4));
        for (int i : q) Append(&s, static_cast<int32_t>(i + 1));
    }
    for (int32_t far : {0, 9}) {
        Append(&s, static_cast<unsigned char>(3));
        for (int32_t i : {far, 1, 2}) Append(&s, i);
    }
    Scene scene;
    LoadReport report;
    ASSERT_TRUE(LoadModel(WriteFile("not-finite.ply", s), &scene, &report)) << report.reason;
    EXPECT_EQ(scene.TriangleCount(), 12u);
    EXPECT_NE(report.warning.find("2 vertices"), std::string::npos) << report.warning;
    EXPECT_NE(report.warning.find("2 triangles"), std::string::npos) << report.warning;
    EXPECT_EQ(report.warning.find('\n'), std::string::npos) << report.warning;
    EXPECT_TRUE(scene.box == ZtLBox3f(0.0, 0.0, 0.0, 1.0, 1.0, 1.0))
        << scene.box.GetMin().x << " " << scene.box.GetMax().x;

    // Nothing but such vertices: refused.
    std::string all = "v nan 0 0\nv 1 inf 0\nv 0 1 nan\nf 1 2 3\n";
    EXPECT_FALSE(LoadModel(WriteFile("all-nan.obj", all), &scene, &report));
    EXPECT_FALSE(report.reason.empty());
}

// ---------------------------------------------------------------------------
// Large models
// ---------------------------------------------------------------------------

class LargeModel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        path_ = TempPath("grid.stl");
        ASSERT_TRUE(WriteCylinderGridStl(path_, kParts, &error)) << error;
    }
    static const long kParts = 10;
    static std::string path_;
};
std::string LargeModel::path_;

// The small instance of the grid of the memory measurement: each part's
// smooth side shares its vertices, its caps have their own ring, and every
// edge is one segment, in 20-byte vertices and 4-byte indices.
TEST_F(LargeModel, IsStoredCompactly)
{
    Scene scene;
    LoadReport report;
    ASSERT_TRUE(LoadModel(path_, &scene, &report)) << report.reason;
    const size_t triangles = kParts * kTrianglesPerPart;
    ASSERT_EQ(scene.TriangleCount(), triangles);
    const size_t perPart = kCylinderAround * (kCylinderBands + 1) + 2 * kCylinderAround + 2;
    EXPECT_EQ(scene.vertices.size(), kParts * perPart);
    // Closed parts: three halves of an edge per triangle, two indices each.
    EXPECT_EQ(scene.lines.size(), 3 * triangles);
    EXPECT_EQ(sizeof(Vertex), 20u);
    EXPECT_LE(scene.GeometryBytes(), 40 * triangles);
    scene.ReleaseGeometry();
    EXPECT_EQ(scene.GeometryBytes(), 0u);
    EXPECT_EQ(scene.TriangleCount(), triangles);
}

struct ProgressLog
{
    std::vector<double> fractions;
    std::vector<std::string> stages;
    size_t stopAt = 0;  // 0: never stop

    static bool Report(double fraction, const char* stage, void* data)
    {
        ProgressLog* log = static_cast<ProgressLog*>(data);
        log->fractions.push_back(fraction);
        log->stages.push_back(stage);
        return log->stopAt == 0 || log->fractions.size() < log->stopAt;
    }
};

// The importer's reading, then the building, in rising fractions that end
// at 1; a callback answering false abandons the loading at once.
TEST_F(LargeModel, ProgressRisesToTheEndAndCanStop)
{
    Scene scene;
    LoadReport report;
    ProgressLog log;
    ASSERT_TRUE(LoadModel(path_, &scene, &report, &ProgressLog::Report, &log)) << report.reason;
    ASSERT_GE(log.fractions.size(), 4u);
    EXPECT_EQ(log.stages.front(), "reading");
    EXPECT_EQ(log.stages.back(), "building");
    EXPECT_EQ(log.fractions.back(), 1.0);
    for (size_t i = 1; i < log.fractions.size(); ++i) {
        EXPECT_GE(log.fractions[i], log.fractions[i - 1]) << i;
        EXPECT_GE(log.fractions[i], 0.0);
        EXPECT_LE(log.fractions[i], 1.0);
    }
    EXPECT_NE(std::find(log.stages.begin(), log.stages.end(), "building") - log.stages.begin(), 0);

    for (size_t stop : {size_t(1), log.fractions.size() - 1}) {
        ProgressLog stopping;
        stopping.stopAt = stop;
        Scene untouched;
        untouched.name = "untouched";
        EXPECT_FALSE(LoadModel(path_, &untouched, &report, &ProgressLog::Report, &stopping));
        EXPECT_EQ(report.reason, "loading abandoned");
        EXPECT_EQ(stopping.fractions.size(), stop);
        EXPECT_EQ(untouched.name, "untouched");
    }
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
        LoadReport report;
        EXPECT_FALSE(LoadModel(c.path, &scene, &report)) << c.path;
        const std::string& reason = report.reason;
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
        LoadReport report;
        ASSERT_TRUE(LoadModel(WriteFile(s.name, s.bytes), &whole, &report))
            << s.name << ": " << report.reason;
        EXPECT_EQ(whole.TriangleCount(), s.triangles) << s.name;
        int refused = 0;
        for (size_t n = 0; n < s.bytes.size(); ++n) {
            const std::string path = WriteFile(std::string("cut-") + s.name, s.bytes.substr(0, n));
            Scene scene;
            if (LoadModel(path, &scene, &report)) {
                EXPECT_LE(scene.TriangleCount(), s.triangles) << s.name << " cut at " << n;
                for (const Vertex& v : scene.vertices) {
                    for (float x : v.position)
                        ASSERT_TRUE(std::isfinite(x)) << s.name << " cut at " << n;
                }
            } else {
                EXPECT_FALSE(report.reason.empty()) << s.name << " cut at " << n;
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
