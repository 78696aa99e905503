// Models read from files with the model importer (assimp); kept apart from
// Scene.cpp so that the default scene builds without it.
//
// The importer reads the file, checks its own output and splits polygons into
// triangles; everything after that is done here, one mesh instance at a time,
// straight into the scene's compact arrays:
//
//  - the node tree's transforms are applied in double precision, and the
//    positions stored relative to the model's centre, so that a model far
//    from the world's origin keeps its detail;
//  - vertices that are not finite numbers are left out with their triangles;
//  - equal positions are welded, and normals the file does not give are made
//    with a crease angle: each corner takes the mean of the faces round its
//    position that lie within the angle of its own face, each weighted by
//    its angle at the position (so that how a polygon was split into
//    triangles does not matter), so
//    flat faces stay flat, hard edges stay sharp and curved surfaces are
//    smooth;
//  - corners with equal position, normal and colour share one vertex, and
//    every triangle edge is one line segment.
//
// The importer's own steps for the welding and the normals keep several
// copies of a large mesh (a 4.8 million triangle STL took 10 s and 4.4 GB
// with them, against 0.6 s and 0.8 GB for the reading alone), and its normal
// step writes the face normal of each face onto shared vertices, so that an
// indexed cube (PLY, OFF) came out with its corners' normals averaged across
// the edges.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "Scene.h"

namespace viewer {

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

// The share of the progress bar the importer's reading takes; the building of
// the scene takes the rest.
const double kReadShare = 0.4;

// The diffuse colour of a material: the base colour of a physically based
// material when it has one, else the diffuse colour, else light grey.
Color MaterialColor(const aiMaterial* material)
{
    aiColor4D c;
    if (material) {
        if (aiGetMaterialColor(material, AI_MATKEY_BASE_COLOR, &c) == AI_SUCCESS ||
            aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &c) == AI_SUCCESS) {
            return {c.r, c.g, c.b};
        }
    }
    return {0.8f, 0.8f, 0.8f};
}

// The importer's message as one line without the file's name (the caller
// names the file): its messages may span lines and often end "... for PATH."
// or "... of file \"PATH\".".
std::string Reason(const char* text, const std::string& path)
{
    std::string s = text ? text : "";
    for (char& ch : s) {
        if (ch == '\n' || ch == '\r') ch = ' ';
    }
    for (const std::string& name : {"\"" + path + "\"", path}) {
        for (size_t at = s.find(name); !name.empty() && at != std::string::npos;
             at = s.find(name)) {
            s.erase(at, name.size());
        }
    }
    auto strip = [&s](const char* tail) {
        const size_t n = std::strlen(tail);
        if (s.size() >= n && s.compare(s.size() - n, n, tail) == 0) s.erase(s.size() - n);
    };
    for (const char* tail : {" ", ".", " ", " of file", " for", " file"}) strip(tail);
    return s.empty() ? std::string("unknown error") : s;
}

// A PLY file whose header does not reach its end_header line: the importer's
// PLY header parser of the packaged version never stops on such a file (it
// spins at the end of the file), so it is refused before import. Only the
// start of the file is read.
bool IsPlyWithoutHeaderEnd(std::FILE* file)
{
    std::string head(1 << 20, '\0');
    head.resize(std::fread(&head[0], 1, head.size(), file));
    if (head.compare(0, 3, "ply") != 0 || head.size() < 4 ||
        !std::isspace(static_cast<unsigned char>(head[3]))) {
        return false;
    }
    return head.find("end_header") == std::string::npos;
}

bool EndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    }
    return true;
}

