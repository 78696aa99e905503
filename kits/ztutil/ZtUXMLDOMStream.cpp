#include "ztutil/ZtUXMLDOMStream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <locale.h>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "ztutil/ZtUError.h"

namespace {

// Root element of written documents; on reading, a root of this name is entered at once and may
// state the file version.
const char kRootName[] = "ztnav";
const char kVersionName[] = "version";

// ---------------------------------------------------------------------------
// Text conversion between wide strings and UTF-8.

// Text built one unit at a time, zero-terminated, held inline while it is
// short and on the heap beyond: the names and keywords of the records are
// short, so converting them allocates nothing.
template <class Char, size_t N>
class ShortText
{
public:
    ShortText() { local[0] = 0; }
    ShortText(const ShortText&) = delete;
    ShortText& operator=(const ShortText&) = delete;

    void push_back(Char c)
    {
        if (!onHeap) {
            if (length + 1 < N) {
                local[length++] = c;
                local[length] = 0;
                return;
            }
            heap.assign(local, length);
            onHeap = true;
        }
        heap.push_back(c);
        ++length;
    }

    const Char* c_str() const { return onHeap ? heap.c_str() : local; }
    size_t size() const { return length; }

private:
    Char local[N];
    std::basic_string<Char> heap;
    size_t length = 0;
    bool onHeap = false;
};

template <class Out>
void AppendUtf8(Out* out, unsigned long cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Wide text (UTF-32, or UTF-16 where wchar_t has 16 bits) as UTF-8. Code
// units that are not characters become U+FFFD. A null text is empty.
class Utf8Text : public ShortText<char, 128>
{
public:
    explicit Utf8Text(const wchar_t* text)
    {
        if (!text) return;
        for (const wchar_t* p = text; *p; ++p) {
            unsigned long cp = static_cast<unsigned long>(*p);
            if (sizeof(wchar_t) == 2) {
                cp &= 0xFFFF;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    const unsigned long low = static_cast<unsigned long>(p[1]) & 0xFFFF;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        ++p;
                    }
                }
            } else {
                cp &= 0xFFFFFFFFul;
            }
            AppendUtf8(this, cp);
        }
    }
};

template <class Out>
void AppendWide(Out* out, unsigned long cp)
{
    if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
        cp -= 0x10000;
        out->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out->push_back(static_cast<wchar_t>(cp));
    }
}

// UTF-8 text as wide text. Malformed sequences (bad lead or continuation
// bytes, overlong forms, surrogates, values above U+10FFFF) become U+FFFD. A
// null text is empty.
class WideText : public ShortText<wchar_t, 64>
{
public:
    explicit WideText(const char* text)
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
        while (*p) {
            const unsigned char c = *p;
            int extra;
            unsigned long cp;
            unsigned long minimum;
            if (c < 0x80) {
                push_back(static_cast<wchar_t>(c));
                ++p;
                continue;
            } else if ((c & 0xE0) == 0xC0) {
                extra = 1, cp = c & 0x1F, minimum = 0x80;
            } else if ((c & 0xF0) == 0xE0) {
                extra = 2, cp = c & 0x0F, minimum = 0x800;
            } else if ((c & 0xF8) == 0xF0) {
                extra = 3, cp = c & 0x07, minimum = 0x10000;
            } else {
                push_back(static_cast<wchar_t>(0xFFFD));
                ++p;
                continue;
            }
            int i = 1;
            for (; i <= extra; ++i) {
                if ((p[i] & 0xC0) != 0x80) break;
                cp = (cp << 6) | (p[i] & 0x3F);
            }
            if (i <= extra) {
                // Truncated sequence: replace the bytes read so far.
                push_back(static_cast<wchar_t>(0xFFFD));
                p += i;
                continue;
            }
            p += extra + 1;
            if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
            AppendWide(this, cp);
        }
    }
};

