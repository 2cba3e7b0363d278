/*
 * Drives the pause menu tick by tick on the virtual clock and checks where resume, restart and
 * quit lead from each pause state. A table gives the expected states, and Open puts the shared
 * game globals into a pause that is already under way. The tests then feed control bits through
 * Tick, Ticks and Press and read the outcome from the same globals. Each case has to start with
 * Open, because the one before leaves those globals changed.
 */
#include <gtest/gtest.h>

#include "GameFixtures.h"
#include "platform/mmsystem.h"

namespace {

struct PauseCase {
    u32 pauseState;
    u32 pausedFromState;
    u32 replayReturn;  // where the replay that is paused returns: the list, or after a live run its prompt
    u32 restartState;
    u32 quitState;
    // The row selected after quitting: 2 in the car selects, 1 in the replay list and the save
    // prompts.
    u32 quitCursor;
};

// The replay pauses appear twice because quitting them follows replayReturn, while their restart
// leads to the live race either way.
const PauseCase pauses[] = {
    {PauseTimeTrial, TimeTrialRace, ReplayList, TimeTrialRace, TimeTrialCarSelect, 2},
    {PauseTimeTrialReplay, TimeTrialReplay, ReplayList, TimeTrialRace, ReplayList, 1},
    {PauseTimeTrialReplay, TimeTrialReplay, TimeTrialSavePrompt, TimeTrialRace, TimeTrialSavePrompt, 1},
    {PauseVersus, VersusRace, ReplayList, VersusRace, VersusCarSelect, 2},
    {PauseVersusReplay, VersusReplay, ReplayList, VersusRace, ReplayList, 1},
    {PauseVersusReplay, VersusReplay, VersusSavePrompt, VersusRace, VersusSavePrompt, 1},
};

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
    }
    // The pause menu as the car steps open it, 500 ms ago, over a run paused before for 40 ms.
    void Open(const PauseCase& pause) {
        StartGameValues();
        gameState = pause.pauseState;
        pausedFrom = pause.pausedFromState;
        pauseStartMs = timeGetTime();
        pausedMs = 40;
        replayReturnState = pause.replayReturn;
        // These values are marks that differ from what quitting leaves: position and heights must
        // become 0, and the segment must take over the 9 from flyPoint.
        cameras.flyPoint = 9;
        playerCarState.position = {4, 5, 6};
        playerCarState.frontHeight = playerCarState.rearHeight = 7;
        // The first tick adds the last 17 ms, so a control given in it acts exactly 500 ms after
        // pauseStartMs.
        AdvanceVirtualClock(500 - 17);
    }
};

TEST_F(PauseMenuTest, BrakeMenuOrAccelOnTheFirstRowResumeAndCountThePause) {
    for (const PauseCase& pause : pauses) {
        for (ControlBits control : {ControlBrake, ControlMenu, ControlAccel}) {
            Open(pause);
            Tick(control);
            EXPECT_EQ(gameState, pause.pausedFromState) << pause.pauseState << " " << control;
            EXPECT_EQ(pausedMs, 40u + 500u);
            // The control counts as held after the resume, so the same press is not taken a second
            // time.
            EXPECT_EQ(acceptHeld, 1u);
        }
    }
}

TEST_F(PauseMenuTest, RestartStartsALiveRaceOfThePausedMode) {
    for (const PauseCase& pause : pauses) {
        Open(pause);
        // One step down goes from resume in row 0 to restart in row 1.
        Press(ControlDown);
        Press(ControlAccel);
        EXPECT_EQ(gameState, pause.restartState) << pause.pauseState;
        EXPECT_EQ(resetPlayerCar, 1u);
        EXPECT_EQ(resetGhostCar, 1u);
        EXPECT_EQ(resetCpuCar, 1u);
        EXPECT_EQ(acceptHeld, 1u);
        EXPECT_EQ(pausedMs, 40u) << "a restart does not count the pause";
    }
}

TEST_F(PauseMenuTest, QuitLeavesForTheCarSelectOrWhereTheReplayReturns) {
    for (const PauseCase& pause : pauses) {
        Open(pause);
        Press(ControlDown);
        Press(ControlDown);
        Press(ControlDown);  // the last row holds the cursor
        EXPECT_EQ(menuCursor, 2u);
        Press(ControlAccel);
        EXPECT_EQ(gameState, pause.quitState) << pause.pauseState;
        EXPECT_EQ(menuCursor, pause.quitCursor);
        EXPECT_EQ(resetPlayerCar, 1u);
        // Quitting leaves the computer car's reset flag alone, whereas a restart sets all three.
        EXPECT_EQ(resetCpuCar, 0u);
        EXPECT_EQ(acceptHeld, 1u);
        EXPECT_EQ(playerCarState.position.x, 0);
        EXPECT_EQ(playerCarState.position.y, 0);
        EXPECT_EQ(playerCarState.position.z, 0);
        EXPECT_EQ(playerCarState.frontHeight, 0);
        EXPECT_EQ(playerCarState.rearHeight, 0);
        EXPECT_EQ(playerCarState.segment, 9);
    }
}

TEST_F(PauseMenuTest, MenuHeldFromThePauseEntryResumesOnlyAfterARelease) {
    Open(pauses[3]);
    acceptHeld = 1;  // as the pause entry left it
    // While acceptHeld is 1 the held control is ignored, so five ticks change nothing. Only a tick
    // without controls clears the flag.
    Ticks(ControlMenu, 5);
    EXPECT_EQ(gameState, static_cast<u32>(PauseVersus));
    Tick(0);
    EXPECT_EQ(acceptHeld, 0u);
    Tick(ControlMenu);
    EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
}

}  // namespace
