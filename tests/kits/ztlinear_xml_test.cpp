// XML transfer of points, unit vectors and rotations: the form written, the
// round trip, and reading of partial or missing values.
#include <string>

#include <gtest/gtest.h>

#include "ztlinear/ztlinear.h"
#include "ztutil/ztutil.h"

namespace {

// The length is passed along with the pointer, so the copy doesn't depend on a terminator. A
// failed save is reported, but the function still returns whatever text holds.
std::string Save(const ZtUXMLDOMStream& stream)
{
    ZtUString text;
    EXPECT_TRUE(stream.SaveToString(&text));
    return std::string(text.GetString(), text.GetLength());
}

// A reading stream over a document whose root is "ztnav".
void Load(ZtUXMLDOMStream* in, const std::string& body)
{
    std::string text = "<ztnav version=\"100\">" + body + "</ztnav>";
    // A failed ASSERT returns from Load only, so the calling test goes on with a stream that holds
    // no usable document.
    ASSERT_TRUE(in->LoadFromString(text.data(), text.size())) << text;
}

TEST(ZtLXmlTest, WritesTheValuesInTheirElements)
{
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    ZtLPos3f pos(1.5, -2, 0.25);
    ZtLRotation3f rot(0, 0.6, 0, 0.8);
    // Construction already scales this to length 1: (0, 0, 3) becomes (0, 0, 1), which is why z is
    // read back as 1.0 at the end.
    ZtLUnitVec3f up(0, 0, 3);
    ASSERT_TRUE(out.BeginElement(L"camera", 0));
    EXPECT_TRUE(out.BeginElement(L"position", 0));
    EXPECT_TRUE(pos.SerialiseXML(&out));
    out.EndElement(L"position");
    // A rotation opens its own "rotation" child, while a position writes x, y and z into whatever
    // element is open. That is why only the position is wrapped by hand.
    EXPECT_TRUE(rot.SerialiseXML(&out));
    out.EndElement(L"camera");
    out.BeginElement(L"up", 1);
    EXPECT_TRUE(up.SerialiseXML(&out));
    out.EndElement(L"up");

    // Read back with a plain reader of the same document: every value sits in
    // the element named above.
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    std::string text = Save(out);
    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
    double x = 0, y = 0, z = 0, w = 0;
    ASSERT_TRUE(in.BeginElement(L"camera", 0));
    ASSERT_TRUE(in.BeginElement(L"position", 0));
    EXPECT_TRUE(in.SerialiseDouble(L"x", &x, 0.0));
    EXPECT_TRUE(in.SerialiseDouble(L"y", &y, 0.0));
    EXPECT_TRUE(in.SerialiseDouble(L"z", &z, 0.0));
    EXPECT_EQ(1.5, x);
    EXPECT_EQ(-2.0, y);
    EXPECT_EQ(0.25, z);
    in.EndElement(L"position");
    ASSERT_TRUE(in.BeginElement(L"rotation", 0));
    // Zeros are expected for x and z, so the last argument is 9.0 here: a result taken from it
    // instead of from the document would fail the checks below.
    EXPECT_TRUE(in.SerialiseDouble(L"x", &x, 9.0));
    EXPECT_TRUE(in.SerialiseDouble(L"y", &y, 9.0));
    EXPECT_TRUE(in.SerialiseDouble(L"z", &z, 9.0));
    EXPECT_TRUE(in.SerialiseDouble(L"w", &w, 9.0));
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.6, y);
    EXPECT_EQ(0.0, z);
    EXPECT_EQ(0.8, w);
    in.EndElement(L"rotation");
    in.EndElement(L"camera");
    ASSERT_TRUE(in.BeginElement(L"up", 1));
    EXPECT_TRUE(in.SerialiseDouble(L"z", &z, 0.0));
    EXPECT_EQ(1.0, z);
}

