// A large binary STL for the viewer's memory and loading checks: a grid of
// CAD-like parts, each a cylinder of 200 facets round and 19 bands high with
// flat caps (smooth sides, hard edges at the caps), 8000 triangles per part,
// every part closed. 600 parts make the 4.8 million triangles of the
// documented measurement (viewer_make_stl, `make viewer-memory`).
#ifndef ZTNAV_VIEWER_CHECK_CYLINDER_GRID_H
#define ZTNAV_VIEWER_CHECK_CYLINDER_GRID_H

#include <string>

namespace viewer {

const int kCylinderAround = 200;  // facets round each part
const int kCylinderBands = 19;    // bands up its side
const long kTrianglesPerPart = 2L * kCylinderAround * (kCylinderBands + 1);

// Writes `parts` parts in rows of about the square root of their number to
// `path`. Returns false with the system's reason when the file cannot be
// written.
bool WriteCylinderGridStl(const std::string& path, long parts, std::string* error);

}  // namespace viewer

#endif
