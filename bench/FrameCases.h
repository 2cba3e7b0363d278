// The frames that cost most, as the frame benchmark measures them and the whole-frame
// pixel test draws them: a state group places the cars and the cameras, a view range sets
// LEVEL, and the particle pool is kept full of dust.
//
// To add a case: a state group is a row of `stateGroups` (its game state and how it places
// the cars), a setting a row of `viewRanges`.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/Settings.h"
#include "app/StartupLoader.h"
#include "course/Course.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "render/Cameras.h"
#include "render/SandParticles.h"

namespace frame_cases {

// Course `course` with the default number of trees (WOOD 10), loaded when it is not yet.
inline bool UseCourse(int32_t course) {
    treeCount = 10;
    if (currentCourse == course && segmentCount > 0) return true;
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
    car.heading = std::fmod(std::atan2(dz, dx) * 180 / 3.141592653589793 + 360, 360);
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

inline void ReplayAtPointTwenty() {
    PlaceCar(playerCarState, 20, 0);
    replayTick = raceTick = 600;
    replayCamPoint = 25;  // orbiting behind the car
    replayCamMode = 1;
    replayCamAngle = 4;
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
    ghostCar = 1;
    ghostEnabled = 1;
    ghostAvailable = 1;
    ghostTicks = replayTick + 1000000;
}

inline void NoCars() {}

struct StateGroup {
    const char* name;
    u32 state;
    void (*placeCars)();
};

const StateGroup stateGroups[] = {
    {"InCarRace", TimeTrialRace, RaceAtPointTwenty},
    {"Replay", TimeTrialReplay, ReplayAtPointTwenty},
    {"VersusReplay", VersusReplay, VersusReplayAtPointTwenty},
    {"GhostReplay", TimeTrialReplay, GhostReplayAtPointTwenty},
    {"CarSelect", TimeTrialCarSelect, NoCars},
    {"MenuFlyThrough", MainMenu, NoCars},
};

struct ViewRange {
    const char* name;
    int32_t level;
};

const ViewRange viewRanges[] = {{"Level10", 10}, {"Level20", 20}};

// Dust in the air: every free slot of the pool gets a particle of full life near the player
// car, so all 240 are drawn every frame.
inline void FillPoolWithDust() {
    for (int32_t i = 0; i < sandParticleCapacity; ++i) {
        if (sandParticles.life[i] != 0) continue;
        const float spread = static_cast<float>(i % 24) - 12.0f;
        sandParticles.Emit(static_cast<float>(5 * playerCarState.position.x) + spread,
                           static_cast<float>(playerCarState.position.y) + 0.5f,
                           static_cast<float>(5 * playerCarState.position.z) + spread * 0.5f, 30);
    }
}

// Puts the game into one case: false when the course does not load.
inline bool EnterCase(const StateGroup& group, int32_t course, int32_t level) {
    if (!UseCourse(course)) return false;
    viewRange = level;
    ghostEnabled = 0;
    selectedCar = 0;
    sandParticles.SetEnabled(1);
    gameState = group.state;
    group.placeCars();
    return true;
}

}  // namespace frame_cases