// A rough check of XML names: a letter, '_', ':' or a non-ASCII character
// first, then also digits, '-' and '.'. It keeps the writer from producing
// text that cannot be read back.
bool IsXmlName(const char* name, size_t size)
{
    if (size == 0) return false;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool start =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        const bool more = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(start || (i > 0 && more))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Numbers.

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without leading and trailing XML white space.
std::pair<const char*, const char*> Trim(const char* text)
{
    const char* b = text;
    const char* e = text + std::strlen(text);
    while (b < e && IsSpace(*b)) ++b;
    while (e > b && IsSpace(e[-1])) --e;
    return {b, e};
}

locale_t CLocale()
{
    // Created on first use and then kept for the life of the process. It is null if newlocale
    // fails, so ParseDouble checks it before use.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Whether [b, e), after one optional sign, spells an infinity ("inf",
// "infinity" in any case) rather than a numeral.
bool SpellsInfinity(const char* b, const char* e)
{
    if (b < e && (*b == '+' || *b == '-')) ++b;
    return b < e && (*b == 'i' || *b == 'I');
}

// Reads a double. A numeral whose value lies beyond the largest double is
// refused: the number it stands for cannot be stored, and an infinity in
// its place would be a value the text never held. A numeral below the
// smallest denormal reads as the C library rounds it (a denormal or a
// signed zero). The words for infinities and NaN read as those values.
bool ParseDouble(const char* text, double* value)
{
    auto [b, e] = Trim(text);
    if (b < e && *b == '+') {
        ++b;
        if (b < e && (*b == '+' || *b == '-')) return false;
    }
    if (b == e) return false;
    double v = 0.0;
#if ZTUTIL_NO_FLOAT_CHARCONV
    // A standard library without from_chars for doubles (the WebAssembly
    // build's): the C library reads the numeral in the C locale, which
    // rounds as from_chars does; hexadecimal numerals, which from_chars
    // refuses, are refused here as well. A numeral that fits is copied to
    // the stack, so that reading allocates nothing.
    if (std::find_if(b, e, [](char ch) { return ch == 'x' || ch == 'X'; }) != e) return false;
    locale_t c = CLocale();
    if (c == static_cast<locale_t>(0)) return false;
    const size_t length = static_cast<size_t>(e - b);
    char local[128];
    std::string heap;
    const char* copy = local;
    if (length < sizeof local) {
        std::memcpy(local, b, length);
        local[length] = '\0';
    } else {
        heap.assign(b, e);
        copy = heap.c_str();
    }
    char* end = nullptr;
    v = strtod_l(copy, &end, c);
    if (end != copy + length) return false;
#else
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ptr != e) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow (and overflow, refused below): take the C library's
        // rounding to a denormal or zero, read in the C locale.
        locale_t c = CLocale();
        if (c == static_cast<locale_t>(0)) return false;
        const std::string copy(b, e);
        char* end = nullptr;
        v = strtod_l(copy.c_str(), &end, c);
        if (end != copy.c_str() + copy.size()) return false;
    } else if (r.ec != std::errc()) {
        return false;
    }
#endif
    if (std::isinf(v) && !SpellsInfinity(b, e)) return false;
    *value = v;
    return true;
}

