// The one audio output of the process: opened through SDL2_mixer at 22050 Hz, 16-bit
// stereo, shared by the music and the DirectSound buffers, whose mixer is added to the
// stream after the music. Each user holds a reference; the last release closes it.
#pragma once

#include <cstdint>

#include "platform/SoundMixer.h"

constexpr int kAudioDeviceRate = 22050;
constexpr int kAudioChunkFrames = 512;  // frames per device callback: the output latency

bool AcquireAudioDevice();
void ReleaseAudioDevice();

// The mixer of the DirectSound buffers, fed to the device.
SoundMixer& DeviceMixer();

// Returns once the device has mixed a whole buffer that started after the call, so that
// buffer sounds the state of the sound buffers at the call; at once when no device is open.
// From then on the device mixes nothing more until the next call (or two seconds), so each
// frame step of a paced run gets the same buffers however long it takes.
void WaitForWholeAudioBuffer();
// The device mixes freely again.
void StopPacingAudio();
