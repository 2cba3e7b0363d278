// Textures from files: the picture is decoded by its content, becomes level 0 of an
// A8R8G8B8 texture, and each smaller level of the full mip chain averages 2 x 2 texels of
// the one above.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Direct3DDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/ImageDecode.h"
#include "platform/WindowsPath.h"
#include "platform/d3dx9.h"

namespace {

// The name may differ from the file's in letter case and use '\' between folders.
bool ReadWholeFile(const char* name, std::vector<uint8_t>& bytes) {
    // Opened as binary, since the bytes go to the decoder as they are.
    std::FILE* file = std::fopen(ResolveWindowsPath(name).c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the file is closed. Bytes read before an error stay in the vector, but the
    // caller gets false.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

uint32_t Average(const Texture::Level& above, UINT x, UINT y) {
    // Clamped for levels one texel wide or high: with width 1, x1 is 0 and the same texel counts
    // twice. Above a level 2 wide, one 5 wide has its columns 0 to 3 averaged and column 4 left
    // out.
    UINT x1 = std::min(x * 2 + 1, above.width - 1), y1 = std::min(y * 2 + 1, above.height - 1);
    const uint32_t texels[4] = {above.pixels[y * 2 * above.width + x * 2], above.pixels[y * 2 * above.width + x1],
                                above.pixels[y1 * above.width + x * 2], above.pixels[y1 * above.width + x1]};
    uint32_t result = 0;
    // Each 8-bit channel is averaged on its own, so none carries into its neighbour. Values 10,
    // 10, 11, 11 give (42 + 2) / 4 = 11; four times 255 gives 1022 / 4 = 255, still within the
    // byte.
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 2;  // rounds to nearest
        for (uint32_t texel : texels) sum += (texel >> shift) & 0xFF;
        result |= (sum / 4) << shift;
    }
    return result;
}

// Goes from large to small, because each level is made from the finished one above it. Level 0
// must be filled before the call.
void BuildMipChain(Texture& texture) {
    for (size_t level = 1; level < texture.levels.size(); ++level) {
        const Texture::Level& above = texture.levels[level - 1];
        Texture::Level& below = texture.levels[level];
        for (UINT y = 0; y < below.height; ++y)
            for (UINT x = 0; x < below.width; ++x) below.pixels[y * below.width + x] = Average(above, x, y);
    }
}

}  // namespace

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR file, IDirect3DTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (D3dCallFails(D3dCall::CreateTextureFromFile) || device == nullptr || file == nullptr)
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    DecodedImage image;
    if (!ReadWholeFile(file, bytes) || !DecodeImage(bytes.data(), bytes.size(), image)) return E_FAIL;
    // The decoded pixels replace those of level 0, so their number must match its size or the
    // averaging would read past the end. The product is taken in size_t, where large sides do not
    // wrap at 32 bits.
    if (image.width == 0 || image.height == 0 || image.argb.size() != size_t(image.width) * image.height)
        return E_FAIL;

    // A level count of 0 asks for the full chain down to 1 x 1.
    Texture* created = static_cast<Direct3DDevice*>(device)->NewTexture(image.width, image.height, 0,
                                                                        D3DFMT_A8R8G8B8);
    created->levels[0].pixels = std::move(image.argb);
    BuildMipChain(*created);
    *texture = created;
    return S_OK;
}
