// The menu sound: slot 2 plays once on an accepted action, and only when sound is available.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "app/Shell.h"
#include "device/SoundBank.h"
#include "game/MenuConventions.h"

namespace {

// A PCM wave of silence long enough to be still playing when the test looks.
std::string LongWave() {
    const uint32_t rate = 22050, bytes = rate * 2 * 5;
    std::string wave = "RIFF";
    auto put32 = [&](uint32_t v) { wave.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { wave.append(reinterpret_cast<const char*>(&v), 2); };
    put32(36 + bytes);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);          // PCM
    put16(1);          // mono
    put32(rate);
    put32(rate * 2);   // bytes per second
    put16(2);          // block
    put16(16);         // bits
    wave += "data";
    put32(bytes);
    wave.append(bytes, '\0');
    return wave;
}

bool SelectSoundPlaying() {
    DWORD status = 0;
    soundBank.buffers[2]->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

TEST(MenuSound, PlaysOnlyWhenSoundIsAvailable) {
    ASSERT_EQ(soundBank.Init(nullptr), 1);
    TempFolder folder;
    ASSERT_EQ(soundBank.LoadWave(folder.Write("select.wav", LongWave()).c_str(), 2), 1);
    soundAvailable = 0;
    PlayMenuSound();
    EXPECT_FALSE(SelectSoundPlaying());
    soundAvailable = 1;
    PlayMenuSound();
    EXPECT_TRUE(SelectSoundPlaying());
    soundAvailable = 0;
}

}  // namespace
