/*
 * Checks how the versus replay starts, ends, pauses and returns to the screen it came from. SetUp
 * asks for the reset of both cars and gives an empty input log, and the tests run the countdown
 * out before they place the replay where they need it. In a replay raceTick is the last recorded
 * tick and stays put, while replayTick advances towards it; the replay ends at that tick or at the
 * third lap, whichever comes first.
 */
#include <gtest/gtest.h>

#include "CourseFixtures.h"
#include "GameFixtures.h"
#include "game/StateHandlers.h"

namespace {

// The versus replay step on a level straight course, with a recording of coasting ticks.
class VersusReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        SetLevelStraightCourse(40);
        SetPlainCars();
        for (ControlBits& bits : inputLog) bits = 0;
        finalTimeMs = 61000;
        replayReturnState = ReplayList;
        gameState = VersusReplay;
        resetPlayerCar = resetCpuCar = 1;
    }
};

TEST_F(VersusReplayTest, StartsBesideTheComputerCarAfterItsCountdown) {
    raceTick = 500;
    Ticks(0, countdownTicks - 1);
    EXPECT_EQ(replayTick, -1);
    EXPECT_DOUBLE_EQ(playerCarState.position.z, 1.0);
    EXPECT_DOUBLE_EQ(cpuCarState.position.z, -1.0);
    EXPECT_EQ(raceTimeMs, 0u);
}

TEST_F(VersusReplayTest, TheLastTickOfTheLogEndsTheReplayEvenWithoutAFinish) {
    // A recording that fills the whole log. From inputLogLength - 3 the first tick reaches - 2 and
    // plays on; the second reaches - 1, the last entry, and ends the replay.
    raceTick = inputLogLength - 1;
    Ticks(0, countdownTicks - 1);
    replayTick = inputLogLength - 3;
    Tick(0);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplay));
    Tick(0);
    EXPECT_EQ(replayTick, inputLogLength - 1);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplayEnd));
    EXPECT_EQ(finishCounter, 1) << "the tick that ends the replay is the first end tick";
    Tick(0);
    EXPECT_EQ(replayTick, inputLogLength - 1) << "never beyond the recording";
    EXPECT_EQ(raceTimeMs, finalTimeMs);
}

TEST_F(VersusReplayTest, TheThirdLapEndsTheReplayWithoutStoringALapTime) {
    // The recording is far longer than this test runs, so only the lap can end the replay.
    raceTick = 5000;
    Ticks(0, countdownTicks - 1);
    // A marker that a stored third lap time would overwrite, as the live race does at the same
    // place.
    lapTimes[2] = 777;
    playerCarState.lap = 3;
    playerCarState.position = {2.5, 0, 1};
    playerCarState.segment = 1;
    playerCarState.nextCheckpoint = 1;
    Tick(0);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplayEnd));
    EXPECT_EQ(playerCarState.lap, 3);
    EXPECT_EQ(lapTimes[2], 777u);
}

TEST_F(VersusReplayTest, AfterThreeHundredEndTicksTheGameReturnsAndTheFlyThroughStartsOver) {
    raceTick = 5000;
    Ticks(0, countdownTicks - 1);
    gameState = VersusReplayEnd;
    finishCounter = 0;
    // Values unlike the start ones, so that the return to 0, 1 and 2 is visible.
    cameras.flyStep = 12;
    cameras.flyPoint = 30;
    cameras.flyTarget = 31;
    // The 299th end tick still shows the end; the 300th leaves it for replayReturnState.
    Ticks(0, 299);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplayEnd));
    EXPECT_EQ(raceTimeMs, 61000u);
    Tick(0);
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(menuCursor, 1u);
    EXPECT_EQ(cameras.flyStep, 0);
    EXPECT_EQ(cameras.flyPoint, 1);
    EXPECT_EQ(cameras.flyTarget, 2);
}

TEST_F(VersusReplayTest, MenuPausesTheReplayButNotItsEnd) {
    raceTick = 5000;
    Ticks(0, countdownTicks - 1);
    // The end state is tried first, because the pause from the replay leaves both of these states.
    gameState = VersusReplayEnd;
    Tick(ControlMenu);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplayEnd));
    gameState = VersusReplay;
    Press(ControlMenu);
    EXPECT_EQ(gameState, static_cast<u32>(PauseVersusReplay));
    EXPECT_EQ(pausedFrom, static_cast<u32>(VersusReplay));
}

}  // namespace
