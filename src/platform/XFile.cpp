// .x model reading through assimp. Its .x importer turns the file's left-handed data into its
// own right-handed convention (z mirrored, winding reversed, v flipped); asking for the
// left-handed conversion undoes exactly those three steps, so the data comes out as the file
// holds it. No other processing step runs: vertices are neither joined nor reordered and no
// normals are generated. All meshes of the file are merged into one, each placed by its frame
// transformation, and polygons are split into triangle fans.
//
// The importer reserves room for as many vertices, faces and indices as a count in the file
// claims before it reads them, so a broken count would ask for gigabytes, and many broken
// counts in one small file as much. Every element a count counts takes at least a byte of
// the file, and every index is below a count, so a file holding a whole number larger than
// itself (or than a small floor, for small files) is refused before it reaches the
// importer. So is a compressed file: the game's models are text or binary.
#include "platform/XFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace {

// The largest whole number a file of this many bytes may hold.
uint64_t LargestNumberIn(size_t fileBytes) { return std::max<uint64_t>(fileBytes, 16384); }
constexpr size_t kHeaderBytes = 16;  // "xof 0303", the format ("txt ", "bin "), float bits

// Numbers of the text format, outside names, quoted strings and comments: the importer
// reads a count from whatever number stands where it expects one, so no number's whole
// part may exceed the limit. (A negative number read as a count asks for more than any
// machine has, which the importer refuses by itself.)
bool TextNumbersAllowed(const std::string& text) {
    const uint64_t largest = LargestNumberIn(text.size());
    bool quoted = false;
    for (size_t i = kHeaderBytes; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        const size_t first = i;
        uint64_t value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value <= largest)
            value = value * 10 + uint64_t(text[i++] - '0');
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        const char before = first > 0 ? text[first - 1] : ' ';
        const bool inWord = std::isalpha(static_cast<unsigned char>(before)) || before == '_' || before == '.' ||
                            before == '+' || before == '-';
        if (!inWord && value > largest) return false;
        --i;
    }
    return true;
}

// The binary format's tokens: names and strings with their length, integers, GUIDs, lists
// of integers or reals with their count, and the one-word tokens of punctuation and
// template types. Each token must be one of these and lie inside the file, each integer
// must be allowed and each real finite: the importer reads the words after any token it
// did not expect as a count.
bool OneWordToken(uint16_t token) { return (token >= 0x0A && token <= 0x14) || token == 0x1F || (token >= 0x28 && token <= 0x34); }

bool BinaryNumbersAllowed(const std::string& bytes, size_t realBytes) {
    const uint64_t largest = LargestNumberIn(bytes.size());
    size_t at = kHeaderBytes;
    auto has = [&](uint64_t count) { return count <= bytes.size() - at; };
    auto dword = [&]() {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    };
    auto finite = [&]() {
        double v;
        if (realBytes == 8) {
            std::memcpy(&v, bytes.data() + at, 8);
        } else {
            float f;
            std::memcpy(&f, bytes.data() + at, 4);
            v = f;
        }
        at += realBytes;
        return std::isfinite(v);
    };
    while (at < bytes.size()) {
        if (!has(2)) return false;
        const uint16_t token = uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
        at += 2;
        if (token == 1 || token == 2) {  // name, string
            if (!has(4)) return false;
            const uint32_t length = dword();
            if (!has(length)) return false;
            at += length;
        } else if (token == 3) {  // integer
            if (!has(4) || dword() > largest) return false;
        } else if (token == 5) {  // GUID
            if (!has(16)) return false;
            at += 16;
        } else if (token == 6 || token == 7) {  // integer list, real list
            if (!has(4)) return false;
            const uint32_t count = dword();
            if (count > largest || !has(uint64_t(count) * (token == 6 ? 4 : realBytes))) return false;
            for (uint32_t k = 0; k < count; ++k)
                if (token == 6 ? dword() > largest : !finite()) return false;
        } else if (!OneWordToken(token)) {
            return false;
        }
    }
    return true;
}

bool NumbersAllowed(const std::string& bytes) {
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, "xof ") != 0) return false;
    const std::string format = bytes.substr(8, 4), realBits = bytes.substr(12, 4);
    if (format == "txt ") return TextNumbersAllowed(bytes);
    if (format == "bin ") return BinaryNumbersAllowed(bytes, realBits == "0064" ? 8 : 4);
    return false;
}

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
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || !NumbersAllowed(bytes)) return false;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), aiProcess_ConvertToLeftHanded, "x");
    if (scene == nullptr || scene->mRootNode == nullptr || !MaterialsKnown(*scene)) return false;
    ReadMaterials(*scene, out);
    AppendNode(*scene, *scene->mRootNode, aiMatrix4x4(), StreamsOf(*scene), out);
    if (out.indices.empty()) {
        out = XMeshData{};
        return false;
    }
    return true;
}
