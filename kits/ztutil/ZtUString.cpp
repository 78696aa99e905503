#include "ztutil/ZtUString.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "ztutil/ZtUComponent.h"
#include "ztutil/ZtUError.h"

namespace {

ZtUComponent s_component;

// Runs `store`, a change of a standard string that either succeeds or
// leaves the string as it was (as their assignments and appends do). A
// failure, memory exhausted or a length beyond what a string can hold, is
// posted instead of thrown; `units` is the length that was to be stored.
template <class Store>
void Guarded(size_t units, Store store) noexcept
{
    try {
        store();
    } catch (const std::exception&) {
        ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component,
                       "out of memory: a string of %zu characters could not be stored", units);
    }
}

size_t Length(const char* text) { return text ? std::strlen(text) : 0; }

size_t Length(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

// Rewrites a format with "%s means a wide string" conventions into the
// conventions of the C library's wide printf, where %s and %c take narrow
// arguments: an unqualified s or c conversion gains an 'l', an 'h' before s
// or c is dropped. Everything else is copied unchanged, so the arguments
// are consumed exactly as the original format describes.
void TranslateFormat(const wchar_t* format, std::wstring* out)
{
    out->clear();
    // Each conversion gains at most one character.
    const size_t size = std::wcslen(format);
    out->reserve(size + size / 2 + 1);
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out->push_back(*p++);
            continue;
        }
        out->push_back(*p++);
        if (*p == L'%') {
            out->push_back(*p++);
            continue;
        }
        // Flags, width, precision and argument positions.
        while (*p && std::wcschr(L"-+ #0'123456789.*$", *p)) out->push_back(*p++);
        // Length modifiers.
        std::wstring length;
        while (*p && std::wcschr(L"hlLqjzt", *p)) length.push_back(*p++);
        const wchar_t conversion = *p;
        if (conversion == L's' || conversion == L'c' || conversion == L'S' || conversion == L'C') {
            if (conversion == L'S' || conversion == L'C') {
                // %S and %C are the C library's own wide forms.
                out->append(length);
            } else if (length.empty()) {
                out->push_back(L'l');
            } else if (length != L"h") {
                out->append(length);
            }
        } else {
            out->append(length);
        }
        if (conversion) out->push_back(*p++);
    }
}

}  // namespace

ZtUString::ZtUString(const char* text)
{
    Guarded(Length(text), [&] { text_.assign(text ? text : ""); });
}

ZtUString::ZtUString(const char* text, size_t length) { Assign(text, length); }

ZtUString::ZtUString(const ZtUString& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
}

ZtUString& ZtUString::operator=(const ZtUString& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
    return *this;
}

ZtUString& ZtUString::operator=(const char* text)
{
    // Assigning from our own contents is safe: assign copies first.
    Guarded(Length(text), [&] { text_.assign(text ? text : ""); });
    return *this;
}

void ZtUString::Assign(const char* text, size_t length)
{
    if (text)
        Guarded(length, [&] { text_.assign(text, length); });
    else
        text_.clear();
}

void ZtUString::Append(const char* text, size_t length)
{
    if (text) Guarded(text_.size() + length, [&] { text_.append(text, length); });
}

void ZtUString::Initialise() { s_component.Initialise("ZtUString", "kits/ztutil/ZtUString"); }

void ZtUString::Terminate() { s_component.Terminate(); }

int ZtUString::IsInitialised() { return s_component.IsInitialised(); }

ZtUWideString::ZtUWideString(const wchar_t* text)
{
    Guarded(Length(text), [&] { text_.assign(text ? text : L""); });
}

ZtUWideString::ZtUWideString(const ZtUWideString& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
}

ZtUWideString& ZtUWideString::operator=(const ZtUWideString& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
    return *this;
}

int ZtUWideString::Equal(const wchar_t* a, const wchar_t* b)
{
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0 ? 1 : 0;
}

int ZtUWideString::Equal(const ZtUWideString& a, const wchar_t* b)
{
    return a.text_ == (b ? b : L"") ? 1 : 0;
}

int ZtUWideString::Equal(const ZtUWideString& a, const ZtUWideString& b)
{
    return a.text_ == b.text_ ? 1 : 0;
}

int ZtUWideString::Equal(const ZtUWideString& a, const ZtUWideStringBuffer& b)
{
    // Compare lengths too, so that zero characters inside are not skipped.
    return a.text_.size() == b.GetLength() &&
                   std::wmemcmp(a.text_.data(), b.GetString(), a.text_.size()) == 0
               ? 1
               : 0;
}

ZtUWideStringBuffer::ZtUWideStringBuffer(const wchar_t* text) { Assign(text); }

ZtUWideStringBuffer::ZtUWideStringBuffer(const ZtUWideStringBuffer& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
}

ZtUWideStringBuffer& ZtUWideStringBuffer::operator=(const ZtUWideStringBuffer& other)
{
    Guarded(other.text_.size(), [&] { text_ = other.text_; });
    return *this;
}

ZtUWideStringBuffer& ZtUWideStringBuffer::operator=(const wchar_t* text)
{
    Assign(text);
    return *this;
}

ZtUWideStringBuffer& ZtUWideStringBuffer::operator=(const ZtUWideString& text)
{
    Assign(text.GetString(), text.GetLength());
    return *this;
}

void ZtUWideStringBuffer::Assign(const wchar_t* text)
{
    Guarded(Length(text), [&] { text_.assign(text ? text : L""); });
}

void ZtUWideStringBuffer::Assign(const wchar_t* text, size_t length)
{
    if (text)
        Guarded(length, [&] { text_.assign(text, length); });
    else
        text_.clear();
}

void ZtUWideStringBuffer::Append(const wchar_t* text)
{
    if (text) Guarded(text_.size() + Length(text), [&] { text_.append(text); });
}

int ZtUWideStringBuffer::Format(const wchar_t* format, ...)
{
    text_.clear();
    if (!format) return 0;

    // Everything below that allocates (the translated format, a buffer
    // beyond the first attempt, the text) may run out of memory: the buffer
    // then stays empty and -1 is returned.
    size_t needed = 0;
    try {
        std::wstring translated;
        needed = std::wcslen(format);
        TranslateFormat(format, &translated);

        // vswprintf does not tell the size it needs: grow until the text
        // fits, up to a bound that keeps a failing conversion from looping
        // forever. The first attempt, enough for any message of the
        // library, is made on the stack.
        constexpr size_t kLimit = size_t(1) << 22;
        constexpr size_t kFirstCapacity = 256;
        wchar_t first[kFirstCapacity];
        size_t capacity = kFirstCapacity;
        std::vector<wchar_t> buffer;
        for (;;) {
            wchar_t* out = first;
            if (capacity > kFirstCapacity) {
                needed = capacity;
                buffer.resize(capacity);
                out = buffer.data();
            }
            va_list args;
            va_start(args, format);
            errno = 0;
            int written = std::vswprintf(out, capacity, translated.c_str(), args);
            va_end(args);
            if (written >= 0) {
                needed = static_cast<size_t>(written);
                text_.assign(out, static_cast<size_t>(written));
                return written;
            }
            // An argument that cannot be converted fails at any size.
            if (errno == EILSEQ || capacity >= kLimit) return -1;
            capacity *= 4;
        }
    } catch (const std::exception&) {
        text_.clear();
        ZtUError::Post(ZtUSysError::SEVERITY_ERROR, &s_component,
                       "out of memory: a string of %zu characters could not be formatted", needed);
        return -1;
    }
}
