// The cameras: the in-car camera of the live races, the replay camera, the fly-through that
// drives along the course behind every menu and the turntable view of the car selects; the
// projection they share, the smoothed nose pitch that steadies the in-car view and the
// drawn cars, and the eye that every camera publishes. What they keep from frame to frame
// is the game core's CameraState.
//
// Units: course points and the cars' x and z are course units; render positions are
// (5 X, 20 H, 5 Z) for course points and (5 x, y, 5 z) for cars. Headings are degrees.
#pragma once

#include <cstdint>

#include "game/CameraState.h"
#include "game/CarPhysics.h"
#include "platform/d3dx9.h"

constexpr double inCarPitchStep = 0.005235987755982988;     // 0.3 degrees a frame
constexpr double drawnCarPitchStep = 0.006981317007977318;  // 0.4 degrees a frame

// Where a camera stands and what it looks at, render units.
struct CameraView {
    D3DXVECTOR3 eye, target;
};

// The nose angle a car's wheel pairs give it: pi/2 when the front pair is as high as the
// body's centre, less when the front is higher.
double TargetPitch(const CarState& car, int32_t carIndex);
// Moves a smoothed pitch one frame toward the car's target pitch by `step`, snapping to it
// within 0.4 degrees and keeping within 5 degrees of it.
void StepSmoothedPitch(double& smoothedPitch, const CarState& car, int32_t carIndex, double step);

// The one projection of every view.
void SetProjection();

// Each camera sets the view (when there is a device), publishes its eye and returns the view.
CameraView InCarCamera();
CameraView ReplayCamera();
// Moves along the course one frame and leaves the target point in the player car's position.
CameraView FlyThroughCamera();
// Puts the player car on the turntable and turns it 2 degrees.
CameraView TurntableView();

// The point `step` fortieths of the way from course point `index` to the next, course units.
void GetCoursePathPoint(int32_t step, int32_t index, double* x, double* y, double* z);
