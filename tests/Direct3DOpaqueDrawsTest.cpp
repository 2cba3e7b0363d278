// Draws whose every fragment is opaque are drawn without the game's alpha test and blending,
// which cannot change them; any draw that may be translucent keeps both. Each case draws a
// textured quad over a blue background with the game's alpha test and blending on, with the
// device's shortcuts and without them, and looks at the quadrant of each texel.
#include <vector>

#include "DeviceFixture.h"
#include "GameAlphaStates.h"
#include "platform/TestHooks.h"

namespace {

// Both vertex declarations describe this layout: position at byte 0, colour at 12, texture
// coordinates at 16. Its size is also the stride of every draw here, so moving a field means
// changing the offsets in SetUp too.
struct QuadVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// The same colour as kBlue, in the form ClearTo takes; a quadrant that reads kBlue shows that
// nothing of the quad was kept there.
constexpr D3DCOLOR kBackground = 0xFF0000FF;
constexpr Rgb kBlue = {0, 0, 255};

// Pixels inside the quadrants of the 2 x 2 texture: top-left, top-right, bottom-left, bottom-right.
constexpr int kQuadrantX[4] = {160, 480, 160, 480};
constexpr int kQuadrantY[4] = {120, 120, 360, 360};

// Holds one quad and one 2 x 2 texture, so that quadrant i of the screen shows texel i. A test
// changes the texture, the vertex colours or the stage states, draws through DrawBothWays and
// compares quadrants with expected colours.
class OpaqueDraws : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        SetGameAlphaStates(device);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // Fragment alpha is texture alpha times diffuse alpha, so either source can make the quad
        // translucent. Direct3D's initial operation for this stage selects the first argument
        // alone, and the vertex alpha would not count.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        colored = Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                           {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                           {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                           D3DDECL_END()});
        // The same vertices with the colour at byte 12 left undeclared, so a lit draw has to take
        // its diffuse from the material.
        uncolored = Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                             {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                             D3DDECL_END()});
        ASSERT_GE(device->CreateVertexBuffer(4 * sizeof(QuadVertex), 0, 0, D3DPOOL_MANAGED, &vertices, nullptr), 0);
        ASSERT_GE(device->CreateIndexBuffer(6 * sizeof(uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices,
                                            nullptr),
                  0);
        uint16_t* index = nullptr;
        ASSERT_GE(indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0), 0);
        // Both triangles run clockwise on the screen, so Direct3D's default culling of
        // counter-clockwise faces keeps them. The index order matches the corner order in
        // SetVertexColor.
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        std::copy(quad, quad + 6, index);
        indices->Unlock();
        // White with full alpha leaves the texture's colours and alpha unchanged in the modulate,
        // for tests that set no vertex colour.
        SetVertexColor(0xFFFFFFFF);
    }

    // Runs even when an assertion in SetUp has failed, so each pointer may still be null. The
    // shortcuts go back on first, whatever state the test left them in.
    void TearDown() override {
        UseDeviceShortcuts(true);
        if (texture != nullptr) texture->Release();
        if (vertices != nullptr) vertices->Release();
        if (indices != nullptr) indices->Release();
        DeviceTest::TearDown();
    }

    // The whole screen, texel (0, 0) at the top left, all four corners of one colour.
    void SetVertexColor(D3DCOLOR color) {
        QuadVertex* v = nullptr;
        // Offset 0 with size 0 locks the whole buffer. The unlock below is also what tells the
        // device to look at the vertex alpha again.
        ASSERT_GE(vertices->Lock(0, 0, reinterpret_cast<void**>(&v), 0), 0);
        const QuadVertex quad[4] = {{-1, 1, 0.5f, color, 0, 0},
                                    {1, 1, 0.5f, color, 1, 0},
                                    {-1, -1, 0.5f, color, 0, 1},
                                    {1, -1, 0.5f, color, 1, 1}};
        std::copy(quad, quad + 4, v);
        vertices->Unlock();
    }

    // Swaps in a new one-level texture and binds it to stage 0. The pointer is cleared before
    // creation, so a failed CreateTexture does not leave TearDown releasing the old texture a
    // second time.
    void UseTexture(const std::vector<uint32_t>& argb, D3DFORMAT format = D3DFMT_A8R8G8B8) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
        ASSERT_GE(device->CreateTexture(2, 2, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), 0);
        SetTexels(argb);
        device->SetTexture(0, texture);
    }

    // Rewrites the current texture in place, without binding it again, and expects four values in
    // quadrant order. Pitch is in bytes and a texel takes 4, so with a pitch of 8 texel 3 lands at
    // 1 * 8 / 4 + 1 = 3.
    void SetTexels(const std::vector<uint32_t>& argb) {
        D3DLOCKED_RECT locked;
        ASSERT_GE(texture->LockRect(0, &locked, nullptr, 0), 0);
        for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(locked.pBits)[(i / 2) * locked.Pitch / 4 + i % 2] = argb[i];
        texture->UnlockRect(0);
    }

    // The quad from the vertex buffer over the background; the four quadrants' pixels.
    std::vector<Rgb> Draw(IDirect3DVertexDeclaration9* declaration) {
        // Clearing before each draw keeps a blended result from building on the draw before it,
        // which matters because DrawBothWays runs the same draw twice.
        ClearTo(kBackground);
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertices, 0, sizeof(QuadVertex));
        device->SetIndices(indices);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_GE(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), 0);
        return Quadrants();
    }

    // The same quad drawn from memory.
    std::vector<Rgb> DrawFromMemory(D3DCOLOR color) {
        ClearTo(kBackground);
        device->SetVertexDeclaration(colored);
        // As a strip, these four corners cover the same two triangles as the index list, so both
        // ways of drawing can be held to the same quadrant colours.
        const QuadVertex strip[4] = {{-1, 1, 0.5f, color, 0, 0},
                                     {1, 1, 0.5f, color, 1, 0},
                                     {-1, -1, 0.5f, color, 0, 1},
                                     {1, -1, 0.5f, color, 1, 1}};
        EXPECT_GE(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(QuadVertex)), 0);
        return Quadrants();
    }

    // Reads one pixel well inside each quadrant, away from the texel edges, in the order of the
    // texels.
    std::vector<Rgb> Quadrants() {
        std::vector<Rgb> seen;
        for (int i = 0; i < 4; ++i) seen.push_back(At(kQuadrantX[i], kQuadrantY[i]));
        return seen;
    }

    // Draws with the shortcuts and without; both must show the same pixels.
    template <class Drawing>
    std::vector<Rgb> DrawBothWays(Drawing draw) {
        // The callable runs twice, so it must clear the target itself and return four pixels. The
        // two results must match exactly, with no tolerance.
        UseDeviceShortcuts(true);
        const std::vector<Rgb> quick = draw();
        UseDeviceShortcuts(false);
        const std::vector<Rgb> plain = draw();
        UseDeviceShortcuts(true);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(quick[i].r == plain[i].r && quick[i].g == plain[i].g && quick[i].b == plain[i].b)
                << "quadrant " << i << ": " << quick[i] << " with the shortcuts, " << plain[i] << " without";
        // Callers still compare this with expected colours, since two equally wrong draws would
        // agree with each other.
        return quick;
    }

    IDirect3DVertexDeclaration9* colored = nullptr;
    IDirect3DVertexDeclaration9* uncolored = nullptr;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* texture = nullptr;
};

