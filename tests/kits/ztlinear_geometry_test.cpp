// Vectors, matrices, transforms, boxes, planes, lines and frusta of the math
// kit, checked against independent formulas and hand-worked cases.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

#include "ztlinear/ztlinear.h"
#include "ztlinear_test_util.h"

namespace {

using ztltest::kPi;
using ztltest::MatrixNear;
using ztltest::PosNear;
using ztltest::Random;
using ztltest::SameTurn;
using ztltest::VecNear;

// Normalize() scales the vector in place and returns the length it had before, so one call has two
// results to check. The cases span more than 600 powers of ten, which is why the length tolerance
// is relative. For the subnormal case that tolerance itself underflows to 0, so the returned
// length must be exact.
TEST(ZtLVec3fTest, NormalizeReturnsFormerLength)
{
    struct Case
    {
        const char* name;
        ZtLVec3f v;
        double length;
    };
    // Squaring 3e-300 gives 0 and squaring 3e300 gives infinity, so a plain root of the sum of
    // squares would fail the tiny and huge cases. 4.9e-324 is the smallest positive double.
    const Case cases[] = {
        {"three_four_five", {3, 4, 0}, 5.0},
        {"negative", {0, 0, -2}, 2.0},
        {"tiny_without_underflow", {3e-300, 4e-300, 0}, 5e-300},
        {"huge_without_overflow", {3e300, 0, 4e300}, 5e300},
        {"subnormal", {0, 4.9e-324, 0}, 4.9e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtLVec3f v = c.v;
        EXPECT_NEAR(c.length, v.Normalize(), c.length * 1e-15);
        EXPECT_NEAR(1.0, v.Length(), 1e-15);
        EXPECT_TRUE(VecNear(v, c.v / c.length, 1e-15));
    }
    // A zero vector has no direction: the call returns 0 and leaves it zero instead of dividing by
    // its length.
    ZtLVec3f zero;
    EXPECT_EQ(0.0, zero.Normalize());
    EXPECT_TRUE(zero.IsZero());
    // A NaN length is reported to the caller, but the components are not divided by it: y would
    // otherwise turn from 1 into NaN.
    ZtLVec3f nan(NAN, 1, 0);
    EXPECT_TRUE(std::isnan(nan.Normalize()));
    EXPECT_EQ(1.0, nan.y);

    // The 2D vector keeps the same contract. Lengths and results here are exact in binary, so
    // plain equality is enough.
    ZtLVec2f v2(0, -3);
    EXPECT_EQ(3.0, v2.Normalize());
    EXPECT_EQ(ZtLVec2f(0, -1), v2);
    ZtLVec2f z2;
    EXPECT_EQ(0.0, z2.Normalize());
    EXPECT_TRUE(z2.IsZero());
}

// After one normalisation the squared length is 1 only up to rounding. Dividing again could move
// the last bits, so the second call has to recognise a unit vector and leave it alone. Code that
// normalises a value repeatedly relies on this to avoid drift.
TEST(ZtLVec3fTest, NormalisingTwiceChangesNothing)
{
    Random rnd(52);
    for (int i = 0; i < 1000; ++i) {
        ZtLVec3f once = rnd.Vec(-100, 100);
        once.Normalize();
        ZtLVec3f twice = once;
        twice.Normalize();
        EXPECT_EQ(once, twice);
        // The unit vector's constructor normalises its argument, so it too must keep a vector that
        // is already unit unchanged.
        ZtLUnitVec3f u(once);
        EXPECT_EQ(once, u.GetVec());
    }
}

// The exact bits of a vector: == would let 0.0 match -0.0 and fail on NaN.
bool SameBits(const ZtLVec3f& a, const ZtLVec3f& b)
{
    // Components are compared one by one, so the result does not depend on the layout or padding
    // of the class. Two NaNs match only if their bits are the same.
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

// GetNormalized, Normalize with known lengths and StableLength give exactly
// what Normalize gives, over its every branch; StableLength also measures
// tiny and huge vectors that Length() underflows or overflows on.
TEST(ZtLVec3fTest, ShortcutFormsMatchNormalizeBitForBit)
{
    ZtLVec3f rounded(1, 2, 3);
    rounded.Normalize();  // unit up to rounding: the kept-as-is branch
    struct Case
    {
        const char* name;
        ZtLVec3f v;
    };
    // "just_off_unit" has a squared length of about 1 + 32 * DBL_EPSILON, outside the eight-step
    // guard tested below, so it must be rescaled. In "negative_zero" the sign of x has to survive
    // the division, which only a bit comparison can show.
    const Case cases[] = {
        {"axis", {0, -1, 0}},
        {"rounded_unit", rounded},
        {"just_off_unit", {0, 0, 1.0 + 16 * DBL_EPSILON}},
        {"ordinary", {3, -4, 12}},
        {"negative_zero", {-0.0, 2, 0}},
        {"tiny", {3e-300, 4e-300, 0}},
        {"huge", {3e300, 0, 4e300}},
        {"subnormal", {0, 4.9e-324, 0}},
        {"zero", {0, 0, 0}},
        {"nan", {NAN, 1, 0}},
        {"infinite", {0, INFINITY, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtLVec3f normalised = c.v;
        const double length = normalised.Normalize();
        EXPECT_TRUE(SameBits(normalised, c.v.GetNormalized()));
        ZtLVec3f known = c.v;
        // For the tiny case both lengths passed in have underflowed to 0, and for the huge one the
        // squared length is infinite. The overload therefore must not rely on such values but has
        // to end at the same bits as the plain call.
        known.Normalize(c.v.Length2(), c.v.Length());
        EXPECT_TRUE(SameBits(normalised, known));
        const double stable = c.v.StableLength();
        // Compared as bytes because the NaN case returns NaN, which would never pass EXPECT_EQ.
        EXPECT_EQ(0, std::memcmp(&length, &stable, sizeof(double)));
    }
    // The squares, 9e-600 and 16e-600, are below the smallest double, so Length() is exactly 0
    // here while StableLength() still finds 5e-300.
    EXPECT_EQ(0.0, ZtLVec3f(3e-300, 4e-300, 0).Length());
    EXPECT_NEAR(5e-300, ZtLVec3f(3e-300, 4e-300, 0).StableLength(), 5e-315);
    EXPECT_NEAR(5e300, ZtLVec3f(0, 4e300, 3e300).StableLength(), 5e285);
}

// The unit-length guard: eight rounding steps of 1 either way, nothing more.
TEST(ZtLVecTest, UnitLengthGuardIsEightRoundingSteps)
{
    struct Case
    {
        double length2;
        int unit;
    };
    // The limits are inclusive: 8 steps pass and 9 fail. Below 1 doubles lie half an epsilon
    // apart, so 1 - 8.5 * DBL_EPSILON is the very next value after the last one accepted. NaN must
    // count as not unit.
    const Case cases[] = {
        {1.0, 1},
        {1.0 + 8 * DBL_EPSILON, 1},
        {1.0 - 8 * DBL_EPSILON, 1},
        {1.0 + 9 * DBL_EPSILON, 0},
        {1.0 - 8.5 * DBL_EPSILON, 0},
        {0.0, 0},
        {4.0, 0},
        {INFINITY, 0},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length2);
        EXPECT_EQ(c.unit, ZtLVec::IsUnitLength2(c.length2) ? 1 : 0);
    }
}

// A unit vector normalises whatever it is given, through its constructors and through
// SetUnitValue(), which also returns the former length. Zero input stays zero, so holding a unit
// vector type does not guarantee length 1; code that needs a direction has to check IsZero().
TEST(ZtLVec3fTest, UnitVectorsNormaliseAndKeepZero)
{
    ZtLUnitVec3f u(0, 2, 0);
    EXPECT_EQ(ZtLVec3f(0, 1, 0), u.GetVec());
    EXPECT_EQ(2.0, u.SetUnitValue(ZtLVec3f(0, 0, -2)));
    // The value must read the same through a plain vector reference as through GetVec().
    EXPECT_EQ(ZtLVec3f(0, 0, -1), static_cast<const ZtLVec3f&>(u));
    ZtLUnitVec3f z(ZtLVec3f(0, 0, 0));
    EXPECT_TRUE(z.IsZero());
    EXPECT_TRUE(ZtLUnitVec3f().IsZero());
    EXPECT_EQ(0.0, z.SetUnitValue(0, 0, 0));
    EXPECT_TRUE(z.IsZero());
    ZtLUnitVec2f u2(ZtLVec2f(-4, 0));
    EXPECT_EQ(ZtLVec2f(-1, 0), u2.GetVec());
    EXPECT_TRUE(ZtLUnitVec2f(0, 0).IsZero());
}

TEST(ZtLVec3fTest, CrossIsRightHandedAndExactEqualityIgnoresZeroSign)
{
    EXPECT_EQ(ZtLVec3f(0, 0, 1), ZtLVec3f(1, 0, 0).Cross(ZtLVec3f(0, 1, 0)));
    EXPECT_EQ(ZtLVec3f(1, 0, 0), ZtLVec3f(0, 1, 0).Cross(ZtLVec3f(0, 0, 1)));
    EXPECT_EQ(ZtLVec3f(0, 1, 0), ZtLVec3f(0, 0, 1).Cross(ZtLVec3f(1, 0, 0)));
    // Equality compares the components as doubles with no tolerance: -0.0 equals 0.0, NaN differs
    // even from itself, and 1e-300 differs from 0. Computed values therefore go through the Near
    // helpers instead.
    EXPECT_EQ(ZtLPos3f(0, -0.0, 0), ZtLPos3f(0, 0, 0));
    EXPECT_NE(ZtLVec3f(NAN, 0, 0), ZtLVec3f(NAN, 0, 0));
    EXPECT_NE(ZtLVec3f(0, 0, 1e-300), ZtLVec3f(0, 0, 0));
}

// The inverse is multiplied from both sides for 3x3 matrices and from the right for 4x4 ones; each
// product must be the identity.
TEST(ZtLMatrixTest, InversesOfRandomMatrices)
{
    Random rnd(51);
    for (int i = 0; i < 50; ++i) {
        ZtLMatrix3f m(rnd.Vec(-3, 3), rnd.Vec(-3, 3), rnd.Vec(-3, 3));
        // Close to singular, rounding errors in the inverse grow beyond the 1e-11 allowed, so such
        // matrices are left out. The continue also skips the 4x4 half of this round.
        if (std::fabs(m.Determinant()) < 0.1) continue;
        EXPECT_TRUE(MatrixNear(m * m.Inverse(), ZtLMatrix3f(), 1e-11));
        EXPECT_TRUE(MatrixNear(m.Inverse() * m, ZtLMatrix3f(), 1e-11));

        ZtLMatrix4f m4;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m4[r][c] = rnd.Uniform(-3, 3);
        if (std::fabs(m4.Determinant()) < 0.1) continue;
        ZtLMatrix4f p = m4 * m4.Inverse();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(r == c ? 1.0 : 0.0, p[r][c], 1e-11);
    }
}

// A singular matrix gives the identity and no error. A caller that must tell this apart from a
// real inverse has to look at the determinant itself.
TEST(ZtLMatrixTest, SingularInverseIsIdentity)
{
    // The second row is twice the first, and the determinant works out as -6 + 6 = 0 without
    // rounding.
    ZtLMatrix3f rank2(1, 2, 3, 2, 4, 6, 0, 1, 0);
    EXPECT_EQ(ZtLMatrix3f(), rank2.Inverse());
    EXPECT_EQ(ZtLMatrix3f(), ZtLMatrix3f(0, 0, 0, 0, 0, 0, 0, 0, 0).Inverse());
    ZtLMatrix4f zero4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ZtLMatrix4f(), zero4.Inverse());
    // A small but regular matrix is inverted, not treated as singular.
    ZtLMatrix3f small(1e-8, 0, 0, 0, 1e-8, 0, 0, 0, 1e-8);
    // The determinant is only 1e-24, so a fixed cut-off such as 1e-12 would wrongly reject this
    // matrix. The tolerance of 1e-4 is 1e-12 of the expected 1e8.
    EXPECT_NEAR(1e8, small.Inverse()[1][1], 1e-4);
}

TEST(ZtLMatrixTest, Matrix4PointTimesMatrixDividesByW)
{
    // Row 3 translates by (1, 2, 3); column 3 makes w = 2 + z.
    ZtLMatrix4f m;
    m[2][3] = 1;
    m[3][0] = 1;
    m[3][1] = 2;
    m[3][2] = 3;
    m[3][3] = 2;
    // Points are row vectors with w = 1: (1, 1, 2, 1) times m is (2, 3, 5, 4), which is then
    // divided by 4.
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 1, 2) * m, ZtLPos3f(2.0 / 4, 3.0 / 4, 5.0 / 4), 1e-15));
    // w = 0: the undivided point.
    EXPECT_TRUE(PosNear(ZtLPos3f(0, 0, -2) * m, ZtLPos3f(1, 2, 1), 1e-15));
    // Directions use only the 3x3 part.
    EXPECT_TRUE(VecNear(ZtLVec3f(1, 1, 1) * m, ZtLVec3f(1, 1, 1), 0.0));
}

