/*
 * Turns values into little-endian bytes and back, over memory or a C file. The typed writes encode
 * into a small local buffer and pass it through Put to the virtual WriteBytes; the typed reads
 * fill such a buffer through Get, or call ReadBytes directly for string contents, and then decode
 * it. Concrete streams supply only the byte transfer and, for reading, the count of bytes left.
 * Both sides share the first-error record of the base class, so the order in which errors are set
 * decides which one the caller sees. Values must be read in the order they were written, since the
 * data carries no tags.
 */
#include "ztutil/ZtUStream.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "ztutil/ZtUError.h"

namespace {

// Shifts take the value apart, so the host's byte order plays no part: 0x01020304 becomes 04 03 02
// 01.
void EncodeU32(std::uint32_t v, unsigned char* b)
{
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

// Each byte is widened before its shift; as a plain int, a top byte of 128 or more would overflow
// when shifted by 24.
std::uint32_t DecodeU32(const unsigned char* b)
{
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void EncodeF64(double d, unsigned char* b)
{
    std::uint64_t v;
    // Copies the bit pattern without converting the number: 1.0 is 0x3FF0000000000000, stored as
    // six zero bytes, then F0 and 3F.
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

double DecodeF64(const unsigned char* b)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// Size of the chunks in which strings and float arrays are moved.
constexpr size_t kChunk = 4096;

// Reports memory exhausted inside a stream operation, which then records
// ERROR_BAD_VALUE.
void PostOutOfMemory(const char* operation)
{
    ZtUError::Post(ZtUSysError::SEVERITY_ERROR, nullptr, "stream: out of memory %s", operation);
}

}  // namespace

// ---------------------------------------------------------------------------
// ZtUStream

ZtUStream::~ZtUStream() = default;

void ZtUStream::SetError(ErrorId id) { SetError(static_cast<int>(id)); }

void ZtUStream::SetError(int id)
{
    if (error_ == ERROR_NONE) error_ = id;
}

// ---------------------------------------------------------------------------
// ZtUWriteStream

ZtUWriteStream::~ZtUWriteStream() = default;

void ZtUWriteStream::Put(const unsigned char* bytes, size_t size)
{
    // An empty string thus writes only its length field, and WriteBytes never sees a size of 0
    // from here.
    if (size) WriteBytes(bytes, size);
}

void ZtUWriteStream::WriteEnum(unsigned int value)
{
    unsigned char b[4];
    EncodeU32(static_cast<std::uint32_t>(value), b);
    Put(b, sizeof b);
}

void ZtUWriteStream::WriteBitfield(unsigned int value)
{
    unsigned char b[4];
    EncodeU32(static_cast<std::uint32_t>(value), b);
    Put(b, sizeof b);
}

void ZtUWriteStream::WriteFloat(double value)
{
    unsigned char b[8];
    EncodeF64(value, b);
    Put(b, sizeof b);
}

void ZtUWriteStream::WriteFloatArray(const double* values, long count)
{
    if (count <= 0) return;
    if (!values) SetError(ERROR_BAD_VALUE);
    unsigned char b[kChunk];
    // 512 floats fit a chunk, so an array of 1000 goes out as 512 and then 488.
    const size_t perChunk = kChunk / 8;
    size_t left = static_cast<size_t>(count);
    size_t index = 0;
    while (left) {
        const size_t n = left < perChunk ? left : perChunk;
        for (size_t i = 0; i < n; ++i) EncodeF64(values ? values[index + i] : 0.0, b + 8 * i);
        Put(b, 8 * n);
        index += n;
        left -= n;
    }
}

void ZtUWriteStream::WriteBoolean(int value)
{
    const unsigned char b = value ? 1 : 0;
    Put(&b, 1);
}

void ZtUWriteStream::WriteString(ZtUString text)
{
    size_t length = text.GetLength();
    // Cut before encoding, so that the length field and the number of bytes that follow agree.
    if (length > std::numeric_limits<std::uint32_t>::max())
        length = std::numeric_limits<std::uint32_t>::max();
    unsigned char b[4];
    EncodeU32(static_cast<std::uint32_t>(length), b);
    Put(b, sizeof b);
    Put(reinterpret_cast<const unsigned char*>(text.GetString()), length);
}

// ---------------------------------------------------------------------------
// ZtUReadStream

ZtUReadStream::~ZtUReadStream() = default;

int ZtUReadStream::Get(unsigned char* bytes, size_t size)
{
    const size_t got = ReadBytes(bytes, size);
    if (got == size) return 1;
    // Clears the bytes that did arrive too, so a number is never decoded from a mix of data and
    // leftovers. The error is set after ReadBytes has run, so an ERROR_IO recorded there stays the
    // first error.
    std::memset(bytes, 0, size);
    SetError(ERROR_END_OF_DATA);
    return 0;
}

// An unknown count (-1) reads as not at the end; only a later short read then reveals it.
int ZtUReadStream::IsAtEnd() { return Remaining() == 0 ? 1 : 0; }

unsigned int ZtUReadStream::ReadEnum()
{
    unsigned char b[4];
    Get(b, sizeof b);
    return static_cast<unsigned int>(DecodeU32(b));
}

unsigned int ZtUReadStream::ReadBitfield()
{
    unsigned char b[4];
    Get(b, sizeof b);
    return static_cast<unsigned int>(DecodeU32(b));
}

double ZtUReadStream::ReadFloat()
{
    unsigned char b[8];
    Get(b, sizeof b);
    return DecodeF64(b);
}

void ZtUReadStream::ReadFloatArray(double* values, long count)
{
    if (count <= 0) return;
    unsigned char b[kChunk];
    const size_t perChunk = kChunk / 8;
    size_t left = static_cast<size_t>(count);
    size_t index = 0;
    // Drops to 0 at the first short chunk; from then on the source is not asked again and the loop
    // only fills in zeros.
    int ok = 1;
    while (left) {
        const size_t n = left < perChunk ? left : perChunk;
        if (ok) {
            // A short chunk zero-fills all of it, so no partly read value
            // survives; the rest of the array is zero as well.
            ok = Get(b, 8 * n);
        } else {
            std::memset(b, 0, 8 * n);
        }
        if (values)
            for (size_t i = 0; i < n; ++i) values[index + i] = DecodeF64(b + 8 * i);
        index += n;
        left -= n;
    }
}

int ZtUReadStream::ReadBoolean()
{
    unsigned char b = 0;
    Get(&b, 1);
    // A short read leaves b at 0, so it does not trip this check.
    if (b > 1) SetError(ERROR_BAD_VALUE);
    return b ? 1 : 0;
}

void ZtUReadStream::ReadString(ZtUString* text)
{
    unsigned char b[4];
    // Cleared before anything is read, so each early return below leaves the text empty.
    if (text) text->Clear();
    if (!Get(b, sizeof b)) return;
    const std::uint32_t length = DecodeU32(b);
    const long long remaining = Remaining();
    // With a length of 100 and 10 bytes left, those 10 are drained and nothing is allocated. A
    // source that cannot tell its size skips this test and is caught by the short-read check in
    // the loop below.
    if (remaining >= 0 && static_cast<unsigned long long>(remaining) < length) {
        // Fewer bytes than announced: consume the rest, yield "".
        unsigned char sink[kChunk];
        // Stops at the first chunk that is not full, which marks the end of the data.
        while (ReadBytes(sink, sizeof sink) == sizeof sink) {
        }
        SetError(ERROR_END_OF_DATA);
        return;
    }
    // Move the bytes in chunks, so that memory grows only with data that
    // actually arrives (a source of unknown size may end early). When
    // memory runs out the rest of the string is still consumed, so that the
    // reads after it stay in step; the text stays empty and the value is
    // bad.
    std::string bytes;
    bool keep = text != nullptr;
    // Only turns off the storing of bytes; the loop below keeps reading to the end of the string.
    auto refuse = [&] {
        keep = false;
        PostOutOfMemory("reading a string");
    };
    // Reserving is limited to a known size because only then has the length been checked against
    // bytes that exist.
    if (keep && remaining >= 0) {
        try {
            bytes.reserve(length);
        } catch (const std::exception&) {
            refuse();
        }
    }
    unsigned char chunk[kChunk];
    size_t left = length;
    while (left) {
        const size_t n = left < kChunk ? left : kChunk;
        const size_t got = ReadBytes(chunk, n);
        if (keep) {
            try {
                bytes.append(reinterpret_cast<const char*>(chunk), got);
            } catch (const std::exception&) {
                refuse();
            }
        }
        // Whatever was gathered so far is dropped with the local buffer, so a partial string never
        // reaches the caller.
        if (got < n) {
            SetError(ERROR_END_OF_DATA);
            return;
        }
        left -= n;
    }
    if (!text) return;
    if (keep) {
        // The string kit leaves the text empty, as cleared above, when it
        // cannot take the bytes (and posts that itself).
        text->Assign(bytes.data(), bytes.size());
        // Assign's outcome is judged by the resulting length: a text that stayed empty differs
        // from any non-empty input.
        keep = text->GetLength() == bytes.size();
    }
    if (!keep) SetError(ERROR_BAD_VALUE);
}

// ---------------------------------------------------------------------------
// Memory streams

ZtUMemoryWriteStream::ZtUMemoryWriteStream(int version)
    : ZtUWriteStream(version)
{
}

ZtUMemoryWriteStream::~ZtUMemoryWriteStream() = default;

int ZtUMemoryWriteStream::WriteBytes(const unsigned char* bytes, size_t size)
{
    try {
        // A failed growth leaves the earlier bytes as they were, and the stream still accepts
        // later writes.
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    } catch (const std::exception&) {
        // The bytes are dropped: the data is incomplete from here on.
        SetError(ERROR_BAD_VALUE);
        PostOutOfMemory("writing to memory");
        return 0;
    }
    return 1;
}

ZtUMemoryReadStream::ZtUMemoryReadStream(const void* data, size_t size, int version)
    : ZtUReadStream(version),
      data_(static_cast<const unsigned char*>(data)),
      size_(data ? size : 0),
      position_(0)
{
}

// Borrows the buffer of the source, so a write to the source, its Reset or its destruction ends
// the use of this stream.
ZtUMemoryReadStream::ZtUMemoryReadStream(const ZtUMemoryWriteStream& source)
    : ZtUMemoryReadStream(source.GetData(), source.GetSize(), source.GetFormatVersion())
{
}

ZtUMemoryReadStream::~ZtUMemoryReadStream() = default;

size_t ZtUMemoryReadStream::ReadBytes(unsigned char* bytes, size_t size)
{
    // position_ never passes size_, so this cannot wrap. With size 10 and position 8, a request
    // for 4 bytes yields 2.
    const size_t left = size_ - position_;
    const size_t n = size < left ? size : left;
    if (n) std::memcpy(bytes, data_ + position_, n);
    position_ += n;
    return n;
}

long long ZtUMemoryReadStream::Remaining() { return static_cast<long long>(size_ - position_); }

// ---------------------------------------------------------------------------
// File streams

ZtUFileWriteStream::ZtUFileWriteStream(const char* path, int version)
    : ZtUWriteStream(version),
      file_(path ? std::fopen(path, "wb") : nullptr),
      owned_(1)
{
    if (!file_) SetError(ERROR_IO);
}

ZtUFileWriteStream::ZtUFileWriteStream(std::FILE* file, int version)
    : ZtUWriteStream(version),
      file_(file),
      owned_(0)
{
    if (!file_) SetError(ERROR_IO);
}

ZtUFileWriteStream::~ZtUFileWriteStream() { Close(); }

int ZtUFileWriteStream::WriteBytes(const unsigned char* bytes, size_t size)
{
    if (!file_) return 0;
    if (std::fwrite(bytes, 1, size, file_) != size) {
        SetError(ERROR_IO);
        return 0;
    }
    return 1;
}

int ZtUFileWriteStream::Flush()
{
    if (!file_) return 0;
    if (std::fflush(file_) != 0) {
        SetError(ERROR_IO);
        return 0;
    }
    return 1;
}

int ZtUFileWriteStream::Close()
{
    // Makes a repeated Close harmless, including the one the destructor runs after an explicit
    // Close; the repeat returns 0.
    if (!file_) return 0;
    int ok = Flush();
    // The file is closed even when the flush failed, so the handle does not leak; ok keeps the
    // earlier failure.
    if (owned_ && std::fclose(file_) != 0) {
        SetError(ERROR_IO);
        ok = 0;
    }
    // Cleared even if fclose failed, because the pointer must not be used after that call. For a
    // caller's file this merely detaches the stream.
    file_ = nullptr;
    return ok;
}

namespace {

// Bytes between the current position of `file` and its end, or -1 when the
// file cannot seek (a pipe, a terminal).
long long RemainingInFile(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0) return -1;
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    // The position has to be put back before the first read. Counting from there means a file
    // handed over partly read reports only its rest.
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return static_cast<long long>(end - here);
}

}  // namespace

ZtUFileReadStream::ZtUFileReadStream(const char* path, int version)
    : ZtUReadStream(version),
      file_(path ? std::fopen(path, "rb") : nullptr),
      owned_(1),
      remaining_(0)
{
    if (!file_)
        SetError(ERROR_IO);
    else
        remaining_ = RemainingInFile(file_);
}

ZtUFileReadStream::ZtUFileReadStream(std::FILE* file, int version)
    : ZtUReadStream(version),
      file_(file),
      owned_(0),
      remaining_(0)
{
    if (!file_)
        SetError(ERROR_IO);
    else
        remaining_ = RemainingInFile(file_);
}

ZtUFileReadStream::~ZtUFileReadStream()
{
    if (file_ && owned_) std::fclose(file_);
}

size_t ZtUFileReadStream::ReadBytes(unsigned char* bytes, size_t size)
{
    if (!file_) return 0;
    const size_t got = std::fread(bytes, 1, size, file_);
    // Separates a device error from a plain end of file, and does so before Get adds
    // ERROR_END_OF_DATA, so ERROR_IO is the one kept.
    if (got < size && std::ferror(file_)) SetError(ERROR_IO);
    // Stops at 0 when a file has grown since it was measured: 10 expected and 12 read gives 0, not
    // a negative number that would mean unknown.
    if (remaining_ >= 0)
        remaining_ = got >= static_cast<unsigned long long>(remaining_)
                         ? 0
                         : remaining_ - static_cast<long long>(got);
    if (got < size && remaining_ > 0) remaining_ = 0;  // the file was shorter than it said
    return got;
}

long long ZtUFileReadStream::Remaining()
{
    // Without a file there is nothing left, so IsAtEnd is true and reading loops end.
    if (!file_) return 0;
    return remaining_;
}
