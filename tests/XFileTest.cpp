// .x model reading: the same model written as text and as binary, plain or compressed, comes
// out with the file's own positions, normals, texture coordinates, winding, subsets, colours
// and texture names.
#include "platform/XFile.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "TempFolder.h"
#include "platform/XFileText.h"

namespace {

// The model: a quad (material 0) and a triangle (material 1) inside a frame moved by +10 in x.
constexpr int kVertexCount = 5;
const float kPositions[kVertexCount][3] = {{0, 0, -1.5f}, {1, 0, -1.5f}, {1, 2, -1.5f}, {0, 2, -1.5f}, {2, 1, 0.25f}};
const float kNormals[kVertexCount][3] = {{0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}};
const float kTexcoords[kVertexCount][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.25f, 0.75f}};
const float kFrameShiftX = 10;
// The quad splits into the fan (0, 1, 2), (0, 2, 3); winding as in the file.
const uint32_t kTriangles[3][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
const uint32_t kTriangleMaterial[3] = {0, 0, 1};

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

// Writer of the binary .x token stream. Numbers go into lists as the caller groups them, or,
// with `lone`, each into a token of its own (integers as lone integer tokens, reals as lists
// of one); reals are 32-bit, or 64-bit with `doubles`.
struct BinaryX {
    explicit BinaryX(bool lone_ = false, bool doubles_ = false)
        : bytes(doubles_ ? "xof 0303bin 0064" : "xof 0303bin 0032"), lone(lone_), doubles(doubles_) {}

    void Word(uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); }
    void Dword(uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); }
    void Name(const std::string& s) {
        Word(1);
        Dword(uint32_t(s.size()));
        bytes += s;
    }
    void String(const char* s) {
        Word(2);
        Dword(uint32_t(std::strlen(s)));
        bytes += s;
        Word(0x14);  // semicolon
    }
    void Open() { Word(0x0A); }
    void Close() { Word(0x0B); }
    void Ints(std::initializer_list<uint32_t> values) {
        if (lone) {
            for (uint32_t v : values) {
                Word(3);
                Dword(v);
            }
            return;
        }
        Word(6);
        Dword(uint32_t(values.size()));
        for (uint32_t v : values) Dword(v);
    }
    void Floats(const float* values, size_t count) {
        for (size_t start = 0; start < count; start += lone ? 1 : count) {
            const size_t n = lone ? 1 : count;
            Word(7);
            Dword(uint32_t(n));
            for (size_t k = start; k < start + n; ++k) {
                if (doubles) {
                    double v = values[k];
                    bytes.append(reinterpret_cast<const char*>(&v), 8);
                } else {
                    bytes.append(reinterpret_cast<const char*>(&values[k]), 4);
                }
            }
        }
    }
    void Floats(std::initializer_list<float> values) { Floats(values.begin(), values.size()); }

    std::string bytes;
    bool lone, doubles;
};

std::string BinaryModel(BinaryX x = BinaryX()) {
    x.Name("Frame");
    x.Name("Root");
    x.Open();
    x.Name("FrameTransformMatrix");
    x.Open();
    x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, kFrameShiftX, 0, 0, 1});
    x.Close();
    x.Name("Mesh");
    x.Name("shape");
    x.Open();
    x.Ints({kVertexCount});
    x.Floats(&kPositions[0][0], kVertexCount * 3);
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
    x.Ints({2, 2, 0, 1});
    x.Name("Material");
    x.Name("red");
    x.Open();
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
    x.Close();
    x.Close();
    x.Close();
    return x.bytes;
}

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

// However the file groups its numbers into lists, and with reals of either size.
TEST(XFile, ReadsBinaryModelAsWritten) {
    const struct {
        const char* form;
        BinaryX writer;
    } forms[] = {{"lists", BinaryX()}, {"one number per token", BinaryX(true)}, {"64-bit reals", BinaryX(false, true)}};
    TempFolder folder;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        XMeshData mesh;
        ASSERT_TRUE(LoadXFile(folder.Write("binary.x", BinaryModel(form.writer)).c_str(), mesh));
        ExpectModel(mesh);
    }
}

