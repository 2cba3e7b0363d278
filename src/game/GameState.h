// The game-state machine: its 21 states, the globals every screen and car step shares,
// and the dispatch that runs one tick.
#pragma once

#include <cstdint>

typedef uint32_t u32;
typedef int32_t i32;

enum GameState : u32 {
    TimeTrialRace = 0,
    TimeTrialFinished = 1,
    TimeTrialReplay = 2,
    TimeTrialReplayEnd = 3,
    TimeTrialCarSelect = 4,
    MainMenu = 5,
    TimeTrialSavePrompt = 6,
    ReplayList = 7,
    PauseTimeTrial = 8,
    PauseTimeTrialReplay = 9,
    Settings = 10,
    VersusCarSelect = 11,
    VersusRace = 12,
    VersusFinished = 13,
    PauseVersus = 14,
    VersusReplay = 15,
    VersusReplayEnd = 16,
    VersusSavePrompt = 17,
    TimeTrialCourseSelect = 18,
    VersusCourseSelect = 19,
    PauseVersusReplay = 20,
};

extern u32 gameState;
extern u32 menuCursor;
extern u32 acceptHeld;
extern u32 pausedFrom;
extern u32 pauseStartMs;
extern u32 pausedMs;
extern i32 finishCounter;
extern u32 replayReturnState;
extern u32 resetPlayerCar;
extern u32 resetGhostCar;
extern u32 resetCpuCar;

// The dispatch table: the handlers each state runs in one tick, in order. The second runs
// only when the first returned non-zero, in the same tick, and sees any state the first set.
typedef u32 (*StateHandler)();
struct StateHandlerPair {
    StateHandler first;
    StateHandler second;  // null when the state runs one handler
};
extern StateHandlerPair stateHandlers[21];

// One tick of the state machine: runs the current state's handlers. Returns 1, or 0 when
// a handler returned 0.
u32 StepGame();
