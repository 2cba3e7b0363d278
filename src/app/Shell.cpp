// Stand-in entry point until the shell is built.
#include "app/Shell.h"

HINSTANCE instanceHandle;
HANDLE singleInstanceMutex;
HWND mainWindow;
uint32_t soundAvailable;
uint32_t frameTimerId;
std::atomic<uint32_t> frameRequestPending;
uint32_t lastFrameTime;
uint32_t resetFrameClock;

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
