/*
 * Reads and writes named values as attributes of nested XML elements held in a pugixml document.
 * One set of calls serves both directions: BeginElement and EndElement move a stack of levels, and
 * a Serialise call stores its value on the element at the top of that stack or fetches it from
 * there. The base level stays on the stack, so its last entry can be used without a check. For
 * reading, a load comes first and restarts the stack; for writing, the constructor prepares the
 * root and a save emits the tree.
 */
#include "ztutil/ZtUXMLDOMStream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace {

// Root element of written documents; on reading, a root of this name is entered at once and may
// state the file version.
const char kRootName[] = "ztnav";
const char kVersionName[] = "version";

// ---------------------------------------------------------------------------
// Text conversion between wide strings and UTF-8.

void AppendUtf8(std::string* out, unsigned long cp)
{
    // Surrogates and values past the Unicode range have no UTF-8 form, so they are replaced before
    // the length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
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

// Wide text (UTF-32, or UTF-16 where wchar_t has 16 bits) to UTF-8. Code
// units that are not characters become U+FFFD.
std::string ToUtf8(const wchar_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (const wchar_t* p = text; *p; ++p) {
        unsigned long cp = static_cast<unsigned long>(*p);
        if (sizeof(wchar_t) == 2) {
            cp &= 0xFFFF;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // The unit after a high surrogate may be the terminating zero, which fails the
                // test below, so the loop does not step past the end. The pair D83D DE00 gives, in
                // hex, 10000 + F400 + 200 = 1F600.
                const unsigned long low = static_cast<unsigned long>(p[1]) & 0xFFFF;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++p;
                }
            }
        } else {
            cp &= 0xFFFFFFFFul;
        }
        AppendUtf8(&out, cp);
    }
    return out;
}

void AppendWide(std::wstring* out, unsigned long cp)
{
    // The inverse of the pairing in ToUtf8: with a 16-bit wchar_t, 1F600 hex becomes F600 after
    // the subtraction, which splits into D800 + 3D and DC00 + 200.
    if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
        cp -= 0x10000;
        out->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        out->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out->push_back(static_cast<wchar_t>(cp));
    }
}

