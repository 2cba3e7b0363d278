// Writes PCM wave files (RIFF "WAVE" with a 16-byte format chunk and one data chunk) of
// 16-bit samples, and the small random source the sound makers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Interleaved samples, -1..1, clipped on writing.
bool WriteWave16(const std::string& path, uint32_t rate, uint16_t channels, const std::vector<float>& samples);

// Scales the samples so that the largest magnitude is `peak`.
void NormalisePeak(std::vector<float>& samples, float peak);
// Scales the samples so that their RMS level is `dbfs` (0 dB: a full-scale square).
void NormaliseRms(std::vector<float>& samples, double dbfs);

// A fixed-seed generator, so every build writes the same files.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state(seed) {}
    // Uniform in -1..1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state;
};
