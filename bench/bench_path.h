// The cursor path of the drag benchmarks.
#ifndef ZTNAV_BENCH_BENCH_PATH_H
#define ZTNAV_BENCH_BENCH_PATH_H

#include <cmath>
#include <cstddef>

namespace ztbench {

// A closed smooth cursor path inside the view: a circle of radius 0.3
// about the centre, inside the examine trackball's sphere (radius 0.4), in
// kPathSteps steps. Precomputed so that the timed loops do not pay for the
// trigonometry of the path.
constexpr std::size_t kPathSteps = 1024;

struct CursorPath
{
    double x[kPathSteps];
    double y[kPathSteps];
    CursorPath()
    {
        const double pi = std::acos(-1.0);
        for (std::size_t i = 0; i < kPathSteps; ++i) {
            const double t = 2.0 * pi * static_cast<double>(i) / static_cast<double>(kPathSteps);
            x[i] = 0.5 + 0.3 * std::cos(t);
            y[i] = 0.5 + 0.3 * std::sin(t);
        }
    }
};

const CursorPath& Path();

}  // namespace ztbench

#endif