// Initialise() and Terminate() nest: after two starts the first Terminate() leaves the component
// running and the second one stops it.
TEST(ZtLMatrixTest, ComponentIsCounted)
{
    // The count is shared by the whole process, so the test can only start if nothing before it
    // has left the component initialised. It ends balanced for the same reason.
    ASSERT_FALSE(ZtLMatrix::IsInitialised());
    ZtLMatrix::Initialise();
    ZtLMatrix::Initialise();
    ZtLMatrix::Terminate();
    EXPECT_TRUE(ZtLMatrix::IsInitialised());
    ZtLMatrix::Terminate();
    EXPECT_FALSE(ZtLMatrix::IsInitialised());
}

// Points stand on the left of the transform, so a product reads from left to right: MultRight()
// appends a step and MultLeft() puts one in front. The hand-worked points come first, then random
// pairs check the composition against applying the two transforms in turn.
TEST(ZtLTransform3fTest, RotateThenTranslateAndCompositionOrder)
{
    const ZtLRotation3f quarterZ(ZtLVec3f(0, 0, 1), kPi / 2);
    const ZtLTransform3f t(quarterZ, ZtLVec3f(10, 0, 0));
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 0, 0) * t, ZtLPos3f(10, 1, 0), 1e-15));
    EXPECT_TRUE(VecNear(ZtLVec3f(1, 0, 0) * t, ZtLVec3f(0, 1, 0),
                        1e-15));  // vectors ignore the translation

    // The shift runs along the axis of the quarter turn, so putting it before or after t leads to
    // the same point, (10, 1, 5).
    ZtLTransform3f shift;
    shift.MakeTranslation(ZtLVec3f(0, 0, 5));
    ZtLTransform3f a = t;
    a.MultRight(shift);  // t then shift
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 0, 0) * a, ZtLPos3f(10, 1, 5), 1e-15));
    ZtLTransform3f b = t;
    b.MultLeft(shift);  // shift then t: (1, 0, 5) turned is (0, 1, 5), then + (10, 0, 0)
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 0, 0) * b, ZtLPos3f(10, 1, 5), 1e-15));
    ZtLTransform3f twice = t;
    twice *= t;  // (1,0,0) -> (10,1,0) -> (9,10,0)
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 0, 0) * twice, ZtLPos3f(9, 10, 0), 1e-14));
    // Both factors are t, so composing from the left must agree with the product from the right
    // above.
    ZtLTransform3f viaLeft = t;
    viaLeft.MultLeft(t);
    EXPECT_TRUE(PosNear(ZtLPos3f(1, 0, 0) * viaLeft, ZtLPos3f(9, 10, 0), 1e-14));

    // MakeRotation then TranslateRight by v * R, as a third-person offset is built.
    ZtLTransform3f x;
    ZtLRotation3f tilt(ZtLVec3f(1, 0, 0), -0.3);
    x.MakeRotation(tilt);
    // The argument is evaluated while x is still a pure rotation R, so the offset v is turned
    // first and then added. That gives p * R + v * R, the same as (p + v) * R, which the check on
    // p confirms.
    x.TranslateRight(ZtLVec3f(0, 0, 3) * x);
    EXPECT_TRUE(PosNear(ZtLPos3f() * x, ZtLPos3f(ZtLVec3f(0, 0, 3) * tilt), 1e-15));
    ZtLPos3f p(1, 2, 3);
    EXPECT_TRUE(PosNear(p * x, ZtLPos3f((ZtLVec3f(p) + ZtLVec3f(0, 0, 3)) * tilt), 1e-14));

    Random rnd(61);
    for (int i = 0; i < 30; ++i) {
        // The random rows need not form a rotation or even be invertible: composition must hold
        // for a general linear part.
        ZtLTransform3f f(ZtLMatrix3f(rnd.Vec(), rnd.Vec(), rnd.Vec()), rnd.Vec(-5, 5));
        ZtLTransform3f g(rnd.Rotation(), rnd.Vec(-5, 5));
        ZtLPos3f q = rnd.Pos();
        EXPECT_TRUE(PosNear(q * (f * g), (q * f) * g, 1e-12));
    }
}

