// The computer car of the versus races and their replays: its working fields, its
// finishing time, and the contact rule that keeps the player car off it.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"

// The computer car's own working fields of the car step (its CarState is cpuCarState).
extern CarWork cpuCarWork;
// The race clock when the computer car completed its third lap; noTimeMs until then.
extern uint32_t cpuFinishMs;

// A player car whose centre is less than 0.9 course units from the computer car's is set
// down 1.0 unit from it on the line through both centres and takes its speed.
void KeepPlayerOffCpuCar(CarState& player);
