// The two course-selection screens: course with Left and Right, Accel loads it when it is
// not the loaded one and starts the race, Brake goes back to the car selection.
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/CourseChange.h"
#include "game/MenuConventions.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"
#include "platform/Random.h"

namespace {

constexpr int32_t courseNumbers = 3;

struct CourseSelectScreen {
    u32 raceState;       // where Accel leads
    u32 carSelectState;  // where Brake leads
    u32 versus;          // 1 when the computer car races too
    u32 leftLatch;
    u32 rightLatch;
};

CourseSelectScreen timeTrialCourseSelect = {TimeTrialRace, TimeTrialCarSelect, 0, 0, 0};
CourseSelectScreen versusCourseSelect = {VersusRace, VersusCarSelect, 1, 0, 0};

// Loads course `courseChoice` unless it is loaded already. A course that cannot be loaded
// gives 0, and the course loaded before is loaded again.
int LoadChosenCourse() {
    if (courseChoice == currentCourse && StartPlaceOnCourse()) return 1;
    const int32_t loadedCourse = currentCourse;
    if (ChangeCourse(courseChoice)) return 1;
    ChangeCourse(loadedCourse);
    return 0;
}

void StartRace(CourseSelectScreen& screen) {
    gameState = screen.raceState;
    resetPlayerCar = 1;
    resetGhostCar = 1;
    if (screen.versus) {
        resetCpuCar = 1;
        // The computer drives car 0 or car 1; a table of one car has no car 1 to drive.
        cpuCar = crt::rand() % 2;
        if (cpuCar >= carCount) cpuCar = 0;
    }
}

u32 StepCourseSelect(CourseSelectScreen& screen) {
    const ControlBits input = MenuInput();
    courseChoice = StepDown(Held(input, ControlLeft), courseChoice, 1, screen.leftLatch);
    courseChoice = StepUp(Held(input, ControlRight), courseChoice, courseNumbers, screen.rightLatch);
    if (PressedOnce(input, ControlAccel)) {
        if (LoadChosenCourse()) StartRace(screen);
        acceptHeld = 1;
        PlayMenuSound();
    }
    ReleaseAcceptLatch(input, ControlAccel | ControlBrake);
    if (Held(input, ControlBrake)) {
        PlayMenuSound();
        gameState = screen.carSelectState;
        acceptHeld = 1;
    }
    return 1;
}

}  // namespace

u32 StepTimeTrialCourseSelect() { return StepCourseSelect(timeTrialCourseSelect); }
u32 StepVersusCourseSelect() { return StepCourseSelect(versusCourseSelect); }
