/// \file
/// Strings of the kit.
///
/// ZtUString: a narrow string of bytes (UTF-8 by convention), with value
/// semantics. ZtUWideString: an immutable-by-convention wide string, used for
/// names and keywords. ZtUWideStringBuffer: a wide string that is built, e.g.
/// by Format. A null pointer passed where a string is expected is taken as
/// the empty string; no accessor ever returns null.
///
/// Memory. No operation throws. One that cannot get the memory it needs
/// leaves the string as it was (a string being constructed is left empty,
/// Format leaves the buffer empty and returns -1) and posts an error through
/// ZtUError (SEVERITY_ERROR, against the component "ZtUString"). Moves,
/// comparisons, Clear and the accessors never allocate.
#ifndef ZTUTIL_ZTUSTRING_H
#define ZTUTIL_ZTUSTRING_H

#include <cstddef>
#include <string>
#include <utility>

#include "ztutil/ZtUExport.h"

/// A narrow string of bytes (UTF-8 by convention), with value semantics.
class ZTUTIL_EXPORT ZtUString
{
public:
    /// The empty string.
    ZtUString() {}
    /// A copy of the zero-terminated `text` (null: empty).
    ZtUString(const char* text);
    /// A copy of `length` bytes at `text`, which may hold zero bytes (null:
    /// empty).
    ZtUString(const char* text, size_t length);
    ZtUString(const ZtUString& other);             ///< Copies the contents.
    ZtUString& operator=(const ZtUString& other);  ///< Copies the contents.
    /// Take the contents of `other`, which is left empty; never allocate.
    ZtUString(ZtUString&& other) noexcept
        : text_(std::move(other.text_))
    {
        other.text_.clear();
    }
    /// Take the contents of `other`, which is left empty; never allocate.
    ZtUString& operator=(ZtUString&& other) noexcept
    {
        if (this != &other) {
            text_.swap(other.text_);
            other.text_.clear();
        }
        return *this;
    }
    /// Replaces the contents by a copy of the zero-terminated `text` (null:
    /// empty).
    ZtUString& operator=(const char* text);

    /// Replaces the contents by `length` bytes at `text` (null: empty).
    void Assign(const char* text, size_t length);
    /// Appends `length` bytes at `text` (null: nothing).
    void Append(const char* text, size_t length);

    /// The contents, zero-terminated; never null.
    const char* GetString() const { return text_.c_str(); }
    /// The contents, zero-terminated; never null.
    const char* c_str() const { return text_.c_str(); }
    /// Number of bytes (not counting the terminating zero).
    size_t GetLength() const { return text_.size(); }
    int IsEmpty() const { return text_.empty() ? 1 : 0; }  ///< Non-zero when there is no byte.
    void Clear() { text_.clear(); }                        ///< Makes the string empty.

    /// Byte-wise equality (a null `text` equals the empty string).
    bool operator==(const ZtUString& other) const { return text_ == other.text_; }
    /// Byte-wise equality (a null `text` equals the empty string).
    bool operator!=(const ZtUString& other) const { return text_ != other.text_; }
    /// Byte-wise equality (a null `text` equals the empty string).
    bool operator==(const char* text) const { return text_ == (text ? text : ""); }
    /// Byte-wise equality (a null `text` equals the empty string).
    bool operator!=(const char* text) const { return !(*this == text); }

    /// Component of the kit's strings ("ZtUString"). Strings work whether or
    /// not the component is up; the record only counts users.
    static void Initialise();
    /// Component of the kit's strings ("ZtUString"). Strings work whether or
    /// not the component is up; the record only counts users.
    static void Terminate();
    /// Component of the kit's strings ("ZtUString"). Strings work whether or
    /// not the component is up; the record only counts users.
    static int IsInitialised();

private:
    std::string text_;
};

class ZtUWideStringBuffer;

