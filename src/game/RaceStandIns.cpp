// Stand-ins until the time-trial car steps exist: each tick does nothing.
#include "game/StateHandlers.h"

u32 StepTimeTrialRace() { return 1; }
u32 StepTimeTrialReplay() { return 1; }
u32 StepGhostCar() { return 1; }
