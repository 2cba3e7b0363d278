// Inside the platform layer only: the SDL window behind a window handle, and the window
// procedure that messages to it go to. The graphics device makes its OpenGL context on the
// SDL window.
#pragma once

#include <SDL.h>

#include "platform/win32.h"

// The SDL window of a live window made by CreateWindowExA; null for any other handle.
SDL_Window* SdlWindowOf(HWND window);

// The window procedure of a live window; null for any other handle.
WNDPROC WindowProcOf(HWND window);

// The live window whose SDL window has this id; null when there is none.
HWND WindowOfSdlId(Uint32 sdlWindowId);

// The oldest live window; null when there is none.
HWND FirstWindow();

// Takes the news of a window event: a window's focus follows what SDL reports of it.
void FollowWindowFocus(const SDL_WindowEvent& event);

// False from SDL's report that the window lost the focus until its report that the window
// gained it again. A window SDL never reports on (as under a video driver without a desktop)
// counts as focused, and so does a handle that names no window.
bool WindowHasFocus(HWND window);

// Starts SDL's event handling once, so that messages can be posted and read.
void EnsureSdlEvents();
