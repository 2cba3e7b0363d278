// The application shell's values that the game core and the renderer read or set: the
// main window, the sound flag and the frame-clock request. The shell (app/Shell.h) sets
// the window and the sound flag at start-up and honours the request in its frame step.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern HWND mainWindow;           // owner of the game's message boxes
extern uint32_t soundAvailable;   // 1: every sound call may be made
extern uint32_t resetFrameClock;  // 1: the next frame step restarts the frame clock
