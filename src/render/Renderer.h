// The frame renderer: draws one complete frame of the current game state: the 3D view of
// the state (camera, cars, sky, shadows), then in every state the course window, the sand
// particles and the ghost car, then the 2D pass, and presents it.
#pragma once

#include <cstdint>

#include "render/SegmentMesh.h"

constexpr int32_t widestViewRange = segmentMeshCapacity / 2;

// Always 1. Without a graphics device it draws nothing and returns at once.
int RenderFrame();

// The segment meshes of the course window in drawing order: 2 x viewRange meshes (viewRange
// kept within 0..250) from playerSegment - viewRange on, each index wrapped into the
// course's 0..N-1; none without a course. Returns how many it wrote.
int32_t CourseWindow(int32_t meshes[segmentMeshCapacity]);
