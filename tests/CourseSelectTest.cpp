/*
 * Plays the course select screens of the time trial and the versus race one tick at a time and
 * reads the outcome from the game's globals. SetUp loads the startup data with course 1, Enter
 * puts the game on a screen with a choice made, and Tick or Press then feeds it control bits.
 * Whether a course was loaded shows in resetFrameClock, which goes to 1 on a load and stays 0 when
 * the loaded course is kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "GameFixtures.h"
#include "app/Shell.h"
#include "platform/Random.h"

namespace {

struct CourseSelectMode {
    u32 screen;
    u32 race;
    u32 carSelect;
};

const CourseSelectMode modes[] = {
    {TimeTrialCourseSelect, TimeTrialRace, TimeTrialCarSelect},
    {VersusCourseSelect, VersusRace, VersusCarSelect},
};

class CourseSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
        // Set after the startup load, so only messages from the test itself are gathered.
        SetMessageBoxObserver([this](const char*, const char* text) { messages += std::string(text) + ";"; });
    }
    // The observer holds a pointer to this fixture, which is destroyed after the test, so it has
    // to be cleared here.
    void TearDown() override { SetMessageBoxObserver({}); }

    // Clears the latch and the reset flags, so that a 1 found in them later was raised by the
    // test's own ticks.
    void Enter(const CourseSelectMode& mode, int32_t choice) {
        gameState = mode.screen;
        courseChoice = choice;
        acceptHeld = 0;
        resetFrameClock = 0;
        resetPlayerCar = resetGhostCar = resetCpuCar = 0;
    }

    RunFolder folder;
    std::string messages;
};

TEST_F(CourseSelectTest, LeftAndRightChooseAmongTheThreeCourses) {
    Enter(modes[0], 1);
    Ticks(ControlRight, 3);
    EXPECT_EQ(courseChoice, 2);
    Press(ControlRight);
    Press(ControlRight);
    EXPECT_EQ(courseChoice, 3);
    // Three presses for a distance of two: the choice stops at 1 and does not wrap round.
    Press(ControlLeft);
    Press(ControlLeft);
    Press(ControlLeft);
    EXPECT_EQ(courseChoice, 1);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCourseSelect));
}

TEST_F(CourseSelectTest, AccelOnTheLoadedCourseStartsTheRaceWithoutLoading) {
    for (const CourseSelectMode& mode : modes) {
        Enter(mode, 1);
        const int32_t segments = segmentCount;
        Tick(ControlAccel);
        EXPECT_EQ(gameState, mode.race);
        EXPECT_EQ(resetFrameClock, 0u);
        EXPECT_EQ(segmentCount, segments);
        EXPECT_EQ(resetPlayerCar, 1u);
        EXPECT_EQ(resetGhostCar, 1u);
        EXPECT_EQ(resetCpuCar, mode.race == VersusRace ? 1u : 0u);
        EXPECT_EQ(acceptHeld, 1u);
    }
}

TEST_F(CourseSelectTest, AccelOnAnotherCourseLoadsIt) {
    // Starting from course 1, this order makes each choice differ from the course then loaded, so
    // each pass has to load.
    for (int32_t course : {2, 3, 1}) {
        Enter(modes[1], course);
        cameras.flyPoint = 498;
        cameras.flyTarget = 499;
        // The choice is between 0 and 1, so finding either in place of 7 shows that a car was
        // chosen anew.
        cpuCar = 7;
        Tick(ControlAccel);
        EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
        EXPECT_EQ(currentCourse, course);
        EXPECT_EQ(resetFrameClock, 1u);
        EXPECT_TRUE(cpuCar == 0 || cpuCar == 1) << cpuCar;
        EXPECT_EQ(cameras.flyPoint, 498 % segmentCount);
        EXPECT_EQ(cameras.flyTarget, 499 % segmentCount);
        EXPECT_NE(courseGrid[320][20], 0) << "the grid holds the course's start";
    }
    EXPECT_TRUE(messages.empty()) << messages;
}

// Seed 1 draws 41 first, so the computer's car would be car 1.
TEST_F(CourseSelectTest, TheComputerDrivesCarOneOnlyWhenTheTableHasIt) {
    const int32_t tableCars = carCount;
    for (int32_t cars : {4, 1}) {
        carCount = cars;
        crt::srand(1);
        Enter(modes[1], 1);
        Tick(ControlAccel);
        EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
        EXPECT_EQ(cpuCar, cars > 1 ? 1 : 0) << cars << " cars";
    }
    carCount = tableCars;
}

// currentCourse still says 1 here, so the screen has to look at the grid as well as the number
// before it keeps a course.
TEST_F(CourseSelectTest, TheLoadedCourseIsLoadedAgainWhenItsGridIsGone) {
    std::memset(courseGrid, 0, sizeof courseGrid);  // as a failed course file leaves it
    Enter(modes[1], 1);
    Tick(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
    EXPECT_EQ(resetFrameClock, 1u);
    EXPECT_NE(courseGrid[320][20], 0);
}

TEST_F(CourseSelectTest, AccelAndBrakeTogetherLoadTheCourseAndGoBackToTheCarSelect) {
    Enter(modes[0], 2);
    // Both controls take effect: accel loads course 2, but brake decides the next screen, so no
    // race starts.
    Tick(ControlAccel | ControlBrake);
    EXPECT_EQ(currentCourse, 2);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCarSelect));
}

TEST_F(CourseSelectTest, BrakeGoesBackToTheCarSelectAndHoldsTheLatch) {
    for (const CourseSelectMode& mode : modes) {
        Enter(mode, 3);
        // Brake alone does not release the latch; a tick without controls does, as the next test
        // shows.
        acceptHeld = 1;
        Tick(ControlBrake);
        EXPECT_EQ(gameState, mode.carSelect);
        EXPECT_EQ(acceptHeld, 1u);
        EXPECT_EQ(currentCourse, 1);
    }
}

TEST_F(CourseSelectTest, AccelHeldFromTheCarSelectWaitsForARelease) {
    Enter(modes[0], 1);
    acceptHeld = 1;
    Ticks(ControlAccel, 3);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCourseSelect));
    Tick(0);
    EXPECT_EQ(acceptHeld, 0u);
}

TEST_F(CourseSelectTest, ACourseThatCannotBeLoadedStartsNoRaceAndKeepsTheLoadedCourse) {
    std::filesystem::remove(folder.root / "data" / "course3.dat");
    const int32_t segments = segmentCount;
    Enter(modes[1], 3);
    Tick(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(VersusCourseSelect));
    EXPECT_EQ(resetCpuCar, 0u);
    EXPECT_EQ(currentCourse, 1);
    EXPECT_EQ(segmentCount, segments);
    EXPECT_NE(courseGrid[320][20], 0) << "course 1 is loaded again";
    EXPECT_NE(messages.find("load course3 file error"), std::string::npos) << messages;
    // Choosing it again tries the load again, and the loaded course still races.
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(VersusCourseSelect));
    // Two steps back from 3 to course 1, which the failed load put back, so the race can start.
    Press(ControlLeft);
    Press(ControlLeft);
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
}

}  // namespace
