// Window classes and windows on SDL. A window is an SDL window with an OpenGL-capable
// surface; WS_POPUP makes it a desktop full-screen window (the device scales the 640 x 480
// picture into it). The class's icon, cursor and background brush have no effect here.
#include <map>
#include <string>

#include "platform/SdlWindow.h"
#include "platform/TestHooks.h"

namespace {

struct WindowRecord {
    SDL_Window* sdl;
    WNDPROC proc;
    bool focused = true;
};

std::map<std::string, WNDPROC> windowClasses;
std::map<uintptr_t, WindowRecord> windows;
uintptr_t lastWindowId = 0;
int cursorCount = 0;

const WindowRecord* Find(HWND window) {
    auto found = windows.find(reinterpret_cast<uintptr_t>(window));
    return found != windows.end() ? &found->second : nullptr;
}

// The surface the graphics device asks for: OpenGL 3.3 core, 24-bit depth, 8-bit stencil.
void RequestGlSurface() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// An event of the window as SDL's video driver sends it.
void PushWindowEvent(HWND window, SDL_WindowEventID kind) {
    const WindowRecord* record = Find(window);
    if (record == nullptr) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(record->sdl);
    SDL_PushEvent(&event);
}

}  // namespace

void EnsureSdlEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) return;
    // SDL's quit event then comes only from an interrupt or termination signal, which the
    // message queue turns into a close request; closing a window is its own WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

SDL_Window* SdlWindowOf(HWND window) {
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->sdl : nullptr;
}

WNDPROC WindowProcOf(HWND window) {
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->proc : nullptr;
}

HWND WindowOfSdlId(Uint32 sdlWindowId) {
    for (const auto& [id, record] : windows)
        if (SDL_GetWindowID(record.sdl) == sdlWindowId) return reinterpret_cast<HWND>(id);
    return nullptr;
}

void FollowWindowFocus(const SDL_WindowEvent& event) {
    if (event.event != SDL_WINDOWEVENT_FOCUS_GAINED && event.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
    auto found = windows.find(reinterpret_cast<uintptr_t>(WindowOfSdlId(event.windowID)));
    if (found != windows.end()) found->second.focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
}

bool WindowHasFocus(HWND window) {
    const WindowRecord* record = Find(window);
    return record == nullptr || record->focused;
}

HWND FirstWindow() { return windows.empty() ? nullptr : reinterpret_cast<HWND>(windows.begin()->first); }

int LiveWindowCount() { return static_cast<int>(windows.size()); }

WORD RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr) return 0;
    windowClasses[windowClass->lpszClassName] = windowClass->lpfnWndProc;
    return static_cast<WORD>(windowClasses.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, void*, HINSTANCE, LPVOID) {
    auto windowClass = windowClasses.find(className != nullptr ? className : "");
    if (windowClass == windowClasses.end()) return nullptr;
    EnsureSdlEvents();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    RequestGlSurface();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (style & WS_VISIBLE) flags |= SDL_WINDOW_SHOWN; else flags |= SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    SDL_Window* sdl = SDL_CreateWindow(windowName != nullptr ? windowName : "", x, y, width, height, flags);
    if (sdl == nullptr) return nullptr;
    windows[++lastWindowId] = WindowRecord{sdl, windowClass->second};
    return reinterpret_cast<HWND>(lastWindowId);
}

BOOL DestroyWindow(HWND window) {
    const WindowRecord* record = Find(window);
    if (record == nullptr) return FALSE;
    // The procedure sees WM_DESTROY while the window still exists, as on Windows.
    record->proc(window, WM_DESTROY, 0, 0);
    record = Find(window);
    if (record == nullptr) return TRUE;
    SDL_DestroyWindow(record->sdl);
    windows.erase(reinterpret_cast<uintptr_t>(window));
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

int ShowCursor(BOOL show) {
    cursorCount += show ? 1 : -1;
    SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount;
}


void ClickCloseBox(HWND window) { PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE); }

void ReportWindowFocus(HWND window, bool gained) {
    PushWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

// The program carries no resources: there is no icon to load, and the arrow cursor and
// the black background are what an SDL window has anyway.
HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }
HBRUSH GetStockObject(int) { return nullptr; }