TEST(ZtLXmlTest, RoundTripIsExact)
{
    // These values show up lost digits: 0.1 has no exact binary form and -1e-300 would vanish in a
    // short fixed-point text. The comparisons at the end allow no tolerance.
    const ZtLPos3f pos(0.1, -1e-300, 12345.678);
    const ZtLRotation3f rot(ZtLVec3f(1, 2, 3), 0.7);
    const ZtLUnitVec3f up(0.3, 0.4, -0.5);
    ZtUXMLDOMStream out(ZtUXMLDOMStream::MODE_WRITE);
    // SerialiseXML both reads and writes through the object it is called on, so copies are passed
    // and the const originals stay as the reference.
    ZtLPos3f p = pos;
    ZtLRotation3f r = rot;
    ZtLUnitVec3f u = up;
    out.BeginElement(L"v", 0);
    // Both values can share "v" although both have x, y and z, because the rotation's go into its
    // child element.
    EXPECT_TRUE(p.SerialiseXML(&out));
    EXPECT_TRUE(r.SerialiseXML(&out));
    out.EndElement(L"v");
    out.BeginElement(L"u", 0);
    EXPECT_TRUE(u.SerialiseXML(&out));
    out.EndElement(L"u");

    std::string text = Save(out);
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    ASSERT_TRUE(in.LoadFromString(text.data(), text.size()));
    ZtLPos3f p2;
    ZtLRotation3f r2;
    ZtLUnitVec3f u2;
    in.BeginElement(L"v", 0);
    EXPECT_TRUE(p2.SerialiseXML(&in));
    EXPECT_TRUE(r2.SerialiseXML(&in));
    in.EndElement(L"v");
    in.BeginElement(L"u", 0);
    EXPECT_TRUE(u2.SerialiseXML(&in));
    in.EndElement(L"u");
    EXPECT_EQ(pos, p2);
    EXPECT_EQ(rot, r2);
    // The vector was normalised when built and is normalised again when read, so this also needs
    // the second pass to leave the components exactly as they were.
    EXPECT_EQ(up.GetVec(), u2.GetVec());
}

TEST(ZtLXmlTest, AbsentValuesKeepTheCurrentValue)
{
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, "<p y=\"5\"/><q><rotation x=\"0\" w=\"-1\"/></q><r/>");

    ZtLPos3f pos(1, 2, 3);
    in.BeginElement(L"p", 0);
    // The result is false because x and z are absent, yet the y that is present is still taken:
    // (1, 2, 3) becomes (1, 5, 3).
    EXPECT_FALSE(pos.SerialiseXML(&in));
    in.EndElement(L"p");
    EXPECT_EQ(ZtLPos3f(1, 5, 3), pos);

    ZtLRotation3f rot(0.5, 0.5, 0.5, 0.5);
    in.BeginElement(L"q", 0);
    EXPECT_FALSE(rot.SerialiseXML(&in));  // y and z are missing
    in.EndElement(L"q");
    // x and w come from the document, y and z stay at 0.5.
    EXPECT_EQ(ZtLRotation3f(0, 0.5, 0.5, -1), rot);

    // No "rotation" child at all: unchanged, false, and the stream is back at
    // the element that was open.
    ZtLRotation3f keep(0, 0.6, 0, 0.8);
    ASSERT_TRUE(in.BeginElement(L"r", 0));
    EXPECT_FALSE(keep.SerialiseXML(&in));
    EXPECT_EQ(ZtLRotation3f(0, 0.6, 0, 0.8), keep);
    ZtLPos3f afterwards(7, 7, 7);
    EXPECT_FALSE(afterwards.SerialiseXML(&in));  // reads "r" itself, which has no x
    in.EndElement(L"r");
    EXPECT_EQ(ZtLPos3f(7, 7, 7), afterwards);

    // A null stream is reported as a failure.
    EXPECT_FALSE(pos.SerialiseXML(nullptr));
}

TEST(ZtLXmlTest, UnitVectorIsNormalisedWhenRead)
{
    ZtUXMLDOMStream in(ZtUXMLDOMStream::MODE_READ);
    Load(&in, "<a x=\"0\" y=\"2\" z=\"0\"/><b x=\"0\" y=\"0\" z=\"0\"/><c z=\"4\"/>");
    ZtLUnitVec3f u(1, 0, 0);
    in.BeginElement(L"a", 0);
    EXPECT_TRUE(u.SerialiseXML(&in));
    in.EndElement(L"a");
    EXPECT_EQ(ZtLVec3f(0, 1, 0), u.GetVec());
    in.BeginElement(L"b", 0);
    // A zero vector has no direction to scale to, so it is kept as zero. The read still succeeds,
    // since all three values are present.
    EXPECT_TRUE(u.SerialiseXML(&in));
    in.EndElement(L"b");
    EXPECT_TRUE(u.IsZero());
    // Only z given: the current (1, 0, 0) supplies x and y, then (1, 0, 4) is
    // normalised.
    ZtLUnitVec3f v(1, 0, 0);
    in.BeginElement(L"c", 0);
    EXPECT_FALSE(v.SerialiseXML(&in));
    in.EndElement(L"c");
    // The constructor normalises as the read does: (1, 0, 4) has length about 4.123, giving
    // roughly (0.243, 0, 0.970). False is returned although the vector has changed.
    EXPECT_EQ(ZtLUnitVec3f(1, 0, 4).GetVec(), v.GetVec());
}

}  // namespace
