// Viewing frusta: the world-to-NDC matrix and the inverse mapping of an NDC
// position at a given distance.

#include <cmath>

#include "ztlinear/ZtLFrustum3f.h"

void ZtLFrustum3f::MakePerspective(double fullVerticalAngle, double aspect, double nearDist, double farDist)
{
    double top = nearDist * std::tan(fullVerticalAngle * 0.5);
    double right = top * aspect;
    SetValue(TYPE_PERSPECTIVE, -right, right, -top, top, nearDist, farDist);
}

void ZtLFrustum3f::SetValue(int type, double left, double right, double bottom, double top, double nearDist,
                            double farDist)
{
    type_ = (type == TYPE_ORTHOGRAPHIC) ? TYPE_ORTHOGRAPHIC : TYPE_PERSPECTIVE;
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
    near_ = nearDist;
    far_ = farDist;
    orientation_.MakeIdentity();
    origin_ = ZtLPos3f();
}

void ZtLFrustum3f::Rotate(const ZtLMatrix3f& m)
{
    orientation_.MultRight(m);
    origin_ = origin_ * m;
}

ZtLMatrix4f ZtLFrustum3f::GetMatrix() const
{
    double w = right_ - left_, h = top_ - bottom_, d = far_ - near_;
    if (w == 0.0 || h == 0.0 || d == 0.0) return ZtLMatrix4f();
    if (type_ == TYPE_PERSPECTIVE && near_ == 0.0) return ZtLMatrix4f();

    // Local to NDC, for row vectors (the transpose of the usual column form):
    // a local point (x, y, z, 1) times proj gives clip coordinates whose
    // division by w yields NDC.
    ZtLMatrix4f proj(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (type_ == TYPE_ORTHOGRAPHIC) {
        proj[0][0] = 2.0 / w;
        proj[1][1] = 2.0 / h;
        proj[2][2] = -2.0 / d;
        proj[3][0] = -(right_ + left_) / w;
        proj[3][1] = -(top_ + bottom_) / h;
        proj[3][2] = -(far_ + near_) / d;
        proj[3][3] = 1.0;
    } else {
        proj[0][0] = 2.0 * near_ / w;
        proj[1][1] = 2.0 * near_ / h;
        proj[2][0] = (right_ + left_) / w;
        proj[2][1] = (top_ + bottom_) / h;
        proj[2][2] = -(far_ + near_) / d;
        proj[2][3] = -1.0;  // w = -z, the distance in front of the eye
        proj[3][2] = -2.0 * far_ * near_ / d;
    }

    // World to local: undo the placement, local = (p - origin) * O^-1.
    ZtLMatrix3f inv = orientation_.Inverse();
    ZtLMatrix4f view(inv, -(ZtLVec3f(origin_) * inv));
    return view * proj;
}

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
