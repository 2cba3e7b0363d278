// .x model reading: the same model written as text and as binary comes out with the file's
// own positions, normals, texture coordinates, winding, subsets, colours and texture names.
#include "platform/XFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "TempFolder.h"

namespace {

// The model: a quad (material 0) and a triangle (material 1) inside a frame moved by +10 in x.
constexpr int kVertexCount = 5;
// The values here and in the two tables below have exact 32-bit forms, and so do the x values
// after the shift, so the checks can compare with plain equality. A reader that mirrored z would
// turn -1.5 into 1.5 and fail.
const float kPositions[kVertexCount][3] = {{0, 0, -1.5f}, {1, 0, -1.5f}, {1, 2, -1.5f}, {0, 2, -1.5f}, {2, 1, 0.25f}};
// The last normal is not of unit length, so a reader that normalised it would be noticed.
const float kNormals[kVertexCount][3] = {{0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}};
// Turning v upside down would make the last pair (0.25, 0.25), which the check catches.
const float kTexcoords[kVertexCount][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.25f, 0.75f}};
const float kFrameShiftX = 10;
// The quad splits into the fan (0, 1, 2), (0, 2, 3); winding as in the file.
const uint32_t kTriangles[3][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
// One entry for each triangle, not each face of the file: the quad's material 0 stands twice.
const uint32_t kTriangleMaterial[3] = {0, 0, 1};

// The header must start at the very first byte, so no line break may follow the opening
// parenthesis. The numbers repeat the tables above and must change with them;
// RefusesCountsThatNoModelHolds also searches this text for "Material red", "body.png" and "Frame
// Root".
const char* kTextModel = R"(xof 0303txt 0032
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }
  Mesh shape {
    5;
    0.0;0.0;-1.5;, 1.0;0.0;-1.5;, 1.0;2.0;-1.5;, 0.0;2.0;-1.5;, 2.0;1.0;0.25;;
    2;
    4;0,1,2,3;,
    3;1,4,2;;
    MeshNormals {
      5;
      0.0;0.0;-1.0;, 0.0;0.0;-1.0;, 0.0;1.0;0.0;, 1.0;0.0;0.0;, 0.5;0.5;0.0;;
      2;
      4;0,1,2,3;,
      3;1,4,2;;
    }
    MeshTextureCoords {
      5;
      0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;, 0.25;0.75;;
    }
    MeshMaterialList {
      2;
      2;
      0,
      1;;
      Material red {
        1.0;0.0;0.0;0.5;;
        8.0;
        0.0;0.0;0.0;;
        0.0;0.0;0.0;;
        TextureFilename { "body.png"; }
      }
      Material blue {
        0.0;0.0;1.0;1.0;;
        0.0;
        0.0;0.0;0.0;;
        0.0;0.0;0.0;;
      }
    }
  }
}
)";

// Writer of the binary .x token stream (32-bit floats).
struct BinaryX {
    // Sixteen bytes in four fields of four: magic, version, format and real size. The format field
    // is at offset 8, and the first token follows at offset 16.
    std::string bytes = "xof 0303bin 0032";

    // Numbers are appended in the machine's own byte order, which gives the little-endian words of
    // the format on a little-endian machine.
    void Word(uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); }
    void Dword(uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
    // Token 1, the length, then the characters without a terminator: "Mesh" takes 2 + 4 + 4 = 10
    // bytes.
    void Name(const char* s) {
        Word(1);
        Dword(uint32_t(std::strlen(s)));
        bytes += s;
    }
    void String(const char* s) {
        Word(2);
        Dword(uint32_t(std::strlen(s)));
        bytes += s;
        Word(0x14);  // semicolon
    }
    // Tokens 0x0A and 0x0B are the opening and closing brace; each Open needs its own Close.
    void Open() { Word(0x0A); }
    void Close() { Word(0x0B); }
    // One token 6 with a count heads the whole list, and no separators stand between the numbers
    // as they do in text.
    void Ints(std::initializer_list<uint32_t> values) {
        Word(6);
        Dword(uint32_t(values.size()));
        for (uint32_t v : values) Dword(v);
    }
    // The count is of single reals, not of vertices, so five positions are passed as 15. Four
    // bytes each agrees with the "0032" in the header.
    void Floats(const float* values, size_t count) {
        Word(7);
        Dword(uint32_t(count));
        bytes.append(reinterpret_cast<const char*>(values), count * 4);
    }
    void Floats(std::initializer_list<float> values) { Floats(values.begin(), values.size()); }
};

