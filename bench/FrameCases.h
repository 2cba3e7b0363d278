// The frames that cost most, as the frame benchmark measures them and the whole-frame
// pixel test draws them: a state group places the cars and the cameras and says which car
// throws dust, a view range sets LEVEL; the benchmark keeps the particle pool full of that
// dust, the pixel test of dust in every state.
//
// To add a case: a state group is a row of `stateGroups` (its game state, how it places the
// cars and whose dust flies), a setting a row of `viewRanges`.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

#include "app/Settings.h"
#include "app/StartupLoader.h"
#include "course/Course.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "render/Cameras.h"
#include "render/SandParticles.h"

namespace frame_cases {

// Course `course` with the default number of trees (WOOD 10), loaded when it is not yet or
// was built with another number of trees (the start-up loader builds course 1 before the
// settings file is read).
inline bool UseCourse(int32_t course) {
    constexpr int32_t kDefaultTrees = 10;
    if (currentCourse == course && segmentCount > 0 && treeCount == kDefaultTrees) return true;
    treeCount = kDefaultTrees;
    currentCourse = course;
    return LoadCourse() == 1;
}

// A car `point` course points along the course, on the ground, heading for the next point.
inline void PlaceCar(CarState& car, int32_t point, double lateral) {
    const int32_t next = (point + 1) % segmentCount;
    const double dx = pointX[next] - pointX[point], dz = pointZ[next] - pointZ[point];
    const double length = std::sqrt(dx * dx + dz * dz);
    car = CarState{};
    car.position = {pointX[point] - dz / length * lateral, 0, pointZ[point] + dx / length * lateral};
    car.heading = std::fmod(std::atan2(dz, dx) * 180 / std::numbers::pi + 360, 360);
    double along = 0, side = 0;
    int32_t previous = 0;
    LocateOnCourse(car.position.x, car.position.z, &car.position.y, &along, &side, &car.segment, &previous);
    car.frontHeight = car.rearHeight = car.position.y;
    car.lap = 1;
}

inline void RaceAtPointTwenty() {
    PlaceCar(playerCarState, 20, 0);
    raceTick = 600;
}

// The computer car a little ahead of the player car, in view of the in-car camera.
inline void VersusRaceAtPointTwenty() {
    RaceAtPointTwenty();
    PlaceCar(cpuCarState, 22, 1.5);
    cpuCar = 1;
}

inline void ReplayAtPointTwenty() {
    PlaceCar(playerCarState, 20, 0);
    replayTick = raceTick = 600;
    cameras.replayCamPoint = 25;  // orbiting behind the car
    cameras.replayCamMode = 1;
    cameras.replayCamAngle = 4;
}

// The computer car beside the player car, both in view of the replay camera.
inline void VersusReplayAtPointTwenty() {
    ReplayAtPointTwenty();
    PlaceCar(cpuCarState, 20, 1.5);
    cpuCar = 1;
}

// The ghost beside the player car, its run long enough to be drawn.
inline void GhostReplayAtPointTwenty() {
    ReplayAtPointTwenty();
    PlaceCar(ghostCarState, 20, -1.5);
    ghostRun.ghostCar = 1;
    ghostEnabled = 1;
    ghostRun.ghostAvailable = 1;
    ghostRun.ghostTicks = replayTick + 1000000;
}

inline void NoCars() {}

// The car whose wheels throw the dust of a state: in replays every car throws it; in a live
// race only the computer car, so a time trial's race and the menus have none.
enum class Dust { None, AroundPlayerCar, AroundComputerCar };

struct StateGroup {
    const char* name;
    u32 state;
    void (*placeCars)();
    Dust dust;
};

const StateGroup stateGroups[] = {
    {"InCarRace", TimeTrialRace, RaceAtPointTwenty, Dust::None},
    {"InCarVersusRace", VersusRace, VersusRaceAtPointTwenty, Dust::AroundComputerCar},
    {"Replay", TimeTrialReplay, ReplayAtPointTwenty, Dust::AroundPlayerCar},
    {"VersusReplay", VersusReplay, VersusReplayAtPointTwenty, Dust::AroundPlayerCar},
    {"GhostReplay", TimeTrialReplay, GhostReplayAtPointTwenty, Dust::AroundPlayerCar},
    {"CarSelect", TimeTrialCarSelect, NoCars, Dust::None},
    {"MenuFlyThrough", MainMenu, NoCars, Dust::None},
};

struct ViewRange {
    const char* name;
    int32_t level;
};

const ViewRange viewRanges[] = {{"Level10", 10}, {"Level20", 20}};

// Dust in the air: every free slot of the pool gets a particle of full life near the car,
// so all 240 are drawn every frame.
inline void FillPoolWithDust(const CarState& car = playerCarState) {
    for (int32_t i = 0; i < sandParticleCapacity; ++i) {
        if (sandParticles.life[i] != 0) continue;
        const float spread = static_cast<float>(i % 24) - 12.0f;
        sandParticles.Emit(static_cast<float>(5 * car.position.x) + spread, static_cast<float>(car.position.y) + 0.5f,
                           static_cast<float>(5 * car.position.z) + spread * 0.5f, 30);
    }
}

// The dust of the group's state, kept up frame after frame.
inline void KeepUpDust(const StateGroup& group) {
    if (group.dust == Dust::AroundPlayerCar) FillPoolWithDust(playerCarState);
    if (group.dust == Dust::AroundComputerCar) FillPoolWithDust(cpuCarState);
}

// Puts the game into one case: false when the course does not load.
inline bool EnterCase(const StateGroup& group, int32_t course, int32_t level) {
    if (!UseCourse(course)) return false;
    viewRange = level;
    ghostEnabled = 0;
    selectedCar = 0;
    sandParticles.SetEnabled(1);
    std::fill(std::begin(sandParticles.life), std::end(sandParticles.life), 0);
    gameState = group.state;
    group.placeCars();
    return true;
}

}  // namespace frame_cases
