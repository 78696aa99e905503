/*
 * Hands all callers one shared read-only path table.
 */
#include "bench_path.h"

namespace ztbench {

const CursorPath& Path()
{
    // The first call computes all points, so make it before timing.
    static const CursorPath path;
    return path;
}

}  // namespace ztbench
