// The alpha test and alpha blending as the game sets them.
#include "ColorQuad.h"

namespace {

class Blending : public ColorDrawingTest {};

}  // namespace

// With a reference of 1, alpha 0 fails 0 >= 1 and alpha 1 passes. Blending is off, so even alpha 1
// writes green at full strength.
TEST_F(Blending, AlphaTestGreaterEqualOneDropsAlphaZeroOnly) {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    DrawQuad(0x00FF0000);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 0}));
    DrawQuad(0x0100FF00);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 255, 0}));
}

TEST_F(Blending, AlphaTestOffLetsAlphaZeroThrough) {
    DrawQuad(0x00FF0000);
    EXPECT_PIXEL(At(320, 240), (Rgb{255, 0, 0}));
}

TEST_F(Blending, SourceAlphaBlendsOverTheBackground) {
    ClearTo(0xFF0000FF);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawQuad(0x33FF0000);  // alpha 0.2
    // Red is 255 x 0.2 = 51, and blue keeps 255 x 0.8 = 204.
    EXPECT_PIXEL(At(320, 240), (Rgb{51, 0, 204}));
    // Twice: 0.2 of red over the blend.
    DrawQuad(0x33FF0000);
    // Red is 51 + 0.8 x 51 = 91.8, and blue is 0.8 x 204 = 163.2.
    EXPECT_PIXEL(At(320, 240), (Rgb{92, 0, 163}));
}

// Sets the same factors but not D3DRS_ALPHABLENDENABLE: factors alone have no effect, and the
// quad's alpha of 0.2 is ignored.
TEST_F(Blending, BlendingOffReplaces) {
    ClearTo(0xFF0000FF);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawQuad(0x33FF0000);
    EXPECT_PIXEL(At(320, 240), (Rgb{255, 0, 0}));
}
