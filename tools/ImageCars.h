// The textures of the car models: the body atlas (one region per group of faces), the wheel
// (tread and rim) and the lamps (headlamp lens and tail lamp).
#pragma once

#include "Image.h"

// A part of a texture in texture coordinates (0..1, v down).
struct AtlasRegion {
    float u0, v0, u1, v1;
};

// Body atlas regions of the 512 x 512 body texture. Each side has a region of its own, seen
// from beside the car: the left side's from the nose (u 0) to the tail (u 1), the right side's
// from the tail (u 0) to the nose (u 1), both from the body's top (v 0) to its bottom. The top
// region runs from the left side (u 0) across and from the nose (v 0) back; front and rear as
// seen from before and behind the car.
constexpr int kBodyTextureSize = 512;
constexpr AtlasRegion kLeftSideRegion{0, 0, 1, 0.1875f};
constexpr AtlasRegion kRightSideRegion{0, 0.1875f, 1, 0.375f};
constexpr AtlasRegion kTopRegion{0, 0.375f, 0.375f, 1};
constexpr AtlasRegion kFrontRegion{0.375f, 0.375f, 0.875f, 0.5625f};
constexpr AtlasRegion kRearRegion{0.375f, 0.5625f, 0.875f, 0.75f};
constexpr AtlasRegion kGlassRegion{0.375f, 0.75f, 1, 1};
constexpr AtlasRegion kTrimRegion{0.875f, 0.375f, 1, 0.75f};

// Wheel texture: tread on the left half (v along the tread once round), rim on the right half.
constexpr AtlasRegion kTreadRegion{0, 0, 0.5f, 1};
constexpr AtlasRegion kRimRegion{0.5f, 0, 1, 1};

// Lamp texture: headlamp lens on the left half, tail lamp on the right half. The lamp model is
// drawn brighter while the car brakes; the headlamp is a bright lens edge to edge, so that only
// the tail lamp shows the change.
constexpr AtlasRegion kHeadlampRegion{0, 0, 0.5f, 1};
constexpr AtlasRegion kTailLampRegion{0.5f, 0, 1, 1};

// Texture coordinates of the point (s, t) (0..1 each) of a region, kept two texels inside it.
void RegionPoint(const AtlasRegion& region, float s, float t, int textureSize, float& u, float& v);

enum class Livery { TwinStripes, SideBand, TwoTone };

struct CarPaint {
    Color body, stripe, trim;
    Livery livery;
    int number;
    float frontWheelS, rearWheelS;  // where the axles lie along the body, 0 at the nose, 1 at the tail
    // The side's size in model units (nose to tail, top to bottom), so that round things are
    // painted round on the model.
    float sideLength, sideHeight;
};

bool MakeCarBodyTexture(const CarPaint& paint, Image& out);  // 512 x 512
Image MakeCarWheelTexture(Color rim, int spokes);            // 128 x 64
Image MakeCarLampTexture();                                  // 64 x 32
