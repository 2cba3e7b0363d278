// .x meshes through D3DX: the file's vertices, one subset per material, the material records
// with colours and texture names, and DrawSubset drawing only its material's faces.
#include <string>

#include "DeviceFixture.h"
#include "TempFolder.h"
#include "platform/XFile.h"
#include "platform/d3dx9.h"

namespace {

// Two quads in clip space, left (material 0) and right (material 1), their triangles
// interleaved in the file.
const char* kTwoQuads = R"(xof 0303txt 0032
Mesh quads {
  8;
  -1.0;-1.0;0.5;, -1.0;1.0;0.5;, 0.0;1.0;0.5;, 0.0;-1.0;0.5;,
  0.0;-1.0;0.5;, 0.0;1.0;0.5;, 1.0;1.0;0.5;, 1.0;-1.0;0.5;;
  4;
  3;4,5,6;, 3;0,1,2;, 3;4,6,7;, 3;0,2,3;;
  MeshNormals {
    8;
    0.0;0.0;-1.0;, 0.0;0.0;-1.0;, 0.0;0.0;-1.0;, 0.0;0.0;-1.0;,
    0.0;1.0;0.0;, 0.0;1.0;0.0;, 0.0;1.0;0.0;, 0.0;1.0;0.0;;
    4;
    3;4,5,6;, 3;0,1,2;, 3;4,6,7;, 3;0,2,3;;
  }
  MeshTextureCoords {
    8;
    0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;,
    0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 0.25;0.75;;
  }
  MeshMaterialList {
    2;
    4;
    1, 0, 1, 0;;
    Material left {
      1.0;0.0;0.0;0.5;;
      8.0;
      0.0;0.0;0.0;;
      0.0;0.0;0.0;;
      TextureFilename { "skin.png"; }
    }
    Material right {
      0.0;0.5;1.0;1.0;;
      0.0;
      0.0;0.0;0.0;;
      0.0;0.0;0.0;;
    }
  }
}
)";

// No normals, texture coordinates or material list, so a load has to supply whatever is absent.
// One corner has x = 1 and another has y = 1, which lets a test add up each coordinate without
// knowing the vertex order.
const char* kBareTriangle = R"(xof 0303txt 0032
Mesh bare {
  3;
  0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
  1;
  3;0,1,2;;
}
)";

// Mirrors the layout of D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1: eight floats, 32 bytes, no
// padding. A locked buffer may be read through it only when the mesh reports exactly that FVF.
struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// Owns what a load returns. The pointers start as null, Load fills them and TearDown releases
// them, so a test should load successfully only once: a second success would overwrite the first
// pair and leak it.
class MeshFiles : public DeviceTest {
protected:
    // The mesh was made on the device, so it is released before the base class lets the device go.
    // The null checks cover tests whose load fails.
    void TearDown() override {
        if (mesh != nullptr) mesh->Release();
        if (materials != nullptr) materials->Release();
        DeviceTest::TearDown();
    }

    // Writes the content to a file in the temporary folder and loads it by its full path, so the
    // result does not depend on the working directory. The HRESULT goes back unchecked because
    // some tests expect a failure.
    HRESULT Load(const char* name, const char* content) {
        std::string path = folder.Write(name, content);
        return D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &materials, nullptr,
                                  &materialCount, &mesh);
    }

    TempFolder folder;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
};

}  // namespace

