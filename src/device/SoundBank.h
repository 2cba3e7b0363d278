// The sound bank: 20 slots, each holding the samples of one PCM wave file in a DirectSound
// buffer that is played once or looped with its own volume, pan and frequency.
#pragma once

#include <cstdint>

#include "platform/dsound.h"
#include "platform/win32.h"

constexpr int kSoundSlotCount = 20;

class SoundBank {
public:
    SoundBank();
    ~SoundBank();

    int Init(HWND window);
    int LoadWave(const char* file, uint16_t slot);
    int CreateSlotBuffer(uint16_t slot);
    int FillBuffer(uint16_t slot);
    void FreeSlot(uint16_t slot);
    int Play(uint16_t slot, int loop);
    int PlayWith(uint16_t slot, int loop, int32_t volume, int32_t pan, uint32_t frequency);
    void Stop(uint16_t slot);
    void Rewind(uint16_t slot);
    void SetVolume(uint16_t slot, int32_t volume);
    void SetPan(uint16_t slot, int32_t pan);
    void SetFrequency(uint16_t slot, uint32_t frequency);

    IDirectSound8* directSound;
    IDirectSoundBuffer* primaryBuffer;
    IDirectSoundBuffer8* buffers[kSoundSlotCount];
    uint32_t loaded[kSoundSlotCount];
    uint8_t* waveData[kSoundSlotCount];
    uint32_t waveSize[kSoundSlotCount];
};

extern SoundBank soundBank;