/// A wide string, immutable by convention: names and keywords.
class ZTUTIL_EXPORT ZtUWideString
{
public:
    ZtUWideString() {}  ///< The empty string.
    /// A copy of the zero-terminated `text` (null: empty).
    ZtUWideString(const wchar_t* text);
    ZtUWideString(const ZtUWideString& other);             ///< Copies the contents.
    ZtUWideString& operator=(const ZtUWideString& other);  ///< Copies the contents.

    /// The contents, zero-terminated; never null.
    const wchar_t* GetString() const { return text_.c_str(); }
    /// Number of characters (not counting the terminating zero).
    size_t GetLength() const { return text_.size(); }
    int IsEmpty() const { return text_.empty() ? 1 : 0; }  ///< Non-zero when there is no character.

    /// Non-zero when the two strings hold the same characters (exact,
    /// case-sensitive; null equals the empty string).
    static int Equal(const wchar_t* a, const wchar_t* b);
    /// Non-zero when the two strings hold the same characters (exact,
    /// case-sensitive; null equals the empty string).
    static int Equal(const ZtUWideString& a, const wchar_t* b);
    /// Non-zero when the two strings hold the same characters (exact,
    /// case-sensitive; null equals the empty string).
    static int Equal(const ZtUWideString& a, const ZtUWideString& b);
    /// Non-zero when the two strings hold the same characters (exact,
    /// case-sensitive; null equals the empty string).
    static int Equal(const ZtUWideString& a, const ZtUWideStringBuffer& b);

    /// Exact comparison of the characters.
    bool operator==(const ZtUWideString& other) const { return text_ == other.text_; }
    /// Exact comparison of the characters.
    bool operator!=(const ZtUWideString& other) const { return text_ != other.text_; }

private:
    std::wstring text_;
};

/// A wide string that is built: assigned, appended to, formatted.
class ZTUTIL_EXPORT ZtUWideStringBuffer
{
public:
    ZtUWideStringBuffer() {}  ///< The empty string.
    /// A copy of the zero-terminated `text` (null: empty).
    ZtUWideStringBuffer(const wchar_t* text);
    ZtUWideStringBuffer(const ZtUWideStringBuffer& other);             ///< Copies the contents.
    ZtUWideStringBuffer& operator=(const ZtUWideStringBuffer& other);  ///< Copies the contents.
    /// Replaces the contents by the zero-terminated `text` (null: empty).
    ZtUWideStringBuffer& operator=(const wchar_t* text);
    /// Replaces the contents by those of `text`.
    ZtUWideStringBuffer& operator=(const ZtUWideString& text);

    /// Replaces the contents by the zero-terminated `text` (null: empty).
    void Assign(const wchar_t* text);
    /// Replaces the contents by `length` characters at `text` (null: empty).
    void Assign(const wchar_t* text, size_t length);
    /// Appends the zero-terminated `text` (null: nothing).
    void Append(const wchar_t* text);

    /// The contents, zero-terminated; never null.
    const wchar_t* GetString() const { return text_.c_str(); }
    /// Number of characters (not counting the terminating zero).
    size_t GetLength() const { return text_.size(); }
    int IsEmpty() const { return text_.empty() ? 1 : 0; }  ///< Non-zero when there is no character.
    void Clear() { text_.clear(); }                        ///< Makes the buffer empty.

    /// Replaces the contents by `format` formatted with the arguments, with
    /// the printf conventions of the wide C library, except for strings and
    /// characters: here `%%s` takes a wide string (const wchar_t*) and `%%c` a
    /// wide character (wint_t), as do `%%ls` and `%%lc`; `%%hs` takes a narrow
    /// string (const char*) and `%%hc` a narrow character. A null format gives the
    /// empty string. Returns the number of characters stored, or -1 when the
    /// text cannot be formatted (e.g. a narrow argument that is not valid in
    /// the current locale, or memory is exhausted); the buffer is then empty.
    int Format(const wchar_t* format, ...);

    /// Exact comparison of the characters.
    bool operator==(const ZtUWideStringBuffer& other) const { return text_ == other.text_; }
    /// Exact comparison of the characters.
    bool operator!=(const ZtUWideStringBuffer& other) const { return text_ != other.text_; }

private:
    std::wstring text_;
};

#endif
