#include "ztutil/ZtUXMLDOMStream.h"

// Temporary bodies; the document model follows.
struct ZtUXMLDOMStream::Impl
{
    int writing;
    ZtUQXFileVersion::FileVersion version;
};

ZtUXMLDOMStream::ZtUXMLDOMStream(Mode mode, ZtUQXFileVersion::FileVersion version)
    : m_impl(new Impl{mode == MODE_WRITE ? 1 : 0, version}) {}
ZtUXMLDOMStream::~ZtUXMLDOMStream() { delete m_impl; }
int ZtUXMLDOMStream::IsWriting() const { return m_impl->writing; }
ZtUQXFileVersion::FileVersion ZtUXMLDOMStream::GetVersion() const { return m_impl->version; }
bool ZtUXMLDOMStream::LoadFromString(const char*, size_t) { return false; }
bool ZtUXMLDOMStream::LoadFromFile(const char*) { return false; }
bool ZtUXMLDOMStream::SaveToString(ZtUString*) const { return false; }
bool ZtUXMLDOMStream::SaveToFile(const char*) const { return false; }
bool ZtUXMLDOMStream::BeginElement(const wchar_t*, int) { return false; }
bool ZtUXMLDOMStream::EndElement(const wchar_t*) { return false; }
bool ZtUXMLDOMStream::SerialiseString(const wchar_t*, ZtUWideStringBuffer*) { return false; }
bool ZtUXMLDOMStream::SerialiseString(const wchar_t*, ZtUWideStringBuffer*, const wchar_t*) { return false; }
bool ZtUXMLDOMStream::SerialiseString(const wchar_t*, ZtUString*) { return false; }
bool ZtUXMLDOMStream::SerialiseBool(const wchar_t*, int*) { return false; }
bool ZtUXMLDOMStream::SerialiseBool(const wchar_t*, bool*, bool) { return false; }
bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t*, double*) { return false; }
bool ZtUXMLDOMStream::SerialiseDouble(const wchar_t*, double*, double) { return false; }
