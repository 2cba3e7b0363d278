// Scenes drawn on the Direct3D device alone, shared by the device benchmark and the test that
// keeps their pixels unchanged. Each scene draws between BeginScene and EndScene; the caller
// clears and presents.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

namespace layer_scenes {

// The fields pack into 36 bytes, with the normal at 12, the colour at 24 and the texture
// coordinates at 28. The offsets in meshElements and the stride in DrawParts rely on this, so a
// field added or moved here needs its element changed too.
struct MeshVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};

// 16 bytes, matching pointElements: the position at 0 and the colour at 12. There is no size
// field, because DrawDust sets the size as a render state.
struct PointVertex {
    float x, y, z;
    D3DCOLOR color;
};

// 24 bytes, matching stripElements. Without a normal these vertices suit ambient light, which is
// why DrawStrips turns the diffuse light down to zero.
struct StripVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

inline DWORD Bits(float value) { return std::bit_cast<DWORD>(value); }

// The resources of the scenes, made once on a device.
class LayerScenes {
public:
    // The part count fills the 20 x 20 grid laid out by MakeParts, and the 40 vertices are 20 top
    // and bottom pairs, whose last index the divisor 19 there depends on.
    static constexpr int kParts = 400, kPartVertices = 40, kPartTriangles = 60;
    // Sizes of the course-sized frame, not limits: dust and sprites are computed from their index,
    // so DrawDust and DrawSprites take other counts as well.
    static constexpr int kPoints = 240, kSprites = 30;

