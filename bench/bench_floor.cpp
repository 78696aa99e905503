// Floor/TrackballStep: the bare arithmetic of one examine drag step with
// plain doubles and no library bookkeeping, the floor that the library's
// Host/ExamineDrag is compared with. It is the same mathematics as the
// library's path:
//  - the trackball points of the previous and the new cursor position on
//    a sphere of radius 0.4 about the view's centre;
//  - the arc angle 2 asin(s), s half the chord over the radius;
//  - the axis, the cross product of the two unit points, turned from
//    camera to world by the camera's rotation matrix;
//  - the rotation from axis and angle through sine and cosine of the half
//    angle, composed with the camera's rotation and normalised;
//  - the eye turned about the focal point;
//  - the near and far depths of the eight corners of the scene box along
//    the new view direction.
#include <cmath>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_path.h"
#include "bench_registry.h"

namespace ztbench {

namespace {

struct Vec
{
    double x, y, z;
};

inline Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec Add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec Scale(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Quaternion (x, y, z, w) of a rotation; vectors are rows, so v * q turns
// v by q and q1 * q2 turns by q1, then by q2.
struct Quat
{
    double x, y, z, w;
};

// The composition "first a, then b".
inline Quat Then(const Quat& a, const Quat& b)
{
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y,
            b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w,
            b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

// Row i of the rotation matrix of q: the image of the i-th unit vector.
struct Matrix
{
    double m[3][3];
    explicit Matrix(const Quat& q)
    {
        const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        m[0][0] = 1 - 2 * (yy + zz);
        m[0][1] = 2 * (xy + wz);
        m[0][2] = 2 * (xz - wy);
        m[1][0] = 2 * (xy - wz);
        m[1][1] = 1 - 2 * (xx + zz);
        m[1][2] = 2 * (yz + wx);
        m[2][0] = 2 * (xz + wy);
        m[2][1] = 2 * (yz - wx);
        m[2][2] = 1 - 2 * (xx + yy);
    }
    Vec Times(const Vec& v) const  // the row vector v times the matrix
    {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
};

inline Vec Trackball(double px, double py)
{
    const double x = px - 0.5, y = py - 0.5;
    const double r2 = x * x + y * y;
    return {x, y, r2 < 0.4 * 0.4 ? std::sqrt(0.4 * 0.4 - r2) : 0.0};
}

struct FloorState
{
    Vec eye;
    Quat rotation;
    double focal;
    Vec lastPoint;
    Vec lastDir;
    Vec corners[8];
    double nearDepth;
    double farDepth;
};

// One drag step to the cursor position (px, py).
inline void TrackballStep(FloorState* st, double px, double py)
{
    const Vec c = Trackball(px, py);
    const Vec d = Sub(c, st->lastPoint);
    const double s = std::sqrt(Dot(d, d)) * 0.5 / 0.4;
    if (s < 1e-12) return;
    const double angle = s >= 1.0 ? std::acos(-1.0) : 2.0 * std::asin(s);
    const Vec n = Scale(c, 1.0 / std::sqrt(Dot(c, c)));
    Vec axis = Cross(st->lastDir, n);
    axis = Scale(axis, 1.0 / std::sqrt(Dot(axis, axis)));
    st->lastPoint = c;
    st->lastDir = n;

    // Camera space to world, then the rotation about it by -angle.
    const Matrix m(st->rotation);
    const Vec worldAxis = m.Times(axis);
    const double half = -0.5 * angle;
    const double sh = std::sin(half);
    const Quat r = {worldAxis.x * sh, worldAxis.y * sh, worldAxis.z * sh, std::cos(half)};

    // The focal point on the old view direction, the eye turned about it.
    const Vec viewDir = {-m.m[2][0], -m.m[2][1], -m.m[2][2]};
    const Vec focalPoint = Add(st->eye, Scale(viewDir, st->focal));
    const Matrix mr(r);
    st->eye = Add(focalPoint, mr.Times(Sub(st->eye, focalPoint)));

    Quat q = Then(st->rotation, r);
    const double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q = {q.x / len, q.y / len, q.z / len, q.w / len};
    st->rotation = q;

    // Depths of the box corners along the new view direction.
    const Matrix mq(q);
    const Vec dir = {-mq.m[2][0], -mq.m[2][1], -mq.m[2][2]};
    double lo = Dot(Sub(st->corners[0], st->eye), dir);
    double hi = lo;
    for (int i = 1; i < 8; ++i) {
        const double depth = Dot(Sub(st->corners[i], st->eye), dir);
        lo = depth < lo ? depth : lo;
        hi = depth > hi ? depth : hi;
    }
    st->nearDepth = lo;
    st->farDepth = hi;
}

void BenchTrackballStep(benchmark::State& state)
{
    FloorState st;
    // The camera of the host benchmarks: at (1.2, 0.9, 1.8) looking at the
    // centre of a unit box, upright.
    st.eye = {1.2, 0.9, 1.8};
    st.focal = std::sqrt(Dot(st.eye, st.eye));
    {
        // Turn -Z onto the direction to the centre, keeping the horizon.
        const double yaw = std::atan2(1.2, 1.8);
        const double pitch = -std::atan2(0.9, std::sqrt(1.2 * 1.2 + 1.8 * 1.8));
        const Quat qp = {std::sin(0.5 * pitch), 0.0, 0.0, std::cos(0.5 * pitch)};
        const Quat qy = {0.0, std::sin(0.5 * yaw), 0.0, std::cos(0.5 * yaw)};
        st.rotation = Then(qp, qy);
    }
    for (int i = 0; i < 8; ++i)
        st.corners[i] = {(i & 1) ? 0.5 : -0.5, (i & 2) ? 0.5 : -0.5, (i & 4) ? 0.5 : -0.5};
    const CursorPath& path = Path();
    std::size_t index = 0;
    st.lastPoint = Trackball(path.x[0], path.y[0]);
    st.lastDir = Scale(st.lastPoint, 1.0 / std::sqrt(Dot(st.lastPoint, st.lastPoint)));
    st.nearDepth = st.farDepth = 0.0;

    AllocationScope allocs;
    for (auto _ : state) {
        index = (index + 1) % kPathSteps;
        TrackballStep(&st, path.x[index], path.y[index]);
        benchmark::DoNotOptimize(st.nearDepth);
        benchmark::DoNotOptimize(st.farDepth);
    }
    allocs.Report(state);
}

}  // namespace

void RegisterFloorBenchmarks()
{
    benchmark::RegisterBenchmark("Floor/TrackballStep", BenchTrackballStep);
}

}  // namespace ztbench