// Red, green, white and grey, each with alpha 255. Cases that need translucency from elsewhere use
// these texels, so the texture cannot be its cause.
const std::vector<uint32_t> kOpaqueTexels = {0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF808080};

}  // namespace

TEST_F(OpaqueDraws, OpaqueTextureAndColoursShowTheTexture) {
    UseTexture(kOpaqueTexels);
    const std::vector<Rgb> seen = DrawBothWays([&] { return Draw(colored); });
    EXPECT_PIXEL(seen[0], (Rgb{255, 0, 0}));
    EXPECT_PIXEL(seen[3], (Rgb{128, 128, 128}));
    // The vertices now come from the caller's memory and not from a buffer, so their alpha has to
    // be found by another route.
    const std::vector<Rgb> fromMemory = DrawBothWays([&] { return DrawFromMemory(0xFFFFFFFF); });
    EXPECT_PIXEL(fromMemory[1], (Rgb{0, 255, 0}));
}

// Each case leaves part of the quad translucent: the background shows through there.
TEST_F(OpaqueDraws, AnyTranslucentSourceStillBlends) {
    struct Case {
        const char* name;
        std::vector<uint32_t> texels;
        D3DCOLOR vertexColor;
        bool lit;  // lit with no vertex colour: the material's diffuse alpha 0.5
        int blendedQuadrant;
        Rgb blended;
    };
    // Alpha 0x80 is 128 / 255, about 0.502. Red over blue gives 255 * 0.502 = 128 red and 255 *
    // 0.498 = 127 blue.
    const std::vector<uint32_t> halfRedCorner = {0x80FF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF808080};
    const std::vector<uint32_t> clearCorner = {0x00FF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF808080};
    // Quadrant 2 holds the white texel. At half vertex alpha it gives 128 red and green, and 128 +
    // 127 = 255 blue. In the material case no light shines, so the quad is black and only half the
    // background's blue, 127, is left.
    const Case cases[] = {
        {"one texel half transparent", halfRedCorner, 0xFFFFFFFF, false, 0, {128, 0, 127}},
        {"one texel transparent, dropped by the alpha test", clearCorner, 0xFFFFFFFF, false, 0, kBlue},
        {"vertex colours half transparent", kOpaqueTexels, 0x80FFFFFF, false, 2, {128, 128, 255}},
        {"material half transparent", kOpaqueTexels, 0xFFFFFFFF, true, 2, {0, 0, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTexture(c.texels);
        SetVertexColor(c.vertexColor);
        device->SetRenderState(D3DRS_LIGHTING, c.lit);
        D3DMATERIAL9 material{};
        // Set in every case but felt only in the lit one; with lighting off the diffuse alpha
        // comes from the vertices.
        material.Diffuse = {1, 1, 1, 0.5f};
        device->SetMaterial(&material);
        const std::vector<Rgb> seen = DrawBothWays([&] { return Draw(c.lit ? uncolored : colored); });
        // The tolerance of 2 allows for rounding, as half of 255 is 127.5.
        EXPECT_TRUE(Near(seen[c.blendedQuadrant], c.blended, 2)) << seen[c.blendedQuadrant];
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }
}

TEST_F(OpaqueDraws, DiffuseAlphaAloneCountsWhenTheStageSelectsIt) {
    // Every texel has alpha 0, yet the stage takes its alpha from the diffuse, which is 255. If
    // the texture's alpha counted, the alpha test would drop the quad and blue would show.
    UseTexture({0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000});
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    const std::vector<Rgb> seen = DrawBothWays([&] { return Draw(colored); });
    EXPECT_PIXEL(seen[0], (Rgb{255, 0, 0}));
}

TEST_F(OpaqueDraws, UnusedAlphaOfAnX8R8G8B8TextureReadsAsOpaque) {
    // The top byte is 0 in each texel, but this format has no alpha and samples as 1. Reading that
    // byte as alpha would make the whole quad vanish.
    UseTexture({0x00FF0000, 0x0000FF00, 0x00FFFFFF, 0x00808080}, D3DFMT_X8R8G8B8);
    const std::vector<Rgb> seen = DrawBothWays([&] { return Draw(colored); });
    EXPECT_PIXEL(seen[0], (Rgb{255, 0, 0}));
}

// What the device knew of a buffer's or texture's alpha goes with the next unlock.
TEST_F(OpaqueDraws, ChangedContentsAreLookedAtAgain) {
    UseTexture(kOpaqueTexels);
    // This draw gives the device the chance to learn that both vertices and texture are opaque;
    // the steps below then make that knowledge stale.
    DrawBothWays([&] { return Draw(colored); });
    // If the old answer were kept, quadrant 2 would show plain white instead of (128, 128, 255).
    SetVertexColor(0x80FFFFFF);
    const std::vector<Rgb> fadedColours = DrawBothWays([&] { return Draw(colored); });
    EXPECT_TRUE(Near(fadedColours[2], (Rgb{128, 128, 255}), 2)) << fadedColours[2];

    // The vertices go back to opaque and are drawn once more, so that the texture is the only
    // thing that changes next.
    SetVertexColor(0xFFFFFFFF);
    DrawBothWays([&] { return Draw(colored); });
    // The texture object and its binding stay the same; only its contents change. Texel 0 is now
    // transparent, while texel 1 keeps alpha 255 and must still show green.
    SetTexels({0x00FF0000, 0xFF00FF00, 0xFFFFFFFF, 0xFF808080});
    const std::vector<Rgb> clearedTexel = DrawBothWays([&] { return Draw(colored); });
    EXPECT_PIXEL(clearedTexel[0], kBlue);
    EXPECT_PIXEL(clearedTexel[1], (Rgb{0, 255, 0}));

    const std::vector<Rgb> fadedFromMemory = DrawBothWays([&] { return DrawFromMemory(0x80FFFFFF); });
    EXPECT_TRUE(Near(fadedFromMemory[2], (Rgb{128, 128, 255}), 2)) << fadedFromMemory[2];
}

// An opaque fragment (alpha 255) is kept by an alpha test only where the test's function keeps
// 255 against the reference; the device may leave out only a test that keeps it.
TEST_F(OpaqueDraws, AnOpaqueDrawKeepsEachAlphaTestThatDropsAlpha255) {
    struct Case {
        D3DCMPFUNC function;
        DWORD reference;
        bool shown;
    };
    // The test compares the fragment's alpha, 255, with the reference: LESS against 255 asks 255 <
    // 255 and drops it, GREATER against 254 asks 255 > 254 and keeps it. NEVER and ALWAYS ignore
    // the reference.
    const Case cases[] = {
        {D3DCMP_NEVER, 0, false},          {D3DCMP_LESS, 255, false},     {D3DCMP_EQUAL, 255, true},
        {D3DCMP_EQUAL, 254, false},        {D3DCMP_LESSEQUAL, 100, false}, {D3DCMP_LESSEQUAL, 255, true},
        {D3DCMP_GREATER, 254, true},       {D3DCMP_GREATER, 255, false},  {D3DCMP_NOTEQUAL, 255, false},
        {D3DCMP_NOTEQUAL, 0, true},        {D3DCMP_GREATEREQUAL, 255, true}, {D3DCMP_ALWAYS, 0, true},
    };
    UseTexture(kOpaqueTexels);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "function " << c.function << ", reference " << c.reference);
        device->SetRenderState(D3DRS_ALPHAFUNC, c.function);
        device->SetRenderState(D3DRS_ALPHAREF, c.reference);
        const std::vector<Rgb> seen = DrawBothWays([&] { return Draw(colored); });
        // A kept fragment has alpha 255, so blending leaves the red texel as it is; a dropped one
        // leaves the blue background.
        EXPECT_PIXEL(seen[0], c.shown ? (Rgb{255, 0, 0}) : kBlue);
    }
}
