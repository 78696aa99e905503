#include "Scene.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

const double kPi = 3.14159265358979323846;

// Builds the default scene piece by piece.
class Builder
{
public:
    explicit Builder(Scene* scene)
        : scene_(scene)
    {
    }

    void Triangle(const ZtLPos3f& a, const ZtLPos3f& b, const ZtLPos3f& c, const ZtLVec3f& na,
                  const ZtLVec3f& nb, const ZtLVec3f& nc, const Color& color)
    {
        scene_->triangles.push_back(Add(a, na, color));
        scene_->triangles.push_back(Add(b, nb, color));
        scene_->triangles.push_back(Add(c, nc, color));
    }

    // A flat quad a-b-c-d, counter-clockwise seen from the side its normal
    // points to.
    void Quad(const ZtLPos3f& a, const ZtLPos3f& b, const ZtLPos3f& c, const ZtLPos3f& d,
              const Color& color)
    {
        ZtLVec3f n = (b - a).Cross(d - a);
        n.Normalize();
        Triangle(a, b, c, n, n, n, color);
        Triangle(a, c, d, n, n, n, color);
    }

    void Line(const ZtLPos3f& a, const ZtLPos3f& b)
    {
        const Color black = {0.0f, 0.0f, 0.0f};
        scene_->lines.push_back(Add(a, ZtLVec3f(), black));
        scene_->lines.push_back(Add(b, ZtLVec3f(), black));
    }

    // An axis-aligned box with its twelve edges.
    void Box(double x0, double y0, double z0, double x1, double y1, double z1, const Color& c)
    {
        if (x1 <= x0 || y1 <= y0 || z1 <= z0) return;
        const ZtLPos3f p[8] = {ZtLPos3f(x0, y0, z0), ZtLPos3f(x1, y0, z0), ZtLPos3f(x1, y1, z0),
                               ZtLPos3f(x0, y1, z0), ZtLPos3f(x0, y0, z1), ZtLPos3f(x1, y0, z1),
                               ZtLPos3f(x1, y1, z1), ZtLPos3f(x0, y1, z1)};
        Quad(p[4], p[5], p[6], p[7], c);  // +z
        Quad(p[1], p[0], p[3], p[2], c);  // -z
        Quad(p[5], p[1], p[2], p[6], c);  // +x
        Quad(p[0], p[4], p[7], p[3], c);  // -x
        Quad(p[3], p[7], p[6], p[2], c);  // +y
        Quad(p[0], p[1], p[5], p[4], c);  // -y
        for (int i = 0; i < 4; ++i) {
            Line(p[i], p[(i + 1) % 4]);
            Line(p[4 + i], p[4 + (i + 1) % 4]);
            Line(p[i], p[4 + i]);
        }
    }

    // A rectangular hole in a panel: u and v ranges in the panel's plane.
    struct Hole
    {
        double u0, u1, v0, v1;
    };

    // A panel from (u0, v0) to (u1, v1) with rectangular holes, made of boxes.
    // `place` turns a (u, v) rectangle into the box of the panel's thickness.
    // The panel is cut into columns at every hole edge; each column keeps the
    // v intervals that no hole covers.
    template <typename Place>
    void Panel(double u0, double u1, double v0, double v1, const std::vector<Hole>& holes,
               Place place)
    {
        std::vector<double> cuts = {u0, u1};
        for (const Hole& h : holes) {
            cuts.push_back(h.u0);
            cuts.push_back(h.u1);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double a = cuts[i];
            const double b = cuts[i + 1];
            if (a < u0 || b > u1) continue;
            const double mid = 0.5 * (a + b);
            std::vector<std::pair<double, double>> gaps;
            for (const Hole& h : holes) {
                if (mid > h.u0 && mid < h.u1) gaps.push_back({h.v0, h.v1});
            }
            std::sort(gaps.begin(), gaps.end());
            double v = v0;
            for (const auto& g : gaps) {
                if (g.first > v) place(a, b, v, g.first);
                v = std::max(v, g.second);
            }
            if (v < v1) place(a, b, v, v1);
        }
    }

    // A wall running along x at z = z, from x0 to x1 and y0 to y1.
    void WallAlongX(double z, double x0, double x1, double y0, double y1,
                    const std::vector<Hole>& holes, const Color& c)
    {
        const double t = 0.1;
        Panel(x0, x1, y0, y1, holes, [&](double a, double b, double va, double vb) {
            Box(a, va, z - t, b, vb, z + t, c);
        });
    }