#if ZTUTIL_NO_FLOAT_CHARCONV
// The text std::to_chars gives a double (the shortest numeral that reads
// back to it, in fixed or scientific notation, whichever is shorter, fixed
// on a tie), for a standard library without it: the fewest significant
// digits that read back exactly, laid out as to_chars lays them out.
// Allocates nothing.
void FormatDouble(double value, char* buffer, size_t size)
{
    locale_t c = CLocale();
    if (!std::isfinite(value) || c == static_cast<locale_t>(0)) {
        std::snprintf(buffer, size, "%g", value);  // inf, -inf, nan
        return;
    }
    char sci[40];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
        if (strtod_l(sci, nullptr, c) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
    // sci is [-]d[.ddd]e(+|-)XX[X]: the sign, the significant digits (less
    // trailing zeros) and the exponent.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int n = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.' && n < 23) digits[n++] = *p;
    }
    const int exponent = std::atoi(p + 1);
    while (n > 1 && digits[n - 1] == '0') --n;
    digits[n] = '\0';
    // Scientific: d[.ddd]e(+|-)XX, at least two exponent digits.
    char scientific[48];
    std::snprintf(scientific, sizeof scientific, "%s%c%s%s%se%c%02d", negative ? "-" : "",
                  digits[0], n > 1 ? "." : "", digits + 1, "", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    // Fixed: the digits with the point moved (built only when it is not
    // longer than the scientific form).
    char fixed[48];
    bool fixedFits = false;
    const int fixedLength = (negative ? 1 : 0) + (exponent < 0        ? 1 - exponent + n
                                                  : exponent + 1 >= n ? exponent + 1
                                                                      : n + 1);
    if (fixedLength <= static_cast<int>(std::strlen(scientific)) &&
        fixedLength < static_cast<int>(sizeof fixed)) {
        char* q = fixed;
        if (negative) *q++ = '-';
        if (exponent < 0) {
            *q++ = '0';
            *q++ = '.';
            for (int i = 0; i < -exponent - 1; ++i) *q++ = '0';
            for (int i = 0; i < n; ++i) *q++ = digits[i];
        } else if (exponent + 1 >= n) {
            // A whole number: every digit before the point, those past the
            // significant ones as the exact value has them (as to_chars
            // writes them), not zeros.
            std::snprintf(q, sizeof fixed - static_cast<size_t>(q - fixed), "%.0f",
                          negative ? -value : value);
            q += std::strlen(q);
        } else {
            for (int i = 0; i <= exponent || i < n; ++i) {
                if (i == exponent + 1) *q++ = '.';
                *q++ = i < n ? digits[i] : '0';
            }
        }
        *q = '\0';
        fixedFits = true;
    }
    std::snprintf(buffer, size, "%s", fixedFits ? fixed : scientific);
}
#else
void FormatDouble(double value, char* buffer, size_t size)
{
    const auto r = std::to_chars(buffer, buffer + size - 1, value);
    *(r.ec == std::errc() ? r.ptr : buffer) = '\0';
}
#endif

// Whether [b, e) holds exactly the zero-terminated `word`.
bool IsWord(const char* b, const char* e, const char* word)
{
    const size_t n = std::strlen(word);
    return static_cast<size_t>(e - b) == n && std::memcmp(b, word, n) == 0;
}

bool ParseBool(const char* text, bool* value)
{
    auto [b, e] = Trim(text);
    if (IsWord(b, e, "true") || IsWord(b, e, "1")) {
        *value = true;
        return true;
    }
    if (IsWord(b, e, "false") || IsWord(b, e, "0")) {
        *value = false;
        return true;
    }
    return false;
}

bool ParseInt(const char* text, int* value)
{
    auto [b, e] = Trim(text);
    if (b < e && *b == '+') ++b;
    int v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    if (b == e || r.ptr != e || r.ec != std::errc()) return false;
    *value = v;
    return true;
}

// Rejects what the parser lets through but well-formed XML forbids: text
// beside the root, more than one root, repeated attribute names.
bool IsWellFormed(const pugi::xml_document& doc)
{
    int elements = 0;
    for (pugi::xml_node child : doc.children()) {
        switch (child.type()) {
        case pugi::node_element: ++elements; break;
        case pugi::node_pcdata:
        case pugi::node_cdata: return false;
        default: break;
        }
    }
    if (elements != 1) return false;

    std::vector<const char*> names;
    auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
    auto equal = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    // Walk the tree without recursion, so deep documents cannot exhaust the
    // stack.
    pugi::xml_node node = doc.document_element();
    const pugi::xml_node top = node;
    while (node) {
        if (node.type() == pugi::node_element && node.first_attribute() &&
            node.first_attribute().next_attribute()) {
            // The few attributes of an element of the records are compared
            // pair by pair, which allocates nothing; wider elements are
            // sorted, so that hostile ones stay linearithmic.
            constexpr int kPairwiseLimit = 32;
            int count = 0;
            for (pugi::xml_attribute a = node.first_attribute(); a && count <= kPairwiseLimit;
                 a = a.next_attribute())
                ++count;
            if (count <= kPairwiseLimit) {
                for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                    for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                        if (equal(a.name(), b.name())) return false;
            } else {
                names.clear();
                for (pugi::xml_attribute a : node.attributes()) names.push_back(a.name());
                std::sort(names.begin(), names.end(), less);
                if (std::adjacent_find(names.begin(), names.end(), equal) != names.end())
                    return false;
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != top && !node.next_sibling()) node = node.parent();
        if (!node || node == top) break;
        node = node.next_sibling();
    }
    return true;
}

// Depth of the deepest element, counted without recursion; stops counting
// at `limit`.
int DepthUpTo(const pugi::xml_document& doc, int limit)
{
    int depth = 0;
    int deepest = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element && depth + 1 > deepest) {
            deepest = depth + 1;
            if (deepest >= limit) return deepest;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    return deepest;
}

// Indentation grows with depth, so the text of a deep document (e.g. one
// loaded from hostile input) would grow with the square of its depth: such
// documents are written without indentation.
unsigned int SaveFlags(const pugi::xml_document& doc)
{
    constexpr int kIndentDepth = 64;
    return DepthUpTo(doc, kIndentDepth) >= kIndentDepth ? pugi::format_raw : pugi::format_default;
}

// Appends the document's text to a string, whose capacity is reused from
// one save to the next. Once an append fails (memory exhausted) the rest is
// dropped and `complete` is false.
struct StringWriter : pugi::xml_writer
{
    explicit StringWriter(ZtUString* out)
        : text(out)
    {
    }
    void write(const void* data, size_t size) override
    {
        if (!complete) return;
        const size_t before = text->GetLength();
        text->Append(static_cast<const char*>(data), size);
        complete = text->GetLength() == before + size;
    }
    ZtUString* text;
    bool complete = true;
};

// Stores `length` units at `text` into *value; false when the string could
// not take them (memory exhausted: the string is unchanged, and the string
// kit has posted the failure).
bool Store(ZtUWideStringBuffer* value, const wchar_t* text, size_t length)
{
    value->Assign(text, length);
    return value->GetLength() == length && std::wmemcmp(value->GetString(), text, length) == 0;
}

bool Store(ZtUString* value, const char* text, size_t length)
{
    value->Assign(text, length);
    return value->GetLength() == length && std::memcmp(value->GetString(), text, length) == 0;
}

// Reports memory exhausted inside a call of the stream, which then returns
// as documented for that case.
void PostOutOfMemory(const char* call)
{
    ZtUError::Post(ZtUSysError::SEVERITY_ERROR, nullptr,
                   "XML stream: out of memory in %s; the call did nothing", call);
}

// One open level: its element (null for an absent level) and where its
// opened children start in Impl::opened.
struct Level
{
    pugi::xml_node node;
    bool absent = false;
    size_t openedBegin = 0;
};

}  // namespace

struct ZtUXMLDOMStream::Impl
{
    int writing = 0;
    // A stream whose own state could not be allocated shares one of two
    // static states that hold no document and no level; nothing changes
    // them.
    bool dead = false;
    ZtUQXFileVersion::FileVersion version = ZtUQXFileVersion::FILE_VERSION_CURRENT;
    ZtUQXFileVersion::FileVersion fileVersion = ZtUQXFileVersion::FILE_VERSION_CURRENT;
    pugi::xml_document doc;
    std::vector<Level> levels;
    // Reading: per open level, for each child name it has opened, the last
    // child of that name opened. The entries of a level follow those of its
    // parent and go when it is left, so one list serves every level.
    std::vector<pugi::xml_node> opened;
    // Levels entered while memory for them was exhausted: they are absent
    // levels beyond `levels`, left by EndElement before any level of
    // `levels`, so that the calls stay paired.
    size_t lost = 0;
    // Reading: values found that a transfer could not take (GetRejectedCount).
    unsigned int rejected = 0;

    // The shared state of a stream without memory of its own.
    static Impl* Dead(int writingMode)
    {
        static Impl reading(0);
        static Impl writingState(1);
        return writingMode ? &writingState : &reading;
    }

    Impl() = default;

    void StartAt(pugi::xml_node base)
    {
        levels.clear();
        opened.clear();
        lost = 0;
        rejected = 0;
        levels.emplace_back();
        levels.back().node = base;
    }

    // Reading: the first child `name` of the innermost level that has not
    // been opened yet, or null.
    pugi::xml_node OpenNext(const char* name)
    {
        const Level& parent = levels.back();
        for (size_t i = parent.openedBegin; i < opened.size(); ++i) {
            if (std::strcmp(opened[i].name(), name) == 0) {
                const pugi::xml_node next = opened[i].next_sibling(name);
                if (next) opened[i] = next;
                return next;
            }
        }
        const pugi::xml_node first = parent.node.child(name);
        if (first) opened.push_back(first);
        return first;
    }

    // Once the first level exists the list keeps room for it, so the
    // restarts below allocate nothing.
    void ResetForReading()
    {
        doc.reset();
        fileVersion = version;
        StartAt(doc);
    }

    // Enters a root named kRootName at once, so the caller starts with its children; a root of
    // another name is left for the caller to open. A missing version attribute reads as empty
    // text, which ParseInt refuses, so the requested version stays.
    void AdoptLoaded()
    {
        fileVersion = version;
        pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), kRootName) == 0) {
            int v = 0;
            if (ParseInt(root.attribute(kVersionName).value(), &v))
                fileVersion = static_cast<ZtUQXFileVersion::FileVersion>(v);
            StartAt(root);
        } else {
            StartAt(doc);
        }
    }

    bool Load(const pugi::xml_parse_result& result)
    {
        bool wellFormed = false;
        try {
            wellFormed = result && IsWellFormed(doc);
        } catch (const std::exception&) {
            PostOutOfMemory("loading");
        }
        if (!wellFormed) {
            ResetForReading();
            return false;
        }
        AdoptLoaded();
        return true;
    }

    // The element transfers act on; null on an absent level and in a stream
    // without memory.
    pugi::xml_node Current() const
    {
        if (dead || lost) return pugi::xml_node();
        const Level& level = levels.back();
        return level.absent ? pugi::xml_node() : level.node;
    }

    // Attribute `name` of the current element when reading, or null.
    pugi::xml_attribute Find(const wchar_t* name) const
    {
        pugi::xml_node node = Current();
        if (!node || !name) return pugi::xml_attribute();
        return node.attribute(Utf8Text(name).c_str());
    }

    // Writes `text` into attribute `name` of the current element, replacing
    // an earlier value of the same attribute.
    bool Write(const wchar_t* name, const char* text)
    {
        pugi::xml_node node = Current();
        if (!node || !name) return false;
        const Utf8Text n(name);
        if (!IsXmlName(n.c_str(), n.size())) return false;
        pugi::xml_attribute a = node.attribute(n.c_str());
        if (!a) a = node.append_attribute(n.c_str());
        return a && a.set_value(text);
    }

    // Counts a value found that a transfer could not take; the transfer's
    // result, false.
    bool Reject()
    {
        ++rejected;
        return false;
    }

    bool WriteDouble(const wchar_t* name, double value)
    {
        // The shortest text of a double has at most 24 characters, as in -2.2250738585072014e-308,
        // so 64 bytes are enough.
        char buffer[64];
        FormatDouble(value, buffer, sizeof buffer);
        return Write(name, buffer);
    }

