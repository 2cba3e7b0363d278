// The player car's step while a versus race is replayed from its recorded controls; the
// computer car is driven again beside it by its own step.
#include <cstdint>

#include "game/CarTable.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"
#include "render/Cameras.h"

namespace {

constexpr double playerStartZ = 1.0;  // the start place of the live versus race
constexpr int32_t replayEndTicks = 300;

CarWork versusReplayWork;
uint32_t versusReplayStartMs;

void VersusReplayEngineSound(const CarState& car) {
    SetReplayEngineSound(car, versusReplayWork.cameraDistance);
}

// No lap time is stored: the recorded ones stay. The third lap ends the replay.
void VersusReplayLapComplete(CarState& car) {
    car.lap = car.lap + 1;
    if (car.lap == 4) {
        car.lap = 3;
        gameState = VersusReplayEnd;
        finishCounter = 0;
    }
}

const CarStepOptions versusReplayOptions = {
    .launchLimit = 1,
    .shiftRule = ShiftAnyTransmission,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 1,
    .wheelAngle = 1,
    .bodyRoll = 1,
    .dust = 1,
    .engineSound = VersusReplayEngineSound,
    .lapComplete = VersusReplayLapComplete,
};

void ResetReplayedPlayer(CarState& car) {
    ResetCar(car, versusReplayWork, playerStartZ, playerSmoothedPitch);
    car.carIndex = selectedCar;
    car.wheelAngle = 0;
    replayTick = -countdownTicks;
    SetEngineAtRest();
    resetPlayerCar = 0;
}

// The 300 ticks at the end: the clock shows the recorded time, then the game goes on to
// the state the replay returns to and the fly-through camera starts over.
void ReplayEndTick() {
    finishCounter = finishCounter + 1;
    raceTimeMs = finalTimeMs;
    if (finishCounter == replayEndTicks) {
        gameState = replayReturnState;
        flyStep = 0;
        flyPoint = 1;
        flyTarget = 2;
        menuCursor = 1;
    }
}

}  // namespace

u32 StepVersusReplay() {
    CarState& car = playerCarState;
    const double startSpeed = car.speed;
    if (resetPlayerCar == 1) ResetReplayedPlayer(car);
    AdvanceCarHistories(car, versusReplayWork);
    CheckPauseEntry(VersusReplay, PauseVersusReplay);
    replayTick = replayTick + 1 < raceTick ? replayTick + 1 : raceTick;
    if (replayTick < 0) {
        car.rpm = 15;
        versusReplayStartMs = timeGetTime();
        raceTimeMs = 0;
        pausedMs = 0;
        return 1;
    }
    if (replayTick == inputLogLength - 1 && gameState == VersusReplay) {
        gameState = VersusReplayEnd;
        finishCounter = 0;
    }
    const uint32_t now = timeGetTime();
    const ControlBits input = inputLog[replayTick];
    if (gameState == VersusReplayEnd) {
        ReplayEndTick();
    } else {
        raceTimeMs = RunClockMs(now, versusReplayStartMs);
    }
    StepCarPhysics(car, versusReplayWork, carParams[selectedCar], transmission, input, versusReplayOptions);
    const int32_t groundVolume = ReplayGroundVolume(car, versusReplayWork.cameraDistance);
    KeepPlayerOffCpuCar(car);
    SetGroundVolume(groundVolume);
    StepBodyPitch(car, startSpeed);
    return 1;
}