    // A wall running along z at x = x.
    void WallAlongZ(double x, double z0, double z1, double y0, double y1,
                    const std::vector<Hole>& holes, const Color& c)
    {
        const double t = 0.1;
        Panel(z0, z1, y0, y1, holes, [&](double a, double b, double va, double vb) {
            Box(x - t, va, a, x + t, vb, b, c);
        });
    }

    // A horizontal slab from y0 to y1 over x0..x1, z0..z1 with holes (u = x,
    // v = z).
    void Slab(double x0, double x1, double z0, double z1, double y0, double y1,
              const std::vector<Hole>& holes, const Color& c)
    {
        Panel(x0, x1, z0, z1, holes,
              [&](double a, double b, double va, double vb) { Box(a, y0, va, b, y1, vb, c); });
    }

    // A torus around `centre` in the plane spanned by `u` and `v` (unit,
    // perpendicular), with its parameter lines as edges.
    void Torus(const ZtLPos3f& centre, const ZtLVec3f& u, const ZtLVec3f& v, double major,
               double minor, const Color& c)
    {
        const int nu = 48;
        const int nv = 24;
        const ZtLVec3f axis = u.Cross(v);
        auto point = [&](int i, int j, ZtLVec3f* normal) {
            const double a = 2.0 * kPi * i / nu;
            const double b = 2.0 * kPi * j / nv;
            const ZtLVec3f radial = u * std::cos(a) + v * std::sin(a);
            *normal = radial * std::cos(b) + axis * std::sin(b);
            return centre + radial * major + *normal * minor;
        };
        for (int i = 0; i < nu; ++i) {
            for (int j = 0; j < nv; ++j) {
                ZtLVec3f n00, n10, n11, n01;
                const ZtLPos3f p00 = point(i, j, &n00);
                const ZtLPos3f p10 = point(i + 1, j, &n10);
                const ZtLPos3f p11 = point(i + 1, j + 1, &n11);
                const ZtLPos3f p01 = point(i, j + 1, &n01);
                Triangle(p00, p10, p11, n00, n10, n11, c);
                Triangle(p00, p11, p01, n00, n11, n01, c);
                if (i % 4 == 0) Line(p00, p01);
                if (j % 4 == 0) Line(p00, p10);
            }
        }
    }

    void Sphere(const ZtLPos3f& centre, double radius, const Color& c)
    {
        const int nu = 32;
        const int nv = 16;
        auto point = [&](int i, int j, ZtLVec3f* normal) {
            const double a = 2.0 * kPi * i / nu;
            const double b = kPi * j / nv - 0.5 * kPi;
            *normal = ZtLVec3f(std::cos(b) * std::cos(a), std::sin(b), -std::cos(b) * std::sin(a));
            return centre + *normal * radius;
        };
        for (int i = 0; i < nu; ++i) {
            for (int j = 0; j < nv; ++j) {
                ZtLVec3f n00, n10, n11, n01;
                const ZtLPos3f p00 = point(i, j, &n00);
                const ZtLPos3f p10 = point(i + 1, j, &n10);
                const ZtLPos3f p11 = point(i + 1, j + 1, &n11);
                const ZtLPos3f p01 = point(i, j + 1, &n01);
                if (j > 0) Triangle(p00, p10, p11, n00, n10, n11, c);
                if (j < nv - 1) Triangle(p00, p11, p01, n00, n11, n01, c);
                if (i % 4 == 0) Line(p00, p01);
                if (j % 4 == 0 && j > 0) Line(p00, p10);
            }
        }
    }

    // A vertical cylinder standing on y0 with its top at y1.
    void Column(double x, double z, double radius, double y0, double y1, const Color& c)
    {
        const int n = 24;
        for (int i = 0; i < n; ++i) {
            const double a0 = 2.0 * kPi * i / n;
            const double a1 = 2.0 * kPi * (i + 1) / n;
            const ZtLVec3f n0(std::cos(a0), 0.0, -std::sin(a0));
            const ZtLVec3f n1(std::cos(a1), 0.0, -std::sin(a1));
            const ZtLPos3f b0(x + radius * n0.x, y0, z + radius * n0.z);
            const ZtLPos3f b1(x + radius * n1.x, y0, z + radius * n1.z);
            const ZtLPos3f t0(b0.x, y1, b0.z);
            const ZtLPos3f t1(b1.x, y1, b1.z);
            Triangle(b0, b1, t1, n0, n1, n1, c);
            Triangle(b0, t1, t0, n0, n1, n0, c);
            const ZtLVec3f up(0.0, 1.0, 0.0);
            Triangle(ZtLPos3f(x, y1, z), t0, t1, up, up, up, c);
            Line(t0, t1);
            Line(b0, b1);
            if (i % 6 == 0) Line(b0, t0);
        }
    }

private:
    // Appends a vertex (the default scene's origin is the world's) and
    // returns its index.
    uint32_t Add(const ZtLPos3f& p, const ZtLVec3f& n, const Color& c)
    {
        scene_->vertices.push_back(MakeVertex(p, n, c));
        return static_cast<uint32_t>(scene_->vertices.size() - 1);
    }

