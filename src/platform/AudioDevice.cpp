#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace {
std::mutex deviceLock;
int deviceUsers = 0;

void MixBuffersAfterMusic(void*, Uint8* stream, int bytes) {
    DeviceMixer().Mix(reinterpret_cast<int16_t*>(stream), (uint32_t)bytes / 4);
}

// No format change is allowed: SDL converts to whatever the hardware wants, and the
// stream the mixer sees is always 22050 Hz, 16-bit, stereo.
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(kAudioDeviceRate, AUDIO_S16SYS, 2, kAudioChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_SetPostMix(MixBuffersAfterMusic, nullptr);
    return true;
}

void CloseDevice() {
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
