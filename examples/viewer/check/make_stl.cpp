// Writes the large binary STL of the viewer's memory measurement (see
// cylinder_grid.h).
//
//   viewer_make_stl FILE PARTS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cylinder_grid.h"

int main(int argc, char** argv)
{
    const long parts = argc == 3 ? std::atol(argv[2]) : 0;
    if (parts <= 0 || parts > 100000) {
        std::fprintf(stderr, "usage: viewer_make_stl FILE PARTS (%ld triangles per part)\n",
                     viewer::kTrianglesPerPart);
        return 2;
    }
    std::string error;
    if (!viewer::WriteCylinderGridStl(argv[1], parts, &error)) {
        std::fprintf(stderr, "viewer_make_stl: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("%s: %ld triangles\n", argv[1], parts * viewer::kTrianglesPerPart);
    return 0;
}
