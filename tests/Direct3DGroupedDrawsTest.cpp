// Indexed draws go to GL joined where that gives the same picture: draws that differ in
// nothing but their buffers as one draw, and a run of draws that each draw in any order (depth
// decides at each pixel, and each fragment is dropped whole or written as it is) as one draw a
// texture. A translucent draw, a changed state or a changed buffer between two draws keeps
// them apart. Each case draws the same parts with the device's shortcuts and without them; the
// pictures must match exactly, and the draws sent to GL are counted.
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "DeviceFixture.h"
#include "GameAlphaStates.h"
#include "platform/TestHooks.h"

namespace {

struct PartVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// One course-like part: a quad of its own vertex and index buffers.
struct Part {
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
};

constexpr D3DCOLOR kBackground = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kHalfWhite = 0x80FFFFFF, kClear = 0x00000000;

class GroupedDraws : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        SetGameAlphaStates(device);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};
        ASSERT_GE(device->CreateVertexDeclaration(elements, &declaration), 0);
        device->SetVertexDeclaration(declaration);
        red = MakeTexture({kRed, kRed, kRed, kRed});
        green = MakeTexture({kGreen, kGreen, kGreen, kGreen});
        // Texels only fully transparent or fully opaque, as the course's trees.
        holed = MakeTexture({kClear, kGreen, kGreen, kClear});
        translucent = MakeTexture({kHalfWhite, kHalfWhite, kHalfWhite, kHalfWhite});
    }

    void TearDown() override {
        UseDeviceShortcuts(true);
        for (Part& p : parts) {
            p.vertices->Release();
            p.indices->Release();
        }
        for (IDirect3DTexture9* t : {red, green, holed, translucent})
            if (t != nullptr) t->Release();
        if (declaration != nullptr) declaration->Release();
        DeviceTest::TearDown();
    }

    IDirect3DTexture9* MakeTexture(const std::array<uint32_t, 4>& argb) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_GE(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), 0);
        D3DLOCKED_RECT locked;
        EXPECT_GE(texture->LockRect(0, &locked, nullptr, 0), 0);
        for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(locked.pBits)[(i / 2) * locked.Pitch / 4 + i % 2] = argb[i];
        texture->UnlockRect(0);
        return texture;
    }

    // A quad from (left, top) to (right, bottom) in clip space at depth z.
    static void WriteQuad(IDirect3DVertexBuffer9* buffer, float left, float top, float right, float bottom, float z) {
        PartVertex* v = nullptr;
        ASSERT_GE(buffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0), 0);
        const PartVertex quad[4] = {{left, top, z, 0xFFFFFFFF, 0, 0},
                                    {right, top, z, 0xFFFFFFFF, 1, 0},
                                    {left, bottom, z, 0xFFFFFFFF, 0, 1},
                                    {right, bottom, z, 0xFFFFFFFF, 1, 1}};
        std::copy(quad, quad + 4, v);
        buffer->Unlock();
    }

    Part& AddPart(float left, float top, float right, float bottom, float z) {
        Part& p = parts.emplace_back();
        EXPECT_GE(device->CreateVertexBuffer(4 * sizeof(PartVertex), 0, 0, D3DPOOL_MANAGED, &p.vertices, nullptr), 0);
        EXPECT_GE(device->CreateIndexBuffer(6 * sizeof(uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &p.indices,
                                            nullptr),
                  0);
        WriteQuad(p.vertices, left, top, right, bottom, z);
        uint16_t* index = nullptr;
        EXPECT_GE(p.indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0), 0);
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        std::copy(quad, quad + 6, index);
        p.indices->Unlock();
        return p;
    }

    void DrawPart(const Part& p, IDirect3DTexture9* texture) {
        device->SetStreamSource(0, p.vertices, 0, sizeof(PartVertex));
        device->SetIndices(p.indices);
        device->SetTexture(0, texture);
        EXPECT_GE(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), 0);
    }

    // One frame of `draw`; the draws it sent to GL.
    uint64_t DrawFrame(const std::function<void()>& draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        const uint64_t before = Direct3DDrawCallCount();
        EXPECT_GE(device->BeginScene(), 0);
        draw();
        device->EndScene();
        EXPECT_GE(device->Present(nullptr, nullptr, nullptr, nullptr), 0);
        return Direct3DDrawCallCount() - before;
    }

    // The frame with the shortcuts and without: the same picture; the GL draws with them.
    uint64_t GlDrawsOf(const std::function<void()>& draw) {
        UseDeviceShortcuts(true);
        const uint64_t draws = DrawFrame(draw);
        BackBufferPicture quick, plain;
        EXPECT_TRUE(ReadBackBuffer(quick));
        UseDeviceShortcuts(false);
        DrawFrame(draw);
        EXPECT_TRUE(ReadBackBuffer(plain));
        UseDeviceShortcuts(true);
        EXPECT_TRUE(quick.rgb == plain.rgb) << "the picture differs without the shortcuts";
        return draws;
    }

    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DTexture9 *red = nullptr, *green = nullptr, *holed = nullptr, *translucent = nullptr;
    std::deque<Part> parts;  // parts stay where they are as others are added
};

}  // namespace

