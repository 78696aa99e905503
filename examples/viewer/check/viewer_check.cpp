// Checks of the viewer's output, used by the viewer's tests.
//
//   ztnav-viewer-check image FILE.png [--centred] [--framed] [--antialiased]
//       The picture shows a scene: a fair part of it differs from the
//       background and it holds shaded faces (at least three colours). With
//       --centred the scene's extent on the picture is centred; with
//       --framed it keeps a margin from every border while filling most of
//       the picture in one direction; with --antialiased (a scene drawn in
//       one colour) its outline blends that colour with the background.
//   ztnav-viewer-check viewpoint ACTUAL.xml EXPECTED.xml TOLERANCE
//       The cameras of the two viewpoints agree: projection exactly;
//       position, view and up directions, height field and aspect ratio
//       within TOLERANCE; and the tool when the expected viewpoint has one.
//   ztnav-viewer-check compare A.png B.png SHARE
//       The two pictures agree: at most SHARE (a fraction) of their pixels
//       differ by more than 24 levels in a channel.
//   ztnav-viewer-check controls PLAIN.png WITH.png COVER BAR
//       WITH.png is PLAIN.png with the controls over it: they cover at most
//       COVER (a fraction) of the picture, and the tool bar across its top
//       is at least BAR pixels high.
//   ztnav-viewer-check box INFO.txt XMIN YMIN ZMIN XMAX YMAX ZMAX
//       The scene box printed by `ztnav-viewer --info` is the one given.
//
// Exit status 0 when the check passes, 1 when it fails (with the reason on
// standard error), 2 for wrong usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <stb_image.h>

#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace {

// The viewer's background colour (0.20, 0.22, 0.26) as 8-bit values.
const int kBackground[3] = {51, 56, 66};
// A channel this far from the background is scene.
const int kThreshold = 12;

int Fail(const std::string& why)
{
    std::fprintf(stderr, "check failed: %s\n", why.c_str());
    return 1;
}

// What `image` checks besides a scene being shown.
struct ImageChecks
{
    bool centred = false;
    bool framed = false;
    bool antialiased = false;
};

int CheckImage(const char* path, const ImageChecks& checks)
{
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path, &w, &h, &channels, 3);
    if (!pixels) return Fail(std::string(path) + ": cannot read the picture");
    long scene = 0;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    std::set<int> colours;
    std::map<int, long> exact;  // scene pixels per exact colour
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
            bool differs = false;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - kBackground[c]) > kThreshold) differs = true;
            }
            const int rgb = p[0] << 16 | p[1] << 8 | p[2];
            if (p[0] != kBackground[0] || p[1] != kBackground[1] || p[2] != kBackground[2]) {
                ++exact[rgb];
            }
            if (!differs) continue;
            ++scene;
            if (x < x0) x0 = x;
            if (x > x1) x1 = x;
            if (y < y0) y0 = y;
            if (y > y1) y1 = y;
            // Colours in steps of 16 per channel.
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    }
    stbi_image_free(pixels);

    const double fraction = static_cast<double>(scene) / (static_cast<double>(w) * h);
    std::printf("%s: %dx%d, scene on %.1f%% of the picture, %zu colours", path, w, h,
                fraction * 100.0, colours.size());
    if (scene == 0) {
        std::printf("\n");
        return Fail(std::string(path) + ": the picture is blank");
    }
    // The extent's centre as a fraction of the picture, from the top left.
    const double cx = 0.5 * (x0 + x1 + 1) / w;
    const double cy = 0.5 * (y0 + y1 + 1) / h;
    std::printf(", extent (%d, %d)..(%d, %d) centred at (%.3f, %.3f)\n", x0, y0, x1, y1, cx, cy);
    if (fraction < 0.05) {
        return Fail(std::string(path) + ": the scene covers less than 5% of the picture");
    }
    if (colours.size() < 3) {
        return Fail(std::string(path) + ": fewer than 3 colours; no shaded faces");
    }
    if (checks.centred) {
        if (std::fabs(cx - 0.5) > 0.05 || std::fabs(cy - 0.5) > 0.05) {
            return Fail(std::string(path) +
                        ": the scene is not centred (more than 5% off the middle)");
        }
        if (x1 - x0 + 1 < w / 4 && y1 - y0 + 1 < h / 4) {
            return Fail(std::string(path) + ": the scene does not fill the view");
        }
    }
    if (checks.framed) {
        // A margin of 2% of the picture on every side, and most of the
        // picture filled in one direction.
        if (x0 < w / 50 || y0 < h / 50 || x1 >= w - w / 50 || y1 >= h - h / 50) {
            return Fail(std::string(path) + ": the scene reaches the picture's border");
        }
        if (x1 - x0 + 1 < w * 6 / 10 && y1 - y0 + 1 < h * 6 / 10) {
            return Fail(std::string(path) + ": the scene fills less than 60% of the picture");
        }
    }
    if (checks.antialiased) {
        // A scene in one colour (lighting none): its outline's pixels blend
        // it with the background when drawn with several samples per pixel,
        // and there are none without.
        int body = 0;
        long most = 0;
        for (const auto& c : exact) {
            if (c.second > most) {
                most = c.second;
                body = c.first;
            }
        }
        long blended = 0;
        std::set<int> blends;
        for (const auto& c : exact) {
            if (c.first == body) continue;
            bool between = true;
            for (int k = 0; k < 3; ++k) {
                const int v = (c.first >> (16 - 8 * k)) & 0xFF;
                const int b = (body >> (16 - 8 * k)) & 0xFF;
                if (v < std::min(b, kBackground[k]) || v > std::max(b, kBackground[k]))
                    between = false;
            }
            if (!between) continue;
            blended += c.second;
            blends.insert(c.first);
        }
        std::printf("%s: %ld pixels of %zu colours blend the scene's colour with the background\n",
                    path, blended, blends.size());
        if (blends.size() < 3 || blended * 500 < scene) {
            return Fail(std::string(path) + ": the outline is not antialiased");
        }
    }
    return 0;
}

