// PNG output of captured pictures.
#ifndef ZTNAV_VIEWER_PNG_H
#define ZTNAV_VIEWER_PNG_H

#include <string>
#include <vector>

namespace viewer {

// Writes width x height RGB pixels (rows from top to bottom) as a PNG file.
// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgb);

}  // namespace viewer

#endif