// Reals reach the model bit for bit, however many digits they need; those that the
// importer's number reader cannot give (very small or very large ones) a unit in the last
// place away at most.
TEST(XFile, BinaryRealsComeOutExactly) {
    const float reals[9] = {0.1f, 1.0f / 3, -0.0f, 16777215.0f, 1234.5678f, 0.7f, -4.37113883e-08f, 1e-30f, 3e38f};
    const int exactOnes = 6;
    BinaryX x;
    x.Name("Mesh");
    x.Open();
    x.Ints({3});
    x.Floats(reals, 9);
    x.Ints({1, 3, 0, 1, 2});
    x.Close();
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("reals.x", x.bytes).c_str(), mesh));
    ASSERT_EQ(mesh.positions.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const float got = mesh.positions[k];
        if (k < exactOnes) {
            EXPECT_EQ(std::memcmp(&got, &reals[k], 4), 0) << got;
        } else {
            EXPECT_GE(got, std::nextafter(reals[k], -INFINITY));
            EXPECT_LE(got, std::nextafter(reals[k], INFINITY));
        }
    }
}

TEST(XFile, ModelWithoutNormalsOrTexcoordsHasNoSuchStreams) {
    const char* bare = "xof 0303txt 0032\nMesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("bare.x", bare).c_str(), mesh));
    EXPECT_EQ(mesh.positions.size(), 9u);
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.texcoords.empty());
    EXPECT_EQ(mesh.indices.size(), 3u);
    ASSERT_EQ(mesh.materials.size(), 1u);  // a default material
    EXPECT_EQ(mesh.faceMaterial, std::vector<uint32_t>{0});
}

TEST(XFile, RefusesMissingAndMalformedFiles) {
    TempFolder folder;
    XMeshData mesh;
    EXPECT_FALSE(LoadXFile((folder.path + "/absent.x").c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("garbage.x", "xof 0303txt 0032\nMesh { 3; 0.0;").c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("empty.x", "xof 0303txt 0032\n").c_str(), mesh));
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.materials.empty());
}

// A whole number that no model holds would make the importer reserve gigabytes for it before
// finding that the file ends: such a file is refused, and so is one whose header says it is
// compressed while it is not. Numbers inside names, quoted strings and comments are no counts.
TEST(XFile, RefusesCountsThatNoModelHolds) {
    TempFolder folder;
    BinaryX huge;
    huge.Name("Mesh");
    huge.Open();
    huge.Ints({0xFFFFFFF2u});
    huge.Floats({0, 0, 0});
    huge.Close();
    const char* hugeText = "xof 0303txt 0032\nMesh { 4000000000; 0.0;0.0;0.0;; 1; 3;0,0,0;; }\n";
    std::string compressed = BinaryModel();
    compressed.replace(8, 4, "bzip");
    std::string stray = BinaryModel();  // a word no token has, then what would be read as a count
    stray.insert(16, std::string("\xFF\xFF\xF2\xFF\xFF\xFF", 6));
    XMeshData mesh;
    EXPECT_FALSE(LoadXFile(folder.Write("huge.x", huge.bytes).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("huge_text.x", hugeText).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("compressed.x", compressed).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("stray.x", stray).c_str(), mesh));

    std::string named = kTextModel;
    named.replace(named.find("Material red"), 12, "Material red99999999999");
    named.replace(named.find("body.png"), 8, "body99999999999.png");
    named.insert(named.find("Frame Root"), "# written 20261219052300\n// 99999999999\n");
    ASSERT_TRUE(LoadXFile(folder.Write("named.x", named).c_str(), mesh));
    EXPECT_EQ(mesh.materials[0].textureFile, "body99999999999.png");
    EXPECT_EQ(mesh.indices.size(), 9u);
}

// Text models with what the importer would mishandle: a count it would reserve room for
// without end (a negative one, as the fuzzer found), an index past its table, which it would
// read beyond, bytes that no text holds, a name longer than the room it copies names into,
// frames nested without end. Each is the model above with one change; the model itself loads,
// also inside a few frames more.
TEST(XFile, RefusesTextModelsThatTheImporterWouldMishandle) {
    const struct {
        const char* what;
        const char* find;
        std::string change;
    } cases[] = {
        {"negative vertex count", "    5;\n", "    -4;\n"},
        {"negative face count", "    2;\n    4;0,1,2,3;,", "    -2;\n    4;0,1,2,3;,"},
        {"negative index", "    3;1,4,2;;\n    MeshNormals", "    3;1,-4,2;;\n    MeshNormals"},
        {"index one past the vertices", "3;1,4,2;;\n    MeshNormals", "3;1,5,2;;\n    MeshNormals"},
        {"normal index past the normals", "3;1,4,2;;\n    }", "3;1,5,2;;\n    }"},
        {"material index the list does not hold", "0,\n      1;;", "0,\n      2;;"},
        {"a second material list", "    MeshMaterialList {",
         "    MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n    MeshMaterialList {"},
        {"real that is no number", "0.25;0.75;;", "nan;0.75;;"},
        {"NUL byte", "Frame Root", std::string("Frame\0Root", 10)},
        {"control byte", "Frame Root", "Frame\x01Root"},
        {"frame name too long", "Frame Root", "Frame " + std::string(300, 'R')},
    };
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("model.x", kTextModel).c_str(), mesh));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kTextModel;
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.find), c.change);
        EXPECT_FALSE(LoadXFile(folder.Write("changed.x", text).c_str(), mesh));
        EXPECT_TRUE(mesh.positions.empty());
    }

    // The model inside `depth` frames more.
    auto nested = [](int depth) {
        std::string text = kTextModel, open, close;
        for (int k = 0; k < depth; ++k) {
            open += "Frame {\n";
            close += "}\n";
        }
        return text.insert(text.find("Frame Root"), open) + close;
    };
    ASSERT_TRUE(LoadXFile(folder.Write("nested.x", nested(3)).c_str(), mesh));
    ExpectModel(mesh);
    EXPECT_FALSE(LoadXFile(folder.Write("deep.x", nested(40)).c_str(), mesh));
}

