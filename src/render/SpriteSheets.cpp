// Every sprite of the 2D pass goes through DrawSprite, so a texture that failed to load at
// start-up (the game runs on after its message) is skipped in one place.
#include "render/SpriteSheets.h"

#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"

void DrawSprite(IDirect3DTexture9* texture, const RECT* cell, const D3DXVECTOR2* scaling,
                const D3DXVECTOR2* centre, float rotation, float x, float y, D3DCOLOR colour) {
    if (texture == nullptr) return;
    const D3DXVECTOR2 translation(x, y);
    sprite->Draw(texture, cell, scaling, centre, rotation, &translation, colour);
}

void DrawCell(IDirect3DTexture9* texture, const RECT& cell, float x, float y, D3DCOLOR colour) {
    DrawSprite(texture, &cell, nullptr, nullptr, 0.0f, x, y, colour);
}

void DrawWhole(IDirect3DTexture9* texture, float x, float y, D3DCOLOR colour) {
    DrawSprite(texture, nullptr, nullptr, nullptr, 0.0f, x, y, colour);
}

void DrawGlyph(const RECT& cell, float x, float y, D3DCOLOR colour) {
    DrawCell(gameTextures[kGlyphAtlasTexture], cell, x, y, colour);
}

void DrawHudCell(const RECT& cell, float x, float y) { DrawCell(gameTextures[kHudSheetTexture], cell, x, y); }
