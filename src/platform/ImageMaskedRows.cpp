// Pixels laid out by channel bit masks, as DDS files and BMP bit fields hold them.
#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

// A missing colour channel reads as 0 and a missing alpha as opaque. With mask 0x7C00 a red of 16
// becomes (16 * 255 + 15) / 31 = 132.
uint32_t MaskedPixel(const MaskLayout& layout, uint32_t pixel) {
    uint32_t r = layout.r.Expand(pixel, 0);
    uint32_t g = layout.luminance ? r : layout.g.Expand(pixel, 0);
    uint32_t b = layout.luminance ? r : layout.b.Expand(pixel, 0);
    return Argb(layout.a.Expand(pixel, 255), r, g, b);
}

// Joins the bytes lowest first; a 3-byte pixel leaves the top eight bits zero.
uint32_t ReadPixelBits(const uint8_t* p, uint32_t bytes) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

}  // namespace

// StartImage must have sized `out` already, as its width and height drive both loops.
bool DecodeMaskedRows(const ByteReader& in, size_t offset, uint32_t bits, uint32_t rowAlign,
                      const MaskLayout& layout, bool bottomUp, DecodedImage& out) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    uint64_t rowBytes = RowBytes(out.width, bits, rowAlign);
    // One check for all rows, padding included, covers every read below: 3 pixels of 24 bits
    // aligned to 4 take 12 bytes a row.
    if (!in.Has(offset, rowBytes * out.height)) return false;
    uint32_t pixelBytes = bits / 8;
    for (uint32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = in.data + offset + rowBytes * y;
        uint32_t* target = &out.argb[size_t(bottomUp ? out.height - 1 - y : y) * out.width];
        for (uint32_t x = 0; x < out.width; ++x)
            target[x] = MaskedPixel(layout, ReadPixelBits(row + x * pixelBytes, pixelBytes));
    }
    return true;
}

}  // namespace image_decode
