// The player car's step in a live race against the computer car.
#include <cstdint>

#include "game/CarTable.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "render/Cameras.h"
#include "storage/SavedFiles.h"

namespace {

constexpr double playerStartZ = 1.0;  // beside the computer car, which starts at -1.0
constexpr int32_t finishTicks = 300;

CarWork versusRaceWork;
uint32_t versusRaceStartMs;

// The lap's own time, then the next lap; the third ends the race.
void VersusLapComplete(CarState& car) {
    uint32_t earlierLaps = 0;
    for (int32_t i = 0; i < car.lap - 1; i++) earlierLaps += lapTimes[i];
    lapTimes[car.lap - 1] = raceTimeMs - earlierLaps;
    car.lap = car.lap + 1;
    if (car.lap == 4) {
        car.lap = 3;
        gameState = VersusFinished;
        finishCounter = 0;
    }
}

const CarStepOptions liveVersusOptions = {
    .launchLimit = 1,
    .shiftRule = ShiftManualOnly,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 0,
    .wheelAngle = 0,
    .bodyRoll = 0,
    .dust = 0,
    .engineSound = SetLiveEngineSound,
    .lapComplete = VersusLapComplete,
};

void ResetVersusPlayer(CarState& car) {
    ResetCar(car, versusRaceWork, playerStartZ, playerSmoothedPitch);
    car.carIndex = selectedCar;
    raceTick = -countdownTicks;
    replayTick = -countdownTicks;
    pausedMs = 0;
    resetPlayerCar = 0;
    SetEngineAtRest();
}

// The finishing ticks: the car brakes, the best versus time is kept, and after 300 ticks
// the race is replayed. Returns the controls of the tick.
ControlBits FinishingTick() {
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
    return ControlBrake;
}

}  // namespace

u32 StepVersusRace() {
    CarState& car = playerCarState;
    if (resetPlayerCar == 1) ResetVersusPlayer(car);
    raceTick = raceTick + 1;
    AdvanceCarHistories(car, versusRaceWork);
    CheckPauseEntry(VersusRace, PauseVersus);
    if (raceTick < 0) {
        car.rpm = 15;
        versusRaceStartMs = timeGetTime();
        raceTimeMs = 0;
        pausedMs = 0;
        return 1;
    }
    const uint32_t now = timeGetTime();
    if (raceTick > inputLogLength - 1) raceTick = inputLogLength - 1;
    ControlBits input = keyBits | padBits;
    if (gameState == VersusFinished) {
        input = FinishingTick();
    } else {
        raceTimeMs = RunClockMs(now, versusRaceStartMs);
    }
    StepCarPhysics(car, versusRaceWork, carParams[selectedCar], transmission, input, liveVersusOptions);
    inputLog[raceTick] = input;
    const int32_t groundVolume = LiveGroundVolume(car);
    KeepPlayerOffCpuCar(car);
    SetGroundVolume(groundVolume);
    return 1;
}
