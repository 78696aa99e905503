// Rotations of the math kit: right-handed quarter turns, composition order,
// the rotations from two vectors and about an axis, matrix conversion, unit
// length over long chains, and the sign of plane rotations.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ztlinear/ztlinear.h"
#include "ztlinear_test_util.h"

namespace {

using ztltest::kPi;
using ztltest::MatrixNear;
using ztltest::Random;
using ztltest::Rodrigues;
using ztltest::SameTurn;
using ztltest::VecNear;

const double kTol = 1e-12;

struct QuarterTurnCase
{
    const char* name;
    ZtLVec3f axis;
    double angle;
    ZtLVec3f in;
    ZtLVec3f out;
};

// Right-handed turns worked out by hand: counter-clockwise seen from the tip
// of the axis.
const QuarterTurnCase kQuarterTurns[] = {
    {"z_takes_x_to_y", {0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
    {"z_takes_y_to_minus_x", {0, 0, 1}, kPi / 2, {0, 1, 0}, {-1, 0, 0}},
    {"x_takes_y_to_z", {1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
    {"y_takes_z_to_x", {0, 1, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}},
    {"negative_angle_about_y_takes_x_to_z", {0, 1, 0}, -kPi / 2, {1, 0, 0}, {0, 0, 1}},
    {"unnormalised_axis", {0, 0, 5}, kPi / 2, {2, 0, 0}, {0, 2, 0}},
    {"half_turn_about_x", {1, 0, 0}, kPi, {0, 1, 1}, {0, -1, -1}},
    {"axis_is_fixed", {1, 1, 1}, 1.234, {2, 2, 2}, {2, 2, 2}},
    {"third_turn_about_diagonal_cycles_axes", {1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
};

TEST(ZtLRotation3fTest, QuarterTurnsByVectorAndByMatrix)
{
    for (const QuarterTurnCase& c : kQuarterTurns) {
        SCOPED_TRACE(c.name);
        ZtLRotation3f r(c.axis, c.angle);
        EXPECT_TRUE(VecNear(c.in * r, c.out, kTol));
        EXPECT_TRUE(VecNear(c.in * ZtLMatrix3f(r), c.out, kTol));
    }
}

TEST(ZtLRotation3fTest, MatrixRowsAreImagesOfLocalAxes)
{
    Random rnd(11);
    for (int i = 0; i < 50; ++i) {
        ZtLVec3f axis = rnd.Unit();
        double angle = rnd.Uniform(-kPi, kPi);
        ZtLMatrix3f m(ZtLRotation3f(axis, angle));
        EXPECT_TRUE(VecNear(m.GetRow(0), Rodrigues(ZtLVec3f(1, 0, 0), axis, angle), kTol));
        EXPECT_TRUE(VecNear(m.GetRow(1), Rodrigues(ZtLVec3f(0, 1, 0), axis, angle), kTol));
        EXPECT_TRUE(VecNear(m.GetRow(2), Rodrigues(ZtLVec3f(0, 0, 1), axis, angle), kTol));
        ZtLVec3f v = rnd.Vec(-5, 5);
        EXPECT_TRUE(VecNear(v * ZtLRotation3f(axis, angle), Rodrigues(v, axis, angle), 5 * kTol));
    }
}

TEST(ZtLRotation3fTest, IdentityAndDegenerateAxis)
{
    ZtLRotation3f id;
    double x, y, z, w;
    id.GetValue(&x, &y, &z, &w);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
    EXPECT_EQ(0.0, z);
    EXPECT_EQ(1.0, w);
    EXPECT_EQ(id, ZtLRotation3f(ZtLVec3f(), 1.0));
    EXPECT_EQ(id, ZtLRotation3f(ZtLVec3f(NAN, 0, 0), 1.0));
    EXPECT_EQ(id, ZtLRotation3f(ZtLVec3f(0, 0, 1), 0.0));
}

// a *= b and MultRight are "a then b"; MultLeft is "b then a".
TEST(ZtLRotation3fTest, CompositionOrder)
{
    const ZtLRotation3f a(ZtLVec3f(0, 0, 1), kPi / 2);  // x -> y
    const ZtLRotation3f b(ZtLVec3f(1, 0, 0), kPi / 2);  // y -> z
    const ZtLVec3f x(1, 0, 0);

    ZtLRotation3f ab = a;
    ab *= b;
    EXPECT_TRUE(VecNear(x * ab, ZtLVec3f(0, 0, 1), kTol));  // x -> y -> z
    EXPECT_TRUE(VecNear(x * (a * b), ZtLVec3f(0, 0, 1), kTol));
    ZtLRotation3f right = a;
    right.MultRight(b);
    EXPECT_EQ(ab, right);

    ZtLRotation3f left = a;
    left.MultLeft(b);                                         // b then a
    EXPECT_TRUE(VecNear(x * left, ZtLVec3f(0, 1, 0), kTol));  // b keeps x, a takes it to y

    // Matrices compose in the same order.
    EXPECT_TRUE(MatrixNear(ZtLMatrix3f(ab), ZtLMatrix3f(a) * ZtLMatrix3f(b), kTol));
    ZtLMatrix3f ml = ZtLMatrix3f(a);
    ml.MultLeft(ZtLMatrix3f(b));
    EXPECT_TRUE(MatrixNear(ml, ZtLMatrix3f(left), kTol));

    Random rnd(12);
    for (int i = 0; i < 50; ++i) {
        ZtLRotation3f p = rnd.Rotation(), q = rnd.Rotation();
        ZtLVec3f v = rnd.Vec();
        EXPECT_TRUE(VecNear(v * (p * q), (v * p) * q, kTol));
    }
}

TEST(ZtLRotation3fTest, ComposingWithIdentityKeepsTheValueExactly)
{
    Random rnd(13);
    for (int i = 0; i < 20; ++i) {
        const ZtLRotation3f q = rnd.Rotation();
        ZtLRotation3f r = q;
        r *= ZtLRotation3f(ZtLVec3f(0, 0, -1), 0.0);
        EXPECT_EQ(q, r);
        r.MultLeft(ZtLRotation3f());
        EXPECT_EQ(q, r);
    }
}

TEST(ZtLRotation3fTest, InverseUndoesTheTurn)
{
    Random rnd(14);
    for (int i = 0; i < 20; ++i) {
        ZtLRotation3f q = rnd.Rotation();
        ZtLVec3f v = rnd.Vec();
        EXPECT_TRUE(VecNear(v * q * q.Inverse(), v, kTol));
        EXPECT_TRUE(SameTurn(q * q.Inverse(), ZtLRotation3f(), kTol));
    }
}

TEST(ZtLRotation3fTest, AxisAngleReadBack)
{
    Random rnd(15);
    for (int i = 0; i < 20; ++i) {
        ZtLVec3f axis = rnd.Unit();
        double angle = rnd.Uniform(0.01, 2 * kPi - 0.01);
        ZtLVec3f a;
        double g;
        ZtLRotation3f(axis, angle).GetValue(&a, &g);
        EXPECT_TRUE(VecNear(a, axis, 1e-9));
        EXPECT_NEAR(angle, g, 1e-12);
    }
    ZtLVec3f a;
    double g = -1;
    ZtLRotation3f().GetValue(&a, &g);
    EXPECT_EQ(ZtLVec3f(0, 0, 1), a);
    EXPECT_EQ(0.0, g);
}

// The shortest arc maps from onto to about an axis perpendicular to both.
TEST(ZtLRotation3fTest, ShortestArcBetweenRandomVectors)
{
    Random rnd(21);
    for (int i = 0; i < 200; ++i) {
        ZtLVec3f from = rnd.Vec(-3, 3), to = rnd.Vec(-3, 3);
        ZtLRotation3f r(from, to);
        ZtLVec3f f = from.GetNormalized(), t = to.GetNormalized();
        EXPECT_TRUE(VecNear(f * r, t, 1e-12));
        ZtLVec3f axis;
        double angle;
        r.GetValue(&axis, &angle);
        EXPECT_NEAR(std::acos(std::fmax(-1.0, std::fmin(1.0, f.Dot(t)))), angle, 1e-7);
        EXPECT_NEAR(0.0, axis.Dot(f), 1e-7);
        EXPECT_NEAR(0.0, axis.Dot(t), 1e-7);
        EXPECT_NEAR(1.0,
                    std::sqrt(r.GetX() * r.GetX() + r.GetY() * r.GetY() + r.GetZ() * r.GetZ() +
                              r.GetW() * r.GetW()),
                    1e-15);
    }
}

TEST(ZtLRotation3fTest, ShortestArcDegenerateInputs)
{
    struct Case
    {
        const char* name;
        ZtLVec3f from, to;
    };
    // Opposite directions: a half turn about some axis perpendicular to from.
    const Case opposite[] = {
        {"minus_z", {0, 0, -1}, {0, 0, 1}},
        {"x", {1, 0, 0}, {-3, 0, 0}},
        {"y", {0, 2, 0}, {0, -1, 0}},
        {"oblique", {1, 2, 3}, {-2, -4, -6}},
        {"nearly_opposite", {1, 0, 0}, {-1, 1e-10, 0}},
    };
    for (const Case& c : opposite) {
        SCOPED_TRACE(c.name);
        ZtLRotation3f r(c.from, c.to);
        ZtLVec3f f = c.from.GetNormalized();
        EXPECT_TRUE(VecNear(f * r, c.to.GetNormalized(), 1e-9));
        ZtLVec3f axis;
        double angle;
        r.GetValue(&axis, &angle);
        EXPECT_NEAR(kPi, angle, 1e-9);
        EXPECT_NEAR(0.0, axis.Dot(f), 1e-9);
    }
    // Same direction or a zero vector: the identity.
    const Case none[] = {
        {"same", {0, 0, -1}, {0, 0, -4}},
        {"zero_from", {0, 0, 0}, {1, 0, 0}},
        {"zero_to", {1, 0, 0}, {0, 0, 0}},
        {"both_zero", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameTurn(ZtLRotation3f(c.from, c.to), ZtLRotation3f(), 1e-15));
    }
}

// The rotation about an axis turns from onto to in the plane perpendicular
// to the axis; the axis itself stays fixed.
TEST(ZtLRotation3fTest, AboutAxisFromTo)
{
    Random rnd(22);
    for (int i = 0; i < 200; ++i) {
        ZtLVec3f axis = rnd.Unit() * rnd.Uniform(0.5, 2.0);
        ZtLVec3f from = rnd.Vec(-2, 2), to = rnd.Vec(-2, 2);
        ZtLRotation3f r(axis, from, to);
        ZtLVec3f a = axis.GetNormalized();
        ZtLVec3f fp = (from - a * a.Dot(from)).GetNormalized();
        ZtLVec3f tp = (to - a * a.Dot(to)).GetNormalized();
        EXPECT_TRUE(VecNear(fp * r, tp, 1e-10));
        EXPECT_TRUE(VecNear(a * r, a, 1e-12));
    }
    // Quarter turn about z by hand; the sign follows the right-hand rule about
    // the given axis, so the opposite axis gives the same rotation.
    ZtLRotation3f q(ZtLVec3f(0, 0, 1), ZtLVec3f(1, 0, 0), ZtLVec3f(0, 1, 0));
    EXPECT_TRUE(SameTurn(q, ZtLRotation3f(ZtLVec3f(0, 0, 1), kPi / 2), 1e-15));
    EXPECT_TRUE(SameTurn(ZtLRotation3f(ZtLVec3f(0, 0, -1), ZtLVec3f(1, 0, 0), ZtLVec3f(0, 1, 0)), q,
                         1e-15));
    // Opposite directions: the half turn about the axis itself.
    ZtLRotation3f h(ZtLVec3f(0, 1, 0), ZtLVec3f(1, 0, 0), ZtLVec3f(-1, 0, 0));
    EXPECT_TRUE(VecNear(ZtLVec3f(0, 1, 0) * h, ZtLVec3f(0, 1, 0), 1e-15));
    EXPECT_TRUE(VecNear(ZtLVec3f(0, 0, 1) * h, ZtLVec3f(0, 0, -1), 1e-15));
}

TEST(ZtLRotation3fTest, AboutAxisDegenerateInputsGiveIdentity)
{
    struct Case
    {
        const char* name;
        ZtLVec3f axis, from, to;
    };
    const Case cases[] = {
        {"zero_axis", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"from_along_axis", {0, 0, 1}, {0, 0, 2}, {0, 1, 0}},
        {"to_along_axis", {0, 0, 1}, {1, 0, 0}, {0, 0, -1}},
        {"zero_from", {0, 0, 1}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZtLRotation3f(), ZtLRotation3f(c.axis, c.from, c.to));
    }
}

TEST(ZtLMatrix3fTest, ConvertRotationInvertsTheRotationMatrix)
{
    Random rnd(31);
    for (int i = 0; i < 200; ++i) {
        ZtLRotation3f q = rnd.Rotation();
        EXPECT_TRUE(SameTurn(ZtLMatrix3f(q).ConvertRotation(), q, 1e-12));
    }
    // Half turns, where the trace is -1 and each branch of the conversion is
    // taken.
    const ZtLVec3f axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, -1, 1}, {1, 2, 3}};
    for (const ZtLVec3f& axis : axes) {
        ZtLRotation3f q(axis, kPi);
        EXPECT_TRUE(SameTurn(ZtLMatrix3f(q).ConvertRotation(), q, 1e-12));
    }
}

TEST(ZtLMatrix3fTest, ConvertRotationOfRowsBuildsThatFrame)
{
    // A frame given by its rows (right, up, back), as a camera builds it.
    Random rnd(32);
    for (int i = 0; i < 50; ++i) {
        ZtLVec3f z = rnd.Unit();
        ZtLVec3f x = rnd.Vec().Cross(z).GetNormalized();
        ZtLVec3f y = z.Cross(x);
        ZtLMatrix3f m(x, y, z);
        ZtLRotation3f r = m.ConvertRotation();
        EXPECT_TRUE(VecNear(ZtLVec3f(1, 0, 0) * r, x, 1e-12));
        EXPECT_TRUE(VecNear(ZtLVec3f(0, 1, 0) * r, y, 1e-12));
        EXPECT_TRUE(VecNear(ZtLVec3f(0, 0, -1) * r, -z, 1e-12));
    }
    EXPECT_EQ(ZtLRotation3f(), ZtLMatrix3f().ConvertRotation());
    EXPECT_EQ(ZtLRotation3f(), ZtLMatrix3f(0, 0, 0, 0, 0, 0, 0, 0, 0).ConvertRotation());
}

// The exact bits of every element (== would let 0.0 match -0.0).
bool SameBits(const ZtLMatrix3f& a, const ZtLMatrix3f& b)
{
    for (int r = 0; r < 3; ++r)
        if (std::memcmp(a[r], b[r], 3 * sizeof(double)) != 0) return false;
    return true;
}

// The matrix fast path for unit quaternions against the general matrix: bit
// for bit when |q|^2 is exactly 1 and for every quaternion it hands to the
// general path, within a few rounding steps when |q|^2 is 1 only up to
// rounding. The rows of the general matrix are RotationRow with the scale
// 2 / |q|^2, as the camera reads its axes.
TEST(ZtLMatrix3fTest, UnitRotationMatchesTheGeneralMatrix)
{
    const double offW = std::nextafter(0.8, 1.0);  // |q|^2 one rounding step off 1
    struct Case
    {
        const char* name;
        ZtLRotation3f q;
        enum
        {
            EXACT,
            NEAR
        } expect;
    };
    std::vector<Case> cases = {
        {"identity", ZtLRotation3f(), Case::EXACT},
        {"quarter_turn_z", ZtLRotation3f(0, 0, std::sqrt(0.5), std::sqrt(0.5)), Case::NEAR},
        {"half_turn_x", ZtLRotation3f(1, 0, 0, 0), Case::EXACT},
        {"three_four_five", ZtLRotation3f(0.6, 0, 0, 0.8), Case::NEAR},
        {"off_unit_w", ZtLRotation3f(0, 0.6, 0, offW), Case::NEAR},
        {"non_unit", ZtLRotation3f(1, 1, 1, 1), Case::EXACT},
        {"scaled_by_two", ZtLRotation3f(0, 0, 0, 2), Case::EXACT},
        {"zero", ZtLRotation3f(0, 0, 0, 0), Case::EXACT},
        {"infinite", ZtLRotation3f(0, INFINITY, 0, 1), Case::EXACT},
    };
    Random rnd(33);
    for (int i = 0; i < 40; ++i) cases.push_back({"random", rnd.Rotation(), Case::NEAR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double n2 = c.q.Length2();
        const ZtLMatrix3f general(c.q);
        const ZtLMatrix3f fast = ZtLMatrix3f::UnitRotation(c.q);
        if (c.expect == Case::EXACT || n2 == 1.0) {
            EXPECT_TRUE(SameBits(general, fast));
        } else {
            EXPECT_TRUE(ZtLVec::IsUnitLength2(n2));
            EXPECT_TRUE(MatrixNear(fast, general, 32 * DBL_EPSILON));
        }
        if (n2 > 0.0 && std::isfinite(n2)) {
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(general.GetRow(row), ZtLMatrix3f::RotationRow(c.q, 2.0 / n2, row));
        }
    }
    ASSERT_NE(1.0, ZtLRotation3f(0, 0.6, 0, offW).Length2());
}

// The turn with a known half-angle sine and cosine: the values given are
// used as they are for a unit axis, and the axis-angle turn is taken
// otherwise; the scaled form divides out any common factor.
TEST(ZtLRotation3fTest, KnownHalfAngleForms)
{
    Random rnd(34);
    for (int i = 0; i < 40; ++i) {
        const ZtLVec3f axis = rnd.Unit();
        const double angle = rnd.Uniform(-kPi, kPi);
        // The sine and cosine the axis-angle form takes itself: the same bits.
        EXPECT_EQ(ZtLRotation3f(axis, angle),
                  ZtLRotation3f(axis, angle, std::sin(angle * 0.5), std::cos(angle * 0.5)));
        for (double k : {1.0, 0.25, 3.5, 1e-100, 1e100}) {
            ZtLRotation3f scaled;
            scaled.SetScaledHalfAngle(axis, k * std::sin(angle * 0.5), k * std::cos(angle * 0.5));
            EXPECT_TRUE(SameTurn(scaled, ZtLRotation3f(axis, angle), 4e-16));
        }
    }
    const ZtLVec3f z(0, 0, 1);
    // Given values are not re-derived from the angle.
    EXPECT_EQ(ZtLRotation3f(0, 0, 0.6, 0.8), ZtLRotation3f(z, 1.0, 0.6, 0.8));
    // A non-unit axis or a non-finite sine or cosine: the plain axis-angle turn.
    EXPECT_EQ(ZtLRotation3f(ZtLVec3f(0, 0, 2), 1.0),
              ZtLRotation3f(ZtLVec3f(0, 0, 2), 1.0, 0.6, 0.8));
    EXPECT_EQ(ZtLRotation3f(z, 1.0), ZtLRotation3f(z, 1.0, NAN, 0.8));
    EXPECT_EQ(ZtLRotation3f(z, 1.0), ZtLRotation3f(z, 1.0, 0.6, INFINITY));
    EXPECT_EQ(ZtLRotation3f(), ZtLRotation3f(ZtLVec3f(), 1.0, 0.6, 0.8));
    // The axis-angle turn itself: an axis that must be normalised first gives
    // the turn of its unit axis, a non-finite angle the identity.
    EXPECT_EQ(ZtLRotation3f(z, 1.0), ZtLRotation3f(ZtLVec3f(0, 0, 2), 1.0));
    EXPECT_EQ(ZtLRotation3f(), ZtLRotation3f(z, NAN));
    EXPECT_EQ(ZtLRotation3f(), ZtLRotation3f(ZtLVec3f(0, 0, 2), INFINITY));
}

// Long chains of compositions stay unit length and accurate.
TEST(ZtLRotation3fTest, NoDriftOverTenThousandCompositions)
{
    Random rnd(41);
    const int kSteps = 10000;
    ZtLRotation3f chain;
    ZtLRotation3f step(rnd.Unit(), 2 * kPi / kSteps);
    ZtLRotation3f wander;
    for (int i = 0; i < kSteps; ++i) {
        chain *= step;
        wander *= rnd.Rotation();
    }
    // A full turn in 10,000 steps comes back to the start (q = -1 is the same turn).
    EXPECT_TRUE(SameTurn(chain, ZtLRotation3f(), 1e-10));
    const double* q = wander.GetValue();
    EXPECT_NEAR(1.0, q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1e-14);
    ZtLMatrix3f m(wander);
    EXPECT_TRUE(MatrixNear(m * m.Transpose(), ZtLMatrix3f(), 1e-14));
    EXPECT_NEAR(1.0, m.Determinant(), 1e-14);
}

TEST(ZtLRotation3fTest, CompositionRenormalisesANonUnitValue)
{
    ZtLRotation3f q(0.0, 0.0, 0.0, 2.0);
    q *= ZtLRotation3f();
    EXPECT_EQ(ZtLRotation3f(), q);
    ZtLRotation3f z(0.0, 0.0, 0.0, 0.0);
    z.MultLeft(ZtLRotation3f());
    EXPECT_EQ(ZtLRotation3f(), z);
}

// Positive angles are counter-clockwise, from +x towards +y.
TEST(ZtLRotation2fTest, SignedAngleFromTo)
{
    struct Case
    {
        const char* name;
        ZtLVec2f from, to;
        double angle;
    };
    const Case cases[] = {
        {"x_to_y_is_positive_quarter", {1, 0}, {0, 1}, kPi / 2},
        {"y_to_x_is_negative_quarter", {0, 1}, {1, 0}, -kPi / 2},
        {"opposite_is_plus_pi", {1, 0}, {-1, 0}, kPi},
        {"opposite_other_way_is_plus_pi", {-1, 0}, {1, 0}, kPi},
        {"same_direction", {2, 2}, {1, 1}, 0.0},
        {"eighth_turn_with_lengths", {3, 0}, {5, 5}, kPi / 4},
        {"across_minus_x", {-1, 1}, {-1, -1}, kPi / 2},
        {"zero_from", {0, 0}, {1, 0}, 0.0},
        {"zero_to", {1, 0}, {0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.angle, ZtLRotation2f(c.from, c.to).GetValue(), 1e-15);
    }
    // Unit-vector arguments, as a roll gesture passes them.
    EXPECT_NEAR(kPi / 2, ZtLRotation2f(ZtLUnitVec2f(0.25, 0), ZtLUnitVec2f(0, 0.25)).GetValue(),
                1e-15);
}

TEST(ZtLRotation2fTest, TurningFromByTheAngleGivesTo)
{
    Random rnd(42);
    for (int i = 0; i < 100; ++i) {
        ZtLVec2f f(rnd.Uniform(-1, 1), rnd.Uniform(-1, 1)),
            t(rnd.Uniform(-1, 1), rnd.Uniform(-1, 1));
        ZtLRotation2f r(f, t);
        ZtLVec2f got = f.GetNormalized() * r;
        ZtLVec2f want = t.GetNormalized();
        EXPECT_NEAR(want.x, got.x, 1e-12);
        EXPECT_NEAR(want.y, got.y, 1e-12);
        EXPECT_GT(r.GetValue(), -kPi);
        EXPECT_LE(r.GetValue(), kPi);
    }
}

}  // namespace
