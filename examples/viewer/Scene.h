// The geometry the viewer draws: the embedded default scene built in code and
// models read from files.
//
// A scene is a flat list of triangles (three vertices each, with normal and
// colour) and a list of line segments (two vertices each) for the wireframe
// and hidden-line styles. Coordinates are world units; the default scene and
// the viewer's defaults take +Y as up.
#ifndef ZTNAV_VIEWER_SCENE_H
#define ZTNAV_VIEWER_SCENE_H

#include <string>
#include <vector>

#include "ztlinear/ZtLBox3f.h"
#include "ztlinear/ZtLVec3f.h"
#include "ztnav/ZtNvTool.h"

namespace viewer {

struct Vertex
{
    float position[3];
    float normal[3];
    float color[3];
};

// A vertex colour (RGB, 0..1).
struct Color
{
    float r, g, b;
};

// A vertex at p with normal n and colour c, in single precision.
Vertex MakeVertex(const ZtLPos3f& p, const ZtLVec3f& n, const Color& c);

struct Scene
{
    std::string name;               // shown in the title and the status line
    std::vector<Vertex> triangles;  // three vertices per triangle
    std::vector<Vertex> lines;      // two vertices per segment
    ZtLBox3f box;                   // bounding box of the triangles

    // Where the home view stands. With hasHomeEye the home camera stands at
    // homeEye looking at homeTarget (a person's eye height in the default
    // scene); otherwise the home view looks at the box from the front, above
    // and to the right, and frames it whole.
    bool hasHomeEye = false;
    ZtLPos3f homeEye;
    ZtLPos3f homeTarget;
    // The tool the viewer starts with.
    ZtNvTool::Tool startTool = ZtNvTool::TOOL_NAVIGATOR_EXAMINE;

    size_t TriangleCount() const { return triangles.size() / 3; }
    // Recomputes `box` from the triangles (empty when there are none).
    void UpdateBox();
};

// The embedded default scene: a chequered ground plane 40 x 40 centred on the
// origin; a two-storey building (west of the origin) with rooms, doorways,
// windows and a stair between the floors; and an object on a pedestal (east
// of the origin). Its box is (-20, 0, -20)..(20, 7, 20), whose diagonal is
// exactly 57 units. The home eye stands at (0, 1.7, 16) looking along -Z.
Scene BuildDefaultScene();

// Reads a model (Model.cpp) with the model importer (OBJ, STL, PLY, glTF 2.0, FBX,
// COLLADA, 3DS and the other formats it knows). On success fills `scene`
// and returns true. On failure returns false, leaves `scene` untouched and
// sets `reason` to a short, one-line reason (no file name).
bool LoadModel(const std::string& path, Scene* scene, std::string* reason);

}  // namespace viewer

#endif
