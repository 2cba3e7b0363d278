/*
 * Checks single steps of the live versus race: start positions, contact, finish, best time, pause
 * and the launch over a rise. SetUp runs the countdown out, and each test then writes the car and
 * race state it needs straight into the globals and steps from there. PlayerStep runs only the
 * player's step, while Tick runs the whole game tick, in which the computer car's step follows the
 * player's. The choice between them decides whether the computer car moves or resets in a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "CourseFixtures.h"
#include "GameFixtures.h"
#include "game/CpuCar.h"
#include "game/StateHandlers.h"

namespace {

// The live versus step on a level straight course, past its countdown, with the computer
// car standing still, in a run folder of its own for the best-lap file.
class VersusRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        SetLevelStraightCourse(40);
        SetPlainCars();
        gameState = VersusRace;
        resetPlayerCar = resetCpuCar = 1;
        // The first tick carries out both resets and starts the counter, so countdownTicks - 1
        // ticks leave raceTick at -1 and a test's first step is race tick 0.
        Ticks(0, countdownTicks - 1);  // the reset and the countdown
        ASSERT_EQ(raceTick, -1);
    }
    // Calls the step directly, without the computer car's own step, so that car keeps the position
    // and speed a test gave it. The same step serves the race and its finish.
    static void PlayerStep(ControlBits held) {
        keyBits = held;
        StepVersusRace();
    }
    RunFolder folder;
};

TEST_F(VersusRaceTest, CarsStartSideBySideTwoUnitsApart) {
    EXPECT_DOUBLE_EQ(playerCarState.position.z, 1.0);
    EXPECT_DOUBLE_EQ(cpuCarState.position.z, -1.0);
    EXPECT_DOUBLE_EQ(playerCarState.position.x, 0);
    EXPECT_DOUBLE_EQ(cpuCarState.position.x, 0);
}

// At 0.5 apart the player is moved out to 1.0 and takes over the speed 0.3; at 0.9 nothing
// happens. The contact distance is thus smaller than the set-down distance, so a car just set down
// is not in contact again at once.
TEST_F(VersusRaceTest, ContactAfterTheMoveSetsThePlayerDownOneUnitAwayWithTheComputerCarsSpeed) {
    struct ContactCase {
        GameState state;
        double dz;
        int moved;
    };
    const ContactCase cases[] = {
        {VersusRace, 0.5, 1}, {VersusRace, 0.9, 0}, {VersusFinished, 0.5, 1}, {VersusFinished, 0.9, 0}};
    for (const ContactCase& c : cases) {
        gameState = c.state;
        // Finish steps are counted, so each case starts the count afresh.
        finishCounter = 0;
        cpuCarState.position = {20, 0, 0};
        cpuCarState.speed = 0.3;
        playerCarState.position = {20, 0, c.dz};
        playerCarState.speed = 0;
        PlayerStep(0);
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.dz << " apart");
        EXPECT_DOUBLE_EQ(playerCarState.position.z, c.moved ? 1.0 : c.dz);
        EXPECT_DOUBLE_EQ(playerCarState.position.x, 20);
        EXPECT_DOUBLE_EQ(playerCarState.speed, c.moved ? 0.3 : 0);
        EXPECT_DOUBLE_EQ(cpuCarState.position.z, 0);
        EXPECT_DOUBLE_EQ(cpuCarState.speed, 0.3);
    }
}

TEST_F(VersusRaceTest, TheThirdLapFinishesAndTheFinishBrakesForThreeHundredTicksThenReplays) {
    // Lap 3 just before its end: the single step below completes it.
    playerCarState.lap = 3;
    playerCarState.position = {2.5, 0, 1};
    playerCarState.segment = 1;
    playerCarState.nextCheckpoint = 1;
    lapTimes[0] = 1000;
    lapTimes[1] = 2000;
    AdvanceVirtualClock(5000);
    PlayerStep(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(VersusFinished));
    EXPECT_EQ(playerCarState.lap, 3);
    EXPECT_EQ(finishCounter, 0);
    const uint32_t finish = raceTimeMs;
    // The third lap is what remains of the total after the first two: finish - (1000 + 2000).
    EXPECT_EQ(lapTimes[2], finish - 3000);

    // The best time is settled in the finish steps, not in the step that ended the lap, so
    // clearing it here is still in time.
    bestVersusMs = noTimeMs;
    for (int32_t i = 1; i < 300; ++i) {
        AdvanceVirtualClock(17);
        PlayerStep(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(VersusFinished)) << i;
        // Accel is held, yet the log gets Brake, so the replay brakes after the finish as well.
        ASSERT_EQ(inputLog[raceTick], static_cast<ControlBits>(ControlBrake));
    }
    EXPECT_EQ(finalTimeMs, finish);
    EXPECT_EQ(raceTimeMs, finish) << "the clock stands still after the finish";
    EXPECT_EQ(bestVersusMs, finish);
    // A marker value, so that the reset in the next tick shows.
    cpuFinishMs = 42;
    Tick(ControlAccel);  // the 300th: the computer car step of the same tick already resets
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplay));
    EXPECT_EQ(replayReturnState, static_cast<u32>(VersusSavePrompt));
    // The player's reset is still waiting for the next tick, while the computer car's flag is
    // already used up and that car is back at its start.
    EXPECT_EQ(resetPlayerCar, 1u);
    EXPECT_EQ(resetCpuCar, 0u);
    EXPECT_EQ(cpuFinishMs, noTimeMs);
    EXPECT_DOUBLE_EQ(cpuCarState.position.z, -1.0);
}

TEST_F(VersusRaceTest, OnlyABetterTimeIsANewBestVersusTime) {
    // A finish in 5000 ms against each best: only a better time is kept and saved.
    struct BestCase {
        uint32_t best, bestAfter;
        bool saved;
    };
    const BestCase cases[] = {{6000, 5000, true}, {5000, 5000, false}, {4000, 4000, false}};
    const std::filesystem::path bestLapFile = folder.root / "data" / "bestlap1.dat";
    for (const BestCase& c : cases) {
        // With the file gone before each case, its existence afterwards can only come from this
        // case's step.
        std::filesystem::remove(bestLapFile);
        currentCourse = 1;
        gameState = VersusFinished;
        finishCounter = 0;
        raceTimeMs = 5000;
        // The file holds both bests, time trial first, so a new versus time must write the other
        // one back unchanged.
        bestTimeTrialMs = 7000;
        bestVersusMs = c.best;
        PlayerStep(0);
        SCOPED_TRACE(testing::Message() << "best before " << c.best);
        EXPECT_EQ(bestVersusMs, c.bestAfter);
        ASSERT_EQ(std::filesystem::exists(bestLapFile), c.saved);
        if (c.saved) {
            std::ifstream saved(bestLapFile);
            std::string timeTrial, versus;
            std::getline(saved, timeTrial);
            std::getline(saved, versus);
            EXPECT_EQ(timeTrial, "7000");
            EXPECT_EQ(versus, "5000");
        }
    }
}

// The player's step runs first and switches to the pause, so the computer car's step in the same
// tick finds the race already paused and does not move the car, in spite of its speed of 0.3.
TEST_F(VersusRaceTest, MenuPausesTheRaceOnlyAndTheComputerCarStandsStillInThatTick) {
    cpuCarState.speed = 0.3;
    const double cpuX = cpuCarState.position.x;
    Tick(ControlMenu | ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(PauseVersus));
    EXPECT_EQ(pausedFrom, static_cast<u32>(VersusRace));
    EXPECT_GT(playerCarState.speed, 0) << "the player's tick still runs";
    EXPECT_DOUBLE_EQ(cpuCarState.position.x, cpuX);
    EXPECT_DOUBLE_EQ(cpuCarState.rpm, 15);

    gameState = VersusFinished;
    acceptHeld = 0;
    Tick(ControlMenu);
    EXPECT_EQ(gameState, static_cast<u32>(VersusFinished));
}

TEST_F(VersusRaceTest, ARiseLaunchesThePlayerWithinTheLimitAndTheComputerCarWithout) {
    // Ground rising by 20 render units per course unit from x = 10 on.
    for (int32_t k = 0; k <= 40; ++k) pointHeight[k] = k <= 2 ? 0 : (k - 2) * 5.0;
    // Both cars get the same place along the course, speed and heights, and stay two units apart
    // sideways, so only the launch rule can make them differ.
    for (CarState* car : {&playerCarState, &cpuCarState}) {
        car->position = {8.1, 0, car == &playerCarState ? 1.0 : -1.0};
        car->speed = 0.1;
        car->frontHeight = car->rearHeight = 0;
        car->frontFallSpeed = car->rearFallSpeed = 0;
    }
    cpuCarWork.travelHeading = 0;
    Tick(0);  // the front probes enter the rising segment
    Tick(0);  // and are lifted 2 render units in one tick
    // A rising car has a negative fall speed. At speed 0.1 the player's limit is -0.88 + 0.0135,
    // about -0.87, while the computer car keeps nearly the full 2 units per tick of the ground.
    EXPECT_GE(playerCarState.frontFallSpeed, -8.8 * playerCarState.speed + 0.0135 - 1e-12);
    EXPECT_LT(cpuCarState.frontFallSpeed, -1.9);
}

}  // namespace
