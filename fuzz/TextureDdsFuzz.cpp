// DDS textures (uncompressed through their masks, DXT1/3/5) of any content become a texture or are refused.
#include "TextureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTextureFile(TextureFormat::Dds, data, size);
}
