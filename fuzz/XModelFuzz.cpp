// .x models of any content, text or binary, through D3DXLoadMeshFromXA and the model class:
// a model that loads is drawn whole, plainly and with alpha, and released; one that does
// not load is not drawable; either way nothing of it is left alive after its release. The
// textures its materials name are looked up beside it.
#include "FuzzDevice.h"
#include "FuzzFolder.h"
#include "device/MeshModel.h"

namespace {

int64_t deviceObjects[kLayerObjectKinds];  // the objects that the device holds of its own

const char kTexturedTriangle[] = R"(xof 0303txt 0032
Mesh { 3; 0;0;0;, 1;0;0;, 1;1;0;; 1; 3;0,1,2;;
  MeshTextureCoords { 3; 0;0;, 1;0;, 1;1;; }
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { "skin.png"; } } } }
)";

// Draws a model whose material names the texture that the seed models name in other
// letter cases, so that the driver's one-time allocations for textured drawing are made
// before the first input.
void Prepare() {
    EnterFuzzFolder();
    EnsureFuzzDevice();
    static const uint8_t picture[] = "P6 1 1 255 \x80\x40\x20";
    WriteFuzzFile("skin.png", picture, sizeof picture - 1);
    WriteFuzzFile("model.x", reinterpret_cast<const uint8_t*>(kTexturedTriangle), sizeof kTexturedTriangle - 1);
    MeshModel model;
    if (!model.Load("model.x") || model.textures[0] == nullptr || FAILED(device->BeginScene())) std::abort();
    model.Draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    device->SetTexture(0, nullptr);
    model.Release();
    for (int kind = 0; kind < kLayerObjectKinds; ++kind) deviceObjects[kind] = LiveLayerObjects(LayerObject(kind));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = false;
    if (!prepared) {
        Prepare();
        prepared = true;
    }
    WriteFuzzFile("model.x", data, size);
    MeshModel model;
    if (model.Load("model.x")) {
        if (model.mesh == nullptr || model.loadState != 3) std::abort();
        if (SUCCEEDED(device->BeginScene())) {
            model.Draw();
            model.DrawWithAlpha(0.2f);
            device->EndScene();
            device->SetTexture(0, nullptr);  // the device holds the texture it draws with
        }
    } else if (model.Draw() != 0) {
        std::abort();
    }
    model.Release();
    for (int kind = 0; kind < kLayerObjectKinds; ++kind)
        if (LiveLayerObjects(LayerObject(kind)) != deviceObjects[kind]) std::abort();
    return 0;
}
