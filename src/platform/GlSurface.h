// The OpenGL side of a Direct3D device: the GL context on the game's SDL window (or on a
// hidden window of its own), and the back buffer, an offscreen framebuffer with a 24-bit
// depth and 8-bit stencil buffer that Present shows scaled into the window, aspect kept.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "platform/win32.h"

struct SDL_Window;

// Where a picture of width x height is shown in a window: as large as fits with its aspect
// kept, centred; GL's window coordinates, measured from the bottom-left corner.
struct ShownArea {
    int left, bottom, width, height;
};
ShownArea FitWithAspect(int windowWidth, int windowHeight, uint32_t width, uint32_t height);

class GlSurface {
public:
    // Width and height 0 take the window's client size. Null when no context can be made.
    static std::unique_ptr<GlSurface> Create(HWND window, bool fullScreen, uint32_t width, uint32_t height);
    ~GlSurface();

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    void MakeCurrent();
    // Binds the back buffer, or the target of one pixel that is drawn into instead while
    // DrawAside is on.
    void BindBackBuffer();
    void DrawAside(bool on);
    void Present();
    // The back buffer as RGB bytes, top row first.
    std::vector<uint8_t> ReadBackBuffer();

private:
    GlSurface() = default;
    bool Open(HWND focusWindow, bool fullScreen, uint32_t requestedWidth, uint32_t requestedHeight);

    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    bool videoStarted = false;
    void* context = nullptr;
    uint32_t width = 0, height = 0;
    struct RenderTarget {
        GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
        bool Make(uint32_t width, uint32_t height);
        void Delete();
    } backBuffer, aside;
};

// The GL context as the device's resources see it: resources made on a device free their GL
// objects only while its context lives; after the device is gone only their memory is freed.
// The device may also hold draws back to send them as one; a resource about to change has
// them drawn first.
struct GlContextLink {
    GlSurface* surface = nullptr;
    std::function<void()> drawHeldBack;
    bool Activate() {
        if (surface == nullptr) return false;
        surface->MakeCurrent();
        return true;
    }
    void DrawHeldBack() {
        if (drawHeldBack) drawHeldBack();
    }
};
