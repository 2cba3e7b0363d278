// The course on the generated courses: one locator call, and one whole course load (file,
// points, grid, best times and ghost), without a device and with one, which builds and
// uploads every segment mesh; the latter reports the course's part and vertex counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "app/Settings.h"
#include "app/Shell.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "render/SegmentMesh.h"

namespace {

// Loads generated course n from the run folder; false when it is not there.
bool LoadGeneratedCourse(int n) {
    if (chdir(VMQ_RUN_DIR) != 0) return false;
    currentCourse = n;
    return LoadCourse() == 1;
}

struct Probe {
    double x, z;
};

// Points spread along the course and across the road, the kind the car steps ask about.
std::vector<Probe> ProbesOnCourse() {
    std::vector<Probe> probes;
    for (int32_t s = 1; s <= segmentCount; ++s) {
        for (double f : {0.1, 0.45, 0.8}) {
            for (double lateral : {-1.5, 0.0, 1.2}) {
                const double a = pointHeading[s] * std::numbers::pi / 180;
                const double x = pointX[s - 1] + (pointX[s] - pointX[s - 1]) * f;
                const double z = pointZ[s - 1] + (pointZ[s] - pointZ[s - 1]) * f;
                probes.push_back({x - std::sin(a) * lateral, z + std::cos(a) * lateral});
            }
        }
    }
    return probes;
}

void BM_LocateOnCourse(benchmark::State& state) {
    if (!LoadGeneratedCourse(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the generated course is missing");
        return;
    }
    const std::vector<Probe> probes = ProbesOnCourse();
    size_t next = 0;
    for (auto _ : state) {
        double ground, along, lateral;
        int32_t segment, previous;
        const Probe& p = probes[next];
        next = next + 1 == probes.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(LocateOnCourse(p.x, p.z, &ground, &along, &lateral, &segment, &previous));
        benchmark::DoNotOptimize(ground);
    }
}
BENCHMARK(BM_LocateOnCourse)->DenseRange(1, 3);

void BM_LoadCourse(benchmark::State& state) {
    for (auto _ : state) {
        if (!LoadGeneratedCourse(static_cast<int>(state.range(0)))) {
            state.SkipWithError("the generated course is missing");
            return;
        }
    }
}
BENCHMARK(BM_LoadCourse)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The game's window and device, set up as the entry point does, for as long as the
// benchmark runs.
class GameDevice {
public:
    GameDevice() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "CourseBench";
        RegisterClassA(&windowClass);
        mainWindow = CreateWindowExA(0, "CourseBench", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        if (mainWindow != nullptr) InitDirect3DWindowed(mainWindow);
    }
    ~GameDevice() {
        for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
        ReleaseDirect3D();
        if (mainWindow != nullptr) DestroyWindow(mainWindow);
        mainWindow = nullptr;
    }
};

void BM_LoadCourseWithDevice(benchmark::State& state) {
    GameDevice game;
    treeCount = 10;  // the setting's default
    if (device == nullptr) return state.SkipWithError("no device");
    for (auto _ : state) {
        if (!LoadGeneratedCourse(static_cast<int>(state.range(0))))
            return state.SkipWithError("the generated course is missing");
    }
    double parts = 0, vertices = 0;
    for (int32_t i = 0; i < segmentCount; ++i) {
        parts += segmentMeshes[i].partCount;
        for (uint32_t k = 0; k < segmentMeshes[i].partCount; ++k) vertices += segmentMeshes[i].vertexCount[k];
    }
    state.counters["segments"] = segmentCount;
    state.counters["parts"] = parts;
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_LoadCourseWithDevice)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
