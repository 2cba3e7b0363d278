// The computer driver: once per tick it chooses the computer car's controls from the
// car's state, the course ahead and the computer strength.
#pragma once

#include "game/Controls.h"

// Grip and engine factor of the computer car per strength 0..4.
extern const double cpuStrengthFactor[5];

// The controls of the computer car for this tick: exactly one of Accel and Brake, at most
// one of Left and Right. May divide *yawRate (the computer car's yaw rate) by 1.2.
// Needs a course of at least two segments.
ControlBits CpuDriverInput(double* yawRate);
