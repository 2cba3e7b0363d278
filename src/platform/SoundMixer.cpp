/*
 * Resamples the claimed, playing voices into one output stream. Mix copies the stream into a float
 * accumulator, MixVoice adds each voice to it and moves its position on, and the sum is clamped on
 * the way back. ClaimVoice, FreeVoice and Mix take the lock themselves, and it is not recursive,
 * so a caller holding Lock() must not call them.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>

float AmplitudeOfHundredthsDb(int32_t attenuation) {
    if (attenuation <= -10000) return 0.0f;
    // 2000 hundredths are a factor of ten: -2000 gives 0.1, and -600 about 0.5.
    return (float)std::pow(10.0, attenuation / 2000.0);
}

int SoundMixer::ClaimVoice() {
    std::lock_guard<std::mutex> guard(lock);
    for (int i = 0; i < kVoiceCount; i++) {
        if (inUse[i]) continue;
        inUse[i] = true;
        voices[i] = MixerVoice{};
        return i;
    }
    return -1;
}

void SoundMixer::FreeVoice(int voice) {
    std::lock_guard<std::mutex> guard(lock);
    inUse[voice] = false;
    voices[voice] = MixerVoice{};
}

void SoundMixer::Mix(int16_t* stream, uint32_t frames) {
    std::lock_guard<std::mutex> guard(lock);
    accumulator.assign(stream, stream + 2 * (size_t)frames);
    for (int i = 0; i < kVoiceCount; i++)
        if (inUse[i] && voices[i].playing && voices[i].frameCount > 0) MixVoice(voices[i], frames);
    for (size_t i = 0; i < accumulator.size(); i++)
        stream[i] = (int16_t)std::lrint(std::clamp(accumulator[i], -32768.0f, 32767.0f));
}

// Linear interpolation between neighbouring frames; a looping voice interpolates from its
// last frame into its first, so the seam is as smooth as the samples themselves.
void SoundMixer::MixVoice(MixerVoice& voice, uint32_t frames) {
    // Pan only attenuates the far side: volume 0 and pan 1000 give left 0.32 and right 1.
    const float left = AmplitudeOfHundredthsDb(voice.volume - std::max(0, voice.pan));
    const float right = AmplitudeOfHundredthsDb(voice.volume - std::max(0, -voice.pan));
    const uint64_t rate = voice.frequency == 0 ? voice.ownRate : voice.frequency;
    // Source frames per output frame in fixed point: 44100 Hz steps 131072, two frames; 11025 Hz
    // steps 32768, half a frame.
    const uint64_t step = (rate << kPositionBits) / kOutputRate;
    const uint64_t end = (uint64_t)voice.frameCount << kPositionBits;
    const float fractionScale = 1.0f / (float)(1u << kPositionBits);
    for (uint32_t f = 0; f < frames; f++) {
        const uint32_t index = (uint32_t)(voice.position >> kPositionBits);
        uint32_t next = index + 1;
        if (next == voice.frameCount) next = voice.looping ? 0 : index;
        const float t = (float)(voice.position & ((1u << kPositionBits) - 1)) * fractionScale;
        const int16_t* a = voice.samples + 2 * (size_t)index;
        const int16_t* b = voice.samples + 2 * (size_t)next;
        accumulator[2 * f] += left * ((float)a[0] + t * (float)(b[0] - a[0]));
        accumulator[2 * f + 1] += right * ((float)a[1] + t * (float)(b[1] - a[1]));
        voice.position += step;
        if (voice.position < end) continue;
        if (voice.looping) {
            // The remainder keeps the distance past the seam, and holds even when one step is
            // longer than the whole loop.
            voice.position %= end;
        } else {
            voice.playing = false;
            voice.position = 0;
            return;
        }
    }
}
