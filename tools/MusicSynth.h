// A small stereo synthesiser for the music tracks, which are written as wave files: each
// voice adds one note or drum hit into a left and a right buffer at 22050 Hz. Tones play
// one period of their waveform from a table built from its harmonics below 9 kHz, so
// they stay band-limited however high they are; drums are shaped noise and swept sines.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "WaveWriter.h"

constexpr uint32_t kSynthRate = 22050;

double KeyFrequency(int midiKey);

// The waveforms of the tones.
enum class Timbre { Bass, Pad, Pluck, Keys, Lead };

class SynthTrack {
public:
    explicit SynthTrack(double seconds);
    // Tones: start and length in seconds; pan from -1 (left) to 1 (right).
    void Bass(double start, double length, int key, float level);
    void Pad(double start, double length, int key, float level);
    void Pluck(double start, double length, int key, float level, float pan);
    void Keys(double start, double length, int key, float level, float pan);
    void Lead(double start, double length, int key, float level);
    // Drums.
    void Kick(double start, float level);
    void Snare(double start, float level);
    void HiHat(double start, float level, float pan, bool open);
    void Crash(double start, float level);

    // The finished track, interleaved stereo: a little room added, the silence after the
    // last sound cut and its last 20 ms faded, and scaled so that its loudest second has
    // the RMS level `loudestSecondDbfs`.
    std::vector<float> Finish(double loudestSecondDbfs);

private:
    struct Envelope {
        double attack, decay, sustain, release;  // seconds, seconds, level, seconds
    };
    const std::vector<float>& Table(Timbre timbre, int harmonics);
    void Tone(double start, double length, double frequency, Timbre timbre, float level, float pan,
              const Envelope& envelope, double vibrato);
    void Noise(double start, double seconds, float level, float pan, double decay, float highPass, int side);
    void AddRoom();

    std::vector<float> left, right;
    std::map<std::pair<int, int>, std::vector<float>> tables;
    NoiseSource noise;
};
