// What the player car's steps (the live time trial and versus race, and the replay step of
// both) share around the car step: the resets, the countdown, the replay tick, the
// player's lap rules and the end of a replay. Each step calls them in its own order.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"

// Ticks that a finished run brakes, and that a finished replay shows its recorded time,
// before the game moves on.
constexpr int32_t finishTicks = 300;

// The reset of a live run: the player car at rest at (0, 0, startZ), both tick counters
// at the start of the countdown, no pause time, the engine at rest.
void ResetPlayerForRun(CarWork& work, double startZ);
// The reset of a replay: the player car at rest at (0, 0, startZ) with straight front
// wheels, the replay tick at the start of its countdown, the engine at rest. The
// recording and its last tick stay as they are.
void ResetPlayerForReplay(CarWork& work, double startZ);

// A countdown tick: the engine idles, and the run's clock starts from this tick's reading,
// so it ends up starting at the last countdown tick.
void HoldAtCountdown(CarState& car, uint32_t& startMs);

// The live tick counter stops at the log's last entry: a longer run goes on writing there.
void CapRaceTick();
// The replay tick moves on by one, never past the recording's last tick.
void AdvanceReplayTick();

// The lap's own time: the clock less the times of the earlier laps.
void StoreLapTime(const CarState& car);
// The player's next lap; the third completed ends the run: the lap stays 3 and the game
// goes to finishState, whose ticks are counted from 0.
void CountPlayerLap(CarState& car, uint32_t finishState);

// A replay that reaches the log's last entry in replayState ends there, as at the third lap.
void EndReplayAtLogEnd(uint32_t replayState, uint32_t endState);
// The replay's clock from startMs; in endState the recorded final time instead, and after
// 300 ticks there the game returns to replayReturnState with the fly-through camera
// starting over.
void RunReplayClockOrEnd(uint32_t endState, uint32_t startMs);
