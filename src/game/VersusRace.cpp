// The player car's step in a live race against the computer car.
#include <cstdint>

#include "game/CarTable.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "storage/SavedFiles.h"

namespace {

constexpr double playerStartZ = 1.0;  // beside the computer car, which starts at -1.0

CarWork versusRaceWork;
uint32_t versusRaceStartMs;

// The lap's own time, then the next lap; the third ends the race.
void VersusLapComplete(CarState& car) {
    StoreLapTime(car);
    CountPlayerLap(car, VersusFinished);
}

const CarStepOptions liveVersusOptions = {
    .launchLimit = 1,
    .shiftRule = ShiftManualOnly,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 0,
    .wheelAngle = 0,
    .bodyRoll = 0,
    .dust = nullptr,
    .engineSound = SetLiveEngineSound,
    .lapComplete = VersusLapComplete,
};

// The finishing ticks: the car brakes, the best versus time is kept, and after 300 ticks
// the race is replayed.
void BrakeAfterFinish() {
    finishCounter = finishCounter + 1;
    finalTimeMs = raceTimeMs;
    if (finalTimeMs < bestVersusMs) {
        bestVersusMs = finalTimeMs;
        SaveBestTimes();
    }
    if (finishCounter == finishTicks) {
        gameState = VersusReplay;
        resetPlayerCar = 1;
        resetCpuCar = 1;
        replayReturnState = VersusSavePrompt;
    }
}

}  // namespace

u32 StepVersusRace() {
    CarState& car = playerCarState;
    if (resetPlayerCar == 1) ResetPlayerForRun(versusRaceWork, playerStartZ);
    raceTick = raceTick + 1;
    AdvanceCarHistories(car, versusRaceWork);
    CheckPauseEntry(VersusRace, PauseVersus);
    if (raceTick < 0) {
        HoldAtCountdown(car, versusRaceStartMs);
        return 1;
    }
    const uint32_t now = timeGetTime();
    CapRaceTick();
    ControlBits input = keyBits | padBits;
    if (gameState == VersusFinished) {
        input = ControlBrake;
        BrakeAfterFinish();
    } else {
        raceTimeMs = RunClockMs(now, versusRaceStartMs);
    }
    StepCarPhysics(car, versusRaceWork, carParams[selectedCar], transmission, input, liveVersusOptions);
    inputLog[raceTick] = input;
    const int32_t groundVolume = LiveGroundVolume(car);
    // The contact falls between the ground volume, reckoned from the speed, and setting it.
    KeepPlayerOffCpuCar(car);
    SetGroundVolume(groundVolume);
    return 1;
}
