// The sand particles thrown up by the wheels: a fixed pool of 240 point sprites, each
// living at most 30 frames, fading out and growing while it lives. Aged by frames drawn,
// not by ticks; the pool is never cleared.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"

constexpr int32_t sandParticleCapacity = 240;
constexpr int32_t sandParticleLongestLife = 30;

// One particle: its position and its base size, render units.
struct SandParticle {
    float x, y, z, size;
};

// The vertex of one particle, stream 0: position, then ARGB colour.
struct ParticleVertex {
    float x, y, z;
    D3DCOLOR color;
};
static_assert(sizeof(ParticleVertex) == 16);

// Lives in zero-initialised static storage: every slot free and the pool disabled.
class SandParticles {
public:
    void SetEnabled(int on);
    // Puts a particle at (x, y, z) with a life of `frames` (kept within 0..30) into the
    // first free slot; dropped when every slot is taken. Nothing while disabled.
    void Emit(float x, float y, float z, int frames);
    // Ages every live particle by one frame and draws it sized by its distance from the
    // camera eye. 0 while disabled (nothing ages), else 1.
    int Draw();

    SandParticle particles[sandParticleCapacity];
    int32_t life[sandParticleCapacity];  // frames still to be drawn; 0 is a free slot
    uint32_t enabled;
};

extern SandParticles sandParticles;

// A particle's alpha in a frame where `life` frames remain after it.
uint32_t ParticleAlpha(int32_t life);
// A sprite's size in pixels: the base size over the distance from the eye, times 50, kept
// within 1 and the smaller of 512 and the device's largest point size.
float ParticlePixelSize(float size, float distance, float largestPointSize);
