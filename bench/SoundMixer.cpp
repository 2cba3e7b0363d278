// The mixer's cost for one second of output (22050 frames, in device-sized chunks) with
// 1, 3 and all 20 voices looping at different rates.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/AudioDevice.h"
#include "platform/SoundMixer.h"

// Fills one shared buffer of two values per frame with a repeatable pattern and points each voice
// at it, all outside the timed loop. The buffer is declared before the mixer, so it outlives the
// voices that read it.
static void MixOneSecond(benchmark::State& state) {
    const int voices = (int)state.range(0);
    std::vector<int16_t> samples(2 * 22050);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = (int16_t)((i * 7919) % 20000 - 10000);
    SoundMixer mixer;
    for (int v = 0; v < voices; v++) {
        MixerVoice& voice = mixer.Voice(mixer.ClaimVoice());
        voice.samples = samples.data();
        voice.frameCount = 22050;
        // Over 20 voices the rate climbs from 6050 to 18400, the volume falls from 0 to -5700 and
        // the pan moves from -5000 to 4500.
        voice.frequency = 6050 + 650 * v;
        voice.volume = -300 * v;
        voice.pan = 500 * v - 5000;
        voice.playing = true;
        voice.looping = true;
    }
    std::vector<int16_t> chunk(2 * kAudioChunkFrames);
    for (auto _ : state) {
        // Rounds up to whole chunks, so the last one may run past 22050 frames.
        for (int frames = 0; frames < 22050; frames += kAudioChunkFrames) {
            std::fill(chunk.begin(), chunk.end(), 0);
            mixer.Mix(chunk.data(), kAudioChunkFrames);
        }
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetLabel("per second of audio");
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);
