/*
 * Start values of the menu choices; courses count from 1, the others from 0.
 */
#include "game/Selection.h"

int32_t selectedCar = 0;
int32_t transmission = 0;
int32_t courseChoice = 1;
int32_t cpuCar = 0;
int32_t cpuStrength = 0;
int32_t replayIndex = 0;
