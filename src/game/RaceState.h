// The race globals: the cars, the tick counters, the clocks and lap times, the recorded
// controls of the current run and of the ghost run, and the best times of the course.
// Also the helpers that every player-car step shares: the clock rule, the pause entry and
// the engine and ground sounds.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"
#include "game/Controls.h"

constexpr int32_t inputLogLength = 72000;  // ticks of one run, 0..71999
constexpr int32_t countdownTicks = 180;    // ticks -180..-1 before a run starts
constexpr uint32_t noTimeMs = 5999990;     // "no time", and the cap of every clock

typedef ControlBits InputLog[inputLogLength];

// The cars. The player's segment is playerCarState.segment; rendering centres the drawn
// course window on it and the menus set it from the fly-through camera.
extern CarState playerCarState;
extern CarState ghostCarState;
extern CarState cpuCarState;

extern InputLog inputLog;  // the current run's controls, entry raceTick

extern int32_t raceTick;      // tick of the current run; -180 after a reset, at most 71999
extern int32_t replayTick;    // tick of the replay; -180 after a reset, never above raceTick
extern uint32_t raceStartMs;    // millisecond clock at the last countdown tick of the run
extern uint32_t replayStartMs;  // the same for the replay
extern uint32_t raceTimeMs;     // the clock on the display
extern uint32_t finalTimeMs;    // the clock at the finish
extern uint32_t lapTimes[3];    // each lap's own time

extern uint32_t bestTimeTrialMs;  // best times of the loaded course, noTimeMs when none
extern uint32_t bestVersusMs;

// The ghost run: the best time trial on the loaded course, captured at a new best or read
// with the course, and written to its ghost file.
struct GhostRun {
    InputLog ghostLog;          // its controls, entries 0..ghostTicks
    int32_t ghostTicks;         // last tick of the ghost run
    int32_t ghostCar;           // its car index
    int32_t ghostTransmission;  // its transmission
    uint32_t ghostTimeMs;
    uint32_t ghostLapTimes[3];
    uint32_t ghostAvailable;    // 1 when a ghost run is in memory
};
extern GhostRun ghostRun;

// A run's clock: now - start - pausedMs in unsigned arithmetic, capped at noTimeMs (so a
// difference that wraps below zero is capped too).
uint32_t RunClockMs(uint32_t now, uint32_t start);

// The pause entry of a player-car step: with Menu held, acceptHeld 0 and the game in
// raceState, the pause menu pauseState opens (with the menu sound); the step goes on with
// its tick. Then acceptHeld is cleared when Menu is up.
void CheckPauseEntry(uint32_t raceState, uint32_t pauseState);

// The engine sound of the live steps: volume in hundredths of a decibel (-1925 at rest,
// -1000 at rpm 200) and frequency in Hz (6050 to 19000).
int32_t EngineVolume(double rpm);
int32_t EngineFrequency(double rpm);
// In the replays the engine drops by 10 hundredths of a decibel per render unit of camera
// distance, and rises in pitch by 1000 Hz per render unit per tick by which it comes closer.
int32_t ReplayEngineVolume(double rpm, double cameraDistance);
int32_t ReplayEngineFrequency(double rpm, double distanceBefore, double cameraDistance);

// The sounds of the live steps: the engine from the rpm (an engineSound hook), the ground
// volume from the speed while a pair is on the ground.
void SetLiveEngineSound(const CarState& car);
int32_t LiveGroundVolume(const CarState& car);
// The replay steps' sounds fade and shift with the distance from the camera eye of the
// last frame; cameraDistance is the step's own working field.
void SetReplayEngineSound(const CarState& car, double& cameraDistance);
int32_t ReplayGroundVolume(const CarState& car, double cameraDistance);
// Sets the ground slot's volume (only with a working sound bank).
void SetGroundVolume(int32_t volume);
// The engine slot at rest: volume -1925, 6050 Hz (set by the resets).
void SetEngineAtRest();
