/*
 * Advances one car by one tick. AdvanceCarHistories first saves the earlier fall speeds and probe
 * segments; StepCarPhysics then turns the controls into speed, yaw and position, settles the wheel
 * pairs on the ground and applies walls and checkpoints. The helpers hand results on through
 * CarState, through CarWork and through Tick, which ends with the call. Their order matters, since
 * later helpers read what earlier ones wrote, such as the grip and the steering factor.
 * StepBodyPitch and ResetCar are separate entry points for the nose pitch and a restart.
 */
#include "game/CarPhysics.h"

#include <cmath>
#include <numbers>

#include "course/Course.h"

const double gearRatio[5] = {3.33333, 2.0, 1.46148, 1.13, 0.9};
const double transmissionFactor[2] = {1.0, 1.03};

namespace {

constexpr double wallDegree = 0.017453292519943295;  // the walls' own degree-to-radian factor
// Matches the 0.4 tolerance in SettleWheelPairs: a pair on the ground has a gap above -0.4 and at
// most 0.
constexpr double airborneGap = -0.4;
constexpr double bodyRollLimit = 0.08726646259971647;   // 5 degrees
constexpr double pitchFloor = -0.03490658503988659;     // -2 degrees
constexpr double pitchSnap = 0.003490658503988659;      // 0.2 degrees
constexpr double pitchStep = 0.0017453292519943296;     // 0.1 degrees
// Widened from a float, so the value is about 0.34999999404 and not the double nearest 0.35.
constexpr double dustLift = static_cast<double>(0.35f);

// Multiplying by pi and then dividing can round differently from multiplying by wallDegree, so
// swapping one for the other could alter a replay's last bits.
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// At speed 0.1 in gear 0 this gives 0.1 * 350 * 3.33333 + 15, about 131.7.
double RpmInGear(double speed, int32_t gear) { return std::fabs(speed * 350 * gearRatio[gear]) + 15; }

// The tick's values that live only within one call.
struct Tick {
    const CarParams& params;
    const CarStepOptions& options;
    ControlBits input;
    double steerFactor;  // k: 1.0, or 0.3 while the throttle acts; then the sign of the yaw rate
};

int Held(const Tick& tick, ControlBits control) { return (tick.input & control) != 0; }

// The automatic takes the lowest gear that stays below 175 rpm, or gear 4 if none does. At speed
// 0.15 gear 0 would give about 190 and gear 1 gives 120, so gear 1 is chosen. A manual car keeps
// its gear.
void ChooseGearAndRpm(CarState& car, int32_t transmission) {
    if (transmission == 0) {
        car.gear = 4;
        for (int32_t gear = 0; gear < 4; gear++) {
            if (RpmInGear(car.speed, gear) < 175) {
                car.gear = gear;
                break;
            }
        }
    }
    car.rpm = RpmInGear(car.speed, car.gear);
}

void ApplyThrottle(CarState& car, CarWork& work, Tick& tick, int32_t transmission) {
    if (!Held(tick, ControlAccel)) return;
    if (tick.options.controlsNeedGround && !PairOnGround(car)) return;
    if (!(car.rpm < 200)) return;
    // Reached only when the throttle really acts, so holding it in the air or at the rpm limit
    // leaves the steering at full strength.
    tick.steerFactor = 0.3;
    work.tickGrip = tick.params.grip * 1.0 * tick.options.strengthFactor;
    double torque;
    // Torque rises to 1 at 145 rpm, holds to 165 and falls to 0 at 200: 72.5 rpm and 182.5 rpm
    // both give 0.5. The pieces meet without a jump.
    if (car.rpm < 145) {
        torque = car.rpm / 145;
    } else if (car.rpm < 165) {
        torque = 1;
    } else {
        torque = (200 - car.rpm) / 35;
    }
    const double f = (car.gear + 1) * 2.5 * torque;
    const double s = car.speed;
    // The gain shrinks as speed grows through the divisor. At rest in gear 0, 15 rpm gives f of
    // about 0.26 and a gain of about 0.00098 before the car's and transmission's factors.
    car.speed = s + (((4 - car.gear) * 3 + f) / ((s * 3 + 1) * 16000) + 0.00021) *
                        transmissionFactor[transmission] * tick.params.enginePower *
                        tick.options.strengthFactor;
}

void ApplyBrakes(CarState& car, CarWork& work, const Tick& tick) {
    if (!Held(tick, ControlBrake)) return;
    if (tick.options.controlsNeedGround && !PairOnGround(car)) return;
    car.speed = car.speed - 0.002;
    // Runs after ApplyThrottle, so with both controls held the braking grip replaces the
    // throttle's.
    work.tickGrip = tick.params.grip * 1.25 * tick.options.strengthFactor;
    if (car.speed < 0) car.speed = 0;
}

void Steer(CarState& car, CarWork& work, const Tick& tick) {
    const int canSteer = !tick.options.controlsNeedGround || car.frontAirborne == 0;
    // Before the car's factor this is 0.045 degrees a tick, or 0.024 while the throttle acts. With
    // left and right both held the yaw changes cancel, but the speed loss is taken twice.
    const double increment = (0.03 * tick.steerFactor + 0.015) * tick.params.steerRate;
    if (Held(tick, ControlRight) && canSteer) {
        work.yawRate = work.yawRate - increment;
        car.speed = car.speed * 0.9987;
    }
    if (Held(tick, ControlLeft) && canSteer) {
        work.yawRate = work.yawRate + increment;
        car.speed = car.speed * 0.9987;
    }
}

void LimitYawRate(CarState& car, CarWork& work, const Tick& tick) {
    const double s = car.speed;
    // The limit is 0 at rest, so a standing car cannot turn, and it levels off with speed: with a
    // steerRate of 1 it is about 0.54 at speed 0.01 and 0.98 at 0.1.
    const double limit = 180 * s / ((s * 80 + 0.8) * std::numbers::pi) * 1.5 * tick.params.steerRate;
    if (work.yawRate > limit) work.yawRate = limit;
    if (work.yawRate < -limit) work.yawRate = -limit;
}

// Left wins when both directions are held. The angle must stay a multiple of 5 for the steps to
// land on the target exactly; from 20 it takes four ticks to return to 0.
void TurnFrontWheels(CarState& car, const Tick& tick) {
    int32_t target = 0;
    if (Held(tick, ControlRight)) target = -20;
    if (Held(tick, ControlLeft)) target = 20;
    if (car.wheelAngle > target) car.wheelAngle -= 5;
    if (car.wheelAngle < target) car.wheelAngle += 5;
}

// The yaw rate decays toward 0 and stops there rather than swinging to the other side.
void DecayYawRate(CarWork& work, Tick& tick) {
    // Steer needs the plain magnitude, so the sign is applied only now. The decay is 0.015 a tick,
    // or 0.0045 under throttle; a rate of 0.01 would become -0.005 and is set to 0.
    tick.steerFactor = std::copysign(tick.steerFactor, work.yawRate);
    const double before = work.yawRate;
    if (work.yawRate != 0) work.yawRate = work.yawRate - 0.015 * tick.steerFactor;
    if ((before > 0 && work.yawRate < 0) || (before < 0 && work.yawRate > 0)) work.yawRate = 0;
}

// The direction of travel follows the heading by the tick's grip, snapping to it when close.
void Drift(const CarState& car, CarWork& work) {
    double d = car.heading - work.travelHeading;
    // Takes the short way round the circle: heading 350 with travel 10 gives 340, which becomes
    // -20.
    if (d > 180) d = d - 360;
    if (d < -180) d = d + 360;
    if (std::fabs(d) < 0.4) {
        work.travelHeading = car.heading;
    } else {
        const double sign = d > 0 ? 1.0 : -1.0;
        work.travelHeading = work.travelHeading + sign * work.tickGrip * 0.62;
    }
    work.travelHeading = std::fmod(work.travelHeading + 360, 360);
}

void ShiftGears(CarState& car, CarWork& work, const Tick& tick, int32_t transmission) {
    if (tick.options.shiftRule == ShiftNever) return;
    const int allowed = tick.options.shiftRule == ShiftAnyTransmission || transmission == 1;
    if (Held(tick, ControlShiftDown)) {
        // The latch allows one shift per key press and is cleared when the key is released. The
        // rpm was already computed for this tick, so it follows the new gear in the next one.
        if (work.shiftDownLatch == 0 && car.gear > 0 && allowed) {
            work.shiftDownLatch = 1;
            car.gear = car.gear - 1;
        }
    } else {
        work.shiftDownLatch = 0;
    }
    if (Held(tick, ControlShiftUp)) {
        if (work.shiftUpLatch == 0 && car.gear < 4 && allowed) {
            work.shiftUpLatch = 1;
            car.gear = car.gear + 1;
        }
    } else {
        work.shiftUpLatch = 0;
    }
}

void RollBody(CarState& car, const CarWork& work) {
    car.bodyRoll = work.yawRate * car.speed / 3;
    if (car.bodyRoll > bodyRollLimit) car.bodyRoll = bodyRollLimit;
    if (car.bodyRoll < -bodyRollLimit) car.bodyRoll = -bodyRollLimit;
}

void Move(CarState& car, const CarWork& work) {
    // Motion follows the travel heading and not the body's heading, so the car slides sideways
    // while Drift has yet to close the difference.
    car.position.x = car.position.x + std::cos(Radians(work.travelHeading)) * car.speed;
    car.position.z = car.position.z + std::sin(Radians(work.travelHeading)) * car.speed;
}

// Ground height under the point at distance offset / 5 from the car centre in direction angle.
double ProbeGround(const CarState& car, double angle, double offset, int32_t& segment) {
    double ground, along, lateral;
    int32_t previousPoint;
    // The offset is in render units, 5 to a horizontal course unit, hence the division. The
    // segment found is kept for CarryFallOntoNewSegment.
    LocateOnCourse(car.position.x + std::cos(Radians(angle)) * offset / 5,
                   car.position.z + std::sin(Radians(angle)) * offset / 5, &ground, &along, &lateral,
                   &segment, &previousPoint);
    return ground;
}

// A pair that fell below the ground is put onto it; the rise it was given becomes an
// upward fall speed, which is how the car jumps off crests.
void Land(double& height, double& fallSpeed, double ground, double heightBefore, double speed,
          uint32_t launchLimit) {
    if (!(height < ground)) return;
    height = ground;
    // A pair at 2.0 before the tick that meets ground at 2.3 gets a fall speed of -0.3 and so
    // keeps rising next tick. With the launch limit, speed 0.1 allows no less than -0.88.
    fallSpeed = heightBefore - height;
    if (launchLimit && fallSpeed < -8.8 * speed) fallSpeed = -8.8 * speed;
}

// The dust of one wheel pair on the ground: a particle at each of its two wheels.
void EmitDust(const Tick& tick, const CarState& car, double bearing, double distance, double height, double gap) {
    const double bearings[2] = {bearing, -bearing};
    for (double b : bearings) {
        const double x = 5 * car.position.x + std::cos(Radians(car.heading + b)) * distance;
        const double z = 5 * car.position.z + std::sin(Radians(car.heading + b)) * distance;
        // The car's y is still the previous tick's mean here, because StepCarPhysics updates it
        // after the wheel pairs have settled.
        const double y = car.position.y + (height - car.position.y) / 5 + gap / 5 + dustLift;
        tick.options.dust(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                          static_cast<int>(car.speed * 120));
    }
}

void SettleWheelPairs(CarState& car, const Tick& tick, double frontGround, double rearGround,
                      double frontBefore, double rearBefore) {
    car.frontHeight = car.frontHeight - car.frontFallSpeed;
    car.rearHeight = car.rearHeight - car.rearFallSpeed;
    // Both pairs count as airborne until the tests below find them within 0.4 of the ground. A
    // height of 2.3 over ground at 2.0 still passes, with a gap of -0.3.
    car.frontAirborne = 1;
    car.rearAirborne = 1;
    Land(car.frontHeight, car.frontFallSpeed, frontGround, frontBefore, car.speed, tick.options.launchLimit);
    Land(car.rearHeight, car.rearFallSpeed, rearGround, rearBefore, car.speed, tick.options.launchLimit);
    car.frontGap = airborneGap;
    car.rearGap = airborneGap;
    if (car.frontHeight - 0.4 < frontGround) {
        car.frontAirborne = 0;
        car.frontGap = frontGround - car.frontHeight;
        if (tick.options.dust != nullptr)
            EmitDust(tick, car, tick.params.frontLeftBearing, tick.params.frontWheelDist, car.frontHeight,
                     car.frontGap);
    }
    if (car.rearHeight - 0.4 < rearGround) {
        car.rearAirborne = 0;
        car.rearGap = rearGround - car.rearHeight;
        if (tick.options.dust != nullptr)
            EmitDust(tick, car, tick.params.rearLeftBearing, tick.params.rearWheelDist, car.rearHeight, car.rearGap);
    }
    // Gravity is added after landing and acts on the next tick's heights. On flat ground a resting
    // pair drops by this much each tick and Land puts it back with a fall speed of 0.
    car.frontFallSpeed = car.frontFallSpeed + 0.0135;
    car.rearFallSpeed = car.rearFallSpeed + 0.0138;
}

// Puts the car back 1.59 units from the centre line of segment s at the same along position.
void PutBackFromWall(CarState& car, int32_t s, double along, double lateral) {
    car.speed = car.speed - 0.01;
    if (car.speed < 0) car.speed = 0;
    const double a = pointHeading[s] * wallDegree;
    // Turns the position along and across the segment back into course axes, starting from the
    // segment's point. Heading and yaw rate are left as they were.
    car.position.x = pointX[s] + std::cos(a) * along - std::sin(a) * lateral;
    car.position.z = pointZ[s] + std::sin(a) * along + std::cos(a) * lateral;
}

void KeepBetweenWalls(CarState& car) {
    double ground, along, lateral;
    int32_t previousPoint;
    // Refreshes the segment under the car, which PassCheckpoints reads next, so the walls must be
    // handled first.
    LocateOnCourse(car.position.x, car.position.z, &ground, &along, &lateral, &car.segment, &previousPoint);
    // Off every segment's band there is no centre line to be put back onto.
    if (car.segment == 0) return;
    if (lateral < -1.6) {
        // Just inside the 1.6 limit, so the car is not taken as hitting the wall again unless it
        // moves outward.
        lateral = -1.59;
        PutBackFromWall(car, car.segment, along, lateral);
    }
    if (lateral > 1.6) {
        lateral = 1.59;
        PutBackFromWall(car, car.segment, along, lateral);
    }
}

// A lap counts when the car reaches segment 1 after every segment 2..N in order.
void PassCheckpoints(CarState& car, const Tick& tick) {
    if (car.segment != car.nextCheckpoint) return;
    // With 30 segments, reaching 30 makes the next checkpoint 1, and reaching 1 makes it 2 and
    // reports the lap. A skipped segment holds the count until the car drives through it.
    car.nextCheckpoint = car.nextCheckpoint + 1;
    if (car.nextCheckpoint == segmentCount + 1) car.nextCheckpoint = 1;
    if (car.segment == 1 && tick.options.lapComplete) tick.options.lapComplete(car);
}

// A pair that enters a new segment keeps falling at least as fast as two ticks ago.
void CarryFallOntoNewSegment(CarState& car, const CarWork& work) {
    // Keeps a change of slope at a segment joint from throwing the pair up: a fall speed of -0.2
    // after landing goes back to an earlier 0.0135.
    if (work.frontProbeSegment != work.frontProbeSegmentBefore && car.frontFallSpeed < work.frontFallLastTick)
        car.frontFallSpeed = work.frontFallLastTick;
    if (work.rearProbeSegment != work.rearProbeSegmentBefore && car.rearFallSpeed < work.rearFallLastTick)
        car.rearFallSpeed = work.rearFallLastTick;
}

void SpinWheels(CarState& car) {
    car.wheelSpin = car.wheelSpin + car.speed * 4;
    // Restarts from 0 and drops the remainder; speed is not negative, so no lower limit is needed.
    if (car.wheelSpin > 2 * std::numbers::pi) car.wheelSpin = 0;
}

}  // namespace

