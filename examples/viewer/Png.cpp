/*
 * Checks that the buffer covers the whole picture, then has stb_image_write encode its tightly
 * packed RGB rows.
 */
#include "Png.h"

#include <stb_image_write.h>

namespace viewer {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3)
        return false;
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace viewer
