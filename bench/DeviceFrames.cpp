// The cost of a frame on the Direct3D device: an empty frame (clear, begin, end, present), a
// course-sized frame (400 small indexed parts, 240 point sprites drawn one per call, 30
// sprites) and the cost of one draw call of each kind. Each reports the median and the 99th
// percentile of its frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "LayerScenes.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

namespace {

struct Device {
    Device() {
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params{};
        params.Windowed = TRUE;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device);
    }
    ~Device() {
        if (device != nullptr) device->Release();
        direct3D->Release();
    }
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
};

double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double Percentile99(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// One whole frame around `draw`, in milliseconds.
double TimeFrame(IDirect3DDevice9* device, const std::function<void()>& draw) {
    auto start = std::chrono::steady_clock::now();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ReportFrames(benchmark::State& state, const std::vector<double>& frameMs, int drawCalls) {
    if (frameMs.empty()) return;
    double median = Median(frameMs);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Percentile99(frameMs);
    if (drawCalls > 0) {
        state.counters["draws"] = drawCalls;
        state.counters["ms_per_100_draws"] = median * 100.0 / drawCalls;
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    Device d;
    if (d.device == nullptr) return state.SkipWithError("no device");
    std::vector<double> frameMs;
    for (auto _ : state) frameMs.push_back(TimeFrame(d.device, [] {}));
    ReportFrames(state, frameMs, 0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_CourseSizedFrame(benchmark::State& state) {
    Device d;
    if (d.device == nullptr) return state.SkipWithError("no device");
    layer_scenes::LayerScenes scenes(d.device);
    std::vector<double> frameMs;
    for (auto _ : state) frameMs.push_back(TimeFrame(d.device, [&] { scenes.DrawCourseSized(); }));
    using Scenes = layer_scenes::LayerScenes;
    ReportFrames(state, frameMs, Scenes::kParts + Scenes::kPoints + Scenes::kSprites);
}
BENCHMARK(BM_CourseSizedFrame)->Unit(benchmark::kMillisecond);

// The cost of one draw call: a frame of 200 draws of one kind against an empty frame timed
// alongside it, so that both see the same load on the machine.
enum DrawKind { kIndexedPart, kPointFromMemory, kSprite };

void BM_DrawCall(benchmark::State& state) {
    Device d;
    if (d.device == nullptr) return state.SkipWithError("no device");
    layer_scenes::LayerScenes scenes(d.device);
    constexpr int kDraws = 200;
    std::function<void()> draws;
    switch (state.range(0)) {
        case kIndexedPart: draws = [&] { scenes.DrawParts(0, kDraws); }; break;
        case kPointFromMemory: draws = [&] { scenes.DrawDust(0, kDraws); }; break;
        default: draws = [&] { scenes.DrawSprites(kDraws); }; break;
    }
    std::vector<double> emptyMs, drawnMs;
    for (auto _ : state) {
        emptyMs.push_back(TimeFrame(d.device, [] {}));
        drawnMs.push_back(TimeFrame(d.device, draws));
    }
    if (drawnMs.empty()) return;
    state.counters["us_per_draw"] = (Median(drawnMs) - Median(emptyMs)) * 1000.0 / kDraws;
    state.counters["median_ms"] = Median(drawnMs);
}
BENCHMARK(BM_DrawCall)->ArgName("kind")->Arg(kIndexedPart)->Arg(kPointFromMemory)->Arg(kSprite)->Unit(benchmark::kMillisecond);

}  // namespace
