/*
 * Steps the computer's car on its own and checks its driving, its lap count and its contact with
 * the player. The tests write the race's globals, call StepCpuCar and read the result from
 * cpuCarState and the per-tick values in cpuCarWork. The fixture steps a reset in a countdown tick
 * before it lets the car drive, and loops over several cases call SetUp again so that no speed or
 * gear carries over. The contact test needs no course and calls KeepPlayerOffCpuCar directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CourseFixtures.h"
#include "game/CarTable.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

namespace {

// A straight course of 40 segments, a plain car 0 and a computer car that has just been
// reset and stands on the centre line, in a running live race.
class CpuCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLevelStraightCourse(40);
        carCount = 2;
        carParams[0] = CarParams{};
        carParams[0].frontAxle = 10;
        carParams[0].rearAxle = 10;
        carParams[0].frontHalfTrack = 4;
        carParams[0].rearHalfTrack = 4;
        carParams[0].enginePower = 1;
        carParams[0].steerRate = 1;
        carParams[0].grip = 1.2;
        DeriveWheelGeometry(carParams[0]);
        cpuCar = 0;
        cpuStrength = 0;
        transmission = 0;
        raceTimeMs = 0;
        gameState = VersusRace;
        raceTick = -1;
        resetCpuCar = 1;
        StepCpuCar();  // the reset, in a countdown tick
        raceTick = 0;
        cpuCarState.position.z = 0;  // on the centre line, so the driver goes straight
    }

    static void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) StepCpuCar();
    }
};

TEST_F(CpuCarTest, ResetPlacesTheCarBesideThePlayersStartAndClearsItsFinish) {
    cpuFinishMs = 1234;
    cpuCarState.position = {7, 3, 2};
    cpuCarState.lap = 3;
    raceTick = -5;
    resetCpuCar = 1;
    StepCpuCar();
    EXPECT_EQ(resetCpuCar, 0u);
    EXPECT_EQ(cpuFinishMs, noTimeMs);
    EXPECT_DOUBLE_EQ(cpuCarState.position.z, -1.0);
    EXPECT_DOUBLE_EQ(cpuCarState.position.x, 0.0);
    EXPECT_EQ(cpuCarState.lap, 1);
    EXPECT_EQ(cpuCarState.carIndex, cpuCar);
    EXPECT_DOUBLE_EQ(cpuCarState.rpm, 15);
}

TEST_F(CpuCarTest, IdlesInTheCountdownsAndInThePauseTick) {
    struct IdleCase {
        uint32_t state;
        int32_t race, replay;
        int idles;
    };
    // The two counters are given opposite signs to show which one counts: raceTick in a live race,
    // replayTick in a replay, where a negative value is the countdown and 0 already drives. The
    // pause states idle at 5 and the finished states drive at -5, so the countdown rule does not
    // apply to them.
    const IdleCase cases[] = {
        {VersusRace, -1, 5, 1},    {VersusRace, 0, -5, 0},    {VersusReplay, 5, -1, 1},
        {VersusReplay, -5, 0, 0},  {PauseVersus, 5, 5, 1},    {PauseVersusReplay, 5, 5, 1},
        {VersusFinished, -5, -5, 0}, {VersusReplayEnd, -5, -5, 0},
    };
    for (const IdleCase& c : cases) {
        SetUp();
        gameState = c.state;
        raceTick = c.race;
        replayTick = c.replay;
        Ticks(3);
        EXPECT_EQ(cpuCarState.speed > 0, c.idles == 0) << "state " << c.state;
        if (c.idles) {
            EXPECT_DOUBLE_EQ(cpuCarState.rpm, 15) << "state " << c.state;
        }
    }
}

TEST_F(CpuCarTest, AirborneCarStillAcceleratesBrakesAndSteers) {
    Ticks(100);
    const double speed = cpuCarState.speed;
    cpuCarState.frontHeight = cpuCarState.rearHeight = 50;  // high above the road
    cpuCarState.frontAirborne = cpuCarState.rearAirborne = 1;
    Ticks(1);
    EXPECT_GT(cpuCarState.speed, speed);
    EXPECT_EQ(cpuCarState.frontAirborne, 1u);

    // A bend ahead at this speed: the driver brakes.
    const int32_t look = cpuCarState.segment + static_cast<int32_t>(cpuCarState.speed * 15) + 1;
    pointHeading[look] = 180;  // allows no speed at all
    const double before = cpuCarState.speed;
    Ticks(1);
    EXPECT_EQ(cpuCarState.brakeLight, 1.0f);
    EXPECT_LT(cpuCarState.speed, before - 0.002);

    // An aim far to the left: the driver steers.
    pointHeading[look] = 0;
    cpuCarState.position.z = -1.5;
    const double heading = cpuCarState.heading;
    Ticks(1);
    EXPECT_GT(cpuCarWork.yawRate, 0);
    EXPECT_NE(cpuCarState.heading, heading);
}

TEST_F(CpuCarTest, StrengthScalesEngineAndGripAndTheGearboxSettingPlaysNoPart) {
    // The strength factors 1.0, 1.1, 1.2, 1.3 and 1.5 of strengths 0 to 4.
    const struct {
        int32_t strength;
        double factor;
    } strengths[] = {{0, 1.0}, {1, 1.1}, {2, 1.2}, {3, 1.3}, {4, 1.5}};
    for (const auto& [strength, f] : strengths) {
        for (int32_t gearbox : {0, 1}) {
            SetUp();
            cpuStrength = strength;
            transmission = gearbox;  // the player's setting
            Ticks(1);
            // From rest in first gear: no transmission factor, engine power times F.
            const double gain = ((4 * 3 + 2.5 * 15 / 145) / 16000 + 0.00021) * 1 * f;
            EXPECT_DOUBLE_EQ(cpuCarState.speed, gain - 0.00025) << strength << " " << gearbox;
            // Grip is the car's 1.2 times a factor for the pedals, 1.0 under power, 1.25 braking
            // and 1.15 coasting, times the strength factor: at strength 4 that is 1.8, 2.25 and
            // 2.07.
            EXPECT_DOUBLE_EQ(cpuCarWork.tickGrip, 1.2 * 1.0 * f);
            Ticks(400);
            EXPECT_GT(cpuCarState.gear, 0) << "the automatic rule chooses the gear";
            // The point whose bend the driver judges its speed by. At speed 0.1 the product 1.5 is
            // cut to 1, so it lies 2 points beyond the car's segment; it moves with the speed and
            // has to be worked out just before the tick.
            const int32_t look = cpuCarState.segment + static_cast<int32_t>(cpuCarState.speed * 15) + 1;
            pointHeading[look] = 180;  // allows no speed at all
            Ticks(1);
            EXPECT_DOUBLE_EQ(cpuCarWork.tickGrip, 1.2 * 1.25 * f);
            // Above the engine's top rpm the throttle does not act: the coasting grip.
            pointHeading[look] = 0;
            cpuCarState.speed = 0.7;
            Ticks(1);
            EXPECT_DOUBLE_EQ(cpuCarWork.tickGrip, 1.2 * 1.15 * f);
        }
    }
}

TEST_F(CpuCarTest, CountsLapsOnAndRecordsTheClockAtTheThird) {
    // A car in segment 1 waiting for checkpoint 1 completes a lap in its next tick.
    auto passStartLine = [](uint32_t clock) {
        // The clock is set before the step, since the step that completes the third lap copies it
        // to cpuFinishMs. Place, segment and checkpoint are set again each time because the car is
        // not driven round.
        raceTimeMs = clock;
        cpuCarState.position = {2.5, 0, 0};
        cpuCarState.segment = 1;
        cpuCarState.nextCheckpoint = 1;
        StepCpuCar();
    };
    passStartLine(1000);
    EXPECT_EQ(cpuCarState.lap, 2);
    EXPECT_EQ(cpuFinishMs, noTimeMs);
    passStartLine(2000);
    EXPECT_EQ(cpuCarState.lap, 3);
    passStartLine(3000);
    EXPECT_EQ(cpuCarState.lap, 4);
    EXPECT_EQ(cpuFinishMs, 3000u);
    // Laps go on being counted after the finish, but the recorded time stays at 3000.
    passStartLine(4000);
    passStartLine(5000);
    EXPECT_EQ(cpuCarState.lap, 6);
    EXPECT_EQ(cpuFinishMs, 3000u);
    EXPECT_EQ(gameState, static_cast<uint32_t>(VersusRace));
}

struct ContactCase {
    double dx, dz;
    int moved;
};

TEST(CarContact, PlayerWithinPointNineIsSetDownOneUnitAwayWithTheComputerCarsSpeed) {
    // The distances are 0.5, 0.9, 0.9 and 0.2. At exactly 0.9 the player is left alone; from 0.5
    // the offset (0.3, 0.4) is stretched to (0.6, 0.8).
    const ContactCase cases[] = {{0.3, 0.4, 1}, {0, 0.9, 0}, {-0.9, 0, 0}, {0, -0.2, 1}};
    for (const ContactCase& c : cases) {
        cpuCarState.position = {0, 0, 0};
        cpuCarState.speed = 0.25;
        CarState player{};
        // The player is 3 units up and still in contact: height plays no part in the distance and
        // is not changed.
        player.position = {c.dx, 3, c.dz};
        player.speed = 0.4;
        player.heading = 30;
        KeepPlayerOffCpuCar(player);
        const double dx = player.position.x, dz = player.position.z;
        if (c.moved) {
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.0, 1e-12);
            // A zero cross product puts the old and new offsets on one line, and the positive dot
            // product below rules out the far side of the computer's car.
            EXPECT_NEAR(dx * c.dz - dz * c.dx, 0.0, 1e-12) << "on the line through both centres";
            EXPECT_GT(dx * c.dx + dz * c.dz, 0) << "on the player's side";
            EXPECT_DOUBLE_EQ(player.speed, 0.25);
        } else {
            EXPECT_DOUBLE_EQ(dx, c.dx);
            EXPECT_DOUBLE_EQ(dz, c.dz);
            EXPECT_DOUBLE_EQ(player.speed, 0.4);
        }
        EXPECT_DOUBLE_EQ(player.position.y, 3);
        EXPECT_DOUBLE_EQ(player.heading, 30);
    }
}

}  // namespace