// The fuzzer's crash: after a header line holding 0xFF and NUL bytes, a material list whose
// only material's type is misspelt, so that the list holds no material for its faces' index
// 0, and the importer looked that material up past the end of its table. Both the bytes and
// the material list are refused; spelt right, on a clean line, the model loads.
TEST(XFile, RefusesMaterialIndexWithoutItsMaterial) {
    const std::string model = R"(Mesh part {
  3; 0;0;0;, 1;0;0;, 1;1;0;;
  1; 3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; MATERIAL { 0.2;0.8;0.2;1;; 0; 0;0;0;; 0;0;0;; } }
}
)";
    auto spelt = [&](const char* type) {
        std::string text = model;
        return text.replace(text.find("MATERIAL"), 8, type);
    };
    TempFolder folder;
    XMeshData mesh;
    const std::string header = "xof 0303txt 0032", bytes("\xFF\xFF\0\0\n", 5);
    EXPECT_FALSE(LoadXFile(folder.Write("found.x", header + bytes + spelt("MateriAl")).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("bytes.x", header + bytes + spelt("Material")).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("misspelt.x", header + "\n" + spelt("MateriAl")).c_str(), mesh));
    EXPECT_FALSE(LoadXFile(folder.Write("none.x", header + "\n" + spelt("Unknown")).c_str(), mesh));
    ASSERT_TRUE(LoadXFile(folder.Write("right.x", header + "\n" + spelt("Material")).c_str(), mesh));
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_FLOAT_EQ(mesh.materials[0].diffuse[1], 0.8f);
}

// Binary models that the importer would read out of step, so that a word of a real or of a
// token becomes a count of a billion (as the fuzzer found): a real list where the vertex count
// stands, a list with more numbers than the object takes, an empty list (whose count the
// importer takes one from), a real that is no number. Each is the bare binary triangle with one
// change; the triangle itself loads.
TEST(XFile, RefusesBinaryModelsReadOutOfStep) {
    auto triangle = [](auto change) {
        BinaryX x;
        x.Name("Mesh");
        x.Open();
        change(x);
        x.Close();
        return x.bytes;
    };
    const float corners[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const float notANumber[9] = {0, 0, 0, 1, 0, 0, 1, 1, std::nanf("")};
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"reals where the count stands", triangle([&](BinaryX& x) {
             x.Floats({1, 0, 0});
             x.Floats(corners, 9);
             x.Ints({1, 3, 0, 1, 2});
         })},
        {"count list with one number more", triangle([&](BinaryX& x) {
             x.Ints({3, 7});
             x.Floats(corners, 9);
             x.Ints({1, 3, 0, 1, 2});
         })},
        {"empty list", triangle([&](BinaryX& x) {
             x.Ints({});
             x.Ints({3});
             x.Floats(corners, 9);
             x.Ints({1, 3, 0, 1, 2});
         })},
        {"real that is no number", triangle([&](BinaryX& x) {
             x.Ints({3});
             x.Floats(notANumber, 9);
             x.Ints({1, 3, 0, 1, 2});
         })},
        {"index one past the vertices", triangle([&](BinaryX& x) {
             x.Ints({3});
             x.Floats(corners, 9);
             x.Ints({1, 3, 0, 1, 3});
         })},
    };
    TempFolder folder;
    XMeshData mesh;
    const std::string good = triangle([&](BinaryX& x) {
        x.Ints({3});
        x.Floats(corners, 9);
        x.Ints({1, 3, 0, 1, 2});
    });
    ASSERT_TRUE(LoadXFile(folder.Write("triangle.x", good).c_str(), mesh));
    EXPECT_EQ(mesh.indices.size(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadXFile(folder.Write("changed.x", c.bytes).c_str(), mesh));
    }
}

