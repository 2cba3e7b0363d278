// The player car's step while a versus race is replayed from its recorded controls; the
// computer car is driven again beside it by its own step.
#include <cstdint>

#include "game/CarTable.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

namespace {

constexpr double playerStartZ = 1.0;  // the start place of the live versus race

CarWork versusReplayWork;
uint32_t versusReplayStartMs;

void VersusReplayEngineSound(const CarState& car) {
    SetReplayEngineSound(car, versusReplayWork.cameraDistance);
}

// No lap time is stored: the recorded ones stay. The third lap ends the replay.
void VersusReplayLapComplete(CarState& car) { CountPlayerLap(car, VersusReplayEnd); }

const CarStepOptions versusReplayOptions = {
    .launchLimit = 1,
    .shiftRule = ShiftAnyTransmission,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 1,
    .wheelAngle = 1,
    .bodyRoll = 1,
    .dust = EmitSandParticle,
    .engineSound = VersusReplayEngineSound,
    .lapComplete = VersusReplayLapComplete,
};

}  // namespace

u32 StepVersusReplay() {
    CarState& car = playerCarState;
    const double startSpeed = car.speed;
    if (resetPlayerCar == 1) ResetPlayerForReplay(versusReplayWork, playerStartZ);
    AdvanceCarHistories(car, versusReplayWork);
    CheckPauseEntry(VersusReplay, PauseVersusReplay);
    AdvanceReplayTick();
    if (replayTick < 0) {
        HoldAtCountdown(car, versusReplayStartMs);
        return 1;
    }
    EndReplayAtLogEnd(VersusReplay, VersusReplayEnd);
    RunReplayClockOrEnd(VersusReplayEnd, versusReplayStartMs);
    StepCarPhysics(car, versusReplayWork, carParams[selectedCar], transmission, inputLog[replayTick],
                   versusReplayOptions);
    const int32_t groundVolume = ReplayGroundVolume(car, versusReplayWork.cameraDistance);
    // The contact falls between the ground volume, reckoned from the speed, and setting it.
    KeepPlayerOffCpuCar(car);
    SetGroundVolume(groundVolume);
    StepBodyPitch(car, startSpeed);
    return 1;
}
