// The depth test and depth writes, and culling with Direct3D's clockwise front faces.
#include "ColorQuad.h"

namespace {

// Draws overlapping surfaces at chosen depths, or one triangle in a chosen winding, and reads a
// pixel near the centre to see what survived. A smaller depth is nearer, and the order of draws
// and state changes is what each case is about. Render states stay set on the device until
// changed.
class DepthAndCulling : public ColorDrawingTest {
protected:
    // A triangle over the screen's centre, clockwise on the screen or not.
    void DrawTriangle(bool clockwise, D3DCOLOR color) {
        ColorVertex left = {-0.5f, -0.5f, 0.5f, color}, top = {0.0f, 0.5f, 0.5f, color},
                    right = {0.5f, -0.5f, 0.5f, color};
        // Swapping the last two corners reverses the winding but keeps the shape: left, top, right
        // runs clockwise on the screen.
        ColorVertex triangle[3] = {left, clockwise ? top : right, clockwise ? right : top};
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColorVertex)), 0);
    }
};

}  // namespace

TEST_F(DepthAndCulling, NearerSurfaceHidesFartherOne) {
    DrawQuad(0xFFFF0000, 0.3f);
    DrawQuad(0xFF00FF00, 0.6f);
    EXPECT_PIXEL(At(320, 240), (Rgb{255, 0, 0}));
    // A nearer surface drawn last must win, which rules out a test that merely keeps the first
    // draw.
    DrawQuad(0xFF0000FF, 0.2f);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 255}));
}

TEST_F(DepthAndCulling, WithZWriteOffLaterFartherSurfaceStillShows) {
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawQuad(0xFFFF0000, 0.3f);
    // The quad at 0.3 left no depth behind, so 0.6 still passes.
    DrawQuad(0xFF00FF00, 0.6f);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 255, 0}));
}

TEST_F(DepthAndCulling, ZWriteOffStillTestsAgainstWhatIsThere) {
    DrawQuad(0xFFFF0000, 0.3f);
    // Switched off only after the first quad has stored 0.3, so 0.6 has something to fail against.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawQuad(0xFF00FF00, 0.6f);
    EXPECT_PIXEL(At(320, 240), (Rgb{255, 0, 0}));
}

TEST_F(DepthAndCulling, ZDisabledDrawsInOrder) {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawQuad(0xFFFF0000, 0.3f);
    DrawQuad(0xFF00FF00, 0.6f);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 255, 0}));
}

TEST_F(DepthAndCulling, DepthOutsideZeroToOneIsClipped) {
    DrawQuad(0xFFFF0000, -0.1f);
    DrawQuad(0xFF00FF00, 1.1f);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 0}));
    // Depth 0 is itself inside the range, so this quad shows.
    DrawQuad(0xFF0000FF, 0.0f);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 255}));
}

TEST_F(DepthAndCulling, CullModesRemoveTheNamedWinding) {
    struct Case {
        DWORD cullMode;
        bool clockwiseShows, counterClockwiseShows;
    };
    const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.cullMode);
        for (bool clockwise : {true, false}) {
            // Without a clear, white from the previous pass would hide that a triangle was culled.
            ClearTo(0xFF000000);
            DrawTriangle(clockwise, 0xFFFFFFFF);
            bool shows = clockwise ? c.clockwiseShows : c.counterClockwiseShows;
            EXPECT_PIXEL(At(320, 260), shows ? (Rgb{255, 255, 255}) : (Rgb{0, 0, 0}))
                << "cull mode " << c.cullMode << (clockwise ? " clockwise" : " counter-clockwise");
        }
    }
}
