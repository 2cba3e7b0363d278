// A small synthesiser for the music track that is written as a wave file: each voice adds
// one note or drum hit into a mono buffer at 22050 Hz, band-limited by building tones from
// their harmonics below a ceiling of a few kHz.
#pragma once

#include <cstdint>
#include <vector>

#include "WaveWriter.h"

constexpr uint32_t kSynthRate = 22050;

double KeyFrequency(int midiKey);

class SynthTrack {
public:
    explicit SynthTrack(double seconds) : samples((size_t)(seconds * kSynthRate) + kSynthRate, 0.0f), noise(77) {}
    // Tones: start and length in seconds.
    void Bass(double start, double length, int key, float level);
    void Pad(double start, double length, int key, float level);
    void Lead(double start, double length, int key, float level);
    // Drums.
    void Kick(double start, float level);
    void Snare(double start, float level);
    void HiHat(double start, float level);

    std::vector<float> samples;

private:
    // Adds the harmonics of `frequency` below `ceiling` (amplitude weight(h)) under an
    // attack-release envelope.
    template <typename Weight>
    void Additive(double start, double length, double frequency, double ceiling, float level, double attack,
                  double release, Weight weight);
    NoiseSource noise;
};
