// The ranges the replay and ghost readers accept: what the game itself writes.
#pragma once

#include <algorithm>

#include "game/CarTable.h"
#include "game/RaceState.h"

constexpr long kLastTickHighest = inputLogLength - 1;
constexpr long kTransmissionHighest = 1;
constexpr long kCourseLowest = 1, kCourseHighest = 3;
constexpr long kStrengthHighest = 4;

// A car index must name a car of the loaded car table.
inline long HighestCarIndex() { return std::min(carCount, carCapacity) - 1; }
