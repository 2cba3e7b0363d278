// The live time trial: the player drives three laps against the clock. Around the car step
// it keeps the countdown, the clock and the lap times, brakes the car for 300 ticks after
// the finish, keeps a new best time with its run as the ghost, records every tick's
// controls and sets the engine and ground sounds.
#include "app/Shell.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "render/Cameras.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t finishTicks = 300;

CarWork raceWork;

// Stores the lap's own time; the third lap finishes the run.
void CompleteTimeTrialLap(CarState& car) {
    uint32_t earlierLaps = 0;
    for (int32_t i = 0; i < car.lap - 1; i++) earlierLaps += lapTimes[i];
    lapTimes[car.lap - 1] = raceTimeMs - earlierLaps;
    car.lap = car.lap + 1;
    if (car.lap == 4) {
        car.lap = 3;
        gameState = TimeTrialFinished;
        finishCounter = 0;
    }
}

const CarStepOptions timeTrialOptions = {
    .launchLimit = 0,
    .shiftRule = ShiftManualOnly,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 0,
    .wheelAngle = 0,
    .bodyRoll = 0,
    .dust = 0,
    .engineSound = SetLiveEngineSound,
    .lapComplete = CompleteTimeTrialLap,
};

void ResetTimeTrialCar() {
    ResetCar(playerCarState, raceWork, 0, playerSmoothedPitch);
    raceTick = -countdownTicks;
    replayTick = -countdownTicks;
    pausedMs = 0;
    resetPlayerCar = 0;
    SetEngineAtRest();
}

// The finished run becomes the ghost. This tick's input is not in the log yet, so it is
// taken as given: the ghost then brakes past the line exactly as the run did.
void CaptureGhost(ControlBits input) {
    ghostTicks = raceTick;
    ghostCar = selectedCar;
    ghostTransmission = transmission;
    ghostTimeMs = finalTimeMs;
    ghostAvailable = 1;
    for (int32_t lap = 0; lap < 3; lap++) ghostLapTimes[lap] = lapTimes[lap];
    for (int32_t i = 0; i < raceTick; i++) ghostLog[i] = inputLog[i];
    ghostLog[raceTick] = input;
}

// After the finish the car brakes for 300 ticks; a new best is kept at the first of them,
// and at the last the replay of the run begins.
void BrakeAfterFinish(ControlBits input) {
    finishCounter = finishCounter + 1;
    finalTimeMs = raceTimeMs;
    if (bestTimeTrialMs > finalTimeMs) {
        bestTimeTrialMs = finalTimeMs;
        SaveBestTimes();
        CaptureGhost(input);
    }
    if (finishCounter == finishTicks) {
        gameState = TimeTrialReplay;
        resetPlayerCar = 1;
        resetGhostCar = 1;
        replayReturnState = TimeTrialSavePrompt;
        if (bestTimeTrialMs == finalTimeMs) SaveGhost();
    }
}

}  // namespace

u32 StepTimeTrialRace() {
    if (resetPlayerCar == 1) ResetTimeTrialCar();
    raceTick = raceTick + 1;
    AdvanceCarHistories(playerCarState, raceWork);
    CheckPauseEntry(TimeTrialRace, PauseTimeTrial);
    if (raceTick < 0) {
        playerCarState.rpm = 15;
        raceStartMs = timeGetTime();
        raceTimeMs = 0;
        pausedMs = 0;
        return 1;
    }
    const uint32_t now = timeGetTime();
    if (raceTick > inputLogLength - 1) raceTick = inputLogLength - 1;

    ControlBits input = keyBits | padBits;
    if (gameState == TimeTrialFinished) {
        input = ControlBrake;
        BrakeAfterFinish(input);
    } else {
        raceTimeMs = RunClockMs(now, raceStartMs);
    }
    playerCarState.carIndex = selectedCar;
    StepCarPhysics(playerCarState, raceWork, carParams[selectedCar], transmission, input, timeTrialOptions);

    inputLog[raceTick] = input;
    SetGroundVolume(LiveGroundVolume(playerCarState));
    return 1;
}
