// Binary records of cameras, viewers and viewpoints on the kit's versioned
// streams: the layout of each record, the version thresholds, the reading
// rules for bad values, and hostile (short or corrupted) data.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records_fixtures.h"
#include "ztnav/ZtNvCamera.h"
#include "ztnav/ZtNvViewPoint.h"
#include "ztutil/ZtUStream.h"

namespace {

using records::Bits;
using records::MakeCamera;
using records::MakeFullViewPoint;
using records::MakeViewer;
using records::VP;

// Copies the stream's buffer, so two records compare whole in one EXPECT_EQ and the tests that cut
// or corrupt a record work on bytes of their own, not on the stream's.
std::vector<unsigned char> BytesOf(const ZtUMemoryWriteStream& stream)
{
    // The stream keeps its buffer; the vector's range constructor copies from the first byte up
    // to, but not including, data + GetSize().
    const unsigned char* data = stream.GetData();
    return std::vector<unsigned char>(data, data + stream.GetSize());
}

// The expected stream, built call by call with the kit's own operations in
// the order the format gives.
void PutCamera(ZtUWriteStream* s, const ZtNvCamera& c)
{
    // The projection takes 4 bytes and is the first field.
    // CameraProjectionOutOfRangeIsStoredWithAnError relies on this when it overwrites bytes 0 to
    // 3.
    s->WriteEnum(static_cast<unsigned int>(c.GetProjection()));
    // WriteFloatArray needs the values side by side, so the position is gathered into an array
    // first, in the order x, y, z.
    const double xyz[3] = {c.GetPosition().x, c.GetPosition().y, c.GetPosition().z};
    s->WriteFloatArray(xyz, 3);
    s->WriteFloatArray(c.GetRotation().GetValue(), 4);
    s->WriteFloat(c.GetAspectRatio());
    s->WriteFloat(c.GetHeightField());
    s->WriteFloat(c.GetNear());
    s->WriteFloat(c.GetFar());
}

// Writes the viewer fields for streams of version 55 and later. It makes no version check of its
// own, so it must not be used for an older stream; ViewPointWritesItsPartsInBitOrder can use it at
// 120 because the record has the same size there as at 55.
void PutViewer55(ZtUWriteStream* s, const ZtNvViewer& v)
{
    s->WriteFloat(v.GetRadius());
    s->WriteFloat(v.GetHeight());
    s->WriteFloat(v.GetActualHeight());
    s->WriteFloat(v.GetEyeHeightOffset());
    // The avatar is the one field of variable length: a 4-byte length and then the characters,
    // with no terminator. Everything after it therefore has no fixed offset in the record.
    s->WriteString(v.GetAvatar());
    s->WriteEnum(static_cast<unsigned int>(v.GetCameraMode()));
    s->WriteFloat(v.GetFirstToThirdAngle());
    s->WriteFloat(v.GetFirstToThirdDistance());
    s->WriteFloat(v.GetFirstToThirdParam());
    // A boolean takes one byte, so these three add 3 bytes, not 12.
    s->WriteBoolean(v.IsFirstToThirdCorrection());
    s->WriteBoolean(v.IsCollisionDetection());
    s->WriteBoolean(v.IsGravity());
    s->WriteFloat(v.GetGravityValue());
    s->WriteFloat(v.GetTerminalVelocity());
    // Auto crouch comes last because it joined the record last: this single byte is the difference
    // between kViewer46 + 16 at version 54 and kViewer46 + 17 at 55.
    s->WriteBoolean(v.IsAutoCrouch());
}

// ----------------------------------------------------------------------------
// Layout

TEST(BinaryRecordLayout, CameraAndViewerFollowTheFormatCallByCall)
{
    // Two streams of the same version are filled, one by the record and one call by call, and
    // compared byte for byte. A swapped pair of fields shows up here even though a plain round
    // trip would hide it.
    const ZtNvCamera camera = MakeCamera();
    ZtUMemoryWriteStream written(55), expected(55);
    camera.Write(&written);
    PutCamera(&expected, camera);
    EXPECT_EQ(BytesOf(written), BytesOf(expected));
    // The size is also given by hand: 4 bytes of projection, 24 of position, 32 of rotation and 32
    // for the four single values, 92 together. Comparing the streams alone would miss a change of
    // width in the stream's own operations, since both sides would change alike.
    EXPECT_EQ(written.GetSize(), 4u + 3 * 8 + 4 * 8 + 4 * 8);

    const ZtNvViewer viewer = MakeViewer();
    ZtUMemoryWriteStream writtenViewer(55), expectedViewer(55);
    viewer.Write(&writtenViewer);
    PutViewer55(&expectedViewer, viewer);
    EXPECT_EQ(BytesOf(writtenViewer), BytesOf(expectedViewer));
}

TEST(BinaryRecordLayout, ViewPointWritesItsPartsInBitOrder)
{
    const VP vp = MakeFullViewPoint();
    ZtUMemoryWriteStream written(120), expected(120);
    vp.Write(&written, VP::PART_ALL);

    // Twelve parts, bits 0 to 11. The calls below follow the bits from lowest to highest, and a
    // reader depends on that order because nothing but this bitfield says which values follow.
    expected.WriteBitfield(0xFFF);
    PutCamera(&expected, vp.GetCamera());
    PutViewer55(&expected, vp.GetViewer());
    const double up[3] = {vp.GetWorldUpVector().GetX(), vp.GetWorldUpVector().GetY(),
                          vp.GetWorldUpVector().GetZ()};
    expected.WriteFloatArray(up, 3);
    expected.WriteFloat(vp.GetFocalDistance());
    expected.WriteFloat(vp.GetLinearSpeed());
    expected.WriteFloat(vp.GetAngularSpeed());
    // From version 120 the tool's own number is written. It is a literal here, so renumbering the
    // enumeration would fail this test rather than silently change stored data.
    expected.WriteEnum(611);
    // The tilt limits are one part with two values: a single bit in the mask, then the minimum
    // followed by the maximum.
    double tiltMin, tiltMax;
    vp.GetTiltLimits(&tiltMin, &tiltMax);
    expected.WriteFloat(tiltMin);
    expected.WriteFloat(tiltMax);
    // Lighting comes first, with 3 for LIGHTING_FULL, and then the render style. Both are
    // range-checked on reading, so their numbers belong to the format.
    expected.WriteEnum(3);
    expected.WriteEnum(4);
    expected.WriteFloat(vp.GetPreferredFov());
    // The primitives are a set of bits and go out as a bitfield, not as an enumeration, which is
    // why no range applies to them.
    expected.WriteBitfield(0x15);
    EXPECT_EQ(BytesOf(written), BytesOf(expected));
}

TEST(BinaryRecordLayout, WriteCarriesOnlyHeldPartsWithinTheMask)
{
    VP vp;
    vp.SetFocalDistance(2.5);
    vp.SetPreferredFov(0.5);
    vp.SetLinearSpeed(3.0);
    vp.SetParts(vp.GetParts() | 0xFFFFF000u);  // bits without a part

    ZtUMemoryWriteStream written(120), expected(120);
    // The record is the intersection of what is held and what is asked for. Linear speed is held
    // but not asked for, the camera is asked for but not held, and both must be missing from the
    // bitfield as well as from the body.
    vp.Write(&written, static_cast<VP::Parts>(VP::PART_FOCAL_DISTANCE | VP::PART_PREFERRED_FOV |
                                              VP::PART_CAMERA));
    expected.WriteBitfield(VP::PART_FOCAL_DISTANCE | VP::PART_PREFERRED_FOV);
    expected.WriteFloat(2.5);
    expected.WriteFloat(0.5);
    EXPECT_EQ(BytesOf(written), BytesOf(expected));

    // A viewpoint without parts still writes its 4-byte bitfield, with value 0. A reader can thus
    // count on finding the bitfield and knows that no values follow.
    ZtUMemoryWriteStream none(120);
    VP().Write(&none, VP::PART_ALL);
    ZtUMemoryReadStream in(none);
    EXPECT_EQ(none.GetSize(), 4u);
    EXPECT_EQ(in.ReadBitfield(), 0u);
}

TEST(BinaryRecordLayout, EveryDoubleComesBackBitForBit)
{
    std::uint64_t payload = 0x7FF8000000012345ull;  // a quiet NaN with a payload
    double nan;
    // Copying the bytes keeps the pattern as it is. Converting the integer to double would give an
    // ordinary number near 9.2e18 instead of the NaN.
    std::memcpy(&nan, &payload, sizeof nan);
    const double values[] = {nan, -0.0, std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max()};
    // Each value goes through the camera, the focal distance and the tilt limits. The negated
    // copies add the opposite signs, so -0.0 also tests 0.0 and minus infinity also tests plus
    // infinity.
    for (double value : values) {
        ZtNvCamera camera;
        camera.SetPosition(ZtLPos3f(value, -value, value));
        camera.SetRotation(ZtLRotation3f(value, value, value, value));
        camera.SetAspectRatio(value);
        camera.SetHeightField(value);
        camera.SetNear(value);
        camera.SetFar(value);
        VP vp;
        vp.SetCamera(camera);
        vp.SetFocalDistance(value);
        vp.SetTiltLimits(value, -value);
        ZtUMemoryWriteStream out(120);
        // The contents record at version 120 leaves out none of the parts set here, so the target
        // can be compared with the source as a whole.
        VP::WriteContents(&out, vp);
        VP read;
        ZtUMemoryReadStream in(out);
        VP::ReadContents(&in, &read);
        records::ExpectSameViewPoint(read, vp);
    }
}

// ----------------------------------------------------------------------------
// Viewer versions

// A viewer with values unlike both MakeViewer() and the defaults, to see
// which fields a read leaves alone.
ZtNvViewer MakeOtherViewer()
{
    // The nine numbers run from 9.0 down to 1.0 without a repeat, so a value stored in the wrong
    // field is noticed. Camera mode and the boolean fields keep their defaults.
    ZtNvViewer v;
    v.SetRadius(9.0);
    v.SetHeight(8.0);
    v.SetActualHeight(7.0);
    v.SetEyeHeightOffset(6.0);
    v.SetAvatar("other");
    v.SetFirstToThirdAngle(5.0);
    v.SetFirstToThirdDistance(4.0);
    v.SetFirstToThirdParam(3.0);
    v.SetGravityValue(2.0);
    v.SetTerminalVelocity(1.0);
    return v;
}

// One stream version with the record size and the groups of fields expected at that version. The
// three flags are cumulative: a version that carries a later group also carries the earlier ones.
struct ViewerVersionCase
{
    const char* name;
    int version;
    size_t bytes;        // record size, by hand from the field list
    bool allSizes;       // radius and height only, or all base fields
    bool gravityValues;  // gravity value, terminal velocity
    // A single boolean, carried from version 55 on.
    bool autoCrouch;
};

class ViewerVersion : public ::testing::TestWithParam<ViewerVersionCase>
{
};

// 4 floats, string (4 + 9 bytes of "walker-07"), enum, 3 floats, 3 booleans.
constexpr size_t kViewer46 = 4 * 8 + 4 + 9 + 4 + 3 * 8 + 3;

// The rows stand on both sides of each threshold: 45 and 46, 49 and 50, 54 and 55. The sizes come
// to 24 bytes below 46, 76 from 46, 92 from 50 with two more doubles, and 93 from 55 with one more
// boolean.
const ViewerVersionCase kViewerVersions[] = {
    {"v0", 0, 3 * 8, false, false, false},          {"v45", 45, 3 * 8, false, false, false},
    {"v46", 46, kViewer46, true, false, false},     {"v49", 49, kViewer46, true, false, false},
    {"v50", 50, kViewer46 + 16, true, true, false}, {"v54", 54, kViewer46 + 16, true, true, false},
    {"v55", 55, kViewer46 + 17, true, true, true},  {"v120", 120, kViewer46 + 17, true, true, true},
};

// Writes one viewer, reads it over a different one and builds the expected mixture by hand from
// the row's flags. A field that is wrongly read or wrongly skipped differs from the mixture either
// way.
TEST_P(ViewerVersion, RoundTripCarriesTheFieldsOfItsVersion)
{
    const ViewerVersionCase& c = GetParam();
    const ZtNvViewer source = MakeViewer();
    const ZtNvViewer other = MakeOtherViewer();

    ZtUMemoryWriteStream out(c.version);
    source.Write(&out);
    EXPECT_EQ(out.GetSize(), c.bytes);

    // Starts from a viewer with foreign values instead of a default one, so a field that the
    // version does not carry can be seen to survive the read.
    ZtNvViewer read = other;
    ZtUMemoryReadStream in(out);
    read.Read(&in);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    // The reader must stop exactly at the end of the record. Inside a larger stream, one byte too
    // few or too many would shift everything that follows.
    EXPECT_EQ(in.GetPosition(), out.GetSize());

    // What the version carries comes from the source, the rest stays.
    ZtNvViewer expected = other;
    // Radius and height are carried at every version tested. Below 46 the radius is derived from
    // the stored diameter.
    expected.SetRadius(source.GetRadius());
    expected.SetHeight(source.GetHeight());
    if (c.allSizes) {
        expected.SetActualHeight(source.GetActualHeight());
        expected.SetEyeHeightOffset(source.GetEyeHeightOffset());
        expected.SetAvatar(source.GetAvatar().GetString());
        expected.SetCameraMode(source.GetCameraMode());
        expected.SetFirstToThirdAngle(source.GetFirstToThirdAngle());
        expected.SetFirstToThirdDistance(source.GetFirstToThirdDistance());
        expected.SetFirstToThirdParam(source.GetFirstToThirdParam());
        expected.SetFirstToThirdCorrection(source.IsFirstToThirdCorrection());
        expected.SetCollisionDetection(source.IsCollisionDetection());
        expected.SetGravity(source.IsGravity());
    }
    if (c.gravityValues) {
        expected.SetGravityValue(source.GetGravityValue());
        expected.SetTerminalVelocity(source.GetTerminalVelocity());
    }
    if (c.autoCrouch) expected.SetAutoCrouch(source.IsAutoCrouch());
    records::ExpectSameViewer(read, expected);
}

// GoogleTest finds this overload through the argument's type and uses it in failure messages;
// otherwise it would print the row as raw bytes.
void PrintTo(const ViewerVersionCase& c, std::ostream* os) { *os << c.name; }

// The row's name becomes part of the test's name. GoogleTest requires such names to be unique and
// made of letters, digits and underscores, so new rows must follow that.
INSTANTIATE_TEST_SUITE_P(Thresholds, ViewerVersion, ::testing::ValuesIn(kViewerVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// Below version 46 the record is three doubles: diameter, height and diameter again. Reading them
// raw pins the stored form, and the loop below pins that halving undoes the doubling.
TEST(ViewerOldLayout, StoresTheDiameterAndReadsTheRadiusBack)
{
    ZtNvViewer viewer;
    viewer.SetRadius(0.35);
    viewer.SetHeight(1.7);
    ZtUMemoryWriteStream out(45);
    viewer.Write(&out);
    ZtUMemoryReadStream raw(out);
    double sizes[3];
    raw.ReadFloatArray(sizes, 3);
    // Exact comparison is right here: doubling changes just the exponent, so twice the double
    // nearest 0.35 is the double nearest 0.7.
    EXPECT_EQ(sizes[0], 0.7);
    EXPECT_EQ(sizes[1], 1.7);
    EXPECT_EQ(sizes[2], 0.7);

    // Radii that doubling and halving keep exactly, down to the smallest
    // denormal and up to half the largest double.
    const double radii[] = {0.1,
                            1.0 / 3.0,
                            -2.5,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max() / 2.0,
                            -0.0};
    // Half the largest double becomes the largest finite value when doubled and halves back
    // exactly. A larger radius would overflow to infinity on writing and could not be recovered.
    for (double radius : radii) {
        viewer.SetRadius(radius);
        ZtUMemoryWriteStream o(10);
        viewer.Write(&o);
        ZtNvViewer back;
        ZtUMemoryReadStream in(o);
        back.Read(&in);
        // Compared by bits because 0.0 and -0.0 are equal under ==, so a lost sign would pass an
        // ordinary comparison.
        EXPECT_SAME_BITS(back.GetRadius(), radius);
        EXPECT_SAME_BITS(back.GetHeight(), 1.7);
    }
}

// ----------------------------------------------------------------------------
// Contents records

struct ContentsCase
{
    const char* name;
    int version;
    // The parts that a contents record of this version can hold; a set bit means the part survives
    // the round trip.
    unsigned int mask;  // by hand from the version's rule
};

class ContentsVersion : public ::testing::TestWithParam<ContentsCase>
{
};

// 0x3FD lacks bit 1, the viewer, and bits 10 and 11, the preferred field of view and the
// primitives. Bit 10 joins at version 1, bit 11 at 11 and bit 1 at 46. Versions 18 and 19 share a
// mask but differ in how full lighting is stored, and a negative version behaves like 0.
const ContentsCase kContentsVersions[] = {
    {"below0", -3, 0x3FD}, {"v0", 0, 0x3FD},   {"v1", 1, 0x7FD},   {"v10", 10, 0x7FD},
    {"v11", 11, 0xFFD},    {"v18", 18, 0xFFD}, {"v19", 19, 0xFFD}, {"v45", 45, 0xFFD},
    {"v46", 46, 0xFFF},    {"v50", 50, 0xFFF}, {"v55", 55, 0xFFF}, {"v119", 119, 0xFFF},
    {"v120", 120, 0xFFF},
};

TEST_P(ContentsVersion, RoundTripKeepsEveryPartOfTheVersionExactly)
{
    const ContentsCase& c = GetParam();
    const VP source = MakeFullViewPoint();
    ZtUMemoryWriteStream out(c.version);
    VP::WriteContents(&out, source);
    // The source must really hold full lighting, or the rows below version 19 would not exercise
    // the replacement. Writing must also leave it so: the replacement belongs to the stream, not
    // to the viewpoint.
    EXPECT_EQ(source.GetLighting(), VP::LIGHTING_FULL);

    // A target that claims every part: the parts the version leaves out
    // must be dropped.
    VP read;
    // This sets the part bits without giving the fields values, so a part still held after the
    // read although the version lacks it is an error of the reader.
    read.SetParts(VP::PART_ALL);
    ZtUMemoryReadStream in(out);
    VP::ReadContents(&in, &read);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    EXPECT_EQ(in.GetPosition(), out.GetSize());

    VP expected = source;
    // The mask removes whole parts. The steps after it adjust fields inside the parts that remain.
    expected.SetParts(source.GetParts() & c.mask);
    // The viewer record of the version leaves the later fields at the
    // target's defaults.
    ZtNvViewer viewer = source.GetViewer();
    // At version 46 both this condition and the next hold, so gravity value, terminal velocity and
    // auto crouch are the defaults; at 50 just auto crouch is.
    if (c.version < 50) {
        viewer.SetGravityValue(ZtNvViewer().GetGravityValue());
        viewer.SetTerminalVelocity(ZtNvViewer().GetTerminalVelocity());
    }
    if (c.version < 55) viewer.SetAutoCrouch(ZtNvViewer().IsAutoCrouch());
    *expected.EditViewer() = viewer;
    // Data before version 19 has no LIGHTING_FULL; the user's lights
    // stand in for it.
    if (c.version < 19) expected.SetLighting(VP::LIGHTING_USER);
    records::ExpectSameViewPoint(read, expected);
    if (c.version < 46) {
        EXPECT_EQ(read.HasPart(VP::PART_VIEWER), 0);
    }
}

void PrintTo(const ContentsCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Thresholds, ContentsVersion, ::testing::ValuesIn(kContentsVersions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentsRecord, LightingBelowFullIsWrittenAsItIsAtOldVersions)
{
    VP vp;
    vp.SetLighting(VP::LIGHTING_HEADLIGHT);
    // Version 18 is the last one at which full lighting is replaced. A headlight must pass through
    // unchanged, so the replacement cannot apply to other lighting values.
    ZtUMemoryWriteStream out(18);
    VP::WriteContents(&out, vp);
    VP read;
    ZtUMemoryReadStream in(out);
    VP::ReadContents(&in, &read);
    EXPECT_EQ(read.GetLighting(), VP::LIGHTING_HEADLIGHT);
}

// ----------------------------------------------------------------------------
// Tool: paradigm below version 120, the tool itself from 120

struct ToolWriteCase
{
    const char* name;
    int version;
    ZtNvTool::Tool tool;
    // The number expected in the stream: a paradigm below version 120, the tool's own number from
    // there on.
    unsigned int written;
    // The tool after reading. It differs from the one written where the paradigm cannot tell tools
    // apart.
    ZtNvTool::Tool readBack;
};

class ToolWrite : public ::testing::TestWithParam<ToolWriteCase>
{
};

// At 119 a navigator tool is written as its number less 600, so walk, 603, becomes 3 and comes
// back as 603. Tools without a paradigm of their own share 6, which reads back as TOOL_NONE. The
// navigator app tool, 606, also yields 6 and so is lost at 119, while 120 keeps it.
const ToolWriteCase kToolWrites[] = {
    {"walkAt119", 119, ZtNvTool::TOOL_NAVIGATOR_WALK, 3, ZtNvTool::TOOL_NAVIGATOR_WALK},
    {"fixedAt119", 119, ZtNvTool::TOOL_NAVIGATOR_FIXED, 0, ZtNvTool::TOOL_NAVIGATOR_FIXED},
    {"zoomBoxAt119", 119, ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX, 12, ZtNvTool::TOOL_NAVIGATOR_ZOOM_BOX},
    {"vantixAt119", 119, ZtNvTool::TOOL_VANTIX_ORBIT, 6, ZtNvTool::TOOL_NONE},
    {"helmdialAt119", 119, ZtNvTool::TOOL_HELMDIAL_VIEW_OBJECT, 6, ZtNvTool::TOOL_NONE},
    {"noneAt119", 119, ZtNvTool::TOOL_NONE, 6, ZtNvTool::TOOL_NONE},
    {"navigatorAppAt119", 119, ZtNvTool::TOOL_NAVIGATOR_APP, 6, ZtNvTool::TOOL_NONE},
    {"walkAt120", 120, ZtNvTool::TOOL_NAVIGATOR_WALK, 603, ZtNvTool::TOOL_NAVIGATOR_WALK},
    {"vantixAt120", 120, ZtNvTool::TOOL_VANTIX_ORBIT, 503, ZtNvTool::TOOL_VANTIX_ORBIT},
    {"navigatorAppAt120", 120, ZtNvTool::TOOL_NAVIGATOR_APP, 606, ZtNvTool::TOOL_NAVIGATOR_APP},
};

TEST_P(ToolWrite, WritesTheVersionsFormAndReadsItBack)
{
    const ToolWriteCase& c = GetParam();
    VP vp;
    vp.SetTool(c.tool);
    ZtUMemoryWriteStream out(c.version);
    vp.Write(&out, VP::PART_ALL);

    // Reads the record once by hand to see the stored number. The round trip alone could not show
    // which form was written, as walk comes back the same from 3 and from 603.
    ZtUMemoryReadStream raw(out);
    EXPECT_EQ(raw.ReadBitfield(), static_cast<unsigned int>(VP::PART_TOOL));
    EXPECT_EQ(raw.ReadEnum(), c.written);

    VP read;
    ZtUMemoryReadStream in(out);
    read.Read(&in, VP::PART_ALL);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    EXPECT_EQ(read.GetTool(), c.readBack);
    // The part stays held even where the tool came back as TOOL_NONE: losing the tool's identity
    // is not the same as having no tool in the record.
    EXPECT_NE(read.HasPart(VP::PART_TOOL), 0);
}

void PrintTo(const ToolWriteCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Versions, ToolWrite, ::testing::ValuesIn(kToolWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------------------
// Reading rules for enumerations

struct EnumReadCase
{
    const char* name;
    int version;
    // Exactly one part bit, so the whole record is a bitfield and one enumeration, 8 bytes.
    unsigned int part;
    // Unsigned, as stored. 0xFFFFFFFF stands for -1, which tests the lower end of the range.
    unsigned int value;
    int expected;  // the field afterwards, as a plain integer
    bool rangeError;
};

class EnumRead : public ::testing::TestWithParam<EnumReadCase>
{
};

// Two rules meet here. A tool or paradigm out of range is replaced by 0, while lighting and render
// style keep the value as read; both report the error. The last values in range are 12, 612, 3 and
// 4. Paradigm 6 gives 0 without an error, and tools 1 and 200 are accepted. The lowest int is
// spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus applies.
const EnumReadCase kEnumReads[] = {
    {"paradigmWalk", 119, VP::PART_TOOL, 3, 603, false},
    {"paradigmApp", 119, VP::PART_TOOL, 6, 0, false},
    {"paradigmZoomBox", 119, VP::PART_TOOL, 12, 612, false},
    {"paradigm13", 119, VP::PART_TOOL, 13, 0, true},
    {"paradigmNegative", 119, VP::PART_TOOL, 0xFFFFFFFFu, 0, true},
    {"tool0", 120, VP::PART_TOOL, 0, 0, false},
    {"tool1KeptAsRead", 120, VP::PART_TOOL, 1, 1, false},
    {"redlineKeptAsRead", 120, VP::PART_TOOL, 200, 200, false},
    {"tool612", 120, VP::PART_TOOL, 612, 612, false},
    {"tool613", 120, VP::PART_TOOL, 613, 0, true},
    {"toolNegative", 120, VP::PART_TOOL, 0xFFFFFFFFu, 0, true},
    {"lightingFull", 120, VP::PART_LIGHTING, 3, 3, false},
    {"lighting4", 120, VP::PART_LIGHTING, 4, 4, true},
    {"lightingNegative", 120, VP::PART_LIGHTING, 0xFFFFFFFFu, -1, true},
    {"renderHiddenline", 120, VP::PART_RENDER_STYLE, 4, 4, false},
    {"render5", 120, VP::PART_RENDER_STYLE, 5, 5, true},
    {"renderNegative", 120, VP::PART_RENDER_STYLE, 0x80000000u, -2147483647 - 1, true},
};

TEST_P(EnumRead, ChecksTheRangeAndStoresAsTheFormatSays)
{
    const EnumReadCase& c = GetParam();
    ZtUMemoryWriteStream out(c.version);
    // The record is put together by hand, which allows numbers that the writer would not produce
    // from a valid viewpoint.
    out.WriteBitfield(c.part);
    out.WriteEnum(c.value);

    VP read;
    ZtUMemoryReadStream in(out);
    read.Read(&in, VP::PART_ALL);
    // A value out of range does not drop its part: the error is the sole sign that something was
    // wrong, so callers have to look at it.
    EXPECT_EQ(read.GetParts(), c.part);
    EXPECT_EQ(in.GetPosition(), out.GetSize());
    EXPECT_EQ(in.GetError(), c.rangeError ? ZtUStream::ERROR_ENUM_RANGE : ZtUStream::ERROR_NONE);
    int field = 0;
    // The three fields have different enumeration types; plain int lets one expected column serve
    // them all, negative numbers included.
    if (c.part == VP::PART_TOOL)
        field = read.GetTool();
    else if (c.part == VP::PART_LIGHTING)
        field = read.GetLighting();
    else
        field = read.GetRenderStyle();
    EXPECT_EQ(field, c.expected);
}

void PrintTo(const EnumReadCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Rules, EnumRead, ::testing::ValuesIn(kEnumReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryReadRules, CameraProjectionOutOfRangeIsStoredWithAnError)
{
    // 2 is the first number past the valid projections, and 0xFFFFFFFF is negative when taken as
    // an int, so both ends of the check are covered.
    const unsigned int values[] = {2u, 0xFFFFFFFFu};
    for (unsigned int value : values) {
        ZtUMemoryWriteStream out(120);
        MakeCamera().Write(&out);
        std::vector<unsigned char> bytes = BytesOf(out);
        // The projection comes first, as 4 little-endian bytes.
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
        ZtNvCamera camera;
        ZtUMemoryReadStream in(bytes.data(), bytes.size(), 120);
        camera.Read(&in);
        EXPECT_EQ(in.GetError(), ZtUStream::ERROR_ENUM_RANGE);
        // Compared as unsigned so that 0xFFFFFFFF matches the -1 held in the field.
        EXPECT_EQ(static_cast<unsigned int>(camera.GetProjection()), value);
        EXPECT_SAME_BITS(camera.GetFar(), MakeCamera().GetFar());  // the rest still read
    }
}

TEST(BinaryReadRules, CameraModeIsStoredWithoutRangeCheck)
{
    ZtNvViewer viewer = MakeViewer();
    // 7 is forced in by a cast. Unlike the projection above, it travels through Write and Read
    // unchanged and leaves no error, so code that uses the mode after a read cannot assume a named
    // value.
    viewer.SetCameraMode(static_cast<ZtNvViewer::CameraMode>(7));
    ZtUMemoryWriteStream out(55);
    viewer.Write(&out);
    ZtNvViewer read;
    ZtUMemoryReadStream in(out);
    read.Read(&in);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
    EXPECT_EQ(read.GetCameraMode(), 7);
}

TEST(BinaryReadRules, PartsOutsideTheReadersMaskAreNotHeld)
{
    ZtUMemoryWriteStream out(120);
    // Primitives is a known part, but the read below does not ask for it. Read drops such a bit
    // without an error, whereas ReadContents reports a part that its version does not hold as a
    // bad value.
    out.WriteBitfield(VP::PART_FOCAL_DISTANCE | VP::PART_PRIMITIVES);
    out.WriteFloat(2.5);

    VP read;
    ZtUMemoryReadStream in(out);
    read.Read(&in, VP::PART_FOCAL_DISTANCE);
    EXPECT_EQ(read.GetParts(), static_cast<unsigned int>(VP::PART_FOCAL_DISTANCE));
    EXPECT_EQ(read.GetFocalDistance(), 2.5);
    EXPECT_EQ(in.GetPosition(), out.GetSize());
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_NONE);
}

// A bitfield with a bit outside the parts the record can hold is corrupt:
// the reader records a bad value and still reads the parts it knows.
struct CorruptMaskCase
{
    const char* name;
    bool contents;  // read with ReadContents, else Read with PART_ALL
    int version;
    // The rows all include the focal distance, so there is one good part whose value must still
    // come through.
    unsigned int bits;
};

void PrintTo(const CorruptMaskCase& c, std::ostream* os) { *os << c.name; }

class CorruptMask : public ::testing::TestWithParam<CorruptMaskCase>
{
};

// The first four rows set bits above the twelve parts. The last three name real parts one version
// too early: the viewer at 45, primitives at 10 and the preferred field of view at 0.
const CorruptMaskCase kCorruptMasks[] = {
    {"bitAboveTheParts", false, 120, 0x1000u | VP::PART_FOCAL_DISTANCE},
    {"topBit", false, 120, 0x80000000u | VP::PART_FOCAL_DISTANCE},
    {"everyBit", false, 120, 0xFFFFF000u | VP::PART_FOCAL_DISTANCE},
    {"contentsAboveTheParts", true, 120, 0x2000u | VP::PART_FOCAL_DISTANCE},
    {"contentsViewerBeforeVersion46", true, 45, VP::PART_VIEWER | VP::PART_FOCAL_DISTANCE},
    {"contentsPrimitivesBeforeVersion11", true, 10, VP::PART_PRIMITIVES | VP::PART_FOCAL_DISTANCE},
    {"contentsFovBeforeVersion1", true, 0, VP::PART_PREFERRED_FOV | VP::PART_FOCAL_DISTANCE},
};

TEST_P(CorruptMask, IsABadValueAndTheKnownPartsAreRead)
{
    const CorruptMaskCase& c = GetParam();
    ZtUMemoryWriteStream out(c.version);
    out.WriteBitfield(c.bits);
    // One double is the whole body. A reader that took the stray bit for a real part would look
    // for data that is not there, or, with the viewer, use up this double before reaching the
    // focal distance.
    out.WriteFloat(2.5);

    VP read;
    ZtUMemoryReadStream in(out);
    if (c.contents)
        VP::ReadContents(&in, &read);
    else
        read.Read(&in, VP::PART_ALL);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_BAD_VALUE);
    EXPECT_EQ(read.GetParts(), static_cast<unsigned int>(VP::PART_FOCAL_DISTANCE));
    EXPECT_EQ(read.GetFocalDistance(), 2.5);
    EXPECT_EQ(in.GetPosition(), out.GetSize());

    // The same record without the stray bit reads cleanly.
    ZtUMemoryWriteStream clean(c.version);
    clean.WriteBitfield(VP::PART_FOCAL_DISTANCE);
    clean.WriteFloat(2.5);
    ZtUMemoryReadStream cleanIn(clean);
    VP cleanRead;
    if (c.contents)
        VP::ReadContents(&cleanIn, &cleanRead);
    else
        cleanRead.Read(&cleanIn, VP::PART_ALL);
    EXPECT_EQ(cleanIn.GetError(), ZtUStream::ERROR_NONE);
    // Apart from the error on the stream, the stray bit leaves no trace: both viewpoints are
    // equal.
    EXPECT_EQ(cleanRead, read);
}

INSTANTIATE_TEST_SUITE_P(Masks, CorruptMask, ::testing::ValuesIn(kCorruptMasks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryReadRules, TheTargetHoldsExactlyTheRecordsParts)
{
    // A target with every part; the record carries the tool only.
    VP target = MakeFullViewPoint();
    VP source;
    source.SetTool(ZtNvTool::TOOL_NAVIGATOR_FLY);
    ZtUMemoryWriteStream out(120);
    source.Write(&out, VP::PART_ALL);

    ZtUMemoryReadStream in(out);
    // Reading replaces the set of parts instead of adding to it, so a viewpoint that is used again
    // does not mix parts of two records.
    target.Read(&in, VP::PART_ALL);
    EXPECT_EQ(target.GetParts(), static_cast<unsigned int>(VP::PART_TOOL));
    EXPECT_EQ(target.GetTool(), ZtNvTool::TOOL_NAVIGATOR_FLY);
    // Fields of the dropped parts keep their values.
    EXPECT_EQ(target.GetFocalDistance(), 7.25);
    EXPECT_EQ(target.GetCamera(), MakeCamera());
}

TEST(BinaryReadRules, PrimitiveBitsAreKeptWhole)
{
    // Bits that name no kind, the top bit included, survive a round trip.
    for (const unsigned int bits : {0xFFFFFFFFu, 0x80000001u}) {
        VP source;
        // The cast forces in bits beyond the named kinds. They are kept, with no range check, so
        // data that uses further bits is not lost when it is read and saved again.
        source.SetPrimitives(static_cast<ZtLPrimitiveTypes::Enum>(bits));
        ZtUMemoryWriteStream out(120);
        source.Write(&out, VP::PART_ALL);
        VP read;
        ZtUMemoryReadStream in(out);
        read.Read(&in, VP::PART_ALL);
        EXPECT_EQ(static_cast<unsigned int>(read.GetPrimitives()), bits);
        EXPECT_EQ(read, source);
    }
}

TEST(BinaryReadRules, NullStreamsAndTargetsDoNothing)
{
    VP vp = MakeFullViewPoint();
    // The copy shows that none of the calls with a null argument changes the viewpoint.
    const VP before = vp;
    vp.Write(nullptr, VP::PART_ALL);
    vp.Read(nullptr, VP::PART_ALL);
    VP::WriteContents(nullptr, vp);
    VP::ReadContents(nullptr, &vp);
    // This stream holds a complete record, so in the read below the null target is the one thing
    // missing.
    ZtUMemoryWriteStream out(120);
    VP::WriteContents(&out, vp);
    ZtUMemoryReadStream in(out);
    VP::ReadContents(&in, nullptr);
    vp.EditCamera()->Read(nullptr);
    vp.EditViewer()->Read(nullptr);
    records::ExpectSameViewPoint(vp, before);
}

// ----------------------------------------------------------------------------
// Hostile data

// Every double of a held part is either the value written or the zero a
// short read yields, and every enumeration is in range.
void ExpectOnlyWrittenValuesOrZeros(const VP& read, const VP& source)
{
    // Bits are compared, not values: a NaN would differ from itself under ==, and -0.0 would
    // wrongly pass for 0.0.
    auto writtenOrZero = [](double value, double written) {
        return Bits(value) == Bits(written) || Bits(value) == Bits(0.0);
    };
    const unsigned int parts = read.GetParts();
    // A bitfield cut short must not invent parts that the source never held.
    EXPECT_EQ(parts & ~source.GetParts(), 0u);
    if (parts & VP::PART_CAMERA) {
        const ZtNvCamera& c = read.GetCamera();
        const ZtNvCamera& s = source.GetCamera();
        EXPECT_TRUE(c.GetProjection() == s.GetProjection() || c.GetProjection() == 0);
        EXPECT_TRUE(writtenOrZero(c.GetPosition().x, s.GetPosition().x));
        EXPECT_TRUE(writtenOrZero(c.GetPosition().z, s.GetPosition().z));
        EXPECT_TRUE(writtenOrZero(c.GetRotation().GetW(), s.GetRotation().GetW()));
        EXPECT_TRUE(writtenOrZero(c.GetFar(), s.GetFar()));
    }
    if (parts & VP::PART_VIEWER) {
        const ZtNvViewer& v = read.GetViewer();
        const ZtNvViewer& s = source.GetViewer();
        // The avatar is whole or empty. A string whose characters are cut off must not come back
        // as a shortened name.
        EXPECT_TRUE(v.GetAvatar() == s.GetAvatar() || v.GetAvatar().IsEmpty());
        EXPECT_TRUE(writtenOrZero(v.GetRadius(), s.GetRadius()));
        EXPECT_TRUE(writtenOrZero(v.GetTerminalVelocity(), s.GetTerminalVelocity()));
        EXPECT_TRUE(v.IsAutoCrouch() == s.IsAutoCrouch() || v.IsAutoCrouch() == 0);
    }
    if (parts & VP::PART_FOCAL_DISTANCE) {
        EXPECT_TRUE(writtenOrZero(read.GetFocalDistance(), source.GetFocalDistance()));
    }
    if (parts & VP::PART_TOOL) {
        EXPECT_TRUE(read.GetTool() == source.GetTool() || read.GetTool() == 0);
    }
    if (parts & VP::PART_LIGHTING) {
        EXPECT_TRUE(read.GetLighting() == source.GetLighting() || read.GetLighting() == 0);
    }
    if (parts & VP::PART_PRIMITIVES) {
        EXPECT_TRUE(read.GetPrimitives() == source.GetPrimitives() || read.GetPrimitives() == 0);
    }
}

TEST(BinaryHostileData, EveryTruncationReportsAShortReadAndYieldsNoGarbage)
{
    const VP source = MakeFullViewPoint();
    ZtUMemoryWriteStream out(120);
    VP::WriteContents(&out, source);
    const std::vector<unsigned char> bytes = BytesOf(out);

    // Stops one short of the full size, because the complete record reads without an error and
    // would fail the checks below.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly `length` bytes, so that a read past them would
        // be caught by the address sanitizer.
        std::vector<unsigned char> prefix(bytes.begin(), bytes.begin() + length);
        VP read;
        // At length 0 the vector's data() may be null, so this also covers a reader over an empty
        // buffer.
        ZtUMemoryReadStream in(prefix.data(), prefix.size(), 120);
        VP::ReadContents(&in, &read);
        EXPECT_EQ(in.GetError(), ZtUStream::ERROR_END_OF_DATA);
        // A value that does not fit uses up what is left. With 2 bytes, for instance, the 4-byte
        // bitfield fails and the position ends at 2, so later reads find nothing and cannot pick
        // up stray bytes.
        EXPECT_EQ(in.GetPosition(), length);
        ExpectOnlyWrittenValuesOrZeros(read, source);
    }
}

TEST(BinaryHostileData, CorruptedBytesNeverLeaveAToolOutOfRangeNorAStrayPartUnreported)
{
    const VP source = MakeFullViewPoint();
    // 55 and 119 store the tool as a paradigm, 120 stores its number, so both range checks see
    // corrupted input.
    const int versions[] = {55, 119, 120};
    for (int version : versions) {
        ZtUMemoryWriteStream out(version);
        VP::WriteContents(&out, source);
        const std::vector<unsigned char> bytes = BytesOf(out);
        const unsigned char patterns[] = {0xFF, 0x80, 0x00};
        for (size_t at = 0; at < bytes.size(); ++at) {
            for (unsigned char pattern : patterns) {
                // One byte is changed at a time in a fresh copy, so a failure points to a single
                // position and pattern.
                std::vector<unsigned char> corrupt = bytes;
                corrupt[at] = pattern;
                VP read;
                ZtUMemoryReadStream in(corrupt.data(), corrupt.size(), version);
                VP::ReadContents(&in, &read);
                // A corrupted avatar length can ask for far more than the data holds; the position
                // must still stay within the buffer.
                EXPECT_LE(in.GetPosition(), corrupt.size());
                EXPECT_EQ(read.GetParts() & ~0xFFFu, 0u);
                // The range holds whatever the stored number was, since a tool out of range is
                // replaced by 0. Lighting and render style are left out here because they keep bad
                // values as read.
                EXPECT_GE(static_cast<int>(read.GetTool()), 0);
                EXPECT_LE(static_cast<int>(read.GetTool()), 612);
                // A bitfield corrupted into naming a part no record holds
                // is reported.
                const unsigned int bits = corrupt[0] | (corrupt[1] << 8) | (corrupt[2] << 16) |
                                          (static_cast<unsigned int>(corrupt[3]) << 24);
                // With 0xFF at byte 1, the stored FF 0F 00 00 becomes FF FF 00 00, which is
                // 0xFFFF; the bits 0xF000 name no part, so an error is due.
                if (bits & ~0xFFFu) {
                    EXPECT_NE(in.GetError(), ZtUStream::ERROR_NONE) << "byte " << at;
                }
            }
        }
    }
}

TEST(BinaryHostileData, AnAvatarLengthBeyondTheDataIsAShortRead)
{
    // Follows the viewer layout of version 55 up to the avatar: radius, height, actual height and
    // eye height offset.
    ZtUMemoryWriteStream out(55);
    out.WriteFloat(0.3);
    out.WriteFloat(1.8);
    out.WriteFloat(1.8);
    out.WriteFloat(0.15);
    // A string's length is a 4-byte number like an enumeration, so WriteEnum can forge it.
    out.WriteEnum(0xFFFFFFF0u);  // a string length no data holds
    // Four more bytes follow, so the string finds some data but far less than it claims.
    out.WriteEnum(0);

    // Starts with values in its fields, so the checks below show that they were overwritten and
    // not merely left at a default.
    ZtNvViewer viewer = MakeViewer();
    ZtUMemoryReadStream in(out);
    viewer.Read(&in);
    EXPECT_EQ(in.GetError(), ZtUStream::ERROR_END_OF_DATA);
    EXPECT_TRUE(viewer.GetAvatar().IsEmpty());
    EXPECT_EQ(viewer.GetCameraMode(), ZtNvViewer::CAMERA_MODE_FIRST);
    // Fields after the failed string are set to zero rather than kept, so after an error the
    // viewer is a mixture of read values and zeros, and the caller has to check the stream.
    EXPECT_EQ(viewer.GetTerminalVelocity(), 0.0);
}

}  // namespace
