// The transform chain: row vectors through World * View * Projection, Direct3D's depth and
// the back buffer's top-left origin.
#include <cmath>

#include "DeviceFixture.h"
#include "platform/d3dx9.h"

namespace {

struct PointVertex {
    float x, y, z;
    D3DCOLOR color;
};

// Draws coloured points through whatever transforms a test sets and checks which pixels they reach
// on a black screen.
class Transforms : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Three pixels wide, so a point still covers the computed pixel if rounding moves it
        // slightly.
        device->SetRenderState(D3DRS_POINTSIZE, FloatBits(3.0f));
        device->SetVertexDeclaration(Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END()}));
        ClearTo(0xFF000000);
    }

    void DrawPoint(float x, float y, float z, D3DCOLOR color) {
        PointVertex point = {x, y, z, color};
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point), 0);
    }
};

}  // namespace

TEST_F(Transforms, LookAtAndPerspectivePlaceAWorldPoint) {
    D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection, world;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0471667f, 1.3333334f, 1.0f, 500.0f);
    // The world matrix moves x from 1 to 2. If it were skipped or applied twice, the point would
    // land in another column.
    D3DXMatrixTranslation(&world, 1.0f, 0.0f, 0.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    DrawPoint(1.0f, 2.0f, 0.0f, 0xFFFF0000);  // world (2, 2, 0): right of and above the centre

    // The point is 10 in front of the eye. yScale is about 1.732 and xScale 1.299, so x =
    // floor(1.2598 * 320) = 403 and y = floor(0.6536 * 240) = 156.
    float yScale = 1.0f / std::tan(1.0471667f / 2.0f), xScale = yScale / 1.3333334f;
    int x = static_cast<int>(std::floor((xScale * 2.0f / 10.0f + 1.0f) * 320.0f));
    int y = static_cast<int>(std::floor((1.0f - yScale * 2.0f / 10.0f) * 240.0f));
    EXPECT_PIXEL(At(x, y), (Rgb{255, 0, 0}));
    // The mirrored pixels must stay black, which catches a flipped x or y axis.
    EXPECT_PIXEL(At(640 - x, y), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(x, 480 - y), (Rgb{0, 0, 0}));
}

TEST_F(Transforms, PointsBehindTheEyeOrBeyondTheFarPlaneAreClipped) {
    D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0471667f, 1.3333334f, 1.0f, 500.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Depth from the eye is z + 10, so the three points lie at -0.5, 501 and 499; only the last is
    // inside the projection's range of 1 to 500.
    DrawPoint(0.0f, 0.0f, -10.5f, 0xFFFF0000);  // between the eye and the near plane
    DrawPoint(0.0f, 0.0f, 491.0f, 0xFF00FF00);  // past the far plane
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 0}));
    DrawPoint(0.0f, 0.0f, 489.0f, 0xFF0000FF);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 255}));
}

TEST_F(Transforms, ViewportIsMeasuredFromTheTopLeft) {
    D3DVIEWPORT9 topLeft = {0, 0, 320, 240, 0.0f, 1.0f};
    ASSERT_GE(device->SetViewport(&topLeft), 0);
    // Without rectangles, Clear fills the viewport only; the rest of the screen keeps the black
    // from SetUp.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    DrawPoint(0.0f, 0.0f, 0.5f, 0xFFFF0000);  // the centre of the viewport
    EXPECT_PIXEL(At(10, 10), (Rgb{0, 255, 0}));
    EXPECT_PIXEL(At(330, 10), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(10, 250), (Rgb{0, 0, 0}));
    EXPECT_PIXEL(At(160, 120), (Rgb{255, 0, 0}));

    // One pixel wider than the 640-pixel back buffer, so the call must be refused.
    D3DVIEWPORT9 tooLarge = {0, 0, 641, 480, 0.0f, 1.0f};
    EXPECT_LT(device->SetViewport(&tooLarge), 0);
}
