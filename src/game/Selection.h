// What the player has chosen in the menus: car, gearbox, course, opponent and the replay
// list's top row.
#pragma once

#include <cstdint>

extern int32_t selectedCar;   // the player's car, 0..carCount-1
extern int32_t transmission;  // 0 automatic, 1 manual
extern int32_t courseChoice;  // the course highlighted in a course select, 1..3
extern int32_t cpuCar;        // the computer car's index
extern int32_t cpuStrength;   // computer strength 0..4
extern int32_t replayIndex;   // the replay file shown in the top row of the list
