// The time-trial replay: the player car is driven again, tick for tick, by the controls
// recorded in inputLog. It runs its own clock, and shows what only a replay shows: brake
// light, turning front wheels, body roll and pitch, dust, and sounds that fade and shift
// in pitch with the distance from the replay camera.
//
// The replay runs the car step with the same options that change the drive as the live
// run (in particular without the launch limit), so that every replay retraces its run.
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

namespace {

constexpr double playerStartZ = 0;  // the start place of the live time trial

CarWork replayWork;

void SetReplayEngine(const CarState& car) { SetReplayEngineSound(car, replayWork.cameraDistance); }

// No lap time is stored: the recorded ones stay. The third lap ends the replay.
void CompleteReplayLap(CarState& car) { CountPlayerLap(car, TimeTrialReplayEnd); }

const CarStepOptions replayOptions = {
    .launchLimit = 0,
    .shiftRule = ShiftAnyTransmission,
    .controlsNeedGround = 1,
    .strengthFactor = 1.0,
    .brakeLight = 1,
    .wheelAngle = 1,
    .bodyRoll = 1,
    .dust = EmitSandParticle,
    .engineSound = SetReplayEngine,
    .lapComplete = CompleteReplayLap,
};

}  // namespace

u32 StepTimeTrialReplay() {
    CarState& car = playerCarState;
    const double startSpeed = car.speed;
    if (resetPlayerCar == 1) ResetPlayerForReplay(replayWork, playerStartZ);
    AdvanceCarHistories(car, replayWork);
    CheckPauseEntry(TimeTrialReplay, PauseTimeTrialReplay);
    AdvanceReplayTick();
    if (replayTick < 0) {
        HoldAtCountdown(car, replayStartMs);
        return 1;
    }
    EndReplayAtLogEnd(TimeTrialReplay, TimeTrialReplayEnd);
    RunReplayClockOrEnd(TimeTrialReplayEnd, replayStartMs);
    StepCarPhysics(car, replayWork, carParams[selectedCar], transmission, inputLog[replayTick], replayOptions);
    SetGroundVolume(ReplayGroundVolume(car, replayWork.cameraDistance));
    StepBodyPitch(car, startSpeed);
    return 1;
}
