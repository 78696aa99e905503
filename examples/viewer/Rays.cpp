#include "Rays.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <embree3/rtcore.h>

namespace viewer {

namespace {

void NoteError(void* data, RTCError code, const char* message)
{
    if (code == RTC_ERROR_NONE) return;
    *static_cast<std::string*>(data) = message ? message : "error " + std::to_string(code);
}

}  // namespace

SceneRays::SceneRays() = default;

SceneRays::~SceneRays()
{
    Clear();
    if (device_) rtcReleaseDevice(device_);
}

void SceneRays::Clear()
{
    if (scene_) rtcReleaseScene(scene_);
    scene_ = nullptr;
    triangles_ = 0;
}

bool SceneRays::Build(const Scene& scene, std::string* error)
{
    Clear();
    origin_ = scene.origin;
    const size_t vertexCount = scene.vertices.size();
    const size_t triangleCount = scene.triangles.size() / 3;
    if (triangleCount == 0) return true;
    lastError_.clear();
    if (!device_) {
        // The default configuration: the build uses every hardware thread.
        device_ = rtcNewDevice(nullptr);
        if (!device_) {
            *error = "the ray-tracing library cannot start: error " +
                     std::to_string(rtcGetDeviceError(nullptr));
            return false;
        }
        rtcSetDeviceErrorFunction(device_, &NoteError, &lastError_);
    }

    RTCScene built = rtcNewScene(device_);
    RTCGeometry mesh = built ? rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE) : nullptr;
    // The library's own buffers (the positions alone, 12 bytes a vertex,
    // and the indices as they are), so that the scene's arrays can go.
    float* positions = mesh ? static_cast<float*>(rtcSetNewGeometryBuffer(
                                  mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                  3 * sizeof(float), vertexCount))
                            : nullptr;
    unsigned* indices = mesh ? static_cast<unsigned*>(rtcSetNewGeometryBuffer(
                                   mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                   3 * sizeof(unsigned), triangleCount))
                             : nullptr;
    if (!positions || !indices) {
        if (mesh) rtcReleaseGeometry(mesh);
        if (built) rtcReleaseScene(built);
        *error = "the ray-tracing library cannot hold the scene: " + lastError_;
        return false;
    }
    for (size_t i = 0; i < vertexCount; ++i)
        std::memcpy(positions + 3 * i, scene.vertices[i].position, 3 * sizeof(float));
    std::memcpy(indices, scene.triangles.data(), 3 * triangleCount * sizeof(unsigned));
    rtcCommitGeometry(mesh);
    rtcAttachGeometry(built, mesh);
    rtcReleaseGeometry(mesh);  // the scene holds it
    // Robust traversal: a ray through the edge shared by two triangles hits
    // one of them (a pick at a crease or a tile's seam). Compact: a few
    // picks per gesture need no faster structure, and the indexed one keeps
    // a model of millions of triangles within the viewer's memory goal.
    rtcSetSceneFlags(built, RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_COMPACT);
    rtcCommitScene(built);
    if (!lastError_.empty()) {
        rtcReleaseScene(built);
        *error = "the ray-tracing library cannot build the scene: " + lastError_;
        return false;
    }
    scene_ = built;
    triangles_ = triangleCount;
    return true;
}

bool SceneRays::Intersect(const ZtLPos3f& origin, const ZtLVec3f& direction, double maxDistance,
                          double* distance, ZtLVec3f* normal) const
{
    if (!scene_) return false;
    // From the scene's origin in double, then to the structure's floats.
    const ZtLVec3f from = origin - origin_;
    if (!(std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z) &&
          std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z) &&
          maxDistance >= 0.0)) {
        return false;
    }
    RTCRayHit query;
    query.ray.org_x = static_cast<float>(from.x);
    query.ray.org_y = static_cast<float>(from.y);
    query.ray.org_z = static_cast<float>(from.z);
    query.ray.dir_x = static_cast<float>(direction.x);
    query.ray.dir_y = static_cast<float>(direction.y);
    query.ray.dir_z = static_cast<float>(direction.z);
    query.ray.tnear = 0.0f;
    query.ray.tfar = maxDistance < std::numeric_limits<float>::max()
                         ? static_cast<float>(maxDistance)
                         : std::numeric_limits<float>::infinity();
    query.ray.time = 0.0f;
    query.ray.mask = 0xFFFFFFFFu;
    query.ray.id = 0;
    query.ray.flags = 0;
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    rtcIntersect1(scene_, &context, &query);
    if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    // The float range may reach a hair beyond maxDistance.
    const double t = query.ray.tfar;
    if (!(t <= maxDistance)) return false;
    *distance = t;
    if (normal) {
        // The geometry normal, not normalised, on either side of the
        // triangle: turned towards the ray's origin.
        ZtLVec3f n(query.hit.Ng_x, query.hit.Ng_y, query.hit.Ng_z);
        if (n.Dot(direction) > 0.0) n = -n;
        if (n.Normalize() > 0.0) *normal = n;
    }
    return true;
}

}  // namespace viewer
