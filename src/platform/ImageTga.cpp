// TGA textures: true-colour, grey and colour-mapped, uncompressed or run-length encoded.
#include <vector>

#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

struct TgaHeader {
    uint32_t idLength, mapType, imageType, mapFirst, mapLength, mapEntryBits, width, height, bits, descriptor;
};

// Needs 18 bytes, which LooksLikeTga checks first. Bytes 8 to 11 are skipped, and the values must
// keep the order of the struct's members.
TgaHeader ReadTgaHeader(const ByteReader& in) {
    return {in.U8(0), in.U8(1), in.U8(2), in.U16(3), in.U16(5), in.U8(7), in.U16(12), in.U16(14), in.U8(16), in.U8(17)};
}

// With no signature to test, the header fields must form a combination this decoder can read.
bool LooksLikeTga(const ByteReader& in) {
    if (!in.Has(0, 18)) return false;
    TgaHeader h = ReadTgaHeader(in);
    // Bit 3 marks run-length encoding; without it the kinds are 1 colour-mapped, 2 true-colour and
    // 3 grey, so type 10 is kind 2.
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
        // The top bit counts as alpha only in 16-bit entries of a file that declares alpha bits;
        // otherwise the pixel is opaque.
        uint32_t a = (alphaBit && bits == 16) ? ((v & 0x8000) ? 255 : 0) : 255;
        return Argb(a, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    return Argb(bits == 32 ? p[3] : 255, p[2], p[1], p[0]);
}

}  // namespace

bool DecodeTga(const ByteReader& in, DecodedImage& out) {
    if (!LooksLikeTga(in)) return false;
    TgaHeader h = ReadTgaHeader(in);
    if (!StartImage(out, h.width, h.height)) return false;
    uint32_t kind = h.imageType & ~8u;
    bool runLength = (h.imageType & 8) != 0, alphaBit = (h.descriptor & 15) != 0;

    // The optional identification text lies between the header and the colour map.
    size_t offset = 18 + h.idLength;
    std::vector<uint32_t> map;
    // A map is read even when the pixels do not use it, because the pixel data starts behind it.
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
        // The subtraction is unsigned, so an index below mapFirst wraps to a huge number, fails
        // the size test and comes out opaque black, like one past the end.
        uint32_t index = (pixelBytes == 2 ? (p[0] | (p[1] << 8)) : p[0]) - h.mapFirst;
        return index < map.size() ? map[index] : 0xFF000000u;
    };

    // Pixels come in file order; the descriptor says where the first row and column lie.
    bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
    size_t total = size_t(out.width) * out.height;
    // Turns a position in file order into a top-first one: in a 4x2 picture stored bottom up,
    // pixel 5 is row 1, column 1 and lands in row 0.
    auto place = [&](size_t n, uint32_t value) {
        size_t y = n / out.width, x = n % out.width;
        if (!topDown) y = out.height - 1 - y;
        if (rightToLeft) x = out.width - 1 - x;
        out.argb[y * out.width + x] = value;
    };
    size_t n = 0;
    // Each pass handles one packet; an uncompressed file is treated as a single packet holding all
    // pixels.
    while (n < total) {
        uint32_t count = 1;
        bool repeat = false;
        if (runLength) {
            if (!in.Has(offset, 1)) return false;
            uint32_t packet = in.U8(offset++);
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x02 is
            // followed by 3 separate pixels.
            count = (packet & 127) + 1;
            repeat = (packet & 128) != 0;
        } else {
            count = uint32_t(total);
        }
        // Packets may run across row ends, but one reaching past the last pixel refuses the file,
        // which keeps `place` inside the picture.
        if (count > total - n) return false;
        if (!in.Has(offset, uint64_t(repeat ? 1 : count) * pixelBytes)) return false;
        for (uint32_t i = 0; i < count; ++i) place(n++, pixel(in.data + offset + (repeat ? 0 : i * pixelBytes)));
        offset += size_t(repeat ? 1 : count) * pixelBytes;
    }
    return true;
}

}  // namespace image_decode
