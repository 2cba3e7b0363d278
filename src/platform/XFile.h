// Reading of .x model files (text and binary). Positions, normals and texture coordinates come
// exactly as the file holds them: no change of handedness or winding, no generated normals and
// no merging of vertices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XMaterial {
    float diffuse[4];         // r, g, b, a
    std::string textureFile;  // empty when the material names no texture
};

struct XMeshData {
    std::vector<float> positions;        // 3 per vertex
    std::vector<float> normals;          // 3 per vertex, or empty when the file has none
    std::vector<float> texcoords;        // 2 per vertex, or empty when the file has none
    std::vector<uint32_t> indices;       // 3 per face
    std::vector<uint32_t> faceMaterial;  // one material index per face
    std::vector<XMaterial> materials;    // at least one
};

// Loads the model at `path`. False when the file cannot be read or holds no mesh.
bool LoadXFile(const char* path, XMeshData& out);
