// Writes the viewer's default scene as the web viewer's assets, so that the
// page draws exactly the geometry the desktop viewer draws:
//
//   scene.bin   the vertices as the desktop renderer holds them (20 bytes
//               each: position as three float32 relative to the origin, the
//               normal packed as signed 10-bit x, y, z, the colour as RGBA
//               bytes), then the triangles and the line segments as uint32
//               vertex indices; little-endian
//   scene.json  what the page needs to read scene.bin and to start: counts
//               and byte offsets, the origin, the box, the home eye and
//               target, the start tool
//   home.xml    the home view as a viewpoint record (a camera and the world's
//               up), written by the library; the page loads it after giving
//               the navigator the scene box
//
//   ztnav-web-scene OUTPUT_DIRECTORY
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "../viewer/Scene.h"
#include "ztnav/ztnav.h"

namespace {

const double kPi = 3.14159265358979323846;

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void Append(std::string* out, const void* data, size_t size)
{
    out->append(static_cast<const char*>(data), size);
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.17g", v);
    return text;
}

std::string Triple(double x, double y, double z)
{
    return "[" + Number(x) + ", " + Number(y) + ", " + Number(z) + "]";
}

// The command names of the tools the default scene may start with, as the
// navigator's tool list names them.
const char* ToolName(ZtNvTool::Tool tool)
{
    switch (tool) {
    case ZtNvTool::TOOL_NAVIGATOR_WALK: return "walk";
    case ZtNvTool::TOOL_NAVIGATOR_FLY: return "fly";
    case ZtNvTool::TOOL_NAVIGATOR_TURNTABLE: return "turntable";
    default: return "examine";
    }
}

// The home view as the desktop viewer makes it for a scene with a home eye:
// a perspective camera with a 45-degree field standing at the eye, looking
// at the target, +Y up. No tool: going home keeps the tool in use (the
// page chooses the start tool itself).
std::string HomeViewPointXml(const viewer::Scene& scene)
{
    const ZtLVec3f up(0.0, 1.0, 0.0);
    ZtNvCamera camera;
    camera.SetProjection(ZtNvCamera::PROJECTION_PERSP);
    camera.SetHeightField(kPi / 4.0);
    camera.SetAspectRatio(1.0);
    camera.SetPosition(scene.homeEye);
    camera.Align(scene.homeTarget - scene.homeEye, up);
    ZtNvViewPoint home;
    home.SetCamera(camera);
    home.SetWorldUpVector(ZtLUnitVec3f(up));
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE);
    home.SerialiseXML(&stream);
    ZtUString text;
    if (!stream.SaveToString(&text)) return std::string();
    return text.GetString();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ztnav-web-scene OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    ZtNvNavigator::Initialise();
    const viewer::Scene scene = viewer::BuildDefaultScene();

    std::string bin;
    Append(&bin, scene.vertices.data(), scene.vertices.size() * sizeof(viewer::Vertex));
    const size_t trianglesAt = bin.size();
    Append(&bin, scene.triangles.data(), scene.triangles.size() * sizeof(uint32_t));
    const size_t linesAt = bin.size();
    Append(&bin, scene.lines.data(), scene.lines.size() * sizeof(uint32_t));

    const ZtLPos3f& lo = scene.box.GetMin();
    const ZtLPos3f& hi = scene.box.GetMax();
    std::string json = "{\n";
    json += "  \"name\": \"" + scene.name + "\",\n";
    json += "  \"data\": \"scene.bin\",\n";
    json += "  \"vertexStride\": " + std::to_string(sizeof(viewer::Vertex)) + ",\n";
    json += "  \"vertexCount\": " + std::to_string(scene.vertices.size()) + ",\n";
    json += "  \"triangleOffset\": " + std::to_string(trianglesAt) + ",\n";
    json += "  \"triangleCount\": " + std::to_string(scene.triangles.size() / 3) + ",\n";
    json += "  \"lineOffset\": " + std::to_string(linesAt) + ",\n";
    json += "  \"lineCount\": " + std::to_string(scene.lines.size() / 2) + ",\n";
    json += "  \"origin\": " + Triple(scene.origin.x, scene.origin.y, scene.origin.z) + ",\n";
    json += "  \"boxMin\": " + Triple(lo.x, lo.y, lo.z) + ",\n";
    json += "  \"boxMax\": " + Triple(hi.x, hi.y, hi.z) + ",\n";
    json += "  \"up\": [0, 1, 0],\n";
    json += "  \"homeEye\": " + Triple(scene.homeEye.x, scene.homeEye.y, scene.homeEye.z) + ",\n";
    json +=
        "  \"homeTarget\": " + Triple(scene.homeTarget.x, scene.homeTarget.y, scene.homeTarget.z) +
        ",\n";
    json += "  \"homeView\": \"home.xml\",\n";
    json += "  \"startTool\": \"" + std::string(ToolName(scene.startTool)) + "\"\n";
    json += "}\n";

    const std::string xml = HomeViewPointXml(scene);
    if (xml.empty() || !WriteFile(dir + "/scene.bin", bin) ||
        !WriteFile(dir + "/scene.json", json) || !WriteFile(dir + "/home.xml", xml)) {
        std::fprintf(stderr, "ztnav-web-scene: cannot write the assets into %s\n", dir.c_str());
        return 1;
    }
    std::printf("ztnav-web-scene: %zu vertices, %zu triangles, %zu lines into %s\n",
                scene.vertices.size(), scene.triangles.size() / 3, scene.lines.size() / 2,
                dir.c_str());
    return 0;
}
