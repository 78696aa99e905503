// The viewer's saved viewpoints, and their files in XML and in the binary
// stream format.
//
// XML: the kit's document (root "ztnav") holds one element "saved" per
// viewpoint, with the attribute "name" and the viewpoint's own element
// inside:
//
//     <ztnav version="100">
//         <saved name="Front door"><viewpoint ...>...</viewpoint></saved>
//     </ztnav>
//
// A document with a bare viewpoint instead (the library's own layout,
// `<ztnav version="100"><viewpoint ...>...</viewpoint></ztnav>`) reads as one
// saved viewpoint named after the file.
//
// Binary: the string "ztnav-viewer viewpoints", the stream version as an
// enum, the number of viewpoints as an enum, then per viewpoint its name as
// a string and its contents record (written and read with the version's
// part mask). Every value in the kit's byte encoding.
#ifndef ZTNAV_VIEWER_VIEWLIST_H
#define ZTNAV_VIEWER_VIEWLIST_H

#include <string>
#include <vector>

#include "ztnav/ZtNvViewPoint.h"

namespace viewer {

struct SavedView
{
    std::string name;
    ZtNvViewPoint view;
};

class ViewList
{
public:
    // The stream version the binary file is written with.
    static const int kBinaryVersion = 120;

    std::vector<SavedView> items;

    // Each returns false with a one-line reason on failure; a failed load
    // leaves the list as it was.
    bool SaveXml(const std::string& path, std::string* error) const;
    bool LoadXml(const std::string& path, std::string* error);
    bool SaveBinary(const std::string& path, std::string* error) const;
    bool LoadBinary(const std::string& path, std::string* error);
};

}  // namespace viewer

#endif
