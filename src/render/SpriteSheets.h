// The sprites of the 2D pass: the lit and dim colours and the one way every sprite is drawn,
// from whole textures or from the cells of the sheets (device/SheetCells.h).
#pragma once

#include <cstdint>

#include "device/SheetCells.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

// Colours multiply the texels: white shows a cell as it is; dim items are translucent and
// blue-tinted.
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kDim = 0x696969FF;     // alpha, red and green 255 - 150, blue 255
constexpr D3DCOLOR kMapDim = 0x646464FF;  // course-map pictures not chosen

// Lit when the item's condition holds, else dim.
inline D3DCOLOR LitWhen(bool condition) { return condition ? kWhite : kDim; }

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
