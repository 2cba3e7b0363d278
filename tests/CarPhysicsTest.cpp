// The car step: gears, throttle, steering and yaw, drift, walls, checkpoints, wheel pairs.
#include "game/CarPhysics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CourseFixtures.h"

namespace {

constexpr double pi = 3.141592653589793;

// A flat straight course along +x (20 segments) and a car on its centre line.
class CarStep : public ::testing::Test {
protected:
    void SetUp() override {
        SetLevelStraightCourse(20);
        params.frontAxle = 5;
        params.rearAxle = 5;
        params.frontHalfTrack = 3;
        params.rearHalfTrack = 3;
        params.enginePower = 1;
        params.steerRate = 1;
        params.grip = 1;
        car.position = {32.5, 0, 0};  // segment 7
        car.segment = 7;
        car.nextCheckpoint = 8;
        car.lap = 1;
        work.frontProbeSegment = work.frontProbeSegmentBefore = 7;  // probes 1 unit ahead and behind
        work.rearProbeSegment = work.rearProbeSegmentBefore = 7;
    }
    void Step(ControlBits input, int32_t transmission = 0) {
        StepCarPhysics(car, work, params, transmission, input, options);
    }

    CarState car = {};
    CarWork work = {};
    CarParams params = {};
    CarStepOptions options = {0, ShiftManualOnly, 1, 1.0, 0, 0, 0, 0, nullptr, nullptr};
};

TEST_F(CarStep, AutomaticAtHalfSpeedFindsNoGearBelow175AndTakesFifth) {
    car.speed = 0.5;
    Step(0);
    EXPECT_EQ(car.gear, 4);
    EXPECT_NEAR(car.rpm, 172.5, 1e-9);
    // Lower speeds find a lower gear: 0.2 gives 155 in second.
    car.speed = 0.2;
    Step(0);
    EXPECT_EQ(car.gear, 1);
}

TEST_F(CarStep, FifthGearStopsPullingAtRpm200) {
    const double redline = 185.0 / 315.0;
    car.gear = 4;
    car.speed = redline + 1e-6;
    Step(ControlAccel, 1);
    EXPECT_EQ(car.rpm, 200);
    EXPECT_DOUBLE_EQ(car.speed, redline + 1e-6 - 0.00025);  // only rolling resistance acts
    // Just below it the throttle still adds a little.
    car.speed = redline - 0.001;
    Step(ControlAccel, 1);
    EXPECT_GT(car.speed, redline - 0.001 - 0.00025);
}

TEST_F(CarStep, ThrottleFromRestInFirstGear) {
    params.enginePower = 1.2;
    Step(ControlAccel, 1);
    const double f = 1 * 2.5 * (15.0 / 145);
    const double gain = ((12 + f) / 16000 + 0.00021) * 1.03 * 1.2;
    EXPECT_DOUBLE_EQ(car.speed, gain - 0.00025);
    EXPECT_EQ(car.gear, 0);
}

TEST_F(CarStep, YawRateIsLimitedBySpeed) {
    // The limit worked by hand: at speed 0.01 with steering 1, 180 x 0.01 / (1.6 pi) x 1.5
    // = 0.5371479; at 0.5 with steering 0.8, 90 / (40.8 pi) x 1.5 x 0.8 = 0.8425850; at rest
    // 0. The decay then takes 0.015 off toward 0.
    struct LimitCase {
        double speed, steerRate, yawRate, expected;
    };
    const LimitCase cases[] = {
        {0.01, 1, 5, 0.5371479 - 0.015},   {0.01, 1, -5, -0.5371479 + 0.015},
        {0.5, 0.8, 5, 0.8425850 - 0.015},  {0.5, 0.8, -5, -0.8425850 + 0.015},
        {0, 1, -5, 0},
    };
    for (const LimitCase& c : cases) {
        car.speed = c.speed;
        params.steerRate = c.steerRate;
        work.yawRate = c.yawRate;
        Step(0);
        EXPECT_NEAR(work.yawRate, c.expected, 1e-7) << "speed " << c.speed << ", steering " << c.steerRate;
    }
}

struct YawDecayCase {
    double yawRate;
    ControlBits input;
    double expected;
};

TEST_F(CarStep, YawRateDecaysAndStopsAtZero) {
    const YawDecayCase cases[] = {
        {0.01, 0, 0},                     // would swing to -0.005: cleared
        {-0.01, 0, 0},
        {0.5, 0, 0.5 - 0.015},
        {-0.5, 0, -0.5 + 0.015},
        {0.5, ControlAccel, 0.5 - 0.0045},  // the throttle's steer factor 0.3
        {0, 0, 0},
    };
    for (const YawDecayCase& c : cases) {
        car.speed = 0.3;
        car.gear = 0;
        work.yawRate = c.yawRate;
        Step(c.input);
        EXPECT_DOUBLE_EQ(work.yawRate, c.expected) << c.yawRate << " " << c.input;
    }
}

TEST_F(CarStep, SteeringKeys) {
    car.speed = 0.3;
    Step(ControlLeft);
    EXPECT_DOUBLE_EQ(work.yawRate, 0.045 - 0.015);  // left raises the yaw rate
    work.yawRate = 0;
    car.speed = 0.3;
    Step(ControlRight);
    EXPECT_DOUBLE_EQ(work.yawRate, -0.045 + 0.015);
    work.yawRate = 0;
    car.speed = 0.3;
    Step(ControlLeft | ControlRight);  // the increments cancel, the speed factor applies twice
    EXPECT_EQ(work.yawRate, 0);
    EXPECT_DOUBLE_EQ(car.speed, 0.3 * 0.9987 * 0.9987 - 0.00025);
}

TEST_F(CarStep, HeadingWrapsAndTravelSnapsOntoIt) {
    car.speed = 0.5;
    car.heading = 359.5;
    work.travelHeading = 359.5;
    work.yawRate = 1.015;  // 1.0 after the decay
    Step(0);
    EXPECT_NEAR(car.heading, 0.5, 1e-9);

    work.yawRate = 0;
    car.heading = 0.1;
    work.travelHeading = 359.8;  // 0.3 behind across the seam
    Step(0);
    EXPECT_NEAR(work.travelHeading, 0.1, 1e-9);
    EXPECT_EQ(work.travelHeading, car.heading);
}

TEST_F(CarStep, TravelTurnsTowardTheHeadingByTheTicksGrip) {
    const struct {
        ControlBits input;
        double perTick;
    } cases[] = {{0, 1.15 * 0.62}, {ControlAccel, 1.0 * 0.62}, {ControlBrake, 1.25 * 0.62},
                 {ControlAccel | ControlBrake, 1.25 * 0.62}};
    for (const auto& c : cases) {
        car.speed = 0.3;
        car.heading = 20;
        work.travelHeading = 10;
        work.yawRate = 0;
        Step(c.input);
        EXPECT_NEAR(work.travelHeading, 10 + c.perTick, 1e-9) << c.input;
        car.heading = 10;
        work.travelHeading = 20;
        Step(c.input);
        EXPECT_NEAR(work.travelHeading, 20 - c.perTick, 1e-9) << c.input;
    }
}

TEST_F(CarStep, AirbornePairsLimitTheControls) {
    // Front pair airborne: no steering, but the rear pair still accelerates the car.
    car.frontAirborne = 1;
    car.speed = 0.3;
    Step(ControlAccel | ControlLeft);
    EXPECT_EQ(work.yawRate, 0);
    EXPECT_GT(car.speed, 0.3 - 0.00025);
    // Only the rear pair airborne: steering works.
    car.frontAirborne = 0;
    car.rearAirborne = 1;
    car.speed = 0.3;
    Step(ControlLeft);
    EXPECT_GT(work.yawRate, 0);
    // Both airborne: neither throttle nor brakes act.
    work.yawRate = 0;
    car.frontAirborne = car.rearAirborne = 1;
    car.speed = 0.3;
    Step(ControlAccel);
    EXPECT_DOUBLE_EQ(car.speed, 0.3 - 0.00025);
    car.frontAirborne = car.rearAirborne = 1;
    Step(ControlBrake);
    EXPECT_DOUBLE_EQ(car.speed, 0.3 - 0.00025 - 0.00025);
}

TEST_F(CarStep, BrakesAndRollingNeverMakeTheSpeedNegative) {
    car.speed = 0.001;
    Step(ControlBrake);
    EXPECT_EQ(car.speed, 0);
    Step(0);
    EXPECT_EQ(car.speed, 0);
}

TEST_F(CarStep, ShiftingNeedsTheManualTransmissionInLiveRaces) {
    car.gear = 2;
    Step(ControlShiftUp, 1);
    EXPECT_EQ(car.gear, 3);
    Step(ControlShiftUp, 1);  // still held: the latch stops a second shift
    EXPECT_EQ(car.gear, 3);
    Step(0, 1);
    Step(ControlShiftUp, 1);
    EXPECT_EQ(car.gear, 4);
    Step(0, 1);
    Step(ControlShiftUp, 1);  // fifth is the top gear
    EXPECT_EQ(car.gear, 4);
    EXPECT_EQ(work.shiftUpLatch, 0);
    Step(ControlShiftDown, 1);
    EXPECT_EQ(car.gear, 3);
    // An automatic car in a live race ignores the shift keys ...
    Step(0, 0);
    const int32_t chosen = car.gear;
    Step(ControlShiftDown, 0);
    EXPECT_EQ(car.gear, chosen);
    // ... a replay shifts anyway, until the next tick's gear choice.
    options.shiftRule = ShiftAnyTransmission;
    car.speed = 0.3;
    Step(0, 0);
    const int32_t automatic = car.gear;
    Step(ControlShiftUp, 0);
    EXPECT_EQ(car.gear, automatic + 1);
    Step(ControlShiftUp, 0);
    EXPECT_EQ(car.gear, automatic);
}

TEST_F(CarStep, WallsPutTheCarBackAtTheSameAlongPosition) {
    for (const double side : {-1.0, 1.0}) {
        car.position = {32.5, 0, 1.7 * side};  // lateral +-1.7 (left is +z)
        car.heading = work.travelHeading = 0;
        car.speed = 0.05;
        Step(0);
        EXPECT_NEAR(car.position.x, 32.5 + 0.05 - 0.00025, 1e-9) << side;  // moved, then put back
        EXPECT_NEAR(car.position.z, 1.59 * side, 1e-9) << side;
        EXPECT_DOUBLE_EQ(car.speed, 0.05 - 0.00025 - 0.01) << side;
    }
    // Inside the walls nothing is corrected.
    car.position = {32.5, 0, 1.55};
    car.speed = 0.05;
    Step(0);
    EXPECT_EQ(car.position.z, 1.55);
    EXPECT_DOUBLE_EQ(car.speed, 0.05 - 0.00025);
}

TEST_F(CarStep, OffTheCourseTheCarHasNoSegmentAndNoWall) {
    car.position = {32.5, 0, 30};  // far outside every band
    car.speed = 0.05;
    Step(0);
    EXPECT_EQ(car.segment, 0);
    EXPECT_EQ(car.position.z, 30);
    EXPECT_EQ(car.nextCheckpoint, 8);
}

TEST_F(CarStep, FallCarryOntoANewSegment) {
    // The front pair stands 0.5135 below flat ground: landing lifts it with fall speed
    // -0.5135, and gravity leaves -0.5.
    const auto lift = [&](int32_t segmentBefore) {
        car.frontHeight = -0.5135;
        car.frontFallSpeed = 0;
        work.frontFallLastTick = -0.2;
        work.frontProbeSegmentBefore = segmentBefore;
        Step(0);
    };
    lift(7);  // same segment as the probe finds
    EXPECT_NEAR(car.frontFallSpeed, -0.5, 1e-12);
    lift(6);  // the probe entered segment 7
    EXPECT_EQ(car.frontFallSpeed, -0.2);
}

TEST_F(CarStep, LaunchLimitBoundsTheLiftBySpeed) {
    options.launchLimit = 1;
    car.speed = 0.1 + 0.00025;  // 0.1 after rolling
    car.frontHeight = -2;
    car.frontFallSpeed = 0;
    Step(0);
    EXPECT_DOUBLE_EQ(car.frontFallSpeed, -8.8 * 0.1 + 0.0135);
    EXPECT_EQ(car.frontHeight, 0);
    EXPECT_EQ(car.frontAirborne, 0);
}

TEST_F(CarStep, WheelPairsFallLandAndTouch) {
    car.frontHeight = 1;  // the front pair high above the ground, the rear on it
    car.frontFallSpeed = 0;
    Step(0);
    EXPECT_EQ(car.frontAirborne, 1);
    EXPECT_EQ(car.frontGap, -0.4);
    EXPECT_EQ(car.frontFallSpeed, 0.0135);
    EXPECT_EQ(car.rearAirborne, 0);
    EXPECT_EQ(car.rearGap, 0);
    EXPECT_EQ(car.rearFallSpeed, 0.0138);
    EXPECT_EQ(car.position.y, 0.5);
    // 0.3 above the ground counts as touching, with gap -0.3.
    car.frontHeight = 0.3 + car.frontFallSpeed;
    Step(0);
    EXPECT_EQ(car.frontAirborne, 0);
    EXPECT_NEAR(car.frontGap, -0.3, 1e-12);
}

TEST_F(CarStep, CosmeticStepsOnlyWhereTheVariantAsksForThem) {
    car.speed = 0.3;
    Step(ControlLeft | ControlBrake);
    EXPECT_EQ(car.wheelAngle, 0);
    EXPECT_EQ(car.bodyRoll, 0);
    EXPECT_EQ(car.brakeLight, 0.0f);
    options.wheelAngle = options.bodyRoll = options.brakeLight = 1;
    Step(ControlLeft | ControlRight | ControlBrake);  // Left wins the wheel target
    EXPECT_EQ(car.wheelAngle, 5);
    EXPECT_EQ(car.brakeLight, 1.0f);
    EXPECT_DOUBLE_EQ(car.bodyRoll, work.yawRate * car.speed / 3);
    for (int i = 0; i < 6; i++) Step(ControlRight);
    EXPECT_EQ(car.wheelAngle, -20);
    EXPECT_EQ(car.brakeLight, 0.0f);
    Step(0);
    EXPECT_EQ(car.wheelAngle, -15);
    work.yawRate = 1;
    car.speed = 0.5;
    Step(0);
    EXPECT_EQ(car.bodyRoll, 0.08726646259971647);  // at most 5 degrees
}

// A flat loop of 72 segments for the lap logic; the car visits segment midpoints in turn.
class CarLaps : public ::testing::Test {
protected:
    void SetUp() override {
        SetCircleCourse();
        for (int32_t k = 0; k <= segmentCount; k++) pointHeight[k] = 0;
        RasterizeAscending();
        car.segment = 1;
        car.nextCheckpoint = 2;
        car.lap = 1;
        laps = 0;
    }
    void VisitSegment(int32_t s) {
        car.position = {(pointX[s - 1] + pointX[s]) / 2, 0, (pointZ[s - 1] + pointZ[s]) / 2};
        car.speed = 0;
        StepCarPhysics(car, work, params, 0, 0, options);
        ASSERT_EQ(car.segment, s);
    }
    static void CountLap(CarState&) { laps++; }
    static int laps;