// Reports progress to the caller and remembers whether it asked to stop.
class Progress
{
public:
    Progress(LoadProgress fn, void* data)
        : fn_(fn),
          data_(data)
    {
    }
    bool Report(double fraction, const char* stage)
    {
        if (fn_ && !stopped_ && !fn_(std::min(1.0, std::max(0.0, fraction)), stage, data_)) {
            stopped_ = true;
        }
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    LoadProgress fn_;
    void* data_;
    bool stopped_ = false;
};

// The importer's progress handler, owned by the importer: its reading is the
// first part of the bar.
class ImportProgress : public Assimp::ProgressHandler
{
public:
    explicit ImportProgress(Progress* progress)
        : progress_(progress)
    {
    }
    bool Update(float fraction) override
    {
        // -1: the importer has no estimate; the bar stays where it was.
        if (fraction >= 0.0f) last_ = fraction;
        return progress_->Report(kReadShare * last_, "reading");
    }

private:
    Progress* progress_;
    double last_ = 0.0;
};

// An affine transform in double precision: the rows of a 3 x 4 matrix.
struct Affine
{
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Affine From(const aiMatrix4x4& a)
    {
        Affine t;
        const ai_real* rows[3] = {a[0], a[1], a[2]};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) t.m[i][j] = rows[i][j];
        }
        return t;
    }
    Affine Then(const Affine& child) const
    {
        // This transform applied after the child's: this * child.
        Affine r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                double v = j == 3 ? m[i][3] : 0.0;
                for (int k = 0; k < 3; ++k) v += m[i][k] * child.m[k][j];
                r.m[i][j] = v;
            }
        }
        return r;
    }
    void Point(const aiVector3D& p, double* out) const
    {
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
    }
    // Normals go by the inverse transpose; its multiple by the determinant
    // (the cofactors, signed so that a mirror keeps the sides) does as well
    // since normals are made unit afterwards.
    void Normal(const aiVector3D& n, double* out) const
    {
        const double(&a)[3][4] = m;
        const double c[3][3] = {
            {a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
             a[1][0] * a[2][1] - a[1][1] * a[2][0]},
            {a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
             a[0][1] * a[2][0] - a[0][0] * a[2][1]},
            {a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
             a[0][0] * a[1][1] - a[0][1] * a[1][0]}};
        const double det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
        const double s = det < 0.0 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i) out[i] = s * (c[i][0] * n.x + c[i][1] * n.y + c[i][2] * n.z);
    }
};

bool Finite3(const double* p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// One placement of a mesh by the node tree.
struct Instance
{
    const aiMesh* mesh;
    Affine transform;
};

// Every mesh once per node that places it, depth first.
std::vector<Instance> Instances(const aiScene* scene)
{
    std::vector<Instance> out;
    if (!scene->mRootNode) return out;
    std::vector<std::pair<const aiNode*, Affine>> stack;
    stack.push_back({scene->mRootNode, Affine::From(scene->mRootNode->mTransformation)});
    while (!stack.empty()) {
        const aiNode* node = stack.back().first;
        const Affine t = stack.back().second;
        stack.pop_back();
        for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
            if (node->mMeshes[i] < scene->mNumMeshes) {
                out.push_back({scene->mMeshes[node->mMeshes[i]], t});
            }
        }
        for (unsigned int i = node->mNumChildren; i-- > 0;) {
            const aiNode* child = node->mChildren[i];
            if (child) stack.push_back({child, t.Then(Affine::From(child->mTransformation))});
        }
    }
    return out;
}

bool IsTriangle(const aiMesh* mesh, const aiFace& face)
{
    return face.mNumIndices == 3 && face.mIndices[0] < mesh->mNumVertices &&
           face.mIndices[1] < mesh->mNumVertices && face.mIndices[2] < mesh->mNumVertices;
}

// Builds one instance of a mesh into the scene (see the file's comment).
class MeshBuilder
{
public:
    MeshBuilder(const Instance& instance, const Color& base, bool fileNormals, Scene* scene,
                Progress* progress, double done, double share)
        : mesh_(instance.mesh),
          transform_(instance.transform),
          base_(base),
          fileNormals_(fileNormals && instance.mesh->mNormals),
          scene_(scene),
          progress_(progress),
          done_(done),
          share_(share)
    {
    }

