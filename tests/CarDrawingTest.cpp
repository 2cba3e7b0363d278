// Car drawing: where the body and the four wheels are put for known car states, and which
// steering each kind of car shows.
#include "render/CarDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RenderFixtures.h"
#include "game/CarTable.h"
#include "game/Selection.h"
#include "render/Cameras.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
constexpr double halfRootThree = 0.8660254037844386;

// Where the model's origin lands, and where its own axes point (each doubled in size).
void ExpectOrigin(const D3DMATRIX& m, double x, double y, double z) {
    EXPECT_NEAR(m._41, x, 1e-5);
    EXPECT_NEAR(m._42, y, 1e-5);
    EXPECT_NEAR(m._43, z, 1e-5);
}
void ExpectAxis(const D3DMATRIX& m, int row, double x, double y, double z) {
    const float* r = &m.m[row][0];
    EXPECT_NEAR(r[0], 2 * x, 1e-5) << "row " << row;
    EXPECT_NEAR(r[1], 2 * y, 1e-5) << "row " << row;
    EXPECT_NEAR(r[2], 2 * z, 1e-5) << "row " << row;
}

// Wheels at 4 units from the centre, the front ones 30 degrees left of the heading, the
// rear ones 150 degrees.
CarParams FourUnitWheels() {
    CarParams p{};
    p.frontWheelDist = p.rearWheelDist = 4;
    p.frontLeftBearing = 30;
    p.rearLeftBearing = 150;
    return p;
}

CarState LevelCar() {
    CarState car{};
    car.position = {2, 1, 3};
    car.frontHeight = car.rearHeight = 1;
    return car;
}

TEST(CarPose, ALevelCarIsTurnedOnlyByItsHeadingAndStandsAtPointSevenAboveItsCentre) {
    const CarPose pose = PoseCar(LevelCar(), FourUnitWheels(), pi / 2, 0);
    ExpectOrigin(pose.body, 10, 1.7, 15);
    // Yaw -(0 + 90) degrees: the model's +x points along +z, its +z along -x; up stays up.
    ExpectAxis(pose.body, 0, 0, 0, 1);
    ExpectAxis(pose.body, 1, 0, 1, 0);
    ExpectAxis(pose.body, 2, -1, 0, 0);
}

TEST(CarPose, HeadingNinetyTurnsTheModelAQuarterFurther) {
    CarState car = LevelCar();
    car.heading = 90;
    const CarPose pose = PoseCar(car, FourUnitWheels(), pi / 2, 0);
    ExpectAxis(pose.body, 2, 0, 0, -1);
}

TEST(CarPose, BodyPitchAgainstTheSmoothedPitchTiltsTheNose) {
    CarState car = LevelCar();
    car.bodyPitch = 0.1;
    // Pitch (pi/2 + 0.1) - (pi/2 + 0.05) = 0.05 rad about the model's x, then the yaw.
    const CarPose pose = PoseCar(car, FourUnitWheels(), pi / 2 + 0.05, 0);
    ExpectAxis(pose.body, 1, -std::sin(0.05), std::cos(0.05), 0);
}

TEST(CarPose, WheelsStandAtTheirBearingsAtPairHeightPlusFourTenthsOfTheGap) {
    CarState car{};
    car.frontHeight = 0.5;
    car.frontGap = -0.1;
    car.rearHeight = 0.3;
    car.rearGap = -0.4;  // airborne: 0.16 below its height + 0.7
    const CarPose pose = PoseCar(car, FourUnitWheels(), pi / 2, 0);
    ExpectOrigin(pose.wheels[0], 4 * halfRootThree, 0.5 - 0.04 + 0.7, 2);
    ExpectOrigin(pose.wheels[1], 4 * halfRootThree, 0.5 - 0.04 + 0.7, -2);
    ExpectOrigin(pose.wheels[2], -4 * halfRootThree, 0.3 - 0.16 + 0.7, 2);
    ExpectOrigin(pose.wheels[3], -4 * halfRootThree, 0.3 - 0.16 + 0.7, -2);
}

