#ifndef ZTLINEAR_ZTLTRANSFORM3F_H
#define ZTLINEAR_ZTLTRANSFORM3F_H

/// \file
/// An affine transform of 3D space: a linear part L (3x3) and a translation t.
///
/// - Row vectors: a point p maps to p * L + t; a vector v maps to v * L (the
///   translation is ignored for vectors).
/// - ZtLTransform3f(rotation, translation): rotate, then translate.
/// - Composition: a *= b and a.MultRight(b) give "a then b"; a.MultLeft(b)
///   gives "b then a". TranslateRight(v) appends a translation by v.
/// - Factor splits the transform into
///       p * L + t = p * SO^-1 * S * SO * R + t
///   with S = diag(scale), SO the scale orientation (a rotation), R the
///   rotation. Negative determinants give negative scale factors.
/// - == and != compare all twelve numbers exactly.

#include "ztlinear/ZtLExport.h"
#include "ztlinear/ZtLMatrix.h"
#include "ztlinear/ZtLRotation3f.h"
#include "ztlinear/ZtLVec3f.h"
/// An affine transform of 3D space: a linear part L (3x3) and a translation
/// t; Row vectors: a point p maps to p * L + t; a vector v maps to v * L
/// (the translation is ignored for vectors); ZtLTransform3f(rotation,
/// translation): rotate, then translate; Composition: a *= b and
/// a.MultRight(b) give "a then b"; a.MultLeft(b) gives "b then a".
/// TranslateRight(v) appends a translation by v; Factor splits the transform
/// into p * L + t = p * SO^-1 * S * SO * R + t with S = diag(scale), SO the
/// scale orientation (a rotation), R the rotation. Negative determinants give
/// negative scale factors. - == and != compare all twelve numbers exactly.
class ZTLINEAR_EXPORT ZtLTransform3f
{
public:
    /// Bits of GetTraits(). 0x2 and 0x4 mark a transform that scales.
    enum Traits
    {
        TRAIT_IDENTITY = 0x0,
        TRAIT_TRANSLATION = 0x1,    ///< t is not exactly zero
        TRAIT_UNIFORM_SCALE = 0x2,  ///< scales all directions by one factor other than 1
        TRAIT_SCALE = 0x4,          ///< scales different directions by different factors
        TRAIT_ROTATION = 0x8        ///< the linear part rotates or reflects
    };

    /// The identity.
    ZtLTransform3f()
        : linear_(),
          translation_()
    {
    }
    /// Rotate by rotation, then translate by translation.
    ZtLTransform3f(const ZtLRotation3f& rotation, const ZtLVec3f& translation)
        : linear_(rotation),
          translation_(translation)
    {
    }
    /// Rotate by rotation, then translate by translation.
    ZtLTransform3f(const ZtLRotation3f& rotation, const ZtLPos3f& translation)
        : linear_(rotation),
          translation_(translation)
    {
    }
    /// The linear part linear, then the translation.
    ZtLTransform3f(const ZtLMatrix3f& linear, const ZtLVec3f& translation)
        : linear_(linear),
          translation_(translation)
    {
    }

    const ZtLMatrix3f& GetMatrix() const { return linear_; }         ///< The linear part L.
    void SetMatrix(const ZtLMatrix3f& linear) { linear_ = linear; }  ///< Sets the linear part L.
    const ZtLVec3f& GetTranslation() const { return translation_; }  ///< The translation t.
    /// Sets the translation t.
    void SetTranslation(const ZtLVec3f& translation) { translation_ = translation; }
    /// The equivalent 4x4 matrix (translation in row 3).
    ZtLMatrix4f GetMatrix4() const { return ZtLMatrix4f(linear_, translation_); }

    /// Sets the identity; returns this transform.
    ZtLTransform3f& MakeIdentity()
    {
        *this = ZtLTransform3f();
        return *this;
    }
    /// The pure rotation.
    ZtLTransform3f& MakeRotation(const ZtLRotation3f& r)
    {
        *this = ZtLTransform3f(r, ZtLVec3f());
        return *this;
    }
    /// The pure translation.
    ZtLTransform3f& MakeTranslation(const ZtLVec3f& t)
    {
        *this = ZtLTransform3f(ZtLMatrix3f(), t);
        return *this;
    }
    /// The pure scale about the origin.
    ZtLTransform3f& MakeScale(double s) { return MakeScale(ZtLVec3f(s, s, s)); }
    /// The pure scale about the origin.
    ZtLTransform3f& MakeScale(const ZtLVec3f& s)
    {
        *this =
            ZtLTransform3f(ZtLMatrix3f(s.x, 0.0, 0.0, 0.0, s.y, 0.0, 0.0, 0.0, s.z), ZtLVec3f());
        return *this;
    }

