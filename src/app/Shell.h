// The application shell: entry point, window procedure, frame timer and frame step.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/ShellState.h"  // the window, the sound flag and the frame-clock request
#include "platform/win32.h"

extern HINSTANCE instanceHandle;
extern HANDLE singleInstanceMutex;
extern uint32_t frameTimerId;                    // 0 while no frame timer runs
extern std::atomic<uint32_t> frameRequestPending;  // 1 from the frame request's post until its frame step ends
extern uint32_t lastFrameTime;                   // the clock at the previous frame step; 0 before the first

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showFlag);
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The frame step, on each frame request: reads the controls once, runs one tick and the
// catch-up ticks, draws one frame and clears the request. Returns the number of ticks.
uint32_t RunFrameStep();

// The 17 ms periodic frame timer. StartFrameTimer returns 0 when the timer cannot be made.
int StartFrameTimer();
void FrameTimerCallback(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);
void StopFrameTimer();

// Releases what the start-up loader and the device set-up made.
void ReleaseGameResources();
