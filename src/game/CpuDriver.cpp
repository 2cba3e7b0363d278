#include "game/CpuDriver.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "course/Course.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"

const double cpuStrengthFactor[5] = {1.0, 1.1, 1.2, 1.3, 1.5};

namespace {

const double degreesToRadians = std::numbers::pi / 180.0;

// Whole degrees between the course directions at two points, 0..180.
int32_t BendBetween(int32_t from, int32_t to) {
    int32_t d = std::abs(pointHeading[to] - pointHeading[from]);
    if (d > 180) d = std::abs(d - 360);
    return d;
}

// Signed bend from point `from` to point `to` in whole degrees, -180..180.
int32_t SignedBendBetween(int32_t from, int32_t to) {
    int32_t e = pointHeading[to] - pointHeading[from];
    if (e < -180) e = e + 360;
    if (e > 180) e = e - 360;
    return e;
}

// Throttle or brake: brake when the car is faster than the bend ahead allows.
ControlBits ChoosePedal(int32_t bendAhead, double speed) {
    int32_t targetSpeed = (int32_t)((220 - 1.5 * bendAhead) * cpuStrengthFactor[cpuStrength]
                                    * carParams[cpuCar].grip / 1.45);
    if (targetSpeed < speed * 450 && bendAhead > 0) return ControlBrake;
    return ControlAccel;
}

// The point the driver steers at: course point t moved to the inside of the bend by
// |e| / 20 course units.
void AimPoint(int32_t t, int32_t e, double* ax, double* az) {
    *ax = pointX[t];
    *az = pointZ[t];
    if (e == 0) return;
    double r = std::abs(e) / 20.0;
    int32_t side = e > 0 ? pointHeading[t] + 90 : pointHeading[t] - 90;
    *ax = pointX[t] + std::cos(side * degreesToRadians) * r;
    *az = pointZ[t] + std::sin(side * degreesToRadians) * r;
}

}  // namespace

ControlBits CpuDriverInput(double* yawRate) {
    const CarState& car = cpuCarState;
    int32_t s = car.segment;
    int32_t m = segmentCount - 1;

    int32_t look = (s + (int32_t)(car.speed * 15) + 1) % m;
    int32_t bendAhead = BendBetween(s, look);
    ControlBits bits = ChoosePedal(bendAhead, car.speed);

    int32_t t = bendAhead == 0 ? (s + 3) % m : (s + 1) % m;
    double ax, az;
    AimPoint(t, SignedBendBetween(s, t), &ax, &az);

    int32_t a = (int32_t)(std::atan2(az - car.position.z, ax - car.position.x) * 180 / std::numbers::pi - car.heading);
    if (a < -180) a = a + 360;
    if (a > 0) bits |= ControlLeft;
    if (a < 0) bits |= ControlRight;

    // Damp a turn unless the aim lies at least 2 degrees to that side.
    if (a < 2 && *yawRate > 0) {
        *yawRate = *yawRate / 1.2;
    } else if (a > -2 && *yawRate < 0) {
        *yawRate = *yawRate / 1.2;
    }
    return bits;
}
