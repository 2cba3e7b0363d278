// The cost of one frame step of the shell: read the controls, one tick of the main menu,
// draw the frame (with whatever renderer and device this build has).
#include <benchmark/benchmark.h>

#include "app/Shell.h"
#include "device/InputDevices.h"
#include "game/GameState.h"
#include "platform/TestHooks.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
    if (inputDevices.keyboard == nullptr) inputDevices.Init(nullptr, nullptr);
    gameState = MainMenu;
    UseVirtualClock(1000);
    lastFrameTime = 0;
    for (auto _ : state) {
        AdvanceVirtualClock(17);
        benchmark::DoNotOptimize(RunFrameStep());
    }
    UseRealClock();
}
BENCHMARK(BM_FrameStep);

}  // namespace
