#include "MusicSynth.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

double KeyFrequency(int midiKey) { return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0); }

template <typename Weight>
void SynthTrack::Additive(double start, double length, double frequency, double ceiling, float level, double attack,
                          double release, Weight weight) {
    const size_t first = (size_t)(start * kSynthRate);
    const size_t count = (size_t)((length + release) * kSynthRate);
    const int harmonics = (int)(ceiling / frequency);
    std::vector<double> amplitude(harmonics + 1);
    for (int h = 1; h <= harmonics; h++) amplitude[h] = weight(h);
    for (size_t i = 0; i < count && first + i < samples.size(); i++) {
        const double t = (double)i / kSynthRate;
        double envelope = std::fmin(1.0, t / attack);
        if (t > length) envelope *= std::exp(-(t - length) / (release / 4));
        double s = 0.0;
        for (int h = 1; h <= harmonics; h++)
            if (amplitude[h] != 0.0) s += amplitude[h] * std::sin(kTwoPi * h * frequency * t);
        samples[first + i] += (float)(level * envelope * s);
    }
}

// Saw-like with fast-falling upper harmonics, plucked: it decays while held.
void SynthTrack::Bass(double start, double length, int key, float level) {
    Additive(start, length * 0.9, KeyFrequency(key), 4000.0, level, 0.004, 0.03,
             [](int h) { return 1.0 / (h * std::sqrt((double)h)); });
}

// Two slightly detuned soft saws with a slow attack.
void SynthTrack::Pad(double start, double length, int key, float level) {
    for (double detune : {0.997, 1.003})
        Additive(start, length, KeyFrequency(key) * detune, 2000.0, level * 0.5f, 0.15, 0.4,
                 [](int h) { return 1.0 / (h * h); });
}

// A square: odd harmonics only.
void SynthTrack::Lead(double start, double length, int key, float level) {
    Additive(start, length * 0.85, KeyFrequency(key), 5000.0, level, 0.006, 0.06,
             [](int h) { return h % 2 == 1 ? 1.0 / h : 0.0; });
}

// A sine falling from 120 Hz to 45 Hz.
void SynthTrack::Kick(double start, float level) {
    const size_t first = (size_t)(start * kSynthRate);
    double phase = 0.0;
    for (size_t i = 0; i < kSynthRate / 4 && first + i < samples.size(); i++) {
        const double t = (double)i / kSynthRate;
        phase += kTwoPi * (45.0 + 75.0 * std::exp(-t / 0.03)) / kSynthRate;
        samples[first + i] += (float)(level * std::exp(-t / 0.08) * std::sin(phase));
    }
}

void SynthTrack::Snare(double start, float level) {
    const size_t first = (size_t)(start * kSynthRate);
    for (size_t i = 0; i < kSynthRate / 5 && first + i < samples.size(); i++) {
        const double t = (double)i / kSynthRate;
        const double body = 0.5 * std::exp(-t / 0.03) * std::sin(kTwoPi * 190.0 * t);
        samples[first + i] += (float)(level * (std::exp(-t / 0.05) * noise.Next() + body));
    }
}

// Noise less its smoothed self: only the hiss remains.
void SynthTrack::HiHat(double start, float level) {
    const size_t first = (size_t)(start * kSynthRate);
    float smooth = 0.0f;
    for (size_t i = 0; i < kSynthRate / 20 && first + i < samples.size(); i++) {
        const double t = (double)i / kSynthRate;
        const float n = noise.Next();
        smooth += 0.3f * (n - smooth);
        samples[first + i] += (float)(level * std::exp(-t / 0.012)) * (n - smooth);
    }
}
