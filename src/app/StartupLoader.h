// The start-up loader: everything the game loads and sets before its first frame step.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/win32.h"

constexpr int32_t kGameTextureCount = 17;

// The working directory when the start-up loader began; the data and music folders are
// entered from it.
extern char startDir[_MAX_DIR];

// Texture0..16 of the data folder, with fixed roles: 0 course-1 trees, 1 road (and course-3
// hillside), 2 verge, 3 course-1 wall, 4 kerb (courses 1, 2), 5 kerb (course 3), 6 gate
// posts, 7 start banner, 8 tachometer, 9 speedometer, 10 needle, 11 HUD sheet, 12 glyph
// sheet, 13 sand particle, 14 transmission selector, 15 title, 16 course-2 bank. A slot
// whose file failed to load stays null.
extern IDirect3DTexture9* gameTextures[kGameTextureCount];
// The slots tried (17 after start-up, loaded or not); shutdown releases the slots below it.
extern int32_t textureCount;
// The map picture of each course, indexed by course number 1..3 (entry 0 unused).
extern IDirect3DTexture9* courseMapTextures[4];

// Declaration 1: the segment vertex (position, normal, colour, texture coordinates).
extern IDirect3DVertexDeclaration9* meshVertexDecl;
// Declaration 2: the particle vertex (position, colour).
extern IDirect3DVertexDeclaration9* particleVertexDecl;

// Loads the first course, textures, models, sounds, best times, ghost and music and sets
// the initial state (the main menu). Returns 1, or 0 when the program must end; every
// failure shows its own message box first.
int InitGame();
