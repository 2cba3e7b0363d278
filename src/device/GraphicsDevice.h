// The graphics device: set-up for the game window, windowed or full screen, and release.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The back-buffer format; its values are listed with the device interfaces (platform/d3d9.h).
enum D3DFORMAT : uint32_t;

// Each shows its own message box on a failure and returns 0; 1 when every step succeeded.
int InitDirect3DWindowed(HWND window);
int InitDirect3DFullscreen(HWND window, uint32_t width, uint32_t height, D3DFORMAT format);

void ReleaseDirect3D();
