// The time-trial replay step: its countdown and clock, pause entry, end and length limit.
#include <gtest/gtest.h>

#include "MakeAnew.h"
#include "RaceFixtures.h"
#include "SlotVoices.h"
#include "StepUntil.h"
#include "app/Shell.h"
#include "game/StateHandlers.h"
#include "render/Cameras.h"

namespace {

class ReplayStep : public StadiumTest {
protected:
    void SetUp() override {
        StadiumTest::SetUp();
        ghostEnabled = 0;
        // A recording of 400 ticks of throttle that never finishes its laps.
        for (int32_t t = 0; t < 400; t++) inputLog[t] = ControlAccel;
        raceTick = 399;
        finalTimeMs = 12345;
        selectedCar = 0;
        transmission = 0;
        gameState = TimeTrialReplay;
        replayReturnState = ReplayList;
        resetPlayerCar = resetGhostCar = 1;
        acceptHeld = 0;
        cameras.flyPoint = 30;
        cameras.flyStep = 7;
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

TEST_F(ReplayStep, WithSoundTheEngineFadesAndChangesPitchWithTheCameraDistance) {
    TempFolder waves;
    ASSERT_EQ(soundBank.Init(nullptr), 1);
    ASSERT_EQ(LoadSlotWave(soundBank, waves, 0), 1);
    ASSERT_EQ(LoadSlotWave(soundBank, waves, 1), 1);
    soundAvailable = 1;
    // A recording in which the car stands at the origin: only the camera eye moves.
    for (int32_t t = 0; t < 400; t++) inputLog[t] = 0;
    cameras.cameraEyeX = 30;
    cameras.cameraEyeZ = 40;  // 50 render units from the car
    RunTick(0);       // the reset
    ASSERT_TRUE(StepUntil([] { return replayTick >= 0; }, [] { RunTick(0); }, countdownTicks + 1,
                          "the replay's first tick"));
    // At rpm 15 the engine's own pitch is 15 x 70 + 5000 = 6050 Hz and its volume
    // 15 x 5 - 2000 = -1925, less 10 per render unit of distance; each render unit per tick
    // by which the car comes closer raises the pitch by 1000 Hz.
    struct EyeCase {
        double z;
        uint32_t frequency;
        int32_t volume;
    };
    const EyeCase cases[] = {{49.5, 6050 + 500, -1925 - 495}, {50, 6050 - 500, -1925 - 500}, {50, 6050, -1925 - 500}};
    for (const EyeCase& c : cases) {
        cameras.cameraEyeX = 0;
        cameras.cameraEyeZ = c.z;
        RunTick(0);
        EXPECT_EQ(VoiceOfSlot(0).frequency, c.frequency) << "eye at " << c.z;
        EXPECT_EQ(VoiceOfSlot(0).volume, c.volume) << "eye at " << c.z;
    }
    EXPECT_EQ(playerCarState.position.x, 0);
    EXPECT_EQ(playerCarState.position.z, 0);
    soundAvailable = 0;
    MakeAnew(soundBank);
}

TEST_F(ReplayStep, StaysOnTheLastRecordedTickWithItsClockRunning) {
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
    acceptHeld = 0;
    RunTick(ControlMenu);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
}

TEST_F(ReplayStep, TheLengthLimitEndsTheReplayAndItsEndReturnsAfter300Ticks) {
    for (int32_t t = 0; t < inputLogLength; t++) inputLog[t] = ControlAccel;
    raceTick = inputLogLength - 1;
    RunTick(0);
    replayTick = inputLogLength - 3;
    RunTick(0);
    EXPECT_EQ(gameState, TimeTrialReplay);
    RunTick(0);
    EXPECT_EQ(replayTick, inputLogLength - 1);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
    EXPECT_EQ(finishCounter, 1);  // the end's first tick counts at once
    EXPECT_EQ(raceTimeMs, finalTimeMs);
    for (int i = 1; i < 299; i++) RunTick(0);
    EXPECT_EQ(gameState, TimeTrialReplayEnd);
    RunTick(0);
    EXPECT_EQ(gameState, ReplayList);
    EXPECT_EQ(cameras.flyStep, 0);
    EXPECT_EQ(cameras.flyPoint, 1);
    EXPECT_EQ(cameras.flyTarget, 2);
    EXPECT_EQ(menuCursor, 1u);
}

}  // namespace
