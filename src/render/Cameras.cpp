// Stand-in until the cameras are built: only their shared values exist.
#include "render/Cameras.h"

int32_t flyStep = 0;
int32_t flyPoint = 1;
int32_t flyTarget = 2;
double cameraEyeX, cameraEyeY, cameraEyeZ;
double playerSmoothedPitch, cpuSmoothedPitch, ghostSmoothedPitch;
