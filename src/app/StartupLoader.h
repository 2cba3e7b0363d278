// The start-up loader: everything the game loads and sets before its first frame step.
#pragma once

#include "device/VertexDeclarations.h"  // the two declarations the loader makes
#include "platform/win32.h"

// The working directory when the start-up loader began; the data and music folders are
// entered from it.
extern char startDir[_MAX_DIR];

// Loads the first course, textures, models, sounds, best times, ghost and music and sets
// the initial state (the main menu). Returns 1, or 0 when the program must end; every
// failure shows its own message box first.
int InitGame();
