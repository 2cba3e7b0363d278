// A model loaded from an .x file: one mesh, and per material one colour and one texture.
// Loaded once at start-up and drawn whole, subset by subset, or with one alpha (the ghost).
#pragma once

#include <cstdint>

#include "platform/d3dx9.h"

class MeshModel {
public:
    MeshModel();
    ~MeshModel();
    MeshModel(const MeshModel&) = delete;
    MeshModel& operator=(const MeshModel&) = delete;

    // Loads the model; the texture names inside it are found in the current directory.
    // 1 when loaded, 0 on failure (no message: the caller reports it).
    int Load(const char* file);
    // Load from inside `folder`, changing back to the current directory afterwards.
    int LoadFromDirectory(const char* file, const char* folder);
    // 1 when every subset was drawn; 0 when the model is not loaded or a subset failed.
    int Draw();
    // As Draw, with the given alpha in every colour of the material set for each subset.
    int DrawWithAlpha(float alpha);
    // Frees everything the model holds; a second call does nothing.
    void Release();

    ID3DXMesh* mesh;
    uint32_t materialCount;
    D3DCOLORVALUE* materialColors;
    IDirect3DTexture9** textures;
    int32_t loadState;  // 0 nothing, 1 colours, 2 colours and textures, 3 loaded and drawable

private:
    int DrawSubsets(bool withAlpha, float alpha);
};

constexpr int32_t kCarModelSlots = 10;

extern MeshModel skyModel;
extern MeshModel carBodyModels[kCarModelSlots];
extern MeshModel carWheelModels[kCarModelSlots];
extern MeshModel carLampModels[kCarModelSlots];
