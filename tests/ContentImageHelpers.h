// Helpers of the content tests: reading back the generated DDS files and looking at regions of
// generated pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Image.h"

struct PixelRect {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};

inline int Alpha(const Image& image, int x, int y) { return int(image.Pixel(x, y) >> 24); }

// Pixels of the rectangle with alpha of at least `minAlpha`.
inline int OpaqueCount(const Image& image, PixelRect r, int minAlpha = 128) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += Alpha(image, x, y) >= minAlpha;
    return n;
}

inline std::vector<uint32_t> CellPixels(const Image& image, PixelRect r) {
    std::vector<uint32_t> pixels;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) pixels.push_back(image.Pixel(x, y));
    return pixels;
}

inline uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// Reads an uncompressed A8R8G8B8 DDS file as the generator writes it; false for anything else.
inline bool ReadArgbDds(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() < 128 || bytes[0] != 'D' || bytes[1] != 'D' || bytes[2] != 'S' || bytes[3] != ' ') return false;
    uint32_t height = ReadU32(bytes, 12), width = ReadU32(bytes, 16);
    bool argb = ReadU32(bytes, 4) == 124 && ReadU32(bytes, 76) == 32 && ReadU32(bytes, 88) == 32 &&
                ReadU32(bytes, 92) == 0x00FF0000 && ReadU32(bytes, 96) == 0x0000FF00 &&
                ReadU32(bytes, 100) == 0x000000FF && ReadU32(bytes, 104) == 0xFF000000;
    if (!argb || width == 0 || height == 0 || width > 4096 || height > 4096 ||
        bytes.size() != 128 + size_t(width) * height * 4)
        return false;
    out = Image(int(width), int(height));
    for (size_t i = 0; i < out.argb.size(); ++i) out.argb[i] = ReadU32(bytes, 128 + 4 * i);
    return true;
}
