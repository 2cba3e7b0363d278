// Stand-ins until the menu screens exist: each tick does nothing.
#include "game/StateHandlers.h"

u32 StepTimeTrialCarSelect() { return 1; }
u32 StepMainMenu() { return 1; }
u32 StepTimeTrialSavePrompt() { return 1; }
u32 StepReplayList() { return 1; }
u32 StepPauseMenu() { return 1; }
u32 StepSettings() { return 1; }
u32 StepVersusCarSelect() { return 1; }
u32 StepVersusSavePrompt() { return 1; }
u32 StepTimeTrialCourseSelect() { return 1; }
u32 StepVersusCourseSelect() { return 1; }
