// Stand-in until the sound device exists: Init fails, so the game runs silently.
#include "device/SoundBank.h"

SoundBank::SoundBank() {}
SoundBank::~SoundBank() {}
int SoundBank::Init(HWND) { return 0; }
int SoundBank::LoadWave(const char*, uint16_t) { return 0; }
void SoundBank::FreeSlot(uint16_t) {}
int SoundBank::Play(uint16_t, int) { return 0; }
int SoundBank::PlayWith(uint16_t, int, int32_t, int32_t, uint32_t) { return 0; }
void SoundBank::Stop(uint16_t) {}
void SoundBank::Rewind(uint16_t) {}
void SoundBank::SetVolume(uint16_t, int32_t) {}
void SoundBank::SetPan(uint16_t, int32_t) {}
void SoundBank::SetFrequency(uint16_t, uint32_t) {}
