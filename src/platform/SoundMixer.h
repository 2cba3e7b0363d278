// The software mixer under the DirectSound buffers: up to 20 voices of 16-bit stereo
// samples, each with its own volume (hundredths of a decibel), pan (-10000 left .. 10000
// right, attenuating the other side), playback rate (resampled to the output rate with
// linear interpolation) and loop flag, added into one 22050 Hz 16-bit stereo stream with
// clipping. It works on plain memory, so it is tested without an audio device.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct MixerVoice {
    const int16_t* samples = nullptr;  // interleaved left, right; owned by the sound buffer
    uint32_t frameCount = 0;
    uint32_t ownRate = 22050;  // the buffer's own sample rate
    uint32_t frequency = 0;    // playback rate; 0 plays at ownRate
    int32_t volume = 0;
    int32_t pan = 0;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0;  // in frames, 16 fractional bits
};

class SoundMixer {
public:
    static constexpr int kVoiceCount = 20;
    static constexpr uint32_t kOutputRate = 22050;
    static constexpr int kPositionBits = 16;

    // A free voice, reset, or -1 when all are in use.
    int ClaimVoice();
    void FreeVoice(int voice);
    MixerVoice& Voice(int voice) { return voices[voice]; }

    // Adds every playing voice to `frames` interleaved stereo frames of `stream`.
    // A voice played once stops at its end and goes back to the start.
    void Mix(int16_t* stream, uint32_t frames);

    // Held by every caller that changes a voice while the audio device may be mixing.
    std::mutex& Lock() { return lock; }

private:
    void MixVoice(MixerVoice& voice, uint32_t frames);

    MixerVoice voices[kVoiceCount];
    bool inUse[kVoiceCount] = {};
    std::vector<float> accumulator;
    std::mutex lock;
};

// The amplitude factor of an attenuation in hundredths of a decibel; -10000 and below is 0.
float AmplitudeOfHundredthsDb(int32_t attenuation);
