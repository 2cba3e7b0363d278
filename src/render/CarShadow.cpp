/*
 * Builds a car's shadow as a grid draped over the course and draws it as four triangle strips.
 * DrawCarShadow sets up the device, then ShadowStrip fills each strip from ShadowPoint, which
 * looks up the ground separately for every point.
 */
#include "render/CarShadow.h"

#include <cmath>
#include <numbers>

#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "device/VertexDeclarations.h"
#include "game/CarTable.h"

namespace {

// Two vertices per column must fill shadowStripVertices exactly: 2 x 9 = 18.
constexpr int columns = 9;

// The sheet's point at row r and column c, on the ground under it: rows lie (r - 2) x
// shadowWidth / 5 course units across the car, columns (c - 4) x shadowLength / 10 along it.
SegmentVertex ShadowPoint(double x, double z, double cosH, double sinH, const CarParams& car, int r, int c) {
    // Course units, scaled by 5 on return: width 2 at row 0 gives -0.8, or -4 in render units.
    const double across = (r - 2) * car.shadowWidth / 5;
    const double along = (c - 4) * car.shadowLength / 10;
    const double groundX = x + cosH * along - sinH * across;
    const double groundZ = z + sinH * along + cosH * across;
    double ground = 0, alongOut = 0, lateral = 0;
    int32_t segment = 0, previousPoint = 0;
    // Only the ground height is used; the other results are discarded.
    LocateOnCourse(groundX, groundZ, &ground, &alongOut, &lateral, &segment, &previousPoint);
    return {static_cast<float>(5 * groundX), static_cast<float>(ground + 0.1), static_cast<float>(5 * groundZ),
            0.0f, 0.0f, 0.0f, 0xFF000000, 0.0f, 0.0f};
}

}  // namespace

void ShadowStrip(double x, double z, double heading, const CarParams& car, int k,
                 SegmentVertex strip[shadowStripVertices]) {
    const double h = heading * std::numbers::pi / 180;
    const double cosH = std::cos(h), sinH = std::sin(h);
    for (int c = 0; c < columns; ++c) {
        strip[2 * c] = ShadowPoint(x, z, cosH, sinH, car, k, c);
        // Strip k + 1 computes this same row as its first, so neighbouring strips meet without a
        // gap.
        strip[2 * c + 1] = ShadowPoint(x, z, cosH, sinH, car, k + 1, c);
    }
}

void DrawCarShadow(double x, double z, double heading, int32_t car) {
    D3DXMATRIX identity;
    // A zero translation is the identity; the vertices are already in world space.
    D3DXMatrixTranslation(&identity, 0.0f, 0.0f, 0.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    D3DMATERIAL9 kept;
    device->GetMaterial(&kept);
    D3DMATERIAL9 black{};
    black.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
    black.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetMaterial(&black);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexDeclaration(meshVertexDecl);
    device->SetTexture(0, nullptr);
    for (int k = 0; k < 4; ++k) {
        SegmentVertex strip[shadowStripVertices];
        ShadowStrip(x, z, heading, carParams[car], k, strip);
        // 18 strip vertices make 16 triangles.
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, shadowStripVertices - 2, strip, sizeof(SegmentVertex));
    }
    device->SetMaterial(&kept);
}
