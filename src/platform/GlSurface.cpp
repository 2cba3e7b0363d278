/*
 * Opens a GL context on the game's window or on a hidden one, and keeps the picture in an
 * offscreen framebuffer of the device's own size. Drawing goes to whatever BindBackBuffer selects,
 * and Present blits the back buffer into the window and swaps. Open notes each thing it acquires
 * in the members, and the destructor undoes just those, so a half-finished Open is cleaned up in
 * the same way as a full one. The methods that issue GL calls make the context current first,
 * apart from RenderTarget's, which leave that to their caller.
 */
#include "platform/GlSurface.h"

#include <algorithm>

#include "platform/SdlWindow.h"

namespace {

void RequestCoreContext() {
    // SDL applies these to windows and contexts created afterwards, so they are set before either
    // is made. Version 3.3 is what shaders marked `#version 330 core` need.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<GlSurface> GlSurface::Create(HWND window, bool fullScreen, uint32_t width, uint32_t height) {
    std::unique_ptr<GlSurface> surface(new GlSurface());
    // On failure the unique_ptr destroys the surface, which releases whatever Open had got so far.
    if (!surface->Open(window, fullScreen, width, height)) return nullptr;
    return surface;
}

bool GlSurface::Open(HWND focusWindow, bool fullScreen, uint32_t requestedWidth, uint32_t requestedHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoStarted = true;
    RequestCoreContext();
    window = SdlWindowOf(focusWindow);
    if (window == nullptr) {
        int w = requestedWidth ? static_cast<int>(requestedWidth) : 640;
        int h = requestedHeight ? static_cast<int>(requestedHeight) : 480;
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) return false;
        ownsWindow = true;
    } else if (fullScreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) return false;
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);

    // If either size is missing, both come from the window. A request of 800 x 0 without a game
    // window makes a hidden window of 800 x 480 and takes its size. At least 1 is kept, since
    // FitWithAspect divides by both.
    if (requestedWidth == 0 || requestedHeight == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        requestedWidth = static_cast<uint32_t>(std::max(w, 1));
        requestedHeight = static_cast<uint32_t>(std::max(h, 1));
    }
    width = requestedWidth;
    height = requestedHeight;

    return backBuffer.Make(width, height);
}

GlSurface::~GlSurface() {
    if (context != nullptr) {
        // The framebuffer can be deleted only while its context is current, so it goes first, then
        // the context, then the window and the video subsystem.
        MakeCurrent();
        backBuffer.Delete();
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (ownsWindow) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlSurface::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlSurface::BindBackBuffer() {
    MakeCurrent();
    // A nonzero name in `aside` is what marks drawing aside as switched on.
    glBindFramebuffer(GL_FRAMEBUFFER, aside.framebuffer != 0 ? aside.framebuffer : backBuffer.framebuffer);
}

void GlSurface::DrawAside(bool on) {
    MakeCurrent();
    if (on) aside.Make(1, 1);
    else aside.Delete();
    // Make leaves its new framebuffer bound, and deleting a bound one falls back to the window's,
    // so the right target is bound again in both cases.
    BindBackBuffer();
}

// The back buffer's colour and depth formats, so that the software renderer compiles for the
// one what it would for the other.
bool GlSurface::RenderTarget::Make(uint32_t width, uint32_t height) {
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // On failure the objects remain until Delete. On success the new framebuffer stays bound.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlSurface::RenderTarget::Delete() {
    // GL ignores the name 0, so Delete may be called on a target that was not made.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    *this = {};
}

ShownArea FitWithAspect(int windowWidth, int windowHeight, uint32_t width, uint32_t height) {
    // The tighter side decides: 640 x 480 in a window of 1920 x 1080 gives min(3, 2.25) = 2.25, so
    // 1440 x 1080 is shown with 240 pixels free on the left and right.
    double scale = std::min(static_cast<double>(windowWidth) / width, static_cast<double>(windowHeight) / height);
    int shownWidth = static_cast<int>(width * scale);
    int shownHeight = static_cast<int>(height * scale);
    return {(windowWidth - shownWidth) / 2, (windowHeight - shownHeight) / 2, shownWidth, shownHeight};
}

// Shows the back buffer in the window, scaled as large as fits with its aspect kept and
// centred on black.
void GlSurface::Present() {
    MakeCurrent();
    int windowWidth = 0, windowHeight = 0;
    // The size in pixels, which on a high-density display can be larger than the window size SDL
    // reports.
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    ShownArea shown = FitWithAspect(windowWidth, windowHeight, width, height);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip both the clear and the blit, and the colour mask would limit the
    // clear. Neither is put back afterwards, so later drawing has to set its own.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The black bars, when the picture does not fill the window.
    if (shown.width != windowWidth || shown.height != windowHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // At equal size each pixel is copied as it is; smoothing is used only when the picture is
    // scaled.
    bool sameSize = shown.width == static_cast<int>(width) && shown.height == static_cast<int>(height);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), shown.left, shown.bottom,
                      shown.left + shown.width, shown.bottom + shown.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer.framebuffer);
}

std::vector<uint8_t> GlSurface::ReadBackBuffer() {
    BindBackBuffer();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // GL rows run bottom-up; the picture's first row is the top one.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        // With a height of 3, picture row 0 is read from GL row 2. Alpha is dropped on the way.
        const uint8_t* source = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        uint8_t* target = &rgb[static_cast<size_t>(y) * width * 3];
        for (uint32_t x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 4 + 0];
            target[x * 3 + 1] = source[x * 4 + 1];
            target[x * 3 + 2] = source[x * 4 + 2];
        }
    }
    return rgb;
}
