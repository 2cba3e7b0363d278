// Texture files of one format through D3DXCreateTextureFromFileA: a picture it accepts is a
// texture with the full mip chain of its size, and none is left alive after its release;
// anything else is refused without harm. The decoder is chosen by the first bytes, so each
// format's target keeps to the inputs that its decoder is handed.
#pragma once

#include <cstring>

#include "FuzzDevice.h"
#include "FuzzFolder.h"
#include "platform/Direct3DResources.h"
#include "platform/d3dx9.h"

enum class TextureFormat { Dds, Bmp, Tga, Png, Jpeg, Ppm };

inline TextureFormat FormatOfContent(const uint8_t* data, size_t size) {
    auto starts = [&](const char* magic, size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (starts("DDS ", 4)) return TextureFormat::Dds;
    if (starts("\x89PNG\r\n\x1a\n", 8)) return TextureFormat::Png;
    if (starts("\xFF\xD8", 2)) return TextureFormat::Jpeg;
    if (starts("BM", 2)) return TextureFormat::Bmp;
    if (starts("P6", 2) || starts("P3", 2)) return TextureFormat::Ppm;
    if (size >= 4) {
        uint32_t header = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24);
        if (header == 40 || header == 108 || header == 124) return TextureFormat::Bmp;
    }
    return TextureFormat::Tga;
}

inline int FuzzTextureFile(TextureFormat format, const uint8_t* data, size_t size) {
    if (FormatOfContent(data, size) != format) return -1;  // another target's decoder
    EnterFuzzFolder();
    EnsureFuzzDevice();
    WriteFuzzFile("picture", data, size);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileA(device, "picture", &texture))) {
        if (texture != nullptr) std::abort();
        return 0;
    }
    D3DSURFACE_DESC top;
    if (FAILED(texture->GetLevelDesc(0, &top)) || top.Width == 0 || top.Height == 0 ||
        texture->GetLevelCount() != FullMipLevelCount(top.Width, top.Height))
        std::abort();
    texture->Release();
    if (LiveLayerObjects(LayerObject::Texture) != 0) std::abort();
    return 0;
}