private:
    // A state without memory of its own (see Dead).
    explicit Impl(int writingMode)
        : writing(writingMode),
          dead(true)
    {
        version = ZtUQXFileVersion::FILE_VERSION_UNKNOWN;
        fileVersion = ZtUQXFileVersion::FILE_VERSION_UNKNOWN;
    }
};

ZtUXMLDOMStream::ZtUXMLDOMStream(Mode mode, ZtUQXFileVersion::FileVersion version)
    : impl_(new (std::nothrow) Impl)
{
    const int writing = mode == MODE_WRITE ? 1 : 0;
    if (!impl_) {
        impl_ = Impl::Dead(writing);
        PostOutOfMemory("creating a stream");
        return;
    }
    impl_->writing = writing;
    impl_->version = version;
    impl_->fileVersion = version;
    try {
        // Room for the levels of a record, so that opening elements does
        // not allocate; without it the lists grow when needed.
        impl_->levels.reserve(8);
        if (!impl_->writing) impl_->opened.reserve(16);
    } catch (const std::exception&) {
    }
    try {
        if (impl_->writing) {
            pugi::xml_node decl = impl_->doc.append_child(pugi::node_declaration);
            decl.append_attribute("version").set_value("1.0");
            decl.append_attribute("encoding").set_value("UTF-8");
            pugi::xml_node root = impl_->doc.append_child(kRootName);
            root.append_attribute(kVersionName).set_value(static_cast<int>(version));
            impl_->StartAt(root);
        } else {
            impl_->StartAt(impl_->doc);
        }
    } catch (const std::exception&) {
        delete impl_;
        impl_ = Impl::Dead(writing);
        PostOutOfMemory("creating a stream");
    }
}