TEST_F(MeshFiles, MaterialRecordsCarryColoursAndTextureNames) {
    ASSERT_GE(Load("quads.x", kTwoQuads), 0);
    ASSERT_EQ(materialCount, 2u);
    ASSERT_NE(materials, nullptr);
    // Only a lower bound: the buffer may hold more than the two records, such as the texture names
    // they point to.
    ASSERT_GE(materials->GetBufferSize(), 2 * sizeof(D3DXMATERIAL));
    const D3DXMATERIAL* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(records[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(records[0].MatD3D.Diffuse.a, 0.5f);
    ASSERT_NE(records[0].pTextureFilename, nullptr);
    EXPECT_STREQ(records[0].pTextureFilename, "skin.png");
    EXPECT_FLOAT_EQ(records[1].MatD3D.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(records[1].MatD3D.Diffuse.b, 1.0f);
    // The material on the right has no TextureFilename block, which shows as a null pointer and
    // not as an empty string.
    EXPECT_EQ(records[1].pTextureFilename, nullptr);
}

// Reads the same file a second time with LoadXFile and takes that result as the expectation. The
// mesh may therefore hold however many vertices the reader produces, but it must keep the reader's
// order.
TEST_F(MeshFiles, VerticesFacesAndAttributesAreTheModelsAsRead) {
    ASSERT_GE(Load("quads.x", kTwoQuads), 0);
    XMeshData model;
    ASSERT_TRUE(LoadXFile((folder.path + "/quads.x").c_str(), model));
    const size_t vertexCount = model.positions.size() / 3;
    EXPECT_EQ(mesh->GetNumVertices(), vertexCount);
    EXPECT_EQ(mesh->GetNumFaces(), 4u);
    // The cast to MeshVertex below relies on this format.
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);

    void* data = nullptr;
    ASSERT_GE(mesh->LockVertexBuffer(0, &data), 0);
    const MeshVertex* vertices = static_cast<const MeshVertex*>(data);
    for (size_t v = 0; v < vertexCount; ++v) {
        const MeshVertex& vertex = vertices[v];
        const float expected[8] = {model.positions[v * 3], model.positions[v * 3 + 1], model.positions[v * 3 + 2],
                                   model.normals[v * 3],   model.normals[v * 3 + 1],   model.normals[v * 3 + 2],
                                   model.texcoords[v * 2], model.texcoords[v * 2 + 1]};
        const float actual[8] = {vertex.x, vertex.y, vertex.z, vertex.nx, vertex.ny, vertex.nz, vertex.u, vertex.v};
        // Compared exactly, without a tolerance, because the values should be copied and not
        // computed.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], expected[i]) << "vertex " << v << " value " << i;
    }
    mesh->UnlockVertexBuffer();

    ASSERT_GE(mesh->LockIndexBuffer(0, &data), 0);
    const uint32_t* indices = static_cast<const uint32_t*>(data);
    for (size_t i = 0; i < model.indices.size(); ++i) EXPECT_EQ(indices[i], model.indices[i]) << i;
    mesh->UnlockIndexBuffer();

    // One entry per face, giving the subset the face belongs to. Entry i is compared with the
    // material of the reader's face i, so faces sorted by material would fail here.
    DWORD* attributes = nullptr;
    ASSERT_GE(mesh->LockAttributeBuffer(0, &attributes), 0);
    for (size_t face = 0; face < 4; ++face) EXPECT_EQ(attributes[face], model.faceMaterial[face]) << face;
    mesh->UnlockAttributeBuffer();
}

// With no transforms set, x from -1 to 0 covers pixels 0 to 320 and x from 0 to 1 covers 320 to
// 640. The points (160, 240) and (480, 240) are thus the middles of the left and right quads.
TEST_F(MeshFiles, DrawSubsetDrawsOnlyItsMaterialsFaces) {
    ASSERT_GE(Load("quads.x", kTwoQuads), 0);
    // Unlit vertices without a colour of their own come out white, so neither lights nor materials
    // affect the expected pixels. Culling is off so that the winding of the triangles does not
    // matter.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ClearTo(0xFF000000);
    ASSERT_GE(mesh->DrawSubset(1), 0);
    EXPECT_PIXEL(At(480, 240), (Rgb{255, 255, 255}));
    // Still black after subset 1 was drawn, which proves that the interleaved faces of material 0
    // were left out.
    EXPECT_PIXEL(At(160, 240), (Rgb{0, 0, 0}));
    ASSERT_GE(mesh->DrawSubset(0), 0);
    EXPECT_PIXEL(At(160, 240), (Rgb{255, 255, 255}));
    EXPECT_GE(mesh->DrawSubset(7), 0);  // no such material: nothing to draw

    // The same call succeeded a moment ago, so only the injected fault can make it fail.
    FailD3dCall(D3dCall::DrawSubset);
    EXPECT_LT(mesh->DrawSubset(0), 0);
}

TEST_F(MeshFiles, MeshWithoutNormalsOrCoordinatesHoldsPositionsOnly) {
    ASSERT_GE(Load("bare.x", kBareTriangle), 0);
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ);
    // A file without a material list still counts one material, so code that loops over the
    // materials draws the mesh.
    EXPECT_EQ(materialCount, 1u);
    void* data = nullptr;
    ASSERT_GE(mesh->LockVertexBuffer(0, &data), 0);
    const float* positions = static_cast<const float*>(data);
    EXPECT_EQ(mesh->GetNumVertices(), 3u);
    // With positions only, a vertex takes three floats and x sits at 0, 3 and 6: 0 + 1 + 0 = 1. A
    // wider vertex would put other values at these places.
    EXPECT_FLOAT_EQ(positions[0] + positions[3] + positions[6], 1.0f);  // three vertices, 3 floats each
    EXPECT_FLOAT_EQ(positions[1] + positions[4] + positions[7], 1.0f);
    mesh->UnlockVertexBuffer();
}

// Covers two ways to fail: text that ends inside the Mesh block, and an injected fault on a file
// that is otherwise good. Neither may store a mesh, or TearDown would release a bad pointer.
TEST_F(MeshFiles, FailureLeavesNoMesh) {
    EXPECT_LT(Load("broken.x", "xof 0303txt 0032\nMesh {"), 0);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(materials, nullptr);
    FailD3dCall(D3dCall::LoadMeshFromX);
    EXPECT_LT(Load("quads.x", kTwoQuads), 0);
    EXPECT_EQ(mesh, nullptr);
}
