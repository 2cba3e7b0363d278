// The three sound effects, PCM 22050 Hz 16-bit stereo:
// - engine.wav: a loop of whole engine cycles. The game plays it at 6050 to 19000 Hz, so
//   its 220.5 Hz firing tone becomes a 60 Hz idle rumble up to a 190 Hz howl.
// - ground.wav: a loop of smooth road roar and tyre hiss, several seconds long.
// - select.wav: a short two-note menu blip that fades to silence.
// The levels make the mix of the race steps: the engine, at the volumes they set, stays
// well above the ground sound at every speed.
// The loops hold whole periods of every tone, and their noise is filtered around the loop,
// so the last sample runs on into the first without a click.
#include <cmath>
#include <vector>

#include "Content.h"
#include "WaveWriter.h"

namespace {
constexpr uint32_t kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// Runs a one-pole low-pass around a loop: the second pass starts from the state the first
// ended in, so a periodic input gives a periodic output.
std::vector<float> LoopedLowPass(const std::vector<float>& in, float smoothing) {
    std::vector<float> out(in.size());
    float y = 0.0f;
    for (int pass = 0; pass < 2; pass++)
        for (size_t n = 0; n < in.size(); n++) out[n] = y += smoothing * (in[n] - y);
    return out;
}

// White noise low-passed around the loop.
std::vector<float> LoopedLowPassNoise(uint32_t length, float smoothing, uint32_t seed) {
    NoiseSource noise(seed);
    std::vector<float> white(length);
    for (float& s : white) s = noise.Next();
    return LoopedLowPass(white, smoothing);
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
    // A soft saturation raises the loudness at the same peak, as an engine's rasp.
    NormalisePeak(mono, 1.0f);
    for (float& s : mono) s = std::tanh(1.6f * s);
    NormalisePeak(mono, 0.97f);
    return Stereo(mono, mono);
}

// A slow swell of `cycles` whole periods over the loop, between 1 - depth and 1 + depth.
float Swell(uint32_t n, uint32_t length, int cycles, float depth, float phase) {
    return 1.0f + depth * (float)std::sin(kTwoPi * cycles * n / length + phase);
}

// Four seconds (about six as the game plays it, at 15000 Hz): a smooth road roar of
// low-passed noise and a quieter tyre hiss (noise less its low part), each side with noise
// of its own and slow swells of whole periods, so nothing audibly repeats within the loop.
std::vector<float> GroundLoop() {
    const uint32_t length = 4 * kRate;
    std::vector<float> sides[2];
    for (int side = 0; side < 2; side++) {
        const std::vector<float> roar = LoopedLowPass(LoopedLowPassNoise(length, 0.05f, 21 + side), 0.08f);
        const std::vector<float> broad = LoopedLowPassNoise(length, 0.7f, 23 + side);
        const std::vector<float> lowOfBroad = LoopedLowPass(broad, 0.12f);
        sides[side].resize(length);
        for (uint32_t n = 0; n < length; n++) {
            const float hiss = (broad[n] - lowOfBroad[n]) * Swell(n, length, 3 + side, 0.25f, 1.3f * side);
            sides[side][n] = 9.0f * roar[n] * Swell(n, length, 2, 0.2f, 0.7f + side) + 0.45f * hiss;
        }
    }
    std::vector<float> out = Stereo(sides[0], sides[1]);
    NormaliseRms(out, -23.0);
    return out;
}

// Two rising notes, each with a quick attack and a decay; the second rings out and the
// last 30 ms fade to zero, so the sound ends in silence.
std::vector<float> SelectBlip() {
    const uint32_t noteLength = kRate / 25;
    const uint32_t total = (uint32_t)(0.16 * kRate);
    const uint32_t fade = (uint32_t)(0.03 * kRate);
    const double notes[2] = {1046.5, 1568.0};
    std::vector<float> mono(total, 0.0f);
    for (int k = 0; k < 2; k++) {
        for (uint32_t i = 0; k * noteLength + i < total; i++) {
            const double t = (double)i / kRate;
            const double envelope = std::fmin(1.0, t / 0.002) * std::exp(-t / 0.025);
            const double phase = kTwoPi * notes[k] * t;
            mono[k * noteLength + i] += (float)(envelope * (std::sin(phase) + 0.3 * std::sin(3 * phase)));
        }
    }
    for (uint32_t i = 0; i < fade; i++)
        mono[total - 1 - i] *= (float)(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * i / fade));
    NormalisePeak(mono, 0.6f);
    return Stereo(mono, mono);
}
}  // namespace

bool WriteSounds(const std::string& dataDir) {
    return WriteWave16(dataDir + "/engine.wav", kRate, 2, EngineLoop()) &&
           WriteWave16(dataDir + "/ground.wav", kRate, 2, GroundLoop()) &&
           WriteWave16(dataDir + "/select.wav", kRate, 2, SelectBlip());
}
