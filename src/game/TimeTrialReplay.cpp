// The time-trial replay: the player car is driven again, tick for tick, by the controls
// recorded in inputLog. It runs its own clock, and shows what only a replay shows: brake
// light, turning front wheels, body roll and pitch, dust, and sounds that fade and shift
// in pitch with the distance from the replay camera.
//
// The replay runs the car step with the same options that change the drive as the live
// run (in particular without the launch limit), so that every replay retraces its run.
#include "game/GameState.h"
#include "game/PlayerRun.h"
#include "game/RaceState.h"
#include "game/ReplayStep.h"
#include "game/StateHandlers.h"

namespace {

CarWork replayWork;

void SetReplayEngine(const CarState& car) { SetReplayEngineSound(car, replayWork.cameraDistance); }

// No lap time is stored: the recorded ones stay. The third lap ends the replay.
void CompleteReplayLap(CarState& car) { CountPlayerLap(car, TimeTrialReplayEnd); }

const ReplayMode timeTrialReplay = {
    .playerStartZ = 0,  // the start place of the live time trial
    .replayState = TimeTrialReplay,
    .endState = TimeTrialReplayEnd,
    .pauseState = PauseTimeTrialReplay,
    .work = replayWork,
    .startMs = replayStartMs,
    .options = ReplayOptions(0, SetReplayEngine, CompleteReplayLap),
    .carContact = nullptr,
};

}  // namespace

u32 StepTimeTrialReplay() { return StepReplay(timeTrialReplay); }
