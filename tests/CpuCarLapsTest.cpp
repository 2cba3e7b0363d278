#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "GameFixtures.h"
#include "game/CpuCar.h"

namespace {

// The computer car alone in a live versus race (the player stands at the start), from the
// countdown until it completes its third lap.
struct CpuRace {
    int32_t lapTicks[3] = {0, 0, 0};
    int32_t longestStop = 0;  // longest run of ticks below walking pace after the start
    int32_t wallTicks = 0;    // ticks ended against a wall (1.59 units off the centre line)
    double topSpeed = 0;
    int finished = 0;
};

CpuRace DriveCpuCar(int32_t course, int32_t car, int32_t strength) {
    CpuRace race;
    currentCourse = course;
    if (LoadCourse() != 1) return race;
    cpuCar = car;
    cpuStrength = strength;
    gameState = VersusRace;
    resetPlayerCar = resetCpuCar = 1;
    Tick(0);  // the reset, in the first countdown tick
    int32_t lapStart = 0, stop = 0;
    for (int32_t tick = 0; tick < 40000 && cpuCarState.lap < 4; ++tick) {
        const int32_t lap = cpuCarState.lap;
        Tick(0);
        if (raceTick < 100) continue;
        double ground, along, lateral;
        int32_t segment, previous;
        LocateOnCourse(cpuCarState.position.x, cpuCarState.position.z, &ground, &along, &lateral, &segment, &previous);
        race.wallTicks += std::fabs(lateral) > 1.589;
        if (cpuCarState.speed > race.topSpeed) race.topSpeed = cpuCarState.speed;
        stop = cpuCarState.speed < 0.05 ? stop + 1 : 0;
        if (stop > race.longestStop) race.longestStop = stop;
        if (cpuCarState.lap != lap) {
            race.lapTicks[lap - 1] = raceTick - lapStart;
            lapStart = raceTick;
        }
    }
    race.finished = cpuCarState.lap >= 4;
    return race;
}

class CpuCarLapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
    }
    RunFolder folder;
};

TEST_F(CpuCarLapsTest, BothComputerCarsCompleteThreeLapsOnEveryCourseAtTheWeakestAndStrongest) {
    for (int32_t course = 1; course <= 3; ++course) {
        for (int32_t car : {0, 1}) {
            for (int32_t strength : {0, 4}) {
                const CpuRace race = DriveCpuCar(course, car, strength);
                std::printf("course %d car %d strength %d: laps %d %d %d ticks, finish %u ms, longest stop %d "
                            "ticks, %d ticks on a wall, top speed %.3f\n",
                            course, car, strength, race.lapTicks[0], race.lapTicks[1], race.lapTicks[2],
                            cpuFinishMs, race.longestStop, race.wallTicks, race.topSpeed);
                EXPECT_TRUE(race.finished) << "course " << course << " car " << car << " strength " << strength;
                EXPECT_LT(race.longestStop, 30) << "course " << course << " car " << car << " strength " << strength;
            }
        }
    }
}

}  // namespace
