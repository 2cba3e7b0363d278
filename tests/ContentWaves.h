// Reads the wave files the generator writes (the canonical layout: "fmt " then "data"),
// and measures their levels.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Wave {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

inline uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; i--) v = (v << 8) | (uint8_t)bytes[at + i];
    return v;
}

inline Wave ReadWave(const std::string& path) {
    Wave wave;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return wave;
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") || bytes.compare(36, 4, "data"))
        return wave;
    wave.tag = (uint16_t)LittleEndian(bytes, 20, 2);
    wave.channels = (uint16_t)LittleEndian(bytes, 22, 2);
    wave.rate = LittleEndian(bytes, 24, 4);
    wave.bits = (uint16_t)LittleEndian(bytes, 34, 2);
    uint32_t size = LittleEndian(bytes, 40, 4);
    if (size > bytes.size() - 44) return wave;
    wave.samples.resize(size / 2);
    for (size_t i = 0; i < wave.samples.size(); i++) wave.samples[i] = (int16_t)LittleEndian(bytes, 44 + 2 * i, 2);
    return wave;
}

// The RMS level of samples [first, first + count) in dB relative to full scale (a full-scale
// square wave is 0 dB); -200 for silence.
inline double RmsDbfs(const int16_t* samples, size_t count) {
    double power = 0;
    for (size_t i = 0; i < count; i++) power += (double)samples[i] * samples[i];
    if (count == 0 || power == 0) return -200;
    return 10 * std::log10(power / count / (32768.0 * 32768.0));
}
