// Text .x output ("xof 0303txt 0032") and the small vector helpers the model builders share.
#include <cmath>
#include <cstdio>
#include <string>

#include "XWriter.h"

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A zero vector stays zero instead of dividing by its length.
Vec3 Normalized(Vec3 a) {
    float length = std::sqrt(Dot(a, a));
    return length > 0 ? a * (1 / length) : Vec3{0, 0, 0};
}

// `outward` needs only to point roughly to the visible side, so callers may give the corners in
// either order. For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1); an outward of (0,0,-1)
// turns it round. Corners on one line give a zero normal.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    Vec3 n = Normalized(Cross(b - a, c - a));
    return Dot(n, outward) < 0 ? n * -1 : n;
}

// Swaps whole vertices where needed, so that the cross product of the edges points along `outward`
// and each corner keeps its own normal and texture position. Every triangle adds three vertices of
// its own, which lets neighbouring faces differ in normals at a shared corner. One material entry
// per triangle keeps `faceMaterial` in step with the indices.
void AddTriangle(XMesh& mesh, XVertex a, XVertex b, XVertex c, Vec3 outward, uint32_t material) {
    if (Dot(Cross(b.position - a.position, c.position - a.position), outward) < 0) std::swap(b, c);
    uint32_t first = uint32_t(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    mesh.faceMaterial.push_back(material);
}

namespace {

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", double(v));
    return text;
}

// The list separator of .x arrays: ',' between items, ';' after the last.
const char* Separator(size_t i, size_t count) { return i + 1 < count ? "," : ";"; }

// The fields go by position: face colour with alpha, specular power, specular colour, emissive
// colour. In ";;" the first semicolon ends the last number and the second the colour. A material
// without a texture leaves the file name block out.
void WriteMaterial(std::string& out, const XMaterialDef& m) {
    out += "  Material {\n   " + Number(m.diffuse.r) + ";" + Number(m.diffuse.g) + ";" + Number(m.diffuse.b) + ";" +
           Number(m.diffuse.a) + ";;\n   8.000000;\n   0.000000;0.000000;0.000000;;\n"
           "   0.000000;0.000000;0.000000;;\n";
    if (!m.textureFile.empty()) out += "   TextureFilename {\n    \"" + m.textureFile + "\";\n   }\n";
    out += "  }\n";
}

// Positions, normals and texture coordinates are written as parallel lists of the same length.
// `faceMaterial` must hold an entry for each three indices.
std::string FormatX(const XMesh& mesh) {
    size_t nv = mesh.vertices.size(), nf = mesh.indices.size() / 3;
    std::string faces;
    // The face list is built once and written twice, for the mesh and for its normals, because a
    // vertex and its normal share an index. Two faces give "3;0,1,2;," and "3;3,4,5;;".
    for (size_t f = 0; f < nf; ++f)
        faces += "  3;" + std::to_string(mesh.indices[3 * f]) + "," + std::to_string(mesh.indices[3 * f + 1]) + "," +
                 std::to_string(mesh.indices[3 * f + 2]) + ";" + Separator(f, nf) + "\n";
    std::string out = "xof 0303txt 0032\n\nMesh {\n " + std::to_string(nv) + ";\n";
    for (size_t i = 0; i < nv; ++i) {
        Vec3 p = mesh.vertices[i].position;
        out += "  " + Number(p.x) + ";" + Number(p.y) + ";" + Number(p.z) + ";" + Separator(i, nv) + "\n";
    }
    out += " " + std::to_string(nf) + ";\n" + faces;
    out += " MeshNormals {\n  " + std::to_string(nv) + ";\n";
    for (size_t i = 0; i < nv; ++i) {
        Vec3 n = mesh.vertices[i].normal;
        out += "  " + Number(n.x) + ";" + Number(n.y) + ";" + Number(n.z) + ";" + Separator(i, nv) + "\n";
    }
    out += "  " + std::to_string(nf) + ";\n" + faces + " }\n";
    out += " MeshTextureCoords {\n  " + std::to_string(nv) + ";\n";
    for (size_t i = 0; i < nv; ++i)
        out += "  " + Number(mesh.vertices[i].u) + ";" + Number(mesh.vertices[i].v) + ";" + Separator(i, nv) + "\n";
    out += " }\n MeshMaterialList {\n  " + std::to_string(mesh.materials.size()) + ";\n  " + std::to_string(nf) + ";\n";
    // Each number is a position in `mesh.materials`, so the materials must follow in that same
    // order.
    for (size_t f = 0; f < nf; ++f) out += "  " + std::to_string(mesh.faceMaterial[f]) + Separator(f, nf) + "\n";
    for (const XMaterialDef& m : mesh.materials) WriteMaterial(out, m);
    out += " }\n}\n";
    return out;
}

}  // namespace

// Binary mode keeps the line ends the same on every platform. A failed open skips the write and
// the close; a failed close counts as a failed write, since buffered text may be lost there.
bool WriteXFile(const std::string& path, const XMesh& mesh) {
    std::string text = FormatX(mesh);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "vmq_content: cannot write %s\n", path.c_str());
    return ok;
}
