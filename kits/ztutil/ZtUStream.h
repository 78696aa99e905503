/// \file
/// Versioned binary streams.
///
/// A ZtUWriteStream writes values in a fixed byte encoding; a ZtUReadStream
/// reads them back. Each stream carries a version, a plain integer given at
/// construction: the version of the format a write stream produces
/// (GetFormatVersion), or the version of the data a read stream reads
/// (GetCurrentReadVersion). The version is not stored in the data; the host
/// keeps it (e.g. in its own file header) and passes it to the read stream.
///
/// Byte encoding (little-endian whatever the host, no padding, no tags):
///
///     enum        4 bytes, unsigned 32-bit integer
///     bitfield    4 bytes, unsigned 32-bit integer
///     float       8 bytes, the bit pattern of an IEEE-754 binary64 value
///                 (NaN payloads, signed zeros, denormals are kept exactly)
///     float array n floats, 8 bytes each; the count n is not stored
///     boolean     1 byte, 0 or 1
///     string      4-byte unsigned length L, then L bytes (no terminator)
///
/// Errors. A stream records the first error that happens on it (GetError);
/// later errors do not replace it until ClearError. Reading goes on after an
/// error: a read that finds too few bytes (ERROR_END_OF_DATA) consumes what
/// is left and yields zero values (0, 0.0, zero-filled arrays, the empty
/// string), so a reader never reads past its data and never stops. A string
/// length larger than the bytes that remain is a short read; it never makes
/// the stream allocate more than the data holds. Readers of records set
/// their own errors with SetError, e.g. ERROR_ENUM_RANGE (16) for an
/// enumeration value outside its range.
///
/// Memory. No operation throws. A memory stream that cannot grow drops the
/// bytes and records ERROR_BAD_VALUE, and a string read that cannot hold its
/// text records the same (see ReadString); both also post the failure
/// through ZtUError (SEVERITY_ERROR).
#ifndef ZTUTIL_ZTUSTREAM_H
#define ZTUTIL_ZTUSTREAM_H

#include <cstddef>
#include <cstdio>
#include <vector>

#include "ztutil/ZtUExport.h"
#include "ztutil/ZtUString.h"

/// Base of the binary streams: the format version and the first error.
class ZTUTIL_EXPORT ZtUStream
{
public:
    /// Error ids. Plain values: SetError accepts any int.
    enum ErrorId : int
    {
        ERROR_NONE = 0,         ///< no error
        ERROR_END_OF_DATA = 1,  ///< a read found fewer bytes than it needs
        ERROR_IO = 2,           ///< a file could not be opened, read or written
        ERROR_BAD_VALUE = 3,    ///< a value could not be encoded or decoded
                                ///< (boolean byte other than 0 and 1, null
                                ///< array written with a positive count,
                                ///< memory exhausted; the readers of records
                                ///< also set it, e.g. for a parts mask with
                                ///< bits outside the known parts)
        ERROR_ENUM_RANGE = 16   ///< an enumeration value outside its range,
                                ///< set by the readers of records
    };

    virtual ~ZtUStream();

    /// Version of the format: for a write stream the version it produces,
    /// for a read stream the version of the data it reads.
    int GetFormatVersion() const { return version_; }

    /// Records `id` unless an error is already recorded (the first error is
    /// kept). ERROR_NONE (0) changes nothing; use ClearError to reset.
    void SetError(ErrorId id);
    /// Records `id` unless an error is already recorded (the first error is
    /// kept). ERROR_NONE (0) changes nothing; use ClearError to reset.
    void SetError(int id);
    /// The first error recorded since construction or the last ClearError,
    /// ERROR_NONE when there is none.
    ErrorId GetError() const { return static_cast<ErrorId>(error_); }
    void ClearError() { error_ = ERROR_NONE; }  ///< Forgets the recorded error.

    ZtUStream(const ZtUStream&) = delete;
    ZtUStream& operator=(const ZtUStream&) = delete;

protected:
    /// A stream of format version `version` (any int), without error.
    explicit ZtUStream(int version)
        : version_(version),
          error_(ERROR_NONE)
    {
    }

private:
    int version_;
    int error_;
};

/// Base of the write streams: encodes values and hands the bytes to
/// WriteBytes.
class ZTUTIL_EXPORT ZtUWriteStream : public ZtUStream
{
public:
    ~ZtUWriteStream() override;

    void WriteEnum(unsigned int value);  ///< Writes `value` in 4 bytes.
    void WriteFloat(double value);       ///< Writes the 8 bytes of `value`'s bit pattern.
    /// Writes `count` floats from `values`. A count of 0 or less writes
    /// nothing. A null `values` with a positive count writes `count` zeros
    /// (so the layout stays in step) and sets ERROR_BAD_VALUE.
    void WriteFloatArray(const double* values, long count);
    /// Writes 1 for any non-zero value, 0 otherwise.
    void WriteBoolean(int value);
    void WriteBitfield(unsigned int value);  ///< Writes `value` in 4 bytes.
    /// Writes the length and the bytes of `text` (zero bytes included). A
    /// string longer than 4294967295 bytes is cut to that length.
    void WriteString(ZtUString text);

protected:
    /// A stream that produces format `version`.
    explicit ZtUWriteStream(int version)
        : ZtUStream(version)
    {
    }
    /// Appends `size` bytes; returns 0 on failure (the stream then records
    /// ERROR_IO or ERROR_BAD_VALUE itself).
    virtual int WriteBytes(const unsigned char* bytes, size_t size) = 0;

private:
    void Put(const unsigned char* bytes, size_t size);
};

/// Base of the read streams: decodes values from the bytes ReadBytes gives.
class ZTUTIL_EXPORT ZtUReadStream : public ZtUStream
{
public:
    ~ZtUReadStream() override;