TEST(ZtLTransform3fTest, InverseUndoesTheTransform)
{
    Random rnd(62);
    for (int i = 0; i < 30; ++i) {
        ZtLTransform3f f(rnd.Rotation(), rnd.Vec(-5, 5));
        // Unequal scales after a rotation make the linear part non-orthogonal, so transposing it
        // would not invert it. Factors of at least 0.2 keep the inverse accurate enough for 1e-12.
        f.ScaleRight(ZtLVec3f(rnd.Uniform(0.2, 3), rnd.Uniform(0.2, 3), rnd.Uniform(0.2, 3)));
        ZtLPos3f q = rnd.Pos();
        EXPECT_TRUE(PosNear(q * f * f.Inverse(), q, 1e-12));
        ZtLTransform3f back = f;
        // This puts the inverse in front of f, whereas the check above applied it after f, so both
        // sides are covered.
        back.MultLeft(f.Inverse());
        EXPECT_TRUE(PosNear(q * back, q, 1e-12));
    }
    ZtLTransform3f flat;
    // A y scale of 0 flattens space and cannot be undone. The whole result falls back to the
    // identity, with the translation dropped as well.
    flat.MakeScale(ZtLVec3f(1, 0, 1));
    flat.TranslateRight(ZtLVec3f(1, 2, 3));
    EXPECT_EQ(ZtLTransform3f(), flat.Inverse());
    EXPECT_EQ(ZtLTransform3f(), ZtLTransform3f().Inverse());
}

