// The sound bank's wave loader: every failure message with a small file of its own, the
// files it accepts, and the buffer steps' failures through the DirectSound fault hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveFixtures.h"
#include "device/SoundBank.h"
#include "platform/AudioDevice.h"
#include "platform/DirectSoundFaults.h"
#include "platform/TestHooks.h"

namespace {
class WaveLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An armed fault outlives the test that set it and would otherwise strike in this Init.
        ClearDirectSoundFaults();
        // Each box becomes one "caption: text" entry, so a test can compare the exact messages and
        // their order.
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        ASSERT_EQ(bank.Init(nullptr), 1);
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        SetMessageBoxObserver({});
        ClearDirectSoundFaults();
    }
    // Each load overwrites the same file, so cases differ only in the bytes and the slot.
    int Load(const std::string& bytes, uint16_t slot = 0) { return bank.LoadWave(folder.Write("w.wav", bytes).c_str(), slot); }

    TempFolder folder;
    SoundBank bank;
    std::vector<std::string> boxes;
};

// 64 bytes are 16 frames of 16-bit stereo, at 4 bytes a frame.
const std::string kSamples = std::string(64, '\x11');
// The 16 format bytes plus a zero cbSize field, 18 bytes in all.
const std::string kPcmFormat = Format16(1, 2, 22050, 16) + Le16(0);
}  // namespace

TEST_F(WaveLoaderTest, EachBadFileGivesItsMessageAndLeavesTheSlotEmpty) {
    // The loader takes the first sub-chunk for the format whatever its id. The LIST case therefore
    // fails on its tag: its data begins with the letters IN, which do not read as the value 1 of
    // PCM. The last case claims 65 bytes where 64 exist.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not RIFF", "RIFX" + Le32(4) + "WAVE", "This file is not Wave"},
        {"RIFF but not WAVE", Riff("AVI ", Chunk("fmt ", kPcmFormat)), "This file is not Wave"},
        {"no sub-chunk", Riff("WAVE", ""), "Cannot find fmt"},
        {"format chunk cut short", Riff("WAVE", Chunk("fmt ", Format16(1, 2, 22050, 16).substr(0, 10))),
         "Cannot read fmt"},
        {"format tag 3", Riff("WAVE", Chunk("fmt ", Format16(3, 2, 22050, 32) + Le16(0)) + Chunk("data", kSamples)),
         "This file is not pcm"},
        {"first sub-chunk not the format", Riff("WAVE", Chunk("LIST", "INFOabcdefghijklmn") + Chunk("fmt ", kPcmFormat)),
         "This file is not pcm"},
        {"format chunk claims too much", Riff("WAVE", Chunk("fmt ", kPcmFormat, 5000) + Chunk("data", kSamples)),
         "Cannot Ascend"},
        {"no data chunk", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("junk", kSamples)), "Cannot find data"},
        // A claim past 2 GiB, which only the size check can refuse: a read of that length is a
        // negative count.
        {"data chunk claims more than the file", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples, 0xFFFFFF00)),
         "Cannot read data"},
        {"data one byte short", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples, 65)), "Cannot read data"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(Load(c.bytes), 0) << c.what;
        // The whole list is compared, so a second box for the same failure would fail the case
        // too.
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("error: ") + c.message}) << c.what;
        EXPECT_EQ(bank.loaded[0], 0u) << c.what;
        EXPECT_EQ(bank.waveData[0], nullptr) << c.what;
        EXPECT_EQ(bank.buffers[0], nullptr) << c.what;
    }
    boxes.clear();
    EXPECT_EQ(bank.LoadWave((folder.path + "/missing.wav").c_str(), 0), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"error: Cannot open file"});
}

