// Texture stage 0 and its sampler: colour and alpha modulate, an unbound texture, Direct3D's
// point sampling with wrap addressing, and the mip filter the game switches.
#include "DeviceFixture.h"

namespace {

// 24 bytes, laid out as the declaration in SetUp describes and used as the stride in DrawQuad.
struct TexturedVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// Draws one screen-filling quad from memory over black, with colour and alpha both modulated by
// the vertex colour. Textures go into a list that TearDown releases, so a test may stop early
// without leaking them.
class Texturing : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetVertexDeclaration(
            Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                     {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                     {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                     D3DDECL_END()}));
        ClearTo(0xFF000000);
    }

    // The whole screen, texture coordinates 0..repeat from the top-left corner.
    void DrawQuad(D3DCOLOR color, float repeat = 1.0f) {
        // With repeat 2 the coordinates run from 0 to 2, so the texture appears twice in each
        // direction under wrap addressing.
        TexturedVertex quad[4] = {{-1, 1, 0.5f, color, 0, 0},
                                  {1, 1, 0.5f, color, repeat, 0},
                                  {-1, -1, 0.5f, color, 0, repeat},
                                  {1, -1, 0.5f, color, repeat, repeat}};
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), 0);
    }

    // Four texels: red, green on top; blue, white below.
    IDirect3DTexture9* Quadrants(uint32_t alpha = 0xFF000000) {
        // The alpha argument sits in the top byte and is combined with each colour: 0x80000000
        // turns red into 0x80FF0000.
        IDirect3DTexture9* texture =
            MakeTexture(2, 2, {alpha | 0xFF0000, alpha | 0x00FF00, alpha | 0x0000FF, alpha | 0xFFFFFF});
        textures.push_back(texture);
        return texture;
    }

    void TearDown() override {
        // Tests may end with a texture still bound; the references held here are given up only
        // after the base class has torn down.
        DeviceTest::TearDown();
        for (IDirect3DTexture9* texture : textures) texture->Release();
    }

    std::vector<IDirect3DTexture9*> textures;
};

}  // namespace

TEST_F(Texturing, ModulatesTextureWithDiffuse) {
    device->SetTexture(0, Quadrants());
    // The vertex colour is (128, 128, 64). Each texel's channels are 0 or 255, so every pixel
    // shows those vertex channels that its texel has set.
    DrawQuad(0xFF808040);
    EXPECT_PIXEL(At(160, 120), (Rgb{128, 0, 0}));
    EXPECT_PIXEL(At(480, 120), (Rgb{0, 128, 0}));
    EXPECT_PIXEL(At(160, 360), (Rgb{0, 0, 64}));
    EXPECT_PIXEL(At(480, 360), (Rgb{128, 128, 64}));
}

TEST_F(Texturing, ModulatesAlphaToo) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, Quadrants(0x80000000));
    DrawQuad(0x80FFFFFF);  // alpha 0.5 * 0.5 = 0.25 over black
    // 255 * 0.25 is 64. Had only one of the two alphas counted, the result would be 128.
    EXPECT_PIXEL(At(480, 360), (Rgb{64, 64, 64}));
}

TEST_F(Texturing, UnboundTextureLeavesTheDiffuseColour) {
    // Binding first and then unbinding tests the return to no texture, not just the state of a
    // device that never had one.
    device->SetTexture(0, Quadrants());
    device->SetTexture(0, nullptr);
    DrawQuad(0xFF408020);
    EXPECT_PIXEL(At(160, 120), (Rgb{64, 128, 32}));
    EXPECT_PIXEL(At(480, 360), (Rgb{64, 128, 32}));
}

TEST_F(Texturing, PointSamplingWithWrapRepeatsSharpTexels) {
    device->SetTexture(0, Quadrants());
    // Four texels now span 640 pixels, so each is 160 wide, and 120 high in the same way. Column
    // 159 is the last of red, 160 the first of green, and 320 starts the texture again. Linear
    // filtering would mix the colours at these edges.
    DrawQuad(0xFFFFFFFF, 2.0f);
    // Each quarter of the screen holds the whole texture again; a texel's edge is sharp.
    EXPECT_PIXEL(At(159, 60), (Rgb{255, 0, 0}));
    EXPECT_PIXEL(At(160, 60), (Rgb{0, 255, 0}));
    EXPECT_PIXEL(At(320, 60), (Rgb{255, 0, 0}));
    EXPECT_PIXEL(At(330, 370), (Rgb{0, 0, 255}));
    EXPECT_PIXEL(At(639, 479), (Rgb{255, 255, 255}));
}

TEST_F(Texturing, MipFilterSelectsSmallerLevels) {
    // A 4 x 4 white texture whose 1 x 1 level is black: drawn into 2 x 2 pixels, the mip
    // filter decides which one shows.
    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 asks for the full chain: 4 x 4, 2 x 2 and 1 x 1, hence the three levels
    // expected below.
    ASSERT_GE(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), 0);
    textures.push_back(texture);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    for (UINT level = 0; level < 3; ++level) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        texture->LockRect(level, &locked, nullptr, 0);
        for (UINT i = 0; i < desc.Width * desc.Height; ++i)
            static_cast<uint32_t*>(locked.pBits)[i] = level == 2 ? 0xFF000000 : 0xFFFFFFFF;
        texture->UnlockRect(level);
    }
    device->SetTexture(0, texture);
    // The viewport is a single pixel, so four texels fall on it in each direction. That is a
    // reduction of two levels, log2(4) = 2, which selects the black 1 x 1 level once a mip filter
    // is on.
    D3DVIEWPORT9 tiny = {0, 0, 1, 1, 0.0f, 1.0f};
    device->SetViewport(&tiny);
    DrawQuad(0xFFFFFFFF);
    EXPECT_PIXEL(At(0, 0), (Rgb{255, 255, 255}));  // no mip filter: level 0
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    DrawQuad(0xFFFFFFFF);
    EXPECT_PIXEL(At(0, 0), (Rgb{0, 0, 0}));
}

TEST_F(Texturing, X8R8G8B8TexelsAreOpaque) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_GE(device->CreateTexture(1, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), 0);
    textures.push_back(texture);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    *static_cast<uint32_t*>(locked.pBits) = 0x0000FF00;  // alpha bits 0
    texture->UnlockRect(0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Alpha must be at least 1 to pass, so a texel read with its stored alpha bits of 0 would be
    // dropped and leave black.
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetTexture(0, texture);
    DrawQuad(0xFFFFFFFF);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 255, 0}));
}

TEST_F(Texturing, LockReadsBackWhatWasWritten) {
    IDirect3DTexture9* texture = Quadrants();
    D3DLOCKED_RECT locked;
    ASSERT_GE(texture->LockRect(0, &locked, nullptr, 0), 0);
    // Two texels of 4 bytes make a row of 8. Element 1 is the top right texel, green, with the
    // default full alpha.
    EXPECT_EQ(locked.Pitch, 8);
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[1], 0xFF00FF00u);
    texture->UnlockRect(0);
    // This texture has only level 0, so locking level 1 must fail.
    EXPECT_LT(texture->LockRect(1, &locked, nullptr, 0), 0);
}
