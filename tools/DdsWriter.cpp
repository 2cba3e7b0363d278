// Writes the 128-byte DDS header (magic and DDS_HEADER with its pixel format) and the pixels,
// each as the little-endian 32-bit value A8R8G8B8 (bytes blue, green, red, alpha).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "DdsWriter.h"

namespace {

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kFlagsCaps = 0x1, kFlagsHeight = 0x2, kFlagsWidth = 0x4, kFlagsPitch = 0x8,
                   kFlagsPixelFormat = 0x1000;
constexpr uint32_t kPixelAlpha = 0x1, kPixelRgb = 0x40;
constexpr uint32_t kCapsTexture = 0x1000;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> EncodeDds(const Image& image) {
    std::vector<uint8_t> out{'D', 'D', 'S', ' '};
    PutU32(out, kHeaderSize);
    PutU32(out, kFlagsCaps | kFlagsHeight | kFlagsWidth | kFlagsPitch | kFlagsPixelFormat);
    PutU32(out, uint32_t(image.height));
    PutU32(out, uint32_t(image.width));
    PutU32(out, uint32_t(image.width) * 4);  // pitch of one row in bytes
    PutU32(out, 0);                          // depth
    PutU32(out, 0);                          // mip level count
    for (int i = 0; i < 11; ++i) PutU32(out, 0);
    PutU32(out, kPixelFormatSize);
    PutU32(out, kPixelRgb | kPixelAlpha);
    PutU32(out, 0);  // no FourCC
    PutU32(out, 32);
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, kCapsTexture);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);  // caps 2..4 and the reserved word
    for (uint32_t p : image.argb) PutU32(out, p);
    return out;
}

}  // namespace

bool WriteDds(const std::string& path, const Image& image) {
    std::vector<uint8_t> bytes = EncodeDds(image);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "vmq_content: cannot write %s\n", path.c_str());
    return ok;
}
