// Whole runs as a player meets them in a new process: the game started as the start-up loader
// starts it, then a time trial on course 1 from its course select, driven by the scripted
// driver to its finish, and its whole replay; then a versus race on course 1 and its whole
// replay. Each frame step (its tick and the frame drawn and presented) is timed, the first
// race of the process included, so run each benchmark once in a process of its own
// (--benchmark_filter). Reports the frame steps, those over the 17 ms of a frame, the median
// and the 99th percentile of the race's and of the replay's steps, the longest steps and the
// draws in them that were the first of their kind (at which the GL driver compiles); the
// longest steps are also printed with their game states.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/ScriptedDriver.h"
#include "GameRunFolder.h"
#include "game/CarPhysics.h"
#include "game/CarTable.h"
#include "game/Controls.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "render/Renderer.h"

namespace {

struct FrameStep {
    double ms;
    long number;
    u32 state;
    uint64_t firstDraws;
};

// The game started once, its clock virtual from 1000 ms: each frame step advances it.
bool StartGame() {
    static const bool virtualClock = [] {
        UseVirtualClock(1000);
        return true;
    }();
    return virtualClock && GameStartedOnce("WholeRunFrames");
}

FrameStep TimedStep(ControlBits keys, long number) {
    AdvanceVirtualClock(17);
    keyBits = keys;
    padBits = 0;
    const uint64_t firstDrawsBefore = FirstDrawsOfAKind();
    const auto start = std::chrono::steady_clock::now();
    StepGame();
    RenderFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms, number, gameState, FirstDrawsOfAKind() - firstDrawsBefore};
}

// From the course select of `courseSelect` (accepted as a player presses it, three frame steps)
// until the save prompt after the replay: the scripted driver drives in `race`.
std::vector<FrameStep> RunToTheSavePrompt(u32 courseSelect, u32 race, u32 savePrompt) {
    currentCourse = courseChoice = 1;
    selectedCar = 0;
    transmission = 0;
    gameState = courseSelect;
    std::vector<FrameStep> steps;
    double headingBefore = 0;
    for (long number = 1; number < 40000 && gameState != savePrompt; number++) {
        const double yawRate = scripted::WrapDegrees(playerCarState.heading - headingBefore);
        headingBefore = playerCarState.heading;
        ControlBits keys = 0;
        if (number <= 3)
            keys = ControlAccel;
        else if (gameState == race)
            keys = scripted::DriverInput(playerCarState, yawRate, carParams[selectedCar]);
        steps.push_back(TimedStep(keys, number));
    }
    return steps;
}

// The median and the 99th percentile of the steps that ended in `inState`, as counters.
void ReportPercentiles(benchmark::State& state, const std::vector<FrameStep>& steps, u32 inState, const std::string& name) {
    std::vector<double> ms;
    for (const FrameStep& s : steps)
        if (s.state == inState) ms.push_back(s.ms);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[name + "_median_ms"] = ms[ms.size() / 2];
    state.counters[name + "_p99_ms"] = ms[ms.size() * 99 / 100];
}

void Report(benchmark::State& state, const char* run, std::vector<FrameStep> steps) {
    const auto over = std::count_if(steps.begin(), steps.end(), [](const FrameStep& s) { return s.ms > 17.0; });
    uint64_t firstDraws = 0;
    for (const FrameStep& s : steps) firstDraws += s.firstDraws;
    std::sort(steps.begin(), steps.end(), [](const FrameStep& a, const FrameStep& b) { return a.ms > b.ms; });
    steps.resize(std::min<size_t>(steps.size(), 5));
    state.counters["over_17ms"] = static_cast<double>(over);
    state.counters["first_draws"] = static_cast<double>(firstDraws);
    if (!steps.empty()) state.counters["longest_ms"] = steps[0].ms;
    std::fprintf(stderr, "%s: %ld frame steps over 17 ms, %llu first draws of a kind; longest:", run, (long)over,
                 (unsigned long long)firstDraws);
    for (const FrameStep& s : steps)
        std::fprintf(stderr, " %.1f ms (step %ld, state %u, %llu first draws)", s.ms, s.number, s.state,
                     (unsigned long long)s.firstDraws);
    std::fprintf(stderr, "\n");
}

void WholeRun(benchmark::State& state, u32 courseSelect, u32 race, u32 replay, u32 savePrompt, const char* run) {
    if (!StartGame()) return state.SkipWithError("no device or the start-up failed");
    std::vector<FrameStep> steps;
    for (auto _ : state) steps = RunToTheSavePrompt(courseSelect, race, savePrompt);
    if (gameState != savePrompt) return state.SkipWithError("the run did not reach its save prompt");
    state.counters["frame_steps"] = static_cast<double>(steps.size());
    ReportPercentiles(state, steps, race, "race");
    ReportPercentiles(state, steps, replay, "replay");
    Report(state, run, steps);
}

void TimeTrialAndReplay(benchmark::State& state) {
    WholeRun(state, TimeTrialCourseSelect, TimeTrialRace, TimeTrialReplay, TimeTrialSavePrompt, "time trial and replay");
}
void VersusAndReplay(benchmark::State& state) {
    WholeRun(state, VersusCourseSelect, VersusRace, VersusReplay, VersusSavePrompt, "versus race and replay");
}

}  // namespace

BENCHMARK(TimeTrialAndReplay)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(VersusAndReplay)->Iterations(1)->Unit(benchmark::kMillisecond);
