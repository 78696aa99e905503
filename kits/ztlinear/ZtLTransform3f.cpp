// Affine transforms: composition, inverse, factoring and traits.

#include <algorithm>
#include <cmath>

#include "ztlinear/ZtLTransform3f.h"
#include "ztlinear/ZtLVec.h"

ZtLTransform3f& ZtLTransform3f::MultRight(const ZtLTransform3f& b)
{
    // p -> (p L + t) Lb + tb
    translation_ = translation_ * b.linear_ + b.translation_;
    linear_.MultRight(b.linear_);
    return *this;
}

ZtLTransform3f& ZtLTransform3f::MultLeft(const ZtLTransform3f& b)
{
    // p -> (p Lb + tb) L + t
    translation_ = b.translation_ * linear_ + translation_;
    linear_.MultLeft(b.linear_);
    return *this;
}

ZtLTransform3f ZtLTransform3f::Inverse() const
{
    ZtLMatrix3f inv = linear_.Inverse();
    // Only the identity has the identity as its inverse; any other matrix
    // with that result was singular.
    if (inv.IsIdentity() && !linear_.IsIdentity()) return ZtLTransform3f();
    return ZtLTransform3f(inv, -(translation_ * inv));
}

namespace {

// Eigen-decomposition of the symmetric matrix a by cyclic Jacobi rotations:
// on return a is diagonal (the eigenvalues) and the rows of v are the
// matching unit eigenvectors, so that the input equals v^T a v.
void JacobiEigen(double a[3][3], double v[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) v[r][c] = (r == c) ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 64; ++sweep) {
        double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (off == 0.0 || off <= 1e-36 * diag) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0.0) continue;
                double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                double t = (theta >= 0.0 ? 1.0 : -1.0) /
                           (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0);
                double s = t * c;
                // a = J^T a J with the plane rotation J in (p, q).
                for (int k = 0; k < 3; ++k) {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                // Eigenvectors as rows: v = J^T v.
                for (int k = 0; k < 3; ++k) {
                    double vpk = v[p][k], vqk = v[q][k];
                    v[p][k] = c * vpk - s * vqk;
                    v[q][k] = s * vpk + c * vqk;
                }
            }
        }
    }
}

}  // namespace

int ZtLTransform3f::Factor(ZtLVec3f* scale, ZtLMatrix3f* scaleOrientation, ZtLMatrix3f* rotation,
                           ZtLVec3f* translation) const
{
    if (translation) *translation = translation_;

    // Polar decomposition L = P R with P = sqrt(L L^T) symmetric. With the
    // eigenvectors of L L^T as the rows of SO: P = SO^T S SO, and
    // R = SO^T S^-1 SO L.
    ZtLMatrix3f g = linear_ * linear_.Transpose();
    double a[3][3], v[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = g[r][c];
    JacobiEigen(a, v);
    ZtLMatrix3f so(v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]);
    if (so.Determinant() < 0.0) {
        // A proper rotation: flip one eigenvector.
        for (int c = 0; c < 3; ++c) so[2][c] = -so[2][c];
    }
    ZtLVec3f s(std::sqrt(std::max(a[0][0], 0.0)), std::sqrt(std::max(a[1][1], 0.0)),
               std::sqrt(std::max(a[2][2], 0.0)));

    double smax = std::max(s.x, std::max(s.y, s.z));
    double smin = std::min(s.x, std::min(s.y, s.z));
    int ok = std::isfinite(smax) && smax > 0.0 && smin > ZtLVec::GetResop() * smax;
    if (!ok) {
        if (scale) *scale = s;
        if (scaleOrientation) scaleOrientation->MakeIdentity();
        if (rotation) rotation->MakeIdentity();
        return 0;
    }

    ZtLMatrix3f sInv(1.0 / s.x, 0.0, 0.0, 0.0, 1.0 / s.y, 0.0, 0.0, 0.0, 1.0 / s.z);
    ZtLMatrix3f rot = so.Transpose() * sInv * so * linear_;
    if (linear_.Determinant() < 0.0) {
        // A reflection: carry it in the scale so that the rotation is proper.
        s = -s;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) rot[r][c] = -rot[r][c];
    }
    if (scale) *scale = s;
    if (scaleOrientation) *scaleOrientation = so;
    if (rotation) *rotation = rot;
    return 1;
}

int ZtLTransform3f::Factor(ZtLVec3f* scale, ZtLRotation3f* scaleOrientation,
                           ZtLRotation3f* rotation, ZtLVec3f* translation) const
{
    ZtLMatrix3f so, rot;
    int ok = Factor(scale, &so, &rot, translation);
    if (scaleOrientation) *scaleOrientation = so.ConvertRotation();
    if (rotation) *rotation = rot.ConvertRotation();
    return ok;
}

int ZtLTransform3f::Factor(ZtLVec3f* scale, ZtLRotation3f* scaleOrientation,
                           ZtLRotation3f* rotation, ZtLPos3f* translation) const
{
    ZtLVec3f t;
    int ok = Factor(scale, scaleOrientation, rotation, &t);
    if (translation) *translation = ZtLPos3f(t);
    return ok;
}

unsigned int ZtLTransform3f::GetTraits() const
{
    unsigned int traits = TRAIT_IDENTITY;
    if (!translation_.IsZero()) traits |= TRAIT_TRANSLATION;

    const double tol = ZtLVec::GetResnor();
    ZtLMatrix3f g = linear_ * linear_.Transpose();
    double mean = (g[0][0] + g[1][1] + g[2][2]) / 3.0;  // mean squared scale
    double offMax = std::max(std::fabs(g[0][1]), std::max(std::fabs(g[0][2]), std::fabs(g[1][2])));
    double devMax = std::max(std::fabs(g[0][0] - mean),
                             std::max(std::fabs(g[1][1] - mean), std::fabs(g[2][2] - mean)));
    bool uniform = offMax <= tol * mean && devMax <= tol * mean;
    if (!uniform)
        traits |= TRAIT_SCALE;
    else if (!(std::fabs(mean - 1.0) <= tol))
        traits |= TRAIT_UNIFORM_SCALE;

    // Rotation (or reflection): the linear part is not a positive diagonal.
    double ref = std::sqrt(mean);
    bool turns = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double e = linear_[r][c];
            if (r == c ? !(e > 0.0) : !(std::fabs(e) <= tol * ref)) turns = true;
        }
    if (turns) traits |= TRAIT_ROTATION;
    return traits;
}