    Scene* scene_;
};

uint8_t Channel(float c)
{
    const float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

uint32_t PackNormal(double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) return 0;
    const double c[3] = {x / length, y / length, z / length};
    uint32_t packed = 0;
    for (int i = 0; i < 3; ++i) {
        const long v = std::lround(c[i] * 511.0);
        packed |= (static_cast<uint32_t>(v) & 0x3FFu) << (10 * i);
    }
    return packed;
}

ZtLVec3f UnpackNormal(uint32_t packed)
{
    double c[3];
    for (int i = 0; i < 3; ++i) {
        int v = static_cast<int>((packed >> (10 * i)) & 0x3FFu);
        if (v & 0x200) v -= 0x400;
        c[i] = v / 511.0;
    }
    return ZtLVec3f(c[0], c[1], c[2]);
}

Vertex MakeVertex(const ZtLPos3f& p, const ZtLVec3f& n, const Color& c)
{
    Vertex v;
    v.position[0] = static_cast<float>(p.x);
    v.position[1] = static_cast<float>(p.y);
    v.position[2] = static_cast<float>(p.z);
    v.normal = PackNormal(n.x, n.y, n.z);
    v.color[0] = Channel(c.r);
    v.color[1] = Channel(c.g);
    v.color[2] = Channel(c.b);
    v.color[3] = 255;
    return v;
}

ZtLPos3f Scene::Position(uint32_t i) const
{
    const float* p = vertices[i].position;
    return ZtLPos3f(origin.x + p[0], origin.y + p[1], origin.z + p[2]);
}

void Scene::Complete()
{
    box.MakeEmpty();
    for (uint32_t i : triangles) box.ExtendBy(Position(i));
    triangleCount = triangles.size() / 3;
}

void Scene::ReleaseGeometry()
{
    std::vector<Vertex>().swap(vertices);
    std::vector<uint32_t>().swap(triangles);
    std::vector<uint32_t>().swap(lines);
}

Scene Scene::WithoutGeometry() const
{
    Scene s;
    s.name = name;
    s.origin = origin;
    s.box = box;
    s.triangleCount = triangleCount;
    s.hasHomeEye = hasHomeEye;
    s.homeEye = homeEye;
    s.homeTarget = homeTarget;
    s.startTool = startTool;
    return s;
}

size_t Scene::GeometryBytes() const
{
    return vertices.capacity() * sizeof(Vertex) +
           (triangles.capacity() + lines.capacity()) * sizeof(uint32_t);
}

