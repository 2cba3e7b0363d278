// The cost of a frame on the Direct3D device: an empty frame (clear, begin, end, present) and
// a course-sized frame (400 small indexed parts, 240 point sprites, 30 sprites). Each reports
// the median and the 99th percentile of its frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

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

void ReportPercentiles(benchmark::State& state, std::vector<double>& frameMs) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
}

template <class DrawFrame>
void TimeFrames(benchmark::State& state, IDirect3DDevice9* device, DrawFrame draw) {
    std::vector<double> frameMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ReportPercentiles(state, frameMs);
}

void BM_EmptyFrame(benchmark::State& state) {
    Device d;
    if (d.device == nullptr) return state.SkipWithError("no device");
    TimeFrames(state, d.device, [] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

struct SegmentVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};

void BM_CourseSizedFrame(benchmark::State& state) {
    Device d;
    IDirect3DDevice9* device = d.device;
    if (device == nullptr) return state.SkipWithError("no device");
    const D3DVERTEXELEMENT9 meshElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                              {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};
    const D3DVERTEXELEMENT9 particleElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                  D3DDECL_END()};
    IDirect3DVertexDeclaration9 *meshDeclaration = nullptr, *particleDeclaration = nullptr;
    device->CreateVertexDeclaration(meshElements, &meshDeclaration);
    device->CreateVertexDeclaration(particleElements, &particleDeclaration);

    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    ID3DXSprite* sprite = nullptr;
    D3DXCreateSprite(device, &sprite);

    // 400 parts of 40 vertices and 60 triangles each.
    std::vector<IDirect3DVertexBuffer9*> vertexBuffers(400);
    std::vector<IDirect3DIndexBuffer9*> indexBuffers(400);
    for (int part = 0; part < 400; ++part) {
        device->CreateVertexBuffer(40 * sizeof(SegmentVertex), 0, 0, D3DPOOL_MANAGED, &vertexBuffers[part], nullptr);
        void* data = nullptr;
        vertexBuffers[part]->Lock(0, 0, &data, 0);
        SegmentVertex* vertices = static_cast<SegmentVertex*>(data);
        for (int v = 0; v < 40; ++v)
            vertices[v] = {(v % 2) * 0.01f + part * 0.002f - 0.5f, (v / 2) * 0.005f - 0.5f, 0.5f, 0, 0, 0, 0xFFFFFFFF, 0.0f, v * 0.1f};
        vertexBuffers[part]->Unlock();
        device->CreateIndexBuffer(180 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffers[part], nullptr);
        indexBuffers[part]->Lock(0, 0, &data, 0);
        uint16_t* indices = static_cast<uint16_t*>(data);
        for (int i = 0; i < 180; ++i) indices[i] = static_cast<uint16_t>((i / 3 + i % 3) % 40);
        indexBuffers[part]->Unlock();
    }
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);

    TimeFrames(state, device, [&] {
        device->SetVertexDeclaration(meshDeclaration);
        device->SetTexture(0, texture);
        for (int part = 0; part < 400; ++part) {
            device->SetStreamSource(0, vertexBuffers[part], 0, sizeof(SegmentVertex));
            device->SetIndices(indexBuffers[part]);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 40, 0, 60);
        }
        device->SetVertexDeclaration(particleDeclaration);
        for (int particle = 0; particle < 240; ++particle) {
            struct {
                float x, y, z;
                D3DCOLOR color;
            } point = {particle / 240.0f - 0.5f, 0.0f, 0.5f, 0x80FFFFFF};
            float size = 8.0f;
            DWORD bits;
            std::memcpy(&bits, &size, 4);
            device->SetRenderState(D3DRS_POINTSIZE, bits);
            device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
        }
        sprite->Begin();
        for (int i = 0; i < 30; ++i) {
            D3DXVECTOR2 at(i * 20.0f, 400.0f);
            sprite->Draw(texture, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF);
        }
        sprite->End();
    });

    for (int part = 0; part < 400; ++part) {
        vertexBuffers[part]->Release();
        indexBuffers[part]->Release();
    }
    sprite->Release();
    texture->Release();
    meshDeclaration->Release();
    particleDeclaration->Release();
}
BENCHMARK(BM_CourseSizedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
