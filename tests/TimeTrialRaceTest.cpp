// The live time-trial step: countdown, clock, pause entry, laps, finish and recording.
#include <gtest/gtest.h>

#include "RaceFixtures.h"
#include "StepUntil.h"
#include "game/StateHandlers.h"

namespace {

class TimeTrialStep : public StadiumTest {
protected:
    void SetUp() override {
        StadiumTest::SetUp();
        ghostEnabled = 0;
        ghostRun.ghostAvailable = 0;
        bestTimeTrialMs = noTimeMs;
        StartTimeTrial(0, 0);
    }

    // Runs the reset tick (if not yet run) and the rest of the countdown.
    void RunCountdown() {
        RunTick(0);
        ASSERT_TRUE(StepUntil([] { return raceTick >= -1; }, [] { RunTick(0); }, countdownTicks,
                              "the countdown's last tick"));
    }
    // Puts the car in the middle of segment s at rest for the next tick.
    static void PlaceInSegment(int32_t s) {
        playerCarState.position = {(pointX[s - 1] + pointX[s]) / 2, 0, (pointZ[s - 1] + pointZ[s]) / 2};
        playerCarState.speed = 0;
    }
    // Drives one lap by visiting every segment in order, the last tick at clock time ms.
    void LapAt(uint32_t ms) {
        for (int32_t s = 2; s <= segmentCount; s++) {
            PlaceInSegment(s);
            RunTick(0);
        }
        UseVirtualClock(raceStartMs + ms - 17);
        PlaceInSegment(1);
        RunTick(0);
    }
};

TEST_F(TimeTrialStep, CountdownHoldsTheCarThenTheClockStartsFromItsLastTick) {
    RunTick(ControlAccel);
    EXPECT_EQ(raceTick, -179);
    EXPECT_EQ(playerCarState.rpm, 15);
    RunCountdown();
    EXPECT_EQ(playerCarState.position.x, 0);
    EXPECT_EQ(raceTimeMs, 0u);
    const uint32_t lastCountdownTick = timeGetTime();
    EXPECT_EQ(raceStartMs, lastCountdownTick);
    RunTick(ControlAccel);
    EXPECT_EQ(raceTick, 0);
    EXPECT_EQ(raceTimeMs, 17u);
    EXPECT_GT(playerCarState.position.x, 0);
    EXPECT_EQ(inputLog[0], ControlAccel);
}

TEST_F(TimeTrialStep, PauseEntryOpensThePauseMenuOnceAndTheTickStillRuns) {
    RunCountdown();
    RunTick(ControlAccel);
    const double x = playerCarState.position.x;
    acceptHeld = 0;
    RunTick(ControlAccel | ControlMenu);
    EXPECT_EQ(gameState, PauseTimeTrial);
    EXPECT_EQ(pausedFrom, TimeTrialRace);
    EXPECT_EQ(pauseStartMs, timeGetTime());
    EXPECT_EQ(menuCursor, 0u);
    EXPECT_EQ(acceptHeld, 1u);
    EXPECT_GT(playerCarState.position.x, x);  // the pause tick moves the car ...
    EXPECT_EQ(inputLog[1], ControlAccel | ControlMenu);  // ... and records its input
    EXPECT_EQ(raceTimeMs, 34u);
    // Paused: the car step does not run and the clock does not grow, until the pause menu
    // resumes on Menu, adding the pause to pausedMs.
    for (int i = 0; i < 59; i++) RunTick(0);
    EXPECT_EQ(raceTimeMs, 34u);
    RunTick(ControlMenu);
    ASSERT_EQ(gameState, TimeTrialRace);
    RunTick(ControlMenu);  // Menu still held: the accept latch keeps it from pausing again
    EXPECT_EQ(gameState, TimeTrialRace);
    EXPECT_EQ(raceTimeMs, 51u);
    RunTick(0);
    EXPECT_EQ(acceptHeld, 0u);
}

TEST_F(TimeTrialStep, PauseDuringTheCountdownDoesNotShortenIt) {
    for (int i = 0; i < 50; i++) RunTick(0);
    RunTick(ControlMenu);
    ASSERT_EQ(gameState, PauseTimeTrial);
    const int32_t pausedAt = raceTick;
    for (int i = 0; i < 100; i++) RunTick(0);
    gameState = pausedFrom;
    pausedMs += timeGetTime() - pauseStartMs;
    RunTick(0);
    EXPECT_EQ(raceTick, pausedAt + 1);
    EXPECT_EQ(pausedMs, 0u);  // every countdown tick clears it
    RunCountdown();
    RunTick(0);
    EXPECT_EQ(raceTimeMs, 17u);
}

TEST_F(TimeTrialStep, LapTimesAreDifferencesOfTheClockAndTheThirdLapFinishes) {
    RunCountdown();
    LapAt(30000);
    EXPECT_EQ(lapTimes[0], 30000u);
    EXPECT_EQ(playerCarState.lap, 2);
    LapAt(61000);
    LapAt(90500);
    EXPECT_EQ(lapTimes[1], 31000u);
    EXPECT_EQ(lapTimes[2], 29500u);
    EXPECT_EQ(playerCarState.lap, 3);
    EXPECT_EQ(gameState, TimeTrialFinished);
    EXPECT_EQ(finishCounter, 0);
    const int32_t finishTick = raceTick;

    // 300 ticks of braking, whatever is held; the clock stands at the final time.
    RunTick(ControlAccel);
    EXPECT_EQ(finalTimeMs, 90500u);
    EXPECT_EQ(bestTimeTrialMs, 90500u);
    EXPECT_EQ(raceTimeMs, 90500u);
    for (int i = 1; i < 300; i++) RunTick(ControlAccel | ControlMenu);
    EXPECT_EQ(gameState, TimeTrialReplay);  // no pause from the finish
    EXPECT_EQ(raceTick, finishTick + 300);
    for (int32_t t = finishTick + 1; t <= raceTick; t++) ASSERT_EQ(inputLog[t], ControlBrake) << t;
    EXPECT_EQ(resetPlayerCar, 1u);  // the ghost step of the same tick took its own reset
    EXPECT_EQ(replayReturnState, TimeTrialSavePrompt);
}

TEST_F(TimeTrialStep, AFinishEqualToTheBestTimeIsNoNewBest) {
    bestTimeTrialMs = 90500;
    RunCountdown();
    LapAt(30000);
    LapAt(61000);
    LapAt(90500);
    RunTick(0);
    EXPECT_EQ(finalTimeMs, 90500u);
    EXPECT_EQ(ghostRun.ghostAvailable, 0u);
}

TEST_F(TimeTrialStep, ClockIsCappedAndALongRunKeepsWritingTheLastLogEntry) {
    RunCountdown();
    RunTick(0);
    UseVirtualClock(raceStartMs + 6000000);
    RunTick(0);
    EXPECT_EQ(raceTimeMs, noTimeMs);
    raceTick = inputLogLength - 3;
    RunTick(ControlLeft);
    RunTick(ControlRight);
    EXPECT_EQ(raceTick, inputLogLength - 1);
    EXPECT_EQ(inputLog[inputLogLength - 2], ControlLeft);
    RunTick(ControlAccel);
    EXPECT_EQ(raceTick, inputLogLength - 1);
    EXPECT_EQ(inputLog[inputLogLength - 1], ControlAccel);
}

TEST(RunClock, ElapsedLessPausedCappedAtNoTime) {
    pausedMs = 500;
    EXPECT_EQ(RunClockMs(10000, 2000), 7500u);
    EXPECT_EQ(RunClockMs(2100, 2000), noTimeMs);  // wraps below zero
    pausedMs = 0;
    EXPECT_EQ(RunClockMs(2000 + noTimeMs, 2000), noTimeMs);
    EXPECT_EQ(RunClockMs(2000 + noTimeMs - 1, 2000), noTimeMs - 1);
}

TEST(RaceSounds, EngineAndGroundFormulas) {
    EXPECT_EQ(EngineVolume(15), -1925);
    EXPECT_EQ(EngineVolume(200), -1000);
    EXPECT_EQ(EngineFrequency(15), 6050);
    EXPECT_EQ(EngineFrequency(200), 19000);
    EXPECT_EQ(ReplayEngineVolume(100, 100), -2500);
    EXPECT_EQ(ReplayEngineVolume(15, 5000), -10000);
    EXPECT_EQ(ReplayEngineFrequency(100, 100.5, 100), EngineFrequency(100) + 500);  // approaching
    EXPECT_EQ(ReplayEngineFrequency(100, 100, 100.5), EngineFrequency(100) - 500);  // moving away

    CarState car = {};
    const struct {
        double speed;
        int32_t live;
    } speeds[] = {{0, -10000}, {0.1, -909}, {0.5, -196}};
    for (const auto& c : speeds) {
        car.speed = c.speed;
        EXPECT_EQ(LiveGroundVolume(car), c.live) << c.speed;
        EXPECT_EQ(ReplayGroundVolume(car, 10.05), c.live == -10000 ? -10000 : c.live - 100) << c.speed;
    }
    car.frontAirborne = car.rearAirborne = 1;
    EXPECT_EQ(LiveGroundVolume(car), -10000);
    EXPECT_EQ(ReplayGroundVolume(car, 0), -10000);
}

}  // namespace
