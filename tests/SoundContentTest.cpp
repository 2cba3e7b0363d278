// The generated sounds and music: the wave files' format, the loops' seams, and that the
// game's own loaders and the music device take every file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContentWaves.h"
#include "WaveFixtures.h"
#include "device/SoundBank.h"
#include "platform/mmsystem.h"
#include "platform/TestHooks.h"
#include "storage/Music.h"

namespace {
const std::string kData = std::string(VMQ_RUN_DIR) + "/data/";
}  // namespace

TEST(SoundContent, TheThreeWavesArePcm22050Stereo16AndLoadIntoTheBank) {
    std::vector<std::string> boxes;
    SetMessageBoxObserver([&](const char* caption, const char* text) { boxes.push_back(std::string(caption) + text); });
    SoundBank bank;
    ASSERT_EQ(bank.Init(nullptr), 1);
    const char* names[] = {"engine.wav", "ground.wav", "select.wav"};
    for (uint16_t slot = 0; slot < 3; slot++) {
        Wave wave = ReadWave(kData + names[slot]);
        EXPECT_EQ(wave.tag, 1) << names[slot];
        EXPECT_EQ(wave.channels, 2) << names[slot];
        EXPECT_EQ(wave.rate, 22050u) << names[slot];
        EXPECT_EQ(wave.bits, 16) << names[slot];
        EXPECT_EQ(bank.LoadWave((kData + names[slot]).c_str(), slot), 1) << names[slot];
    }
    EXPECT_TRUE(boxes.empty());
    SetMessageBoxObserver({});
}

// From the last frame to the first is no larger a step than the loop's own steps.
TEST(SoundContent, TheLoopsRunOnFromTheirEndIntoTheirStart) {
    for (const char* name : {"engine.wav", "ground.wav"}) {
        Wave wave = ReadWave(kData + name);
        ASSERT_GT(wave.samples.size(), 4000u) << name;
        for (int side = 0; side < 2; side++) {
            int largest = 0;
            for (size_t i = side + 2; i < wave.samples.size(); i += 2)
                largest = std::max(largest, std::abs(wave.samples[i] - wave.samples[i - 2]));
            int seam = std::abs(wave.samples[side] - wave.samples[wave.samples.size() - 2 + side]);
            EXPECT_LE(seam, largest) << name << " side " << side;
            EXPECT_GT(largest, 0) << name;
        }
    }
}

// Short, and fading to silence: no click at its end.
TEST(SoundContent, TheSelectBlipIsShortAndEndsInSilence) {
    Wave wave = ReadWave(kData + "select.wav");
    ASSERT_FALSE(wave.samples.empty());
    EXPECT_LT(wave.samples.size() / 2, 22050u / 5);
    const size_t lastFiveMs = 2 * 22050 / 200;
    for (size_t i = wave.samples.size() - lastFiveMs; i < wave.samples.size(); i++)
        EXPECT_LT(std::abs(wave.samples[i]), 33) << "sample " << i;  // below -60 dBFS
    EXPECT_EQ(wave.samples.back(), 0);
}

// A steady roar several seconds long as the game plays it (at 15000 Hz): every 20 ms lies
// within 6 dB of the loop's level, with no crackle bursts above it and no gaps below.
TEST(SoundContent, TheGroundLoopIsASteadyRoarSeveralSecondsLong) {
    Wave wave = ReadWave(kData + "ground.wav");
    ASSERT_EQ(wave.channels, 2);
    EXPECT_GE(wave.samples.size() / 2, 3u * 15000);
    const double loop = RmsDbfs(wave.samples.data(), wave.samples.size());
    const size_t window = 2 * 22050 / 50;
    for (size_t at = 0; at + window <= wave.samples.size(); at += window) {
        const double level = RmsDbfs(wave.samples.data() + at, window);
        EXPECT_NEAR(level, loop, 6.0) << "at frame " << at / 2;
    }
}

TEST(SoundContent, TheMusicFolderHoldsThreeTracksTheMusicDevicePlays) {
    TempFolder folder;
    std::filesystem::create_directory_symlink(std::string(VMQ_RUN_DIR) + "/bgm", folder.path + "/bgm");
    char start[4096];
    ASSERT_EQ(getcwd(start, sizeof start), start);
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    ASSERT_GE(ListMusicFiles(), 3);
    ASSERT_EQ(chdir("bgm"), 0);
    for (int i = 0; i < musicFileCount; i++) {
        std::string name = musicFiles[i].cFileName;
        EXPECT_EQ(mciSendStringA(("open " + name + " alias music").c_str(), nullptr, 0, nullptr), 0u) << name;
        EXPECT_EQ(mciSendStringA("play music", nullptr, 0, nullptr), 0u) << name;
        EXPECT_EQ(mciSendStringA("close music", nullptr, 0, nullptr), 0u) << name;
    }
    EXPECT_EQ(chdir(start), 0);
}
