// The player car's step while a versus race is replayed from its recorded controls; the
// computer car is driven again beside it by its own step. It is the time-trial replay's
// step but for the start place, the launch limit, its states and clock, and the car
// contact of the live race.
#include <cstdint>

#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/ReplayStep.h"
#include "game/StateHandlers.h"

namespace {

CarWork versusReplayWork;
uint32_t versusReplayStartMs;

void VersusReplayEngineSound(const CarState& car) {
    SetReplayEngineSound(car, versusReplayWork.cameraDistance);
}

// No lap time is stored: the recorded ones stay. The third lap ends the replay.
void VersusReplayLapComplete(CarState& car) { CountPlayerLap(car, VersusReplayEnd); }

const ReplayMode versusReplay = {
    .playerStartZ = 1.0,  // the start place of the live versus race
    .replayState = VersusReplay,
    .endState = VersusReplayEnd,
    .pauseState = PauseVersusReplay,
    .work = versusReplayWork,
    .startMs = versusReplayStartMs,
    .options = ReplayOptions(1, VersusReplayEngineSound, VersusReplayLapComplete),
    .carContact = KeepPlayerOffCpuCar,
};

}  // namespace

u32 StepVersusReplay() { return StepReplay(versusReplay); }
