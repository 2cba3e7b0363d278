/*
 * Runs one replay tick in order: reset, histories, pause check, tick counter, then either the
 * countdown hold or the clock and the physics fed from inputLog.
 */
#include "game/ReplayStep.h"

#include "game/CarTable.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/Selection.h"

u32 StepReplay(const ReplayMode& mode) {
    CarState& car = playerCarState;
    // Read before the car step changes the speed, because StepBodyPitch needs the value the tick
    // began with.
    const double startSpeed = car.speed;
    if (resetPlayerCar == 1) ResetPlayerForReplay(mode.work, mode.playerStartZ);
    AdvanceCarHistories(car, mode.work);
    CheckPauseEntry(mode.replayState, mode.pauseState);
    AdvanceReplayTick();
    // Negative ticks are the countdown; returning here also keeps inputLog from being indexed
    // below 0.
    if (replayTick < 0) {
        HoldAtCountdown(car, mode.startMs);
        return 1;
    }
    EndReplayAtLogEnd(mode.replayState, mode.endState);
    RunReplayClockOrEnd(mode.endState, mode.startMs);
    StepCarPhysics(car, mode.work, carParams[selectedCar], transmission, inputLog[replayTick], mode.options);
    const int32_t groundVolume = ReplayGroundVolume(car, mode.work.cameraDistance);
    if (mode.carContact != nullptr) mode.carContact(car);
    SetGroundVolume(groundVolume);
    StepBodyPitch(car, startSpeed);
    return 1;
}