// UTF-8 to wide text. Malformed sequences (bad lead or continuation bytes,
// overlong forms, surrogates, values above U+10FFFF) become U+FFFD.
std::wstring FromUtf8(const char* text)
{
    std::wstring out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        const unsigned char c = *p;
        int extra;
        unsigned long cp;
        unsigned long minimum;
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // `extra` is the number of continuation bytes the lead byte announces, and `minimum`
            // the smallest value that needs such a length. Anything below it is an overlong form:
            // C0 80 decodes to 0, below 80 hex, and is replaced.
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++p;
            continue;
        }
        int i = 1;
        for (; i <= extra; ++i) {
            // The terminating zero is not a continuation byte either, so a sequence cut off by the
            // end of the text stops here and nothing behind it is read.
            if ((p[i] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (i <= extra) {
            // Truncated sequence: replace the bytes read so far.
            out.push_back(static_cast<wchar_t>(0xFFFD));
            // `i` covers the lead byte and the continuation bytes accepted so far. The byte that
            // broke the sequence is kept, as it may start a character of its own: E2 82 41 gives
            // U+FFFD and then A.
            p += i;
            continue;
        }
        p += extra + 1;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        AppendWide(&out, cp);
    }
    return out;
}

// A rough check of XML names: a letter, '_', ':' or a non-ASCII character
// first, then also digits, '-' and '.'. It keeps the writer from producing
// text that cannot be read back.
bool IsXmlName(const std::string& name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The bytes of a multi-byte UTF-8 character are all 80 hex or above, so non-ASCII names
        // pass byte by byte without being decoded.
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                           c == ':' || c >= 0x80;
        const bool more = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(start || (i > 0 && more)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Numbers.

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text without leading and trailing XML white space.
std::pair<const char*, const char*> Trim(const char* text)
{
    // The result points into `text` and is not zero-terminated at its end. For text of white space
    // alone both pointers are equal, which the parsers below refuse.
    const char* b = text;
    const char* e = text + std::strlen(text);
    while (b < e && IsSpace(*b))
        ++b;
    while (e > b && IsSpace(e[-1]))
        --e;
    return {b, e};
}

locale_t CLocale()
{
    // Created on first use and then kept for the life of the process. It is null if newlocale
    // fails, so ParseDouble checks it before use.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

bool ParseDouble(const char* text, double* value)
{
    auto [b, e] = Trim(text);
    // std::from_chars accepts no leading plus sign, so one is dropped here. The check for a second
    // sign keeps "+-5" from being read as -5.
    if (b < e && *b == '+') {
        ++b;
        if (b < e && (*b == '+' || *b == '-'))
            return false;
    }
    if (b == e)
        return false;
    double v = 0.0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    // The whole trimmed text has to be a number: "1.5x" stops at the x and is refused.
    if (r.ptr != e)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow and underflow: take the C library's rounding to an
        // infinity, a denormal or zero, read in the C locale.
        locale_t c = CLocale();
        if (c == static_cast<locale_t>(0))
            return false;
        // The copy supplies the terminating zero that strtod_l needs, since the trimmed range may
        // be followed by white space. "1e400" arrives here and becomes infinity.
        const std::string copy(b, e);
        char* end = nullptr;
        v = strtod_l(copy.c_str(), &end, c);
        if (end != copy.c_str() + copy.size())
            return false;
    } else if (r.ec != std::errc()) {
        return false;
    }
    *value = v;
    return true;
}

void FormatDouble(double value, char* buffer, size_t size)
{
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale: 0.1 gives "0.1". One byte is held back for the terminating zero, and a
    // buffer that is too small ends up holding the empty string.
    const auto r = std::to_chars(buffer, buffer + size - 1, value);
    *(r.ec == std::errc() ? r.ptr : buffer) = '\0';
}

bool ParseBool(const char* text, bool* value)
{
    auto [b, e] = Trim(text);
    // The comparison is exact, so "True" and "2" are refused and leave `*value` unchanged.
    const std::string word(b, e);
    if (word == "true" || word == "1") {
        *value = true;
        return true;
    }
    if (word == "false" || word == "0") {
        *value = false;
        return true;
    }
    return false;
}

bool ParseInt(const char* text, int* value)
{
    auto [b, e] = Trim(text);
    if (b < e && *b == '+')
        ++b;
    int v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    // Trailing characters and values outside the range of int are refused, and `*value` is set
    // only after this check.
    if (b == e || r.ptr != e || r.ec != std::errc())
        return false;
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
        // Comments, declarations and processing instructions may stand beside the root.
        default: break;
        }
    }
    if (elements != 1)
        return false;

    // Reused from element to element to save allocations. It holds pointers into the document,
    // which does not change during the walk.
    std::vector<const char*> names;
    auto less = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
    auto equal = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    // Walk the tree without recursion, so deep documents cannot exhaust the
    // stack.
    pugi::xml_node node = doc.document_element();
    const pugi::xml_node top = node;
    while (node) {
        // A repeated name needs at least two attributes, so other elements skip the sort. Sorting
        // puts equal names side by side: b, a, b becomes a, b, b, and one pass over neighbours
        // finds the pair.
        if (node.type() == pugi::node_element && node.first_attribute() &&
            node.first_attribute().next_attribute()) {
            names.clear();
            for (pugi::xml_attribute a : node.attributes())
                names.push_back(a.name());
            std::sort(names.begin(), names.end(), less);
            if (std::adjacent_find(names.begin(), names.end(), equal) != names.end())
                return false;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // At a leaf, climb to the nearest ancestor with a next sibling, but stop at `top`, where
        // the walk is complete.
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top)
            break;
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
        // `depth` counts the steps down from the top-level nodes, so the root element, at 0, has a
        // depth of 1.
        if (node.type() == pugi::node_element && depth + 1 > deepest) {
            deepest = depth + 1;
            if (deepest >= limit)
                return deepest;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // After the last top-level node the climb reaches the document itself and then a null
        // node, which ends both loops.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return deepest;
}

// Indentation grows with depth, so the text of a deep document (e.g. one
// loaded from hostile input) would grow with the square of its depth: such
// documents are written without indentation.
unsigned int SaveFlags(const pugi::xml_document& doc)
{
    constexpr int kIndentDepth = 64;
    // A document 63 elements deep is still indented, one of 64 is not. The limit also ends the
    // count early.
    return DepthUpTo(doc, kIndentDepth) >= kIndentDepth ? pugi::format_raw
                                                        : pugi::format_default;
}

// Collects pugixml's output in a string. One document may arrive in several pieces, hence the
// append.
struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};

// One open level: its element (null for an absent level) and, per child
// name, the last child of that name opened while reading.
struct Level
{
    pugi::xml_node node;
    bool absent = false;
    // Lets repeated BeginElement calls for one name step through the siblings of that name,
    // independently of other names. The list belongs to one open level, so it is gone when that
    // level is closed.
    std::vector<std::pair<std::string, pugi::xml_node>> opened;
};

}  // namespace

// State behind the stream. The nodes in `levels` are handles into `doc`, so whoever resets or
// reloads the document has to call StartAt before the levels are used again.
struct ZtUXMLDOMStream::Impl
{
    int writing = 0;
    // `version` is the one the caller asked for; `fileVersion` is what GetVersion reports, and a
    // loaded root may override it.
    ZtUQXFileVersion::FileVersion version = ZtUQXFileVersion::FILE_VERSION_CURRENT;
    ZtUQXFileVersion::FileVersion fileVersion = ZtUQXFileVersion::FILE_VERSION_CURRENT;
    pugi::xml_document doc;
    std::vector<Level> levels;

    void StartAt(pugi::xml_node base)
    {
        levels.clear();
        levels.emplace_back();
        levels.back().node = base;
    }

    // The state after a failed load: an empty document in which attributes are not found and
    // BeginElement opens absent levels.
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
        // The parser's success is not enough, because kParseFlags admits fragments. A refused
        // document is discarded whole, so none of its values can be read.
        if (!result || !IsWellFormed(doc)) {
            ResetForReading();
            return false;
        }
        AdoptLoaded();
        return true;
    }

    // The element transfers act on; null on an absent level.
    pugi::xml_node Current() const
    {
        const Level& level = levels.back();
        return level.absent ? pugi::xml_node() : level.node;
    }

    // Attribute `name` of the current element when reading, or null.
    pugi::xml_attribute Find(const wchar_t* name) const
    {
        pugi::xml_node node = Current();
        if (!node || !name)
            return pugi::xml_attribute();
        return node.attribute(ToUtf8(name).c_str());
    }

    // Writes `text` into attribute `name` of the current element, replacing
    // an earlier value of the same attribute.
    bool Write(const wchar_t* name, const char* text)
    {
        // On an absent level there is no element to hold the value, so the write is refused.
        pugi::xml_node node = Current();
        if (!node || !name)
            return false;
        const std::string n = ToUtf8(name);
        if (!IsXmlName(n))
            return false;
        pugi::xml_attribute a = node.attribute(n.c_str());
        if (!a)
            a = node.append_attribute(n.c_str());
        return a && a.set_value(text);
    }

    bool WriteDouble(const wchar_t* name, double value)
    {
        // The shortest text of a double has at most 24 characters, as in -2.2250738585072014e-308,
        // so 64 bytes are enough.
        char buffer[64];
        FormatDouble(value, buffer, sizeof buffer);
        return Write(name, buffer);
    }
};