// Two pictures of the same size agree: at most `share` of their pixels
// differ by more than 24 levels in a channel.
int ComparePictures(const char* pathA, const char* pathB, double share)
{
    int wa = 0, ha = 0, wb = 0, hb = 0, channels = 0;
    unsigned char* a = stbi_load(pathA, &wa, &ha, &channels, 3);
    unsigned char* b = stbi_load(pathB, &wb, &hb, &channels, 3);
    std::string why;
    long differing = 0;
    int largest = 0;
    if (!a || !b) {
        why = std::string(!a ? pathA : pathB) + ": cannot read the picture";
    } else if (wa != wb || ha != hb) {
        why = "the pictures differ in size";
    } else {
        for (size_t i = 0; i < static_cast<size_t>(wa) * ha; ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[3 * i + c] - b[3 * i + c]));
            largest = std::max(largest, d);
            if (d > 24) ++differing;
        }
    }
    if (a) stbi_image_free(a);
    if (b) stbi_image_free(b);
    if (!why.empty()) return Fail(why);
    const double fraction = static_cast<double>(differing) / (static_cast<double>(wa) * ha);
    std::printf("%s and %s: %.3f%% of the pixels differ by more than 24 levels (largest %d)\n",
                pathA, pathB, 100.0 * fraction, largest);
    if (fraction > share) return Fail(std::string(pathA) + " and " + pathB + " differ");
    return 0;
}

// The controls drawn over a picture (WITH.png) against the same picture
// without them (PLAIN.png): they cover at most `cover` of it, and the tool
// bar, the rows at the top that differ across most of the width (after its
// border), is at least `bar` pixels high.
int CheckControls(const char* plainPath, const char* withPath, double cover, int bar)
{
    int w = 0, h = 0, wb = 0, hb = 0, channels = 0;
    unsigned char* plain = stbi_load(plainPath, &w, &h, &channels, 3);
    unsigned char* with = stbi_load(withPath, &wb, &hb, &channels, 3);
    std::string why;
    long covered = 0;
    int barRows = 0;
    if (!plain || !with) {
        why = std::string(!plain ? plainPath : withPath) + ": cannot read the picture";
    } else if (w != wb || h != hb) {
        why = "the pictures differ in size";
    } else {
        // The bar starts within the top rows (below its border) and runs down
        // while rows differ across most of the width.
        bool inBar = true, started = false;
        for (int y = 0; y < h; ++y) {
            int row = 0;
            for (int x = 0; x < w; ++x) {
                const size_t i = 3 * (static_cast<size_t>(y) * w + x);
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(plain[i + c] - with[i + c]));
                if (d > 24) ++row;
            }
            covered += row;
            const bool across = row * 10 >= w * 6;
            if (!started && across && y < 4) started = true;
            inBar = inBar && (across || (!started && y < 4));
            if (inBar && started) ++barRows;
        }
    }
    if (plain) stbi_image_free(plain);
    if (with) stbi_image_free(with);
    if (!why.empty()) return Fail(why);
    const double share = static_cast<double>(covered) / (static_cast<double>(w) * h);
    std::printf("%s: the controls cover %.1f%% of the view, the tool bar %d of %d rows\n", withPath,
                100.0 * share, barRows, h);
    if (share > cover) {
        return Fail(std::string(withPath) + ": the controls cover more than " +
                    std::to_string(static_cast<int>(100.0 * cover)) + "% of the view");
    }
    if (barRows < bar) {
        return Fail(std::string(withPath) + ": the tool bar is less than " + std::to_string(bar) +
                    " rows high");
    }
    return 0;
}

bool ReadViewPoint(const char* path, ZtNvViewPoint* vp)
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    if (!stream.LoadFromFile(path)) return false;
    vp->SerialiseXML(&stream);
    return vp->HasPart(ZtNvViewPoint::PART_CAMERA) != 0;
}