// Build L = SO^-1 S SO R from known parts and factor it again.
TEST(ZtLTransform3fTest, FactorRecoversScaleRotationAndTranslation)
{
    Random rnd(63);
    for (int i = 0; i < 100; ++i) {
        ZtLRotation3f rot = rnd.Rotation();
        ZtLVec3f t = rnd.Vec(-5, 5);
        ZtLRotation3f so = rnd.Rotation();
        ZtLVec3f s(rnd.Uniform(0.2, 4), rnd.Uniform(0.2, 4), rnd.Uniform(0.2, 4));
        ZtLMatrix3f soM(so);
        // Read from the left for a row vector: turn into the scale axes, stretch, turn back, then
        // rotate. The transpose serves as the inverse because soM is a rotation.
        ZtLMatrix3f l =
            soM.Transpose() * ZtLMatrix3f(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z) * soM * ZtLMatrix3f(rot);
        ZtLTransform3f x(l, t);

        ZtLVec3f gs, gt;
        ZtLRotation3f gso, grot;
        ASSERT_EQ(1, x.Factor(&gs, &gso, &grot, &gt));
        EXPECT_TRUE(SameTurn(grot, rot, 1e-10));
        // Zero tolerance: the translation has to come out exactly as it went in.
        EXPECT_TRUE(VecNear(gt, t, 0.0));
        EXPECT_NEAR(s.x + s.y + s.z, gs.x + gs.y + gs.z, 1e-10);  // eigenvalues come in any order
        EXPECT_NEAR(s.x * s.y * s.z, gs.x * gs.y * gs.z, 1e-9);
        // Reassemble from the parts found.
        ZtLMatrix3f gsoM(gso);
        // The scale axes found may be in another order or point the other way, so gso cannot be
        // compared with so. What must agree is the matrix rebuilt from the parts.
        ZtLMatrix3f back = gsoM.Transpose() * ZtLMatrix3f(gs.x, 0, 0, 0, gs.y, 0, 0, 0, gs.z) *
                           gsoM * ZtLMatrix3f(grot);
        EXPECT_TRUE(MatrixNear(back, l, 1e-10));
    }
}

TEST(ZtLTransform3fTest, FactorOfCameraFramesAndSpecialCases)
{
    Random rnd(64);
    // Rotation then translation, then a uniform scale about the origin, as a
    // camera frame is carried by a world transform.
    for (int i = 0; i < 30; ++i) {
        ZtLRotation3f rot = rnd.Rotation();
        ZtLPos3f eye = rnd.Pos();
        ZtLTransform3f frame(rot, eye);
        ZtLTransform3f scale2;
        scale2.MakeScale(2.0);
        // The scale comes after the placement, so it also doubles the eye position, hence eye *
        // 2.0 below. A uniform scale has no preferred axes, so the scale orientation is not
        // checked.
        frame.MultRight(scale2);
        ZtLVec3f s;
        ZtLRotation3f so, r;
        ZtLPos3f pos;
        ASSERT_EQ(1, frame.Factor(&s, &so, &r, &pos));
        EXPECT_TRUE(VecNear(s, ZtLVec3f(2, 2, 2), 1e-12));
        EXPECT_TRUE(SameTurn(r, rot, 1e-12));
        EXPECT_TRUE(PosNear(pos, eye * 2.0, 1e-12));
    }
    // Axis-aligned scale: exact factors, identity orientation and rotation.
    ZtLTransform3f a;
    a.MakeScale(ZtLVec3f(2, 3, 4));
    ZtLVec3f s;
    ZtLMatrix3f so, r;
    ZtLVec3f t;
    ASSERT_EQ(1, a.Factor(&s, &so, &r, &t));
    EXPECT_EQ(ZtLVec3f(2, 3, 4), s);
    EXPECT_TRUE(MatrixNear(r, ZtLMatrix3f(), 1e-15));
    // A mirror: the rotation stays proper, the scale carries the sign.
    ZtLTransform3f m;
    // The determinant is -1 while a rotation has +1, so the minus sign has to end up in the scale.
    // Scale (-1, 1, 1) with no turn and scale (-1, -1, -1) with a half turn about x both describe
    // this mirror, so only the product of the scales and the rebuilt matrix are checked.
    m.MakeScale(ZtLVec3f(-1, 1, 1));
    ASSERT_EQ(1, m.Factor(&s, &so, &r, &t));
    EXPECT_NEAR(1.0, r.Determinant(), 1e-12);
    EXPECT_NEAR(-1.0, s.x * s.y * s.z, 1e-12);
    EXPECT_TRUE(MatrixNear(so.Transpose() * ZtLMatrix3f(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z) * so * r,
                           m.GetMatrix(), 1e-12));
    // Singular: 0, with the translation still given.
    ZtLTransform3f flat(ZtLMatrix3f(1, 0, 0, 0, 0, 0, 0, 0, 1), ZtLVec3f(1, 2, 3));
    ZtLRotation3f sor, rr;
    // On failure the rotation is set to the identity as well, so it holds a usable value even
    // though there is no valid factorisation.
    EXPECT_EQ(0, flat.Factor(&s, &sor, &rr, &t));
    EXPECT_EQ(ZtLVec3f(1, 2, 3), t);
    EXPECT_EQ(ZtLRotation3f(), rr);
    // Null outputs are allowed.
    EXPECT_EQ(1, a.Factor(&s, static_cast<ZtLRotation3f*>(nullptr), nullptr,
                          static_cast<ZtLVec3f*>(nullptr)));
}