    // Returns false when the caller asked to stop.
    bool Build(size_t* skippedTriangles)
    {
        Weld();
        if (!Tick(1.0 / 4.0)) return false;
        const size_t faces = Incidence(skippedTriangles);
        if (!Tick(2.0 / 4.0)) return false;
        if (faces == 0) return true;
        FaceNormals();
        if (!MakeVertices()) return false;
        return MakeLines();
    }

private:
    // Progress through this instance: part of its share of the bar.
    bool Tick(double part)
    {
        return progress_->Report(kReadShare + (1.0 - kReadShare) * (done_ + share_ * part),
                                 "building");
    }

    // Position ids: equal positions (relative to the scene's origin, in
    // single precision) get one id; positions that are not finite none.
    void Weld()
    {
        const uint32_t n = mesh_->mNumVertices;
        weld_.assign(n, kNone);
        size_t size = 16;
        while (size < 2 * static_cast<size_t>(n)) size *= 2;
        std::vector<uint32_t> table(size, kNone);
        const size_t mask = size - 1;
        for (uint32_t v = 0; v < n; ++v) {
            double world[3];
            transform_.Point(mesh_->mVertices[v], world);
            if (!Finite3(world)) continue;
            Position p;
            // + 0.0f makes -0 and +0 one position.
            p.x = static_cast<float>(world[0] - scene_->origin.x) + 0.0f;
            p.y = static_cast<float>(world[1] - scene_->origin.y) + 0.0f;
            p.z = static_cast<float>(world[2] - scene_->origin.z) + 0.0f;
            size_t h = Hash(p) & mask;
            while (table[h] != kNone && !(positions_[table[h]] == p)) h = (h + 1) & mask;
            if (table[h] == kNone) {
                table[h] = static_cast<uint32_t>(positions_.size());
                positions_.push_back(p);
            }
            weld_[v] = table[h];
        }
    }

    // The corners round each position, as face * 3 + k, for the triangles
    // whose corners all have positions. Returns the number of those
    // triangles; counts the others.
    size_t Incidence(size_t* skipped)
    {
        const size_t p = positions_.size();
        start_.assign(p + 1, 0);
        size_t faces = 0;
        for (unsigned int f = 0; f < mesh_->mNumFaces; ++f) {
            uint32_t id[3];
            if (!Corners(f, id)) {
                if (IsTriangle(mesh_, mesh_->mFaces[f])) ++*skipped;
                continue;
            }
            ++faces;
            for (uint32_t i : id) ++start_[i + 1];
        }
        for (size_t i = 0; i < p; ++i) start_[i + 1] += start_[i];
        corners_.resize(start_[p]);
        std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
        for (unsigned int f = 0; f < mesh_->mNumFaces; ++f) {
            uint32_t id[3];
            if (!Corners(f, id)) continue;
            for (uint32_t k = 0; k < 3; ++k) corners_[next[id[k]]++] = 3 * f + k;
        }
        return faces;
    }

    // The position ids of face f's corners; false when it is not a triangle
    // or a corner has no position.
    bool Corners(unsigned int f, uint32_t* id) const
    {
        const aiFace& face = mesh_->mFaces[f];
        if (!IsTriangle(mesh_, face)) return false;
        for (int k = 0; k < 3; ++k) {
            id[k] = weld_[face.mIndices[k]];
            if (id[k] == kNone) return false;
        }
        return true;
    }

    uint32_t CornerPosition(uint32_t corner) const
    {
        return weld_[mesh_->mFaces[corner / 3].mIndices[corner % 3]];
    }

