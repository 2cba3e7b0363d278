/*
 * Supplies the pieces from which the player's live and replay steps are built. A reset puts the
 * ticks at the negative start of the countdown, HoldAtCountdown keeps moving the clock's start,
 * and lap completion or the end of the log leads into a finish state. There finishCounter, zeroed
 * on entry, measures how long the state lasts.
 */
#include "game/PlayerRun.h"

#include "game/CameraState.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/mmsystem.h"

namespace {

void StartFinishCount(uint32_t finishState) {
    gameState = finishState;
    finishCounter = 0;
}

// After the replayed finish the clock shows the recorded time for 300 ticks; then the
// game returns to where the replay was started from.
void ShowRecordedFinish() {
    finishCounter = finishCounter + 1;
    raceTimeMs = finalTimeMs;
    // The count is raised first, so the 300th call in the end state makes the move.
    if (finishCounter == finishTicks) {
        gameState = replayReturnState;
        StartFlyThroughOver();
        menuCursor = 1;
    }
}

}  // namespace

void ResetPlayerForRun(CarWork& work, double startZ) {
    ResetCar(playerCarState, work, startZ, cameras.playerSmoothedPitch);
    playerCarState.carIndex = selectedCar;
    raceTick = -countdownTicks;
    replayTick = -countdownTicks;
    pausedMs = 0;
    resetPlayerCar = 0;
    SetEngineAtRest();
}

void ResetPlayerForReplay(CarWork& work, double startZ) {
    ResetCar(playerCarState, work, startZ, cameras.playerSmoothedPitch);
    playerCarState.carIndex = selectedCar;
    playerCarState.wheelAngle = 0;
    replayTick = -countdownTicks;
    SetEngineAtRest();
    resetPlayerCar = 0;
}

void HoldAtCountdown(CarState& car, uint32_t& startMs) {
    car.rpm = 15;
    startMs = timeGetTime();
    raceTimeMs = 0;
    // The start time moves with each countdown tick, so a pause taken during the countdown must
    // not be subtracted as well.
    pausedMs = 0;
}

void CapRaceTick() {
    if (raceTick > inputLogLength - 1) raceTick = inputLogLength - 1;
}

void AdvanceReplayTick() { replayTick = replayTick + 1 < raceTick ? replayTick + 1 : raceTick; }

void StoreLapTime(const CarState& car) {
    uint32_t earlierLaps = 0;
    // car.lap must still be the lap just driven, 1 to 3, so this has to run before CountPlayerLap.
    // In lap 2, with the clock at 95000 and lapTimes[0] at 50000, lapTimes[1] becomes 45000.
    for (int32_t i = 0; i < car.lap - 1; i++) earlierLaps += lapTimes[i];
    lapTimes[car.lap - 1] = raceTimeMs - earlierLaps;
}

void CountPlayerLap(CarState& car, uint32_t finishState) {
    car.lap = car.lap + 1;
    if (car.lap == 4) {
        car.lap = 3;
        StartFinishCount(finishState);
    }
}

void EndReplayAtLogEnd(uint32_t replayState, uint32_t endState) {
    // Without the state test, a replay tick resting on the last entry would zero finishCounter on
    // every tick and the end state would never finish.
    if (replayTick == inputLogLength - 1 && gameState == replayState) StartFinishCount(endState);
}

void RunReplayClockOrEnd(uint32_t endState, uint32_t startMs) {
    const uint32_t now = timeGetTime();
    if (gameState == endState) {
        ShowRecordedFinish();
    } else {
        raceTimeMs = RunClockMs(now, startMs);
    }
}
