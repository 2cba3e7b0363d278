// DDS textures: the top level of the mip chain, uncompressed through its channel masks, or
// DXT1/3/5 blocks.
#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;
// The four signature bytes and the 124-byte header come first; the top mip level starts right
// behind them.
constexpr size_t kDdsDataOffset = 128;

// The first character goes into the low byte, so the result compares directly with a code read by
// U32.
uint32_t FourCC(const char* s) { return uint32_t(s[0]) | (s[1] << 8) | (s[2] << 16) | (uint32_t(s[3]) << 24); }

// The top bits of each field are repeated below it, so 0 stays 0 and the largest value becomes
// 255: a red of 16 gives 128 | 4 = 132.
void Expand565(uint32_t c, uint32_t out[3]) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = (r << 3) | (r >> 2);
    out[1] = (g << 2) | (g >> 4);
    out[2] = (b << 3) | (b >> 2);
}

// One 4x4 colour block: two 5:6:5 end colours and 2-bit indices. `threeColour` allows the
// DXT1 mode with a transparent fourth entry when the first end colour is not the larger.
void DecodeColourBlock(const uint8_t* block, bool threeColour, uint32_t colours[4], bool transparent[4]) {
    uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    uint32_t e[4][3];
    Expand565(c0, e[0]);
    Expand565(c1, e[1]);
    // DXT3 and DXT5 colour blocks have four colours whatever the order of their ends; in DXT1 that
    // order picks the mode.
    bool fourColour = !threeColour || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        if (fourColour) {
            e[2][k] = (2 * e[0][k] + e[1][k]) / 3;
            e[3][k] = (e[0][k] + 2 * e[1][k]) / 3;
        } else {
            e[2][k] = (e[0][k] + e[1][k]) / 2;
            e[3][k] = 0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Alpha stays 0 here because DecodeDxt ORs its own value into the top byte.
        colours[i] = Argb(0, e[i][0], e[i][1], e[i][2]);
        transparent[i] = !fourColour && i == 3;
    }
}

// The 16 alpha values of a DXT5 block: two end values and 3-bit indices.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t alpha[16]) {
    uint32_t a[8] = {block[0], block[1]};
    if (a[0] > a[1]) {
        // Six steps between the ends: 210 and 70 give (6 * 210 + 70) / 7 = 190 for index 2.
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        // Four steps only, which leaves indices 6 and 7 for fully clear and fully opaque.
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    // The 48 index bits are joined into one little-endian number, since a 3-bit index can straddle
    // two bytes.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alpha[i] = a[(bits >> (3 * i)) & 7];
}

bool DecodeDxt(const ByteReader& in, uint32_t fourCC, DecodedImage& out) {
    int variant = fourCC == FourCC("DXT1") ? 1 : fourCC == FourCC("DXT3") ? 3 : fourCC == FourCC("DXT5") ? 5 : 0;
    if (variant == 0) return false;
    uint32_t blockBytes = variant == 1 ? 8 : 16;
    // Sides round up to whole blocks, so a width of 5 takes two.
    uint64_t blocksWide = (out.width + 3) / 4, blocksHigh = (out.height + 3) / 4;
    if (!in.Has(kDdsDataOffset, blocksWide * blocksHigh * blockBytes)) return false;
    for (uint64_t by = 0; by < blocksHigh; ++by) {
        for (uint64_t bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = in.data + kDdsDataOffset + (by * blocksWide + bx) * blockBytes;
            uint32_t alpha[16];
            // DXT3 stores 4 bits of alpha a pixel, low half of the byte first; times 17 maps 15 to
            // 255.
            if (variant == 3)
                for (int i = 0; i < 16; ++i) alpha[i] = ((block[i / 2] >> (4 * (i & 1))) & 15) * 17;
            if (variant == 5) DecodeInterpolatedAlpha(block, alpha);
            const uint8_t* colourBlock = variant == 1 ? block : block + 8;
            uint32_t colours[4];
            bool transparent[4];
            DecodeColourBlock(colourBlock, variant == 1, colours, transparent);
            for (int i = 0; i < 16; ++i) {
                uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks on the right and bottom edges can reach past the picture; those pixels
                // are dropped.
                if (x >= out.width || y >= out.height) continue;
                uint32_t index = (colourBlock[4 + i / 4] >> (2 * (i % 4))) & 3;
                uint32_t a = variant == 1 ? (transparent[index] ? 0 : 255) : alpha[i];
                out.argb[y * out.width + x] = colours[index] | (a << 24);
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeDds(const ByteReader& in, DecodedImage& out) {
    // The size test also covers the header reads below, which have no check of their own.
    if (!in.Has(0, kDdsDataOffset) || in.U32(4) != 124) return false;
    if (!StartImage(out, in.U32(16), in.U32(12))) return false;
    uint32_t flags = in.U32(80);
    if (flags & kDdpfFourCC) return DecodeDxt(in, in.U32(84), out);
    uint32_t bits = in.U32(88);
    bool luminance = (flags & kDdpfLuminance) != 0;
    // A grey format is read through the red mask alone; the other two stay empty and MaskedPixel
    // copies the grey.
    MaskLayout layout{ChannelMask(in.U32(92)), ChannelMask(luminance ? 0 : in.U32(96)),
                      ChannelMask(luminance ? 0 : in.U32(100)),
                      ChannelMask(flags & (kDdpfAlphaPixels | kDdpfAlpha) ? in.U32(104) : 0), luminance};
    if (!(flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha))) return false;
    return DecodeMaskedRows(in, kDdsDataOffset, bits, 1, layout, false, out);
}

}  // namespace image_decode
