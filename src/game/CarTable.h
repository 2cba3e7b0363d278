// The car table "car.txt" of the data folder: the car count, then for each car the file
// names of its body, lamp and wheel models and nine numbers (front axle, rear axle, front
// half-track, rear half-track, shadow width, shadow length, engine power, steering rate,
// grip), separated by any white space.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"

constexpr int32_t carCapacity = 10;
constexpr int32_t carModelNameLength = 64;  // a model file name holds at most 63 characters

extern int32_t carCount;                 // cars read; the car selects offer 0..carCount-1
extern CarParams carParams[carCapacity];

struct CarModelNames {
    char body[carModelNameLength];
    char lamp[carModelNameLength];
    char wheel[carModelNameLength];
};

// Reads the car table file (opened for reading and update) into carCount and carParams,
// with the derived wheel values, and hands back each car's three model names for the
// caller to load. Returns 1, or 0 when the file cannot be opened, the count lies outside
// 0..10, a name is longer than 63 characters, or a value is missing or not a number; after
// a 0 carCount holds the cars that were read whole before the fault.
int ReadCarTable(const char* fileName, CarModelNames names[carCapacity]);

// The wheel distances and bearings from the axle offsets and half-tracks.
void DeriveWheelGeometry(CarParams& car);
