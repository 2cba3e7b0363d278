/*
 * Turns a car's state into world matrices and draws its models with them. DrawCar has Describe
 * pick the state, table index, pitch, steering and lighting for the requested kind of car, then
 * PoseCar builds the body and wheel matrices through Place. The smoothed pitches are read from the
 * shared camera state as they stand, so they must be stepped before the car is drawn.
 */
#include "render/CarDrawing.h"

#include <cmath>
#include <numbers>

#include "device/GraphicsDevice.h"
#include "device/MeshModel.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "render/Cameras.h"
#include "render/SceneLight.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double radiansPerDegree = pi / 180;
constexpr float ghostAlpha = 0.2f;
constexpr float bodyLight = 0.7f;

// What tells the four kinds of car apart.
struct CarToDraw {
    const CarState& state;
    int32_t carIndex;
    double smoothedPitch;
    int32_t steering;
    float lampLight;
    bool ghost;
};

CarToDraw Describe(DrawnCar which) {
    switch (which) {
        case DrawnCar::Computer:
            return {cpuCarState, cpuCar, cameras.cpuSmoothedPitch, 0, bodyLight + cpuCarState.brakeLight, false};
        // The lamp light of 0 goes unread, since DrawCar leaves the scene light alone for a ghost.
        case DrawnCar::Ghost:
            return {ghostCarState, ghostRun.ghostCar, cameras.ghostSmoothedPitch, ghostCarState.wheelAngle, 0.0f, true};
        case DrawnCar::Turntable:
            return {playerCarState, selectedCar, TargetPitch(playerCarState, selectedCar), 0, bodyLight, false};
        case DrawnCar::Player:
        default:
            return {playerCarState, selectedCar, cameras.playerSmoothedPitch, playerCarState.wheelAngle,
                    bodyLight + playerCarState.brakeLight, false};
    }
}

// Turned by yaw, pitch and roll, then doubled in size with its origin at `at` (render units).
D3DXMATRIX Place(double yaw, double pitch, double roll, double atX, double atY, double atZ) {
    D3DXMATRIX rotation, translation, scaling;
    D3DXMatrixRotationYawPitchRoll(&rotation, static_cast<float>(yaw), static_cast<float>(pitch),
                                   static_cast<float>(roll));
    // Halved because the scaling comes last and doubles the offset too: atX = 10 moves by 5, then
    // scales to 10.
    D3DXMatrixTranslation(&translation, static_cast<float>(atX / 2), static_cast<float>(atY / 2),
                          static_cast<float>(atZ / 2));
    D3DXMatrixScaling(&scaling, 2.0f, 2.0f, 2.0f);
    return rotation * translation * scaling;
}

void DrawModel(MeshModel& model, bool ghost) {
    if (ghost) model.DrawWithAlpha(ghostAlpha);
    else model.Draw();
}

void SetWorld(const D3DXMATRIX& world) { device->SetTransform(D3DTS_WORLD, &world); }

}  // namespace

CarPose PoseCar(const CarState& car, const CarParams& params, double smoothedPitch, int32_t steering) {
    CarPose pose;
    const double x = 5 * car.position.x, z = 5 * car.position.z;
    // A smoothed pitch of pi/2 is level: with bodyPitch 0 the terms cancel and the body is not
    // tilted.
    pose.body = Place(-(car.heading + 90) * radiansPerDegree, (pi / 2 + car.bodyPitch) - smoothedPitch,
                      car.bodyRoll, x, car.position.y + 0.7, z);
    struct Wheel {
        double bearing, distance, height, gap;
        int32_t steering;
    };
    // Left and right wheels mirror the bearing; only the front pair takes the steering.
    const Wheel wheels[4] = {
        {params.frontLeftBearing, params.frontWheelDist, car.frontHeight, car.frontGap, steering},
        {-params.frontLeftBearing, params.frontWheelDist, car.frontHeight, car.frontGap, steering},
        {params.rearLeftBearing, params.rearWheelDist, car.rearHeight, car.rearGap, 0},
        {-params.rearLeftBearing, params.rearWheelDist, car.rearHeight, car.rearGap, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const Wheel& w = wheels[i];
        const double direction = (car.heading + w.bearing) * radiansPerDegree;
        // Half the render height, doubled again below: height 10 and gap 1 give 5 + 0.2 + 0.35 =
        // 5.55, so the origin sits at 11.1. The 0.35 becomes the body's 0.7 lift.
        const double hw = w.height / 2 + w.gap / 5 + 0.35;
        pose.wheels[i] = Place(-(car.heading + 90 + w.steering) * radiansPerDegree, -car.wheelSpin, 0,
                               x + std::cos(direction) * w.distance, 2 * hw, z + std::sin(direction) * w.distance);
    }
    return pose;
}

void DrawCar(DrawnCar which) {
    const CarToDraw car = Describe(which);
    const CarPose pose = PoseCar(car.state, carParams[car.carIndex], car.smoothedPitch, car.steering);
    if (!car.ghost) SetSceneLight(lightDiffuse.r, car.lampLight);
    SetWorld(pose.body);
    DrawModel(carLampModels[car.carIndex], car.ghost);
    // Without this reset the brake light would brighten the body and wheels too. The level stays
    // set after the call.
    if (!car.ghost) SetSceneLight(lightDiffuse.r, bodyLight);
    DrawModel(carBodyModels[car.carIndex], car.ghost);
    for (const D3DXMATRIX& wheel : pose.wheels) {
        SetWorld(wheel);
        DrawModel(carWheelModels[car.carIndex], car.ghost);
    }
}
