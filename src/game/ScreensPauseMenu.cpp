// The pause menu over a race or replay of either mode: resume, restart, quit.
#include "game/CameraState.h"
#include "game/MenuConventions.h"
#include "game/RaceState.h"
#include "game/StateHandlers.h"
#include "platform/mmsystem.h"

namespace {

enum PauseRow : u32 { ResumeRow = 0, RestartRow = 1, QuitRow = 2 };

CursorLatches pauseMenuLatches;

void Resume() {
    PlayMenuSound();
    gameState = pausedFrom;
    pausedMs += timeGetTime() - pauseStartMs;
    acceptHeld = 1;
}

// A live race of the paused mode starts again, also from a replay's pause.
void Restart() {
    PlayMenuSound();
    gameState = gameState < VersusCarSelect ? TimeTrialRace : VersusRace;
    resetPlayerCar = 1;
    resetGhostCar = 1;
    resetCpuCar = 1;
    acceptHeld = 1;
}

// The state that quitting the paused run leads to.
void LeavePausedRun() {
    switch (pausedFrom) {
    case TimeTrialRace:
    case TimeTrialFinished:
        gameState = TimeTrialCarSelect;
        break;
    case TimeTrialReplay:
    case TimeTrialReplayEnd:
    case VersusReplay:
    case VersusReplayEnd:
        gameState = replayReturnState;
        menuCursor = 1;
        break;
    case VersusRace:
    case VersusFinished:
        gameState = VersusCarSelect;
        break;
    }
}

void Quit() {
    CarState& car = playerCarState;
    car.position = {0, 0, 0};
    car.frontHeight = 0;
    car.rearHeight = 0;
    car.segment = cameras.flyPoint;
    PlayMenuSound();
    LeavePausedRun();
    resetPlayerCar = 1;
    acceptHeld = 1;
}

}  // namespace

u32 StepPauseMenu() {
    const ControlBits input = MenuInput();
    MuteCarSounds();
    menuCursor = StepCursor(input, menuCursor, QuitRow, pauseMenuLatches);
    if (PressedOnce(input, ControlBrake | ControlMenu)) Resume();
    ReleaseAcceptLatch(input, ControlAccel | ControlBrake | ControlMenu);
    if (!PressedOnce(input, ControlAccel)) return 1;
    switch (menuCursor) {
    case ResumeRow:
        Resume();
        break;
    case RestartRow:
        Restart();
        break;
    case QuitRow:
        Quit();
        break;
    }
    return 1;
}
