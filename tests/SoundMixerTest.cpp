// The software mixer on plain memory: volume, pan, rate, looping, ending and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/SoundMixer.h"

namespace {
// Interleaved stereo frames with the same value on both sides.
std::vector<int16_t> Constant(uint32_t frames, int16_t value) { return std::vector<int16_t>(2 * frames, value); }

// Left carries the frame number, right its negative, so positions can be read back.
std::vector<int16_t> Ramp(uint32_t frames) {
    std::vector<int16_t> samples(2 * frames);
    for (uint32_t i = 0; i < frames; i++) {
        // Frame numbers survive the cast only up to 32767.
        samples[2 * i] = (int16_t)i;
        samples[2 * i + 1] = (int16_t)-(int)i;
    }
    return samples;
}

// The voice borrows the samples, so the vector must outlive the mixing and not be resized. A voice
// must be free, since ClaimVoice gives -1 when none is left.
int StartVoice(SoundMixer& mixer, const std::vector<int16_t>& samples, bool looping) {
    int v = mixer.ClaimVoice();
    MixerVoice& voice = mixer.Voice(v);
    voice.samples = samples.data();
    voice.frameCount = (uint32_t)samples.size() / 2;
    voice.playing = true;
    voice.looping = looping;
    return v;
}

std::vector<int16_t> MixFrames(SoundMixer& mixer, uint32_t frames) {
    // Mix adds to what the buffer holds, so it starts from silence.
    std::vector<int16_t> out(2 * frames, 0);
    mixer.Mix(out.data(), frames);
    return out;
}
}  // namespace

TEST(SoundMixer, VolumeIsAttenuationInHundredthsOfADecibel) {
    struct Case {
        int32_t volume;
        double amplitude;
    } cases[] = {{0, 1.0}, {-600, 0.5}, {-2000, 0.1}, {-4000, 0.01}, {-10000, 0.0}};
    // The factor is 10 to the power volume / 2000: -600 gives about 0.501 and -2000 gives 0.1. At
    // -10000 a sample of 20000 would come to 0.2, which is expected as silence.
    for (const Case& c : cases) {
        SoundMixer mixer;
        std::vector<int16_t> samples = Constant(64, 20000);
        mixer.Voice(StartVoice(mixer, samples, true)).volume = c.volume;
        std::vector<int16_t> out = MixFrames(mixer, 32);
        // The tolerance is one percent plus one sample step: at -4000 the expected 200 may be off
        // by 3.
        EXPECT_NEAR(out[10] / 20000.0, c.amplitude, 0.01 * c.amplitude + 1.0 / 20000) << c.volume;
        EXPECT_EQ(out[10], out[11]) << c.volume;
    }
}

TEST(SoundMixer, PanAttenuatesTheOtherSide) {
    struct Case {
        int32_t pan;
        double left, right;
    } cases[] = {{0, 1.0, 1.0}, {600, 0.5, 1.0}, {-600, 1.0, 0.5}, {10000, 0.0, 1.0}, {-10000, 1.0, 0.0}};
    // A positive pan turns down the left and a negative one the right, on the same scale as
    // volume; the other side keeps its full level. Samples 4 and 5 are the two sides of frame 2.
    for (const Case& c : cases) {
        SoundMixer mixer;
        std::vector<int16_t> samples = Constant(64, 20000);
        mixer.Voice(StartVoice(mixer, samples, true)).pan = c.pan;
        std::vector<int16_t> out = MixFrames(mixer, 8);
        EXPECT_NEAR(out[4] / 20000.0, c.left, 0.01) << c.pan;
        EXPECT_NEAR(out[5] / 20000.0, c.right, 0.01) << c.pan;
    }
}

TEST(SoundMixer, FrequencyResamplesAndZeroMeansTheBuffersOwnRate) {
    struct Case {
        uint32_t ownRate, frequency;
        double framesPerOutputFrame;
    } cases[] = {{22050, 44100, 2.0}, {22050, 0, 1.0}, {22050, 11025, 0.5}, {44100, 0, 2.0}, {11025, 0, 0.5}};
    // The source advances by the rate in use divided by 22050 for each output frame. At 44100,
    // output frame 50 reads source frame 100, and the ramp gives back 100. The last one checked,
    // 99, reads 198, well before the 400 frames end.
    for (const Case& c : cases) {
        SoundMixer mixer;
        std::vector<int16_t> samples = Ramp(400);
        MixerVoice& voice = mixer.Voice(StartVoice(mixer, samples, false));
        voice.ownRate = c.ownRate;
        voice.frequency = c.frequency;
        std::vector<int16_t> out = MixFrames(mixer, 100);
        for (int k : {1, 7, 50, 99}) {
            // At half rate, output frame 7 falls on source position 3.5; the tolerance of 0.5
            // accepts 3 or 4.
            EXPECT_NEAR(out[2 * k], k * c.framesPerOutputFrame, 0.5) << c.ownRate << " " << c.frequency << " " << k;
            EXPECT_NEAR(out[2 * k + 1], -k * c.framesPerOutputFrame, 0.5);
        }
    }
}

