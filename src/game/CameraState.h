// What the cameras keep from frame to frame: the fly-through's place on the course, the
// replay camera's choice, the eye of the last view and the smoothed nose pitches of the
// drawn cars. The renderer's cameras move it each frame; the game reads the eye for the
// replays' sounds, starts the fly-through over and levels a pitch when it resets its car.
#pragma once

#include <cstdint>
#include <numbers>

struct CameraState {
    // The fly-through's frames since it passed flyPoint (0..39), and the course points of
    // its eye and its target, one apart.
    int32_t flyStep = 0;
    int32_t flyPoint = 1;
    int32_t flyTarget = 2;
    // The eye of the camera that set the view last, render units.
    double cameraEyeX = 0, cameraEyeY = 0, cameraEyeZ = 0;
    // The shown nose angle of each car, radians, pi/2 level.
    double playerSmoothedPitch = std::numbers::pi / 2;
    double cpuSmoothedPitch = std::numbers::pi / 2;
    double ghostSmoothedPitch = std::numbers::pi / 2;
    // The replay camera's course point, its mode (0 trackside, 1 orbit) and its orbit
    // direction in steps of 45 degrees (0..7).
    int32_t replayCamPoint = 0;
    int32_t replayCamMode = 0;
    int32_t replayCamAngle = 0;
};

extern CameraState cameras;

// The fly-through starts over from course point 1, looking at point 2.
void StartFlyThroughOver();
