// Stand-ins until the versus car steps exist: each tick does nothing.
#include "game/StateHandlers.h"

u32 StepVersusRace() { return 1; }
u32 StepVersusReplay() { return 1; }
u32 StepCpuCar() { return 1; }
