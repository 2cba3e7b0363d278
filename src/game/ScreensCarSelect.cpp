// The two car-selection screens: car with Left and Right, gearbox with the cursor pairs,
// Accel on to the course selection, Brake back to the main menu.
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/MenuConventions.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

namespace {

struct CarSelectScreen {
    u32 courseSelectState;  // where Accel leads
    u32 mainMenuRow;        // the main menu's row of this mode
    u32 versus;             // 1 when the computer car races too
    u32 leftLatch;
    u32 rightLatch;
};

CarSelectScreen timeTrialCarSelect = {TimeTrialCourseSelect, 1, 0, 0, 0};
CarSelectScreen versusCarSelect = {VersusCourseSelect, 0, 1, 0, 0};

// The car stands level on the turntable.
void LevelTurntableCar() {
    playerCarState.frontHeight = 0;
    playerCarState.rearHeight = 0;
    playerCarState.bodyPitch = 0;
    playerCarState.bodyRoll = 0;
}

u32 StepCarSelect(CarSelectScreen& screen) {
    const ControlBits input = MenuInput();
    LevelTurntableCar();
    MuteCarSounds();
    selectedCar = StepDown(Held(input, ControlLeft), selectedCar, 0, screen.leftLatch);
    selectedCar = StepUp(Held(input, ControlRight), selectedCar, carCount - 1, screen.rightLatch);
    if (BackHeld(input)) transmission = 0;
    if (ForwardHeld(input)) transmission = 1;
    if (PressedOnce(input, ControlAccel)) {
        gameState = screen.courseSelectState;
        resetPlayerCar = 1;
        resetGhostCar = 1;
        if (screen.versus) resetCpuCar = 1;
        acceptHeld = 1;
        PlayMenuSound();
        courseChoice = currentCourse;
    }
    ReleaseAcceptLatch(input, ControlAccel | ControlBrake);
    if (PressedOnce(input, ControlBrake)) {
        PlayMenuSound();
        gameState = MainMenu;
        menuCursor = screen.mainMenuRow;
    }
    return 1;
}

}  // namespace

u32 StepTimeTrialCarSelect() { return StepCarSelect(timeTrialCarSelect); }
u32 StepVersusCarSelect() { return StepCarSelect(versusCarSelect); }
