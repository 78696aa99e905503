// Viewing frusta: the inverse mapping of an NDC position at a given distance
// (building, placing and the world-to-NDC matrix are inline in the header).

#include <cmath>

#include "ztlinear/ZtLFrustum3f.h"

ZtLPos3f ZtLFrustum3f::ProjectPointToDist(const ZtLPos2f& screen, double dist) const
{
    return ProjectClipPointToDist(ZtLPos2f(screen.x * 2.0 - 1.0, screen.y * 2.0 - 1.0), dist);
}

ZtLPos3f ZtLFrustum3f::ProjectClipPointToDist(const ZtLPos2f& clip, double dist) const
{
    // The point of the near rectangle (or of the orthographic cross-section).
    double x = left_ + (clip.x + 1.0) * 0.5 * (right_ - left_);
    double y = bottom_ + (clip.y + 1.0) * 0.5 * (top_ - bottom_);
    ZtLPos3f local;
    if (type_ == TYPE_ORTHOGRAPHIC) {
        local.SetValue(x, y, -dist);
    } else if (near_ == 0.0) {
        local.SetValue(0.0, 0.0, -dist);
    } else {
        double k = dist / near_;
        local.SetValue(x * k, y * k, -dist);
    }
    return local * orientation_ + ZtLVec3f(origin_);
}
