// The sound bank: 20 wave slots played through the sound device.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class SoundBank {
public:
    SoundBank();
    ~SoundBank();

    int Init(HWND window);
    int LoadWave(const char* file, uint16_t slot);
    void FreeSlot(uint16_t slot);
    int Play(uint16_t slot, int loop);
    int PlayWith(uint16_t slot, int loop, int32_t volume, int32_t pan, uint32_t frequency);
    void Stop(uint16_t slot);
    void Rewind(uint16_t slot);
    void SetVolume(uint16_t slot, int32_t volume);
    void SetPan(uint16_t slot, int32_t pan);
    void SetFrequency(uint16_t slot, uint32_t frequency);
};

extern SoundBank soundBank;
