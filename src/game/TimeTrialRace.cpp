// The live time trial: the player drives three laps against the clock. Around the car step
// it keeps the countdown, the clock and the lap times, brakes the car for 300 ticks after
// the finish, keeps a new best time with its run as the ghost, records every tick's
// controls and sets the engine and ground sounds.
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "storage/SavedFiles.h"

namespace {

constexpr double playerStartZ = 0;  // the course origin

CarWork raceWork;

// Stores the lap's own time; the third lap finishes the run.
void CompleteTimeTrialLap(CarState& car) {
    StoreLapTime(car);
    CountPlayerLap(car, TimeTrialFinished);
}

const CarStepOptions timeTrialOptions = {
    .launchLimit = 0,
    .shiftRule = ShiftManualOnly,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 0,
    .wheelAngle = 0,
    .bodyRoll = 0,
    .dust = nullptr,
    .engineSound = SetLiveEngineSound,
    .lapComplete = CompleteTimeTrialLap,
};

// The finished run becomes the ghost. This tick's input is not in the log yet, so it is
// taken as given: the ghost then brakes past the line exactly as the run did.
void CaptureGhost(ControlBits input) {
    ghostRun.ghostTicks = raceTick;
    ghostRun.ghostCar = selectedCar;
    ghostRun.ghostTransmission = transmission;
    ghostRun.ghostTimeMs = finalTimeMs;
    ghostRun.ghostAvailable = 1;
    for (int32_t lap = 0; lap < 3; lap++) ghostRun.ghostLapTimes[lap] = lapTimes[lap];
    for (int32_t i = 0; i < raceTick; i++) ghostRun.ghostLog[i] = inputLog[i];
    ghostRun.ghostLog[raceTick] = input;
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
    CarState& car = playerCarState;
    if (resetPlayerCar == 1) ResetPlayerForRun(raceWork, playerStartZ);
    raceTick = raceTick + 1;
    AdvanceCarHistories(car, raceWork);
    CheckPauseEntry(TimeTrialRace, PauseTimeTrial);
    if (raceTick < 0) {
        HoldAtCountdown(car, raceStartMs);
        return 1;
    }
    const uint32_t now = timeGetTime();
    CapRaceTick();
    ControlBits input = keyBits | padBits;
    if (gameState == TimeTrialFinished) {
        input = ControlBrake;
        BrakeAfterFinish(input);
    } else {
        raceTimeMs = RunClockMs(now, raceStartMs);
    }
    StepCarPhysics(car, raceWork, carParams[selectedCar], transmission, input, timeTrialOptions);
    inputLog[raceTick] = input;
    SetGroundVolume(LiveGroundVolume(car));
    return 1;
}
