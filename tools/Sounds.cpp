// The three sound effects, PCM 22050 Hz 16-bit stereo:
// - engine.wav: a loop of whole engine cycles. The game plays it at 6050 to 19000 Hz, so
//   its 220.5 Hz firing tone becomes a 60 Hz idle rumble up to a 190 Hz howl.
// - ground.wav: a loop of tyre rumble, hiss and gravel crackle.
// - select.wav: a short two-note menu blip.
// The loops hold whole periods of every tone, and their noise is filtered around the loop,
// so the last sample runs on into the first without a click.
#include <cmath>
#include <vector>

#include "Content.h"
#include "WaveWriter.h"

namespace {
constexpr uint32_t kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// Noise filtered by a one-pole low-pass as a ring: the second pass starts from the state
// the first pass ended in, so the result is periodic in the loop length.
std::vector<float> LoopedLowPassNoise(uint32_t length, float smoothing, uint32_t seed) {
    NoiseSource noise(seed);
    std::vector<float> white(length);
    for (float& s : white) s = noise.Next();
    std::vector<float> out(length);
    float y = 0.0f;
    for (int pass = 0; pass < 2; pass++)
        for (uint32_t n = 0; n < length; n++) out[n] = y += smoothing * (white[n] - y);
    return out;
}

std::vector<float> Stereo(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out(2 * left.size());
    for (size_t n = 0; n < left.size(); n++) {
        out[2 * n] = left[n];
        out[2 * n + 1] = right[n];
    }
    return out;
}

// 110 firing cycles of 100 samples: harmonics of the firing tone, a half-rate component
// for the uneven beat of the cylinders, and breathy noise pulsing with each firing.
std::vector<float> EngineLoop() {
    const uint32_t period = 100;
    const uint32_t length = 110 * period;
    std::vector<float> noise = LoopedLowPassNoise(length, 0.25f, 11);
    NoiseSource phases(12);
    double harmonicPhase[24];
    for (double& p : harmonicPhase) p = kTwoPi * phases.Next();
    std::vector<float> mono(length);
    for (uint32_t n = 0; n < length; n++) {
        const double cycle = (double)n / period;
        double s = 0.0;
        for (int h = 1; h <= 24; h++) s += std::sin(kTwoPi * h * cycle + harmonicPhase[h - 1]) / std::pow(h, 1.1);
        for (int h = 1; h <= 5; h += 2) s += 0.35 / h * std::sin(kTwoPi * h * cycle / 2 + harmonicPhase[h]);
        const double firing = 0.5 + 0.5 * std::cos(kTwoPi * cycle);
        s += 1.2 * noise[n] * firing * firing;
        mono[n] = (float)s;
    }
    NormalisePeak(mono, 0.8f);
    return Stereo(mono, mono);
}

// A short noise burst for one stone, decaying over a few milliseconds.
void AddCrackle(std::vector<float>& channel, uint32_t at, float amplitude, uint32_t duration, NoiseSource& noise) {
    for (uint32_t i = 0; i < duration; i++)
        channel[(at + i) % channel.size()] += amplitude * noise.Next() * std::exp(-5.0f * (float)i / (float)duration);
}

// One second: low rumble, tyre hiss (noise less its low part) and gravel crackle,
// the crackle placed separately on each side.
std::vector<float> GroundLoop() {
    const uint32_t length = kRate;
    std::vector<float> rumble = LoopedLowPassNoise(length, 0.04f, 21);
    std::vector<float> broad = LoopedLowPassNoise(length, 0.6f, 22);
    std::vector<float> sides[2];
    for (int side = 0; side < 2; side++) {
        std::vector<float> lowOfBroad = LoopedLowPassNoise(length, 0.08f, 23 + side);
        sides[side].resize(length);
        for (uint32_t n = 0; n < length; n++) sides[side][n] = 6.0f * rumble[n] + 0.5f * (broad[n] - lowOfBroad[n]);
        NoiseSource stones(31 + side);
        for (int k = 0; k < 140; k++) {
            uint32_t at = (uint32_t)((stones.Next() + 1.0f) * 0.5f * (length - 1));
            float amplitude = 0.3f + 0.5f * std::fabs(stones.Next());
            uint32_t duration = 40 + (uint32_t)(std::fabs(stones.Next()) * 100);
            AddCrackle(sides[side], at, amplitude, duration, stones);
        }
    }
    std::vector<float> out = Stereo(sides[0], sides[1]);
    NormalisePeak(out, 0.7f);
    return out;
}

// Two rising notes, each with a quick attack and a short decay.
std::vector<float> SelectBlip() {
    const uint32_t noteLength = kRate / 25;
    const double notes[2] = {1046.5, 1568.0};
    std::vector<float> mono(2 * noteLength + kRate / 50, 0.0f);
    for (int k = 0; k < 2; k++) {
        for (uint32_t i = 0; i < noteLength + kRate / 50; i++) {
            const double t = (double)i / kRate;
            const double envelope = std::fmin(1.0, t / 0.002) * std::exp(-t / 0.025);
            const double phase = kTwoPi * notes[k] * t;
            mono[k * noteLength + i] += (float)(envelope * (std::sin(phase) + 0.3 * std::sin(3 * phase)));
        }
    }
    NormalisePeak(mono, 0.6f);
    return Stereo(mono, mono);
}
}  // namespace

bool WriteSounds(const std::string& dataDir) {
    return WriteWave16(dataDir + "/engine.wav", kRate, 2, EngineLoop()) &&
           WriteWave16(dataDir + "/ground.wav", kRate, 2, GroundLoop()) &&
           WriteWave16(dataDir + "/select.wav", kRate, 2, SelectBlip());
}
