// What the race tests share: a test course, a run folder of their own, and ticks run as
// the frame step runs them (on the virtual clock, 17 ms a tick).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "CourseFixtures.h"
#include "ScriptedDriver.h"
#include "TempFolder.h"
#include "app/Settings.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

// A stadium of 112 segments: from the origin 10 points along +x, a right-hand half circle
// of 36 points, 20 points back, another half circle and 10 points home. Right after the
// start a ramp rises by 2.5 in one segment, steeper than a slow car's launch limit
// (8.8 x speed render units a tick, 0.44 of height per unit of way); the course then falls
// gently back to 0 around the loop.
inline void SetStadiumCourse() {
    const int32_t straight = 10, turn = 36;
    double x = 0, z = 0;
    int32_t k = 0;
    double heading = 0;
    const auto addSegments = [&](int32_t count, double turnPerSegment) {
        for (int32_t j = 0; j < count; j++, k++) {
            pointX[k] = x;
            pointZ[k] = z;
            pointHeading[k] = static_cast<int16_t>(std::lround(heading));
            const double direction = (heading + turnPerSegment / 2) * scripted::pi / 180;
            x += 5 * std::cos(direction);
            z += 5 * std::sin(direction);
            heading += turnPerSegment;
        }
    };
    addSegments(straight, 0);
    addSegments(turn, -5);
    addSegments(2 * straight, 0);
    addSegments(turn, -5);
    addSegments(straight, 0);
    segmentCount = k;
    pointX[k] = pointX[0];
    pointZ[k] = pointZ[0];
    pointHeading[k] = static_cast<int16_t>(std::lround(heading));
    pointHeight[0] = 0;
    for (int32_t i = 1; i <= k; i++) pointHeight[i] = 2.5 * (k - i) / (k - 1);
    RasterizeAscending();
}

// The car table's first two cars, as the generated table holds them.
inline void SetTestCars() {
    carCount = 2;
    carParams[0] = {5.0, 4.6, 2.9, 3.0, 3.6, 6.4, 1.0, 1.0, 1.0, 0, 0, 0, 0, 0, 0};
    carParams[1] = {5.6, 5.0, 3.1, 3.2, 3.8, 7.0, 1.3, 0.85, 0.85, 0, 0, 0, 0, 0, 0};
    DeriveWheelGeometry(carParams[0]);
    DeriveWheelGeometry(carParams[1]);
}

// Works inside a temporary run folder (data/ and replay/), so saved files stay there.
class InRunFolder {
public:
    InRunFolder() : previous(std::filesystem::current_path()) {
        std::filesystem::create_directory(folder.path + "/data");
        std::filesystem::create_directory(folder.path + "/replay");
        std::filesystem::current_path(folder.path);
    }
    ~InRunFolder() { std::filesystem::current_path(previous); }
    TempFolder folder;
    std::filesystem::path previous;
};

// The time-trial tests' common ground: the stadium course, the two test cars, the virtual
// clock from 1000 ms and a run folder of their own.
class StadiumTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        SetStadiumCourse();
        SetTestCars();
    }
    void TearDown() override { UseRealClock(); }
    InRunFolder runFolder;
};

struct CarSnapshot {
    Vec3d position;
    double heading, speed, frontHeight, rearHeight, frontFallSpeed, rearFallSpeed;
    int32_t lap;
};

inline CarSnapshot Snapshot(const CarState& car) {
    return {car.position,     car.heading,       car.speed,         car.frontHeight,
            car.rearHeight,   car.frontFallSpeed, car.rearFallSpeed, car.lap};
}

// A tick in which a pair on the ground was lifted faster than 8.8 x speed: a step with the
// launch limit would have lifted it less.
inline bool LiftedBeyondLaunchLimit(const CarSnapshot& car) {
    return car.frontFallSpeed - 0.0135 < -8.8 * car.speed - 1e-9 || car.rearFallSpeed - 0.0138 < -8.8 * car.speed - 1e-9;
}

// Exactly the same place, heading, speed, heights and lap.
inline bool SameCar(const CarSnapshot& a, const CarSnapshot& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.heading == b.heading && a.speed == b.speed && a.frontHeight == b.frontHeight &&
           a.rearHeight == b.rearHeight && a.frontFallSpeed == b.frontFallSpeed &&
           a.rearFallSpeed == b.rearFallSpeed && a.lap == b.lap;
}

// One frame step's tick: the clock moves on 17 ms, then the state's handlers run.
inline void RunTick(ControlBits keys) {
    AdvanceVirtualClock(17);
    keyBits = keys;
    padBits = 0;
    StepGame();
}

// Starts a time trial as the course select does.
inline void StartTimeTrial(int32_t car, int32_t gearbox) {
    selectedCar = car;
    transmission = gearbox;
    gameState = TimeTrialRace;
    resetPlayerCar = 1;
    resetGhostCar = 1;
    acceptHeld = 0;
}

// Drives a live time trial with the scripted driver from the countdown to the replay's
// start. Returns the player car after each recorded tick, indexed by raceTick.
inline std::vector<CarSnapshot> DriveTimeTrial(int32_t maxTicks = 20000) {
    std::vector<CarSnapshot> run;
    double headingBefore = 0;  // the heading's last change stands for the yaw rate
    for (int32_t i = 0; i < maxTicks && (gameState == TimeTrialRace || gameState == TimeTrialFinished); i++) {
        const double yawRate = scripted::WrapDegrees(playerCarState.heading - headingBefore);
        headingBefore = playerCarState.heading;
        const ControlBits keys =
            gameState == TimeTrialRace ? scripted::DriverInput(playerCarState, yawRate, carParams[selectedCar]) : 0;
        RunTick(keys);
        if (raceTick >= 0) {
            if (static_cast<int32_t>(run.size()) <= raceTick) run.resize(raceTick + 1);
            run[raceTick] = Snapshot(playerCarState);
        }
    }
    return run;
}

// Replays the run after its finish, checking the player car and the ghost (which is the
// run itself after a new best) against the live run at every tick. Returns the replay
// tick at which the replayed third lap completed.
inline int32_t ReplayAndCompare(const std::vector<CarSnapshot>& run) {
    int32_t finishTick = -1;
    int32_t lastTick = -1;
    for (int32_t i = 0; i < 80000 && (gameState == TimeTrialReplay || gameState == TimeTrialReplayEnd); i++) {
        const u32 before = gameState;
        RunTick(0);
        if (replayTick < 0) continue;
        lastTick = replayTick;
        if (before == TimeTrialReplay && gameState == TimeTrialReplayEnd) finishTick = replayTick;
        EXPECT_TRUE(SameCar(Snapshot(playerCarState), run[replayTick])) << "replay tick " << replayTick;
        if (ghostRun.ghostAvailable && replayTick <= ghostRun.ghostTicks) {
            EXPECT_TRUE(SameCar(Snapshot(ghostCarState), run[replayTick])) << "ghost tick " << replayTick;
        }
        if (::testing::Test::HasFailure()) return finishTick;
    }
    EXPECT_EQ(lastTick, raceTick);  // the last replay-end tick is the recording's last tick
    return finishTick;
}