int PairOnGround(const CarState& car) { return car.frontAirborne == 0 || car.rearAirborne == 0; }

// Must run once before StepCarPhysics in a tick, since the step overwrites the probe segments.
// Each older value is saved before the newer one replaces it; the other order would make both
// equal.
void AdvanceCarHistories(const CarState& car, CarWork& work) {
    work.frontFallLastTick = work.frontFallThisTick;
    work.frontFallThisTick = car.frontFallSpeed;
    work.rearFallLastTick = work.rearFallThisTick;
    work.rearFallThisTick = car.rearFallSpeed;
    work.frontProbeSegmentBefore = work.frontProbeSegment;
    work.rearProbeSegmentBefore = work.rearProbeSegment;
}

void StepCarPhysics(CarState& car, CarWork& work, const CarParams& params, int32_t transmission,
                    ControlBits input, const CarStepOptions& options) {
    Tick tick{params, options, input, 1.0};
    // Follows the control alone, so the light also shows when the brake cannot act in the air.
    if (options.brakeLight) car.brakeLight = Held(tick, ControlBrake) ? 1.0f : 0.0f;
    // The coasting grip, set first so that throttle can lower the factor to 1.0 and braking can
    // raise it to 1.25.
    work.tickGrip = params.grip * 1.15 * options.strengthFactor;

    ChooseGearAndRpm(car, transmission);
    ApplyThrottle(car, work, tick, transmission);
    // Capped before the sound callback, which therefore sees at most 200.
    if (car.rpm > 200) car.rpm = 200;
    if (options.engineSound) options.engineSound(car);
    ApplyBrakes(car, work, tick);
    Steer(car, work, tick);
    LimitYawRate(car, work, tick);
    if (options.wheelAngle) TurnFrontWheels(car, tick);
    DecayYawRate(work, tick);
    // Adding 360 before the remainder keeps the result from going negative: heading 0.5 with a yaw
    // rate of -1 becomes 359.5.
    car.heading = std::fmod(car.heading + work.yawRate + 360, 360);
    Drift(car, work);
    ShiftGears(car, work, tick, transmission);
    car.speed = car.speed - 0.00025;
    if (car.speed < 0) car.speed = 0;
    if (options.bodyRoll) RollBody(car, work);
    Move(car, work);

    // Saved before settling, because Land derives the new fall speed from the height the pair had
    // at the start of the tick.
    const double frontBefore = car.frontHeight;
    const double rearBefore = car.rearHeight;
    const double frontGround = ProbeGround(car, car.heading, params.frontAxle, work.frontProbeSegment);
    const double rearGround = ProbeGround(car, car.heading + 180, params.rearAxle, work.rearProbeSegment);
    SettleWheelPairs(car, tick, frontGround, rearGround, frontBefore, rearBefore);

    KeepBetweenWalls(car);
    PassCheckpoints(car, tick);
    CarryFallOntoNewSegment(car, work);
    car.position.y = (car.frontHeight + car.rearHeight) / 2;
    SpinWheels(car);
}

