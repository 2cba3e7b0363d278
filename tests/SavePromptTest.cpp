/*
 * Plays the two questions that offer to save a replay, one after a time trial and one after a
 * versus race, by setting the game's globals and running single ticks. Enter prepares a waiting
 * prompt, Tick feeds it controls, and the tests read back the game state, the cursor and the
 * player car. What was saved is judged from the run folder, where ReplayModes collects the first
 * line of each replay file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixtures.h"

namespace {

struct SavePromptMode {
    u32 screen;
    u32 carSelect;
    const char* firstLine;  // the mode line of the written replay
};

const SavePromptMode modes[] = {
    {TimeTrialSavePrompt, TimeTrialCarSelect, "1"},
    {VersusSavePrompt, VersusCarSelect, "2"},
};

class SavePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        raceTick = 20;
    }
    void Enter(const SavePromptMode& mode) {
        gameState = mode.screen;
        // Starts on row 1, No, so that a move to row 0, Yes, is visible.
        menuCursor = 1;
        // The fly point differs from the car's segment: 17 in the segment shows that the prompt
        // was left, 3 that it still waits.
        cameras.flyPoint = 17;
        playerCarState.segment = 3;
        playerCarState.brakeLight = 1;
    }
    // The mode lines of the replay files written so far.
    std::vector<std::string> ReplayModes() const {
        std::vector<std::string> modes;
        for (const auto& entry : std::filesystem::directory_iterator(folder.root / "replay")) {
            if (entry.path().extension() != ".rep") continue;
            std::ifstream file(entry.path());
            std::string line;
            std::getline(file, line);
            modes.push_back(line);
        }
        return modes;
    }
    RunFolder folder;
};

TEST_F(SavePromptTest, LeftAndRightChooseYesAndNo) {
    Enter(modes[0]);
    Tick(ControlLeft);
    EXPECT_EQ(menuCursor, 0u);
    Tick(ControlRight);
    EXPECT_EQ(menuCursor, 1u);
    // Left alone would go back to 0; with both held the cursor must still end on 1.
    Tick(ControlLeft | ControlRight);
    EXPECT_EQ(menuCursor, 1u);
    EXPECT_EQ(playerCarState.brakeLight, 0.0f);
}

TEST_F(SavePromptTest, YesSavesTheReplayAndBothAnswersLeadToTheCarSelect) {
    for (const SavePromptMode& mode : modes) {
        for (u32 row : {1u, 0u}) {
            // Emptied in each round so that the count covers one answer only. The folder must
            // exist again even for No, as iterating over a missing directory throws.
            std::filesystem::remove_all(folder.root / "replay");
            std::filesystem::create_directories(folder.root / "replay");
            Enter(mode);
            menuCursor = row;
            acceptHeld = 1;  // a held Accel acts whatever the latch
            Tick(ControlAccel);
            EXPECT_EQ(gameState, mode.carSelect);
            EXPECT_EQ(playerCarState.segment, 17);
            const std::vector<std::string> written = ReplayModes();
            if (row == 0) {
                ASSERT_EQ(written.size(), 1u);
                EXPECT_EQ(written[0], mode.firstLine);
            } else {
                EXPECT_TRUE(written.empty());
            }
        }
    }
}

TEST_F(SavePromptTest, WaitsWithoutAccel) {
    Enter(modes[1]);
    Ticks(ControlBrake | ControlMenu | ControlDown, 3);
    EXPECT_EQ(gameState, static_cast<u32>(VersusSavePrompt));
    EXPECT_EQ(playerCarState.segment, 3);
}

}  // namespace
