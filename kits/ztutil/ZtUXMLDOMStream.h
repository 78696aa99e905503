/// \file
/// Bidirectional XML document stream.
///
/// One ZtUXMLDOMStream either writes a document or reads one. Serialisers
/// make the same calls in both directions: each call transfers one value
/// between an attribute of the current element and a field, in the
/// direction of the stream (IsWriting).
///
/// Document layout. The root element is "ztnav"; its attribute "version"
/// holds the file version as a decimal integer:
///
///     <?xml version="1.0" encoding="UTF-8"?>
///     <ztnav version="100">
///         <viewpoint tool="..." focal="2.5"> ... </viewpoint>
///     </ztnav>
///
/// A writing stream starts with that root as its current element. A reading
/// stream starts at the root element when it is named "ztnav"; a missing or
/// unparsable "version" reads as the stream's current version (the version
/// given at construction). When the root element has another name, the
/// reading stream starts at the document itself, so the root element is the
/// first child that BeginElement can open, and the file version is the
/// stream's current version.
///
/// Values. Doubles are written in the shortest decimal form that reads back
/// bit-identical; NaN, infinities and -0.0 are written "nan" (or "-nan"),
/// "inf", "-inf" and "-0". Reading accepts decimal and exponent forms with
/// optional surrounding whitespace, "nan", "inf", "infinity" (any case, with
/// a sign); anything else is unparsable. A numeral beyond the range of
/// doubles ("1e999", "-1e400") is unparsable too, as the number it stands
/// for cannot be stored (one below the smallest denormal reads as the
/// nearest denormal or a signed zero). Booleans are written "true" and
/// "false"; reading accepts "true", "false", "1" and "0". Names and wide
/// strings travel as UTF-8; narrow strings (ZtUString) are written as their
/// bytes and read back as UTF-8 bytes. XML cannot carry a zero character: a
/// string holding one is not written (the transfer returns false) rather
/// than written cut short at it.
///
/// Elements. Reading, BeginElement opens the first child of that name that
/// has not been opened yet under the current element, so repeated elements
/// are opened in document order, while elements of different names may come
/// in any order. When the element is missing (or the name is not a valid XML
/// name), BeginElement returns false and an absent level is entered: every
/// transfer on it stores its default (reading) or does nothing (writing) and
/// returns false, nested BeginElement calls return false, and the matching
/// EndElement leaves it. EndElement always leaves the innermost level,
/// whatever name it is given; an EndElement with no level open does nothing.
///
/// Loading never expands entities beyond the five predefined ones and
/// character references; document type declarations are skipped, never
/// processed. Malformed text makes the loading call return false and leaves
/// an empty document: every element is then absent.
///
/// Errors never throw and never stop the stream; the results are the only
/// report. Memory exhausted is also posted through ZtUError (SEVERITY_ERROR):
/// a transfer that cannot get memory returns false and changes nothing; an
/// element that cannot be entered is an absent level (and still needs its
/// EndElement); a load that cannot check the document fails as for
/// malformed text; SaveToString returns false with an empty text. A stream
/// that cannot allocate its own state keeps its direction but holds no
/// document, has the version FILE_VERSION_UNKNOWN, loads and saves nothing,
/// and every element in it is absent.
#ifndef ZTUTIL_ZTUXMLDOMSTREAM_H
#define ZTUTIL_ZTUXMLDOMSTREAM_H

#include <cstddef>

#include "ztutil/ZtUExport.h"
#include "ztutil/ZtUString.h"

/// The versions of the XML files.
class ZTUTIL_EXPORT ZtUQXFileVersion
{
public:
    /// Version of an XML file: a plain integer (any int value may be stored,
    /// e.g. static_cast<ZtUQXFileVersion::FileVersion>(75)).
    enum FileVersion : int
    {
        FILE_VERSION_UNKNOWN = 0,   ///< no version known
        FILE_VERSION_CURRENT = 100  ///< written by default
    };
};

/// A stream that writes an XML document or reads one, through the same
/// serialising calls in both directions.
class ZTUTIL_EXPORT ZtUXMLDOMStream
{
public:
    /// Direction of a stream, fixed at construction.
    enum Mode
    {
        MODE_READ = 0,  ///< the stream reads a loaded document
        MODE_WRITE = 1  ///< the stream builds a document
    };

    /// A stream that writes (MODE_WRITE) or reads (MODE_READ). `version` is
    /// the file version written to the root, or, for reading, the version of
    /// a document that does not state one. A reading stream holds an empty
    /// document until a Load call succeeds.
    explicit ZtUXMLDOMStream(
        Mode mode, ZtUQXFileVersion::FileVersion version = ZtUQXFileVersion::FILE_VERSION_CURRENT);
    ~ZtUXMLDOMStream();  ///< Releases the document.

    /// 1 when the stream writes, 0 when it reads.
    int IsWriting() const;

    /// The file version: when writing, the version given at construction;
    /// when reading, the version of the loaded document (see the layout).
    ZtUQXFileVersion::FileVersion GetVersion() const;

