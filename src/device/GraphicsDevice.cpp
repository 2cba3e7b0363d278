// Stand-in until the graphics device exists: set-up succeeds and creates nothing.
#include "device/GraphicsDevice.h"

int InitDirect3DWindowed(HWND) { return 1; }
int InitDirect3DFullscreen(HWND, uint32_t, uint32_t, D3DFORMAT) { return 1; }
void ReleaseDirect3D() {}