TEST_F(GroupedDraws, OpaquePartsGoToGlAsOneDrawATexture) {
    // Overlapping at different depths, so that depth decides where they meet.
    Part& a = AddPart(-1.0f, 1.0f, 0.2f, -0.2f, 0.5f);
    Part& b = AddPart(-0.2f, 0.2f, 1.0f, -1.0f, 0.4f);
    Part& c = AddPart(-0.6f, 0.6f, 0.6f, -0.6f, 0.6f);
    Part& d = AddPart(0.4f, 1.0f, 1.0f, 0.4f, 0.3f);
    EXPECT_EQ(GlDrawsOf([&] {
                  DrawPart(a, red);
                  DrawPart(b, green);
                  DrawPart(c, red);
                  DrawPart(d, green);
              }),
              2u);
    EXPECT_PIXEL(At(80, 80), (Rgb{255, 0, 0}));    // a alone
    EXPECT_PIXEL(At(560, 400), (Rgb{0, 255, 0}));  // b alone
    EXPECT_PIXEL(At(300, 220), (Rgb{0, 255, 0}));  // b in front of a and c
    EXPECT_PIXEL(At(600, 40), (Rgb{0, 255, 0}));   // d
}

TEST_F(GroupedDraws, PartsWithTexelsFullyClearOrOpaqueJoinTheOpaqueParts) {
    Part& a = AddPart(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f);
    Part& tree = AddPart(-0.5f, 1.0f, 0.5f, -1.0f, 0.4f);
    Part& c = AddPart(0.0f, 1.0f, 1.0f, -1.0f, 0.6f);
    EXPECT_EQ(GlDrawsOf([&] {
                  DrawPart(a, red);
                  DrawPart(tree, holed);
                  DrawPart(c, red);
              }),
              2u);
    // The tree's texels: clear at the top left and bottom right, opaque elsewhere.
    EXPECT_PIXEL(At(200, 120), (Rgb{255, 0, 0}));  // a through a clear texel
    EXPECT_PIXEL(At(200, 360), (Rgb{0, 255, 0}));  // an opaque texel in front of a
    EXPECT_PIXEL(At(400, 120), (Rgb{0, 255, 0}));  // and of c
    EXPECT_PIXEL(At(400, 360), (Rgb{255, 0, 0}));  // c through a clear texel
}

// Each case puts something between two opaque parts of one texture that keeps them apart.
TEST_F(GroupedDraws, WhatMustNotBeJoinedIsNot) {
    Part& a = AddPart(-1.0f, 1.0f, 0.2f, -0.2f, 0.5f);
    Part& between = AddPart(-0.6f, 0.6f, 0.6f, -0.6f, 0.4f);
    Part& c = AddPart(-0.2f, 0.2f, 1.0f, -1.0f, 0.6f);
    struct Case {
        const char* name;
        std::function<void()> inBetween;
        std::function<void()> after;
        uint64_t glDraws;
    };
    const Case cases[] = {
        {"a translucent part", [&] { DrawPart(between, translucent); }, [] {}, 3},
        {"a part of partly clear texels without the alpha test",
         [&] {
             device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
             DrawPart(between, holed);
             device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
         },
         [] {}, 3},
        {"a part that writes no depth",
         [&] {
             device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
             DrawPart(between, green);
             device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
         },
         [] {}, 3},
        {"a changed render state", [&] { device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); },
         [&] { device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); }, 2},
        {"a changed depth function", [&] { device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL); },
         [&] { device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL); }, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GlDrawsOf([&] {
                      DrawPart(a, red);
                      k.inBetween();
                      DrawPart(c, red);
                      k.after();
                  }),
                  k.glDraws);
    }
}

// A buffer changed between two draws from it: the first draw shows what it held then.
TEST_F(GroupedDraws, ABufferChangedBetweenTwoDrawsKeepsThemApart) {
    Part& a = AddPart(-1.0f, 1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(GlDrawsOf([&] {
                  DrawPart(a, red);
                  WriteQuad(a.vertices, 0.0f, 0.0f, 1.0f, -1.0f, 0.5f);
                  DrawPart(a, red);
                  WriteQuad(a.vertices, -1.0f, 1.0f, 0.0f, 0.0f, 0.5f);
              }),
              2u);
    EXPECT_PIXEL(At(160, 120), (Rgb{255, 0, 0}));
    EXPECT_PIXEL(At(480, 360), (Rgb{255, 0, 0}));
    EXPECT_PIXEL(At(480, 120), (Rgb{0, 0, 255}));
}

// A part that lies wholly beyond one side of the view volume is clipped away whole, so it is
// not sent; a part that reaches into the view is, whatever lies outside of it.
TEST_F(GroupedDraws, APartWhollyOutsideTheViewIsNotSent) {
    struct Case {
        const char* name;
        float left, top, right, bottom, z;
        uint64_t glDraws;
    };
    const Case cases[] = {
        {"left of the view", -3.0f, 1.0f, -1.01f, -1.0f, 0.5f, 0},
        {"above the view", -1.0f, 3.0f, 1.0f, 1.01f, 0.5f, 0},
        {"in front of the near plane", -1.0f, 1.0f, 1.0f, -1.0f, -0.1f, 0},
        {"beyond the far plane", -1.0f, 1.0f, 1.0f, -1.0f, 1.2f, 0},
        {"across the left edge", -3.0f, 1.0f, -0.5f, -1.0f, 0.5f, 1},
        {"around the whole view", -3.0f, 3.0f, 3.0f, -3.0f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part& p = AddPart(c.left, c.top, c.right, c.bottom, c.z);
        EXPECT_EQ(GlDrawsOf([&] { DrawPart(p, red); }), c.glDraws);
    }
    EXPECT_PIXEL(At(100, 240), (Rgb{255, 0, 0}));
}
