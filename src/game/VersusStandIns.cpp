// Stand-in until the live versus step exists: each tick does nothing.
#include "game/StateHandlers.h"

u32 StepVersusRace() { return 1; }
