// Per-vertex lighting as Direct3D 9 does it for the default states: one directional light,
// the vertex colour as diffuse material, ambient and emissive from the material.
#include <cmath>

#include "DeviceFixture.h"
#include "platform/d3dx9.h"

namespace {

// Draws a full-screen quad with known normal, colour, material and light, and compares the centre
// pixel with the lighting sum that Expected works out on the CPU. SetUp fixes the light and
// material, and each test then varies one thing: the normal, the world matrix, the declared vertex
// elements or a state. The vertices always have the layout of LitVertex; a test that leaves out an
// element only stops declaring it.
struct LitVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR color;
};

// The offsets follow LitVertex: 12 bytes of position, 12 of normal, then the colour at 24.
const std::vector<D3DVERTEXELEMENT9> kLitElements = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};

// The same colour as the 0xFF8040C0 that DrawQuad writes; the two must change together.
const float kVertexColor[3] = {128 / 255.0f, 64 / 255.0f, 192 / 255.0f};
const D3DCOLORVALUE kMaterialDiffuse = {0.9f, 0.3f, 0.6f, 1.0f};
const D3DCOLORVALUE kMaterialAmbient = {0.5f, 0.25f, 1.0f, 1.0f};
const D3DCOLORVALUE kMaterialEmissive = {0.1f, 0.0f, 0.05f, 0.0f};
const float kLightDiffuse = 0.6f, kLightAmbient = 0.2f;

class Lighting : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Direction = {0.0f, -1.0f, 1.0f};  // not unit: the device normalises it
        light.Diffuse = {kLightDiffuse, kLightDiffuse, kLightDiffuse, kLightDiffuse};
        light.Ambient = {kLightAmbient, kLightAmbient, kLightAmbient, kLightAmbient};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material{};
        material.Diffuse = kMaterialDiffuse;
        material.Ambient = kMaterialAmbient;
        material.Emissive = kMaterialEmissive;
        device->SetMaterial(&material);
        ClearTo(0xFF000000);
    }

    // A quad over the whole screen facing the viewer, drawn with the given declaration.
    void DrawQuad(const std::vector<D3DVERTEXELEMENT9>& elements, float nz = -1.0f) {
        const D3DCOLOR color = 0xFF8040C0;
        LitVertex quad[4] = {{-1, 1, 0.5f, 0, 0, nz, color},
                             {1, 1, 0.5f, 0, 0, nz, color},
                             {-1, -1, 0.5f, 0, 0, nz, color},
                             {1, -1, 0.5f, 0, 0, nz, color}};
        // The stride below stays that of LitVertex even when an element is undeclared, so the
        // bytes are still there but skipped.
        device->SetVertexDeclaration(Declare(elements));
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex)), 0);
    }

    // The normalFactor scales the cosine: 1 for the plain quad, 0.5 for the shortened normal, 0
    // for no diffuse term.
    static Rgb Expected(const float diffuse[3], float normalFactor) {
        float cosine = std::sqrt(0.5f) * normalFactor;  // the normal (0, 0, -1) against the light
        const float ambient[3] = {kMaterialAmbient.r, kMaterialAmbient.g, kMaterialAmbient.b};
        const float emissive[3] = {kMaterialEmissive.r, kMaterialEmissive.g, kMaterialEmissive.b};
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            // For red with the vertex colour: 0.1 + 0.5 * 0.2 + 0.502 * 0.6 * 0.707 is about
            // 0.413, which becomes 105.
            float value = emissive[i] + ambient[i] * kLightAmbient + diffuse[i] * kLightDiffuse * cosine;
            channel[i] = static_cast<int>(std::lround(std::fmin(value, 1.0f) * 255.0f));
        }
        return {channel[0], channel[1], channel[2]};
    }
};

}  // namespace

TEST_F(Lighting, LitVertexTakesItsColourAsDiffuseMaterial) {
    DrawQuad(kLitElements);
    EXPECT_PIXEL(At(320, 240), Expected(kVertexColor, 1.0f));
}

TEST_F(Lighting, NormalsAreNotRenormalised) {
    // A model drawn at twice its size gets half the diffuse term.
    D3DXMATRIX world;
    // Normals go through the inverse of the scaling and end up 0.5 long. The quad's depth doubles
    // as well, from 0.5 to 1.0, the far limit, so a larger factor would clip it away.
    D3DXMatrixScaling(&world, 2.0f, 2.0f, 2.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    DrawQuad(kLitElements);
    EXPECT_PIXEL(At(320, 240), Expected(kVertexColor, 0.5f));
}

TEST_F(Lighting, FacesTurnedAwayGetOnlyAmbientAndEmissive) {
    // The cosine is now about -0.707; it has to count as 0 and not darken the ambient and emissive
    // part.
    DrawQuad(kLitElements, 1.0f);
    const float none[3] = {0, 0, 0};
    EXPECT_PIXEL(At(320, 240), Expected(none, 0.0f));
}

TEST_F(Lighting, WithoutVertexColourTheMaterialIsDiffuse) {
    std::vector<D3DVERTEXELEMENT9> noColor = {kLitElements[0], kLitElements[1], D3DDECL_END()};
    DrawQuad(noColor);
    const float material[3] = {kMaterialDiffuse.r, kMaterialDiffuse.g, kMaterialDiffuse.b};
    // Red now takes 0.9 from the material, giving about 0.582, or 148, clearly apart from the 105
    // of the vertex colour.
    EXPECT_PIXEL(At(320, 240), Expected(material, 1.0f));
}

TEST_F(Lighting, WithoutNormalThereIsNoDiffuseTerm) {
    // The colour keeps offset 24 because the normal's bytes still lie before it.
    std::vector<D3DVERTEXELEMENT9> noNormal = {kLitElements[0], {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                               D3DDECL_END()};
    DrawQuad(noNormal);
    const float none[3] = {0, 0, 0};
    EXPECT_PIXEL(At(320, 240), Expected(none, 0.0f));
}

TEST_F(Lighting, UnlitVertexShowsItsOwnColour) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    DrawQuad(kLitElements);
    EXPECT_PIXEL(At(320, 240), (Rgb{128, 64, 192}));
}

TEST_F(Lighting, DisabledLightAddsNothing) {
    // The light's ambient goes with it, so the material's ambient colour has nothing left to
    // multiply.
    device->LightEnable(0, FALSE);
    DrawQuad(kLitElements);
    // 0.1 * 255 is 25.5 and rounds to 26; 0.05 * 255 is 12.75 and rounds to 13.
    EXPECT_PIXEL(At(320, 240), (Rgb{26, 0, 13}));  // the emissive colour alone
}