TEST(ZtLTransform3fTest, TraitsMarkScaling)
{
    Random rnd(65);
    ZtLRotation3f composed;
    // A thousand compositions let rounding build up, so the matrix rows are unit length only
    // approximately. The traits must still not mistake that for a scale.
    for (int i = 0; i < 1000; ++i) composed *= rnd.Rotation();
    ZtLTransform3f uniform, stretch, shift, turn(composed, ZtLVec3f()),
        turnAndScale(composed, ZtLVec3f());
    uniform.MakeScale(2.0);
    stretch.MakeScale(ZtLVec3f(1, 1, 3));
    shift.MakeTranslation(ZtLVec3f(0, 1, 0));
    turnAndScale.ScaleRight(ZtLVec3f(0.5, 0.5, 0.5));
    struct Case
    {
        const char* name;
        ZtLTransform3f x;
        unsigned int traits;
    };
    // The traits are bits that combine: 0x1 for a translation, 0x2 for a uniform scale, 0x4 for a
    // non-uniform one and 0x8 for a rotation. A half scale on a turn thus gives 0x2 | 0x8, and the
    // zero translation passed to the constructor sets no bit.
    const Case cases[] = {
        {"identity", ZtLTransform3f(), 0x0},
        {"translation", shift, 0x1},
        {"uniform_scale", uniform, 0x2},
        {"non_uniform_scale", stretch, 0x4},
        {"rounded_rotation_does_not_scale", turn, 0x8},
        {"rotation_and_half_scale", turnAndScale, 0x2 | 0x8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.traits, c.x.GetTraits());
    }
}

TEST(ZtLBox3fTest, EmptyBoxAndGrowth)
{
    ZtLBox3f b;
    EXPECT_TRUE(b.IsEmpty());
    // An empty box answers with zeros, just as a box of no size at the origin would. Only
    // IsEmpty() tells the two apart.
    EXPECT_EQ(ZtLPos3f(), b.GetCenter());
    EXPECT_EQ(ZtLVec3f(), b.GetSize());
    EXPECT_EQ(0.0, b.Area());
    // Moving or turning an empty box must not make it look like a real one, or the first point
    // added later would be joined to bounds that never existed.
    b.Translate(ZtLVec3f(1, 1, 1));
    b.Rotate(ZtLMatrix3f(ZtLRotation3f(ZtLVec3f(0, 0, 1), 1.0)));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Contains(ZtLPos3f()));

    // The first point replaces the empty state and becomes both corners. The origin is not drawn
    // in.
    b.ExtendBy(ZtLPos3f(1, -2, 3));
    EXPECT_EQ(ZtLBox3f(1, -2, 3, 1, -2, 3), b);
    b.ExtendBy(ZtLPos3f(-1, 4, 3));
    EXPECT_EQ(ZtLBox3f(-1, -2, 3, 1, 4, 3), b);
    // An empty box is neutral in either direction: adding it changes nothing, and adding b to an
    // empty box gives b.
    b.ExtendBy(ZtLBox3f());
    EXPECT_EQ(ZtLBox3f(-1, -2, 3, 1, 4, 3), b);
    ZtLBox3f c;
    c.ExtendBy(b);
    EXPECT_EQ(b, c);
    c.ExtendBy(ZtLBox3f(0, 0, 0, 2, 2, 5));
    EXPECT_EQ(ZtLBox3f(-1, -2, 0, 2, 4, 5), c);
    EXPECT_EQ(ZtLPos3f(0.5, 1, 2.5), c.GetCenter());
    EXPECT_EQ(ZtLVec3f(3, 6, 5), c.GetSize());
    // The size is (3, 6, 5), so the three different faces have areas 18, 30 and 15, each occurring
    // twice: 126 in total.
    EXPECT_EQ(2.0 * (18 + 30 + 15), c.Area());
    EXPECT_EQ(90.0, c.Volume());
    // The bounds belong to the box, so its own maximum corner is inside.
    EXPECT_TRUE(c.Contains(ZtLPos3f(2, 4, 5)));
    EXPECT_FALSE(c.Contains(ZtLPos3f(2, 4, 5.5)));
    c.Translate(ZtLVec3f(1, 0, -1));
    EXPECT_EQ(ZtLBox3f(0, -2, -1, 3, 4, 4), c);
    c.MakeEmpty();
    EXPECT_TRUE(c.IsEmpty());
}

