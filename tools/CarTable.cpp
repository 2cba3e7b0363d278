// Writes the car table "car.txt": four cars that drive visibly differently.
//
// Model files (written by the model generator, Models.cpp): carN_body.x, carN_lamp.x and
// carN_wheel.x for N = 0..3. The game draws every car model at twice its size, turned so
// that the model's -z axis is the car's forward direction, +x its left and +y up; the body
// and lamp have their origin between the axles with the ground at y = -0.35, and the
// wheel model has its origin at the wheel's centre, its axle along x and a radius of 0.42
// model units. In model units (half the render units below) the front axle lies
// frontAxle / 2 ahead of the origin, the rear axle rearAxle / 2 behind it, and the wheels
// halfTrack / 2 to each side. All cars fit the 4-unit road: at most 1.3 course units wide.
// The shadow sheet spans four times each shadow size (render units) about the car's centre,
// so the sizes are a quarter of the body model's width and length at twice its size.
#include <algorithm>
#include <cstdio>

#include "Content.h"
#include "XWriterCars.h"

namespace {

struct CarEntry {
    const char* name;  // model name stem
    double frontAxle, rearAxle, frontHalfTrack, rearHalfTrack;  // render units
    double enginePower, steerRate, grip;
};

// 0: the all-rounder; 1: strong engine, heavy steering, loose grip; 2: small and nimble,
// weak engine; 3: sure-footed, holds its line through the bends.
const CarEntry cars[] = {
    {"car0", 5.0, 4.6, 2.9, 3.0, 1.10, 1.00, 0.95},
    {"car1", 5.6, 5.0, 3.1, 3.2, 1.40, 0.85, 0.85},
    {"car2", 4.2, 3.8, 2.6, 2.7, 0.90, 1.30, 1.05},
    {"car3", 5.2, 4.8, 3.0, 3.1, 1.00, 1.05, 1.15},
};

// A quarter of the body's width and length at the size the game draws it (twice the model).
void ShadowSizes(int index, const CarEntry& car, double& width, double& length) {
    const std::string stem = car.name;
    const XMesh body =
        BuildCarBody(index, {stem + "_body.x", stem + "_lamp.x", stem + "_wheel.x", car.frontAxle, car.rearAxle,
                             car.frontHalfTrack, car.rearHalfTrack});
    float loX = 0, hiX = 0, loZ = 0, hiZ = 0;
    for (const XVertex& v : body.vertices) {
        loX = std::min(loX, v.position.x), hiX = std::max(hiX, v.position.x);
        loZ = std::min(loZ, v.position.z), hiZ = std::max(hiZ, v.position.z);
    }
    width = 2.0 * (hiX - loX) / 4;
    length = 2.0 * (hiZ - loZ) / 4;
}

}  // namespace

bool WriteCarTable(const std::string& dataDir) {
    const std::string path = dataDir + "/car.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file, "%d\n", static_cast<int>(sizeof cars / sizeof cars[0]));
    int index = 0;
    for (const CarEntry& car : cars) {
        double shadowWidth = 0, shadowLength = 0;
        ShadowSizes(index++, car, shadowWidth, shadowLength);
        std::fprintf(file, "%s_body.x %s_lamp.x %s_wheel.x\n", car.name, car.name, car.name);
        std::fprintf(file, "%.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", car.frontAxle, car.rearAxle,
                     car.frontHalfTrack, car.rearHalfTrack, shadowWidth, shadowLength, car.enginePower,
                     car.steerRate, car.grip);
    }
    const bool ok = std::fclose(file) == 0;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
