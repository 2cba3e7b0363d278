// A car drawn from its state: the lamp model, the body model and the wheel model four times,
// each placed by its own world transform. The brake light lights the lamps through the
// light's ambient; the ghost is drawn translucent under whatever light there is.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"
#include "platform/d3dx9.h"

enum class DrawnCar {
    Player,     // the player car in the replay views
    Computer,   // the computer car in the versus views; its front wheels stand straight
    Ghost,      // translucent, alpha 0.2
    Turntable,  // the player car on the car selects, pitched by its target pitch itself
};

// The caller has set the view and projection, and for the computer car and the ghost the
// cull mode and z-writing.
void DrawCar(DrawnCar which);

// The world transforms of a car's body (lamp and body model) and of its wheels, in the order
// front-left, front-right, rear-left, rear-right. `steering` turns the front wheels, degrees.
struct CarPose {
    D3DXMATRIX body;
    D3DXMATRIX wheels[4];
};
CarPose PoseCar(const CarState& car, const CarParams& params, double smoothedPitch, int32_t steering);
