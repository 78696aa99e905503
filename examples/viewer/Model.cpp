// Models read from files with the model importer (assimp); kept apart from
// Scene.cpp so that the default scene builds without it.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unordered_set>

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "Scene.h"

namespace viewer {

namespace {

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

}  // namespace

bool LoadModel(const std::string& path, Scene* scene, std::string* reason)
{
    // The importer's own message for a missing file is vague; the system's
    // reason is clearer.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        *reason = std::strerror(errno);
        return false;
    }
    const bool plyCutInHeader = IsPlyWithoutHeaderEnd(probe);
    std::fclose(probe);
    if (plyCutInHeader) {
        *reason = "PLY header without end_header (the file is cut short)";
        return false;
    }

    // The importer's check of its own output comes first: a damaged file
    // (a truncated binary PLY, say) can leave indices out of range, which
    // every later step would follow.
    const unsigned int flags = aiProcess_ValidateDataStructure | aiProcess_Triangulate |
                               aiProcess_PreTransformVertices | aiProcess_GenSmoothNormals |
                               aiProcess_JoinIdenticalVertices | aiProcess_SortByPType;
    // Normals made for files without them are smooth only across edges of
    // less than 60 degrees, so that boxes keep their edges.
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyFloat(properties, AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 60.0f);
    const aiScene* ai = aiImportFileExWithProperties(path.c_str(), flags, nullptr, properties);
    aiReleasePropertyStore(properties);
    if (!ai) {
        *reason = Reason(aiGetErrorString(), path);
        return false;
    }

    Scene out;
    const size_t slash = path.find_last_of('/');
    out.name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Each triangle edge once, for the wireframe and hidden-line styles.
    std::unordered_set<unsigned long long> edges;
    for (unsigned int m = 0; m < ai->mNumMeshes; ++m) {
        const aiMesh* mesh = ai->mMeshes[m];
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
        const Color base = MaterialColor(mesh->mMaterialIndex < ai->mNumMaterials
                                             ? ai->mMaterials[mesh->mMaterialIndex]
                                             : nullptr);
        edges.clear();
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3) continue;
            if (face.mIndices[0] >= mesh->mNumVertices || face.mIndices[1] >= mesh->mNumVertices ||
                face.mIndices[2] >= mesh->mNumVertices) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const unsigned int i = face.mIndices[k];
                const aiVector3D& p = mesh->mVertices[i];
                const aiVector3D n =
                    mesh->mNormals ? mesh->mNormals[i] : aiVector3D(0.0f, 1.0f, 0.0f);
                Color c = base;
                if (mesh->mColors[0])
                    c = {mesh->mColors[0][i].r, mesh->mColors[0][i].g, mesh->mColors[0][i].b};
                out.triangles.push_back(
                    MakeVertex(ZtLPos3f(p.x, p.y, p.z), ZtLVec3f(n.x, n.y, n.z), c));

                const unsigned int j = face.mIndices[(k + 1) % 3];
                const unsigned long long lo = std::min(i, j), hi = std::max(i, j);
                if (edges.insert((lo << 32) | hi).second) {
                    const aiVector3D& q = mesh->mVertices[j];
                    const Color black = {0.0f, 0.0f, 0.0f};
                    out.lines.push_back(MakeVertex(ZtLPos3f(p.x, p.y, p.z), ZtLVec3f(), black));
                    out.lines.push_back(MakeVertex(ZtLPos3f(q.x, q.y, q.z), ZtLVec3f(), black));
                }
            }
        }
    }
    aiReleaseImport(ai);

    if (out.triangles.empty()) {
        *reason = "the file holds no triangles";
        return false;
    }
    out.UpdateBox();
    *scene = std::move(out);
    return true;
}

}  // namespace viewer
