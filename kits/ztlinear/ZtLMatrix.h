#ifndef ZTLINEAR_ZTLMATRIX_H
#define ZTLINEAR_ZTLMATRIX_H

/// \file
/// 3x3 and 4x4 matrices for row vectors, and the matrix component.
///
/// - Row vectors: v * M. The rows of a rotation matrix are the images of the
///   local X, Y and Z axes: row i = e_i * M.
/// - Products compose left to right: A * B is "A then B", because
///   v * (A * B) = (v * A) * B. A *= B and A.MultRight(B) give A then B;
///   A.MultLeft(B) gives B then A.
/// - Element m[r][c] is row r, column c. SetValue takes its values row by row.
/// - ZtLMatrix4f carries a point (x, y, z) as the row (x, y, z, 1); the
///   translation lies in row 3. Point times ZtLMatrix4f divides by the
///   resulting w (perspective division).
/// - == and != compare all elements exactly.

#include <cmath>

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec.h"
#include "ztlinear/ZtLVec3f.h"

namespace ZtLDetail {

/// out = a b for N x N matrices; out may be a or b.
template <int N>
inline void MatMult(const double (*a)[N], const double (*b)[N], double (*out)[N])
{
    double t[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            double s = 0.0;
            for (int k = 0; k < N; ++k) s += a[r][k] * b[k][c];
            t[r][c] = s;
        }
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) out[r][c] = t[r][c];
}

}  // namespace ZtLDetail

/// The component record of the kit's matrix support. Counted like every
/// component: n calls of Initialise need n calls of Terminate. The component
/// name is "ZtLMatrix".
class ZTLINEAR_EXPORT ZtLMatrix
{
public:
    static void
    Initialise();             ///< Counts one initialisation; the first one brings the component up.
    static void Terminate();  ///< Counts one termination; the last one takes the component down.
    static int IsInitialised();  ///< Non-zero while the component is up.

private:
    ZtLMatrix();
};

/// A 3x3 matrix for row vectors (a linear map v * M); default the identity.
class ZTLINEAR_EXPORT ZtLMatrix3f
{
public:
    /// The identity.
    ZtLMatrix3f()
        : m_{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}
    {
    }
    /// Nine values, row by row.
    /// Nine values, row by row.
    ZtLMatrix3f(double a00, double a01, double a02, double a10, double a11, double a12, double a20,
                double a21, double a22)
        : m_{{a00, a01, a02}, {a10, a11, a12}, {a20, a21, a22}}
    {
    }
    /// The matrix with the given rows.
    ZtLMatrix3f(const ZtLVec3f& row0, const ZtLVec3f& row1, const ZtLVec3f& row2)
    {
        SetRows(row0, row1, row2);
    }
    /// The rotation matrix of r: its rows are the images of local X, Y, Z. The
    /// quaternion is used as if it were unit length (it is normalised first).
    explicit ZtLMatrix3f(const ZtLRotation3f& r) { SetValue(r); }