    /// Version of the data being read (the version given at construction).
    int GetCurrentReadVersion() const { return GetFormatVersion(); }

    /// Each read yields the zero value on a short read (see above).
    unsigned int ReadEnum();  ///< An enum (4 bytes); 0 on a short read.
    double ReadFloat();       ///< A float (8 bytes); 0.0 on a short read.
    /// Reads `count` floats into `values`. A count of 0 or less reads
    /// nothing. On a short read every value not read is 0.0. A null
    /// `values` consumes the floats and discards them.
    void ReadFloatArray(double* values, long count);
    /// 0 for a byte 0, 1 for a byte 1; any other byte reads as 1 and sets
    /// ERROR_BAD_VALUE.
    int ReadBoolean();
    unsigned int ReadBitfield();  ///< A bitfield (4 bytes); 0 on a short read.
    /// Reads a string into `text` (empty on a short read). A null `text`
    /// consumes the string and discards it. When memory for the text runs
    /// out, the string is consumed all the same, `text` is empty and
    /// ERROR_BAD_VALUE is recorded (and posted through ZtUError).
    void ReadString(ZtUString* text);

    /// Non-zero when no byte is left to read (or the source failed).
    int IsAtEnd();

protected:
    /// A stream that reads data of format `version`.
    explicit ZtUReadStream(int version)
        : ZtUStream(version)
    {
    }
    /// Reads up to `size` bytes into `bytes`; returns the number read
    /// (fewer only at the end of the data or on failure).
    virtual size_t ReadBytes(unsigned char* bytes, size_t size) = 0;
    /// Number of bytes left, or -1 when the source cannot tell.
    virtual long long Remaining() = 0;

private:
    /// Fills `bytes` completely or sets ERROR_END_OF_DATA and zero-fills.
    int Get(unsigned char* bytes, size_t size);
};

/// Write stream into memory. The bytes written so far are exposed.
class ZTUTIL_EXPORT ZtUMemoryWriteStream : public ZtUWriteStream
{
public:
    explicit ZtUMemoryWriteStream(int version);  ///< An empty stream producing format `version`.
    ~ZtUMemoryWriteStream() override;

    /// The bytes written so far; valid until the next write or Reset. May be
    /// null when nothing was written.
    const unsigned char* GetData() const { return bytes_.data(); }
    size_t GetSize() const { return bytes_.size(); }  ///< Number of bytes written so far.
    /// Drops the bytes written; the error is kept.
    void Reset() { bytes_.clear(); }

protected:
    int WriteBytes(const unsigned char* bytes, size_t size) override;

private:
    std::vector<unsigned char> bytes_;
};

/// Read stream over bytes in memory. The bytes are not copied: they must
/// stay valid and unchanged while the stream reads them.
class ZTUTIL_EXPORT ZtUMemoryReadStream : public ZtUReadStream
{
public:
    /// Reads `size` bytes at `data` (null data is taken as no data).
    ZtUMemoryReadStream(const void* data, size_t size, int version);
    /// Reads the bytes of `source` as they are now, with its version.
    explicit ZtUMemoryReadStream(const ZtUMemoryWriteStream& source);
    ~ZtUMemoryReadStream() override;  ///< Leaves the bytes read, which are the caller's.

    /// Bytes consumed so far.
    size_t GetPosition() const { return position_; }

protected:
    size_t ReadBytes(unsigned char* bytes, size_t size) override;
    long long Remaining() override;

private:
    const unsigned char* data_;
    size_t size_;
    size_t position_;
};

/// Write stream into a file.
class ZTUTIL_EXPORT ZtUFileWriteStream : public ZtUWriteStream
{
public:
    /// Creates or truncates the file at `path` (binary). When it cannot be
    /// opened, IsOpen() is 0, the error is ERROR_IO and writes do nothing.
    ZtUFileWriteStream(const char* path, int version);
    /// Writes to an open `file`, which stays the caller's (not closed). A
    /// null file behaves as a file that could not be opened.
    ZtUFileWriteStream(std::FILE* file, int version);
    /// Flushes, and closes the file when the stream opened it.
    ~ZtUFileWriteStream() override;

    /// Non-zero while there is a file to write to (opened or given, and not
    /// closed).
    int IsOpen() const { return file_ ? 1 : 0; }
    /// Flushes buffered bytes to the file; returns 0 (and sets ERROR_IO) on
    /// failure.
    int Flush();
    /// Flushes and, when the stream opened the file, closes it; returns 0
    /// (and sets ERROR_IO) on failure. Later writes do nothing.
    int Close();

protected:
    int WriteBytes(const unsigned char* bytes, size_t size) override;

private:
    std::FILE* file_;
    int owned_;
};

/// Read stream from a file.
class ZTUTIL_EXPORT ZtUFileReadStream : public ZtUReadStream
{
public:
    /// Opens the file at `path` (binary). When it cannot be opened,
    /// IsOpen() is 0, the error is ERROR_IO and every read is a short read.
    ZtUFileReadStream(const char* path, int version);
    /// Reads from an open `file`, which stays the caller's (not closed). A
    /// null file behaves as a file that could not be opened.
    ZtUFileReadStream(std::FILE* file, int version);
    ~ZtUFileReadStream() override;  ///< Closes the file when the stream opened it.

    int IsOpen() const { return file_ ? 1 : 0; }  ///< Non-zero when there is a file to read from.

protected:
    size_t ReadBytes(unsigned char* bytes, size_t size) override;
    long long Remaining() override;

private:
    std::FILE* file_;
    int owned_;
    long long remaining_;  ///< bytes left when the size is known, else -1
};

#endif
