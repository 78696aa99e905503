// Shared fixtures of the record tests: a viewpoint that holds every part
// with values unlike the defaults, and exact (bit for bit) comparisons.
#ifndef ZTNAV_TESTS_RECORDS_FIXTURES_H
#define ZTNAV_TESTS_RECORDS_FIXTURES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "double_bits.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"

namespace records {

using VP = ZtNvViewPoint;

using ztnav_test::Bits;

// Bit-for-bit equality of two doubles: tells 0.0 from -0.0 and compares
// NaNs by their pattern.
inline ::testing::AssertionResult SameBits(const char* aText, const char* bText, double a, double b)
{
    // The comparison is between integers, so ordinary floating-point equality plays no part: a NaN
    // matches itself, and 0.0 fails against -0.0 because only the sign bit differs.
    if (Bits(a) == Bits(b)) return ::testing::AssertionSuccess();
    // Two NaNs with different payloads can print the same text here, so a failure may show values
    // that look equal.
    return ::testing::AssertionFailure()
           << aText << " = " << a << " and " << bText << " = " << b << " differ in their bits";
}

// The leading :: lets the macro expand in any namespace. A failure is non-fatal and the test goes
// on.
#define EXPECT_SAME_BITS(a, b) EXPECT_PRED_FORMAT2(::records::SameBits, a, b)

// An orthographic camera whose every double is unlike the default, with a
// signed zero and a denormal among them.
inline ZtNvCamera MakeCamera()
{
    ZtNvCamera camera;
    camera.SetProjection(ZtNvCamera::PROJECTION_ORTHO);
    // 1e-300 is far below the range of float, so a detour through single precision would turn it
    // into 0.
    camera.SetPosition(ZtLPos3f(1.5, -2.25, 1e-300));
    camera.SetRotation(ZtLRotation3f(ZtLVec3f(1.0, 2.0, 3.0), 0.7));
    // 4.0 / 3.0 needs all 17 significant digits in decimal; text written with 16 reads back as a
    // different double.
    camera.SetAspectRatio(4.0 / 3.0);
    camera.SetHeightField(12.125);
    // -0.0 == 0.0 holds, so a lost sign shows only in a comparison of bits.
    camera.SetNear(-0.0);
    camera.SetFar(1.0e6 + 0.1);
    return camera;
}

// A third-person viewer whose every field is unlike the default.
inline ZtNvViewer MakeViewer()
{
    ZtNvViewer viewer;
    viewer.SetRadius(0.45);
    viewer.SetHeight(1.95);
    viewer.SetActualHeight(1.2);
    // The sum is 0.30000000000000004, the next double above 0.3; rounding to 16 digits would give
    // 0.3 and fail the comparison.
    viewer.SetEyeHeightOffset(0.1 + 0.2);
    viewer.SetAvatar("walker-07");
    viewer.SetCameraMode(ZtNvViewer::CAMERA_MODE_THIRD);
    viewer.SetFirstToThirdAngle(-0.3);
    viewer.SetFirstToThirdDistance(4.5);
    viewer.SetFirstToThirdParam(0.75);
    viewer.SetFirstToThirdCorrection(0);
    viewer.SetCollisionDetection(1);
    viewer.SetAutoCrouch(1);
    viewer.SetGravity(1);
    viewer.SetGravityValue(3.71);
    viewer.SetTerminalVelocity(12.5);
    return viewer;
}

// Every part, each value unlike the defaults and unlike zero.
inline VP MakeFullViewPoint()
{
    // The setters below match the PART_ branches of ExpectSameViewPoint one for one. A part added
    // to only one of the two would go untested.
    VP vp;
    vp.SetCamera(MakeCamera());
    vp.SetViewer(MakeViewer());
    // This vector is not of unit length (about 2.06), so compare with what the getters return
    // rather than with these literals.
    vp.SetWorldUpVector(ZtLUnitVec3f(0.3, -0.4, 2.0));
    vp.SetFocalDistance(7.25);
    vp.SetLinearSpeed(1.0 / 3.0);
    // The smallest positive double, about 4.9e-324: flushing denormals to zero, or treating an
    // underflow report from strtod as a failure, would lose it.
    vp.SetAngularSpeed(std::numeric_limits<double>::denorm_min());
    vp.SetTool(ZtNvTool::TOOL_NAVIGATOR_ORBIT_WORLD);
    // The limits differ in size as well as in sign, so swapping or negating them cannot go
    // unnoticed.
    vp.SetTiltLimits(-1.2, 1.4);
    vp.SetLighting(VP::LIGHTING_FULL);
    vp.SetRenderStyle(VP::RENDER_STYLE_HIDDENLINE);
    vp.SetPreferredFov(0.9);
    // 0x15 is 0x01 | 0x04 | 0x10, several bits at once; C++ needs the cast to turn an integer into
    // an enum.
    vp.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(0x15));
    return vp;
}

