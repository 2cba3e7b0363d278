// Inside the platform layer: which DirectInput key code each SDL scancode reports.
#pragma once

#include <SDL.h>

#include <cstdint>

// The DirectInput code of a scancode; 0 for keys that have none.
uint8_t DirectInputKeyOf(SDL_Scancode scancode);
