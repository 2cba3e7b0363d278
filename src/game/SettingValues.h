// The values of the settings file that the game core and the renderer read, with their
// built-in values; app/Settings.h reads them from VMQ.ini at start-up, and the settings
// screen changes the view range and the ghost switch until the game closes.
#pragma once

#include <cstdint>

extern int32_t treeCount;     // WOOD: trees on each side of each course-1 segment
extern int32_t viewRange;     // LEVEL: course segments drawn on each side of the player's
extern int32_t ghostEnabled;  // GHOST: 1 runs and shows the ghost car in time trials
