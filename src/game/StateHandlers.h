// The handlers that the state machine's dispatch runs, one tick each. Every handler takes
// the tick's input word keyBits | padBits, may change gameState, and returns 1.
#pragma once

#include "game/GameState.h"

// Car steps of the races, finishes, replays and replay ends.
u32 StepTimeTrialRace();
u32 StepTimeTrialReplay();
u32 StepVersusRace();
u32 StepVersusReplay();
u32 StepGhostCar();
u32 StepCpuCar();

// The menu screens.
u32 StepTimeTrialCarSelect();
u32 StepMainMenu();
u32 StepTimeTrialSavePrompt();
u32 StepReplayList();
u32 StepPauseMenu();
u32 StepSettings();
u32 StepVersusCarSelect();
u32 StepVersusSavePrompt();
u32 StepTimeTrialCourseSelect();
u32 StepVersusCourseSelect();
