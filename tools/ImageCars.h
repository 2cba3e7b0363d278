// The textures of the car models: the body atlas (one region per group of faces), the wheel
// (tread and rim) and the lamps (headlamp and tail lamp).
#pragma once

#include "Image.h"

// A part of a texture in texture coordinates (0..1, v down).
struct AtlasRegion {
    float u0, v0, u1, v1;
};

// Body atlas regions. The side region runs from the car's front (u 0) to its rear (u 1) and
// from the body's top (v 0) to its bottom; the top region from the left side (u 0) across and
// from the front (v 0) back; front and rear regions as seen from before and behind the car.
constexpr AtlasRegion kSideRegion{0, 0, 1, 0.375f};
constexpr AtlasRegion kTopRegion{0, 0.375f, 0.5f, 0.875f};
constexpr AtlasRegion kFrontRegion{0.5f, 0.375f, 1, 0.625f};
constexpr AtlasRegion kRearRegion{0.5f, 0.625f, 1, 0.875f};
constexpr AtlasRegion kGlassRegion{0, 0.875f, 0.5f, 1};
constexpr AtlasRegion kTrimRegion{0.5f, 0.875f, 1, 1};

// Wheel texture: tread on the left half (v along the tread once round), rim on the right half.
constexpr AtlasRegion kTreadRegion{0, 0, 0.5f, 1};
constexpr AtlasRegion kRimRegion{0.5f, 0, 1, 1};

// Lamp texture: headlamp lens on the left half, tail lamp on the right half.
constexpr AtlasRegion kHeadlampRegion{0, 0, 0.5f, 1};
constexpr AtlasRegion kTailLampRegion{0.5f, 0, 1, 1};

// Texture coordinates of the point (s, t) (0..1 each) of a region, kept two texels inside it.
void RegionPoint(const AtlasRegion& region, float s, float t, int textureSize, float& u, float& v);

enum class Livery { TwinStripes, SideBand, TwoTone };

struct CarPaint {
    Color body, stripe, trim;
    Livery livery;
    int number;
    float frontWheelU, rearWheelU;  // where the axles lie along the side region
};

bool MakeCarBodyTexture(const CarPaint& paint, Image& out);  // 256 x 256
Image MakeCarWheelTexture(Color rim);                        // 128 x 64
Image MakeCarLampTexture();                                  // 64 x 32