    /// Nine values, row by row.
    void SetValue(double a00, double a01, double a02, double a10, double a11, double a12,
                  double a20, double a21, double a22)
    {
        m_[0][0] = a00;
        m_[0][1] = a01;
        m_[0][2] = a02;
        m_[1][0] = a10;
        m_[1][1] = a11;
        m_[1][2] = a12;
        m_[2][0] = a20;
        m_[2][1] = a21;
        m_[2][2] = a22;
    }
    /// The rotation matrix of r, as the constructor; a zero or non-finite
    /// quaternion gives the identity.
    void SetValue(const ZtLRotation3f& r)
    {
        const double n2 = r.Length2();
        if (!(n2 > 0.0) || !std::isfinite(n2)) {
            MakeIdentity();
            return;
        }
        SetRotationRows(r, 2.0 / n2);
    }
    /// The matrix of a rotation as ZtLMatrix3f(r) gives it, with a fast path
    /// for a quaternion unit length up to rounding (ZtLVec::IsUnitLength2, as
    /// the rotations the kit builds are): it is taken as exactly unit,
    /// scale 2 in RotationRow instead of 2 / |r|^2, without the division. The
    /// two can differ in the last bits when |r|^2 is not exactly 1.
    static ZtLMatrix3f UnitRotation(const ZtLRotation3f& r)
    {
        if (!ZtLVec::IsUnitLength2(r.Length2())) return ZtLMatrix3f(r);
        ZtLMatrix3f m;
        m.SetRotationRows(r, 2.0);
        return m;
    }
    /// Row i (0..2; other indices give row 2) of the matrix of the quaternion
    /// r = (x, y, z, w) with the scale s, which is 2 / |r|^2 for the matrix of
    /// the rotation (row i is then the image of local axis i, row-vector
    /// convention) and 2 for a unit quaternion:
    /// row 0 = (1 - s (y^2 + z^2), s (x y + z w), s (x z - y w)),
    /// row 1 = (s (x y - z w), 1 - s (x^2 + z^2), s (y z + x w)),
    /// row 2 = (s (x z + y w), s (y z - x w), 1 - s (x^2 + y^2)).
    /// No checks: the caller picks s (a non-finite s or component gives
    /// non-finite elements).
    [[gnu::always_inline]] static ZtLVec3f RotationRow(const ZtLRotation3f& r, double s, int i)
    {
        // Always inline: folded early into a caller such as the camera's
        // axis getters, the caller stays as small as its own copy of the
        // formula was, and the compiler keeps inlining it into the per-event
        // paths.
        const double* q = r.GetValue();
        const double x = q[0], y = q[1], z = q[2], w = q[3];
        ZtLVec3f row;
        if (i == 0)
            row.SetValue(1.0 - s * (y * y + z * z), s * (x * y + z * w), s * (x * z - y * w));
        else if (i == 1)
            row.SetValue(s * (x * y - z * w), 1.0 - s * (x * x + z * z), s * (y * z + x * w));
        else
            row.SetValue(s * (x * z + y * w), s * (y * z - x * w), 1.0 - s * (x * x + y * y));
        return row;
    }
    /// Sets the three rows.
    void SetRows(const ZtLVec3f& row0, const ZtLVec3f& row1, const ZtLVec3f& row2)
    {
        SetRow(0, row0);
        SetRow(1, row1);
        SetRow(2, row2);
    }
    /// Row i (0..2; other indices are not checked).
    void SetRow(int i, const ZtLVec3f& row)
    {
        m_[i][0] = row.x;
        m_[i][1] = row.y;
        m_[i][2] = row.z;
    }
    /// Row i (0..2, not checked).
    ZtLVec3f GetRow(int i) const { return ZtLVec3f(m_[i][0], m_[i][1], m_[i][2]); }
    /// Column j (0..2, not checked).
    ZtLVec3f GetColumn(int j) const { return ZtLVec3f(m_[0][j], m_[1][j], m_[2][j]); }

    /// Row r (0..2, not checked): m[r][c] is row r, column c.
    const double* operator[](int r) const { return m_[r]; }
    double* operator[](int r) { return m_[r]; }  ///< Row r, writable.

    /// Sets the identity; returns this matrix.
    ZtLMatrix3f& MakeIdentity()
    {
        *this = ZtLMatrix3f();
        return *this;
    }
    /// Non-zero when every element equals the identity's exactly.
    int IsIdentity() const { return *this == ZtLMatrix3f(); }

    /// The rotation of this matrix, the inverse of building a matrix from a
    /// rotation: exact for a proper rotation matrix (orthonormal rows, det +1);
    /// for a matrix that is nearly one, the rotation derived from it is made unit
    /// length. A zero or non-finite matrix gives the identity.
    ZtLRotation3f ConvertRotation() const;

    double Determinant() const;     ///< The determinant.
    ZtLMatrix3f Transpose() const;  ///< The transposed matrix.
    /// The inverse; the identity when the matrix is singular, that is when
    /// |det| <= ZtLVec::GetResop() times the product of the row lengths (or the
    /// determinant is not finite).
    ZtLMatrix3f Inverse() const;

