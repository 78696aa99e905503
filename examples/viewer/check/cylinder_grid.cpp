/*
 * Streams a binary STL of a grid of closed cylinders to disk, so memory use does not grow with the
 * number of parts. WriteCylinderGridStl writes the 80-byte header and the triangle count, then
 * calls Part for each grid cell. Part computes the corners and hands them to Writer::Facet, which
 * packs records into a buffer that Flush empties. The count goes out before the facets, so Part
 * must emit exactly kTrianglesPerPart of them.
 */
#include "cylinder_grid.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace viewer {

namespace {

const double kPi = 3.14159265358979323846;

struct Writer
{
    std::FILE* file;
    std::vector<unsigned char> buffer;
    // Flush only ever clears this, so one test at the end covers all the writes.
    bool ok = true;

    void Facet(const double* a, const double* b, const double* c)
    {
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area gets a zero normal instead of a division by zero.
        for (double& x : n) x = length > 0.0 ? x / length : 0.0;
        float values[12];
        const double* points[4] = {n, a, b, c};
        for (int p = 0; p < 4; ++p) {
            for (int k = 0; k < 3; ++k) values[3 * p + k] = static_cast<float>(points[p][k]);
        }
        const size_t at = buffer.size();
        // A record is 50 bytes: twelve floats (48) and a two-byte attribute, left zero.
        buffer.resize(at + 50);
        std::memcpy(&buffer[at], values, sizeof(values));
        buffer[at + 48] = buffer[at + 49] = 0;
        // 2^20 / 50 is 20971.5, so the buffer goes out after 20972 facets, at 1048600 bytes.
        if (buffer.size() >= (1u << 20)) Flush();
    }
    void Flush()
    {
        if (std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) ok = false;
        buffer.clear();
    }
};

// One part: a cylinder of radius 1 and height 3 standing on (x, 0, z).
void Part(Writer* w, double x, double z)
{
    auto point = [&](int i, int j, double* p) {
        // The modulo gives i = 200 the same angle as i = 0, so the seam's corners match bit for
        // bit and the side closes.
        const double a = 2.0 * kPi * (i % kCylinderAround) / kCylinderAround;
        p[0] = x + std::cos(a);
        p[1] = 3.0 * j / kCylinderBands;
        // The minus sign makes growing i run anticlockwise seen from above (+Y), which turns the
        // side facets' normals outwards.
        p[2] = z - std::sin(a);
    };
    for (int i = 0; i < kCylinderAround; ++i) {
        for (int j = 0; j < kCylinderBands; ++j) {
            double p00[3], p10[3], p11[3], p01[3];
            point(i, j, p00);
            point(i + 1, j, p10);
            point(i + 1, j + 1, p11);
            point(i, j + 1, p01);
            w->Facet(p00, p10, p11);
            w->Facet(p00, p11, p01);
        }
        double b0[3], b1[3], t0[3], t1[3];
        point(i, 0, b0);
        point(i + 1, 0, b1);
        point(i, kCylinderBands, t0);
        point(i + 1, kCylinderBands, t1);
        const double bottom[3] = {x, 0.0, z};
        const double top[3] = {x, 3.0, z};
        // The rim corners are swapped compared with the top cap, so that this normal points down.
        w->Facet(bottom, b1, b0);
        w->Facet(top, t0, t1);
    }
}

}  // namespace

bool WriteCylinderGridStl(const std::string& path, long parts, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = std::strerror(errno);
        return false;
    }
    char header[80] = "viewer cylinder grid";
    const uint32_t count = static_cast<uint32_t>(parts * kTrianglesPerPart);
    Writer w{file, {}};
    w.ok = std::fwrite(header, 1, sizeof(header), file) == sizeof(header) &&
           std::fwrite(&count, sizeof(count), 1, file) == 1;
    // For 600 parts the root is 24.49, so side is 25 and the last part, k = 599, stands in column
    // 24 of row 23. With no parts side is 0, but the loop that divides by it does not run.
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(parts))));
    for (long k = 0; k < parts; ++k) Part(&w, 3.0 * (k % side), 3.0 * (k / side));
    w.Flush();
    // Closing writes out what stdio still holds, so a full disk may show only here.
    if (std::fclose(file) != 0) w.ok = false;
    if (!w.ok) *error = std::strerror(errno);
    return w.ok;
}

}  // namespace viewer
