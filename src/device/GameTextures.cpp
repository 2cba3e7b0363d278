// The handles of the game textures and course maps, and their release.
#include "device/GameTextures.h"

IDirect3DTexture9* gameTextures[kGameTextureCount];
int32_t textureCount;
IDirect3DTexture9* courseMapTextures[4];

namespace {

void ReleaseTexture(IDirect3DTexture9*& texture) {
    if (texture == nullptr) return;
    texture->Release();
    texture = nullptr;
}

}  // namespace

void ReleaseGameTextures() {
    for (int32_t slot = 0; slot < textureCount; ++slot) ReleaseTexture(gameTextures[slot]);
    // The course maps go with the other textures, so that nothing of the device outlives it.
    for (IDirect3DTexture9*& map : courseMapTextures) ReleaseTexture(map);
}
