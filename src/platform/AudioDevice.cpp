#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>

namespace {
std::mutex deviceLock;
int deviceUsers = 0;

// The device buffers mixed while it is open, for those who wait for one. Never
// destroyed, like the mixer: the audio thread counts until the device is closed.
struct MixedBuffers {
    std::mutex lock;
    std::condition_variable mixed;
    bool deviceOpen = false;
    uint64_t count = 0;
    // Paced, the audio thread mixes no buffer beyond this one before the next frame step
    // asks for more, however long the frame step takes.
    uint64_t allowed = std::numeric_limits<uint64_t>::max();
};

// The longest the audio thread waits for a frame step, so that it never stops for good.
constexpr std::chrono::seconds kLongestPace{2};

MixedBuffers& Mixed() {
    static MixedBuffers* mixed = new MixedBuffers;
    return *mixed;
}

void SetDeviceOpen(bool open) {
    {
        std::lock_guard<std::mutex> guard(Mixed().lock);
        Mixed().deviceOpen = open;
    }
    Mixed().mixed.notify_all();
}

void WaitForTheFrameStep() {
    MixedBuffers& mixed = Mixed();
    std::unique_lock<std::mutex> guard(mixed.lock);
    mixed.mixed.wait_for(guard, kLongestPace, [&mixed] { return !mixed.deviceOpen || mixed.count < mixed.allowed; });
}

void MixBuffersAfterMusic(void*, Uint8* stream, int bytes) {
    WaitForTheFrameStep();
    DeviceMixer().Mix(reinterpret_cast<int16_t*>(stream), (uint32_t)bytes / 4);
    {
        std::lock_guard<std::mutex> guard(Mixed().lock);
        Mixed().count++;
    }
    Mixed().mixed.notify_all();
}

// The game only learns that there is no sound; the reason goes to the error stream.
bool ReportFailedOpen() {
    std::fprintf(stderr, "audio device: %s\n", SDL_GetError());
    return false;
}

// No format change is allowed: SDL converts to whatever the hardware wants, and the
// stream the mixer sees is always 22050 Hz, 16-bit, stereo.
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return ReportFailedOpen();
    if (Mix_OpenAudioDevice(kAudioDeviceRate, AUDIO_S16SYS, 2, kAudioChunkFrames, nullptr, 0) != 0) {
        ReportFailedOpen();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_SetPostMix(MixBuffersAfterMusic, nullptr);
    SetDeviceOpen(true);
    return true;
}

// Closed first for the counting, so that a paced audio thread waits no longer.
void CloseDevice() {
    SetDeviceOpen(false);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace

// Never destroyed: the sound bank, a global object, releases its buffers after the
// entry point returns, and the audio thread may mix until the device is closed.
SoundMixer& DeviceMixer() {
    static SoundMixer* mixer = new SoundMixer;
    return *mixer;
}

bool AcquireAudioDevice() {
    std::lock_guard<std::mutex> guard(deviceLock);
    if (deviceUsers == 0 && !OpenDevice()) return false;
    deviceUsers++;
    return true;
}

void ReleaseAudioDevice() {
    std::lock_guard<std::mutex> guard(deviceLock);
    if (deviceUsers == 0) return;
    if (--deviceUsers == 0) CloseDevice();
}

// The buffer being mixed at the call may have started before it: the one after it has not.
void WaitForWholeAudioBuffer() {
    MixedBuffers& mixed = Mixed();
    std::unique_lock<std::mutex> guard(mixed.lock);
    const uint64_t wanted = mixed.count + 2;
    mixed.allowed = wanted;
    mixed.mixed.notify_all();
    mixed.mixed.wait(guard, [&mixed, wanted] { return !mixed.deviceOpen || mixed.count >= wanted; });
}

void StopPacingAudio() {
    {
        std::lock_guard<std::mutex> guard(Mixed().lock);
        Mixed().allowed = std::numeric_limits<uint64_t>::max();
    }
    Mixed().mixed.notify_all();
}