int CheckViewPoint(const char* actualPath, const char* expectedPath, double tolerance)
{
    ZtNvViewPoint actual, expected;
    if (!ReadViewPoint(actualPath, &actual))
        return Fail(std::string(actualPath) + ": no viewpoint with a camera");
    if (!ReadViewPoint(expectedPath, &expected)) {
        return Fail(std::string(expectedPath) + ": no viewpoint with a camera");
    }
    const ZtNvCamera& a = actual.GetCamera();
    const ZtNvCamera& e = expected.GetCamera();
    std::string why;
    auto near = [&](const char* what, const ZtLVec3f& va, const ZtLVec3f& ve) {
        const double d = (va - ve).Length();
        if (d > tolerance) {
            char line[256];
            std::snprintf(line, sizeof(line),
                          "%s (%.9g %.9g %.9g), expected (%.9g %.9g %.9g), off by %.3g; ", what,
                          va.x, va.y, va.z, ve.x, ve.y, ve.z, d);
            why += line;
        }
    };
    auto nearValue = [&](const char* what, double va, double ve) {
        if (std::fabs(va - ve) > tolerance) {
            char line[128];
            std::snprintf(line, sizeof(line), "%s %.9g, expected %.9g; ", what, va, ve);
            why += line;
        }
    };
    if (a.GetProjection() != e.GetProjection()) why += "projection differs; ";
    near("position", a.GetPosition().GetVec(), e.GetPosition().GetVec());
    ZtLVec3f av = a.ViewDir(), ev = e.ViewDir(), au = a.UpVector(), eu = e.UpVector();
    av.Normalize();
    ev.Normalize();
    au.Normalize();
    eu.Normalize();
    near("view direction", av, ev);
    near("up direction", au, eu);
    nearValue("height field", a.GetHeightField(), e.GetHeightField());
    nearValue("aspect ratio", a.GetAspectRatio(), e.GetAspectRatio());
    if (expected.HasPart(ZtNvViewPoint::PART_TOOL) &&
        (!actual.HasPart(ZtNvViewPoint::PART_TOOL) || actual.GetTool() != expected.GetTool())) {
        why += "tool " + std::to_string(static_cast<int>(actual.GetTool())) + ", expected " +
               std::to_string(static_cast<int>(expected.GetTool())) + "; ";
    }
    if (!why.empty()) return Fail(why);
    std::printf("viewpoint matches %s within %g\n", expectedPath, tolerance);
    return 0;
}

int CheckBox(const char* infoPath, char** expected)
{
    std::ifstream in(infoPath);
    std::string line;
    std::getline(in, line);
    const size_t at = line.find("box (");
    double v[6];
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "box (%lf %lf %lf) (%lf %lf %lf)",
                                               &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) {
        return Fail(std::string(infoPath) + ": no scene box in \"" + line + "\"");
    }
    for (int i = 0; i < 6; ++i) {
        const double e = std::atof(expected[i]);
        if (std::fabs(v[i] - e) > 1e-6 * (1.0 + std::fabs(e))) {
            return Fail("scene box \"" + line.substr(at) + "\" differs from the expected one");
        }
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int Dispatch(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "image") == 0) {
        ImageChecks checks;
        bool known = true;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--centred") == 0) {
                checks.centred = true;
            } else if (std::strcmp(argv[i], "--framed") == 0) {
                checks.framed = true;
            } else if (std::strcmp(argv[i], "--antialiased") == 0) {
                checks.antialiased = true;
            } else {
                known = false;
            }
        }
        if (known) return CheckImage(argv[2], checks);
    } else if (argc == 5 && std::strcmp(argv[1], "viewpoint") == 0) {
        return CheckViewPoint(argv[2], argv[3], std::atof(argv[4]));
    } else if (argc == 6 && std::strcmp(argv[1], "controls") == 0) {
        return CheckControls(argv[2], argv[3], std::atof(argv[4]), std::atoi(argv[5]));
    } else if (argc == 5 && std::strcmp(argv[1], "compare") == 0) {
        return ComparePictures(argv[2], argv[3], std::atof(argv[4]));
    } else if (argc == 9 && std::strcmp(argv[1], "box") == 0) {
        return CheckBox(argv[2], argv + 3);
    }
    std::fprintf(stderr,
                 "usage: ztnav-viewer-check image FILE.png [--centred] [--framed] [--antialiased]\n"
                 "       ztnav-viewer-check viewpoint ACTUAL.xml EXPECTED.xml TOLERANCE\n"
                 "       ztnav-viewer-check compare A.png B.png SHARE\n"
                 "       ztnav-viewer-check controls PLAIN.png WITH.png COVER BAR\n"
                 "       ztnav-viewer-check box INFO.txt XMIN YMIN ZMIN XMAX YMAX ZMAX\n");
    return 2;
}

int main(int argc, char** argv)
{
    ZtNvViewPoint::Initialise();
    const int status = Dispatch(argc, argv);
    ZtNvViewPoint::Terminate();
    return status;
}