ZtUXMLDOMStream::~ZtUXMLDOMStream()
{
    if (!impl_->dead) delete impl_;
}

int ZtUXMLDOMStream::IsWriting() const { return impl_->writing ? 1 : 0; }

ZtUQXFileVersion::FileVersion ZtUXMLDOMStream::GetVersion() const { return impl_->fileVersion; }

int ZtUXMLDOMStream::HasDocument() const
{
    if (impl_->dead) return 0;
    return impl_->writing || impl_->doc.document_element() ? 1 : 0;
}

unsigned int ZtUXMLDOMStream::GetRejectedCount() const { return impl_->rejected; }

namespace {
// Document type declarations are skipped (parse_doctype is not set), and
// only the predefined entities and character references are replaced.
constexpr unsigned int kParseFlags =
    (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_doctype;
}  // namespace

bool ZtUXMLDOMStream::LoadFromString(const char* text, size_t length)
{
    if (impl_->writing || impl_->dead) return false;
    if (!text) {
        impl_->ResetForReading();
        return false;
    }
    impl_->doc.reset();
    return impl_->Load(impl_->doc.load_buffer(text, length, kParseFlags, pugi::encoding_auto));
}

bool ZtUXMLDOMStream::LoadFromFile(const char* path)
{
    if (impl_->writing || impl_->dead) return false;
    if (!path) {
        impl_->ResetForReading();
        return false;
    }
    impl_->doc.reset();
    return impl_->Load(impl_->doc.load_file(path, kParseFlags, pugi::encoding_auto));
}

bool ZtUXMLDOMStream::SaveToString(ZtUString* text) const
{
    if (!text) return false;
    text->Clear();
    if (impl_->dead) return false;
    StringWriter writer(text);
    impl_->doc.save(writer, "  ", SaveFlags(impl_->doc), pugi::encoding_utf8);
    if (!writer.complete) {
        text->Clear();
        return false;
    }
    return true;
}

bool ZtUXMLDOMStream::SaveToFile(const char* path) const
{
    if (!path || impl_->dead) return false;
    return impl_->doc.save_file(path, "  ", SaveFlags(impl_->doc), pugi::encoding_utf8);
}

bool ZtUXMLDOMStream::BeginElement(const wchar_t* name, int /*optional*/)
{
    Impl& d = *impl_;
    if (d.dead) return false;
    if (d.lost) {
        ++d.lost;
        return false;
    }
    try {
        // Room for the new level first: once the child is appended or
        // marked as opened, nothing below can fail.
        if (d.levels.size() == d.levels.capacity()) d.levels.reserve(2 * d.levels.size() + 1);
        const Utf8Text n(name);
        pugi::xml_node child;
        if (!d.levels.back().absent && IsXmlName(n.c_str(), n.size()))
            child =
                d.writing ? d.levels.back().node.append_child(n.c_str()) : d.OpenNext(n.c_str());
        Level level;
        level.node = child;
        level.absent = !child;
        level.openedBegin = d.opened.size();
        d.levels.push_back(level);
        return static_cast<bool>(child);
    } catch (const std::exception&) {
        ++d.lost;
        PostOutOfMemory("BeginElement");
        return false;
    }
}

bool ZtUXMLDOMStream::EndElement(const wchar_t* /*name*/)
{
    Impl& d = *impl_;
    if (d.dead) return false;
    if (d.lost) {
        --d.lost;
        return true;
    }
    if (d.levels.size() <= 1) return false;
    d.opened.resize(d.levels.back().openedBegin);
    d.levels.pop_back();
    return true;
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) {
            // XML cannot carry a zero character: a text holding one is not
            // written rather than written cut short.
            if (std::wcslen(value->GetString()) != value->GetLength()) return false;
            return impl_->Write(name, Utf8Text(value->GetString()).c_str());
        }
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) return false;
        const WideText text(a.value());
        return Store(value, text.c_str(), text.size());
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseString");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value,
                                      const wchar_t* defaultValue)
{
    if (!name || !value) return false;
    if (impl_->writing) return SerialiseString(name, value);
    try {
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) {
            value->Assign(defaultValue);
            return false;
        }
        const WideText text(a.value());
        return Store(value, text.c_str(), text.size());
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseString");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUString* value)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) {
            // As for wide text: a zero byte cannot be written.
            if (std::strlen(value->GetString()) != value->GetLength()) return false;
            return impl_->Write(name, value->GetString());
        }
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) return false;
        return Store(value, a.value(), std::strlen(a.value()));
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseString");
        return false;
    }
}

