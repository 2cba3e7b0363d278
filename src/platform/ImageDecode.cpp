// Texture file decoding. The type is recognised from the first bytes of the file; every
// decoder reads through a bounds-checked cursor and refuses a file that ends early, so a
// truncated or malformed file never makes the decoder read outside its buffer.
#include "platform/ImageDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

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

bool SideAllowed(int64_t side) { return side > 0 && side <= kMaxImageSide; }

bool StartImage(DecodedImage& out, int64_t width, int64_t height) {
    if (!SideAllowed(width) || !SideAllowed(height)) return false;
    out.width = uint32_t(width);
    out.height = uint32_t(height);
    out.argb.assign(size_t(width) * size_t(height), 0);
    return true;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Bytes of `rows` rows of `width` pixels at `bits` per pixel, each row padded to `align` bytes.
uint64_t RowBytes(uint64_t width, uint32_t bits, uint32_t align) {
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

uint32_t MaskedPixel(const MaskLayout& layout, uint32_t pixel) {
    uint32_t r = layout.r.Expand(pixel, 0);
    uint32_t g = layout.luminance ? r : layout.g.Expand(pixel, 0);
    uint32_t b = layout.luminance ? r : layout.b.Expand(pixel, 0);
    return Argb(layout.a.Expand(pixel, 255), r, g, b);
}

uint32_t ReadPixelBits(const uint8_t* p, uint32_t bytes) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// Rows of whole-byte pixels (8, 16, 24 or 32 bits) decoded through channel masks.
bool DecodeMaskedRows(const ByteReader& in, size_t offset, uint32_t bits, uint32_t rowAlign,
                      const MaskLayout& layout, bool bottomUp, DecodedImage& out) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    uint64_t rowBytes = RowBytes(out.width, bits, rowAlign);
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

// ---------------------------------------------------------------------------------------
// DDS: the top level of the mip chain, uncompressed through its masks, or DXT1/3/5.

constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;
constexpr size_t kDdsDataOffset = 128;

uint32_t FourCC(const char* s) { return uint32_t(s[0]) | (s[1] << 8) | (s[2] << 16) | (uint32_t(s[3]) << 24); }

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
        colours[i] = Argb(0, e[i][0], e[i][1], e[i][2]);
        transparent[i] = !fourColour && i == 3;
    }
}

// The 16 alpha values of a DXT5 block: two end values and 3-bit indices.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t alpha[16]) {
    uint32_t a[8] = {block[0], block[1]};
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alpha[i] = a[(bits >> (3 * i)) & 7];
}

bool DecodeDxt(const ByteReader& in, uint32_t fourCC, DecodedImage& out) {
    int variant = fourCC == FourCC("DXT1") ? 1 : fourCC == FourCC("DXT3") ? 3 : fourCC == FourCC("DXT5") ? 5 : 0;
    if (variant == 0) return false;
    uint32_t blockBytes = variant == 1 ? 8 : 16;
    uint64_t blocksWide = (out.width + 3) / 4, blocksHigh = (out.height + 3) / 4;
    if (!in.Has(kDdsDataOffset, blocksWide * blocksHigh * blockBytes)) return false;
    for (uint64_t by = 0; by < blocksHigh; ++by) {
        for (uint64_t bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = in.data + kDdsDataOffset + (by * blocksWide + bx) * blockBytes;
            uint32_t alpha[16];
            if (variant == 3)
                for (int i = 0; i < 16; ++i) alpha[i] = ((block[i / 2] >> (4 * (i & 1))) & 15) * 17;
            if (variant == 5) DecodeInterpolatedAlpha(block, alpha);
            const uint8_t* colourBlock = variant == 1 ? block : block + 8;
            uint32_t colours[4];
            bool transparent[4];
            DecodeColourBlock(colourBlock, variant == 1, colours, transparent);
            for (int i = 0; i < 16; ++i) {
                uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= out.width || y >= out.height) continue;
                uint32_t index = (colourBlock[4 + i / 4] >> (2 * (i % 4))) & 3;
                uint32_t a = variant == 1 ? (transparent[index] ? 0 : 255) : alpha[i];
                out.argb[y * out.width + x] = colours[index] | (a << 24);
            }
        }
    }
    return true;
}

bool DecodeDds(const ByteReader& in, DecodedImage& out) {
    if (!in.Has(0, kDdsDataOffset) || in.U32(4) != 124) return false;
    if (!StartImage(out, in.U32(16), in.U32(12))) return false;
    uint32_t flags = in.U32(80);
    if (flags & kDdpfFourCC) return DecodeDxt(in, in.U32(84), out);
    uint32_t bits = in.U32(88);
    bool luminance = (flags & kDdpfLuminance) != 0;
    MaskLayout layout{ChannelMask(in.U32(92)), ChannelMask(luminance ? 0 : in.U32(96)),
                      ChannelMask(luminance ? 0 : in.U32(100)),
                      ChannelMask(flags & (kDdpfAlphaPixels | kDdpfAlpha) ? in.U32(104) : 0), luminance};
    if (!(flags & (kDdpfRgb | kDdpfLuminance | kDdpfAlpha))) return false;
    return DecodeMaskedRows(in, kDdsDataOffset, bits, 1, layout, false, out);
}