    CarState car = {};
    CarWork work = {};
    CarParams params = {5, 5, 3, 3, 4, 6, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    CarStepOptions options = {0, ShiftManualOnly, 1, 1.0, 0, 0, 0, 0, nullptr, CountLap};
};
int CarLaps::laps;

TEST_F(CarLaps, ALapNeedsEverySegmentInOrder) {
    for (int32_t s = 2; s <= segmentCount; s++) VisitSegment(s);
    EXPECT_EQ(car.nextCheckpoint, 1);
    VisitSegment(1);
    EXPECT_EQ(laps, 1);
    EXPECT_EQ(car.nextCheckpoint, 2);
}

TEST_F(CarLaps, CheckpointsOutOfOrderFreezeUntilTheCarComesBack) {
    for (int32_t s = 2; s <= 4; s++) VisitSegment(s);
    EXPECT_EQ(car.nextCheckpoint, 5);
    VisitSegment(1);  // cutting back to the line: nothing
    VisitSegment(10);
    EXPECT_EQ(laps, 0);
    EXPECT_EQ(car.nextCheckpoint, 5);
    for (int32_t s = 5; s <= segmentCount; s++) VisitSegment(s);
    VisitSegment(1);
    EXPECT_EQ(laps, 1);
}

TEST(CarReset, StartsAtRestOnTheGroundAtTheOriginLeavingRpmLatchesAndCameraDistance) {
    CarState car = {};
    CarWork work = {};
    car.position = {4, 5, 6};
    car.speed = car.heading = car.frontHeight = car.rearHeight = car.wheelSpin = 1;
    car.gear = 3;
    car.lap = 3;
    car.segment = 40;
    car.nextCheckpoint = 41;
    car.rpm = 120;
    work.yawRate = work.travelHeading = work.frontFallLastTick = 1;
    work.frontProbeSegment = 9;
    work.shiftUpLatch = 1;
    work.cameraDistance = 77;
    car.frontAirborne = car.rearAirborne = 1;
    car.frontGap = -0.4;
    double smoothedPitch = 0;
    ResetCar(car, work, -1.0, smoothedPitch);
    EXPECT_EQ(car.position.x, 0);
    EXPECT_EQ(car.position.z, -1.0);
    EXPECT_EQ(car.speed, 0);
    EXPECT_EQ(car.heading, 0);
    EXPECT_EQ(car.gear, 0);
    EXPECT_EQ(car.lap, 1);
    EXPECT_EQ(car.segment, 1);
    EXPECT_EQ(car.nextCheckpoint, 2);
    EXPECT_EQ(car.frontAirborne, 0u);  // on the ground, whatever the last run left
    EXPECT_EQ(car.rearAirborne, 0u);
    EXPECT_EQ(car.frontGap, -0.4);
    EXPECT_EQ(work.yawRate, 0);
    EXPECT_EQ(work.frontFallLastTick, 0);
    EXPECT_EQ(work.frontProbeSegment, 0);
    EXPECT_DOUBLE_EQ(smoothedPitch, pi / 2);
    EXPECT_EQ(car.rpm, 120);
    EXPECT_EQ(work.shiftUpLatch, 1);
    EXPECT_EQ(work.cameraDistance, 77);
}

TEST(CarHistories, MoveOnByOneTick) {
    CarState car = {};
    CarWork work = {};
    car.frontFallSpeed = 0.3;
    car.rearFallSpeed = 0.4;
    work.frontFallThisTick = 0.1;
    work.rearFallThisTick = 0.2;
    work.frontProbeSegment = 5;
    work.rearProbeSegment = 4;
    AdvanceCarHistories(car, work);
    EXPECT_EQ(work.frontFallLastTick, 0.1);
    EXPECT_EQ(work.frontFallThisTick, 0.3);
    EXPECT_EQ(work.rearFallLastTick, 0.2);
    EXPECT_EQ(work.rearFallThisTick, 0.4);
    EXPECT_EQ(work.frontProbeSegmentBefore, 5);
    EXPECT_EQ(work.rearProbeSegmentBefore, 4);
}

TEST(CarCosmetics, BodyPitchFollowsTheSpeedChangeByTenthsOfADegree) {
    CarState car = {};
    car.speed = 0.3;
    const double start = 0.3 - 0.0001;
    StepBodyPitch(car, start);  // target 0.002: within 0.2 degrees, taken at once
    const double target = (0.3 - start) * 20;
    EXPECT_EQ(car.bodyPitch, target);
    StepBodyPitch(car, 0.4);  // braking hard: target -2 degrees, one step of 0.1 toward it
    EXPECT_EQ(car.bodyPitch, target - 0.0017453292519943296);
    for (int i = 0; i < 30; i++) StepBodyPitch(car, 0.4);
    EXPECT_DOUBLE_EQ(car.bodyPitch, -0.03490658503988659);  // no lower than -2 degrees
}

}  // namespace
