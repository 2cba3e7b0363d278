// The start-up loader: everything the game loads and sets before its first frame step.
#pragma once

// Loads the first course, textures, models, sounds, best times, ghost and music and sets
// the initial state (the main menu). Returns 1, or 0 when the program must end.
int InitGame();
