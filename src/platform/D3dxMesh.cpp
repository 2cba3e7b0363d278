// .x meshes: the model as the file holds it, one subset per material, drawn subset by
// subset through the device; and the buffer of material records handed to the caller.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Direct3DDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/XFile.h"
#include "platform/d3dx9.h"

namespace {

// A fixed-size block of bytes that lives as long as the buffer object. The size never changes
// after construction, so pointers into it hold until the last release.
class Buffer final : public RefCounted<ID3DXBuffer> {
public:
    explicit Buffer(size_t size) : bytes(size) {}
    void* GetBufferPointer() override { return bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes.size()); }

    std::vector<uint8_t> bytes;
};

// The vertex layout of a mesh: position, then a normal and texture coordinates when the
// file has them.
struct MeshLayout {
    DWORD fvf;
    // Bytes per vertex; while the layout is being built, also the offset of the next element.
    UINT stride;
    std::vector<D3DVERTEXELEMENT9> elements;
};

// The elements are packed without gaps in the order in which WriteVertices writes them, so the two
// must change together. With normals and texture coordinates the offsets are 0, 12 and 24 and the
// stride is 32; with texture coordinates alone they are 0 and 12 and the stride is 20.
MeshLayout LayoutOf(const XMeshData& data) {
    MeshLayout layout{D3DFVF_XYZ, 12, {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}}};
    if (!data.normals.empty()) {
        layout.elements.push_back(
            {0, static_cast<WORD>(layout.stride), D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0});
        layout.fvf |= D3DFVF_NORMAL;
        layout.stride += 12;
    }
    if (!data.texcoords.empty()) {
        layout.elements.push_back(
            {0, static_cast<WORD>(layout.stride), D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0});
        layout.fvf |= D3DFVF_TEX1;
        layout.stride += 8;
    }
    // NewDeclaration receives only a pointer, so this end marker is what tells where the list
    // stops.
    layout.elements.push_back(D3DDECL_END());
    return layout;
}

// A model that the mesh can hold: every table as long as the vertex and face counts say and
// every index inside its table.
bool Consistent(const XMeshData& data) {
    size_t vertices = data.positions.size() / 3;
    size_t faces = data.indices.size() / 3;
    // No vertices means no mesh, but a model with vertices and no faces passes.
    if (vertices == 0 || data.positions.size() % 3 != 0 || data.indices.size() % 3 != 0) return false;
    if (!data.normals.empty() && data.normals.size() != vertices * 3) return false;
    if (!data.texcoords.empty() && data.texcoords.size() != vertices * 2) return false;
    // Each face names its material, and at least one material must exist, since the materials
    // become the subsets.
    if (data.faceMaterial.size() != faces || data.materials.empty()) return false;
    for (uint32_t index : data.indices)
        if (index >= vertices) return false;
    for (uint32_t material : data.faceMaterial)
        if (material >= data.materials.size()) return false;
    return true;
}

// Keeps the faces twice: indices and attributes in the file's order, which callers lock and edit,
// and the device's index buffer, which is rebuilt from them grouped by subset. DrawSubset reads
// only the grouped copy.
class Mesh final : public RefCounted<ID3DXMesh> {
public:
    // The data must have passed Consistent, because the copying below checks no sizes. The number
    // of subsets is fixed here; later edits of the attributes can move faces between subsets but
    // add none.
    Mesh(Direct3DDevice* device_, const XMeshData& data, DWORD subsetCount)
        : device(device_), link(device_->Link()), layout(LayoutOf(data)), indices(data.indices),
          attributes(data.faceMaterial.begin(), data.faceMaterial.end()), subsets(subsetCount) {
        vertexCount = static_cast<DWORD>(data.positions.size() / 3);
        declaration = device->NewDeclaration(layout.elements.data());
        vertexBuffer = device->NewVertexBuffer(vertexCount * layout.stride, layout.fvf);
        indexBuffer = device->NewIndexBuffer(static_cast<UINT>(indices.size() * 4), D3DFMT_INDEX32);
        // Both steps write straight into the buffers made above, so they come after the buffers
        // exist.
        WriteVertices(data);
        GroupFacesBySubset();
    }