    /// 1 when the stream holds a document: a writing stream always (unless
    /// it could not allocate its state), a reading stream after a load that
    /// succeeded; 0 before the first load and after a load that failed.
    int HasDocument() const;

    /// Reading streams: how many values a transfer found and could not take
    /// since the stream was made or last loaded: a SerialiseBool or
    /// SerialiseDouble whose attribute is present and does not parse (a
    /// numeral beyond the range of doubles included), and a MatchString
    /// whose attribute is present and equals none of its texts (an unknown
    /// keyword). Absent attributes count nothing. Writing streams: 0. A
    /// serialiser compares the count before and after a read to learn
    /// whether the read took every value it found.
    unsigned int GetRejectedCount() const;

    /// Reading streams: replaces the document by the one parsed from
    /// `length` bytes of `text` (any Unicode encoding with a byte order mark,
    /// UTF-8 without) and makes its root current, with no level open.
    /// Returns false, and leaves an empty document, when the text is not
    /// well-formed XML or has no root element, when `text` is null, or when
    /// the stream writes (its document is then left as it is).
    bool LoadFromString(const char* text, size_t length);
    /// As LoadFromString, from the file at `path`; false when the file
    /// cannot be read.
    bool LoadFromFile(const char* path);

    /// Serialises the document as UTF-8 text, indented, with an XML
    /// declaration. Works in both directions. Returns false when `text` is
    /// null or the file cannot be written.
    bool SaveToString(ZtUString* text) const;
    /// Serialises the document as UTF-8 text, indented, with an XML
    /// declaration. Works in both directions. Returns false when `text` is
    /// null or the file cannot be written.
    bool SaveToFile(const char* path) const;

    /// Enters the child `name` of the current element. Writing: appends the
    /// child and returns true (false, with an absent level, for an invalid
    /// name). Reading: returns whether the child exists; `optional` (1 for
    /// an element that may be missing, 0 for a required one) does not change
    /// the result: a missing element of either kind returns false and enters
    /// an absent level.
    bool BeginElement(const wchar_t* name, int optional);
    /// Leaves the innermost level entered by BeginElement. Returns false
    /// when no level was open.
    bool EndElement(const wchar_t* name);

    /// String attribute into a wide buffer. Writing: writes the buffer; a
    /// buffer holding a zero character writes nothing and returns false.
    /// Reading: when present, stores the text into the buffer; when absent,
    /// leaves the buffer unchanged. Result: written or present (and stored).
    bool SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value);
    /// As above; reading an absent attribute stores `defaultValue` (null:
    /// empty). Writing writes the buffer whatever the default.
    bool SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value,
                         const wchar_t* defaultValue);
    /// Narrow string attribute. Writing a string holding a zero byte writes
    /// nothing and returns false. Reading an absent attribute leaves `value`
    /// unchanged. Result: written or present (and stored).
    bool SerialiseString(const wchar_t* name, ZtUString* value);

    /// Writing streams: writes the wide `text` (null: empty) as
    /// SerialiseString writes a buffer, without a buffer to fill first (a
    /// keyword, say). Reading streams do nothing and return false. Result:
    /// written.
    bool WriteString(const wchar_t* name, const wchar_t* text);
    /// Reading streams: whether the attribute `name` is present. When it is,
    /// *index becomes the index of the first of the `count` wide strings at
    /// `texts` that equals its text (exactly, as SerialiseString would read
    /// it), or -1 when none does; null entries equal nothing. Nothing is
    /// converted to a buffer, so a match allocates nothing. Writing streams,
    /// an absent level, a null name, `texts` or `index` return false and
    /// leave *index unchanged.
    bool MatchString(const wchar_t* name, const wchar_t* const* texts, int count, int* index) const;

    /// Boolean attribute from an int (written "true" for any non-zero).
    /// Reading stores 1 or 0; an absent or unparsable attribute leaves
    /// `value` unchanged. Result: written or found.
    bool SerialiseBool(const wchar_t* name, int* value);
    /// Boolean attribute; writing always writes the value (also when it
    /// equals the default). Reading an absent or unparsable attribute stores
    /// `defaultValue`. Result: written or found (and parsed).
    bool SerialiseBool(const wchar_t* name, bool* value, bool defaultValue);

    /// Double attribute. Reading an absent or unparsable attribute leaves
    /// `value` unchanged. Result: written or found (and parsed).
    bool SerialiseDouble(const wchar_t* name, double* value);
    /// Double attribute; writing always writes the value (also when it
    /// equals the default). Reading an absent or unparsable attribute stores
    /// `defaultValue`. Result: written or found (and parsed).
    bool SerialiseDouble(const wchar_t* name, double* value, double defaultValue);

    // A null name or null value pointer makes any transfer above return
    // false without touching anything.

    ZtUXMLDOMStream(const ZtUXMLDOMStream&) = delete;
    ZtUXMLDOMStream& operator=(const ZtUXMLDOMStream&) = delete;

private:
    struct Impl;
    Impl* impl_;
};

#endif
