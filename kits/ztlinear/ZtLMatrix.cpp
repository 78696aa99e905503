// Matrices: the rotation of a matrix, the 3x3 transpose, the 4x4
// determinant, transpose and inverse; the matrix component record. The
// products, the matrix of a rotation and the 3x3 inverse are inline in the
// header.

#include <cmath>

#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLVec.h"
#include "ztutil/ZtUComponent.h"

namespace {

// Derives quaternions, transposes, determinants and inverses from matrices, each returned as a new
// value with the source left unchanged. The 4x4 determinant and inverse share one cofactor helper,
// so both rest on the same arithmetic. Input without a usable rotation or inverse gives the
// identity instead of an error, which a caller cannot tell from a genuine identity result. The
// component record is the one piece of state held here; the three static methods forward to it and
// the matrix maths does not consult it.
ZtUComponent s_matrixComponent;

}  // namespace

void ZtLMatrix::Initialise()
{
    // The matrix support needs no other component.
    s_matrixComponent.Initialise("ZtLMatrix", "kits/ztlinear/ZtLMatrix");
}

void ZtLMatrix::Terminate() { s_matrixComponent.Terminate(); }

int ZtLMatrix::IsInitialised() { return s_matrixComponent.IsInitialised(); }

// ---------------------------------------------------------------------------
// ZtLMatrix3f

ZtLRotation3f ZtLMatrix3f::ConvertRotation() const
{
    bool allZero = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(m_[r][c])) return ZtLRotation3f();
            if (m_[r][c] != 0.0) allZero = false;
        }
    // Without this exit a zero matrix would reach the x branch with d = 1 and come out as a half
    // turn about X.
    if (allZero) return ZtLRotation3f();

    // With rows as images of the axes, this matrix is the transpose of the
    // column-convention rotation matrix R; r(i, j) reads R.
    auto r = [this](int i, int j) { return m_[j][i]; };
    double x, y, z, w;
    double trace = r(0, 0) + r(1, 1) + r(2, 2);
    // Pick the largest of 4w^2, 4x^2, 4y^2, 4z^2 to divide by (stable for
    // every rotation angle).
    if (trace > 0.0) {
        // For a rotation matrix trace + 1 = 4w^2, so s = 4w. A quarter turn about +Z has trace 1,
        // hence s = 2.828, w = 0.7071 and z = 2 / 2.828 = 0.7071.
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (r(2, 1) - r(1, 2)) / s;
        y = (r(0, 2) - r(2, 0)) / s;
        z = (r(1, 0) - r(0, 1)) / s;
    } else if (r(0, 0) >= r(1, 1) && r(0, 0) >= r(2, 2)) {
        // Here d = 4x^2 and s = 4x, and the other components come from sums or differences of
        // mirrored elements. The half turn diag(1, -1, -1) gives d = 4, s = 4, x = 1 and w = 0.
        double d = 1.0 + r(0, 0) - r(1, 1) - r(2, 2);
        if (!(d > 0.0)) return ZtLRotation3f();
        double s = std::sqrt(d) * 2.0;
        w = (r(2, 1) - r(1, 2)) / s;
        x = 0.25 * s;
        y = (r(0, 1) + r(1, 0)) / s;
        z = (r(0, 2) + r(2, 0)) / s;
    } else if (r(1, 1) >= r(2, 2)) {
        double d = 1.0 + r(1, 1) - r(0, 0) - r(2, 2);
        if (!(d > 0.0)) return ZtLRotation3f();
        double s = std::sqrt(d) * 2.0;
        w = (r(0, 2) - r(2, 0)) / s;
        x = (r(0, 1) + r(1, 0)) / s;
        y = 0.25 * s;
        z = (r(1, 2) + r(2, 1)) / s;
    } else {
        double d = 1.0 + r(2, 2) - r(0, 0) - r(1, 1);
        if (!(d > 0.0)) return ZtLRotation3f();
        double s = std::sqrt(d) * 2.0;
        w = (r(1, 0) - r(0, 1)) / s;
        x = (r(0, 2) + r(2, 0)) / s;
        y = (r(1, 2) + r(2, 1)) / s;
        z = 0.25 * s;
    }
    // q and -q are the same turn, so all four signs must flip together.
    if (w < 0.0) {  // one canonical sign: w >= 0
        x = -x;
        y = -y;
        z = -z;
        w = -w;
    }
    ZtLRotation3f q(x, y, z, w);
    // Removes the length error of a matrix that is only nearly a rotation. It also yields the
    // identity if huge finite elements overflowed the sums above.
    q.Normalize();
    return q;
}