Scene BuildDefaultScene()
{
    Scene scene;
    scene.name = "default scene";
    Builder b(&scene);

    // Ground: 20 x 20 tiles of 2 x 2 units, with the tile grid as edges.
    const Color tileA = {0.52f, 0.60f, 0.47f};
    const Color tileB = {0.44f, 0.52f, 0.40f};
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            const double x0 = -20.0 + 2.0 * i;
            const double z0 = -20.0 + 2.0 * j;
            b.Quad(ZtLPos3f(x0, 0.0, z0), ZtLPos3f(x0, 0.0, z0 + 2.0),
                   ZtLPos3f(x0 + 2.0, 0.0, z0 + 2.0), ZtLPos3f(x0 + 2.0, 0.0, z0),
                   ((i + j) % 2) ? tileA : tileB);
        }
    }
    for (int i = 0; i <= 20; ++i) {
        const double c = -20.0 + 2.0 * i;
        b.Line(ZtLPos3f(c, 0.0, -20.0), ZtLPos3f(c, 0.0, 20.0));
        b.Line(ZtLPos3f(-20.0, 0.0, c), ZtLPos3f(20.0, 0.0, c));
    }

    // The building: 10 x 8 units, x -12..-2, z -6..2, two storeys of 3.4
    // units under a roof slab whose top is at y = 7.
    const Color wall = {0.86f, 0.81f, 0.72f};
    const Color inner = {0.78f, 0.74f, 0.80f};
    const Color slab = {0.60f, 0.60f, 0.63f};
    const Color roof = {0.58f, 0.30f, 0.24f};
    const Color stair = {0.70f, 0.46f, 0.30f};
    const double x0 = -12.0, x1 = -2.0, z0 = -6.0, z1 = 2.0;
    const double floor1 = 3.4;  // bottom of the upper floor slab
    b.Slab(x0, x1, z0, z1, 0.0, 0.2, {}, slab);
    // The upper floor has an opening above the stair. Beside the lower half
    // of the stair it widens to z = -4: an edge without a railing, 3.4 above
    // the ground floor, from which a walker falls. Beside the upper steps the
    // floor reaches the stair, so that one steps off the top onto it.
    b.Slab(x0 + 0.1, x1 - 0.1, z0 + 0.1, z1 - 0.1, floor1, floor1 + 0.2,
           {{-7.7, -2.1, -5.9, -4.8}, {-7.7, -4.0, -4.8, -4.0}}, slab);
    b.Slab(x0, x1, z0, z1, 6.8, 7.0, {}, roof);

    // Outer walls. The front (z = 2) faces the home eye: a door and windows
    // on both floors.
    const std::vector<Builder::Hole> front = {{-7.5, -6.3, 0.2, 2.4}, {-10.6, -9.0, 1.1, 2.5},
                                              {-4.6, -3.0, 1.1, 2.5}, {-10.6, -9.0, 4.5, 5.9},
                                              {-7.7, -6.1, 4.5, 5.9}, {-4.6, -3.0, 4.5, 5.9}};
    b.WallAlongX(z1 - 0.1, x0, x1, 0.2, 6.8, front, wall);
    b.WallAlongX(z0 + 0.1, x0, x1, 0.2, 6.8, {{-10.6, -9.0, 4.5, 5.9}}, wall);
    b.WallAlongZ(x0 + 0.1, z0 + 0.2, z1 - 0.2, 0.2, 6.8,
                 {{-3.0, -1.0, 1.1, 2.5}, {-3.0, -1.0, 4.5, 5.9}}, wall);
    b.WallAlongZ(x1 - 0.1, z0 + 0.2, z1 - 0.2, 0.2, 6.8,
                 {{-1.0, 0.6, 0.2, 2.4}, {-2.8, -0.8, 4.5, 5.9}}, wall);

    // Rooms: downstairs a wall at x = -8 with a doorway, upstairs a wall at
    // z = -2 with a doorway.
    b.WallAlongZ(-8.0, z0 + 0.2, z1 - 0.2, 0.2, floor1, {{-3.5, -2.3, 0.2, 2.4}}, inner);
    b.WallAlongX(-2.0, x0 + 0.2, x1 - 0.2, floor1 + 0.2, 6.8,
                 {{-6.0, -4.8, floor1 + 0.2, floor1 + 2.4}}, inner);

    // The stair: 17 solid steps of 0.2 rise and 0.3 run along the back wall
    // of the east room, from the ground floor (x = -7.4) up to the upper
    // floor (x = -2.3), leaving room to stand in front of the first step.
    // Sized for the viewer's walking avatar (Host.cpp): the rise is below
    // its radius, the height it steps up, and the run above it, so that the
    // walker, kept one radius from the riser beyond the next step, already
    // stands over the next step and is lifted onto it.
    const int steps = 17;
    const double rise = (floor1 + 0.2 - 0.2) / steps;
    const double run = 0.3;
    for (int i = 0; i < steps; ++i) {
        const double sx = -7.4 + run * i;
        b.Box(sx, 0.2, -5.8, sx + run, 0.2 + rise * (i + 1), -4.8, stair);
    }

    // The object on the pedestal, east of the origin.
    const Color stone = {0.76f, 0.76f, 0.79f};
    b.Box(6.2, 0.0, -2.8, 7.8, 1.1, -1.2, stone);
    b.Torus(ZtLPos3f(7.0, 1.9, -2.0), ZtLVec3f(1.0, 0.0, 0.0), ZtLVec3f(0.0, 1.0, 0.0), 0.55, 0.2,
            {0.86f, 0.32f, 0.20f});
    b.Sphere(ZtLPos3f(7.0, 1.9, -2.0), 0.25, {0.25f, 0.42f, 0.85f});

    // Four columns near the corners of the ground, for flying round.
    const Color column = {0.80f, 0.78f, 0.70f};
    b.Column(15.0, 15.0, 0.4, 0.0, 4.0, column);
    b.Column(-15.0, 15.0, 0.4, 0.0, 4.0, column);
    b.Column(15.0, -15.0, 0.4, 0.0, 4.0, column);
    b.Column(-15.0, -15.0, 0.4, 0.0, 4.0, column);

    scene.Complete();
    scene.hasHomeEye = true;
    scene.homeEye = ZtLPos3f(0.0, 1.7, 16.0);
    scene.homeTarget = ZtLPos3f(0.0, 1.7, 0.0);
    scene.startTool = ZtNvTool::TOOL_NAVIGATOR_WALK;
    return scene;
}

}  // namespace viewer
