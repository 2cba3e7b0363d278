// The sound bank's slots as the mixer voices behind them: each slot gets a wave of its own
// length, by which its voice is found.
#pragma once

#include <mutex>
#include <string>

#include "TempFolder.h"
#include "WaveFixtures.h"
#include "device/SoundBank.h"
#include "platform/AudioDevice.h"

// The frames of a slot's wave: about 4.5 s, so that a sound is still playing when a test
// looks at it.
inline uint32_t SlotFrames(uint16_t slot) { return 100000 + slot; }

// Loads the slot's own wave into the bank; its result.
inline int LoadSlotWave(SoundBank& bank, const TempFolder& folder, uint16_t slot) {
    const std::string file = folder.Write("slot" + std::to_string(slot) + ".wav",
                                          PcmWave(std::string(4 * SlotFrames(slot), '\x01')));
    return bank.LoadWave(file.c_str(), slot);
}

// The voice that holds the slot's wave; a voice with no frames when none does.
inline MixerVoice VoiceOfSlot(uint16_t slot) {
    std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
    for (int v = 0; v < SoundMixer::kVoiceCount; v++)
        if (DeviceMixer().Voice(v).frameCount == SlotFrames(slot)) return DeviceMixer().Voice(v);
    return MixerVoice{};
}
