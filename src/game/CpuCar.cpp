#include "game/CpuCar.h"

#include <cmath>

#include "course/Course.h"
#include "game/CameraState.h"
#include "game/CarTable.h"
#include "game/CpuDriver.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

CarWork cpuCarWork;
uint32_t cpuFinishMs = noTimeMs;

namespace {

constexpr double cpuStartZ = -1.0;  // beside the player car, which starts at +1.0
constexpr double contactDistance = 0.9;
constexpr double contactSpacing = 1.0;

// The computer car counts its laps on and records the race clock at the third; the game
// state is the player's business.
void CpuLapComplete(CarState& car) {
    car.lap = car.lap + 1;
    if (car.lap == 4) cpuFinishMs = raceTimeMs;
}

// The countdowns of the live race and of the replay, and the tick in which the player's
// step has just opened the pause menu.
int CpuCarIdles() {
    return (raceTick < 0 && gameState == VersusRace) || (replayTick < 0 && gameState == VersusReplay)
           || gameState == PauseVersus || gameState == PauseVersusReplay;
}

CarStepOptions CpuCarOptions() {
    return {
        .launchLimit = 0,
        .shiftRule = ShiftNever,
        .controlsNeedGround = 0,
        .strengthFactor = cpuStrengthFactor[cpuStrength],
        .brakeLight = 1,
        .wheelAngle = 0,
        .bodyRoll = 1,
        .dust = EmitSandParticle,
        .engineSound = nullptr,
        .lapComplete = CpuLapComplete,
    };
}

}  // namespace

u32 StepCpuCar() {
    CarState& car = cpuCarState;
    const double startSpeed = car.speed;
    if (resetCpuCar == 1) {
        ResetCar(car, cpuCarWork, cpuStartZ, cameras.cpuSmoothedPitch);
        car.carIndex = cpuCar;
        resetCpuCar = 0;
        cpuFinishMs = noTimeMs;
    }
    AdvanceCarHistories(car, cpuCarWork);
    // The driver picks course points modulo segmentCount - 1: it needs two segments.
    if (CpuCarIdles() || segmentCount < 2) {
        car.rpm = 15;
        return 1;
    }
    const ControlBits controls = CpuDriverInput(&cpuCarWork.yawRate);
    StepCarPhysics(car, cpuCarWork, carParams[cpuCar], 0, controls, CpuCarOptions());
    StepBodyPitch(car, startSpeed);
    return 1;
}

void KeepPlayerOffCpuCar(CarState& player) {
    const double dx = player.position.x - cpuCarState.position.x;
    const double dz = player.position.z - cpuCarState.position.z;
    if (!(std::sqrt(dx * dx + dz * dz) < contactDistance)) return;
    const double alpha = std::atan2(dz, dx);
    player.position.x = cpuCarState.position.x + std::cos(alpha) * contactSpacing;
    player.position.z = cpuCarState.position.z + std::sin(alpha) * contactSpacing;
    player.speed = cpuCarState.speed;
}
