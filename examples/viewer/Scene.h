// The geometry the viewer draws: the embedded default scene built in code and
// models read from files.
//
// A scene is an indexed mesh: a list of vertices (position, normal, colour;
// 20 bytes each), triangles as three vertex indices each, and line segments
// as two vertex indices each for the wireframe and hidden-line styles. The
// vertices' positions are single precision relative to the scene's origin,
// which is double precision: a model far from the world's origin (a survey
// or a building at 10^6 units) keeps its detail, and the renderer moves the
// origin to the eye in double before anything is converted to float.
// Coordinates are world units; the default scene and the viewer's defaults
// take +Y as up.
#ifndef ZTNAV_VIEWER_SCENE_H
#define ZTNAV_VIEWER_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvTool.h"

namespace viewer {

struct Vertex
{
    float position[3];  // relative to the scene's origin
    // Unit normal as signed normalised 10-bit x, y, z from the low bits (the
    // layout of GL_INT_2_10_10_10_REV); the top 2 bits are unused.
    uint32_t normal;
    uint8_t color[4];  // RGBA
};

// A vertex colour (RGB, 0..1).
struct Color
{
    float r, g, b;
};

// The packed form of a normal (any length; zero gives zero) and back.
uint32_t PackNormal(double x, double y, double z);
ZtLVec3f UnpackNormal(uint32_t packed);

// A vertex at p (relative to the scene's origin) with normal n and colour c.
Vertex MakeVertex(const ZtLPos3f& p, const ZtLVec3f& n, const Color& c);

struct Scene
{
    std::string name;  // shown in the title and the status line
    ZtLPos3f origin;   // where the vertices' (0, 0, 0) lies in the world
    std::vector<Vertex> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle
    std::vector<uint32_t> lines;      // two vertex indices per segment
    ZtLBox3f box;                     // bounding box of the triangles, world coordinates
    // Kept when the viewer releases the arrays after giving them to the
    // renderer.
    size_t triangleCount = 0;

    // Where the home view stands. With hasHomeEye the home camera stands at
    // homeEye looking at homeTarget (a person's eye height in the default
    // scene); otherwise the home view looks at the box from the front, above
    // and to the right, and frames it whole.
    bool hasHomeEye = false;
    ZtLPos3f homeEye;
    ZtLPos3f homeTarget;
    // The tool the viewer starts with.
    ZtNvTool::Tool startTool = ZtNvTool::TOOL_NAVIGATOR_EXAMINE;

    size_t TriangleCount() const { return triangleCount; }
    // The world position of vertex i.
    ZtLPos3f Position(uint32_t i) const;
    // Recomputes `box` and `triangleCount` from the triangles (an empty box
    // when there are none).
    void Complete();
    // Frees the vertex and index arrays; the rest stays.
    void ReleaseGeometry();
    // A copy of everything but the vertex and index arrays.
    Scene WithoutGeometry() const;
    // Bytes the arrays hold.
    size_t GeometryBytes() const;
};

// The embedded default scene: a chequered ground plane 40 x 40 centred on the
// origin; a two-storey building (west of the origin) with rooms, doorways,
// windows and a stair between the floors; and an object on a pedestal (east
// of the origin). Its box is (-20, 0, -20)..(20, 7, 20), whose diagonal is
// exactly 57 units. The home eye stands at (0, 1.7, 16) looking along -Z.
// It is walkable by the viewer's avatar: the ground floor's top is at
// y = 0.2, the upper floor's at 3.6; the stair's 17 steps (rise 0.2, run
// 0.3) climb along +X from x = -7.4 to -2.3 over z = -5.8..-4.8 at the back
// of the east room, under an opening of the upper floor that widens to
// z = -4 for x < -4, a ledge over the ground floor.
Scene BuildDefaultScene();

// How far a model's loading has come, 0 to 1, in the library's callback
// style; `stage` says what is being done ("reading", "building"). Called
// often and at irregular intervals. Returning false abandons the loading.
typedef bool (*LoadProgress)(double fraction, const char* stage, void* data);

// What LoadModel tells besides the scene.
struct LoadReport
{
    std::string reason;   // why the file was refused: one line, no file name
    std::string warning;  // what was left out of a model that was read (one line), else empty
};

// Reads a model (Model.cpp) with the model importer (OBJ, STL, PLY, glTF 2.0,
// FBX, COLLADA, 3DS and the other formats it knows). On success fills
// `scene` and returns true. On failure returns false, leaves `scene`
// untouched and sets report->reason. Vertices that are not finite numbers
// are left out with the triangles using them (report->warning counts them).
// Normals the file does not give (and the per-facet normals of STL) are made
// with a crease angle: smooth across edges of less than 30 degrees, sharp
// at the others.
bool LoadModel(const std::string& path, Scene* scene, LoadReport* report,
               LoadProgress progress = nullptr, void* data = nullptr);

// The crease angle of the normals LoadModel makes, in degrees.
const double kCreaseAngleDegrees = 30.0;

}  // namespace viewer

#endif
