// Stand-in until the graphics device exists: set-up succeeds and creates nothing, so the
// device globals stay null.
#include "device/GraphicsDevice.h"

IDirect3D9* direct3D;
IDirect3DDevice9* device;
D3DPRESENT_PARAMETERS presentParams;
D3DVIEWPORT9 viewport;
D3DCAPS9 deviceCaps;
ID3DXSprite* sprite;
ID3DXFont* font;
HFONT gdiFont;

int InitDirect3DWindowed(HWND) { return 1; }
int InitDirect3DFullscreen(HWND, uint32_t, uint32_t, D3DFORMAT) { return 1; }
void ReleaseDirect3D() {}
