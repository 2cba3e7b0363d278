// The settings file VMQ.ini beside the executable, read once at start-up and never written.
// Its keys set the control keys and buttons (game/Controls.h), the values of
// game/SettingValues.h, the sand particles and the window mode.
#pragma once

#include <cstdint>

#include "game/SettingValues.h"

// Reads every setting from VMQ.ini in the executable's folder and returns the SCREEN value
// (1 full screen, anything else windowed). When the executable's path is not known nothing
// is read, every setting keeps its built-in value, and the result is 0 (windowed).
uint32_t ReadSettings();

// The nineteen reads from the given file, in order; returns the SCREEN value.
uint32_t ReadSettingsFile(const char* path);
