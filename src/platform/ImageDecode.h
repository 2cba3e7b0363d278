// Decoding of texture files: the file type is found from the content (DDS, BMP/DIB, TGA, PNG,
// JPEG, PPM). Every format comes out as 32-bit A8R8G8B8 pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    uint32_t width, height;
    std::vector<uint32_t> argb;
};

// The largest width or height accepted; larger files are refused.
constexpr uint32_t kMaxImageSide = 8192;

// Decodes one whole file held in memory. False (and `out` unspecified) for an unknown type,
// a truncated or malformed file, or a picture larger than kMaxImageSide on a side.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);
