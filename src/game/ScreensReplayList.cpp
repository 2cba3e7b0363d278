// The list of saved replays: the cursor pairs move through the files, Accel replays the
// highlighted one, Brake returns to the main menu.
#include "course/Course.h"
#include "game/CourseChange.h"
#include "game/MenuConventions.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "storage/SavedFiles.h"

namespace {

CursorLatches replayListLatches;

// Starts the replay of the highlighted file. A file that cannot be read starts nothing:
// the list stays, with every value of the previous run. Nor does a replay of a course that
// cannot be loaded: the course loaded before is loaded again.
void StartChosenReplay() {
    const int32_t loadedCourse = currentCourse;
    int mode = LoadReplay(replayIndex);
    ReduceFlyThroughToCourse();
    if (mode != 0 && !StartPlaceOnCourse()) {
        ChangeCourse(loadedCourse);
        mode = 0;
    }
    if (mode == 0) {
        acceptHeld = 1;  // a held Accel tries the file once
        return;
    }
    gameState = mode == 1 ? TimeTrialReplay : VersusReplay;
    resetPlayerCar = 1;
    resetCpuCar = 1;
    resetGhostCar = 1;
    replayReturnState = ReplayList;
}

}  // namespace

u32 StepReplayList() {
    const ControlBits input = MenuInput();
    MuteCarSounds();
    replayIndex = StepCursor(input, replayIndex, replayCount - 2, replayListLatches);
    if (Held(input, ControlBrake)) {
        PlayMenuSound();
        gameState = MainMenu;
        playerCarState.brakeLight = 0;
        menuCursor = 2;
    }
    if (PressedOnce(input, ControlAccel)) {
        PlayMenuSound();
        StartChosenReplay();
    }
    ReleaseAcceptLatch(input, ControlAccel);
    return 1;
}
