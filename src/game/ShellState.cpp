// The shell's values shared with the game core; all zero or null before start-up.
#include "game/ShellState.h"

HWND mainWindow;
uint32_t soundAvailable;
uint32_t resetFrameClock;