ZtUXMLDOMStream::ZtUXMLDOMStream(Mode mode, ZtUQXFileVersion::FileVersion version)
    : m_impl(new Impl)
{
    m_impl->writing = mode == MODE_WRITE ? 1 : 0;
    m_impl->version = version;
    m_impl->fileVersion = version;
    if (m_impl->writing) {
        // The declaration is appended first because XML requires it ahead of the root. The version
        // set on the root is the one AdoptLoaded reads back.
        pugi::xml_node decl = m_impl->doc.append_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
        decl.append_attribute("encoding").set_value("UTF-8");
        pugi::xml_node root = m_impl->doc.append_child(kRootName);
        root.append_attribute(kVersionName).set_value(static_cast<int>(version));
        m_impl->StartAt(root);
    } else {
        // Until a load succeeds the base is the empty document, so reads find nothing.
        m_impl->StartAt(m_impl->doc);
    }
}

ZtUXMLDOMStream::~ZtUXMLDOMStream()
{
    delete m_impl;
}

int ZtUXMLDOMStream::IsWriting() const
{
    return m_impl->writing ? 1 : 0;
}

ZtUQXFileVersion::FileVersion ZtUXMLDOMStream::GetVersion() const
{
    return m_impl->fileVersion;
}

namespace {
// Document type declarations are skipped (parse_doctype is not set), and
// only the predefined entities and character references are replaced.
constexpr unsigned int kParseFlags =
    (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_doctype;
}  // namespace

bool ZtUXMLDOMStream::LoadFromString(const char* text, size_t length)
{
    if (m_impl->writing)
        return false;
    // Null text still discards the document loaded before, as any other failed load does.
    if (!text) {
        m_impl->ResetForReading();
        return false;
    }
    // This leaves `levels` with handles into the old tree; Load replaces them whether it succeeds
    // or fails.
    m_impl->doc.reset();
    return m_impl->Load(m_impl->doc.load_buffer(text, length, kParseFlags, pugi::encoding_auto));
}

bool ZtUXMLDOMStream::LoadFromFile(const char* path)
{
    if (m_impl->writing)
        return false;
    if (!path) {
        m_impl->ResetForReading();
        return false;
    }
    m_impl->doc.reset();
    // A file that cannot be opened gives a failed parse result, so Load leaves the stream empty.
    return m_impl->Load(m_impl->doc.load_file(path, kParseFlags, pugi::encoding_auto));
}

bool ZtUXMLDOMStream::SaveToString(ZtUString* text) const
{
    if (!text)
        return false;
    StringWriter writer;
    // SaveFlags walks the tree before the output starts; when it picks the raw format, the
    // two-space indent is ignored.
    m_impl->doc.save(writer, "  ", SaveFlags(m_impl->doc), pugi::encoding_utf8);
    text->Assign(writer.text.data(), writer.text.size());
    return true;
}

bool ZtUXMLDOMStream::SaveToFile(const char* path) const
{
    if (!path)
        return false;
    // Saving does not depend on the mode, so a loaded document can be written out again.
    return m_impl->doc.save_file(path, "  ", SaveFlags(m_impl->doc), pugi::encoding_utf8);
}

bool ZtUXMLDOMStream::BeginElement(const wchar_t* name, int /*optional*/)
{
    Impl& d = *m_impl;
    // A null name becomes the empty string, which IsXmlName refuses, so it opens an absent level.
    const std::string n = ToUtf8(name);
    Level& parent = d.levels.back();
    pugi::xml_node child;
    if (!parent.absent && IsXmlName(n)) {
        if (d.writing) {
            // A new element is added even if one of this name exists, so a list is written as
            // repeated siblings.
            child = parent.node.append_child(n.c_str());
        } else {
            auto entry = std::find_if(parent.opened.begin(), parent.opened.end(),
                                      [&](const auto& e) { return e.first == n; });
            // The first request for a name takes the first such child, later ones the next sibling
            // of that name. With children item, other, item, three requests for item give the
            // first, the third and then none.
            if (entry == parent.opened.end()) {
                child = parent.node.child(n.c_str());
                if (child)
                    parent.opened.emplace_back(n, child);
            } else {
                // When the siblings run out, the entry stays on the last one, so further requests
                // keep failing instead of starting over.
                child = entry->second.next_sibling(n.c_str());
                if (child)
                    entry->second = child;
            }
        }
    }
    // A level is pushed even if no element was found, so each BeginElement needs its EndElement
    // whatever it returned. Under an absent level, nested elements are absent too and transfers
    // fail.
    Level level;
    level.node = child;
    level.absent = !child;
    // `parent` may be invalidated by the push; it is not used after it.
    d.levels.push_back(std::move(level));
    return static_cast<bool>(child);
}

bool ZtUXMLDOMStream::EndElement(const wchar_t* /*name*/)
{
    // The base level is kept: one EndElement too many returns false and changes nothing.
    if (m_impl->levels.size() <= 1)
        return false;
    m_impl->levels.pop_back();
    return true;
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value)
{
    if (!name || !value)
        return false;
    if (m_impl->writing)
        return m_impl->Write(name, ToUtf8(value->GetString()).c_str());
    pugi::xml_attribute a = m_impl->Find(name);
    // A missing attribute leaves `*value` as it was, so a value set beforehand acts as the
    // default.
    if (!a)
        return false;
    *value = FromUtf8(a.value()).c_str();
    return true;
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUWideStringBuffer* value,
                                      const wchar_t* defaultValue)
{
    if (!name || !value)
        return false;
    if (m_impl->writing)
        return m_impl->Write(name, ToUtf8(value->GetString()).c_str());
    pugi::xml_attribute a = m_impl->Find(name);
    if (!a) {
        // The default is stored, yet the result is false, so the caller can tell it from a value
        // that was read. A null default gives the empty string.
        value->Assign(defaultValue);
        return false;
    }
    const std::wstring text = FromUtf8(a.value());
    value->Assign(text.data(), text.size());
    return true;
}

bool ZtUXMLDOMStream::SerialiseString(const wchar_t* name, ZtUString* value)
{
    if (!name || !value)
        return false;
    // Unlike the wide overloads, this one passes the bytes through unconverted, so the caller has
    // to supply UTF-8.
    if (m_impl->writing)
        return m_impl->Write(name, value->GetString());
    pugi::xml_attribute a = m_impl->Find(name);
    if (!a)
        return false;
    *value = a.value();
    return true;
}

bool ZtUXMLDOMStream::SerialiseBool(const wchar_t* name, int* value)
{
    if (!name || !value)
        return false;
    // Only the truth of the value is kept: 5 is written as "true" and reads back as 1.
    if (m_impl->writing)
        return m_impl->Write(name, *value ? "true" : "false");
    bool b = false;
    pugi::xml_attribute a = m_impl->Find(name);
    // Parsing goes into a local, so text such as "yes" leaves the caller's value untouched.
    if (!a || !ParseBool(a.value(), &b))
        return false;
    *value = b ? 1 : 0;
    return true;
}

bool ZtUXMLDOMStream::SerialiseBool(const wchar_t* name, bool* value, bool defaultValue)
{
    if (!name || !value)
        return false;
    if (m_impl->writing)
        return m_impl->Write(name, *value ? "true" : "false");
    bool b = false;
    pugi::xml_attribute a = m_impl->Find(name);
    // Unparsable text is treated like a missing attribute: both give the default and false.
    if (!a || !ParseBool(a.value(), &b)) {
        *value = defaultValue;
        return false;
    }
    *value = b;
    return true;
}

bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t* name, double* value)
{
    if (!name || !value)
        return false;
    if (m_impl->writing)
        return m_impl->WriteDouble(name, *value);
    double v = 0.0;
    pugi::xml_attribute a = m_impl->Find(name);
    // Text that is not a number fails like a missing attribute and leaves `*value` unchanged,
    // which the overload with a default relies on.
    if (!a || !ParseDouble(a.value(), &v))
        return false;
    *value = v;
    return true;
}

bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t* name, double* value, double defaultValue)
{
    // This call does the transfer in both directions. Its false can also mean a null argument or a
    // failed write, so these are ruled out before the default is stored; a failed write must not
    // alter the caller's value.
    if (SerialiseDouble(name, value))
        return true;
    // Reading an absent or unparsable attribute stores the default.
    if (name && value && !m_impl->writing)
        *value = defaultValue;
    return false;
}
