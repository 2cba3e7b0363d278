#include <gtest/gtest.h>

#include <fstream>

#include "GameFixtures.h"

namespace {

// The time trial's pause states reached through the game: from the main menu into a live
// run, and from the replay list into a saved replay.
class TimeTrialPauseFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
        // A time-trial replay of course 1 with car 1, automatic, 200 ticks of throttle.
        std::ofstream file(folder.root / "replay" / "20260101000000.rep");
        file << "1\n1\n60000\n199\n0\n1\n20000\n20000\n20000\n";
        for (int i = 0; i < 200; ++i) file << "4\n";
    }

    void StartTimeTrial() {
        gameState = MainMenu;
        menuCursor = 1;
        Press(ControlAccel);
        Press(ControlAccel);
        Press(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(TimeTrialRace));
        Ticks(ControlAccel, 250);
    }

    void StartSavedReplay() {
        gameState = MainMenu;
        menuCursor = 2;
        Press(ControlAccel);
        Press(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(TimeTrialReplay));
        Ticks(0, 250);
    }

    void Pause(u32 pauseState) {
        Press(ControlMenu);
        ASSERT_EQ(gameState, pauseState);
    }

    RunFolder folder;
};

TEST_F(TimeTrialPauseFlowTest, RestartAndQuitFromTheLiveRun) {
    StartTimeTrial();
    Pause(PauseTimeTrial);
    Press(ControlDown);
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialRace));
    Tick(0);
    EXPECT_EQ(raceTick, -countdownTicks + 1);
    Ticks(ControlAccel, 250);
    Pause(PauseTimeTrial);
    Press(ControlUp);  // the first row holds the cursor
    Press(ControlDown);
    Press(ControlDown);
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCarSelect));
}

TEST_F(TimeTrialPauseFlowTest, RestartFromASavedReplayStartsALiveRunWithItsCar) {
    StartSavedReplay();
    EXPECT_EQ(selectedCar, 1);
    Pause(PauseTimeTrialReplay);
    Press(ControlDown);
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialRace));
    EXPECT_EQ(selectedCar, 1);
}

TEST_F(TimeTrialPauseFlowTest, QuitFromASavedReplayReturnsToTheList) {
    StartSavedReplay();
    Pause(PauseTimeTrialReplay);
    Press(ControlDown);
    Press(ControlDown);
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(menuCursor, 1u);
}

}  // namespace
