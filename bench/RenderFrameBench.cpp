// The frame renderer on the generated data, one real RenderFrame per iteration on the
// offscreen driver: per state group (in-car race, replay, car select, menu fly-through), per
// course, at the default view range (LEVEL 10) and at LEVEL 20, with the particle pool kept
// full of dust. Each case reports the median and the 99th percentile of its frame times and
// the draw calls of one frame.
//
// To add a case: a state group is a row of `stateGroups` (its game state and how it places
// the cars), a setting a row of `viewRanges`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRunFolder.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/StartupLoader.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "render/Cameras.h"
#include "render/Renderer.h"
#include "render/SandParticles.h"

namespace {

// The game as the start-up loader leaves it, once per process, in a folder of its own that
// holds the generated data folder and an empty music folder (no music thread).
bool GameOnDevice() {
    // Removed when the program ends.
    static const struct RunFolder {
        ~RunFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } runFolder{EnterGameRunFolder()};
    static const bool ready = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        OpenGameWindow("RenderFrameBench");
        soundAvailable = 0;
        return InitDirect3DWindowed(mainWindow) == 1 && InitGame() == 1;
    }();
    return ready;
}

// Course `course` with the default number of trees (WOOD 10), loaded when it is not yet.
bool UseCourse(int32_t course) {
    treeCount = 10;
    if (currentCourse == course && segmentCount > 0) return true;
    currentCourse = course;
    return LoadCourse() == 1;
}

// A car `point` course points along the course, on the ground, heading for the next point.
void PlaceCar(CarState& car, int32_t point, double lateral) {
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

void RaceAtPointTwenty() {
    PlaceCar(playerCarState, 20, 0);
    raceTick = 600;
}

void ReplayAtPointTwenty() {
    PlaceCar(playerCarState, 20, 0);
    replayTick = raceTick = 600;
    replayCamPoint = 25;  // orbiting behind the car
    replayCamMode = 1;
    replayCamAngle = 4;
}

void NoCars() {}

struct StateGroup {
    const char* name;
    u32 state;
    void (*placeCars)();
};

const StateGroup stateGroups[] = {
    {"InCarRace", TimeTrialRace, RaceAtPointTwenty},
    {"Replay", TimeTrialReplay, ReplayAtPointTwenty},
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
void FillPoolWithDust() {
    for (int32_t i = 0; i < sandParticleCapacity; ++i) {
        if (sandParticles.life[i] != 0) continue;
        const float spread = static_cast<float>(i % 24) - 12.0f;
        sandParticles.Emit(static_cast<float>(5 * playerCarState.position.x) + spread,
                           static_cast<float>(playerCarState.position.y) + 0.5f,
                           static_cast<float>(5 * playerCarState.position.z) + spread * 0.5f, 30);
    }
}

void ReportFrames(benchmark::State& state, std::vector<double>& frameMs, uint64_t draws) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(frameMs.size());
}

void RenderFrames(benchmark::State& state, const StateGroup& group, int32_t course, int32_t level) {
    if (!GameOnDevice()) return state.SkipWithError("no device or the start-up failed");
    if (!UseCourse(course)) return state.SkipWithError("the course did not load");
    viewRange = level;
    ghostEnabled = 0;
    selectedCar = 0;
    sandParticles.SetEnabled(1);
    gameState = group.state;
    group.placeCars();
    std::vector<double> frameMs;
    uint64_t draws = 0;
    for (auto _ : state) {
        FillPoolWithDust();
        const uint64_t drawsBefore = Direct3DDrawCallCount();
        const auto start = std::chrono::steady_clock::now();
        RenderFrame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        draws += Direct3DDrawCallCount() - drawsBefore;
    }
    ReportFrames(state, frameMs, draws);
}

const bool registered = [] {
    for (const ViewRange& range : viewRanges)
        for (int32_t course = 1; course <= 3; ++course)
            for (const StateGroup& group : stateGroups) {
                const std::string name = std::string("RenderFrame/") + group.name + "/Course" +
                                         std::to_string(course) + "/" + range.name;
                benchmark::RegisterBenchmark(name.c_str(), [&group, course, &range](benchmark::State& state) {
                    RenderFrames(state, group, course, range.level);
                })->Unit(benchmark::kMillisecond)->Iterations(200);
            }
    return true;
}();

}  // namespace