TEST(CarPose, SteeringTurnsOnlyTheFrontWheelsAndNotWhereTheyStand) {
    const CarState car = LevelCar();
    const CarPose straight = PoseCar(car, FourUnitWheels(), pi / 2, 0);
    const CarPose steered = PoseCar(car, FourUnitWheels(), pi / 2, 20);
    for (int wheel = 0; wheel < 4; ++wheel)
        ExpectOrigin(steered.wheels[wheel], straight.wheels[wheel]._41, straight.wheels[wheel]._42,
                     straight.wheels[wheel]._43);
    // Yaw -(0 + 90 + 20) degrees for the front wheels, -90 for the rear ones.
    ExpectAxis(steered.wheels[0], 2, std::sin(-110 * degree), 0, std::cos(-110 * degree));
    ExpectAxis(steered.wheels[1], 2, std::sin(-110 * degree), 0, std::cos(-110 * degree));
    ExpectAxis(steered.wheels[2], 2, -1, 0, 0);
    ExpectAxis(steered.wheels[3], 2, -1, 0, 0);
}

TEST(CarPose, WheelSpinRollsTheWheelAboutItsAxle) {
    CarState car = LevelCar();
    car.wheelSpin = 0.5;
    const CarPose pose = PoseCar(car, FourUnitWheels(), pi / 2, 0);
    // Pitch -0.5 about the model's x (the axle, along z after the yaw), then the yaw.
    ExpectAxis(pose.wheels[0], 1, -std::sin(-0.5), std::cos(-0.5), 0);
    ExpectAxis(pose.wheels[0], 0, 0, 0, 1);
}

// Each kind of car as the frame draws it: the front wheels' yaw in the world transforms.
class CarKinds : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        if (HasFatalFailure()) return;
        for (CarState* car : {&playerCarState, &cpuCarState, &ghostCarState}) {
            *car = CarState{};
            car->wheelAngle = 20;
        }
        selectedCar = cpuCar = ghostRun.ghostCar = 0;
    }
    // The front-left wheel's yaw: the second world transform, after the body's.
    double FrontWheelYaw() {
        const D3DMATRIX& m = recorder->worlds.at(1);
        return std::atan2(m._31, m._33) / degree;
    }
};

TEST_F(CarKinds, PlayerAndGhostShowTheirSteeringTheComputerAndTurntableCarsDoNot) {
    const struct {
        DrawnCar car;
        double yaw;
    } cases[] = {{DrawnCar::Player, -110}, {DrawnCar::Ghost, -110}, {DrawnCar::Computer, -90}, {DrawnCar::Turntable, -90}};
    for (const auto& c : cases) {
        recorder->worlds.clear();
        DrawCar(c.car);
        ASSERT_EQ(recorder->worlds.size(), 5u);  // the lamp and the body share one
        EXPECT_NEAR(FrontWheelYaw(), c.yaw, 1e-3) << static_cast<int>(c.car);
    }
}

TEST_F(CarKinds, TheTurntableCarIsPitchedByItsTargetPitchNotTheSmoothedOne) {
    playerCarState.frontHeight = 0.5;  // front pair above the centre: the target pitch is below pi/2
    cameras.playerSmoothedPitch = pi / 2 + 0.3;
    DrawCar(DrawnCar::Turntable);
    const D3DMATRIX& body = recorder->worlds.at(0);
    const double target = std::atan2(carParams[0].frontAxle, 0.5);
    // The model's up after pitch (pi/2 - target) and yaw -90 degrees.
    const double pitch = pi / 2 - target;
    EXPECT_NEAR(body._21, -2 * std::sin(pitch), 1e-5);
    EXPECT_NEAR(body._22, 2 * std::cos(pitch), 1e-5);
}

}  // namespace
