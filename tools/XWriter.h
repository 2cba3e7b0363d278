// Models as text .x files: one mesh with positions, normals, texture coordinates and a material
// list whose materials are written in place, each with its diffuse colour and texture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

struct Vec3 {
    float x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Normalized(Vec3 a);

struct XVertex {
    Vec3 position, normal;
    float u, v;
};

struct XMaterialDef {
    Color diffuse;
    std::string textureFile;  // empty for none
};

struct XMesh {
    std::vector<XVertex> vertices;
    std::vector<uint32_t> indices;      // 3 per face
    std::vector<uint32_t> faceMaterial; // one per face
    std::vector<XMaterialDef> materials;
};

// Adds one triangle. Direct3D shows the clockwise side of a face as its front; the corners are
// put in the order that makes the side facing `outward` the clockwise one (in the left-handed
// frame of the game, where Cross(b - a, c - a) points at a viewer who sees a, b, c clockwise).
void AddTriangle(XMesh& mesh, XVertex a, XVertex b, XVertex c, Vec3 outward, uint32_t material);

// The flat normal of a triangle facing `outward`.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);

// False after printing which file could not be written.
bool WriteXFile(const std::string& path, const XMesh& mesh);