// The header's rate, channels and bits do not shape the buffer: the 44100 Hz mono 8-bit file is
// accepted and its bytes are kept unconverted. The junk case passes because its data starts with
// the value 1 where the format tag is read.
TEST_F(WaveLoaderTest, AcceptedFilesKeepTheirBytesInTheFixedFormat) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"22050 Hz stereo 16-bit", PcmWave(kSamples)},
        {"44100 Hz mono 8-bit", Riff("WAVE", Chunk("fmt ", Format16(1, 1, 44100, 8) + Le16(0)) + Chunk("data", kSamples))},
        {"16-byte format chunk", Riff("WAVE", Chunk("fmt ", Format16(1, 2, 22050, 16)) + Chunk("data", kSamples))},
        {"first sub-chunk starting with 1", Riff("WAVE", Chunk("junk", Le16(1) + std::string(16, '\0')) + Chunk("data", kSamples))},
        {"RIFF size larger than the file", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("data", kSamples), 100000)},
        {"chunks before the data", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("fact", "abc") + Chunk("data", kSamples))},
    };
    // Each case gets its own slot, so all the buffers are still alive when the mixer's voices are
    // checked below.
    for (uint16_t slot = 0; slot < std::size(cases); slot++) {
        const Case& c = cases[slot];
        EXPECT_EQ(Load(c.bytes, slot), 1) << c.what;
        EXPECT_TRUE(boxes.empty()) << c.what;
        ASSERT_EQ(bank.loaded[slot], 1u) << c.what;
        ASSERT_EQ(bank.waveSize[slot], kSamples.size()) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bank.waveData[slot]), kSamples.size()), kSamples) << c.what;
        void *r1 = nullptr, *r2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // The lock covers the whole buffer from offset 0, so nothing wraps and the first part must
        // hold all 64 bytes; the second part stays empty.
        ASSERT_EQ(bank.buffers[slot]->Lock(0, (DWORD)kSamples.size(), &r1, &n1, &r2, &n2, 0), DS_OK);
        EXPECT_EQ(std::string(static_cast<char*>(r1), n1), kSamples) << c.what;
        bank.buffers[slot]->Unlock(r1, n1, r2, n2);
    }
    // The mixer's lock is held while its voices are read, as they are shared with the mixing.
    std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
    for (int v = 0; v < SoundMixer::kVoiceCount; v++) {
        const MixerVoice& voice = DeviceMixer().Voice(v);
        if (voice.samples == nullptr) continue;
        EXPECT_EQ(voice.ownRate, 22050u);
        // 64 / 4 = 16 frames for every file, even the mono 8-bit one, which by its own header
        // would have 64.
        EXPECT_EQ(voice.frameCount, kSamples.size() / 4);
    }
}

TEST_F(WaveLoaderTest, BufferFailuresGiveTheirMessages) {
    // A failure to create the buffer gives two messages, one from the inner step and one from the
    // load. A failed lock or unlock comes after the creation, so the buffer stays in the slot
    // although the slot does not count as loaded. The empty data chunk fails without a fault, and
    // its fault field is not used.
    struct Case {
        const char* what;
        std::string bytes;
        bool armed;
        DirectSoundFault fault;
        std::vector<std::string> messages;
        uint32_t keepsBuffer;
    } cases[] = {
        {"empty data chunk", Riff("WAVE", Chunk("fmt ", kPcmFormat) + Chunk("data", "")), false, DirectSoundFault::Lock,
         {"error: Create Sound Buffer Error", "error: Cannot create secondery buffer"}, 0},
        {"buffer refused", PcmWave(kSamples), true, DirectSoundFault::CreateBuffer,
         {"error: Create Sound Buffer Error", "error: Cannot create secondery buffer"}, 0},
        {"no version-8 interface", PcmWave(kSamples), true, DirectSoundFault::QueryInterface,
         {"error: Queryinterface Error", "error: Cannot create secondery buffer"}, 0},
        {"lock fails", PcmWave(kSamples), true, DirectSoundFault::Lock, {"error: Fillbuffer error"}, 1},
        {"unlock fails", PcmWave(kSamples), true, DirectSoundFault::Unlock, {"error: Fillbuffer error"}, 1},
    };
    for (const Case& c : cases) {
        ClearDirectSoundFaults();
        // The lock case leaves its buffer in the slot, and without this the next case's buffer
        // check would see the old one.
        bank.FreeSlot(0);
        boxes.clear();
        if (c.armed) FailNextDirectSoundCall(c.fault);
        EXPECT_EQ(Load(c.bytes), 0) << c.what;
        EXPECT_EQ(boxes, c.messages) << c.what;
        EXPECT_EQ(bank.loaded[0], 0u) << c.what;
        EXPECT_EQ(bank.waveData[0], nullptr) << c.what;
        EXPECT_EQ(bank.buffers[0] != nullptr, c.keepsBuffer != 0) << c.what;
    }
}

// The loss strikes one call only; the loader restores the buffer, tries again and succeeds without
// showing a message.
TEST_F(WaveLoaderTest, ALostBufferIsRestoredOnceWhileFilling) {
    FailNextDirectSoundCall(DirectSoundFault::LostBuffer);
    EXPECT_EQ(Load(PcmWave(kSamples)), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bank.loaded[0], 1u);
}
