// The sprite: screen-space quads in pixels, texel-exact at 1:1, scaled, turned about a
// centre, tinted, alpha-blended with no depth test, leaving the device's state alone.
#include <cmath>

#include "DeviceFixture.h"
#include "platform/d3dx9.h"

namespace {

// A 4 x 2 picture: every texel its own colour, the last one transparent.
const std::vector<uint32_t> kPicture = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                        0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0x00808080};

// Drops the alpha byte, so 0xFFFF0000 gives (255, 0, 0). It does not fit the transparent texel (3,
// 1), where the background shows instead.
Rgb TexelColour(int x, int y) {
    uint32_t argb = kPicture[y * 4 + x];
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

// The base SetUp must run first because the sprite and the texture need its device. The clear to
// black makes every pixel the sprite does not touch read as (0, 0, 0).
class Sprites : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_GE(D3DXCreateSprite(device, &sprite), 0);
        texture = MakeTexture(4, 2, kPicture);
        ClearTo(0xFF000000);
    }

    void TearDown() override {
        if (sprite != nullptr) sprite->Release();
        if (texture != nullptr) texture->Release();
        DeviceTest::TearDown();
    }

    // Runs a whole Begin, Draw, End sequence, so the pixels can be read on return. Null arguments
    // mean the whole texture, no scaling and no centre; the white default colour leaves the texels
    // unchanged. A failed ASSERT leaves only this helper, not the calling test.
    void Draw(const RECT* source, const D3DXVECTOR2* scaling, const D3DXVECTOR2* centre, float rotation,
              D3DXVECTOR2 translation, D3DCOLOR color = 0xFFFFFFFF) {
        ASSERT_GE(sprite->Begin(), 0);
        ASSERT_GE(sprite->Draw(texture, source, scaling, centre, rotation, &translation, color), 0);
        ASSERT_GE(sprite->End(), 0);
    }

    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* texture = nullptr;
};

}  // namespace

TEST_F(Sprites, OneToOneIsTexelExact) {
    Draw(nullptr, nullptr, nullptr, 0.0f, {100, 50});
    // Stops before texel 7, the transparent one, which is checked separately.
    for (int texel = 0; texel < 7; ++texel) {
        int x = texel % 4, y = texel / 4;
        EXPECT_PIXEL(At(100 + x, 50 + y), TexelColour(x, y)) << x << "," << y;
    }
    EXPECT_PIXEL(At(103, 51), (Rgb{0, 0, 0}));  // the transparent texel
    // The picture covers x 100 to 103 and y 50 to 51; these three points lie just outside its
    // left, right and bottom edges.
    EXPECT_PIXEL(At(99, 50), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(104, 50), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(100, 52), (Rgb{0, 0, 0}));
}

TEST_F(Sprites, SourceRectangleSelectsACell) {
    // Right and bottom are exclusive, so this selects columns 1 and 2 of both rows. The
    // translation places the corner of the cell, not of the texture: texel (1, 0) lands on (10,
    // 20).
    RECT cell = {1, 0, 3, 2};
    Draw(&cell, nullptr, nullptr, 0.0f, {10, 20});
    EXPECT_PIXEL(At(10, 20), TexelColour(1, 0));
    EXPECT_PIXEL(At(11, 21), TexelColour(2, 1));
    EXPECT_PIXEL(At(12, 20), (Rgb{0, 0, 0}));
}

TEST_F(Sprites, ScalingGrowsEachTexel) {
    D3DXVECTOR2 scale(2.0f, 3.0f);
    Draw(nullptr, &scale, nullptr, 0.0f, {100, 50});
    EXPECT_PIXEL(At(100, 50), TexelColour(0, 0));
    EXPECT_PIXEL(At(101, 52), TexelColour(0, 0));
    EXPECT_PIXEL(At(102, 52), TexelColour(1, 0));
    EXPECT_PIXEL(At(101, 53), TexelColour(0, 1));
    // Pixel (5, 5) within the sprite maps back to texel (5 / 2, 5 / 3) = (2, 1).
    EXPECT_PIXEL(At(105, 55), TexelColour(2, 1));
    EXPECT_PIXEL(At(108, 50), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(100, 56), (Rgb{0, 0, 0}));
}

TEST_F(Sprites, RotationTurnsCounterClockwiseAboutTheCentre) {
    // A quarter turn about the picture's middle (2, 1): its right end goes up.
    D3DXVECTOR2 centre(2.0f, 1.0f);
    Draw(nullptr, nullptr, &centre, 1.5707964f, {100, 50});
    // The centre lands on (102, 51). The middle of texel (0, 0) is 1.5 left of it and 0.5 above;
    // after the turn it is 0.5 left and 1.5 below, at (101.5, 52.5).
    EXPECT_PIXEL(At(101, 52), TexelColour(0, 0));
    EXPECT_PIXEL(At(101, 49), TexelColour(3, 0));
    EXPECT_PIXEL(At(102, 52), TexelColour(0, 1));
    EXPECT_PIXEL(At(102, 50), TexelColour(2, 1));
    // The turned picture is 2 wide and 4 high, so these pixels, covered before the turn, stay
    // black.
    EXPECT_PIXEL(At(100, 50), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(103, 50), (Rgb{0, 0, 0}));
}

TEST_F(Sprites, ColourTintsAndFades) {
    ClearTo(0xFF0000FF);
    RECT white = {2, 1, 3, 2};
    Draw(&white, nullptr, nullptr, 0.0f, {30, 30}, 0x80FF8000);  // half alpha, orange
    // The white texel takes on the tint. Alpha 0x80 is 128 / 255, about 0.502: red 255 x 0.502 =
    // 128, green 128 x 0.502 = 64, and blue keeps 255 x 0.498 = 127 of the background.
    EXPECT_PIXEL(At(30, 30), (Rgb{128, 64, 127}));
}

TEST_F(Sprites, DrawsOverTheDepthBufferAndKeepsTheDeviceState) {
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);  // everything "nearer"
    DWORD before = 0, after = 0;
    // Alpha blending stands in for the rest of the state, since the sprite has to blend while it
    // draws.
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &before);
    Draw(nullptr, nullptr, nullptr, 0.0f, {5, 5});
    EXPECT_PIXEL(At(5, 5), TexelColour(0, 0));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &after);
    EXPECT_EQ(before, after);
}

TEST_F(Sprites, DrawOutsideBeginEndIsRefused) {
    D3DXVECTOR2 at(0, 0);
    EXPECT_LT(sprite->Draw(texture, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF), 0);
    EXPECT_LT(sprite->End(), 0);
    // The fault applies to one Begin only, and the failed call must not open a batch: the next
    // Begin succeeds. A nested Begin is refused but leaves the open batch intact, so End still
    // works.
    FailD3dCall(D3dCall::SpriteBegin);
    EXPECT_LT(sprite->Begin(), 0);
    EXPECT_GE(sprite->Begin(), 0);
    EXPECT_LT(sprite->Begin(), 0);
    EXPECT_GE(sprite->End(), 0);
}
