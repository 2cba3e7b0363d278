// Small RIFF and wave files built byte by byte for the tests, written into a test's own
// temporary folder.
#pragma once

#include <cstdint>
#include <string>

#include "TempFolder.h"

inline std::string Le32(uint32_t v) {
    return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF), (char)(v >> 24)};
}
inline std::string Le16(uint16_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; }

// A chunk whose header claims `claimedSize` (by default the data's own size), padded to
// an even length.
inline std::string Chunk(const char* id, const std::string& data, int64_t claimedSize = -1) {
    uint32_t size = claimedSize < 0 ? (uint32_t)data.size() : (uint32_t)claimedSize;
    std::string chunk = std::string(id, 4) + Le32(size) + data;
    if (data.size() % 2) chunk += '\0';
    return chunk;
}

inline std::string Riff(const char* form, const std::string& body, int64_t claimedSize = -1) {
    return Chunk("RIFF", std::string(form, 4) + body, claimedSize);
}

// A format chunk's 16 bytes (no cbSize field).
inline std::string Format16(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = (uint16_t)(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

inline std::string PcmWave(const std::string& samples) {
    return Riff("WAVE", Chunk("fmt ", Format16(1, 2, 22050, 16) + Le16(0)) + Chunk("data", samples));
}
