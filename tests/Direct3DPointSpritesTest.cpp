// Point sprites: a size in pixels, clamped to the size limits, with texture coordinates
// running across the sprite from its top-left corner.
#include "DeviceFixture.h"

namespace {

struct PointVertex {
    float x, y, z;
    D3DCOLOR color;
};

// Draws single white points over black with no size in the vertex, so the render states alone set
// the size.
class PointSprites : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        // With scaling off, the size is in screen pixels and does not shrink with distance.
        device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
        // Render states are DWORDs, so a float travels as its bit pattern and not as a converted
        // integer.
        device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
        device->SetRenderState(D3DRS_POINTSIZE_MAX, FloatBits(64.0f));
        device->SetVertexDeclaration(Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END()}));
        ClearTo(0xFF000000);
    }

    // One point at the screen's centre, the corner of pixels (319, 239) and (320, 240).
    void DrawPoint(float size) {
        device->SetRenderState(D3DRS_POINTSIZE, FloatBits(size));
        PointVertex point = {0.0f, 0.0f, 0.5f, 0xFFFFFFFF};
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point), 0);
    }

    bool Lit(int x, int y) { return At(x, y).r > 0; }
};

}  // namespace

TEST_F(PointSprites, SizeIsInPixels) {
    // Ten pixels each way from (320, 240) cover columns 310 to 329 and rows 230 to 249; the dark
    // pixels checked lie just outside each edge.
    DrawPoint(20.0f);
    EXPECT_TRUE(Lit(310, 230));
    EXPECT_TRUE(Lit(329, 249));
    EXPECT_FALSE(Lit(309, 240));
    EXPECT_FALSE(Lit(330, 240));
    EXPECT_FALSE(Lit(320, 229));
    EXPECT_FALSE(Lit(320, 250));
}

TEST_F(PointSprites, SizeIsClampedToTheLimits) {
    DrawPoint(500.0f);  // the maximum 64
    // Half of 64 is 32, so the sprite starts at column 320 - 32 = 288 and row 240 - 32 = 208.
    EXPECT_TRUE(Lit(288, 208));
    EXPECT_FALSE(Lit(287, 240));
    // Without this clear, the large sprite would still light column 315. The next size, 2, is
    // raised to 8 and starts at 320 - 4 = 316.
    ClearTo(0xFF000000);
    device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(8.0f));
    DrawPoint(2.0f);
    EXPECT_TRUE(Lit(316, 236));
    EXPECT_FALSE(Lit(315, 240));
}

TEST_F(PointSprites, TextureRunsAcrossTheSprite) {
    IDirect3DTexture9* texture = MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    device->SetTexture(0, texture);
    DrawPoint(20.0f);
    // Each texel spans 10 of the 20 pixels, so columns 310 to 319 show the left texels and 320 to
    // 329 the right ones.
    EXPECT_PIXEL(At(312, 232), (Rgb{255, 0, 0}));
    EXPECT_PIXEL(At(327, 232), (Rgb{0, 255, 0}));
    EXPECT_PIXEL(At(312, 247), (Rgb{0, 0, 255}));
    EXPECT_PIXEL(At(327, 247), (Rgb{255, 255, 255}));
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(PointSprites, DeviceReportsItsLargestPointSize) {
    D3DCAPS9 caps;
    ASSERT_GE(direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), 0);
    // 64 is the maximum the fixture sets, so the device must report at least that much.
    EXPECT_GE(caps.MaxPointSize, 64.0f);
}
