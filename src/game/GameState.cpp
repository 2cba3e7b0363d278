// The game-state machine's globals and its dispatch.
#include "game/GameState.h"

#include "game/StateHandlers.h"

u32 gameState;
u32 menuCursor;
// Shared by the screens and the races, so a press accepted in one state cannot act again in the
// next while it is held.
u32 acceptHeld;
u32 pausedFrom;
u32 pauseStartMs;
// RunClockMs takes this off the elapsed time.
u32 pausedMs;
i32 finishCounter;
u32 replayReturnState;
// The reset flags are requests: the car's own step carries out the reset and puts the flag back to
// 0.
u32 resetPlayerCar;
u32 resetGhostCar;
u32 resetCpuCar;

// Indexed by gameState itself, so each row must stand at its enum value.
StateHandlerPair stateHandlers[21] = {
    /* 0 TimeTrialRace */ {StepTimeTrialRace, StepGhostCar},
    /* 1 TimeTrialFinished */ {StepTimeTrialRace, StepGhostCar},
    /* 2 TimeTrialReplay */ {StepTimeTrialReplay, StepGhostCar},
    /* 3 TimeTrialReplayEnd */ {StepTimeTrialReplay, StepGhostCar},
    /* 4 TimeTrialCarSelect */ {StepTimeTrialCarSelect, nullptr},
    /* 5 MainMenu */ {StepMainMenu, nullptr},
    /* 6 TimeTrialSavePrompt */ {StepTimeTrialSavePrompt, nullptr},
    /* 7 ReplayList */ {StepReplayList, nullptr},
    /* 8 PauseTimeTrial */ {StepPauseMenu, nullptr},
    /* 9 PauseTimeTrialReplay */ {StepPauseMenu, nullptr},
    /* 10 Settings */ {StepSettings, nullptr},
    /* 11 VersusCarSelect */ {StepVersusCarSelect, nullptr},
    /* 12 VersusRace */ {StepVersusRace, StepCpuCar},
    /* 13 VersusFinished */ {StepVersusRace, StepCpuCar},
    /* 14 PauseVersus */ {StepPauseMenu, nullptr},
    /* 15 VersusReplay */ {StepVersusReplay, StepCpuCar},
    /* 16 VersusReplayEnd */ {StepVersusReplay, StepCpuCar},
    /* 17 VersusSavePrompt */ {StepVersusSavePrompt, nullptr},
    /* 18 TimeTrialCourseSelect */ {StepTimeTrialCourseSelect, nullptr},
    /* 19 VersusCourseSelect */ {StepVersusCourseSelect, nullptr},
    /* 20 PauseVersusReplay */ {StepPauseMenu, nullptr},
};

u32 StepGame() {
    // The copy fixes both handlers for the tick. If StepVersusRace goes from 12 to 14, StepCpuCar
    // still runs once and finds PauseVersus, which is why it idles in that state.
    u32 state = gameState;
    if (state > PauseVersusReplay) return 1;
    const StateHandlerPair& handlers = stateHandlers[state];
    if (handlers.first() == 0) return 0;
    if (handlers.second != nullptr && handlers.second() == 0) return 0;
    return 1;
}