// Uses non-fatal checks throughout, so one run reports every field that differs.
inline void ExpectSameCamera(const ZtNvCamera& a, const ZtNvCamera& b)
{
    EXPECT_EQ(a.GetProjection(), b.GetProjection());
    EXPECT_SAME_BITS(a.GetPosition().x, b.GetPosition().x);
    EXPECT_SAME_BITS(a.GetPosition().y, b.GetPosition().y);
    EXPECT_SAME_BITS(a.GetPosition().z, b.GetPosition().z);
    // Compares components, not turns: q and -q fail here although they rotate alike. The failure
    // text shows the index as "i", not its number.
    for (int i = 0; i < 4; ++i)
        EXPECT_SAME_BITS(a.GetRotation().GetValue()[i], b.GetRotation().GetValue()[i]);
    EXPECT_SAME_BITS(a.GetAspectRatio(), b.GetAspectRatio());
    EXPECT_SAME_BITS(a.GetHeightField(), b.GetHeightField());
    EXPECT_SAME_BITS(a.GetNear(), b.GetNear());
    EXPECT_SAME_BITS(a.GetFar(), b.GetFar());
}

inline void ExpectSameViewer(const ZtNvViewer& a, const ZtNvViewer& b)
{
    EXPECT_SAME_BITS(a.GetRadius(), b.GetRadius());
    EXPECT_SAME_BITS(a.GetHeight(), b.GetHeight());
    EXPECT_SAME_BITS(a.GetActualHeight(), b.GetActualHeight());
    EXPECT_SAME_BITS(a.GetEyeHeightOffset(), b.GetEyeHeightOffset());
    // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(a.GetAvatar().GetString(), b.GetAvatar().GetString());
    EXPECT_EQ(a.GetCameraMode(), b.GetCameraMode());
    EXPECT_SAME_BITS(a.GetFirstToThirdAngle(), b.GetFirstToThirdAngle());
    EXPECT_SAME_BITS(a.GetFirstToThirdDistance(), b.GetFirstToThirdDistance());
    EXPECT_SAME_BITS(a.GetFirstToThirdParam(), b.GetFirstToThirdParam());
    EXPECT_EQ(a.IsFirstToThirdCorrection(), b.IsFirstToThirdCorrection());
    EXPECT_EQ(a.IsCollisionDetection(), b.IsCollisionDetection());
    EXPECT_EQ(a.IsAutoCrouch(), b.IsAutoCrouch());
    EXPECT_EQ(a.IsGravity(), b.IsGravity());
    EXPECT_SAME_BITS(a.GetGravityValue(), b.GetGravityValue());
    EXPECT_SAME_BITS(a.GetTerminalVelocity(), b.GetTerminalVelocity());
}

// The same parts, and every held part the same bit for bit.
inline void ExpectSameViewPoint(const VP& a, const VP& b)
{
    // Fatal, because the mask of `a` alone decides below which parts are read from both. It leaves
    // only this function, so the caller carries on after a mismatch.
    ASSERT_EQ(a.GetParts(), b.GetParts());
    const unsigned int parts = a.GetParts();
    // Parts that neither side holds are skipped, so two viewpoints without parts compare as the
    // same.
    if (parts & VP::PART_CAMERA) ExpectSameCamera(a.GetCamera(), b.GetCamera());
    if (parts & VP::PART_VIEWER) ExpectSameViewer(a.GetViewer(), b.GetViewer());
    if (parts & VP::PART_WORLD_UP_VECTOR) {
        EXPECT_SAME_BITS(a.GetWorldUpVector().GetX(), b.GetWorldUpVector().GetX());
        EXPECT_SAME_BITS(a.GetWorldUpVector().GetY(), b.GetWorldUpVector().GetY());
        EXPECT_SAME_BITS(a.GetWorldUpVector().GetZ(), b.GetWorldUpVector().GetZ());
    }
    if (parts & VP::PART_FOCAL_DISTANCE) {
        EXPECT_SAME_BITS(a.GetFocalDistance(), b.GetFocalDistance());
    }
    if (parts & VP::PART_LINEAR_SPEED) {
        EXPECT_SAME_BITS(a.GetLinearSpeed(), b.GetLinearSpeed());
    }
    if (parts & VP::PART_ANGULAR_SPEED) {
        EXPECT_SAME_BITS(a.GetAngularSpeed(), b.GetAngularSpeed());
    }
    if (parts & VP::PART_TOOL) {
        EXPECT_EQ(a.GetTool(), b.GetTool());
    }
    if (parts & VP::PART_TILT_LIMITS) {
        double aMin, aMax, bMin, bMax;
        a.GetTiltLimits(&aMin, &aMax);
        b.GetTiltLimits(&bMin, &bMax);
        EXPECT_SAME_BITS(aMin, bMin);
        EXPECT_SAME_BITS(aMax, bMax);
    }
    if (parts & VP::PART_LIGHTING) {
        EXPECT_EQ(a.GetLighting(), b.GetLighting());
    }
    if (parts & VP::PART_RENDER_STYLE) {
        EXPECT_EQ(a.GetRenderStyle(), b.GetRenderStyle());
    }
    if (parts & VP::PART_PREFERRED_FOV) {
        EXPECT_SAME_BITS(a.GetPreferredFov(), b.GetPreferredFov());
    }
    if (parts & VP::PART_PRIMITIVES) {
        EXPECT_EQ(a.GetPrimitives(), b.GetPrimitives());
    }
}

}  // namespace records

#endif
