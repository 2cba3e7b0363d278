// The time-trial replay: the player car is driven again, tick for tick, by the controls
// recorded in inputLog. It runs its own clock, and shows what only a replay shows: brake
// light, turning front wheels, body roll and pitch, dust, and sounds that fade and shift
// in pitch with the distance from the replay camera.
//
// The replay runs the car step with the same options that change the drive as the live
// run (in particular without the launch limit), so that every replay retraces its run.
#include "app/Shell.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "render/Cameras.h"

namespace {

constexpr int32_t endTicks = 300;

CarWork replayWork;

void SetReplayEngine(const CarState& car) { SetReplayEngineSound(car, replayWork.cameraDistance); }

void CompleteReplayLap(CarState& car) {
    car.lap = car.lap + 1;
    if (car.lap == 4) {
        car.lap = 3;
        gameState = TimeTrialReplayEnd;
        finishCounter = 0;
    }
}

const CarStepOptions replayOptions = {
    .launchLimit = 0,
    .shiftRule = ShiftAnyTransmission,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 1,
    .wheelAngle = 1,
    .bodyRoll = 1,
    .dust = 1,
    .engineSound = SetReplayEngine,
    .lapComplete = CompleteReplayLap,
};

void ResetReplayCar() {
    ResetCar(playerCarState, replayWork, 0, playerSmoothedPitch);
    playerCarState.wheelAngle = 0;
    replayTick = -countdownTicks;
    SetEngineAtRest();
    resetPlayerCar = 0;
}

// After the replayed finish the clock shows the recorded time for 300 ticks; then the
// game returns to where the replay was started from.
void ShowRecordedFinish() {
    finishCounter = finishCounter + 1;
    raceTimeMs = finalTimeMs;
    if (finishCounter == endTicks) {
        gameState = replayReturnState;
        flyStep = 0;
        flyPoint = 1;
        flyTarget = 2;
        menuCursor = 1;
    }
}

}  // namespace

u32 StepTimeTrialReplay() {
    const double startSpeed = playerCarState.speed;
    if (resetPlayerCar == 1) ResetReplayCar();
    AdvanceCarHistories(playerCarState, replayWork);
    CheckPauseEntry(TimeTrialReplay, PauseTimeTrialReplay);
    replayTick = replayTick + 1 < raceTick ? replayTick + 1 : raceTick;
    if (replayTick < 0) {
        playerCarState.rpm = 15;
        replayStartMs = timeGetTime();
        raceTimeMs = 0;
        pausedMs = 0;
        return 1;
    }
    if (replayTick == inputLogLength - 1 && gameState == TimeTrialReplay) {
        gameState = TimeTrialReplayEnd;
        finishCounter = 0;
    }

    const uint32_t now = timeGetTime();
    const ControlBits input = inputLog[replayTick];
    if (gameState == TimeTrialReplayEnd) {
        ShowRecordedFinish();
    } else {
        raceTimeMs = RunClockMs(now, replayStartMs);
    }
    playerCarState.carIndex = selectedCar;
    StepCarPhysics(playerCarState, replayWork, carParams[selectedCar], transmission, input, replayOptions);

    SetGroundVolume(ReplayGroundVolume(playerCarState, replayWork.cameraDistance));
    StepBodyPitch(playerCarState, startSpeed);
    return 1;
}