// The result is again aligned with the axes and encloses the turned box, so it can be larger than
// the original, and turning it back does not restore the old bounds.
TEST(ZtLBox3fTest, RotateGivesTheBoxOfTheRotatedCorners)
{
    ZtLBox3f b(0, 0, 0, 2, 1, 3);
    b.Rotate(ZtLMatrix3f(ZtLRotation3f(ZtLVec3f(0, 0, 1), kPi / 2)));  // x -> y, y -> -x
    EXPECT_TRUE(PosNear(b.GetMin(), ZtLPos3f(-1, 0, 0), 1e-15));
    EXPECT_TRUE(PosNear(b.GetMax(), ZtLPos3f(0, 2, 3), 1e-15));

    Random rnd(71);
    for (int i = 0; i < 50; ++i) {
        ZtLPos3f lo = rnd.Pos(), hi = lo + rnd.Vec(0, 4);
        ZtLBox3f box(lo, hi);
        ZtLMatrix3f m(rnd.Rotation());
        ZtLBox3f want;
        // The reference maps the eight corners one at a time and grows an empty box around them,
        // independently of how Rotate() finds the bounds.
        for (int k = 0; k < 8; ++k) want.ExtendBy(box.GetCorner(k) * m);
        box.Rotate(m);
        EXPECT_TRUE(PosNear(box.GetMin(), want.GetMin(), 1e-12));
        EXPECT_TRUE(PosNear(box.GetMax(), want.GetMax(), 1e-12));

        ZtLTransform3f t(rnd.Rotation(), rnd.Vec(-5, 5));
        ZtLBox3f moved(lo, hi), wantMoved;
        // The same reference for a transform, where the translation has to move the bounds too.
        for (int k = 0; k < 8; ++k) wantMoved.ExtendBy(moved.GetCorner(k) * t);
        moved.Transform(t);
        EXPECT_TRUE(PosNear(moved.GetMin(), wantMoved.GetMin(), 1e-12));
        EXPECT_TRUE(PosNear(moved.GetMax(), wantMoved.GetMax(), 1e-12));
    }
}

TEST(ZtLBox2fTest, GrowthAreaAndRotation)
{
    ZtLBox2f b(ZtLPos2f(0.3, 0.7), ZtLPos2f(0.3, 0.7));
    b.ExtendBy(ZtLPos2f(0.1, 0.9));
    // Growing a box only picks among the given coordinates, so the result can be compared exactly,
    // unlike the computed area and centre.
    EXPECT_EQ(ZtLBox2f(0.1, 0.7, 0.3, 0.9), b);
    EXPECT_NEAR(0.04, b.Area(), 1e-17);
    EXPECT_NEAR(0.2, b.GetCenter().x, 1e-17);
    ZtLBox2f e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(0.0, e.Area());
    EXPECT_EQ(ZtLPos2f(), e.GetCenter());
    e.ExtendBy(b);
    EXPECT_EQ(b, e);
    ZtLBox2f r(0, 0, 2, 1);
    // The quarter turn takes (2, 1) to (-1, 2), so the x range 0 to 2 becomes the y range and the
    // y range 0 to 1 becomes -1 to 0 in x.
    r.Rotate(ZtLRotation2f(kPi / 2));
    EXPECT_NEAR(-1.0, r.GetMin().x, 1e-15);
    EXPECT_NEAR(0.0, r.GetMin().y, 1e-15);
    EXPECT_NEAR(0.0, r.GetMax().x, 1e-15);
    EXPECT_NEAR(2.0, r.GetMax().y, 1e-15);
}

// The plane stores a unit normal and its distance from the origin along that normal. Distances are
// signed: with normal +z and distance 3, the point at z = 7 gives 4 and the origin gives -3.
TEST(ZtLPlane3fTest, DistanceFromPlane)
{
    ZtLPlane3f p(ZtLVec3f(0, 0, 2), ZtLPos3f(1, 1, 3));
    EXPECT_EQ(ZtLVec3f(0, 0, 1), p.GetNormal());
    EXPECT_EQ(3.0, p.GetDistance());
    EXPECT_EQ(4.0, p.DistanceFromPlane(ZtLPos3f(5, 5, 7)));
    EXPECT_EQ(-3.0, p.DistanceFromPlane(ZtLPos3f()));
    // A distance passed in is scaled along with the normal: 2y = 3 is the plane y = 1.5.
    EXPECT_EQ(1.5, ZtLPlane3f(ZtLVec3f(0, 2, 0), 3.0).GetDistance());

    Random rnd(81);
    for (int i = 0; i < 50; ++i) {
        ZtLVec3f n = rnd.Vec();
        ZtLPos3f on = rnd.Pos(), q = rnd.Pos();
        ZtLPlane3f plane(n, on);
        EXPECT_NEAR((q - on).Dot(n) / n.Length(), plane.DistanceFromPlane(q), 1e-12);
        EXPECT_NEAR(0.0, plane.DistanceFromPlane(plane.Project(q)), 1e-12);
    }
    // Without a normal there is no plane to measure from; the answer is 0 rather than NaN.
    ZtLPlane3f degenerate(ZtLVec3f(), ZtLPos3f(1, 2, 3));
    EXPECT_EQ(0.0, degenerate.DistanceFromPlane(ZtLPos3f(4, 5, 6)));
}

