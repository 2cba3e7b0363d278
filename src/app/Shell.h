// The application shell: entry point, window procedure, frame timer and frame step.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32.h"

extern HINSTANCE instanceHandle;
extern HANDLE singleInstanceMutex;
extern HWND mainWindow;
extern uint32_t soundAvailable;
extern uint32_t frameTimerId;
extern std::atomic<uint32_t> frameRequestPending;
extern uint32_t lastFrameTime;
extern uint32_t resetFrameClock;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showFlag);
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void StartFrameTimer();
void StopFrameTimer();
void ReleaseGameResources();