    /// this then b.
    ZtLMatrix3f& operator*=(const ZtLMatrix3f& b) { return MultRight(b); }
    ZtLMatrix3f& MultRight(const ZtLMatrix3f& b);  ///< this then b.
    /// b then this.
    ZtLMatrix3f& MultLeft(const ZtLMatrix3f& b);

    /// Exact comparison of all elements.
    friend bool operator==(const ZtLMatrix3f& a, const ZtLMatrix3f& b)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (!(a.m_[r][c] == b.m_[r][c])) return false;
        return true;
    }

private:
    /// The three rows RotationRow(r, s, i).
    void SetRotationRows(const ZtLRotation3f& r, double s)
    {
        SetRows(RotationRow(r, s, 0), RotationRow(r, s, 1), RotationRow(r, s, 2));
    }

    double m_[3][3];
};

/// Exact comparison of all elements.
inline bool operator!=(const ZtLMatrix3f& a, const ZtLMatrix3f& b) { return !(a == b); }
/// a then b.
inline ZtLMatrix3f operator*(const ZtLMatrix3f& a, const ZtLMatrix3f& b)
{
    ZtLMatrix3f r(a);
    r.MultRight(b);
    return r;
}
/// Row vector times matrix.
inline ZtLVec3f operator*(const ZtLVec3f& v, const ZtLMatrix3f& m)
{
    return ZtLVec3f(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                    v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                    v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}
/// A point carried about the origin by the linear map.
inline ZtLPos3f operator*(const ZtLPos3f& p, const ZtLMatrix3f& m)
{
    return ZtLPos3f(ZtLVec3f(p) * m);
}

/// A 4x4 matrix for row vectors, the translation in row 3; default the identity.
class ZTLINEAR_EXPORT ZtLMatrix4f
{
public:
    /// The identity.
    /// The identity.
    ZtLMatrix4f()
        : m_{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {
    }
    /// Sixteen values, row by row.
    /// Sixteen values, row by row.
    ZtLMatrix4f(double a00, double a01, double a02, double a03, double a10, double a11, double a12,
                double a13, double a20, double a21, double a22, double a23, double a30, double a31,
                double a32, double a33)
        : m_{{a00, a01, a02, a03}, {a10, a11, a12, a13}, {a20, a21, a22, a23}, {a30, a31, a32, a33}}
    {
    }
    /// The affine matrix with the given linear part (rows 0..2, column 3 zero)
    /// and translation (row 3, element [3][3] = 1).
    ZtLMatrix4f(const ZtLMatrix3f& linear, const ZtLVec3f& translation)
    {
        SetValue(linear, translation);
    }

    /// Sixteen values, row by row.
    void SetValue(const double* rowMajor16)
    {
        for (int i = 0; i < 16; ++i) m_[i / 4][i % 4] = rowMajor16[i];
    }
    /// The affine matrix of linear and translation, as the constructor.
    void SetValue(const ZtLMatrix3f& linear, const ZtLVec3f& translation);

    /// Row r (0..3, not checked): m[r][c] is row r, column c.
    const double* operator[](int r) const { return m_[r]; }
    double* operator[](int r) { return m_[r]; }  ///< Row r, writable.

    /// Sets the identity; returns this matrix.
    ZtLMatrix4f& MakeIdentity()
    {
        *this = ZtLMatrix4f();
        return *this;
    }
    /// Non-zero when every element equals the identity's exactly.
    int IsIdentity() const { return *this == ZtLMatrix4f(); }

    double Determinant() const;     ///< The determinant.
    ZtLMatrix4f Transpose() const;  ///< The transposed matrix.
    /// The inverse; the identity when the matrix is singular (|det| <=
    /// ZtLVec::GetResop() times the product of the row lengths, or det not
    /// finite).
    ZtLMatrix4f Inverse() const;

    /// this then b.
    ZtLMatrix4f& operator*=(const ZtLMatrix4f& b) { return MultRight(b); }
    ZtLMatrix4f& MultRight(const ZtLMatrix4f& b);  ///< this then b.
    /// b then this.
    ZtLMatrix4f& MultLeft(const ZtLMatrix4f& b);

    /// The point (x, y, z, 1) times this matrix, divided by the resulting w.
    /// When w is exactly 0 the undivided x, y, z are returned.
    ZtLPos3f MultPoint(const ZtLPos3f& p) const
    {
        double out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = p.x * m_[0][c] + p.y * m_[1][c] + p.z * m_[2][c] + m_[3][c];
        if (out[3] == 0.0) return ZtLPos3f(out[0], out[1], out[2]);
        return ZtLPos3f(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    }
    /// The direction (x, y, z, 0) times this matrix: the upper 3x3 part only,
    /// no translation and no division.
    ZtLVec3f MultVec(const ZtLVec3f& v) const
    {
        return ZtLVec3f(v.x * m_[0][0] + v.y * m_[1][0] + v.z * m_[2][0],
                        v.x * m_[0][1] + v.y * m_[1][1] + v.z * m_[2][1],
                        v.x * m_[0][2] + v.y * m_[1][2] + v.z * m_[2][2]);
    }

    /// Exact comparison of all elements.
    friend bool operator==(const ZtLMatrix4f& a, const ZtLMatrix4f& b)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (!(a.m_[r][c] == b.m_[r][c])) return false;
        return true;
    }

private:
    double m_[4][4];
};

/// Exact comparison of all elements.
inline bool operator!=(const ZtLMatrix4f& a, const ZtLMatrix4f& b) { return !(a == b); }
/// a then b.
inline ZtLMatrix4f operator*(const ZtLMatrix4f& a, const ZtLMatrix4f& b)
{
    ZtLMatrix4f r(a);
    r.MultRight(b);
    return r;
}
/// Point times matrix with perspective division (see MultPoint).
inline ZtLPos3f operator*(const ZtLPos3f& p, const ZtLMatrix4f& m) { return m.MultPoint(p); }
/// Direction times the upper 3x3 part (see MultVec).
inline ZtLVec3f operator*(const ZtLVec3f& v, const ZtLMatrix4f& m) { return m.MultVec(v); }

/// Products, determinant and inverse, inline: the camera projects boxes on
/// the per-event paths.
inline double ZtLMatrix3f::Determinant() const
{
    return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) -
           m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
           m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
}

inline ZtLMatrix3f ZtLMatrix3f::Inverse() const
{
    double det = Determinant();
    double bound =
        ZtLVec::GetResop() * GetRow(0).Length() * GetRow(1).Length() * GetRow(2).Length();
    if (!std::isfinite(det) || !(std::fabs(det) > bound)) return ZtLMatrix3f();
    double k = 1.0 / det;
    return ZtLMatrix3f((m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) * k,
                       (m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2]) * k,
                       (m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1]) * k,
                       (m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2]) * k,
                       (m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0]) * k,
                       (m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2]) * k,
                       (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]) * k,
                       (m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]) * k,
                       (m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]) * k);
}

inline ZtLMatrix3f& ZtLMatrix3f::MultRight(const ZtLMatrix3f& b)
{
    ZtLDetail::MatMult<3>(m_, b.m_, m_);
    return *this;
}

inline ZtLMatrix3f& ZtLMatrix3f::MultLeft(const ZtLMatrix3f& b)
{
    ZtLDetail::MatMult<3>(b.m_, m_, m_);
    return *this;
}

inline void ZtLMatrix4f::SetValue(const ZtLMatrix3f& linear, const ZtLVec3f& translation)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m_[r][c] = linear[r][c];
        m_[r][3] = 0.0;
    }
    m_[3][0] = translation.x;
    m_[3][1] = translation.y;
    m_[3][2] = translation.z;
    m_[3][3] = 1.0;
}

inline ZtLMatrix4f& ZtLMatrix4f::MultRight(const ZtLMatrix4f& b)
{
    ZtLDetail::MatMult<4>(m_, b.m_, m_);
    return *this;
}

inline ZtLMatrix4f& ZtLMatrix4f::MultLeft(const ZtLMatrix4f& b)
{
    ZtLDetail::MatMult<4>(b.m_, m_, m_);
    return *this;
}

#endif