TEST(ZtLLine3fTest, ClosestPointOnTheInfiniteLine)
{
    // The direction is deliberately not of unit length: if its length 2 leaked into the result, x
    // would not come out as 3.
    ZtLLine3f x(ZtLPos3f(), ZtLVec3f(2, 0, 0));
    EXPECT_EQ(ZtLPos3f(3, 0, 0), x.ClosestPoint(ZtLPos3f(3, 4, 5)));
    EXPECT_EQ(ZtLPos3f(-7, 0, 0), x.ClosestPoint(ZtLPos3f(-7, 1, 1)));  // behind the point too

    Random rnd(82);
    for (int i = 0; i < 50; ++i) {
        ZtLPos3f p = rnd.Pos(), q = rnd.Pos();
        ZtLVec3f d = rnd.Vec();
        ZtLPos3f c = ZtLLine3f(p, d).ClosestPoint(q);
        EXPECT_NEAR(0.0, (q - c).Dot(d), 1e-11);             // perpendicular foot
        EXPECT_NEAR(0.0, (c - p).Cross(d).Length(), 1e-11);  // on the line
    }
    // A line without direction shrinks to its point, whichever point is asked about.
    EXPECT_EQ(ZtLPos3f(1, 2, 3),
              ZtLLine3f(ZtLPos3f(1, 2, 3), ZtLVec3f()).ClosestPoint(ZtLPos3f(9, 9, 9)));
}

// NDC of a point under a frustum matrix.
ZtLPos3f Ndc(const ZtLFrustum3f& f, const ZtLPos3f& p) { return p * f.GetMatrix(); }

// The view looks along -z from the origin, and normalised z runs from -1 on the near plane to 1 on
// the far plane. The angle given is the full vertical one: top = 1 * tan(45 degrees) = 1, and the
// aspect of 2 makes right 2.
TEST(ZtLFrustum3fTest, PerspectiveVolumeMapsToNdc)
{
    ZtLFrustum3f f;
    f.MakePerspective(kPi / 2, 2.0, 1.0, 10.0);  // top = 1, right = 2 on the near plane
    EXPECT_NEAR(1.0, f.GetTop(), 1e-15);
    EXPECT_NEAR(2.0, f.GetRight(), 1e-15);
    EXPECT_TRUE(PosNear(Ndc(f, ZtLPos3f(2, 1, -1)), ZtLPos3f(1, 1, -1), 1e-14));
    // At the far distance of 10 the cross-section is ten times that of the near plane, so its
    // lower left corner is (-20, -10, -10).
    EXPECT_TRUE(PosNear(Ndc(f, ZtLPos3f(-20, -10, -10)), ZtLPos3f(-1, -1, 1), 1e-14));
    ZtLPos3f centre = Ndc(f, ZtLPos3f(0, 0, -5));
    EXPECT_NEAR(0.0, centre.x, 1e-15);
    EXPECT_NEAR(0.0, centre.y, 1e-15);
    // Seen at distance 3, the upper right corner of the view.
    EXPECT_TRUE(PosNear(f.ProjectClipPointToDist(ZtLPos2f(1, 1), 3.0), ZtLPos3f(6, 3, -3), 1e-14));
    EXPECT_TRUE(PosNear(f.ProjectPointToDist(ZtLPos2f(0.5, 0.5), 7.0), ZtLPos3f(0, 0, -7), 1e-15));
    // This form takes coordinates from 0 to 1 across the view, which map to clip space as 2 * p -
    // 1: (0, 0.75) becomes (-1, 0.5).
    EXPECT_TRUE(PosNear(f.ProjectPointToDist(ZtLPos2f(0, 0.75), 2.0),
                        f.ProjectClipPointToDist(ZtLPos2f(-1, 0.5), 2.0), 1e-15));
}

// ProjectClipPointToDist inverts GetMatrix in x and y, at the given distance,
// for perspective and orthographic, placed and not placed, asymmetric too.
TEST(ZtLFrustum3fTest, ProjectClipPointToDistInvertsTheMatrix)
{
    Random rnd(91);
    for (int i = 0; i < 200; ++i) {
        ZtLFrustum3f f;
        // The far distance exceeds the near one by at least 1, which keeps the volume away from
        // the degenerate case that has no usable matrix.
        double n = rnd.Uniform(0.1, 2), fa = n + rnd.Uniform(1, 50);
        // The parity of i picks the projection and i % 4 the placement, so four successive rounds
        // cover the four combinations.
        if (i % 2 == 0)
            f.MakePerspective(rnd.Uniform(0.2, 2.5), rnd.Uniform(0.3, 3), n, fa);
        else
            f.SetValue(ZtLFrustum3f::TYPE_ORTHOGRAPHIC, rnd.Uniform(-3, -1), rnd.Uniform(1, 3),
                       rnd.Uniform(-3, -1), rnd.Uniform(1, 3), rnd.Uniform(-5, 1),
                       rnd.Uniform(2, 20));
        ZtLRotation3f rot = rnd.Rotation();
        ZtLVec3f shift = rnd.Vec(-10, 10);
        // The turn has to come before the shift: it is made about the origin, so the apex ends
        // exactly at shift, as the distance check below assumes.
        if (i % 4 >= 2) {
            f.Rotate(ZtLMatrix3f(rot));
            f.Translate(shift);
        }
        ZtLPos2f clip(rnd.Uniform(-1, 1), rnd.Uniform(-1, 1));
        // Staying between near and far is what lets the normalised z be checked against -1 and 1.
        // Its exact value is not compared, since in perspective it does not change linearly with
        // d.
        double d = rnd.Uniform(f.GetNear(), f.GetFar());
        ZtLPos3f p = f.ProjectClipPointToDist(clip, d);
        ZtLPos3f ndc = Ndc(f, p);
        EXPECT_NEAR(clip.x, ndc.x, 1e-10);
        EXPECT_NEAR(clip.y, ndc.y, 1e-10);
        EXPECT_GE(ndc.z, -1.0 - 1e-10);
        EXPECT_LE(ndc.z, 1.0 + 1e-10);
        // The distance is measured along the (placed) view axis from the apex.
        ZtLVec3f axis = i % 4 >= 2 ? ZtLVec3f(0, 0, -1) * rot : ZtLVec3f(0, 0, -1);
        ZtLPos3f apex = i % 4 >= 2 ? ZtLPos3f(shift) : ZtLPos3f();
        EXPECT_NEAR(d, (p - apex).Dot(axis), 1e-10);
        EXPECT_TRUE(VecNear(f.GetViewDirection(), axis, 1e-12));
    }
}

