/*
 * Scales float samples to a peak or RMS level and stores them as a 16-bit PCM wave file. The
 * writer builds header and data in memory, low byte first, and hands them to the file in one call.
 */
#include "WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Low byte first: 22050 (0x5622) in four bytes is 22 56 00 00. `bytes` is at most 4, the width of
// the value.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out += (char)((value >> (8 * i)) & 0xFF);
}
}  // namespace

void NormalisePeak(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::fmax(largest, std::fabs(s));
    // Silence is left as it is, avoiding a division by zero.
    if (largest > 0.0f)
        for (float& s : samples) s *= peak / largest;
}

void NormaliseRms(std::vector<float>& samples, double dbfs) {
    double power = 0.0;
    for (float s : samples) power += (double)s * s;
    // This also catches an empty vector before the division by its size.
    if (power == 0.0) return;
    const double scale = std::pow(10.0, dbfs / 20.0) / std::sqrt(power / (double)samples.size());
    for (float& s : samples) s = (float)(s * scale);
}

bool WriteWave16(const std::string& path, uint32_t rate, uint16_t channels, const std::vector<float>& samples) {
    const uint32_t dataBytes = (uint32_t)samples.size() * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 plus the data.
    PutLe(bytes, 4 + 8 + 16 + 8 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, channels, 2);
    PutLe(bytes, rate, 4);
    PutLe(bytes, rate * channels * 2, 4);
    PutLe(bytes, channels * 2u, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    // Full scale maps to 32767 both ways, so -32768 is never written.
    for (float s : samples) PutLe(bytes, (uint16_t)(int16_t)std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f), 2);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write; an error while
    // flushing also counts.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
