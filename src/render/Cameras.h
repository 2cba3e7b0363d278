// The cameras' state that the game core reads and sets: the fly-through camera's course
// points, the stored eye position and the smoothed pitches.
#pragma once

#include <cstdint>

extern int32_t flyStep;
extern int32_t flyPoint;
extern int32_t flyTarget;
extern double cameraEyeX, cameraEyeY, cameraEyeZ;
extern double playerSmoothedPitch, cpuSmoothedPitch, ghostSmoothedPitch;
