// The sound bank's device set-up, play calls and slot lifetime, observed on the mixer
// voices behind its buffers.
#include "device/SoundBank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotVoices.h"
#include "platform/DirectSoundFaults.h"
#include "platform/TestHooks.h"

namespace {
// Every message box raised while a test runs is collected as "caption: text", so a test can check
// the exact wording as well as that no box came up.
class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The faults outlive a single test, so they are cleared on both sides of each one.
        ClearDirectSoundFaults();
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        // The observer captures this, so it has to be replaced before the fixture and its boxes
        // are destroyed.
        SetMessageBoxObserver({});
        ClearDirectSoundFaults();
    }
    // ASSERT_EQ returns from this helper only: a failed load marks the test as failed, but the
    // calling test runs on.
    void LoadSlot(SoundBank& bank, uint16_t slot) { ASSERT_EQ(LoadSlotWave(bank, folder, slot), 1); }
    static MixerVoice VoiceOf(uint16_t slot) { return VoiceOfSlot(slot); }

    TempFolder folder;
    std::vector<std::string> boxes;
};
}  // namespace

TEST_F(SoundBankTest, InitFailuresAndTheirMessages) {
    struct Case {
        DirectSoundFault fault;
        std::vector<std::string> messages;
    } cases[] = {
        {DirectSoundFault::Create, {"Error: Create DirectSound Error"}},
        {DirectSoundFault::CooperativeLevel, {}},
        {DirectSoundFault::CreateBuffer, {"Error: Create SoundBuffer Error"}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        SoundBank bank;
        // The fault is armed just before Init on a bank of its own, so each case breaks a single
        // step. A refused cooperative level must fail as well, but without a box.
        FailNextDirectSoundCall(c.fault);
        EXPECT_EQ(bank.Init(nullptr), 0);
        EXPECT_EQ(boxes, c.messages);
    }
    boxes.clear();
    SoundBank bank;
    EXPECT_EQ(bank.Init(nullptr), 1);
    EXPECT_NE(bank.primaryBuffer, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SoundBankTest, PlayWithSetsPanVolumeAndFrequencyAndLoopsOnlyForOne) {
    SoundBank bank;
    ASSERT_EQ(bank.Init(nullptr), 1);
    LoadSlot(bank, 0);
    LoadSlot(bank, 2);

    EXPECT_EQ(bank.PlayWith(0, 1, -10000, 300, 5000), 1);
    // VoiceOf returns a copy made under the mixer's lock, so later changes show only after
    // fetching the voice again.
    MixerVoice engine = VoiceOf(0);
    EXPECT_TRUE(engine.playing && engine.looping);
    EXPECT_EQ(engine.volume, -10000);
    EXPECT_EQ(engine.pan, 300);
    EXPECT_EQ(engine.frequency, 5000u);

    bank.SetVolume(0, -1200);
    bank.SetFrequency(0, 19000);
    EXPECT_EQ(VoiceOf(0).volume, -1200);
    EXPECT_EQ(VoiceOf(0).frequency, 19000u);
    // Frequency 0 is kept as 0 and leaves ownRate at 22050.
    bank.SetFrequency(0, 0);
    EXPECT_EQ(VoiceOf(0).frequency, 0u);
    EXPECT_EQ(VoiceOf(0).ownRate, 22050u);

    // The second argument is 2 here: only 1 asks for a loop, not just any nonzero value.
    EXPECT_EQ(bank.Play(2, 2), 1);
    MixerVoice select = VoiceOf(2);
    EXPECT_FALSE(select.looping);
    EXPECT_EQ(select.volume, 0);
    EXPECT_EQ(select.pan, 0);
    EXPECT_EQ(select.frequency, 0u);

    bank.Stop(0);
    EXPECT_FALSE(VoiceOf(0).playing);
}

TEST_F(SoundBankTest, CallsOnASlotThatIsNotLoadedDoNothing) {
    SoundBank bank;
    ASSERT_EQ(bank.Init(nullptr), 1);
    std::string bad = folder.Write("select.wav", "not a wave");
    EXPECT_EQ(bank.LoadWave(bad.c_str(), 2), 0);
    EXPECT_EQ(bank.Play(2, 0), 0);
    EXPECT_EQ(bank.PlayWith(2, 1, 0, 0, 0), 0);
    bank.SetVolume(2, -100);
    bank.SetPan(2, 100);
    bank.SetFrequency(2, 100);
    bank.Stop(2);
    bank.Rewind(2);
    bank.FreeSlot(2);
    EXPECT_EQ(bank.buffers[2], nullptr);
    EXPECT_EQ(bank.loaded[2], 0u);
}

TEST_F(SoundBankTest, FreeingSlotsAndTheBankReleasesEveryVoice) {
    {
        SoundBank bank;
        ASSERT_EQ(bank.Init(nullptr), 1);
        for (uint16_t slot = 0; slot < kSoundSlotCount; slot++) LoadSlot(bank, slot);
        bank.Play(5, 1);
        // The slot is freed while its sound plays. Slot 5 has 100005 frames and slot 6 has 100006,
        // so the search by length can tell that only the first is gone.
        bank.FreeSlot(5);
        EXPECT_EQ(bank.buffers[5], nullptr);
        EXPECT_EQ(bank.waveData[5], nullptr);
        EXPECT_EQ(bank.loaded[5], 0u);
        EXPECT_EQ(VoiceOf(5).frameCount, 0u);
        EXPECT_NE(VoiceOf(6).frameCount, 0u);
    }
    // The mixer outlives the bank, so a voice the destructor failed to free would still be found
    // here.
    for (uint16_t slot = 0; slot < kSoundSlotCount; slot++) EXPECT_EQ(VoiceOf(slot).frameCount, 0u) << slot;
}
