// PPM textures: binary (P6) or text (P3), any maximum value up to 65535.
#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads one decimal field, skipping white space and comments.
bool PpmNumber(const ByteReader& in, size_t& at, uint32_t& value) {
    // A comment is skipped up to its newline, which the next pass takes as a blank, so several
    // comments in a row work.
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
        // Tested after each digit, so a long run of digits fails early instead of overflowing.
        if (v > 0xFFFFFFu) return false;
    }
    value = uint32_t(v);
    return true;
}

}  // namespace

// Relies on DecodeByType having checked that the first four bytes exist and start with P3 or P6.
bool DecodePpm(const ByteReader& in, DecodedImage& out) {
    bool binary = in.data[1] == '6';
    size_t at = 2;
    uint32_t width, height, maxValue;
    if (!PpmNumber(in, at, width) || !PpmNumber(in, at, height) || !PpmNumber(in, at, maxValue)) return false;
    if (maxValue == 0 || maxValue > 65535 || !StartImage(out, width, height)) return false;
    uint32_t sampleBytes = maxValue > 255 ? 2 : 1;
    if (binary) {
        ++at;  // the single white-space byte after the maximum value
        // Checked once for the whole picture, because the binary branch of `sample` reads without
        // a check.
        if (!in.Has(at, uint64_t(out.argb.size()) * 3 * sampleBytes)) return false;
    }
    // Gives the next sample and moves `at` past it; a sample above the maximum refuses the file.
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
            // Scales to 0..255 with rounding: 7 of 15 gives (1785 + 7) / 15 = 119. Even 65535 *
            // 255 fits in 32 bits.
            c = (c * 255 + maxValue / 2) / maxValue;
        }
        target = Argb(255, rgb[0], rgb[1], rgb[2]);
    }
    return true;
}

}  // namespace image_decode