    // The device must not be null, as it is used at once. No reference to it is added, so the
    // caller keeps it alive for as long as this object exists.
    explicit LayerScenes(IDirect3DDevice9* device_) : device(device_) {
        const D3DVERTEXELEMENT9 meshElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                                  {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                  {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                  D3DDECL_END()};
        const D3DVERTEXELEMENT9 pointElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                   {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                   D3DDECL_END()};
        const D3DVERTEXELEMENT9 stripElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                   {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                   {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                   D3DDECL_END()};
        device->CreateVertexDeclaration(meshElements, &meshDeclaration);
        device->CreateVertexDeclaration(pointElements, &pointDeclaration);
        device->CreateVertexDeclaration(stripElements, &stripDeclaration);
        // Squares of 8 texels chosen by parity: texel (9, 0) gives 1 + 0, odd, so the light
        // colour. The XOR changes the green byte alone, since x * 3 is at most 189, and makes
        // columns within a square differ.
        checker = MakeTexture(64, [](UINT x, UINT y) {
            return ((x / 8 + y / 8) % 2 ? 0xFFE0C040u : 0xFF3050A0u) ^ (x * 3u << 8);
        });
        // The colour is constant and alpha falls off with the distance from the centre at 7.5.
        // Texel (7, 7) is about 0.71 away and gets alpha 232; a corner is 10.6 away, where fmax
        // stops the value from going negative.
        dot = MakeTexture(16, [](UINT x, UINT y) {
            float dx = x - 7.5f, dy = y - 7.5f;
            float alpha = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
            return (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xD0B080u;
        });
        D3DXCreateSprite(device, &sprite);
        MakeParts();
    }

    // Releases what the constructor made but not the device, which belongs to the caller.
    ~LayerScenes() {
        for (IDirect3DVertexBuffer9* buffer : vertexBuffers) buffer->Release();
        for (IDirect3DIndexBuffer9* buffer : indexBuffers) buffer->Release();
        sprite->Release();
        dot->Release();
        checker->Release();
        stripDeclaration->Release();
        pointDeclaration->Release();
        meshDeclaration->Release();
    }

    // A course-sized frame: 400 small lit, textured indexed parts, 240 point sprites drawn one
    // per call with sizes of their own, 30 sprites.
    void DrawCourseSized() {
        SetLight(0.6f, 0.7f);
        // The triangles of a part come from an indexed list, where neighbours wind in opposite
        // directions. With culling on, about half of them would vanish.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
        // The opaque parts go first, so that the translucent dust blends over them.
        DrawParts(0, kParts);
        DrawDust(0, kPoints);
        DrawSprites(kSprites);
    }

    // Draws that change state between them in the ways a frame does: transforms, textures,
    // depth writes, culling, blending, the alpha test, drawing from memory with other
    // declarations, point sizes and the point size limits.
    void DrawStateChanges() {
        SetLight(0.6f, 0.7f);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
        DrawParts(0, 40);
        D3DMATRIX turned = Identity();
        // A turn of 0.4 radians about the z axis; the other diagonal entries stay 1.
        turned._11 = turned._22 = std::cos(0.4f);
        turned._12 = std::sin(0.4f);
        turned._21 = -turned._12;
        device->SetTransform(D3DTS_WORLD, &turned);
        // Because the winding alternates within a part, this culling mode removes some of its
        // triangles, so a culling change that is not applied shows in the pixels.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        DrawParts(40, 80);
        D3DMATRIX identity = Identity();
        // The world transform stays on the device until replaced, so it is put back before the
        // dust is drawn.
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        SetLight(0.0f, 1.0f);
        DrawDust(0, 60);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        DrawDust(60, 120);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetTexture(0, nullptr);
        DrawDust(120, 150);
        // DrawDust asks for sizes 1 to 24, so both limits take effect in this range: point 168
        // asks for 1 and is raised to 6, point 167 asks for 24 and is lowered to 14.
        device->SetRenderState(D3DRS_POINTSIZE_MIN, Bits(6.0f));
        device->SetRenderState(D3DRS_POINTSIZE_MAX, Bits(14.0f));
        DrawDust(150, 200);
        // 1 to 64 contains all the sizes DrawDust uses, so later points are not clamped.
        device->SetRenderState(D3DRS_POINTSIZE_MIN, Bits(1.0f));
        device->SetRenderState(D3DRS_POINTSIZE_MAX, Bits(64.0f));
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // Pixels with alpha below 0x60 (96 of 255) are dropped. The reference and the function
        // stay set afterwards; switching the test off is enough to make them irrelevant.
        device->SetRenderState(D3DRS_ALPHAREF, 0x60);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        DrawDust(200, 240);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        DrawShadows();
        DrawSprites(12);
        // Parts and dust once more after the sprite batch, so that state left changed by the batch
        // would show.
        DrawParts(80, 120);
        DrawDust(0, 30);
    }

    // Draws parts first up to but not including end, which must lie within 0 to kParts because
    // they index the buffers. Light, culling and blending are taken as the caller left them.
    void DrawParts(int first, int end) {
        device->SetVertexDeclaration(meshDeclaration);
        device->SetTexture(0, checker);
        for (int part = first; part < end; ++part) {
            // Bound again for each part, as each has its own buffers. This also matters after
            // DrawDust, since DrawPrimitiveUP clears stream 0.
            device->SetStreamSource(0, vertexBuffers[part], 0, sizeof(MeshVertex));
            device->SetIndices(indexBuffers[part]);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kPartVertices, 0, kPartTriangles);
        }
    }

    // Translucent sprites of growing sizes, one point per call, as dust in the air is drawn.
    void DrawDust(int first, int end) {
        // Each point depends on its index alone, so a range gives the same points on every call.
        // Point sprites and blending are switched off at the end, but the blend factors stay set.
        device->SetVertexDeclaration(pointDeclaration);
        device->SetTexture(0, dot);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (int i = first; i < end; ++i) {
            // The sine and cosine keep points within 0.9 and 0.8 of the centre, depth runs from
            // 0.1 to 0.7 and alpha from 40 to 239.
            PointVertex point = {std::sin(i * 0.7f) * 0.9f, std::cos(i * 1.3f) * 0.8f, 0.1f + (i % 7) * 0.1f,
                                 (static_cast<uint32_t>(40 + i % 200) << 24) | 0xFFFFFFu};
            // Size is device state, so points of different sizes cannot share a draw call here.
            device->SetRenderState(D3DRS_POINTSIZE, Bits(1.0f + (i % 24)));
            device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point);
        }
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    void DrawSprites(int count) {
        sprite->Begin();
        for (int i = 0; i < count; ++i) {
            // Cells are always 24 x 20, which makes (12, 10) below their middle. Sprite 5 takes
            // the cell from (16, 16) to (40, 36) and is placed at (105, 380), in pixels.
            RECT cell = {(i % 4) * 16, (i % 3) * 8, (i % 4) * 16 + 24, (i % 3) * 8 + 20};
            D3DXVECTOR2 scale(1.0f + (i % 3) * 0.5f, 1.0f + (i % 2));
            D3DXVECTOR2 centre(12.0f, 10.0f);
            D3DXVECTOR2 at((i % 30) * 21.0f, 380.0f + (i % 5) * 12.0f);
            D3DCOLOR tint = i % 2 ? 0xFFFFFFFFu : 0xC0FF8040u;
            // The texture runs dot, checker, checker, so the batch has to switch textures
            // repeatedly.
            sprite->Draw(i % 3 ? checker : dot, &cell, &scale, &centre, (i % 4) * 0.3f, &at, tint);
        }
        sprite->End();
    }

    // Strips of three to six vertices drawn from memory one after the other with one state,
    // culled by their winding so that a triangle drawn in the wrong vertex order shows.
    void DrawStrips() {
        SetLight(0.0f, 1.0f);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetVertexDeclaration(stripDeclaration);
        device->SetTexture(0, checker);
        for (int strip = 0; strip < 24; ++strip) {
            // Counts cycle through 3, 4, 5 and 6, giving one to four triangles; the array below
            // holds the largest.
            const int count = 3 + strip % 4;
            // Six columns by four rows, using integer division: strip 7 is column 1 of row 1, so
            // left is -0.6 and top is 0.4.
            const float left = (strip % 6) * 0.3f - 0.9f, top = 0.8f - (strip / 6) * 0.4f;
            StripVertex vertices[6];
            for (int i = 0; i < count; ++i)
                vertices[i] = {left + (i / 2) * 0.1f + (i % 2) * 0.03f, top - (i % 2) * 0.3f, 0.5f,
                               0xFF000000u | (strip * 0x0A0B0Cu & 0xFFFFFFu) | 0x303030u, (i / 2) * 0.5f,
                               (i % 2) * 1.0f};
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, count - 2, vertices, sizeof(StripVertex));
        }
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

private:
    template <class TexelAt>
    IDirect3DTexture9* MakeTexture(UINT side, TexelAt texelAt) {
        IDirect3DTexture9* texture = nullptr;
        // Zero levels asks for the full mipmap chain, so a side of 64 gives seven levels, down to
        // 1 x 1.
        device->CreateTexture(side, side, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
            D3DLOCKED_RECT locked;
            texture->LockRect(level, &locked, nullptr, 0);
            UINT levelSide = side >> level;
            // Pitch is in bytes and may exceed the row's width, hence the division by 4 for a
            // texel index. Coordinates are scaled back to full size: x = 3 on level 2 samples
            // texel 12, without averaging.
            for (UINT y = 0; y < levelSide; ++y)
                for (UINT x = 0; x < levelSide; ++x)
                    static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = texelAt(x << level, y << level);
            texture->UnlockRect(level);
        }
        return texture;
    }

    // Parts in a 20 x 20 grid over the screen, each a fan of thin triangles with slanted normals.
    void MakeParts() {
        for (int part = 0; part < kParts; ++part) {
            IDirect3DVertexBuffer9* vertexBuffer = nullptr;
            IDirect3DIndexBuffer9* indexBuffer = nullptr;
            device->CreateVertexBuffer(kPartVertices * sizeof(MeshVertex), 0, 0, D3DPOOL_MANAGED, &vertexBuffer,
                                       nullptr);
            void* data = nullptr;
            vertexBuffer->Lock(0, 0, &data, 0);
            MeshVertex* vertices = static_cast<MeshVertex*>(data);
            // Part 45 is column 5 of row 2, so left is -0.5 and top is 0.8. Parts are slightly
            // larger than the 0.1 grid step and overlap their neighbours.
            float left = (part % 20) * 0.1f - 1.0f, top = 1.0f - (part / 20) * 0.1f;
            for (int v = 0; v < kPartVertices; ++v) {
                float along = (v / 2) / 19.0f;
                // Even vertices form the top edge and odd ones the bottom. The colour varies by
                // part, with the final OR keeping each channel at 64 or more.
                vertices[v] = {left + along * 0.12f,
                               top - (v % 2) * 0.11f - along * 0.02f,
                               0.3f + 0.4f * along,
                               0.3f * (v % 3),
                               1.0f,
                               -0.5f * (part % 5) * 0.25f,
                               0xFF000000u | (part * 0x050301u & 0xFFFFFFu) | 0x404040u,
                               along * 0.5f,
                               (v % 2) * 0.4f + part * 0.05f};
            }
            vertexBuffer->Unlock();
            device->CreateIndexBuffer(kPartTriangles * 3 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer,
                                      nullptr);
            indexBuffer->Lock(0, 0, &data, 0);
            uint16_t* indices = static_cast<uint16_t*>(data);
            // Triangle t uses vertices t, t + 1 and t + 2, modulo 40. Triangle 38 wraps to 38, 39,
            // 0, and triangles 40 to 59 repeat the first twenty; without the modulo they would
            // read past the vertices.
            for (int i = 0; i < kPartTriangles * 3; ++i)
                indices[i] = static_cast<uint16_t>((i / 3 + i % 3) % kPartVertices);
            indexBuffer->Unlock();
            // Both vectors grow together, so one part number selects a matching pair in DrawParts.
            vertexBuffers.push_back(vertexBuffer);
            indexBuffers.push_back(indexBuffer);
        }
    }

    static D3DMATRIX Identity() {
        D3DMATRIX m{};
        m._11 = m._22 = m._33 = m._44 = 1.0f;
        return m;
    }

    // Overwrites light 0 and the material, which persist on the device, so the latest call governs
    // all later lit draws.
    void SetLight(float diffuse, float ambient) {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Direction = {0.0f, -1.0f, -1.0f};
        light.Diffuse = {diffuse, diffuse, diffuse, diffuse};
        light.Ambient = {ambient, ambient, ambient, ambient};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL9 material{};
        material.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
        material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetMaterial(&material);
    }

    // Two dark translucent strips drawn from memory, as car shadows are.
    void DrawShadows() {
        // The blend factors are not set here: the shadows use those left by DrawDust, which must
        // therefore have run before.
        device->SetVertexDeclaration(stripDeclaration);
        device->SetTexture(0, dot);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (int shadow = 0; shadow < 2; ++shadow) {
            float x = -0.6f + shadow * 0.7f;
            // Corners go top left, top right, bottom left, bottom right, the zigzag a strip needs
            // for two triangles to fill the quad. The colour is black at about half alpha.
            StripVertex strip[4] = {{x, 0.1f, 0.25f, 0x80000000u, 0.0f, 0.0f},
                                    {x + 0.4f, 0.15f, 0.25f, 0x80000000u, 1.0f, 0.0f},
                                    {x, -0.2f, 0.25f, 0x80000000u, 0.0f, 1.0f},
                                    {x + 0.45f, -0.25f, 0.25f, 0x80000000u, 1.0f, 1.0f}};
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(StripVertex));
        }
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    IDirect3DDevice9* device;
    IDirect3DVertexDeclaration9 *meshDeclaration = nullptr, *pointDeclaration = nullptr,
                                *stripDeclaration = nullptr;
    IDirect3DTexture9 *checker = nullptr, *dot = nullptr;
    ID3DXSprite* sprite = nullptr;
    std::vector<IDirect3DVertexBuffer9*> vertexBuffers;
    std::vector<IDirect3DIndexBuffer9*> indexBuffers;
};

}  // namespace layer_scenes
