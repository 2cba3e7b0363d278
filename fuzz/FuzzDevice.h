// The Direct3D device of the fuzz targets that load textures and models: made once per
// process on the headless video driver, and set as the game's device.
#pragma once

#include <cstdlib>

#include "device/GraphicsDevice.h"
#include "platform/d3d9.h"

inline void EnsureFuzzDevice() {
    if (device != nullptr) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    if (direct3D == nullptr ||
        direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device) < 0)
        std::abort();
}
