// The model class: loading an .x file with its materials' colours and textures, drawing
// it subset by subset, and releasing it.
#include "device/MeshModel.h"

#include <new>

#include "device/GraphicsDevice.h"
#include "platform/FolderFrame.h"

MeshModel::MeshModel() : mesh(nullptr), materialCount(0), materialColors(nullptr), textures(nullptr), loadState(0) {}

MeshModel::~MeshModel() { Release(); }

int MeshModel::Load(const char* file) {
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromXA(file, D3DXMESH_SYSTEMMEM, device, nullptr, &materials, nullptr, &count, &mesh)))
        return 0;
    materialCount = count;
    materialColors = new (std::nothrow) D3DCOLORVALUE[materialCount];
    if (materialColors == nullptr) {
        materials->Release();
        return 0;
    }
    loadState = 1;
    textures = new (std::nothrow) IDirect3DTexture9*[materialCount]();
    if (textures == nullptr) {
        materials->Release();
        return 0;
    }
    const D3DXMATERIAL* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    loadState = 2;
    for (uint32_t i = 0; i < materialCount; ++i) {
        materialColors[i] = records[i].MatD3D.Diffuse;
        // A material without a texture, or whose texture fails to load, is drawn untextured.
        if (records[i].pTextureFilename != nullptr &&
            FAILED(D3DXCreateTextureFromFileA(device, records[i].pTextureFilename, &textures[i])))
            textures[i] = nullptr;
    }
    materials->Release();
    loadState = 3;
    return 1;
}

int MeshModel::LoadFromDirectory(const char* file, const char* folder) {
    FolderFrame frame(folder);
    if (!frame.Entered()) return 0;
    return Load(file);
}

int MeshModel::Draw() { return DrawSubsets(false, 0.0f); }

int MeshModel::DrawWithAlpha(float alpha) { return DrawSubsets(true, alpha); }

// Specular, emissive and power come from the material the caller left on the device; after
// the call the device holds the last subset's material.
int MeshModel::DrawSubsets(bool withAlpha, float alpha) {
    if (loadState < 3) return 0;
    D3DMATERIAL9 material;
    device->GetMaterial(&material);
    for (uint32_t i = 0; i < materialCount; ++i) {
        material.Diffuse = material.Ambient = materialColors[i];
        if (withAlpha)
            material.Diffuse.a = material.Ambient.a = material.Specular.a = material.Emissive.a = alpha;
        device->SetMaterial(&material);
        device->SetTexture(0, textures[i]);
        if (FAILED(mesh->DrawSubset(i))) return 0;
    }
    return 1;
}

void MeshModel::Release() {
    for (uint32_t i = 0; textures != nullptr && i < materialCount; ++i) {
        if (textures[i] != nullptr) {
            textures[i]->Release();
            textures[i] = nullptr;
        }
    }
    delete[] materialColors;
    delete[] textures;
    materialColors = nullptr;
    textures = nullptr;
    loadState = 0;
    if (mesh != nullptr) {
        mesh->Release();
        mesh = nullptr;
    }
}