    ~Mesh() override {
        declaration->Release();
        vertexBuffer->Release();
        indexBuffer->Release();
    }

    // A subset that does not exist or has no faces is a success that draws nothing, so a caller
    // can loop over all materials. The declaration, stream and indices set here stay set on the
    // device afterwards.
    HRESULT DrawSubset(DWORD attribute) override {
        if (D3dCallFails(D3dCall::DrawSubset) || link->surface == nullptr) return D3DERR_INVALIDCALL;
        if (attribute >= subsets.size() || subsets[attribute].faceCount == 0) return S_OK;
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertexBuffer, 0, layout.stride);
        device->SetIndices(indexBuffer);
        // The start is given in indices, three to a face: a subset whose first face is number 4
        // starts at index 12.
        return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, subsets[attribute].firstFace * 3,
                                            subsets[attribute].faceCount);
    }

    DWORD GetNumFaces() override { return static_cast<DWORD>(attributes.size()); }
    DWORD GetNumVertices() override { return vertexCount; }
    DWORD GetFVF() override { return layout.fvf; }

    // Offset 0 and size 0 ask for the whole buffer. Vertices have no second copy, so an edit goes
    // directly to the buffer that is drawn and needs no regrouping on unlock.
    HRESULT LockVertexBuffer(DWORD flags, void** data) override { return vertexBuffer->Lock(0, 0, data, flags); }
    HRESULT UnlockVertexBuffer() override { return vertexBuffer->Unlock(); }

    // Hands out the table in file order, not the grouped buffer, so face n here matches entry n of
    // the attribute table. An edit reaches the drawn buffer only when UnlockIndexBuffer regroups
    // the faces.
    HRESULT LockIndexBuffer(DWORD, void** data) override {
        if (data == nullptr) return D3DERR_INVALIDCALL;
        *data = indices.data();
        return S_OK;
    }
    HRESULT UnlockIndexBuffer() override {
        GroupFacesBySubset();
        return S_OK;
    }

    // One DWORD per face, the number of its subset. As with the indices, a change takes effect at
    // the unlock.
    HRESULT LockAttributeBuffer(DWORD, DWORD** data) override {
        if (data == nullptr) return D3DERR_INVALIDCALL;
        *data = attributes.data();
        return S_OK;
    }
    HRESULT UnlockAttributeBuffer() override {
        GroupFacesBySubset();
        return S_OK;
    }

private:
    // Each copy returns the position after what it wrote, so the vertices end up interleaved and
    // tightly packed, exactly one layout stride apart.
    void WriteVertices(const XMeshData& data) {
        float* out = reinterpret_cast<float*>(vertexBuffer->buffer.bytes.data());
        for (DWORD v = 0; v < vertexCount; ++v) {
            out = std::copy_n(&data.positions[v * 3], 3, out);
            if (!data.normals.empty()) out = std::copy_n(&data.normals[v * 3], 3, out);
            if (!data.texcoords.empty()) out = std::copy_n(&data.texcoords[v * 2], 2, out);
        }
        vertexBuffer->Unlock();
    }

    // The drawn index buffer holds the faces sorted by subset, so that each subset is one
    // range; the faces of one subset keep their order. Faces whose attribute names no
    // subset are not drawn.
    void GroupFacesBySubset() {
        // For example, attributes 1, 0, 1 with two subsets write the faces in the order 1, 0, 2:
        // subset 0 gets first face 0 and count 1, subset 1 gets first face 1 and count 2. A face
        // matches at most one subset, so the buffer, sized for all faces, cannot overflow. If some
        // faces match none, the end of the buffer keeps old indices that no range covers.
        uint32_t* grouped = reinterpret_cast<uint32_t*>(indexBuffer->buffer.bytes.data());
        UINT written = 0;
        for (DWORD subset = 0; subset < subsets.size(); ++subset) {
            subsets[subset].firstFace = written;
            for (size_t face = 0; face < attributes.size(); ++face) {
                if (attributes[face] != subset) continue;
                std::copy_n(&indices[face * 3], 3, grouped + written * 3);
                written += 1;
            }
            subsets[subset].faceCount = written - subsets[subset].firstFace;
        }
        indexBuffer->Unlock();
    }

    // A range of the grouped index buffer, counted in faces, not indices.
    struct Subset {
        UINT firstFace = 0, faceCount = 0;
    };

    Direct3DDevice* device;
    std::shared_ptr<GlContextLink> link;
    MeshLayout layout;
    DWORD vertexCount;
    // Three per face, in the file's order; the source for each regrouping, which never changes it.
    std::vector<uint32_t> indices;
    std::vector<DWORD> attributes;
    std::vector<Subset> subsets;
    VertexDeclaration* declaration;
    VertexBuffer* vertexBuffer;
    IndexBuffer* indexBuffer;
};