// A whole number of sine periods in the buffer, played at a rate that puts the read
// position between frames at every seam: no output step is larger than the sine's own.
TEST(SoundMixer, LoopingCrossesTheSeamWithoutAClick) {
    const uint32_t frames = 100;
    const double amplitude = 12000;
    std::vector<int16_t> samples(2 * frames);
    for (uint32_t i = 0; i < frames; i++)
        samples[2 * i] = samples[2 * i + 1] = (int16_t)std::lrint(amplitude * std::sin(2 * M_PI * 4 * i / frames));
    SoundMixer mixer;
    MixerVoice& voice = mixer.Voice(StartVoice(mixer, samples, true));
    // Each output frame moves about 1.36 source frames, so 2000 of them cover some 2721 and cross
    // the seam 27 times.
    voice.frequency = 30000;
    std::vector<int16_t> out = MixFrames(mixer, 2000);
    // The sine's steepest slope, about 3016 per source frame, times 1.36 gives about 4103; the 2
    // added below allows for rounding.
    const double largestStep = amplitude * 2 * M_PI * 4 / frames * 30000.0 / 22050.0;
    for (size_t k = 2; k < out.size(); k += 2) ASSERT_LE(std::abs(out[k] - out[k - 2]), largestStep + 2) << k / 2;
    EXPECT_TRUE(voice.playing);
}

TEST(SoundMixer, PlayedOnceStopsAtTheEndAndGoesBackToTheStart) {
    SoundMixer mixer;
    std::vector<int16_t> samples = Constant(100, 1000);
    MixerVoice& voice = mixer.Voice(StartVoice(mixer, samples, false));
    std::vector<int16_t> out = MixFrames(mixer, 150);
    // Frame 99 is the last of the buffer and must still sound; silence starts at frame 100.
    EXPECT_EQ(out[2 * 99], 1000);
    for (size_t k = 100; k < 150; k++) ASSERT_EQ(out[2 * k], 0) << k;
    EXPECT_FALSE(voice.playing);
    EXPECT_EQ(voice.position, 0u);
}

TEST(SoundMixer, TwentyVoicesAddUpAndClipInsteadOfWrapping) {
    SoundMixer mixer;
    std::vector<int16_t> loud(2 * 16);
    for (size_t i = 0; i < loud.size(); i += 2) {
        loud[i] = 3000;
        loud[i + 1] = -3000;
    }
    std::vector<int16_t> quiet = Constant(16, 100);
    for (int i = 0; i < 10; i++) StartVoice(mixer, loud, true);
    for (int i = 0; i < 10; i++) StartVoice(mixer, quiet, true);
    EXPECT_EQ(mixer.ClaimVoice(), -1);
    std::vector<int16_t> out = MixFrames(mixer, 8);
    // Left is 10 * 3000 + 10 * 100 = 31000 and right is -30000 + 1000 = -29000, both just inside
    // the 16-bit range, so nothing is clipped yet.
    EXPECT_EQ(out[0], 31000);
    EXPECT_EQ(out[1], -29000);

    // Voices 10 to 19 hold the quiet samples because a new mixer hands out voices in order. Both
    // buffers have 16 frames, so frameCount stays valid. The sums become 60000 and -60000 and must
    // stop at the limits.
    for (int i = 0; i < 10; i++) mixer.Voice(10 + i).samples = loud.data();
    out = MixFrames(mixer, 8);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST(SoundMixer, MixIsAddedToWhatTheStreamHolds) {
    SoundMixer mixer;
    std::vector<int16_t> samples = Constant(16, 2000);
    int v = StartVoice(mixer, samples, true);
    // With the voice's 2000 the sum is 33000, so clipping has to take in what the stream already
    // held.
    std::vector<int16_t> out(16, 31000);
    mixer.Mix(out.data(), 8);
    EXPECT_EQ(out[0], 32767);
    mixer.FreeVoice(v);
    // Once the voice is freed, mixing must leave the stream as it was.
    std::fill(out.begin(), out.end(), 500);
    mixer.Mix(out.data(), 8);
    EXPECT_EQ(out[0], 500);
}
