// The ghost: the best time trial on the course, re-driven from its recorded controls on its
// own car, in step with the player's tick (the live run's, or the replay's). It is only
// drawn: no sound, no dust, no recording, no clock.
#include "game/CameraState.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/SettingValues.h"
#include "game/StateHandlers.h"

namespace {

CarWork ghostWork;

// The ghost's third lap ends nothing; it drives on with its last recorded input.
void CompleteGhostLap(CarState& car) {
    car.lap = car.lap + 1;
    if (car.lap == 4) car.lap = 3;
}

const CarStepOptions ghostOptions = {
    .launchLimit = 0,
    .shiftRule = ShiftAnyTransmission,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 0,
    .wheelAngle = 1,
    .bodyRoll = 1,
    .dust = nullptr,
    .engineSound = nullptr,
    .lapComplete = CompleteGhostLap,
};

// The tick the ghost follows: the live run's in the race and its finish, else the replay's.
int32_t FollowedTick() {
    if (gameState == TimeTrialRace || gameState == TimeTrialFinished) return raceTick;
    return replayTick;
}

}  // namespace

u32 StepGhostCar() {
    const double startSpeed = ghostCarState.speed;
    if (resetGhostCar == 1) {
        ResetCar(ghostCarState, ghostWork, 0, cameras.ghostSmoothedPitch);
        ghostCarState.wheelAngle = 0;
        resetGhostCar = 0;
    }
    const int32_t tick = FollowedTick();
    if (ghostEnabled == 0 || ghostRun.ghostAvailable == 0 || tick < 0) {
        ghostCarState.rpm = 15;
        return 1;
    }
    AdvanceCarHistories(ghostCarState, ghostWork);
    const GhostRun& run = ghostRun;
    const ControlBits input = run.ghostLog[tick < run.ghostTicks ? tick : run.ghostTicks];
    ghostCarState.carIndex = run.ghostCar;
    StepCarPhysics(ghostCarState, ghostWork, carParams[run.ghostCar], run.ghostTransmission, input, ghostOptions);
    StepBodyPitch(ghostCarState, startSpeed);
    return 1;
}