// ---------------------------------------------------------------------------------------
// BMP, and the DIB (the same picture without the 14-byte file header).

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

bool DecodeDib(const ByteReader& in, size_t header, size_t pixelOffset, bool fileHeader, DecodedImage& out) {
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

bool DecodeBmp(const ByteReader& in, DecodedImage& out) {
    if (!in.Has(0, 14)) return false;
    return DecodeDib(in, 14, in.U32(10), true, out);
}

// ---------------------------------------------------------------------------------------
// TGA: true-colour, grey and colour-mapped, uncompressed or run-length encoded.

struct TgaHeader {
    uint32_t idLength, mapType, imageType, mapFirst, mapLength, mapEntryBits, width, height, bits, descriptor;
};

TgaHeader ReadTgaHeader(const ByteReader& in) {
    return {in.U8(0), in.U8(1), in.U8(2), in.U16(3), in.U16(5), in.U8(7), in.U16(12), in.U16(14), in.U8(16), in.U8(17)};
}

bool LooksLikeTga(const ByteReader& in) {
    if (!in.Has(0, 18)) return false;
    TgaHeader h = ReadTgaHeader(in);
    uint32_t kind = h.imageType & ~8u;
    if (h.mapType > 1 || (h.imageType & ~(8u | 3u)) != 0 || kind == 0) return false;
    if (kind == 1) return h.mapType == 1 && (h.bits == 8 || h.bits == 16);
    if (kind == 2) return h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    return h.bits == 8 || h.bits == 16;
}

// A true-colour or colour-map entry of 15, 16, 24 or 32 bits (stored blue first).
uint32_t TgaColour(const uint8_t* p, uint32_t bits, bool alphaBit) {
    if (bits == 15 || bits == 16) {
        uint32_t v = p[0] | (p[1] << 8);
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        uint32_t a = (alphaBit && bits == 16) ? ((v & 0x8000) ? 255 : 0) : 255;
        return Argb(a, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    return Argb(bits == 32 ? p[3] : 255, p[2], p[1], p[0]);
}

bool DecodeTga(const ByteReader& in, DecodedImage& out) {
    if (!LooksLikeTga(in)) return false;
    TgaHeader h = ReadTgaHeader(in);
    if (!StartImage(out, h.width, h.height)) return false;
    uint32_t kind = h.imageType & ~8u;
    bool runLength = (h.imageType & 8) != 0, alphaBit = (h.descriptor & 15) != 0;

    size_t offset = 18 + h.idLength;
    std::vector<uint32_t> map;
    if (h.mapType == 1) {
        uint32_t entryBytes = (h.mapEntryBits + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4 || !in.Has(offset, uint64_t(h.mapLength) * entryBytes)) return false;
        for (uint32_t i = 0; i < h.mapLength; ++i)
            map.push_back(TgaColour(in.data + offset + i * entryBytes, h.mapEntryBits, alphaBit));
        offset += size_t(h.mapLength) * entryBytes;
    }

    uint32_t pixelBytes = (h.bits + 7) / 8;
    auto pixel = [&](const uint8_t* p) -> uint32_t {
        if (kind == 2) return TgaColour(p, h.bits, alphaBit);
        if (kind == 3) return Argb(pixelBytes == 2 ? p[1] : 255, p[0], p[0], p[0]);
        uint32_t index = (pixelBytes == 2 ? (p[0] | (p[1] << 8)) : p[0]) - h.mapFirst;
        return index < map.size() ? map[index] : 0xFF000000u;
    };

    // Pixels come in file order; the descriptor says where the first row and column lie.
    bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
    size_t total = size_t(out.width) * out.height;
    auto place = [&](size_t n, uint32_t value) {
        size_t y = n / out.width, x = n % out.width;
        if (!topDown) y = out.height - 1 - y;
        if (rightToLeft) x = out.width - 1 - x;
        out.argb[y * out.width + x] = value;
    };
    size_t n = 0;
    while (n < total) {
        uint32_t count = 1;
        bool repeat = false;
        if (runLength) {
            if (!in.Has(offset, 1)) return false;
            uint32_t packet = in.U8(offset++);
            count = (packet & 127) + 1;
            repeat = (packet & 128) != 0;
        } else {
            count = uint32_t(total);
        }
        if (count > total - n) return false;
        if (!in.Has(offset, uint64_t(repeat ? 1 : count) * pixelBytes)) return false;
        for (uint32_t i = 0; i < count; ++i) place(n++, pixel(in.data + offset + (repeat ? 0 : i * pixelBytes)));
        offset += size_t(repeat ? 1 : count) * pixelBytes;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// PPM: binary (P6) or text (P3), any maximum value up to 65535.

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads one decimal field, skipping white space and comments.
bool PpmNumber(const ByteReader& in, size_t& at, uint32_t& value) {
    while (at < in.size && (IsBlank(in.data[at]) || in.data[at] == '#')) {
        if (in.data[at] == '#')
            while (at < in.size && in.data[at] != '\n') ++at;
        else
            ++at;
    }
    if (at >= in.size || in.data[at] < '0' || in.data[at] > '9') return false;
    uint64_t v = 0;
    while (at < in.size && in.data[at] >= '0' && in.data[at] <= '9') {
        v = v * 10 + (in.data[at++] - '0');
        if (v > 0xFFFFFFu) return false;
    }
    value = uint32_t(v);
    return true;
}

bool DecodePpm(const ByteReader& in, DecodedImage& out) {
    bool binary = in.data[1] == '6';
    size_t at = 2;
    uint32_t width, height, maxValue;
    if (!PpmNumber(in, at, width) || !PpmNumber(in, at, height) || !PpmNumber(in, at, maxValue)) return false;
    if (maxValue == 0 || maxValue > 65535 || !StartImage(out, width, height)) return false;
    uint32_t sampleBytes = maxValue > 255 ? 2 : 1;
    if (binary) {
        ++at;  // the single white-space byte after the maximum value
        if (!in.Has(at, uint64_t(out.argb.size()) * 3 * sampleBytes)) return false;
    }
    auto sample = [&](uint32_t& v) {
        if (!binary) return PpmNumber(in, at, v) && v <= maxValue;
        v = sampleBytes == 2 ? in.U16BE(at) : in.U8(at);
        at += sampleBytes;
        return v <= maxValue;
    };
    for (uint32_t& target : out.argb) {
        uint32_t rgb[3];
        for (uint32_t& c : rgb) {
            if (!sample(c)) return false;
            c = (c * 255 + maxValue / 2) / maxValue;
        }
        target = Argb(255, rgb[0], rgb[1], rgb[2]);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// PNG through libpng's simplified reader.

// libpng stops reading once the pixels are complete; a file must also hold every chunk
// whole up to its end chunk to count as complete.
bool PngChunksComplete(const ByteReader& in) {
    size_t at = 8;
    while (in.Has(at, 12)) {
        uint64_t length = (uint64_t(in.U16BE(at)) << 16) | in.U16BE(at + 2);
        if (!in.Has(at + 8, length + 4)) return false;
        if (std::memcmp(in.data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

bool DecodePng(const ByteReader& in, DecodedImage& out) {
    if (!PngChunksComplete(in)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, in.data, in.size)) return false;
    if (!StartImage(out, image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // B, G, R, A bytes are one little-endian A8R8G8B8 word.
    image.format = PNG_FORMAT_BGRA;
    bool ok = png_image_finish_read(&image, nullptr, out.argb.data(), int32_t(out.width * 4), nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// ---------------------------------------------------------------------------------------
// JPEG through libjpeg. Errors jump back here; any warning (such as data that ends early)
// refuses the file rather than returning a picture padded with grey.

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); }
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
}

bool DecodeJpeg(const ByteReader& in, DecodedImage& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::vector<JSAMPLE> row;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<uint8_t*>(in.data), static_cast<unsigned long>(in.size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    if (!StartImage(out, info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    row.resize(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < out.width; ++x)
            out.argb[size_t(y) * out.width + x] = Argb(255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    bool clean = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

// Picks the decoder from the first bytes; TGA has no signature and comes last.
bool DecodeByType(const ByteReader& in, DecodedImage& out) {
    if (in.data == nullptr || !in.Has(0, 4)) return false;
    const uint8_t* d = in.data;
    if (std::memcmp(d, "DDS ", 4) == 0) return DecodeDds(in, out);
    if (in.Has(0, 8) && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(in, out);
    if (d[0] == 0xFF && d[1] == 0xD8) return DecodeJpeg(in, out);
    if (d[0] == 'B' && d[1] == 'M') return DecodeBmp(in, out);
    if (d[0] == 'P' && (d[1] == '6' || d[1] == '3')) return DecodePpm(in, out);
    uint32_t dibHeader = in.U32(0);
    if (dibHeader == 40 || dibHeader == 108 || dibHeader == 124) return DecodeDib(in, 0, 0, false, out);
    return DecodeTga(in, out);
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    bool decoded = DecodeByType(ByteReader{data, size}, out);
    if (!decoded) out = DecodedImage{};
    return decoded;
}