ZtLMatrix3f ZtLMatrix3f::Transpose() const
{
    return ZtLMatrix3f(m_[0][0], m_[1][0], m_[2][0], m_[0][1], m_[1][1], m_[2][1], m_[0][2],
                       m_[1][2], m_[2][2]);
}

// ---------------------------------------------------------------------------
// ZtLMatrix4f

namespace {

// Cofactor matrix (transposed: the adjugate) and determinant of a 4x4.
double Adjugate4(const double (*m)[4], double (*adj)[4])
{
    // a0..a5 are the 2x2 minors of rows 0 and 1, b0..b5 those of rows 2 and 3, over the column
    // pairs 01, 02, 03, 12, 13, 23. The determinant pairs each minor with the one over the other
    // two columns: diag(2, 3, 4, 5) gives a0 = 6, b5 = 20, det = 120.
    double a0 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    double a1 = m[0][0] * m[1][2] - m[0][2] * m[1][0];
    double a2 = m[0][0] * m[1][3] - m[0][3] * m[1][0];
    double a3 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    double a4 = m[0][1] * m[1][3] - m[0][3] * m[1][1];
    double a5 = m[0][2] * m[1][3] - m[0][3] * m[1][2];
    double b0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    double b1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    double b2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    double b3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    double b4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    double b5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    double det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    if (adj) {
        // adj must not be the same storage as m, because later lines still read elements of m. For
        // diag(2, 3, 4, 5) this element is 3 * 20 = 60, and 60 / 120 is the inverse's 0.5.
        adj[0][0] = +m[1][1] * b5 - m[1][2] * b4 + m[1][3] * b3;
        adj[0][1] = -m[0][1] * b5 + m[0][2] * b4 - m[0][3] * b3;
        adj[0][2] = +m[3][1] * a5 - m[3][2] * a4 + m[3][3] * a3;
        adj[0][3] = -m[2][1] * a5 + m[2][2] * a4 - m[2][3] * a3;
        adj[1][0] = -m[1][0] * b5 + m[1][2] * b2 - m[1][3] * b1;
        adj[1][1] = +m[0][0] * b5 - m[0][2] * b2 + m[0][3] * b1;
        adj[1][2] = -m[3][0] * a5 + m[3][2] * a2 - m[3][3] * a1;
        adj[1][3] = +m[2][0] * a5 - m[2][2] * a2 + m[2][3] * a1;
        adj[2][0] = +m[1][0] * b4 - m[1][1] * b2 + m[1][3] * b0;
        adj[2][1] = -m[0][0] * b4 + m[0][1] * b2 - m[0][3] * b0;
        adj[2][2] = +m[3][0] * a4 - m[3][1] * a2 + m[3][3] * a0;
        adj[2][3] = -m[2][0] * a4 + m[2][1] * a2 - m[2][3] * a0;
        adj[3][0] = -m[1][0] * b3 + m[1][1] * b1 - m[1][2] * b0;
        adj[3][1] = +m[0][0] * b3 - m[0][1] * b1 + m[0][2] * b0;
        adj[3][2] = -m[3][0] * a3 + m[3][1] * a1 - m[3][2] * a0;
        adj[3][3] = +m[2][0] * a3 - m[2][1] * a1 + m[2][2] * a0;
    }
    return det;
}

}  // namespace

double ZtLMatrix4f::Determinant() const { return Adjugate4(m_, nullptr); }

ZtLMatrix4f ZtLMatrix4f::Transpose() const
{
    ZtLMatrix4f t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.m_[r][c] = m_[c][r];
    return t;
}

ZtLMatrix4f ZtLMatrix4f::Inverse() const
{
    ZtLMatrix4f inv;
    double det = Adjugate4(m_, inv.m_);
    // The product of the row lengths is the largest |det| such rows can have, so scaling a row
    // scales both sides of the test alike.
    double bound = ZtLVec::GetResop();
    for (int r = 0; r < 4; ++r)
        bound *= std::sqrt(m_[r][0] * m_[r][0] + m_[r][1] * m_[r][1] + m_[r][2] * m_[r][2] +
                           m_[r][3] * m_[r][3]);
    // The negated comparison also rejects a NaN bound, and a zero row fails it as 0 > 0. The
    // adjugate already in inv is then dropped.
    if (!std::isfinite(det) || !(std::fabs(det) > bound)) return ZtLMatrix4f();
    double k = 1.0 / det;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv.m_[r][c] *= k;
    return inv;
}
