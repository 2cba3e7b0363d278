// A new device has drawn every kind of draw the game's frames make, so that the game's draws
// are none of them the first of their kind (at which the GL driver compiles); a kind the game
// does not draw is a first draw, once.
#include "platform/Direct3DDrawKinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DeviceFixture.h"
#include "platform/TestHooks.h"

namespace {

// Counts how many draws are the first of their kind, by comparing FirstDrawsOfAKind before and
// after an action. DrawOfKind turns a DrawKind into device states, lights, material, texture,
// vertex declaration and one primitive, then presents the frame. TextureOf, DeclarationOf and
// DrawPrimitive each read the same kind and have to agree on it, above all on the vertex layout.
// The counter goes on across devices, so the tests look at differences and not at its value.
class DrawKindsTest : public DeviceTest {
protected:
    void SetUp() override {
        // Read before the base SetUp, because the draws to be counted happen while the device is
        // made; read afterwards, the difference would miss them.
        firstDrawsBeforeTheDevice = FirstDrawsOfAKind();
        DeviceTest::SetUp();
    }

    // Sets the kind's states through the device's calls and draws one primitive of it.
    void DrawOfKind(const DrawKind& kind) {
        // Each entry pairs a member of DrawKind with a state table and a state number, so a state
        // listed there is set here without further code. Stage and sampler states go to stage 0.
        for (const KindStateField& f : kKindStateFields) {
            const DWORD value = kind.*f.field;
            switch (f.table) {
                case StateTable::Render:
                    device->SetRenderState(D3DRENDERSTATETYPE(f.index), value);
                    break;
                case StateTable::Stage:
                    device->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(f.index), value);
                    break;
                case StateTable::Sampler:
                    device->SetSamplerState(0, D3DSAMPLERSTATETYPE(f.index), value);
                    break;
            }
        }
        // All eight lights are set each time, so none stays on from an earlier kind: with
        // kind.lights at 2, lights 0 and 1 are on and 2 to 7 are off.
        for (DWORD i = 0; i < 8; ++i) {
            D3DLIGHT9 light{};
            light.Type = D3DLIGHT_DIRECTIONAL;
            light.Direction = {0.0f, -1.0f, 0.0f};
            device->SetLight(i, &light);
            device->LightEnable(i, i < kind.lights);
        }
        D3DMATERIAL9 material{};
        // Half alpha makes the fragments neither clear nor opaque where the kind allows any alpha;
        // the other kinds need 1 so that the material leaves them opaque.
        material.Diffuse = {1.0f, 1.0f, 1.0f, kind.alpha == FragmentAlpha::Any ? 0.5f : 1.0f};
        device->SetMaterial(&material);
        IDirect3DTexture9* texture = TextureOf(kind);
        device->SetTexture(0, texture);
        device->SetVertexDeclaration(DeclarationOf(kind.inputs));
        DrawPrimitive(kind);
        // Unbound first, then the reference that TextureOf handed over is dropped; a kind without
        // a texture has none to drop.
        device->SetTexture(0, nullptr);
        if (texture != nullptr) texture->Release();
        // The frame is finished before the caller reads the counter again.
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    uint64_t firstDrawsBeforeTheDevice = 0;

private:
    // 64 x 64 with its whole mip chain, as the game's textures are made; one texel's alpha 0
    // or 128, or none, as the kind's alpha of fragments asks.
    IDirect3DTexture9* TextureOf(const DrawKind& kind) {
        if (kind.texture == KindTexture::None) return nullptr;
        IDirect3DTexture9* texture = nullptr;
        const D3DFORMAT format = kind.texture == KindTexture::NoAlpha ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
        // A level count of 0 asks for the whole chain: 64, 32, 16, 8, 4, 2 and 1, seven levels.
        EXPECT_GE(device->CreateTexture(64, 64, 0, 0, format, D3DPOOL_MANAGED, &texture, nullptr), 0);
        for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
            D3DSURFACE_DESC desc{};
            texture->GetLevelDesc(level, &desc);
            D3DLOCKED_RECT locked{};
            texture->LockRect(level, &locked, nullptr, 0);
            auto* texels = static_cast<uint32_t*>(locked.pBits);
            // Texel 0 alone gets the special alpha, in every level, so the 1 x 1 level consists of
            // nothing else.
            for (UINT i = 0; i < desc.Width * desc.Height; ++i)
                texels[i] = i > 0 || kind.alpha == FragmentAlpha::One       ? 0xFF336699u
                            : kind.alpha == FragmentAlpha::ZeroOrOne ? 0x00336699u
                                                                     : 0x80336699u;
            texture->UnlockRect(level);
        }
        return texture;
    }

