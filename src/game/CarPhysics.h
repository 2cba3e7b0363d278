// The car model and the one per-tick step that moves a car: gears and engine, throttle,
// brakes, steering with a speed-dependent yaw limit, drift of the direction of travel,
// movement, the two wheel pairs on the ground, the walls, checkpoints and laps.
//
// The step is deterministic: replays and the ghost are recorded controls driven again
// through it, so it computes in doubles in a fixed order with fixed constants, and every
// conversion of a double to an integer truncates toward zero. Every rate is per tick.
//
// Units: x, z and speed in course units (speed per tick); heights, gaps and fall speeds
// in render units (20 per course unit of height); headings in degrees; body pitch, roll
// and wheel spin in radians.
#pragma once

#include <cstdint>

#include "game/Controls.h"

struct Vec3d {
    double x, y, z;
};

// One car of the car table, as the step and the renderer use it (lengths in render units).
struct CarParams {
    double frontAxle;       // front wheel pair ahead of the car centre
    double rearAxle;        // rear wheel pair behind the car centre (positive)
    double frontHalfTrack;  // sideways distance of each front wheel from the centre line
    double rearHalfTrack;
    double shadowWidth;     // half-width of the shadow
    double shadowLength;    // half-length of the shadow
    double enginePower;     // throttle factor
    double steerRate;       // steering factor
    double grip;            // grip of the travel direction
    // Derived from the four lengths above (see DeriveWheelGeometry in CarTable.h).
    double frontWheelDist;     // distance of a front wheel from the car centre
    double rearWheelDist;
    double frontLeftBearing;   // degrees from the heading; the right wheel lies at the negated bearing
    double rearLeftBearing;
    double frontRightBearing;
    double rearRightBearing;
};

// What rendering, the computer driver and the race steps read of a car.
struct CarState {
    Vec3d position;          // x, z course units; y render units, the mean of the pair heights
    double speed;            // along the travel heading, never negative
    double heading;          // where the body points, [0, 360)
    double rpm;              // engine gauge value, 15 at rest, at most 200
    int32_t gear;            // 0..4, first to fifth
    double frontHeight, rearHeight;
    double frontGap, rearGap;              // ground minus pair height on the ground, -0.4 airborne
    uint32_t frontAirborne, rearAirborne;  // 1 while the pair is off the ground
    double frontFallSpeed, rearFallSpeed;  // drop of the pair in the next tick; negative rising
    double wheelSpin;        // [0, 2 pi]
    int32_t segment;         // course segment under the car centre
    int32_t nextCheckpoint;  // segment the car must reach next
    int32_t lap;             // lap being driven, from 1
    double bodyPitch, bodyRoll;
    int32_t wheelAngle;      // cosmetic front-wheel angle, -20..20 in steps of 5
    float brakeLight;        // 1.0 while braking
    int32_t carIndex;        // index into the car table
};

// The step's working fields. Each step variant keeps its own copy, so that the live run
// and its replay of the same car never share them.
struct CarWork {
    double yawRate;          // heading change per tick, degrees; positive turns left
    double travelHeading;    // direction of motion, [0, 360)
    double tickGrip;         // the grip used in this tick
    double frontFallThisTick, frontFallLastTick;  // fall speed at the start of this and the previous tick
    double rearFallThisTick, rearFallLastTick;
    int32_t frontProbeSegment, frontProbeSegmentBefore;  // segment under the probe, this and the previous tick
    int32_t rearProbeSegment, rearProbeSegmentBefore;
    uint8_t shiftDownLatch, shiftUpLatch;  // 1 after a shift while the key is still held
    double cameraDistance;   // replays: distance from the camera eye in the previous tick
};

enum ShiftRule : uint32_t {
    ShiftAnyTransmission = 0,   // replays and ghost
    ShiftManualOnly = 1,        // live races
    ShiftNever = 2,             // the computer car
};

// The optional steps that tell the six step variants apart.
struct CarStepOptions {
    uint32_t launchLimit;         // a landing pair rises at most 8.8 x speed per tick
    ShiftRule shiftRule;
    uint32_t controlsNeedGround;  // throttle and brakes need a pair, steering the front pair, on the ground
    double strengthFactor;        // factor on grip and engine power (computer car); 1.0 otherwise
    uint32_t brakeLight;
    uint32_t wheelAngle;
    uint32_t bodyRoll;
    void (*dust)(float x, float y, float z, int frames);  // each wheel's dust particle, or null
    void (*engineSound)(const CarState& car);  // after the rpm limit, or null
    void (*lapComplete)(CarState& car);        // the variant's lap rule, or null
};

// The dust particle of the replays and the computer car: at (x, y, z), render units, with
// a wished life in frames. It goes into the sand-particle pool, which the app defines with
// the game's other global objects and the renderer draws.
void EmitSandParticle(float x, float y, float z, int frames);

extern const double gearRatio[5];           // by gear 0..4
extern const double transmissionFactor[2];  // by transmission: automatic 0, manual 1

// 1 while at least one wheel pair is on the ground (by the flags of the last step).
int PairOnGround(const CarState& car);

// Step 1 of a tick: the fall-speed histories and probe segments move on by one. The
// variants run it before their countdown test, so it also runs in countdown ticks.
void AdvanceCarHistories(const CarState& car, CarWork& work);

// The rest of the tick: defaults, gear and rpm, throttle, brakes, steering, yaw limit and
// decay, heading, drift, shifting, rolling, movement, ground probes, wheel-pair heights,
// walls, checkpoints and laps, fall carry, body height and wheel spin.
void StepCarPhysics(CarState& car, CarWork& work, const CarParams& params, int32_t transmission,
                    ControlBits input, const CarStepOptions& options);

// The cosmetic nose pitch, at the end of a variant's tick; startSpeed is the car's speed
// when the variant was entered this tick.
void StepBodyPitch(CarState& car, double startSpeed);

// The reset shared by all variants: the car stands at (0, 0, startZ) facing +x at rest,
// on lap 1 in segment 1 waiting for checkpoint 2, with both wheel pairs on the ground.
// Leaves rpm, the gaps, the brake light, the wheel angle, the shift latches and the camera
// distance alone.
// smoothedPitch is rendering's smoothed pitch of that car, set to pi/2.
void ResetCar(CarState& car, CarWork& work, double startZ, double& smoothedPitch);