TEST(ZtLFrustum3fTest, NearAndFarPlanesMapToMinusOneAndOne)
{
    ZtLFrustum3f persp;
    persp.MakePerspective(1.0, 1.5, 0.5, 40.0);
    ZtLFrustum3f ortho;
    // The arguments after the type are left, right, bottom, top, near and far. The near distance
    // of -3 lies behind the viewpoint, which an orthographic volume allows.
    ortho.SetValue(1, -2, 2, -1, 1, -3, 7);
    for (const ZtLFrustum3f* f : {&persp, &ortho}) {
        EXPECT_NEAR(-1.0, Ndc(*f, f->ProjectClipPointToDist(ZtLPos2f(0.3, -0.2), f->GetNear())).z,
                    1e-12);
        EXPECT_NEAR(1.0, Ndc(*f, f->ProjectClipPointToDist(ZtLPos2f(-0.7, 0.9), f->GetFar())).z,
                    1e-12);
    }
    // Orthographic: the cross-section does not widen with the distance.
    EXPECT_TRUE(PosNear(ortho.ProjectClipPointToDist(ZtLPos2f(1, -1), 100.0), ZtLPos3f(2, -1, -100),
                        1e-15));
    EXPECT_TRUE(ortho.IsOrthographic());
    EXPECT_EQ(ZtLFrustum3f::TYPE_PERSPECTIVE, persp.GetType());
}

TEST(ZtLFrustum3fTest, PlacedFrustumLooksAlongItsRotatedAxis)
{
    // A camera at (1, 2, 3) turned a quarter about +Y looks along -X.
    ZtLFrustum3f f;
    f.MakePerspective(kPi / 2, 1.0, 1.0, 100.0);
    // Turning about +y takes z to x and therefore -z to -x, so five units ahead of (1, 2, 3) is
    // (-4, 2, 3).
    f.Rotate(ZtLMatrix3f(ZtLRotation3f(ZtLVec3f(0, 1, 0), kPi / 2)));
    f.Translate(ZtLVec3f(1, 2, 3));
    EXPECT_TRUE(PosNear(f.ProjectClipPointToDist(ZtLPos2f(0, 0), 5.0), ZtLPos3f(-4, 2, 3), 1e-14));
    ZtLPos3f ahead = Ndc(f, ZtLPos3f(-9, 2, 3));
    EXPECT_NEAR(0.0, ahead.x, 1e-14);
    EXPECT_NEAR(0.0, ahead.y, 1e-14);
    // Local +X (right) is world -Z after the turn: a point to the right, 1 unit
    // off at distance 1, is on the right edge.
    EXPECT_NEAR(1.0, Ndc(f, ZtLPos3f(0, 2, 2)).x, 1e-14);
}

// A volume that would need a division by zero yields the identity instead of infinities, without
// an error. The three cases are left equal to right, near equal to far, and a perspective with its
// near plane in the apex.
TEST(ZtLFrustum3fTest, DegenerateVolumesGiveIdentityMatrix)
{
    ZtLFrustum3f flat;
    flat.SetValue(1, 1, 1, -1, 1, 0, 1);
    EXPECT_EQ(ZtLMatrix4f(), flat.GetMatrix());
    ZtLFrustum3f thin;
    thin.MakePerspective(1.0, 1.0, 2.0, 2.0);
    EXPECT_EQ(ZtLMatrix4f(), thin.GetMatrix());
    ZtLFrustum3f apex;
    apex.MakePerspective(1.0, 1.0, 0.0, 2.0);
    EXPECT_EQ(ZtLMatrix4f(), apex.GetMatrix());
    // With near at 0 the opening on the near plane is 0 too, so even the corner of the view
    // projects onto the axis.
    EXPECT_TRUE(PosNear(apex.ProjectClipPointToDist(ZtLPos2f(1, 1), 2.0), ZtLPos3f(0, 0, -2), 0.0));
}

TEST(ZtLViewCriteriaTest, DefaultLooksAlongMinusZWithYUp)
{
    ZtLViewCriteria c;
    EXPECT_EQ(ZtLPos3f(), c.GetPosition());
    EXPECT_EQ(ZtLVec3f(0, 0, -1), c.GetViewDirection().GetVec());
    EXPECT_EQ(ZtLVec3f(0, 1, 0), c.GetUpVector().GetVec());
    c.SetViewDirection(ZtLUnitVec3f(3, 0, 0));
    EXPECT_EQ(ZtLVec3f(1, 0, 0), c.GetViewDirection().GetVec());
    // Changing the view direction alone must already make two criteria unequal.
    EXPECT_NE(ZtLViewCriteria(), c);
}

TEST(ZtLPrimitiveTypesTest, EveryBitCombinationIsAnEnumValue)
{
    // A bit set read from outside may use any of the 32 bits.
    static_assert(
        std::is_same<std::underlying_type<ZtLPrimitiveTypes::Enum>::type, unsigned int>::value,
        "the bit set is a 32-bit unsigned value");
    // The highest bit does not fit a signed 32-bit value, so it is the one that shows whether the
    // operators keep the full unsigned range.
    const ZtLPrimitiveTypes::Enum top = static_cast<ZtLPrimitiveTypes::Enum>(0x80000000u);
    EXPECT_EQ(0x80000011u, static_cast<unsigned int>(top | ZtLPrimitiveTypes::PRIMITIVE_POLYGONS |
                                                     ZtLPrimitiveTypes::PRIMITIVE_TEXT));
    EXPECT_EQ(0x80000000u,
              static_cast<unsigned int>(static_cast<ZtLPrimitiveTypes::Enum>(0xFFFFFFFFu) & top));
}

}  // namespace
