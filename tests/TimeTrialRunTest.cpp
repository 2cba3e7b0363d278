// Whole time trials driven in-process: the run, its replay and the ghost.
#include <gtest/gtest.h>

#include "RaceFixtures.h"
#include "StepUntil.h"
#include "game/StateHandlers.h"

namespace {

class TimeTrialRun : public StadiumTest {
protected:
    void SetUp() override {
        StadiumTest::SetUp();
        ghostEnabled = 1;
        ghostRun.ghostAvailable = 0;
        bestTimeTrialMs = noTimeMs;
        // What a longer earlier run left in the log.
        for (ControlBits& entry : inputLog) entry = ControlAccel;
    }
    // Runs the replay that follows a finished run to its end.
    static ::testing::AssertionResult ReachSavePrompt() {
        return StepUntil([] { return gameState == TimeTrialSavePrompt; }, [] { RunTick(0); }, 20000,
                         "the save prompt after the replay");
    }
};

TEST_F(TimeTrialRun, ThreeLapsThenTheReplayRetracesTheRunTickForTick) {
    StartTimeTrial(0, 0);
    const std::vector<CarSnapshot> run = DriveTimeTrial();
    ASSERT_EQ(gameState, TimeTrialReplay);
    EXPECT_EQ(playerCarState.lap, 3);
    EXPECT_EQ(lapTimes[0] + lapTimes[1] + lapTimes[2], finalTimeMs);
    EXPECT_EQ(replayReturnState, TimeTrialSavePrompt);
    // The finish tick, then 300 recorded ticks of braking.
    const int32_t finish = raceTick - 300;
    for (int32_t t = finish + 1; t <= raceTick; t++) ASSERT_EQ(inputLog[t], ControlBrake) << t;
    // The ramp lifts the car faster than a launch limit would, which a replay with the
    // limit could not repeat.
    int32_t liftedTicks = 0;
    for (const CarSnapshot& tick : run) liftedTicks += LiftedBeyondLaunchLimit(tick);
    EXPECT_GT(liftedTicks, 0);

    // Even when the run's last tick left the car in the air, its replay starts on the
    // ground as the run did.
    playerCarState.frontAirborne = playerCarState.rearAirborne = 1;
    EXPECT_EQ(ReplayAndCompare(run), finish);
    EXPECT_EQ(gameState, TimeTrialSavePrompt);
    EXPECT_EQ(raceTimeMs, finalTimeMs);
    EXPECT_EQ(menuCursor, 1u);
}

TEST_F(TimeTrialRun, ANewBestBecomesTheGhostWhichRedrivesItExactly) {
    StartTimeTrial(0, 1);
    const std::vector<CarSnapshot> run = DriveTimeTrial();
    ASSERT_EQ(gameState, TimeTrialReplay);
    EXPECT_EQ(ghostRun.ghostAvailable, 1u);
    EXPECT_EQ(bestTimeTrialMs, finalTimeMs);
    EXPECT_EQ(ghostRun.ghostTimeMs, finalTimeMs);
    EXPECT_EQ(ghostRun.ghostTicks, raceTick - 299);  // captured at the first finished tick
    EXPECT_EQ(ghostRun.ghostCar, 0);
    EXPECT_EQ(ghostRun.ghostTransmission, 1);
    for (int32_t lap = 0; lap < 3; lap++) EXPECT_EQ(ghostRun.ghostLapTimes[lap], lapTimes[lap]);
    for (int32_t t = 0; t <= ghostRun.ghostTicks; t++) ASSERT_EQ(ghostRun.ghostLog[t], inputLog[t]) << t;

    // In the replay the ghost and the replayed car coincide; then a new run of another car
    // that only coasts has the ghost beside it on the best run's path.
    ReplayAndCompare(run);
    StartTimeTrial(1, 0);
    for (int32_t i = 0; i < 180 + ghostRun.ghostTicks + 10; i++) {
        RunTick(0);
        if (raceTick >= 0 && raceTick <= ghostRun.ghostTicks) {
            ASSERT_TRUE(SameCar(Snapshot(ghostCarState), run[raceTick])) << "tick " << raceTick;
        }
    }
    EXPECT_EQ(ghostCarState.lap, 3);  // its third lap ended nothing
}

TEST_F(TimeTrialRun, APauseOfTheLiveRunPutsTheGhostOneTickBehind) {
    StartTimeTrial(0, 0);
    const std::vector<CarSnapshot> run = DriveTimeTrial();
    ASSERT_TRUE(ReachSavePrompt());
    StartTimeTrial(0, 0);
    for (int32_t i = 0; i < 180 + 99; i++) RunTick(0);
    ASSERT_EQ(raceTick, 99);
    ASSERT_TRUE(SameCar(Snapshot(ghostCarState), run[99]));
    RunTick(ControlMenu);  // tick 100 opens the pause menu: the ghost stands still
    ASSERT_EQ(gameState, PauseTimeTrial);
    EXPECT_TRUE(SameCar(Snapshot(ghostCarState), run[99]));
    gameState = pausedFrom;
    for (int32_t i = 0; i < 50; i++) {
        RunTick(0);
        ASSERT_TRUE(SameCar(Snapshot(ghostCarState), run[raceTick - 1])) << "tick " << raceTick;
    }
}

TEST_F(TimeTrialRun, ASlowerRunKeepsTheGhostAndTheBestTime) {
    StartTimeTrial(0, 0);
    DriveTimeTrial();
    const uint32_t best = bestTimeTrialMs;
    const int32_t bestTicks = ghostRun.ghostTicks;
    ASSERT_TRUE(ReachSavePrompt());
    // The second run loses time by waiting 200 ticks at the start before driving.
    StartTimeTrial(0, 0);
    for (int32_t i = 0; i < 180 + 200; i++) RunTick(0);
    DriveTimeTrial();
    ASSERT_EQ(gameState, TimeTrialReplay) << "the second run did not finish";
    EXPECT_GT(finalTimeMs, best);
    EXPECT_EQ(bestTimeTrialMs, best);
    EXPECT_EQ(ghostRun.ghostTicks, bestTicks);
}

TEST_F(TimeTrialRun, WithoutAGhostOrWithTheGhostOffItStandsAtTheOrigin) {
    // A ghost run of full throttle: a ghost that wrongly drove would leave the origin.
    for (ControlBits& entry : ghostRun.ghostLog) entry = ControlAccel;
    ghostRun.ghostTicks = inputLogLength - 1;
    ghostRun.ghostCar = 0;
    ghostRun.ghostTransmission = 0;
    for (const int32_t enabled : {0, 1}) {
        ghostEnabled = enabled;
        ghostRun.ghostAvailable = enabled ? 0 : 1;
        ghostCarState.position = {7, 7, 7};
        StartTimeTrial(0, 0);
        for (int32_t i = 0; i < 400; i++) RunTick(ControlAccel);
        EXPECT_EQ(ghostCarState.position.x, 0) << enabled;
        EXPECT_EQ(ghostCarState.position.z, 0) << enabled;
        EXPECT_EQ(ghostCarState.rpm, 15) << enabled;
    }
}

}  // namespace
