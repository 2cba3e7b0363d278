// The start-up loader's time on the offscreen driver with the generated data folder:
// course 1 with its meshes, 17 textures, 3 maps, the sky and every car model. Each run gets
// a fresh device; the music folder is empty, so no music thread starts.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "GameRunFolder.h"
#include "app/Shell.h"
#include "app/StartupLoader.h"
#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "device/MeshModel.h"

namespace {

void ReleaseModels() {
    for (int i = 0; i < kCarModelSlots; ++i) {
        carLampModels[i].Release();
        carWheelModels[i].Release();
        carBodyModels[i].Release();
    }
    skyModel.Release();
}

void StartUpLoad(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path outside = fs::current_path();
    const fs::path folder = EnterGameRunFolder();
    OpenGameWindow("StartUpLoad");
    for (auto _ : state) {
        state.PauseTiming();
        if (!InitDirect3DWindowed(mainWindow)) {
            state.SkipWithError("no device");
            break;
        }
        textureCount = 0;
        state.ResumeTiming();
        if (!InitGame()) {
            state.SkipWithError("start-up failed");
            break;
        }
        state.PauseTiming();
        ReleaseModels();
        ReleaseGameResources();
        state.ResumeTiming();
    }
    DestroyWindow(mainWindow);
    fs::current_path(outside);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(StartUpLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