    // Unit face normals, from the welded positions (zero for a face without
    // area).
    void FaceNormals()
    {
        faceNormals_.assign(static_cast<size_t>(mesh_->mNumFaces), FaceNormal());
        for (unsigned int f = 0; f < mesh_->mNumFaces; ++f) {
            uint32_t id[3];
            if (!Corners(f, id)) continue;
            const Position& a = positions_[id[0]];
            const Position& b = positions_[id[1]];
            const Position& c = positions_[id[2]];
            const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
            const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            FaceNormal& out = faceNormals_[f];
            if (length > 0.0 && std::isfinite(length)) {
                out.n[0] = static_cast<float>(n[0] / length);
                out.n[1] = static_cast<float>(n[1] / length);
                out.n[2] = static_cast<float>(n[2] / length);
            }
        }
    }

    // The vertex of every corner, shared by the corners of a position whose
    // normal and colour agree; the triangles' indices.
    bool MakeVertices()
    {
        const double limit = std::cos(kCreaseAngleDegrees * 3.14159265358979323846 / 180.0);
        const size_t first = scene_->triangles.size();
        scene_->triangles.resize(first + 3 * static_cast<size_t>(mesh_->mNumFaces), kNone);
        uint32_t* out = scene_->triangles.data() + first;
        firstVertex_.assign(positions_.size(), kNone);
        struct Made
        {
            uint32_t normal;
            uint32_t color;
            uint32_t index;
        };
        std::vector<Made> made;
        const size_t count = positions_.size();
        for (size_t p = 0; p < count; ++p) {
            if ((p & 0xFFFF) == 0 && !Tick(0.5 + 0.4 * static_cast<double>(p) / count))
                return false;
            made.clear();
            CornerAngles(p);
            for (uint32_t i = start_[p]; i < start_[p + 1]; ++i) {
                const uint32_t corner = corners_[i];
                const uint32_t v = mesh_->mFaces[corner / 3].mIndices[corner % 3];
                const uint32_t normal = CornerNormal(p, corner, v, limit);
                const Color c = mesh_->mColors[0]
                                    ? Color{mesh_->mColors[0][v].r, mesh_->mColors[0][v].g,
                                            mesh_->mColors[0][v].b}
                                    : base_;
                const Position& at = positions_[p];
                Vertex vertex = MakeVertex(ZtLPos3f(at.x, at.y, at.z), ZtLVec3f(), c);
                vertex.normal = normal;
                uint32_t color = 0;
                std::memcpy(&color, vertex.color, sizeof(color));
                uint32_t index = kNone;
                for (const Made& m : made) {
                    if (m.normal == normal && m.color == color) index = m.index;
                }
                if (index == kNone) {
                    index = static_cast<uint32_t>(scene_->vertices.size());
                    scene_->vertices.push_back(vertex);
                    made.push_back({normal, color, index});
                    if (firstVertex_[p] == kNone) firstVertex_[p] = index;
                }
                out[corner] = index;
            }
        }
        // Only the triangles whose corners all got a vertex stay.
        size_t kept = 0;
        for (size_t f = 0; f < mesh_->mNumFaces; ++f) {
            if (out[3 * f] == kNone) continue;
            for (int k = 0; k < 3; ++k) out[3 * kept + k] = out[3 * f + k];
            ++kept;
        }
        scene_->triangles.resize(first + 3 * kept);
        faceNormals_ = std::vector<FaceNormal>();
        return true;
    }

