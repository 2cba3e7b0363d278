// Flat-coloured, unlit quads and triangles in clip space for the device's pixel tests.
#pragma once

#include "DeviceFixture.h"

struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};

class ColorDrawingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetVertexDeclaration(Declare({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              D3DDECL_END()}));
        ClearTo(0xFF000000);
    }

    // The whole screen at depth z.
    void DrawQuad(D3DCOLOR color, float z = 0.5f) {
        ColorVertex quad[4] = {{-1, 1, z, color}, {1, 1, z, color}, {-1, -1, z, color}, {1, -1, z, color}};
        ASSERT_GE(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex)), 0);
    }
};
