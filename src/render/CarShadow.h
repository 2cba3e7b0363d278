// A car's shadow: a black sheet of 5 rows by 9 columns of points under the car, 4 times the
// car table's shadow width across and 4 times its shadow length along the car, each point
// lying 0.1 render units above the ground found under it, so the sheet follows the course.
#pragma once

#include <cstdint>

// x, z: the car's position in course units; heading in degrees; car: its car-table index.
// Leaves the world transform the identity and culling off.
void DrawCarShadow(double x, double z, double heading, int32_t car);
