// The frame renderer on the generated data, one real RenderFrame per iteration on the
// offscreen driver: per state group (in-car time-trial race, in-car versus race behind the
// computer car, replay, the versus replay with both cars and their shadows, the time-trial
// replay with the ghost beside the car, car select, menu fly-through), per course, at the
// default view range (LEVEL 10) and at LEVEL 20, with the default trees (WOOD 10) and the
// particle pool kept full of the dust the state's cars throw. Each case reports the
// median and the 99th percentile of its frame times, the draws one frame sends to GL and the
// milliseconds per 100 of them; its CPU time is the calling thread's. The cases are in
// FrameCases.h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "FrameCases.h"
#include "GameRunFolder.h"
#include "app/Settings.h"
#include "course/Course.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "render/Cameras.h"
#include "render/Renderer.h"
#include "render/SandParticles.h"

namespace {

using namespace frame_cases;

void ReportFrames(benchmark::State& state, std::vector<double>& frameMs, uint64_t draws) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    const double drawsPerFrame = static_cast<double>(draws) / static_cast<double>(frameMs.size());
    state.counters["draws_per_frame"] = drawsPerFrame;
    if (drawsPerFrame > 0) state.counters["ms_per_100_draws"] = frameMs[frameMs.size() / 2] * 100 / drawsPerFrame;
}

void RenderFrames(benchmark::State& state, const StateGroup& group, int32_t course, int32_t level) {
    if (!GameStartedOnce("RenderFrameBench")) return state.SkipWithError("no device or the start-up failed");
    if (!EnterCase(group, course, level)) return state.SkipWithError("the course did not load");
    std::vector<double> frameMs;
    uint64_t draws = 0;
    for (auto _ : state) {
        KeepUpDust(group);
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