// Writes the same objects in the same order as kTextModel, taking the vertex data from the tables,
// so that ExpectModel can judge both forms.
std::string BinaryModel() {
    BinaryX x;
    x.Name("Frame");
    x.Name("Root");
    x.Open();
    x.Name("FrameTransformMatrix");
    x.Open();
    // The shift is the first number of the fourth row, where this row-vector matrix keeps its
    // translation.
    x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, kFrameShiftX, 0, 0, 1});
    x.Close();
    x.Name("Mesh");
    x.Name("shape");
    x.Open();
    x.Ints({kVertexCount});
    x.Floats(&kPositions[0][0], kVertexCount * 3);
    // Two faces: 4 corners 0, 1, 2, 3, then 3 corners 1, 4, 2. The normals below repeat the list
    // because they have face indices of their own.
    x.Ints({2, 4, 0, 1, 2, 3, 3, 1, 4, 2});
    x.Name("MeshNormals");
    x.Open();
    x.Ints({kVertexCount});
    x.Floats(&kNormals[0][0], kVertexCount * 3);
    x.Ints({2, 4, 0, 1, 2, 3, 3, 1, 4, 2});
    x.Close();
    x.Name("MeshTextureCoords");
    x.Open();
    x.Ints({kVertexCount});
    x.Floats(&kTexcoords[0][0], kVertexCount * 2);
    x.Close();
    x.Name("MeshMaterialList");
    x.Open();
    // Two materials for two faces, then the material of each face: 0 for the quad, 1 for the
    // triangle.
    x.Ints({2, 2, 0, 1});
    x.Name("Material");
    x.Name("red");
    x.Open();
    // Eleven reals in one list: four of diffuse colour, the power 8, three of specular and three
    // of emissive colour.
    x.Floats({1, 0, 0, 0.5f, 8, 0, 0, 0, 0, 0, 0});
    x.Name("TextureFilename");
    x.Open();
    x.String("body.png");
    x.Close();
    x.Close();
    x.Name("Material");
    x.Name("blue");
    x.Open();
    x.Floats({0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    x.Close();
    // These last three braces end the material list, the mesh and the frame.
    x.Close();
    x.Close();
    x.Close();
    return x.bytes;
}

// Compares corner by corner through the indices, so the reader may split or reorder vertices as
// long as each triangle, its corner order and its material stay the same. The sizes are asserted
// before anything is indexed; a failed ASSERT leaves only this function, not the calling test.
void ExpectModel(const XMeshData& mesh) {
    ASSERT_EQ(mesh.materials.size(), 2u);
    const float red[4] = {1, 0, 0, 0.5f}, blue[4] = {0, 0, 1, 1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(mesh.materials[0].diffuse[c], red[c]);
        EXPECT_EQ(mesh.materials[1].diffuse[c], blue[c]);
    }
    EXPECT_EQ(mesh.materials[0].textureFile, "body.png");
    EXPECT_EQ(mesh.materials[1].textureFile, "");

    size_t vertices = mesh.positions.size() / 3;
    ASSERT_EQ(mesh.normals.size(), vertices * 3);
    ASSERT_EQ(mesh.texcoords.size(), vertices * 2);
    ASSERT_EQ(mesh.indices.size(), 9u);
    ASSERT_EQ(mesh.faceMaterial.size(), 3u);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(mesh.faceMaterial[t], kTriangleMaterial[t]);
        for (int corner = 0; corner < 3; ++corner) {
            SCOPED_TRACE("triangle " + std::to_string(t) + " corner " + std::to_string(corner));
            // For triangle 2, corner 1, `want` is vertex 4: the position must be (2 + 10, 1,
            // 0.25), whatever index `got` has in the mesh.
            uint32_t got = mesh.indices[t * 3 + corner], want = kTriangles[t][corner];
            ASSERT_LT(got, vertices);
            EXPECT_EQ(mesh.positions[got * 3 + 0], kPositions[want][0] + kFrameShiftX);
            EXPECT_EQ(mesh.positions[got * 3 + 1], kPositions[want][1]);
            EXPECT_EQ(mesh.positions[got * 3 + 2], kPositions[want][2]);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(mesh.normals[got * 3 + c], kNormals[want][c]);
            for (int c = 0; c < 2; ++c) EXPECT_EQ(mesh.texcoords[got * 2 + c], kTexcoords[want][c]);
        }
    }
}

