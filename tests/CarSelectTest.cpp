/*
 * Drives the two car select screens by feeding held controls tick by tick and checking the shared
 * game globals afterwards. One table of expected results lets most rules run against both the time
 * trial and the versus screen. Each case calls Enter first, so that start values are restored and
 * gameState names the screen before any control is fed.
 */
#include <gtest/gtest.h>

#include "GameFixtures.h"

namespace {

struct CarSelectMode {
    u32 screen;
    u32 courseSelect;
    u32 mainMenuRow;
    u32 resetsCpuCar;
};

const CarSelectMode modes[] = {
    {TimeTrialCarSelect, TimeTrialCourseSelect, 1, 0},
    {VersusCarSelect, VersusCourseSelect, 0, 1},
};

class CarSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        // Set after StartGameValues; the later Enter calls run that again, and the tests rely on
        // the count still being 3 then.
        carCount = 3;
    }
    void Enter(const CarSelectMode& mode) {
        StartGameValues();
        gameState = mode.screen;
    }
};

TEST_F(CarSelectTest, LeftAndRightStepTheCarOncePerPressWithinTheTable) {
    for (const CarSelectMode& mode : modes) {
        Enter(mode);
        Ticks(ControlRight, 4);
        EXPECT_EQ(selectedCar, 1);
        Press(ControlRight);
        Press(ControlRight);
        EXPECT_EQ(selectedCar, 2) << "car 2 is the last of three";
        Ticks(ControlLeft, 3);
        EXPECT_EQ(selectedCar, 1);
        EXPECT_EQ(gameState, mode.screen);
    }
}

TEST_F(CarSelectTest, WithOneCarLeftAndRightDoNothing) {
    carCount = 1;
    Enter(modes[0]);
    Press(ControlRight);
    Press(ControlLeft);
    EXPECT_EQ(selectedCar, 0);
}

// Left at car 0 has nowhere to go, so its press is not used up. On the second tick Right moves to
// car 1 and is spent; on the third only Left can still act, giving car 0.
TEST_F(CarSelectTest, LeftHeldAtCarZeroActsAgainOnceRightHasMovedTheCar) {
    Enter(modes[1]);
    Tick(ControlLeft);
    Tick(ControlLeft | ControlRight);
    EXPECT_EQ(selectedCar, 1);
    Tick(ControlLeft | ControlRight);
    EXPECT_EQ(selectedCar, 0);
}

TEST_F(CarSelectTest, CursorPairsChooseTheGearboxAndManualWinsWhenBothAreHeld) {
    struct GearboxCase {
        ControlBits held;
        int32_t before, after;
    };
    const GearboxCase cases[] = {
        {ControlShiftDown, 1, 0}, {ControlUp, 1, 0},   {ControlShiftUp, 0, 1},
        {ControlDown, 0, 1},      {ControlUp | ControlDown, 0, 1}, {0, 1, 1},
    };
    for (const GearboxCase& c : cases) {
        Enter(modes[0]);
        transmission = c.before;
        Tick(c.held);
        EXPECT_EQ(transmission, c.after) << "held " << c.held;
    }
}

TEST_F(CarSelectTest, AccelGoesToTheCourseSelectWithTheLoadedCourseHighlighted) {
    for (const CarSelectMode& mode : modes) {
        Enter(mode);
        currentCourse = 2;
        courseChoice = 3;
        playerCarState.frontHeight = playerCarState.rearHeight = 4;
        playerCarState.bodyPitch = playerCarState.bodyRoll = 0.1;
        // Both controls are held to show that Accel wins over Brake. The values set above differ
        // from the expected ones, so each copy or clearing shows.
        Tick(ControlAccel | ControlBrake);
        EXPECT_EQ(gameState, mode.courseSelect);
        EXPECT_EQ(resetPlayerCar, 1u);
        EXPECT_EQ(resetGhostCar, 1u);
        EXPECT_EQ(resetCpuCar, mode.resetsCpuCar);
        EXPECT_EQ(acceptHeld, 1u);
        EXPECT_EQ(courseChoice, 2);
        EXPECT_EQ(playerCarState.frontHeight, 0);
        EXPECT_EQ(playerCarState.rearHeight, 0);
        EXPECT_EQ(playerCarState.bodyPitch, 0);
        EXPECT_EQ(playerCarState.bodyRoll, 0);
    }
}

TEST_F(CarSelectTest, BrakeReturnsToTheMainMenuOnTheModesRow) {
    for (const CarSelectMode& mode : modes) {
        Enter(mode);
        menuCursor = 3;
        Tick(ControlBrake);
        EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
        EXPECT_EQ(menuCursor, mode.mainMenuRow);
    }
}

TEST_F(CarSelectTest, HeldAccelOrBrakeActsOnlyAfterARelease) {
    for (ControlBits control : {ControlAccel, ControlBrake}) {
        Enter(modes[1]);
        // Starts as if the control were still down from the previous screen. One latch covers both
        // controls, and only a tick with neither held clears it.
        acceptHeld = 1;
        Ticks(control, 3);
        EXPECT_EQ(gameState, static_cast<u32>(VersusCarSelect));
        Tick(0);
        EXPECT_EQ(acceptHeld, 0u);
        Tick(control);
        EXPECT_NE(gameState, static_cast<u32>(VersusCarSelect));
    }
}

}  // namespace
