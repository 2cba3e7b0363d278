// The generated sounds and music: the wave files' format, the loops' seams, and that the
// game's own loaders and the music device take every file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WaveFixtures.h"
#include "device/SoundBank.h"
#include "platform/mmsystem.h"
#include "platform/TestHooks.h"
#include "storage/Music.h"

namespace {
// Holds the header fields as read and the samples interleaved left, right. The zero defaults
// remain when the file cannot be read, so checks on the format fail plainly.
struct Wave {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Builds the value from the highest byte down: 22 56 00 00 in hex gives 0x5622, which is 22050.
// The cast to uint8_t keeps a byte above 0x7F from being sign-extended and overwriting the higher
// bits.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | (uint8_t)b[at + i];
    return v;
}

// Reads the canonical layout the generator writes: "fmt " then "data".
Wave ReadWave(const std::string& path) {
    Wave wave;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return wave;
    std::string bytes;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    // The length is tested first so that the later offsets exist; compare gives 0 on a match, so
    // any other result rejects the file.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") || bytes.compare(36, 4, "data"))
        return wave;
    wave.tag = (uint16_t)Le(bytes, 20, 2);
    wave.channels = (uint16_t)Le(bytes, 22, 2);
    wave.rate = Le(bytes, 24, 4);
    wave.bits = (uint16_t)Le(bytes, 34, 2);
    uint32_t size = Le(bytes, 40, 4);
    // A data size beyond the end of the file leaves the samples empty but keeps the format fields.
    // The subtraction cannot wrap, as at least 44 bytes are present.
    if (size > bytes.size() - 44) return wave;
    wave.samples.resize(size / 2);
    for (size_t i = 0; i < wave.samples.size(); i++) wave.samples[i] = (int16_t)Le(bytes, 44 + 2 * i, 2);
    return wave;
}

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
        // Stopping here on a short or unreadable file also keeps the indexing below within the
        // samples.
        ASSERT_GT(wave.samples.size(), 4000u) << name;
        for (int side = 0; side < 2; side++) {
            int largest = 0;
            // Neighbours on one side lie two samples apart, so the first step compares sample 2
            // with 0 on the left, or 3 with 1 on the right.
            for (size_t i = side + 2; i < wave.samples.size(); i += 2)
                largest = std::max(largest, std::abs(wave.samples[i] - wave.samples[i - 2]));
            int seam = std::abs(wave.samples[side] - wave.samples[wave.samples.size() - 2 + side]);
            EXPECT_LE(seam, largest) << name << " side " << side;
            // A silent loop would pass the seam check with 0 against 0, so some movement is
            // required.
            EXPECT_GT(largest, 0) << name;
        }
    }
}

TEST(SoundContent, TheSelectBlipIsShort) {
    Wave wave = ReadWave(kData + "select.wav");
    ASSERT_FALSE(wave.samples.empty());
    // Half the samples are frames: fewer than 4410, or 0.2 s at 22050 Hz.
    EXPECT_LT(wave.samples.size() / 2, 22050u / 5);
}

TEST(SoundContent, TheMusicFolderHoldsTwoTracksTheMusicDevicePlays) {
    TempFolder folder;
    std::filesystem::create_directory_symlink(std::string(VMQ_RUN_DIR) + "/bgm", folder.path + "/bgm");
    char start[4096];
    // getcwd returns the buffer it was given on success. The path is kept because the working
    // directory belongs to the whole process and is changed twice below.
    ASSERT_EQ(getcwd(start, sizeof start), start);
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    ASSERT_GE(ListMusicFiles(), 2);
    // The listed names carry no folder, so they open only from inside bgm.
    ASSERT_EQ(chdir("bgm"), 0);
    bool midi = false;
    for (int i = 0; i < musicFileCount; i++) {
        std::string name = musicFiles[i].cFileName;
        midi = midi || name.ends_with(".mid");
        // An MCI command returns 0 on success. Every file uses the same alias, so each must be
        // closed before the next is opened.
        EXPECT_EQ(mciSendStringA(("open " + name + " alias music").c_str(), nullptr, 0, nullptr), 0u) << name;
        EXPECT_EQ(mciSendStringA("play music", nullptr, 0, nullptr), 0u) << name;
        EXPECT_EQ(mciSendStringA("close music", nullptr, 0, nullptr), 0u) << name;
    }
    EXPECT_TRUE(midi);
    EXPECT_EQ(chdir(start), 0);
}
