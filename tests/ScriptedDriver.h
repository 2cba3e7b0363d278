// A simple scripted driver for whole races: it steers toward a course point ahead and
// brakes before bends it could not take at its speed. It reads only the car and the
// course, so the same run always gets the same controls.
#pragma once

#include <cmath>
#include <cstdlib>

#include "course/Course.h"
#include "game/CarPhysics.h"
#include "game/Controls.h"

namespace scripted {

constexpr double pi = 3.141592653589793;

inline double WrapDegrees(double d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

// Course point k steps ahead of point s, around the loop (point N is point 0).
inline int32_t PointAhead(int32_t s, int32_t k) { return (s + k) % segmentCount; }

// The fastest speed at which the car can follow a bend of degreesPerPoint: the travel
// direction turns toward the heading by about 0.62 x grip degrees per tick, the heading by
// at most the yaw limit.
inline double CornerSpeed(const CarParams& car, double degreesPerPoint) {
    if (degreesPerPoint < 0.5) return 1.0;
    const double turnPerTick = 0.62 * car.grip;
    return turnPerTick * 5 / degreesPerPoint;
}

inline ControlBits DriverInput(const CarState& car, double yawRate, const CarParams& params) {
    const int32_t s = car.segment >= 1 ? car.segment : 1;
    ControlBits bits = 0;

    // Steer the yaw rate toward a rate that turns the car onto the aim point, so that it
    // neither swings across the road nor scrapes the walls.
    const int32_t aim = PointAhead(s, 2 + static_cast<int32_t>(car.speed * 4));
    const double want = std::atan2(pointZ[aim] - car.position.z, pointX[aim] - car.position.x) * 180 / pi;
    const double error = WrapDegrees(want - car.heading);
    const double wantedYaw = error * 0.08;
    if (yawRate < wantedYaw - 0.02) bits |= ControlLeft;
    if (yawRate > wantedYaw + 0.02) bits |= ControlRight;

    // Brake when some bend within reach asks for less speed than braking can reach by then.
    const double brakingPerTick = 0.002;
    double allowed = 1.0;
    for (int32_t k = 1; k <= 16; k++) {
        const int32_t p = PointAhead(s, k);
        const double bend = std::fabs(WrapDegrees(pointHeading[PointAhead(p, 1)] - pointHeading[p]));
        const double distance = 5.0 * (k - 1);
        const double reach = std::sqrt(std::pow(CornerSpeed(params, bend), 2) + 2 * brakingPerTick * distance);
        if (reach < allowed) allowed = reach;
    }
    bits |= car.speed > allowed ? ControlBrake : ControlAccel;
    return bits;
}

}  // namespace scripted
