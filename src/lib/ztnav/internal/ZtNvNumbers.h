/// \file
/// Constants and finiteness tests shared by the engine, the dispatcher and
/// the drivers. Part of the library's own sources, never installed.
#ifndef ZTNAV_INTERNAL_ZTNVNUMBERS_H
#define ZTNAV_INTERNAL_ZTNVNUMBERS_H

#include <cmath>

#include "ztlinear/ZtLVec2f.h"
#include "ztlinear/ZtLVec3f.h"

namespace ZtNvNumbers {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi * 0.5;
/// The default angular speed and field of view; the same double as the
/// literal 0.7853981633974483.
constexpr double kQuarterPi = kPi * 0.25;

/// Finite: neither NaN nor infinite. A value that is not finite would poison
/// every camera computed from it, so events and arguments carrying one move
/// nothing.
inline bool IsFinite(double v) { return std::isfinite(v); }
/// Finite: neither NaN nor infinite. A value that is not finite would poison
/// every camera computed from it, so events and arguments carrying one move
/// nothing.
inline bool IsFinite(const ZtLVec2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
/// Finite: neither NaN nor infinite. A value that is not finite would poison
/// every camera computed from it, so events and arguments carrying one move
/// nothing.
inline bool IsFinite(const ZtLPos2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
/// Finite: neither NaN nor infinite. A value that is not finite would poison
/// every camera computed from it, so events and arguments carrying one move
/// nothing.
inline bool IsFinite(const ZtLVec3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
/// Finite: neither NaN nor infinite. A value that is not finite would poison
/// every camera computed from it, so events and arguments carrying one move
/// nothing.
inline bool IsFinite(const ZtLPos3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace ZtNvNumbers

#endif