    // The angle of each face round position p at its corner there, in the
    // order of the position's corners.
    void CornerAngles(size_t p)
    {
        angles_.clear();
        const Position& at = positions_[p];
        for (uint32_t i = start_[p]; i < start_[p + 1]; ++i) {
            const uint32_t face = corners_[i] - corners_[i] % 3;
            const uint32_t k = corners_[i] % 3;
            const Position& b = positions_[CornerPosition(face + (k + 1) % 3)];
            const Position& c = positions_[CornerPosition(face + (k + 2) % 3)];
            const double u[3] = {double(b.x) - at.x, double(b.y) - at.y, double(b.z) - at.z};
            const double w[3] = {double(c.x) - at.x, double(c.y) - at.y, double(c.z) - at.z};
            const double lengths = std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                                             (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
            const double dot = u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
            angles_.push_back(
                lengths > 0.0 ? std::acos(std::max(-1.0, std::min(1.0, dot / lengths))) : 0.0);
        }
    }

    // The packed normal of a corner at position p: the file's when it gives
    // a usable one, else the crease-angle mean round the position (the
    // angles from CornerAngles(p)).
    uint32_t CornerNormal(size_t p, uint32_t corner, uint32_t v, double limit) const
    {
        if (fileNormals_) {
            double n[3];
            transform_.Normal(mesh_->mNormals[v], n);
            const uint32_t packed = PackNormal(n[0], n[1], n[2]);
            if (packed != 0) return packed;
        }
        const FaceNormal& own = faceNormals_[corner / 3];
        const bool flat = own.n[0] == 0.0f && own.n[1] == 0.0f && own.n[2] == 0.0f;
        double sum[3] = {0.0, 0.0, 0.0};
        for (uint32_t i = start_[p]; i < start_[p + 1]; ++i) {
            const FaceNormal& other = faceNormals_[corners_[i] / 3];
            // A face without area takes every face round the position.
            const double cosine =
                own.n[0] * other.n[0] + own.n[1] * other.n[1] + own.n[2] * other.n[2];
            if (!flat && cosine < limit) continue;
            const double weight = angles_[i - start_[p]];
            for (int k = 0; k < 3; ++k) sum[k] += weight * other.n[k];
        }
        return PackNormal(sum[0], sum[1], sum[2]);
    }

    // Every edge once: from each position to the positions after it that
    // share a triangle with it.
    bool MakeLines()
    {
        std::vector<uint32_t> neighbours;
        const size_t count = positions_.size();
        for (size_t p = 0; p < count; ++p) {
            if ((p & 0xFFFF) == 0 && !Tick(0.9 + 0.1 * static_cast<double>(p) / count))
                return false;
            neighbours.clear();
            for (uint32_t i = start_[p]; i < start_[p + 1]; ++i) {
                const uint32_t corner = corners_[i];
                const uint32_t face = corner - corner % 3;
                for (uint32_t k = 0; k < 3; ++k) {
                    const uint32_t q = CornerPosition(face + k);
                    if (q > p) neighbours.push_back(q);
                }
            }
            std::sort(neighbours.begin(), neighbours.end());
            neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
            for (uint32_t q : neighbours) {
                if (firstVertex_[p] == kNone || firstVertex_[q] == kNone) continue;
                scene_->lines.push_back(firstVertex_[p]);
                scene_->lines.push_back(firstVertex_[q]);
            }
        }
        return Tick(1.0);
    }

    struct Position
    {
        float x, y, z;
        bool operator==(const Position& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct FaceNormal
    {
        float n[3] = {0.0f, 0.0f, 0.0f};
    };

    static size_t Hash(const Position& p)
    {
        uint32_t bits[3];
        std::memcpy(bits, &p, sizeof(bits));
        uint64_t h = bits[0];
        h = h * 0x9E3779B97F4A7C15ull ^ bits[1];
        h = h * 0x9E3779B97F4A7C15ull ^ bits[2];
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<size_t>(h);
    }

    const aiMesh* mesh_;
    Affine transform_;
    Color base_;
    bool fileNormals_;
    Scene* scene_;
    Progress* progress_;
    double done_, share_;

    std::vector<uint32_t> weld_;           // per mesh vertex: its position id
    std::vector<Position> positions_;      // per position id
    std::vector<uint32_t> start_;          // per position id: its first corner in corners_
    std::vector<uint32_t> corners_;        // corners grouped by position
    std::vector<FaceNormal> faceNormals_;  // per face
    std::vector<double> angles_;           // per corner of the current position
    std::vector<uint32_t> firstVertex_;    // per position id: a vertex made for it
};

std::string Plural(size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool LoadModel(const std::string& path, Scene* scene, LoadReport* report, LoadProgress fn,
               void* data)
{
    report->reason.clear();
    report->warning.clear();
    // The importer's own message for a missing file is vague; the system's
    // reason is clearer.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        report->reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        report->reason = std::strerror(EISDIR);
        return false;
    }
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        report->reason = std::strerror(errno);
        return false;
    }
    const bool plyCutInHeader = IsPlyWithoutHeaderEnd(probe);
    std::fclose(probe);
    if (plyCutInHeader) {
        report->reason = "PLY header without end_header (the file is cut short)";
        return false;
    }

    Progress progress(fn, data);
    Assimp::Importer importer;
    importer.SetProgressHandler(new ImportProgress(&progress));
    // The importer's check of its own output comes first: a damaged file
    // (a truncated binary PLY, say) can leave indices out of range, which
    // every later step would follow.
    unsigned int flags = aiProcess_ValidateDataStructure | aiProcess_Triangulate;
    // STL's normals are one per facet: the crease angle makes better ones,
    // and the importer frees its copy at once.
    const bool stl = EndsWith(path, ".stl");
    if (stl) {
        flags |= aiProcess_RemoveComponent;
        importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, aiComponent_NORMALS);
    }
    const aiScene* ai = importer.ReadFile(path, flags);
    if (!ai) {
        report->reason = progress.Stopped() ? std::string("loading abandoned")
                                            : Reason(importer.GetErrorString(), path);
        return false;
    }

    // The box (world coordinates, double precision) first: its centre is the
    // scene's origin. Vertices that are not finite numbers are counted.
    const std::vector<Instance> instances = Instances(ai);
    Scene out;
    const size_t slash = path.find_last_of('/');
    out.name = slash == std::string::npos ? path : path.substr(slash + 1);
    ZtLBox3f box;
    box.MakeEmpty();
    size_t nonFinite = 0;
    size_t faces = 0;
    for (const Instance& instance : instances) {
        const aiMesh* mesh = instance.mesh;
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
            double world[3];
            instance.transform.Point(mesh->mVertices[v], world);
            if (!Finite3(world)) ++nonFinite;
        }
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (!IsTriangle(mesh, face)) continue;
            ++faces;
            for (int k = 0; k < 3; ++k) {
                double world[3];
                instance.transform.Point(mesh->mVertices[face.mIndices[k]], world);
                if (Finite3(world)) box.ExtendBy(ZtLPos3f(world[0], world[1], world[2]));
            }
        }
    }
    if (box.IsEmpty()) {
        report->reason =
            faces ? "no triangle has finite coordinates" : "the file holds no triangles";
        return false;
    }
    out.origin = box.GetCenter();

    size_t skipped = 0;
    double done = 0.0;
    for (const Instance& instance : instances) {
        const aiMesh* mesh = instance.mesh;
        const Color base = MaterialColor(mesh->mMaterialIndex < ai->mNumMaterials
                                             ? ai->mMaterials[mesh->mMaterialIndex]
                                             : nullptr);
        const double share = faces ? static_cast<double>(mesh->mNumFaces) / faces : 0.0;
        MeshBuilder builder(instance, base, !stl, &out, &progress, done, share);
        if (!builder.Build(&skipped)) {
            report->reason = "loading abandoned";
            return false;
        }
        done += share;
    }
    importer.FreeScene();

    out.vertices.shrink_to_fit();
    out.lines.shrink_to_fit();
    out.triangles.shrink_to_fit();
    out.Complete();
    if (out.triangles.empty()) {
        report->reason = "no triangle has finite coordinates";
        return false;
    }
    if (nonFinite) {
        report->warning = "left out " + Plural(nonFinite, "vertex", "vertices") +
                          " that are not finite numbers and the " +
                          Plural(skipped, "triangle", "triangles") + " using them";
    }
    *scene = std::move(out);
    return true;
}

}  // namespace viewer
