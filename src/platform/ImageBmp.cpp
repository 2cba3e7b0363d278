// BMP textures, and the DIB (the same picture without the 14-byte file header): palettes of
// 1, 4 or 8 bits, 16, 24 or 32 bits a pixel, and bit fields.
#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

constexpr uint32_t kBiRgb = 0, kBiBitFields = 3;

// Palette indices of 1, 4 or 8 bits, most significant bits first.
bool DecodePaletteRows(const ByteReader& in, size_t offset, uint32_t bits, const uint32_t* palette,
                       uint32_t paletteSize, bool bottomUp, DecodedImage& out) {
    uint64_t rowBytes = RowBytes(out.width, bits, 4);
    if (!in.Has(offset, rowBytes * out.height)) return false;
    uint32_t perByte = 8 / bits, indexMask = (1u << bits) - 1;
    for (uint32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = in.data + offset + rowBytes * y;
        uint32_t* target = &out.argb[size_t(bottomUp ? out.height - 1 - y : y) * out.width];
        for (uint32_t x = 0; x < out.width; ++x) {
            uint32_t shift = 8 - bits * (x % perByte + 1);
            uint32_t index = (row[x / perByte] >> shift) & indexMask;
            target[x] = index < paletteSize ? palette[index] : 0xFF000000u;
        }
    }
    return true;
}

// The picture from the information header at `header`; a file header gives the pixels' offset,
// else they follow the header and its tables.
bool DecodeBitmap(const ByteReader& in, size_t header, size_t pixelOffset, bool fileHeader, DecodedImage& out) {
    if (!in.Has(header, 40)) return false;
    uint32_t headerSize = in.U32(header);
    if (headerSize < 40 || !in.Has(header, headerSize)) return false;
    int32_t width = int32_t(in.U32(header + 4)), height = int32_t(in.U32(header + 8));
    uint32_t bits = in.U16(header + 14), compression = in.U32(header + 16), coloursUsed = in.U32(header + 32);
    bool bottomUp = height > 0;
    if (!StartImage(out, width, bottomUp ? int64_t(height) : -int64_t(height))) return false;

    size_t tableOffset = header + headerSize;
    if (bits <= 8) {
        if (compression != kBiRgb || (bits != 1 && bits != 4 && bits != 8)) return false;
        uint32_t paletteSize = coloursUsed ? coloursUsed : 1u << bits;
        if (paletteSize > 256 || !in.Has(tableOffset, paletteSize * 4)) return false;
        uint32_t palette[256];
        for (uint32_t i = 0; i < paletteSize; ++i)
            palette[i] = 0xFF000000u | (in.U32(tableOffset + 4 * i) & 0xFFFFFFu);
        if (!fileHeader) pixelOffset = tableOffset + paletteSize * 4;
        return DecodePaletteRows(in, pixelOffset, bits, palette, paletteSize, bottomUp, out);
    }

    MaskLayout layout{ChannelMask(0x7C00), ChannelMask(0x3E0), ChannelMask(0x1F), ChannelMask(0), false};
    if (bits == 24 || bits == 32)
        layout = {ChannelMask(0xFF0000), ChannelMask(0xFF00), ChannelMask(0xFF), ChannelMask(0), false};
    if (compression == kBiBitFields) {
        // Masks inside a larger header, or three masks after the 40-byte header.
        size_t masks = headerSize >= 56 ? header + 40 : tableOffset;
        if (!in.Has(masks, 12)) return false;
        uint32_t alphaMask = headerSize >= 56 ? in.U32(header + 52) : 0;
        layout = {ChannelMask(in.U32(masks)), ChannelMask(in.U32(masks + 4)), ChannelMask(in.U32(masks + 8)),
                  ChannelMask(alphaMask), false};
        if (headerSize < 56) tableOffset += 12;
    } else if (compression != kBiRgb) {
        return false;
    }
    if (bits != 16 && bits != 24 && bits != 32) return false;
    if (!fileHeader) pixelOffset = tableOffset;
    return DecodeMaskedRows(in, pixelOffset, bits, 4, layout, bottomUp, out);
}

}  // namespace

bool DecodeBmp(const ByteReader& in, DecodedImage& out) {
    if (!in.Has(0, 14)) return false;
    return DecodeBitmap(in, 14, in.U32(10), true, out);
}

bool DecodeDib(const ByteReader& in, DecodedImage& out) { return DecodeBitmap(in, 0, 0, false, out); }

}  // namespace image_decode