    /// this then b.
    ZtLTransform3f& operator*=(const ZtLTransform3f& b) { return MultRight(b); }
    ZtLTransform3f& MultRight(const ZtLTransform3f& b);  ///< this then b.
    /// b then this.
    ZtLTransform3f& MultLeft(const ZtLTransform3f& b);

    /// this then a translation by t.
    ZtLTransform3f& TranslateRight(const ZtLVec3f& t)
    {
        translation_ += t;
        return *this;
    }
    /// A translation by t then this.
    ZtLTransform3f& TranslateLeft(const ZtLVec3f& t)
    {
        translation_ += t * linear_;
        return *this;
    }
    /// this then the rotation r (about the origin).
    ZtLTransform3f& RotateRight(const ZtLRotation3f& r)
    {
        return MultRight(ZtLTransform3f(r, ZtLVec3f()));
    }
    /// The rotation r then this.
    ZtLTransform3f& RotateLeft(const ZtLRotation3f& r)
    {
        return MultLeft(ZtLTransform3f(r, ZtLVec3f()));
    }
    /// this then a scale about the origin.
    ZtLTransform3f& ScaleRight(const ZtLVec3f& s)
    {
        ZtLTransform3f t;
        t.MakeScale(s);
        return MultRight(t);
    }

    /// The inverse transform. A singular linear part (see ZtLMatrix3f::Inverse)
    /// gives the identity.
    ZtLTransform3f Inverse() const;

    /// Splits the transform as described at the top of this header. Outputs may
    /// be null. Returns 1; returns 0 when the linear part is singular (a zero
    /// scale factor), in which case scale holds the factors found (some zero),
    /// the rotation and scale orientation are the identity and the translation
    /// is still t.
    int Factor(ZtLVec3f* scale, ZtLRotation3f* scaleOrientation, ZtLRotation3f* rotation,
               ZtLVec3f* translation) const;
    /// Splits the transform as described at the top of this header. Outputs
    /// may be null. Returns 1; returns 0 when the linear part is singular (a
    /// zero scale factor), in which case scale holds the factors found (some
    /// zero), the rotation and scale orientation are the identity and the
    /// translation is still t.
    int Factor(ZtLVec3f* scale, ZtLRotation3f* scaleOrientation, ZtLRotation3f* rotation,
               ZtLPos3f* translation) const;
    /// The matrix form: scale orientation and rotation as 3x3 matrices.
    int Factor(ZtLVec3f* scale, ZtLMatrix3f* scaleOrientation, ZtLMatrix3f* rotation,
               ZtLVec3f* translation) const;

    /// The Traits bits that describe the transform. Scale and rotation are
    /// judged with the tolerance ZtLVec::GetResnor() relative to the scale, so
    /// rounding noise of a composed rotation does not count as scaling.
    unsigned int GetTraits() const;

    /// The point p * L + t.
    ZtLPos3f MultPoint(const ZtLPos3f& p) const { return p * linear_ + translation_; }
    /// The vector v * L (the translation is ignored).
    ZtLVec3f MultVec(const ZtLVec3f& v) const { return v * linear_; }

private:
    ZtLMatrix3f linear_;
    ZtLVec3f translation_;
};

/// a then b.
inline ZtLTransform3f operator*(const ZtLTransform3f& a, const ZtLTransform3f& b)
{
    ZtLTransform3f r(a);
    r.MultRight(b);
    return r;
}
/// Point through the transform.
inline ZtLPos3f operator*(const ZtLPos3f& p, const ZtLTransform3f& t) { return t.MultPoint(p); }
/// Vector through the transform (translation ignored).
inline ZtLVec3f operator*(const ZtLVec3f& v, const ZtLTransform3f& t) { return t.MultVec(v); }
/// Exact comparison of all twelve numbers.
inline bool operator==(const ZtLTransform3f& a, const ZtLTransform3f& b)
{
    return a.GetMatrix() == b.GetMatrix() && a.GetTranslation() == b.GetTranslation();
}
/// Exact comparison of all twelve numbers.
inline bool operator!=(const ZtLTransform3f& a, const ZtLTransform3f& b) { return !(a == b); }

#endif
