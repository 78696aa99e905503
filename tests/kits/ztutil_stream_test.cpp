// Binary streams: byte layout, bit-exact round trips, short data, files.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ztutil/ztutil.h"

#include "double_bits.h"

namespace {

using ztnav_test::Bits;
using ztnav_test::FromBits;

// Copies the bytes out, so the result no longer depends on the stream or its buffer and can be
// compared with a whole vector at once.
std::vector<unsigned char> Bytes(const ZtUMemoryWriteStream& s)
{
    return std::vector<unsigned char>(s.GetData(), s.GetData() + s.GetSize());
}

// The expected bytes are written by hand, not taken from a round trip, because a writer and a
// reader sharing the same layout mistake would still agree with each other.
TEST(ZtUStreamTest, ByteLayoutIsLittleEndianAndFixed)
{
    ZtUMemoryWriteStream out(7);
    out.WriteEnum(0x01020304u);
    out.WriteBitfield(0xA0B0C0D0u);
    out.WriteFloat(1.0);                 // 0x3FF0000000000000
    const double array[] = {-2.0, 0.5};  // 0xC000000000000000, 0x3FE0000000000000
    out.WriteFloatArray(array, 2);
    out.WriteBoolean(0);
    out.WriteBoolean(5);
    // A string is a four-byte length followed by its characters, with no terminator: "ab" takes 4
    // + 2 = 6 bytes and the empty string takes 4.
    out.WriteString(ZtUString("ab"));
    out.WriteString(ZtUString());

    const std::vector<unsigned char> expected = {
        0x04, 0x03, 0x02, 0x01,                          // enum
        0xD0, 0xC0, 0xB0, 0xA0,                          // bitfield
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // 0.5 (no count before)
        0x00,                                            // false
        0x01,                                            // any non-zero is 1
        0x02, 0x00, 0x00, 0x00, 'a',  'b',               // "ab"
        0x00, 0x00, 0x00, 0x00,                          // ""
    };
    EXPECT_EQ(expected, Bytes(out));
    EXPECT_EQ(ZtUStream::ERROR_NONE, out.GetError());

    // The same bytes read back by a stream that never saw the writer.
    ZtUMemoryReadStream in(expected.data(), expected.size(), 7);
    EXPECT_EQ(0x01020304u, in.ReadEnum());
    EXPECT_EQ(0xA0B0C0D0u, in.ReadBitfield());
    EXPECT_EQ(1.0, in.ReadFloat());
    // The nines are neither of the expected values, so an element the read leaves untouched shows
    // up.
    double back[2] = {9, 9};
    in.ReadFloatArray(back, 2);
    EXPECT_EQ(-2.0, back[0]);
    EXPECT_EQ(0.5, back[1]);
    EXPECT_EQ(0, in.ReadBoolean());
    EXPECT_EQ(1, in.ReadBoolean());
    // Starting from "junk" shows that the read replaces the text. The second read into the same
    // string shows that a zero length clears "ab" instead of leaving it.
    ZtUString text("junk");
    in.ReadString(&text);
    EXPECT_STREQ("ab", text.GetString());
    in.ReadString(&text);
    EXPECT_STREQ("", text.GetString());
    EXPECT_EQ(1, in.IsAtEnd());
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
}

TEST(ZtUStreamTest, VersionsAreThoseGivenAtConstruction)
{
    ZtUMemoryWriteStream out(55);
    EXPECT_EQ(55, out.GetFormatVersion());
    // A reader made from a write stream is given no version of its own and must take over the
    // writer's 55.
    ZtUMemoryReadStream copy(out);
    EXPECT_EQ(55, copy.GetCurrentReadVersion());
    // Null data with size 0 is a legal empty stream, and the version is still kept.
    ZtUMemoryReadStream in(nullptr, 0, 119);
    EXPECT_EQ(119, in.GetCurrentReadVersion());
    EXPECT_EQ(119, in.GetFormatVersion());
}

// Compares bit patterns instead of values: a NaN is unequal even to itself, and -0 equals +0, so a
// plain comparison would fail on the first and miss a lost sign on the second.
TEST(ZtUStreamTest, FloatsRoundTripBitExact)
{
    const std::uint64_t patterns[] = {
        0x0000000000000000ull,  // +0
        0x8000000000000000ull,  // -0
        0x0000000000000001ull,  // smallest denormal
        0x800FFFFFFFFFFFFFull,  // largest negative denormal
        0x7FEFFFFFFFFFFFFFull,  // largest finite
        0x7FF0000000000000ull,  // +inf
        0xFFF0000000000000ull,  // -inf
        0x7FF8000000000000ull,  // quiet NaN
        0x7FF8000000000123ull,  // quiet NaN with payload
        0xFFF80000DEADBEEFull,  // negative NaN with payload
        0x3FB999999999999Aull,  // 0.1
    };
    ZtUMemoryWriteStream out(1);
    for (std::uint64_t p : patterns) out.WriteFloat(FromBits(p));
    // The same patterns go through the array call as well, since single values and arrays have
    // separate entry points that must both keep every bit.
    std::vector<double> array;
    for (std::uint64_t p : patterns) array.push_back(FromBits(p));
    out.WriteFloatArray(array.data(), static_cast<long>(array.size()));

    ZtUMemoryReadStream in(out);
    for (std::uint64_t p : patterns) EXPECT_EQ(p, Bits(in.ReadFloat()));
    std::vector<double> back(array.size(), 7.0);
    in.ReadFloatArray(back.data(), static_cast<long>(back.size()));
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(patterns[i], Bits(back[i])) << i;
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
}

TEST(ZtUStreamTest, IntegersAndStringsRoundTrip)
{
    // The values sit on both sides of the sign bit (0x7FFFFFFF, 0x80000000), where a detour
    // through a signed type would show.
    const unsigned int values[] = {0u, 1u, 612u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    // An embedded null and bytes above 0x7F: the string must travel by its length, here 5, and not
    // stop at the null after 'x'.
    const char raw[] = {'x', '\0', '\xFF', '\x80', 'y'};
    const ZtUString strings[] = {ZtUString(), ZtUString("avatar"), ZtUString(raw, sizeof raw),
                                 ZtUString(std::string(10000, 'q').c_str())};

    ZtUMemoryWriteStream out(3);
    for (unsigned int v : values) {
        out.WriteEnum(v);
        // The complement makes neighbouring fields differ, so reading them in the wrong order or
        // at a wrong offset cannot pass by chance.
        out.WriteBitfield(~v);
    }
    for (const ZtUString& s : strings) out.WriteString(s);

    ZtUMemoryReadStream in(out);
    for (unsigned int v : values) {
        EXPECT_EQ(v, in.ReadEnum());
        EXPECT_EQ(~v, in.ReadBitfield());
    }
    for (const ZtUString& s : strings) {
        ZtUString back;
        in.ReadString(&back);
        // Length and operator== are used because a C string comparison would stop at the embedded
        // null.
        EXPECT_EQ(s.GetLength(), back.GetLength());
        EXPECT_TRUE(s == back);
    }
    EXPECT_EQ(1, in.IsAtEnd());
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
}

// A record of every kind of value, cut at every length: each prefix reads
// without trouble, the values wholly inside it come back, the value that is
// cut and everything after it read as zero, and the error is set.
TEST(ZtUStreamTest, EveryTruncationReadsZerosAndSetsTheError)
{
    const double array[3] = {1.5, -2.5, 3.5};
    ZtUMemoryWriteStream out(46);
    out.WriteEnum(3);               // bytes  0..3
    out.WriteFloat(0.25);           //        4..11
    out.WriteFloatArray(array, 3);  //       12..35
    out.WriteBoolean(1);            //       36
    out.WriteBitfield(0xFFF);       //       37..40
    out.WriteString("hello");       //       41..49
    out.WriteEnum(7);               //       50..53
    const std::vector<unsigned char> full = Bytes(out);
    ASSERT_EQ(54u, full.size());

    // The full length is left out on purpose: the longest prefix is 53 bytes, so the last enum is
    // cut in every pass and the error is always expected.
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        // The buffer behind the pointer still holds the whole record, so a reader ignoring the
        // given length would return real values where zeros are expected.
        ZtUMemoryReadStream in(full.data(), length, 46);
        const unsigned int e1 = in.ReadEnum();
        const double f = in.ReadFloat();
        double a[3] = {9, 9, 9};
        in.ReadFloatArray(a, 3);
        const int b = in.ReadBoolean();
        const unsigned int bits = in.ReadBitfield();
        ZtUString s("junk");
        in.ReadString(&s);
        const unsigned int e2 = in.ReadEnum();

        EXPECT_EQ(ZtUStream::ERROR_END_OF_DATA, in.GetError());
        EXPECT_EQ(length >= 4 ? 3u : 0u, e1);
        EXPECT_EQ(length >= 12 ? 0.25 : 0.0, f);
        // An array comes back whole or as zeros. With length 20 the first element (bytes 12..19)
        // is complete, yet all three must read 0.0, because the array ends at byte 36.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(length >= 36 ? array[i] : 0.0, a[i]);
        EXPECT_EQ(length >= 37 ? 1 : 0, b);
        EXPECT_EQ(length >= 41 ? 0xFFFu : 0u, bits);
        // The same holds for strings: with length 47 the prefix and "he" are present, but the
        // result is empty, not a partial text.
        EXPECT_STREQ(length >= 50 ? "hello" : "", s.GetString());
        EXPECT_EQ(0u, e2);
        EXPECT_EQ(1, in.IsAtEnd());
        // A cut value uses up what is left. With length 6 the enum takes 4 bytes, the float finds
        // only 2, and the position ends at 6.
        EXPECT_EQ(length, in.GetPosition());  // never beyond the data
    }
}

TEST(ZtUStreamTest, FirstErrorIsKeptUntilCleared)
{
    ZtUMemoryReadStream in(nullptr, 0, 1);
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    // Setting ERROR_NONE on a stream without an error must not count as a first error.
    in.SetError(ZtUStream::ERROR_NONE);
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    in.SetError(16);
    EXPECT_EQ(ZtUStream::ERROR_ENUM_RANGE, in.GetError());
    in.ReadEnum();  // a short read after it does not hide it
    EXPECT_EQ(16, in.GetError());
    in.ClearError();
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    // After clearing, the next failure is recorded again, so clearing does not switch off error
    // tracking.
    in.ReadFloat();
    EXPECT_EQ(ZtUStream::ERROR_END_OF_DATA, in.GetError());
}

TEST(ZtUStreamTest, BadValuesAreReportedAndTheLayoutKept)
{
    {
        // The writer stores only 0 or 1 for a boolean. Any other byte still reads as 1 and takes
        // one byte, but is reported as a bad value.
        const unsigned char data[] = {0x02, 0x00, 0xFF};
        ZtUMemoryReadStream in(data, sizeof data, 1);
        EXPECT_EQ(1, in.ReadBoolean());
        EXPECT_EQ(ZtUStream::ERROR_BAD_VALUE, in.GetError());
        EXPECT_EQ(0, in.ReadBoolean());
        EXPECT_EQ(1, in.ReadBoolean());
    }
    {
        // A null array with a positive count still takes its room.
        ZtUMemoryWriteStream out(1);
        out.WriteFloatArray(nullptr, 2);
        // A negative count writes nothing, which the size below confirms: 2 * 8 bytes for the null
        // array plus 4 for the enum make 20.
        out.WriteFloatArray(nullptr, -4);
        out.WriteEnum(5);
        EXPECT_EQ(ZtUStream::ERROR_BAD_VALUE, out.GetError());
        ASSERT_EQ(20u, out.GetSize());
        ZtUMemoryReadStream in(out);
        double a[2] = {1, 1};
        in.ReadFloatArray(a, 2);
        EXPECT_EQ(0.0, a[0]);
        EXPECT_EQ(0.0, a[1]);
        EXPECT_EQ(5u, in.ReadEnum());
    }
    {
        // Null destinations consume and discard.
        ZtUMemoryWriteStream out(1);
        // The temporary vector lives until the end of this statement, so its data stays valid
        // during the call.
        out.WriteFloatArray(std::vector<double>(3, 2.0).data(), 3);
        out.WriteString("skip me");
        out.WriteEnum(9);
        ZtUMemoryReadStream in(out);
        // The skipped values must still advance the stream, 24 bytes here and 4 + 7 for the
        // string, or the enum after them would not read as 9.
        in.ReadFloatArray(nullptr, 3);
        in.ReadString(nullptr);
        EXPECT_EQ(9u, in.ReadEnum());
        EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    }
}

// Length prefix claiming far more than the data holds.
std::vector<unsigned char> HugeStringRecord()
{
    // The length is 0xFFFFFFF0, about 4.29 billion, with only seven bytes behind it. The last four
    // would read as enum 1 if a reader stopped after the letters and carried on.
    return {0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 0x01, 0x00, 0x00, 0x00};
}

TEST(ZtUStreamTest, CorruptedStringLengthDoesNotOverreadOrAllocate)
{
    const std::vector<unsigned char> data = HugeStringRecord();
    ZtUMemoryReadStream in(data.data(), data.size(), 1);
    ZtUString s("junk");
    in.ReadString(&s);
    EXPECT_STREQ("", s.GetString());
    EXPECT_EQ(ZtUStream::ERROR_END_OF_DATA, in.GetError());
    EXPECT_EQ(1, in.IsAtEnd());
    // Zero and not 1: the failed string has consumed the rest, so its tail is not taken for a new
    // value.
    EXPECT_EQ(0u, in.ReadEnum());
}

TEST(ZtUStreamTest, CorruptedStringLengthFromAPipe)
{
    // A pipe cannot tell its size: the string is read as the bytes arrive.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const std::vector<unsigned char> data = HugeStringRecord();
    ASSERT_EQ(static_cast<ssize_t>(data.size()), write(fds[1], data.data(), data.size()));
    // The write end must be closed before reading. While it is open the reader would wait for more
    // bytes instead of meeting the end of the data.
    close(fds[1]);
    // From here the FILE owns the read end, so the fclose at the end closes the descriptor too,
    // and it must not be closed separately.
    std::FILE* file = fdopen(fds[0], "rb");
    ASSERT_NE(nullptr, file);
    {
        ZtUFileReadStream in(file, 1);
        ZtUString s("junk");
        in.ReadString(&s);
        EXPECT_STREQ("", s.GetString());
        EXPECT_EQ(ZtUStream::ERROR_END_OF_DATA, in.GetError());
        EXPECT_EQ(0u, in.ReadEnum());
    }
    std::fclose(file);
}

// Gives each test a file path and removes the file afterwards. The process id in the name keeps
// test processes running at the same time from sharing a file.
class ZtUFileStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = ::testing::TempDir() + "ztutil_stream_test_" + std::to_string(getpid()) + ".bin";
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

TEST_F(ZtUFileStreamTest, RoundTripThroughAFile)
{
    // Negative zero and a denormal (1e-310) are included, which is why the values are compared by
    // their bits further down.
    const double pos[3] = {1.0, -0.0, 1e-310};
    {
        ZtUFileWriteStream out(path.c_str(), 120);
        ASSERT_EQ(1, out.IsOpen());
        out.WriteEnum(603);
        out.WriteFloatArray(pos, 3);
        out.WriteString("figure");
        out.WriteBoolean(1);
        // Closing explicitly lets the test see whether the data reached the file. The block then
        // ends the writer before the file is opened for reading.
        EXPECT_EQ(1, out.Close());
        EXPECT_EQ(ZtUStream::ERROR_NONE, out.GetError());
    }
    ZtUFileReadStream in(path.c_str(), 120);
    ASSERT_EQ(1, in.IsOpen());
    EXPECT_EQ(120, in.GetCurrentReadVersion());
    EXPECT_EQ(603u, in.ReadEnum());
    double back[3];
    in.ReadFloatArray(back, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(pos[i]), Bits(back[i]));
    ZtUString s;
    in.ReadString(&s);
    EXPECT_STREQ("figure", s.GetString());
    EXPECT_EQ(1, in.ReadBoolean());
    EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    EXPECT_EQ(1, in.IsAtEnd());
    EXPECT_EQ(0u, in.ReadBitfield());
    EXPECT_EQ(ZtUStream::ERROR_END_OF_DATA, in.GetError());
}

TEST_F(ZtUFileStreamTest, CallerOwnedFileIsUsedAndLeftOpen)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    {
        ZtUFileWriteStream out(file, 2);
        out.WriteFloat(2.5);
    }
    // The rewind is also needed between writing and reading: C requires a repositioning call when
    // an update stream changes direction.
    std::rewind(file);  // still open: the stream did not close it
    {
        ZtUFileReadStream in(file, 2);
        EXPECT_EQ(2.5, in.ReadFloat());
        EXPECT_EQ(ZtUStream::ERROR_NONE, in.GetError());
    }
    EXPECT_EQ(0, std::fclose(file));
}

TEST_F(ZtUFileStreamTest, OpenFailureIsReported)
{
    // The directories in this path do not exist, so opening fails for writing as well as for
    // reading, as creating a file does not create its directories.
    const std::string missing = path + ".d/none/x.bin";
    ZtUFileReadStream in(missing.c_str(), 1);
    EXPECT_EQ(0, in.IsOpen());
    EXPECT_EQ(ZtUStream::ERROR_IO, in.GetError());
    EXPECT_EQ(0u, in.ReadEnum());
    ZtUString s("junk");
    in.ReadString(&s);
    EXPECT_STREQ("", s.GetString());

    ZtUFileWriteStream out(missing.c_str(), 1);
    EXPECT_EQ(0, out.IsOpen());
    EXPECT_EQ(ZtUStream::ERROR_IO, out.GetError());
    out.WriteEnum(1);  // does nothing, does not crash

    // The cast selects the FILE constructor, since a bare nullptr would fit the path constructor
    // too.
    ZtUFileReadStream nullFile(static_cast<std::FILE*>(nullptr), 1);
    EXPECT_EQ(ZtUStream::ERROR_IO, nullFile.GetError());
}

}  // namespace
