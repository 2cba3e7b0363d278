// The graphics device: the Direct3D object and device for the game window, windowed or
// full screen, the sprite that draws every 2D element, and their release at shutdown.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

// All zero or null before set-up.
extern IDirect3D9* direct3D;
extern IDirect3DDevice9* device;
extern D3DPRESENT_PARAMETERS presentParams;
extern D3DVIEWPORT9 viewport;
extern D3DCAPS9 deviceCaps;
extern ID3DXSprite* sprite;
extern ID3DXFont* font;
extern HFONT gdiFont;

// Each shows its own message box on a failure and returns 0; 1 when every step succeeded.
int InitDirect3DWindowed(HWND window);
int InitDirect3DFullscreen(HWND window, uint32_t width, uint32_t height, D3DFORMAT format);

void ReleaseDirect3D();