    // Offsets must follow the order in which DrawPrimitive appends its floats: position, normal,
    // colour, texture coordinates. With all of them present they are 0, 12, 24 and 28, and the
    // stride is 36.
    IDirect3DVertexDeclaration9* DeclarationOf(uint8_t inputs) {
        std::vector<D3DVERTEXELEMENT9> elements = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}};
        WORD offset = 12;
        if (inputs & kNormalBit) {
            elements.push_back({0, offset, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0});
            offset += 12;
        }
        if (inputs & kColorBit) {
            elements.push_back({0, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0});
            offset += 4;
        }
        if (inputs & kTexcoordBit)
            elements.push_back({0, offset, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0});
        elements.push_back(D3DDECL_END());
        return Declare(elements);
    }

    // A small triangle (or point, or strip of two) in the middle of the screen, from memory or
    // through index and vertex buffers, its vertex colours' alpha (as the material's) 255 or
    // not as the kind says; positions, normals and texture coordinates are floats, the colour
    // one word.
    void DrawPrimitive(const DrawKind& kind) {
        std::vector<float> vertices;
        const float corners[4][2] = {{-0.1f, -0.1f}, {0.1f, -0.1f}, {-0.1f, 0.1f}, {0.1f, 0.1f}};
        const uint32_t color = kind.alpha == FragmentAlpha::Any ? 0x80808080u : 0xFF808080u;
        // A point uses the first corner, a triangle the first three, and a strip all four for its
        // two triangles.
        const int count = kind.type == D3DPT_POINTLIST ? 1 : kind.type == D3DPT_TRIANGLESTRIP ? 4 : 3;
        for (int v = 0; v < count; ++v) {
            vertices.insert(vertices.end(), {corners[v][0], corners[v][1], 0.5f});
            if (kind.inputs & kNormalBit) vertices.insert(vertices.end(), {0.0f, 1.0f, 0.0f});
            if (kind.inputs & kColorBit) {
                float word;
                // Copies the bits, since the vertex holds the packed colour; converting the number
                // to float would store a different word.
                std::memcpy(&word, &color, sizeof word);
                vertices.push_back(word);
            }
            if (kind.inputs & kTexcoordBit) vertices.insert(vertices.end(), {0.5f, 0.5f});
        }
        const UINT primitives = kind.type == D3DPT_TRIANGLESTRIP ? 2 : 1;
        // Derived from what was appended, so it fits any mix of inputs: a triangle with position,
        // normal and texture coordinates has 24 floats, 8 a vertex, which gives 32 bytes.
        const UINT stride = static_cast<UINT>(vertices.size() / count * sizeof(float));
        if (!kind.indexed) {
            ASSERT_GE(device->DrawPrimitiveUP(kind.type, primitives, vertices.data(), stride), 0);
            return;
        }
        IDirect3DVertexBuffer9* vertexBuffer = nullptr;
        IDirect3DIndexBuffer9* indexBuffer = nullptr;
        const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(float));
        ASSERT_GE(device->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &vertexBuffer, nullptr), 0);
        // Eight bytes hold four 16-bit indices, enough for the strip; a triangle or a point reads
        // only the first ones.
        ASSERT_GE(device->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr), 0);
        void* data = nullptr;
        vertexBuffer->Lock(0, bytes, &data, 0);
        std::memcpy(data, vertices.data(), bytes);
        vertexBuffer->Unlock();
        const uint16_t indices[4] = {0, 1, 2, 3};
        indexBuffer->Lock(0, 8, &data, 0);
        std::memcpy(data, indices, 8);
        indexBuffer->Unlock();
        device->SetStreamSource(0, vertexBuffer, 0, stride);
        device->SetIndices(indexBuffer);
        EXPECT_GE(device->DrawIndexedPrimitive(kind.type, 0, 0, count, 0, primitives), 0);
        // Unbinds both buffers before their release, so the next kind starts with none bound.
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        vertexBuffer->Release();
        indexBuffer->Release();
    }
};

TEST_F(DrawKindsTest, MakingADeviceDrawsEachOfTheGameKindsForTheFirstTime) {
    // With an empty list the comparison below could pass as 0 against 0 and prove nothing.
    ASSERT_FALSE(GameDrawKinds().empty());
    // Equality needs each kind to be counted exactly once; a kind listed twice would make the list
    // longer than the count.
    EXPECT_EQ(FirstDrawsOfAKind() - firstDrawsBeforeTheDevice, GameDrawKinds().size());
}

TEST_F(DrawKindsTest, TheGameKindsAreNoFirstDrawsAfterwards) {
    for (const DrawKind& kind : GameDrawKinds()) {
        // Taken anew for each kind, so that a failure names the kind that caused it and does not
        // spill into the next.
        const uint64_t before = FirstDrawsOfAKind();
        DrawOfKind(kind);
        EXPECT_EQ(FirstDrawsOfAKind(), before) << KindText(kind);
    }
}

TEST_F(DrawKindsTest, AKindTheGameDoesNotDrawIsAFirstDrawOnce) {
    // Everything but the blend factors comes from a kind the game draws, so the blend pair alone
    // makes this one new. Should the game's list gain this very combination, the test needs
    // another.
    DrawKind other = GameDrawKinds().front();
    other.srcBlend = D3DBLEND_DESTCOLOR;
    other.destBlend = D3DBLEND_ZERO;
    const uint64_t before = FirstDrawsOfAKind();
    DrawOfKind(other);
    EXPECT_EQ(FirstDrawsOfAKind(), before + 1);
    // The identical draw adds nothing, so the total stays at one more than before.
    DrawOfKind(other);
    EXPECT_EQ(FirstDrawsOfAKind(), before + 1);
}

}  // namespace
