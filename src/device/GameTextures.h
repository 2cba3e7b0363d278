// The game textures and the course maps: the slot of each texture's role, the handles the
// start-up loader fills and the renderer draws with, and their release. The content
// generator writes Texture<slot>.dds by the same slots.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"

// The role of each game texture, by its slot (Texture0.dds .. Texture16.dds).
enum GameTextureSlot : uint32_t {
    kTreeTexture = 0,          // course-1 trees
    kRoadTexture = 1,          // road surface of every course
    kHillsideTexture = 1,      // course-3 hillside: the road's texture
    kVergeTexture = 2,         // verge (courses 1 and 2)
    kWallTexture = 3,          // course-1 wall
    kKerbTexture = 4,          // kerb (courses 1 and 2)
    kCourse3KerbTexture = 5,   // kerb (course 3)
    kGatePostTexture = 6,      // start-gate posts
    kBannerTexture = 7,        // start banner
    kTachometerTexture = 8,    // tachometer dial
    kSpeedometerTexture = 9,   // speedometer dial
    kNeedleTexture = 10,       // needle of both dials
    kHudSheetTexture = 11,     // gear digits, start signs, map dot
    kGlyphAtlasTexture = 12,   // digits and every menu and HUD word
    kParticleTexture = 13,     // sand particle
    kSelectorTexture = 14,     // transmission selector
    kTitleTexture = 15,        // title
    kBankTexture = 16,         // course-2 bank
};
constexpr int32_t kGameTextureCount = kBankTexture + 1;

// A slot whose file failed to load stays null.
extern IDirect3DTexture9* gameTextures[kGameTextureCount];
// The slots tried (17 after start-up, loaded or not); the release frees the slots below it.
extern int32_t textureCount;
// The map picture of each course, indexed by course number 1..3 (entry 0 unused).
extern IDirect3DTexture9* courseMapTextures[4];

// Releases every loaded game texture and course map and leaves its handle null.
void ReleaseGameTextures();
