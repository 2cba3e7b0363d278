// The time-trial replay step: its countdown and clock, pause entry, end and length limit.
#include <gtest/gtest.h>

#include "RaceFixtures.h"
#include "StepUntil.h"
#include "game/StateHandlers.h"
#include "render/Cameras.h"

namespace {

// Replays a made-up recording through RunTick and checks the replay's tick counter, clock and
// state changes. The fixture fills the input log, asks for a reset of both cars and starts in
// TimeTrialReplay. The first tick then takes the reset and begins the countdown, so a test that
// wants another position sets replayTick only after that tick.
class ReplayStep : public StadiumTest {
protected:
    void SetUp() override {
        StadiumTest::SetUp();
        ghostEnabled = 0;
        // A recording of 400 ticks of throttle that never finishes its laps.
        for (int32_t t = 0; t < 400; t++) inputLog[t] = ControlAccel;
        // The index of the last recorded entry, not the number of entries: 400 ticks end at 399.
        raceTick = 399;
        finalTimeMs = 12345;
        selectedCar = 0;
        transmission = 0;
        gameState = TimeTrialReplay;
        replayReturnState = ReplayList;
        resetPlayerCar = resetGhostCar = 1;
        acceptHeld = 0;
        // Values unlike those expected after the replay, so that the last test can tell that the
        // camera flight was started afresh.
        flyPoint = 30;
        flyStep = 7;
    }
};

TEST_F(ReplayStep, CountdownThenTheRecordedControlsWithItsOwnClock) {
    RunTick(0);
    EXPECT_EQ(replayTick, -179);
    EXPECT_EQ(raceTick, 399);  // the recording is left as it is
    ASSERT_TRUE(StepUntil([] { return replayTick >= -1; }, [] { RunTick(0); }, countdownTicks,
                          "the replay countdown's last tick"));
    EXPECT_EQ(playerCarState.position.x, 0);
    RunTick(0);
    EXPECT_EQ(replayTick, 0);
    EXPECT_EQ(raceTimeMs, 17u);
    EXPECT_GT(playerCarState.speed, 0);  // driven by the recorded Accel, not by the keys
    EXPECT_EQ(playerCarState.brakeLight, 0.0f);
}

TEST_F(ReplayStep, StaysOnTheLastRecordedTickWithItsClockRunning) {
    // The first tick gives -179, the 180th gives 0 and the 579th gives 399.
    for (int i = 0; i < 180 + 399; i++) RunTick(0);
    ASSERT_EQ(replayTick, 399);
    const uint32_t clock = raceTimeMs;
    for (int i = 0; i < 50; i++) RunTick(0);
    EXPECT_EQ(replayTick, 399);
    EXPECT_EQ(raceTimeMs, clock + 50 * 17);
    EXPECT_EQ(gameState, TimeTrialReplay);
}

TEST_F(ReplayStep, PauseEntryOnlyWhileReplaying) {
    for (int i = 0; i < 10; i++) RunTick(0);
    RunTick(ControlMenu);
    EXPECT_EQ(gameState, PauseTimeTrialReplay);
    EXPECT_EQ(pausedFrom, TimeTrialReplay);
    EXPECT_EQ(acceptHeld, 1u);
    gameState = TimeTrialReplayEnd;
    // With the latch still set from the first press, Menu could be ignored for that reason alone
    // and the check would prove nothing.
    acceptHeld = 0;
    RunTick(ControlMenu);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
}

TEST_F(ReplayStep, TheLengthLimitEndsTheReplayAndItsEndReturnsAfter300Ticks) {
    for (int32_t t = 0; t < inputLogLength; t++) inputLog[t] = ControlAccel;
    raceTick = inputLogLength - 1;
    // Takes the pending reset first; otherwise it would overwrite the replayTick set next.
    RunTick(0);
    replayTick = inputLogLength - 3;
    RunTick(0);
    EXPECT_EQ(gameState, TimeTrialReplay);
    RunTick(0);
    EXPECT_EQ(replayTick, inputLogLength - 1);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
    EXPECT_EQ(finishCounter, 1);  // the end's first tick counts at once
    EXPECT_EQ(raceTimeMs, finalTimeMs);
    // The counter is already 1, so these 298 ticks bring it to 299 and the one after the loop is
    // the 300th.
    for (int i = 1; i < 299; i++) RunTick(0);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
    RunTick(0);
    EXPECT_EQ(gameState, ReplayList);
    EXPECT_EQ(flyStep, 0);
    EXPECT_EQ(flyPoint, 1);
    EXPECT_EQ(flyTarget, 2);
    EXPECT_EQ(menuCursor, 1u);
}

}  // namespace