void AppendLittle(std::string& bytes, uint32_t value, int count) {
    for (int k = 0; k < count; ++k) bytes += char(value >> (8 * k) & 0xFF);
}

uint32_t LittleAt(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k) value = value << 8 | uint8_t(bytes[at + k]);
    return value;
}

// The compressed form of a plain model, as a writer of the format makes it: the plain size,
// then the body in blocks of at most `blockBytes`, each deflated raw with the body before it
// as history and written after its two sizes and the signature "CK".
std::string Compressed(const std::string& plain, size_t blockBytes) {
    std::string bytes = plain.substr(0, 16);
    bytes.replace(8, 4, plain.compare(8, 4, "txt ") == 0 ? "tzip" : "bzip");
    AppendLittle(bytes, uint32_t(plain.size()), 4);
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
    for (size_t at = 16; at < plain.size(); at += blockBytes) {
        const size_t size = std::min(blockBytes, plain.size() - at), history = std::min<size_t>(at - 16, 32768);
        deflateReset(&stream);
        if (history > 0) deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(plain.data() + at - history), uInt(history));
        std::string packed(2 + deflateBound(&stream, uLong(size)), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data() + at));
        stream.avail_in = uInt(size);
        stream.next_out = reinterpret_cast<Bytef*>(packed.data() + 2);
        stream.avail_out = uInt(packed.size() - 2);
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return "";
        packed.resize(2 + stream.total_out);
        packed.replace(0, 2, "CK");
        AppendLittle(bytes, uint32_t(size), 2);
        AppendLittle(bytes, uint32_t(packed.size()), 2);
        bytes += packed;
    }
    deflateEnd(&stream);
    return bytes;
}

// Compressed text and binary models load as their plain forms, in one block or in many small
// ones whose data refers back into the blocks before them.
TEST(XFile, ReadsCompressedModelsAsTheirPlainForms) {
    const struct {
        const char* form;
        std::string plain;
    } forms[] = {{"text", kTextModel}, {"binary", BinaryModel()}, {"binary, 64-bit reals", BinaryModel(BinaryX(false, true))}};
    TempFolder folder;
    for (const auto& form : forms) {
        for (size_t blockBytes : {size_t(32768), size_t(100)}) {
            SCOPED_TRACE(std::string(form.form) + ", blocks of " + std::to_string(blockBytes));
            const std::string bytes = Compressed(form.plain, blockBytes);
            ASSERT_FALSE(bytes.empty());
            XMeshData mesh;
            ASSERT_TRUE(LoadXFile(folder.Write("compressed.x", bytes).c_str(), mesh));
            ExpectModel(mesh);
        }
    }
}

// A compressed model is refused when a block does not inflate, when it ends early, or when
// a size disagrees with what inflates: each case is the text model in blocks of 100 bytes
// with one change. So is one that would inflate past 64 MB, however honest its sizes.
TEST(XFile, RefusesCompressedModelsThatDoNotInflateAsTheySay) {
    const std::string good = Compressed(kTextModel, 100);
    const size_t firstBlock = 20, secondBlock = firstBlock + 4 + LittleAt(good, firstBlock + 2, 2);
    // The file with the number of `count` bytes at `at` changed by `by`.
    auto changed = [&](size_t at, int count, int by) {
        std::string bytes = good, number;
        AppendLittle(number, LittleAt(good, at, count) + by, count);
        return bytes.replace(at, count, number);
    };
    std::string notDeflate = good;
    notDeflate.replace(firstBlock + 6, 2, "\xFF\xFF");  // a block of the kind deflate reserves
    std::string noSignature = good;
    noSignature.replace(firstBlock + 4, 2, "CX");

    size_t lastBlock = firstBlock;
    for (size_t at = firstBlock; at < good.size(); at += 4 + LittleAt(good, at + 2, 2)) lastBlock = at;
    const std::string trailing = changed(lastBlock + 2, 2, 1) + '\0';

    // The model, then `count` blocks of 65535 blanks each, which deflate makes a few bytes of
    // and which the model reader steps over.
    const std::string blankBlock = Compressed("xof 0303txt 0032" + std::string(65535, ' '), 65535).substr(firstBlock);
    auto withBlanks = [&](uint32_t count) {
        std::string bytes = Compressed(kTextModel, 32768), size;
        AppendLittle(size, uint32_t(std::strlen(kTextModel)) + count * 65535, 4);
        bytes.replace(16, 4, size);
        for (uint32_t k = 0; k < count; ++k) bytes += blankBlock;
        return bytes;
    };
    std::string blanksPastTheirSize = withBlanks(3);
    blanksPastTheirSize.replace(16, 4, good.substr(16, 4));

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"data that does not inflate", notDeflate},
        {"no signature", noSignature},
        {"cut inside a block's data", good.substr(0, secondBlock - 3)},
        {"cut inside a block's sizes", good.substr(0, secondBlock + 3)},
        {"cut inside the last block", good.substr(0, good.size() - 1)},
        {"no block", good.substr(0, firstBlock)},
        {"block saying one byte more than it inflates to", changed(firstBlock, 2, 1)},
        {"block saying one byte less than it inflates to", changed(firstBlock, 2, -1)},
        {"block saying it is one byte longer", changed(firstBlock + 2, 2, 1)},
        {"block saying it is one byte shorter", changed(firstBlock + 2, 2, -1)},
        {"a byte after a block's deflate data", trailing},
        {"plain size one byte more", changed(16, 4, 1)},
        {"plain size one byte less", changed(16, 4, -1)},
        {"a model and blanks inflating past 64 MB", withBlanks(1025)},
        {"blocks inflating past the plain size", blanksPastTheirSize},
    };
    TempFolder folder;
    XMeshData mesh;
    ASSERT_TRUE(LoadXFile(folder.Write("good.x", good).c_str(), mesh));
    ASSERT_TRUE(LoadXFile(folder.Write("blanks.x", withBlanks(3)).c_str(), mesh));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadXFile(folder.Write("changed.x", c.bytes).c_str(), mesh));
        EXPECT_TRUE(mesh.positions.empty());
    }
}

