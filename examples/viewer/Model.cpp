// Models read from files with the model importer (assimp); kept apart from
// Scene.cpp so that the default scene builds without it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
Color MaterialColor(const aiMaterial* material) {
    aiColor4D c;
    if (material) {
        if (aiGetMaterialColor(material, AI_MATKEY_BASE_COLOR, &c) == AI_SUCCESS ||
            aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &c) == AI_SUCCESS) {
            return {c.r, c.g, c.b};
        }
    }
    return {0.8f, 0.8f, 0.8f};
}

// One line: assimp's messages may span lines.
std::string OneLine(const char* text) {
    std::string s = text ? text : "";
    for (char& ch : s) {
        if (ch == '\n' || ch == '\r') ch = ' ';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.empty() ? std::string("unknown error") : s;
}

}  // namespace

bool LoadModel(const std::string& path, Scene* scene, std::string* reason) {
    // The importer's own message for a missing file is vague; the system's
    // reason is clearer.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        *reason = std::strerror(errno);
        return false;
    }
    std::fclose(probe);

    const unsigned int flags = aiProcess_Triangulate | aiProcess_PreTransformVertices |
                               aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices |
                               aiProcess_SortByPType;
    // Normals made for files without them are smooth only across edges of
    // less than 60 degrees, so that boxes keep their edges.
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyFloat(properties, AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 60.0f);
    const aiScene* ai = aiImportFileExWithProperties(path.c_str(), flags, nullptr, properties);
    aiReleasePropertyStore(properties);
    if (!ai) {
        *reason = OneLine(aiGetErrorString());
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
                const aiVector3D n = mesh->mNormals ? mesh->mNormals[i] : aiVector3D(0.0f, 1.0f, 0.0f);
                Color c = base;
                if (mesh->mColors[0]) c = {mesh->mColors[0][i].r, mesh->mColors[0][i].g, mesh->mColors[0][i].b};
                out.triangles.push_back(MakeVertex(ZtLPos3f(p.x, p.y, p.z), ZtLVec3f(n.x, n.y, n.z), c));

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