bool ZtUXMLDOMStream::WriteString(const wchar_t* name, const wchar_t* text)
{
    if (!name || !impl_->writing) return false;
    try {
        return impl_->Write(name, Utf8Text(text).c_str());
    } catch (const std::exception&) {
        PostOutOfMemory("WriteString");
        return false;
    }
}

bool ZtUXMLDOMStream::MatchString(const wchar_t* name, const wchar_t* const* texts, int count,
                                  int* index) const
{
    if (!name || !texts || !index || impl_->writing) return false;
    try {
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) return false;
        const WideText text(a.value());
        *index = -1;
        for (int i = 0; i < count; ++i) {
            if (texts[i] && std::wcscmp(texts[i], text.c_str()) == 0) {
                *index = i;
                break;
            }
        }
        if (*index < 0) ++impl_->rejected;
        return true;
    } catch (const std::exception&) {
        PostOutOfMemory("MatchString");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseBool(const wchar_t* name, int* value)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) return impl_->Write(name, *value ? "true" : "false");
        bool b = false;
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) return false;
        if (!ParseBool(a.value(), &b)) return impl_->Reject();
        *value = b ? 1 : 0;
        return true;
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseBool");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseBool(const wchar_t* name, bool* value, bool defaultValue)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) return impl_->Write(name, *value ? "true" : "false");
        bool b = false;
        pugi::xml_attribute a = impl_->Find(name);
        if (!a || !ParseBool(a.value(), &b)) {
            if (a) impl_->Reject();
            *value = defaultValue;
            return false;
        }
        *value = b;
        return true;
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseBool");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t* name, double* value)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) return impl_->WriteDouble(name, *value);
        double v = 0.0;
        pugi::xml_attribute a = impl_->Find(name);
        if (!a) return false;
        if (!ParseDouble(a.value(), &v)) return impl_->Reject();
        *value = v;
        return true;
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseDouble");
        return false;
    }
}

bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t* name, double* value, double defaultValue)
{
    if (!name || !value) return false;
    try {
        if (impl_->writing) return impl_->WriteDouble(name, *value);
        double v = 0.0;
        pugi::xml_attribute a = impl_->Find(name);
        if (!a || !ParseDouble(a.value(), &v)) {
            // An absent or unparsable attribute stores the default.
            if (a) impl_->Reject();
            *value = defaultValue;
            return false;
        }
        *value = v;
        return true;
    } catch (const std::exception&) {
        PostOutOfMemory("SerialiseDouble");
        return false;
    }
}