// Everything the importer makes of a model: each mesh's material, vertices, normals, texture
// coordinates and faces, and each material's texture; empty when it makes nothing.
std::string ImportedModel(const std::string& bytes) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), aiProcess_ConvertToLeftHanded, "x");
    if (scene == nullptr || scene->mRootNode == nullptr) return "";
    std::string model;
    auto add = [&](const void* data, size_t size) { model.append(static_cast<const char*>(data), size); };
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        add(&mesh.mMaterialIndex, 4);
        add(mesh.mVertices, 12 * mesh.mNumVertices);
        if (mesh.mNormals != nullptr) add(mesh.mNormals, 12 * mesh.mNumVertices);
        if (mesh.mTextureCoords[0] != nullptr) add(mesh.mTextureCoords[0], 12 * mesh.mNumVertices);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) add(mesh.mFaces[f].mIndices, 4 * mesh.mFaces[f].mNumIndices);
    }
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString texture;
        if (scene->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) model += texture.C_Str();
    }
    return model;
}

// The text written again is the same model to the importer, bit for bit, whatever the file's
// reals look like (a comma for the decimal point, many decimals, an exponent, the words some
// writers put for a real that is no number) and whatever it holds besides the model
// (comments, templates, objects the model reader does not use).
TEST(XFileText, TheImporterMakesTheSameModelOfTheTextWrittenAgain) {
    std::string awkward = kTextModel;
    awkward.replace(awkward.find("0.0;0.0;-1.5;, 1.0;0.0;-1.5;"), 28, "0.0000009;0,5;-1.5;, 1.2345678901234;1e-3;-15E-1;");
    awkward.replace(awkward.find("0.0;1.0;0.0;, 1.0;0.0;0.0;"), 26, "-1.#IND00;1.0;0.0;, 1.0;0.000001;0.0;");
    awkward.insert(awkward.find("Frame Root"),
                   "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n"
                   " array Vector vertices[nVertices];\n [...]\n}\n// a comment { with a brace\nAnimTicksPerSecond { 24; }\n");
    awkward.replace(awkward.find("0.5;0.5;0.0;;"), 13, "0.5;0.5;22.22e-23;;");  // no shorter form reads so
    awkward.insert(awkward.find("    MeshTextureCoords"), "    VertexDuplicationIndices { 5; 5; 0, 1, 2, 3, 4; }\n");
    const std::string models[] = {kTextModel, awkward, BinaryModel(), BinaryModel(BinaryX(true)),
                                  BinaryModel(BinaryX(false, true))};
    for (const std::string& model : models) {
        SCOPED_TRACE(model.substr(0, 16));
        std::string text;
        ASSERT_TRUE(RewriteXFileAsText(model, text));
        const std::string imported = ImportedModel(model);
        ASSERT_FALSE(imported.empty());
        EXPECT_TRUE(ImportedModel(text) == imported) << text;
    }
}

}  // namespace
