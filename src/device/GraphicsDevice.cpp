// The graphics device: the Direct3D object and device for the game window, windowed or full
// screen, with a 24-bit depth and 8-bit stencil buffer; the viewport and the Z test; the
// sprite that draws every 2D element and a font object; and their release.
#include "device/GraphicsDevice.h"

#include "platform/d3d9.h"
#include "platform/d3dx9.h"

IDirect3D9* direct3D;
IDirect3DDevice9* device;
D3DPRESENT_PARAMETERS presentParams;
D3DVIEWPORT9 viewport;
D3DCAPS9 deviceCaps;
ID3DXSprite* sprite;
ID3DXFont* font;
HFONT gdiFont;

namespace {

// What differs between the windowed and the full-screen set-up.
struct SetUpVariant {
    bool windowed;
    const char* formatCheckFailed;
    const char* depthStencilMatchFailed;
    const char* spriteFailed;
    const char* fontObjectFailed;
    int fontHeight;
    int fontWeight;
    const char* fontFace;  // Shift-JIS bytes
};

const SetUpVariant kWindowed = {true,
                                "Cannot use this device",
                                "Cannot use depth & stencilbuffer",
                                "Cannot create sprite object",
                                "Cannot create font object",
                                16,
                                FW_NORMAL,
                                "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"};

const SetUpVariant kFullScreen = {false,
                                  "Cannot use stencilbuffer",
                                  "Cannot use stencilbuffer",
                                  "Cannot use sprite",
                                  "Cannot use font",
                                  18,
                                  FW_EXTRABOLD,
                                  "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9"};

int Fail(HWND window, const char* text) {
    MessageBoxA(window, text, "Error", MB_OK);
    return 0;
}

// D24S8 with the back-buffer format on the hardware device, else on the reference device;
// the text of the failed reference check, or null when set-up may go on.
const char* CheckDepthStencil(D3DFORMAT format, const SetUpVariant& variant) {
    if (SUCCEEDED(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                              D3DFMT_D24S8)) &&
        SUCCEEDED(direct3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, format, format, D3DFMT_D24S8)))
        return nullptr;
    if (FAILED(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_REF, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                           D3DFMT_D24S8)))
        return variant.formatCheckFailed;
    if (FAILED(direct3D->CheckDepthStencilMatch(0, D3DDEVTYPE_REF, format, format, D3DFMT_D24S8)))
        return variant.depthStencilMatchFailed;
    return nullptr;
}

// Hardware vertex processing, then software, then the reference device; the type that was
// created, or 0 when none could be.
D3DDEVTYPE CreateTheDevice(HWND window) {
    struct Attempt {
        D3DDEVTYPE type;
        DWORD behaviour;
    };
    const Attempt attempts[] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
    for (const Attempt& attempt : attempts)
        if (SUCCEEDED(direct3D->CreateDevice(0, attempt.type, window, attempt.behaviour, &presentParams, &device)))
            return attempt.type;
    return static_cast<D3DDEVTYPE>(0);
}

int SetUp(HWND window, const SetUpVariant& variant, D3DFORMAT fullScreenFormat, uint32_t width, uint32_t height) {
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3D == nullptr) return Fail(window, "Cannot create Direct3D9 object");

    D3DFORMAT backBufferFormat = fullScreenFormat;
    if (variant.windowed) {
        D3DDISPLAYMODE desktop;
        if (FAILED(direct3D->GetAdapterDisplayMode(0, &desktop))) return Fail(window, "Cannot get displaymode");
        backBufferFormat = desktop.Format;
    }

    presentParams = D3DPRESENT_PARAMETERS{};
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.Windowed = variant.windowed ? TRUE : FALSE;
    presentParams.BackBufferFormat = backBufferFormat;
    if (!variant.windowed) {
        presentParams.BackBufferWidth = width;
        presentParams.BackBufferHeight = height;
    }

    if (const char* failure = CheckDepthStencil(backBufferFormat, variant)) return Fail(window, failure);
    presentParams.EnableAutoDepthStencil = TRUE;
    presentParams.AutoDepthStencilFormat = D3DFMT_D24S8;

    D3DDEVTYPE created = CreateTheDevice(window);
    if (created == 0) return Fail(window, "Cannot create D3DDevice");
    direct3D->GetDeviceCaps(0, created, &deviceCaps);

    viewport = {0, 0, presentParams.BackBufferWidth, presentParams.BackBufferHeight, 0.0f, 1.0f};
    if (FAILED(device->SetViewport(&viewport))) return Fail(window, "Cannot set viewport");

    // Only the windowed set-up tests the Z enable; the start-up loader sets it again.
    HRESULT zEnabled = device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    if (variant.windowed && FAILED(zEnabled)) return Fail(window, "Cannot set Zbuffer");

    if (FAILED(D3DXCreateSprite(device, &sprite))) return Fail(window, variant.spriteFailed);

    gdiFont = CreateFontA(variant.fontHeight, 0, 0, 0, variant.fontWeight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          variant.fontFace);
    // The full-screen set-up does not test the handle: a null one fails the next step.
    if (variant.windowed && gdiFont == nullptr) return Fail(window, "Cannot create font");
    if (FAILED(D3DXCreateFont(device, gdiFont, &font))) return Fail(window, variant.fontObjectFailed);
    return 1;
}

template <class Object>
void ReleaseAndClear(Object*& object) {
    if (object == nullptr) return;
    object->Release();
    object = nullptr;
}

}  // namespace

int InitDirect3DWindowed(HWND window) { return SetUp(window, kWindowed, D3DFMT_UNKNOWN, 0, 0); }

int InitDirect3DFullscreen(HWND window, uint32_t width, uint32_t height, D3DFORMAT format) {
    return SetUp(window, kFullScreen, format, width, height);
}

void ReleaseDirect3D() {
    DeleteObject(gdiFont);
    gdiFont = nullptr;
    ReleaseAndClear(font);
    ReleaseAndClear(sprite);
    ReleaseAndClear(device);
    ReleaseAndClear(direct3D);
}
