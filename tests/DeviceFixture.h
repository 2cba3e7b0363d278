// A Direct3D device on its own hidden window, for tests that draw and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Direct3DBackBuffer.h"
#include "platform/Direct3DFaults.h"
#include "platform/d3d9.h"

// Channels from 0 to 255, held as int so that differences can go negative.
struct Rgb {
    int r, g, b;
};

// Compares channel by channel. The default tolerance of 1 absorbs rounding in blending, where
// 127.5 may end up as 127 or 128.
inline bool Near(const Rgb& actual, const Rgb& expected, int tolerance = 1) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An Rgb{...} argument needs its own parentheses, because the commas in it would otherwise split
// the macro's arguments. On a failure the actual expression is evaluated again for the message.
// Callers can stream more text after it.
#define EXPECT_PIXEL(actual, expected) EXPECT_TRUE(Near(actual, expected)) << (actual) << " vs " << (expected)

// Render states take a DWORD, so a float state is passed as its bit pattern: 1.0f becomes
// 0x3F800000.
inline DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

// Derived fixtures call this SetUp before their own and this TearDown after their own, so that the
// device outlives what they create on it.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        D3DPRESENT_PARAMETERS params{};
        params.Windowed = TRUE;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_GE(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                         &device),
                  0);
        // The size was left at 0 in the parameters, and CreateDevice writes the chosen one back.
        // Tests use fixed pixel positions, with (320, 240) as the middle, so any other size must
        // stop them here.
        ASSERT_EQ(params.BackBufferWidth, 640u);
        ASSERT_EQ(params.BackBufferHeight, 480u);
    }

    void TearDown() override {
        // A fault that a test armed but did not use up must not reach the next test. The null
        // checks matter because TearDown also runs after a failed ASSERT in SetUp.
        ClearD3dFaults();
        if (device != nullptr) device->Release();
        if (direct3D != nullptr) direct3D->Release();
    }

    void ClearTo(D3DCOLOR color) { device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0); }

    // Pixel (x, y) of the back buffer, y counted from the top.
    Rgb At(int x, int y) {
        // Copies the whole back buffer for a single pixel, so many calls in a loop are slow.
        BackBufferPicture picture;
        EXPECT_TRUE(ReadBackBuffer(picture));
        const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // Only a pointer is passed on, without a count, so the elements must end with D3DDECL_END().
    // The fixture keeps ownership; callers must not release the result.
    IDirect3DVertexDeclaration9* Declare(const std::vector<D3DVERTEXELEMENT9>& elements) {
        IDirect3DVertexDeclaration9* declaration = nullptr;
        EXPECT_GE(device->CreateVertexDeclaration(elements.data(), &declaration), 0);
        declarations.push_back(declaration);
        return declaration;
    }

    // A texture filled with the given ARGB pixels, top row first.
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, const std::vector<uint32_t>& argb) {
        // The caller owns the texture and releases it before the base TearDown.
        IDirect3DTexture9* texture = nullptr;
        EXPECT_GE(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  0);
        D3DLOCKED_RECT locked;
        EXPECT_GE(texture->LockRect(0, &locked, nullptr, 0), 0);
        // Pitch is the length of a row in bytes and may exceed width x 4, so rows are addressed
        // through it. The argb vector must hold at least width x height pixels.
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = argb[y * width + x];
        texture->UnlockRect(0);
        return texture;
    }

    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    std::vector<IDirect3DVertexDeclaration9*> declarations;

public:
    ~DeviceTest() override {
        for (IDirect3DVertexDeclaration9* declaration : declarations)
            if (declaration != nullptr) declaration->Release();
    }
};
