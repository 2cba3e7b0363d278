// BMP and DIB textures (palette, 16/24/32 bits, bit fields) of any content become a texture or are refused.
#include "TextureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTextureFile(TextureFormat::Bmp, data, size);
}
