// The race display: dials and needles, gear, course map with the player's dot, start signs,
// laps, race clock, best time, lap times and the versus finishing place.
#pragma once

// Draws the race display of the current game state (a race, replay or pause state); the
// states differ in the tick of the start sign, the finishing place and the laps listed.
void DrawRaceHud();
