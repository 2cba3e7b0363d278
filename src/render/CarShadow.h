// A car's shadow: a black sheet of 5 rows by 9 columns of points under the car, 4 times the
// car table's shadow width across and 4 times its shadow length along the car, each point
// lying 0.1 render units above the ground found under it, so the sheet follows the course.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"
#include "render/SegmentMesh.h"

constexpr int shadowStripVertices = 18;

// x, z: the car's position in course units; heading in degrees; car: its car-table index.
// Leaves the world transform the identity and culling off.
void DrawCarShadow(double x, double z, double heading, int32_t car);

// Strip k (0..3) of the sheet, between rows k and k + 1: the row-k point of column c is
// vertex 2c, the row-(k + 1) point vertex 2c + 1. Each vertex is the position and an opaque
// black colour, which passes the alpha test and stays black under any light.
void ShadowStrip(double x, double z, double heading, const CarParams& car, int k,
                 SegmentVertex strip[shadowStripVertices]);