// The material records, followed in the same buffer by the texture names they point to.
Buffer* MaterialRecords(const std::vector<XMaterial>& materials) {
    // Room for each name and its terminating zero. Names "a.bmp" and "" reserve 6 + 1 bytes; the
    // byte of the empty one stays unused.
    size_t names = 0;
    for (const XMaterial& material : materials) names += material.textureFile.size() + 1;
    Buffer* buffer = new Buffer(materials.size() * sizeof(D3DXMATERIAL) + names);
    D3DXMATERIAL* records = reinterpret_cast<D3DXMATERIAL*>(buffer->bytes.data());
    // The text area begins right behind the last record.
    char* name = reinterpret_cast<char*>(records + materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        const XMaterial& material = materials[i];
        // Clears the whole record first: only the diffuse colour is taken from the file, and a
        // material without a texture keeps a null name pointer.
        records[i] = D3DXMATERIAL{};
        records[i].MatD3D.Diffuse = {material.diffuse[0], material.diffuse[1], material.diffuse[2],
                                     material.diffuse[3]};
        if (material.textureFile.empty()) continue;
        std::memcpy(name, material.textureFile.c_str(), material.textureFile.size() + 1);
        // Points into the buffer itself, so a caller must copy the name before releasing the
        // buffer if it needs it longer.
        records[i].pTextureFilename = name;
        name += material.textureFile.size() + 1;
    }
    return buffer;
}

}  // namespace

// The option flags are ignored. Adjacency and effect instances are not produced: their pointers
// come back null even on success. The material count is written only on success, so after a
// failure it holds whatever the caller put there.
HRESULT D3DXLoadMeshFromXA(LPCSTR file, DWORD, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* materialCount,
                           ID3DXMesh** mesh) {
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // The outputs are cleared before anything can fail, so no caller is left with a stale pointer.
    if (adjacency != nullptr) *adjacency = nullptr;
    if (materials != nullptr) *materials = nullptr;
    if (effectInstances != nullptr) *effectInstances = nullptr;
    if (D3dCallFails(D3dCall::LoadMeshFromX) || file == nullptr || device == nullptr) return D3DERR_INVALIDCALL;

    XMeshData data;
    // The check has to come before the Mesh is built, whose constructor relies on it. A file that
    // cannot be loaded and one with contradictory tables give the same E_FAIL.
    if (!LoadXFile(file, data) || !Consistent(data)) return E_FAIL;
    // One subset per material, so record i of the material buffer belongs to subset i.
    DWORD count = static_cast<DWORD>(data.materials.size());
    *mesh = new Mesh(static_cast<Direct3DDevice*>(device), data, count);
    if (materials != nullptr) *materials = MaterialRecords(data.materials);
    if (materialCount != nullptr) *materialCount = count;
    return S_OK;
}
