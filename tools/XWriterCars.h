// The car models: for each car a body, a lamp and a wheel model (.x) with their PNG textures.
//
// The game draws every car model at twice its size, turned so that the model's -z axis points
// where the car heads, +x to its left and +y up. Body and lamp have their origin between the
// axles, 0.35 model units above the ground (the wheel pairs' height plus 0.7 render units, at
// twice the size); the wheel model has its origin at the wheel's centre and its axle along x.
#pragma once

#include <string>

#include "XWriter.h"

// What a car's models are built to fit: the model file names and the axle positions of its
// car-table entry, in render units (the model's units are half of these).
struct CarFit {
    std::string bodyFile, lampFile, wheelFile;
    double frontAxle, rearAxle, frontHalfTrack, rearHalfTrack;
};

// The entries of the car table "car.txt" in the data folder (at most 10). False after printing
// why when the table is missing or malformed.
bool ReadCarFits(const std::string& carTablePath, std::vector<CarFit>& out);

// The fit used for car `index` when the car table does not list it.
CarFit DefaultCarFit(int index);

// Builds the three models of car `index` (its look: colours, shape, number) to fit `fit`.
XMesh BuildCarBody(int index, const CarFit& fit);
XMesh BuildCarLamps(int index, const CarFit& fit);
XMesh BuildCarWheel(int index, const CarFit& fit);

// Writes the three models and the textures they name into the data folder.
bool WriteCarModels(const std::string& dataDir, int index, const CarFit& fit);

// Wheel radius in model units: a little more than the 0.35 that the wheel height gives, so a
// wheel stands slightly into the road surface, which hides the flattened part.
constexpr float kWheelRadius = 0.42f;
constexpr float kGroundY = -0.35f;  // the ground in the body model's frame
