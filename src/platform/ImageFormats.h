// The texture decoders of each file format, and the reading pieces they share. Only the
// image decoding files include this; ImageDecode.cpp picks the decoder from the first bytes.
// Every decoder reads through a bounds-checked cursor and refuses a file that ends early, so
// a truncated or malformed file never makes it read outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ImageDecode.h"

namespace image_decode {

// Bounds-checked little- and big-endian reading over one byte range.
struct ByteReader {
    const uint8_t* data;
    size_t size;

    bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    uint32_t U8(size_t at) const { return data[at]; }
    uint32_t U16(size_t at) const { return data[at] | (data[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    uint32_t U16BE(size_t at) const { return (data[at] << 8) | data[at + 1]; }
};

// Sizes `out` for a picture of width x height pixels, all zero; false when a side lies
// outside 1..kMaxImageSide.
bool StartImage(DecodedImage& out, int64_t width, int64_t height);

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Bytes of one row of `width` pixels at `bits` per pixel, padded to `align` bytes.
inline uint64_t RowBytes(uint64_t width, uint32_t bits, uint32_t align) {
    uint64_t bytes = (width * bits + 7) / 8;
    return (bytes + align - 1) / align * align;
}

// A pixel layout given by channel bit masks (DDS and BMP bit fields).
struct ChannelMask {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;

    explicit ChannelMask(uint32_t m) : mask(m) {
        if (mask == 0) return;
        while (((mask >> shift) & 1) == 0) ++shift;
        max = mask >> shift;
    }
    // The channel scaled to 0..255, or `absent` when the layout has no such channel.
    uint32_t Expand(uint32_t pixel, uint32_t absent) const {
        if (max == 0) return absent;
        uint64_t v = (pixel & mask) >> shift;
        return uint32_t((v * 255 + max / 2) / max);
    }
};

struct MaskLayout {
    ChannelMask r, g, b, a;
    bool luminance;  // r holds a grey level copied to all three colours
};

// Rows of whole-byte pixels (8, 16, 24 or 32 bits) decoded through channel masks.
bool DecodeMaskedRows(const ByteReader& in, size_t offset, uint32_t bits, uint32_t rowAlign,
                      const MaskLayout& layout, bool bottomUp, DecodedImage& out);

// One decoder a format, each handed the whole file.
bool DecodeDds(const ByteReader& in, DecodedImage& out);
bool DecodeBmp(const ByteReader& in, DecodedImage& out);
bool DecodeDib(const ByteReader& in, DecodedImage& out);  // a BMP without its 14-byte file header
bool DecodeTga(const ByteReader& in, DecodedImage& out);
bool DecodePng(const ByteReader& in, DecodedImage& out);
bool DecodeJpeg(const ByteReader& in, DecodedImage& out);
bool DecodePpm(const ByteReader& in, DecodedImage& out);

}  // namespace image_decode
