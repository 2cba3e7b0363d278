// The sprites of the 2D pass: the cells of the glyph atlas and the HUD sheet, the lit and dim
// colours, and the one way every sprite is drawn.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

// Colours multiply the texels: white shows a cell as it is; dim items are translucent and
// blue-tinted.
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kDim = 0x696969FF;     // alpha, red and green 255 - 150, blue 255
constexpr D3DCOLOR kMapDim = 0x646464FF;  // course-map pictures not chosen

// Lit when the item's condition holds, else dim.
inline D3DCOLOR LitWhen(bool condition) { return condition ? kWhite : kDim; }

// Glyph atlas cells, in texture pixels (left, top, right, bottom). Some overlap on the sheet:
// the date separator is the end of the lap label's row, the save question begins with the
// replay word.
inline RECT DigitCell(int32_t digit) { return {25 * digit, 0, 25 * digit + 25, 25}; }
constexpr RECT kLapLabel = {0, 25, 125, 50};
constexpr RECT kDateSeparator = {100, 25, 125, 50};
constexpr RECT kClockSeparator = {125, 25, 150, 50};
constexpr RECT kPlaceSuffix = {150, 25, 175, 50};
constexpr RECT kReplayWord = {0, 50, 100, 75};
constexpr RECT kSaveQuestion = {0, 50, 175, 75};
constexpr RECT kYesCell = {0, 75, 50, 100};
constexpr RECT kNoCell = {50, 75, 125, 100};
constexpr RECT kSettingsWord = {0, 100, 125, 125};
constexpr RECT kVersusWord = {0, 125, 150, 150};
constexpr RECT kTimeTrialWord = {0, 150, 200, 175};
constexpr RECT kResumeCell = {0, 175, 50, 200};
constexpr RECT kRestartCell = {50, 175, 175, 200};
constexpr RECT kQuitCell = {175, 175, 250, 200};
constexpr RECT kGhostLabel = {0, 200, 150, 225};
constexpr RECT kViewLabel = {0, 225, 125, 250};
constexpr RECT kStrengthLabel = {125, 225, 200, 250};

// HUD sheet cells: gears 0..3 down the first column, gear 4 at the top of the second.
inline RECT GearCell(int32_t gear) {
    const int32_t left = 32 * (gear / 4), top = 32 * (gear % 4);
    return {left, top, left + 32, top + 32};
}
constexpr RECT kStartSign1 = {64, 0, 128, 32};
constexpr RECT kStartSign2 = {64, 32, 128, 64};
constexpr RECT kMapDot = {112, 16, 115, 19};

// One sprite on the 640 x 480 layout: the cell (null for the whole texture) scaled, turned by
// rotation radians about centre, its top-left corner moved to (x, y), tinted by colour.
// A texture that failed to load draws nothing.
void DrawSprite(IDirect3DTexture9* texture, const RECT* cell, const D3DXVECTOR2* scaling,
                const D3DXVECTOR2* centre, float rotation, float x, float y, D3DCOLOR colour);

// A cell of a texture, or a whole texture, at (x, y) without scaling or rotation.
void DrawCell(IDirect3DTexture9* texture, const RECT& cell, float x, float y, D3DCOLOR colour = kWhite);
void DrawWhole(IDirect3DTexture9* texture, float x, float y, D3DCOLOR colour = kWhite);

// A cell of the glyph atlas / of the HUD sheet at (x, y).
void DrawGlyph(const RECT& cell, float x, float y, D3DCOLOR colour = kWhite);
void DrawHudCell(const RECT& cell, float x, float y);
