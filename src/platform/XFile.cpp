// .x model reading through assimp. Its .x importer turns the file's left-handed data into its
// own right-handed convention (z mirrored, winding reversed, v flipped); asking for the
// left-handed conversion undoes exactly those three steps, so the data comes out as the file
// holds it. No other processing step runs: vertices are neither joined nor reordered and no
// normals are generated. All meshes of the file are merged into one, each placed by its frame
// transformation, and polygons are split into triangle fans.
//
// The importer reads no file as the player left it: the file is first read (inflated when it
// is compressed) and written again as plain text (platform/XFileText.h), which refuses what
// the importer would mishandle, and only that text reaches it.
#include "platform/XFile.h"

#include <fstream>
#include <iterator>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "platform/XFileText.h"

namespace {

bool ReadWholeFile(const char* path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

void ReadMaterials(const aiScene& scene, XMeshData& out) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const aiMaterial& source = *scene.mMaterials[i];
        XMaterial material{{1.0f, 1.0f, 1.0f, 1.0f}, {}};
        aiColor4D diffuse;
        if (source.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
            material.diffuse[0] = diffuse.r;
            material.diffuse[1] = diffuse.g;
            material.diffuse[2] = diffuse.b;
            material.diffuse[3] = diffuse.a;
        }
        aiString texture;
        if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) material.textureFile = texture.C_Str();
        out.materials.push_back(material);
    }
}

// The merged mesh has a stream when any of the file's meshes has it; the others get zeros.
struct Streams {
    bool normals = false, texcoords = false;
};

Streams StreamsOf(const aiScene& scene) {
    Streams streams;
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        streams.normals |= scene.mMeshes[i]->HasNormals();
        streams.texcoords |= scene.mMeshes[i]->HasTextureCoords(0);
    }
    return streams;
}

bool MaterialsKnown(const aiScene& scene) {
    for (unsigned i = 0; i < scene.mNumMeshes; ++i)
        if (scene.mMeshes[i]->mMaterialIndex >= scene.mNumMaterials) return false;
    return true;
}

void AppendMesh(const aiMesh& mesh, const aiMatrix4x4& transform, Streams streams, XMeshData& out) {
    bool placed = !transform.IsIdentity();
    aiMatrix3x3 normalTransform = aiMatrix3x3(transform).Inverse().Transpose();
    uint32_t base = uint32_t(out.positions.size() / 3);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        aiVector3D p = placed ? transform * mesh.mVertices[v] : mesh.mVertices[v];
        out.positions.insert(out.positions.end(), {p.x, p.y, p.z});
        if (streams.normals) {
            aiVector3D n = mesh.HasNormals() ? mesh.mNormals[v] : aiVector3D(0, 0, 0);
            if (placed) n = normalTransform * n;
            out.normals.insert(out.normals.end(), {n.x, n.y, n.z});
        }
        if (streams.texcoords) {
            aiVector3D t = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0][v] : aiVector3D(0, 0, 0);
            out.texcoords.insert(out.texcoords.end(), {t.x, t.y});
        }
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
            out.indices.insert(out.indices.end(),
                               {base + face.mIndices[0], base + face.mIndices[k], base + face.mIndices[k + 1]});
            out.faceMaterial.push_back(mesh.mMaterialIndex);
        }
    }
}

void AppendNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, Streams streams,
                XMeshData& out) {
    aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) AppendMesh(*scene.mMeshes[node.mMeshes[i]], transform, streams, out);
    for (unsigned i = 0; i < node.mNumChildren; ++i) AppendNode(scene, *node.mChildren[i], transform, streams, out);
}

}  // namespace

bool LoadXFile(const char* path, XMeshData& out) {
    out = XMeshData{};
    std::string bytes, text;
    if (!ReadWholeFile(path, bytes) || !RewriteXFileAsText(bytes, text)) return false;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), aiProcess_ConvertToLeftHanded, "x");
    if (scene == nullptr || scene->mRootNode == nullptr || !MaterialsKnown(*scene)) return false;
    ReadMaterials(*scene, out);
    AppendNode(*scene, *scene->mRootNode, aiMatrix4x4(), StreamsOf(*scene), out);
    if (out.indices.empty()) {
        out = XMeshData{};
        return false;
    }
    return true;
}