TEST(XFile, ReadsTextModelAsWritten) {
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("text.x", kTextModel).c_str(), mesh));
    ExpectModel(mesh);
}

TEST(XFile, ReadsBinaryModelAsWritten) {
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("binary.x", BinaryModel()).c_str(), mesh));
    ExpectModel(mesh);
}

TEST(XFile, ModelWithoutNormalsOrTexcoordsHasNoSuchStreams) {
    const char* bare = "xof 0303txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("bare.x", bare).c_str(), mesh));
    // Three vertices of three numbers each.
    EXPECT_EQ(mesh.positions.size(), 9u);
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.texcoords.empty());
    EXPECT_EQ(mesh.indices.size(), 3u);
    ASSERT_EQ(mesh.materials.size(), 1u);  // a default material
    // The single triangle refers to that default material, so its index is valid although the file
    // names none.
    EXPECT_EQ(mesh.faceMaterial, std::vector<uint32_t>{0});
}

TEST(XFile, RefusesMissingAndMalformedFiles) {
    TempFolder folder;
    XMeshData mesh;
    EXPECT_FALSE(LoadXFile((folder.path + "/absent.x").c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("garbage.x", "xof 0303txt 0032\nMesh { 3; 0.0;").c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("empty.x", "xof 0303txt 0032\n").c_str(), mesh));
    // The same mesh went through all three refusals and must still hold nothing.
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.materials.empty());
}

// A whole number that no model holds would make the importer reserve gigabytes for it before
// finding that the file ends: such a file is refused, and so is a compressed one. Numbers
// inside names, quoted strings and comments are no counts.
TEST(XFile, RefusesCountsThatNoModelHolds) {
    TempFolder folder;
    BinaryX huge;
    huge.Name("Mesh");
    huge.Open();
    // 4294967282 as the vertex count, with only one vertex behind it.
    huge.Ints({0xFFFFFFF2u});
    huge.Floats({0, 0, 0});
    huge.Close();
    const char* hugeText = "xof 0303txt 0032\nMesh { 4000000000; 0.0;0.0;0.0;; 1; 3;0,0,0;; }\n";
    std::string compressed = BinaryModel();
    // Only the format field changes from "bin " to "bzip"; the body stays uncompressed.
    compressed.replace(8, 4, "bzip");
    std::string stray = BinaryModel();  // a word no token has, then what would be read as a count
    // Placed right after the header: the word 0xFFFF, then the bytes of 0xFFFFFFF2 in
    // little-endian order.
    stray.insert(16, std::string("\xFF\xFF\xF2\xFF\xFF\xFF", 6));
    XMeshData mesh;
    EXPECT_FALSE(LoadXFile(folder.Write("huge.x", huge.bytes).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("huge_text.x", hugeText).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("compressed.x", compressed).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("stray.x", stray).c_str(), mesh));

    std::string named = kTextModel;
    // The lengths 12 and 8 are those of the searched strings and must follow them if they change.
    // The eleven nines exceed 32 bits, so a reader taking them for a count would refuse the file.
    named.replace(named.find("Material red"), 12, "Material red99999999999");
    named.replace(named.find("body.png"), 8, "body99999999999.png");
    // Both comment styles of the format are tried; each line needs its line break, or the comment
    // would swallow the frame's opening.
    named.insert(named.find("Frame Root"), "# written 20261219052300\n// 99999999999\n");
    ASSERT_TRUE(LoadXFile(folder.Write("named.x", named).c_str(), mesh));
    EXPECT_EQ(mesh.materials[0].textureFile, "body99999999999.png");
    EXPECT_EQ(mesh.indices.size(), 9u);
}

}  // namespace
