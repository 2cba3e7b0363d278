/*
 * Defines the shared camera state and restarts its fly-through.
 */
#include "game/CameraState.h"

CameraState cameras;

void StartFlyThroughOver() {
    cameras.flyStep = 0;
    cameras.flyPoint = 1;
    cameras.flyTarget = 2;
}
