// The scene's triangles as a ray-tracing structure: the viewer answers the
// navigator's ray callback (picking, zoom to the cursor, the orbit centre)
// from it, with the nearest hit of one ray per query. Built with Embree 3
// once per loaded scene; no GL, so that the headless host uses it too.
#ifndef ZTNAV_VIEWER_RAYS_H
#define ZTNAV_VIEWER_RAYS_H

#include <cstddef>
#include <string>

#include "Scene.h"
#include "ztlinear/ZtLVec3f.h"

// The ray-tracing library's handles (embree3/rtcore.h), declared here so
// that users of this header need not see it.
struct RTCDeviceTy;
struct RTCSceneTy;

namespace viewer {

class SceneRays
{
public:
    SceneRays();
    ~SceneRays();
    SceneRays(const SceneRays&) = delete;
    SceneRays& operator=(const SceneRays&) = delete;

    // Builds the structure of `scene`'s triangles, replacing the previous
    // one. The positions are copied: the scene's arrays may be released
    // after. Triangles the library cannot use (degenerate, or with a
    // coordinate that is not finite) are left out. Returns false with a
    // one-line reason when the library fails; the structure is then empty.
    bool Build(const Scene& scene, std::string* error);
    // Drops the structure: every ray misses.
    void Clear();

    // Triangles given to the structure at the last Build.
    size_t TriangleCount() const { return triangles_; }

    // The nearest triangle the ray from `origin` along the unit `direction`
    // (world coordinates) meets no farther than `maxDistance`: returns true
    // with *distance along the ray and, when `normal` is not null, the
    // triangle's unit normal turned to face the ray's origin. A miss, a
    // ray that is not finite and an empty structure return false and leave
    // both outputs as they are.
    bool Intersect(const ZtLPos3f& origin, const ZtLVec3f& direction, double maxDistance,
                   double* distance, ZtLVec3f* normal) const;

private:
    RTCDeviceTy* device_ = nullptr;
    RTCSceneTy* scene_ = nullptr;
    // The vertices are kept relative to the scene's origin, in single
    // precision as the scene holds them; rays are moved there in double
    // first, so that a model far from the world's origin keeps its detail.
    ZtLPos3f origin_;
    size_t triangles_ = 0;
    std::string lastError_;  // the library's last error message, for Build
};

}  // namespace viewer

#endif
