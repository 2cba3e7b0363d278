// TGA textures (true-colour, grey, colour-mapped, run-length) of any content become a texture or are refused.
#include "TextureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTextureFile(TextureFormat::Tga, data, size);
}