void StepBodyPitch(CarState& car, double startSpeed) {
    double target = (car.speed - startSpeed) * 20;
    if (target < pitchFloor) target = pitchFloor;
    // The snap range is twice the step, so the pitch settles on its target instead of stepping
    // back and forth across it. A speed gain of 0.001 asks for 0.02 radians.
    if (std::fabs(car.bodyPitch - target) < pitchSnap) {
        car.bodyPitch = target;
    } else if (car.bodyPitch < target) {
        car.bodyPitch = car.bodyPitch + pitchStep;
    } else {
        car.bodyPitch = car.bodyPitch - pitchStep;
    }
}

void ResetCar(CarState& car, CarWork& work, double startZ, double& smoothedPitch) {
    car.position = {0, 0, startZ};
    car.speed = 0;
    car.heading = 0;
    car.frontFallSpeed = 0;
    car.rearFallSpeed = 0;
    car.frontHeight = 0;
    car.rearHeight = 0;
    // The first tick's controls test the airborne flags before the step rewrites them: a
    // run and its replay must both start with the car on the ground, whatever the last
    // tick of the run before left.
    car.frontAirborne = 0;
    car.rearAirborne = 0;
    car.gear = 0;
    car.lap = 1;
    car.segment = 1;
    // The car already stands in segment 1; waiting for 1 would count a lap on the first tick.
    car.nextCheckpoint = 2;
    car.bodyPitch = 0;
    car.bodyRoll = 0;
    car.wheelSpin = 0;
    work.yawRate = 0;
    work.travelHeading = 0;
    // Clearing the histories keeps a fall speed of the previous run from being carried into the
    // new one.
    work.frontFallThisTick = work.frontFallLastTick = 0;
    work.rearFallThisTick = work.rearFallLastTick = 0;
    work.frontProbeSegment = work.frontProbeSegmentBefore = 0;
    work.rearProbeSegment = work.rearProbeSegmentBefore = 0;
    smoothedPitch = std::numbers::pi / 2;
}
