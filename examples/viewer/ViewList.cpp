/*
 * Writes the saved viewpoints to disk and reads them back, as XML or as a binary stream. Each
 * loader collects its entries in a local list and moves that into items as its last step, so an
 * early return cannot leave a half-read list behind. Savers and loaders mirror each other field by
 * field: a change to the order or kind of what one writes has to be made in its partner too.
 */
#include "ViewList.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ztutil/ZtUStream.h"
#include "ztutil/ZtUString.h"
#include "ztutil/ZtUXMLDOMStream.h"

namespace viewer {

namespace {

// Written first by SaveBinary and compared by LoadBinary, so changing this text makes existing
// binary files fail to load.
const char* kBinaryMagic = "ztnav-viewer viewpoints";

// A list longer than this is taken for a damaged file.
const unsigned int kMaxViews = 100000;

}  // namespace

bool ViewList::SaveXml(const std::string& path, std::string* error) const
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_WRITE);
    for (const SavedView& item : items) {
        stream.BeginElement(L"saved", 0);
        ZtUString name(item.name.c_str());
        stream.SerialiseString(L"name", &name);
        // SerialiseXML also fills the view when the stream is in read mode, so it gets a copy here
        // instead of the const item.
        ZtNvViewPoint view = item.view;
        view.SerialiseXML(&stream);
        stream.EndElement(L"saved");
    }
    if (!stream.SaveToFile(path.c_str())) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}

bool ViewList::LoadXml(const std::string& path, std::string* error)
{
    ZtUXMLDOMStream stream(ZtUXMLDOMStream::MODE_READ);
    if (!stream.LoadFromFile(path.c_str())) {
        *error = "cannot read the file as XML";
        return false;
    }
    std::vector<SavedView> loaded;
    // Each BeginElement opens the next "saved" element in document order;
    // the one that finds none enters an absent level, left by EndElement.
    while (true) {
        const bool found = stream.BeginElement(L"saved", 1);
        if (!found) {
            stream.EndElement(L"saved");
            break;
        }
        SavedView item;
        ZtUString name;
        stream.SerialiseString(L"name", &name);
        item.name = name.GetString();
        item.view.SerialiseXML(&stream);
        stream.EndElement(L"saved");
        // The size is taken before the push, so an unnamed third entry becomes "View 3".
        if (item.name.empty()) item.name = "View " + std::to_string(loaded.size() + 1);
        loaded.push_back(item);
        // Checked after the push: 100000 entries pass and the next one fails the load.
        if (loaded.size() > kMaxViews) {
            *error = "too many viewpoints";
            return false;
        }
    }
    if (loaded.empty()) {
        // No saved element: a bare viewpoint document (what --print-viewpoint
        // and a host's SerialiseXML write) is one saved viewpoint, named
        // after the file. A document with neither is an empty list.
        ZtUXMLDOMStream bare(ZtUXMLDOMStream::MODE_READ);
        SavedView item;
        bare.LoadFromFile(path.c_str());
        const ZtNvViewPoint::ReadResult read = item.view.ReadXML(&bare);
        if (read == ZtNvViewPoint::READ_VALUES_REJECTED) {
            *error = "the viewpoint holds values that cannot be read";
            return false;
        }
        if (read == ZtNvViewPoint::READ_OK) {
            const size_t slash = path.find_last_of('/');
            item.name = slash == std::string::npos ? path : path.substr(slash + 1);
            const size_t dot = item.name.find_last_of('.');
            // Only the last extension goes: "shots/front.door.xml" gives "front.door". A dot in
            // first place is kept, so ".xml" does not turn into an empty name.
            if (dot != std::string::npos && dot > 0) item.name.erase(dot);
            loaded.push_back(item);
        }
    }
    items = std::move(loaded);
    return true;
}

bool ViewList::SaveBinary(const std::string& path, std::string* error) const
{
    ZtUFileWriteStream stream(path.c_str(), kBinaryVersion);
    if (!stream.IsOpen()) {
        *error = std::strerror(errno);
        return false;
    }
    stream.WriteString(ZtUString(kBinaryMagic));
    // The same version the stream was opened with; LoadBinary needs it to decode the records that
    // follow.
    stream.WriteEnum(static_cast<unsigned int>(kBinaryVersion));
    stream.WriteEnum(static_cast<unsigned int>(items.size()));
    for (const SavedView& item : items) {
        stream.WriteString(ZtUString(item.name.c_str()));
        ZtNvViewPoint::WriteContents(&stream, item.view);
    }
    // Close comes first, so that GetError is asked only once the file has been closed.
    if (!stream.Close() || stream.GetError() != ZtUStream::ERROR_NONE) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}

bool ViewList::LoadBinary(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::strerror(errno);
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The header's encoding does not depend on the version, so it is read
    // first; the records are then read with the version it names.
    ZtUMemoryReadStream header(bytes.data(), bytes.size(), 0);
    ZtUString magic;
    header.ReadString(&magic);
    const unsigned int version = header.ReadEnum();
    const unsigned int count = header.ReadEnum();
    // One check covers all three reads above; neither number is used before it.
    if (header.GetError() != ZtUStream::ERROR_NONE || magic != kBinaryMagic) {
        *error = "not a viewpoint file";
        return false;
    }
    // The bound on version also keeps the later cast to int in range.
    if (version > 100000 || count > kMaxViews) {
        *error = "damaged viewpoint file";
        return false;
    }
    // The second stream begins at the first byte after the header, so its own position 0 is the
    // first record.
    const size_t offset = header.GetPosition();
    ZtUMemoryReadStream stream(bytes.data() + offset, bytes.size() - offset,
                               static_cast<int>(version));
    std::vector<SavedView> loaded;
    for (unsigned int i = 0; i < count; ++i) {
        SavedView item;
        ZtUString name;
        stream.ReadString(&name);
        item.name = name.GetString();
        ZtNvViewPoint::ReadContents(&stream, &item.view);
        // Checked per record, so a file cut short stops at the first bad entry instead of running
        // through the remaining count. The message counts from 1: i = 0 is viewpoint 1.
        if (stream.GetError() != ZtUStream::ERROR_NONE) {
            *error = "damaged viewpoint file (viewpoint " + std::to_string(i + 1) + ")";
            return false;
        }
        loaded.push_back(item);
    }
    items = std::move(loaded);
    return true;
}

}  // namespace viewer
