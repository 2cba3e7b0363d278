/*
 * Works out where the eye and its target lie for the driving, replay, fly-through and turntable
 * views, and hands both to Look, which sets the device's view matrix and records the eye in the
 * shared cameras state. Course x and z are multiplied by 5 and course heights by 20 to reach world
 * units, while a car's own height is used unscaled. The fly-through and turntable also write to
 * the player's car state, so they change more than the view. The driving view reads the smoothed
 * pitch from cameras, and StepSmoothedPitch moves such a value towards the car's real slope.
 */
#include "render/Cameras.h"

#include <cmath>
#include <numbers>

#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/Random.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double radiansPerDegree = pi / 180;
constexpr double pitchSnap = 0.006981317007977318;   // 0.4 degrees
constexpr double pitchReach = 0.08726646259971647;   // 5 degrees

// The front-axle offset as the cameras use it: a car without a usable one (0, negative or
// not a number) looks 1 unit ahead, so that its eye never lies on its target.
double CameraReach(int32_t carIndex) {
    const double frontAxle = carParams[carIndex].frontAxle;
    return std::isfinite(frontAxle) && frontAxle > 0 ? frontAxle : 1.0;
}

// The course point after `index` around the loop; with no course, the point itself.
int32_t NextPoint(int32_t index) { return segmentCount > 0 ? (index + 1) % segmentCount : index; }

D3DXVECTOR3 Vector(double x, double y, double z) {
    return D3DXVECTOR3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// A look-at needs a direction that is not along the up vector (0, 1, 0); without one the
// previous view stays for this frame.
bool HasSideways(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    // Tested on the floats the matrix will use, since two distinct doubles can round to the same
    // float. A NaN coordinate also fails the comparison and keeps the old view.
    const float dx = target.x - eye.x, dz = target.z - eye.z;
    return dx * dx + dz * dz > 0.0f;
}

CameraView Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    if (device != nullptr && HasSideways(eye, target)) {
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        device->SetTransform(D3DTS_VIEW, &view);
    }
    // Recorded even when the view matrix was left alone, so the stored eye can differ from the one
    // on the device for that frame.
    cameras.cameraEyeX = eye.x;
    cameras.cameraEyeY = eye.y;
    cameras.cameraEyeZ = eye.z;
    return {eye, target};
}

// A car's render position raised by `lift`.
D3DXVECTOR3 AboveCar(const CarState& car, double lift) {
    return Vector(5 * car.position.x, car.position.y + lift, 5 * car.position.z);
}

// The replay camera's course point: the middle of the player's decade of segments, kept
// within the course; a course too short for that uses point 0.
int32_t ReplayCameraPoint() {
    // Segment 37 gives 35. With 38 segments the upper limit of 33 then wins, and with 4 segments
    // the limit is -1, which the last line turns into 0.
    int32_t point = (playerCarState.segment / 10) * 10 + 5;
    if (point < 5) point = 5;
    if (point > segmentCount - 5) point = segmentCount - 5;
    return point < 0 ? 0 : point;
}

}  // namespace

double TargetPitch(const CarState& car, int32_t carIndex) {
    // The angle is measured from straight up, not from the horizon: equal heights give 90 degrees,
    // and a front higher by the reach gives 45.
    return std::atan2(CameraReach(carIndex), car.frontHeight - car.position.y);
}

void StepSmoothedPitch(double& s, const CarState& car, int32_t carIndex, double step) {
    const double target = TargetPitch(car, carIndex);
    if (std::fabs(s - target) <= pitchSnap) {
        s = target;
        return;
    }
    if (target > s) s = s + step;
    if (target < s) s = s - step;
    // Limits the lag after the step. In degrees, with s at 80, a target of 90 and a step of 1, s
    // first becomes 81 and is then pulled to 85.
    if (target - pitchReach > s) s = target - pitchReach;
    if (target + pitchReach < s) s = target + pitchReach;
}

void SetProjection() {
    if (device == nullptr) return;
    D3DXMATRIX projection;
    // About 60 degrees of vertical view at 4:3. The far plane at 500 world units equals 100 course
    // units along x or z.
    D3DXMatrixPerspectiveFovLH(&projection, 1.0471667f, 1.3333334f, 1.0f, 500.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

CameraView InCarCamera() {
    const CarState& car = playerCarState;
    const double reach = CameraReach(selectedCar);
    const double s = cameras.playerSmoothedPitch;
    const double h = car.heading * radiansPerDegree;
    const double x = 5 * car.position.x, y = car.position.y + 2, z = 5 * car.position.z;
    // s tilts from the up axis and h turns in the x-z plane. With s at 90 degrees the view is
    // level, and heading 0 looks along +x, heading 90 along +z.
    return Look(Vector(x, y, z), Vector(x + reach * std::cos(h) * std::sin(s), y + reach * std::cos(s),
                                        z + reach * std::sin(h) * std::sin(s)));
}

CameraView ReplayCamera() {
    const int32_t point = ReplayCameraPoint();
    // Rolls a new mode and angle only when the course point changes, so the shot holds steady
    // between changes instead of jumping on each call.
    if (point != cameras.replayCamPoint) {
        cameras.replayCamMode = crt::rand() % 2;
        cameras.replayCamPoint = point;
        cameras.replayCamAngle = crt::rand() % 8;
    }
    const CarState& car = playerCarState;
    D3DXVECTOR3 eye;
    if (cameras.replayCamMode == 0) {
        eye = Vector(5 * pointX[point], 20 * pointHeight[point] + 3.5, 5 * pointZ[point]);
    } else {
        // One of eight directions, 45 degrees apart; a stored 3 means 135 degrees. The eye keeps
        // this offset as the car moves.
        const double angle = 45.0 * cameras.replayCamAngle * radiansPerDegree;
        const double distance = 5 * CameraReach(selectedCar);
        eye = Vector(5 * car.position.x + std::cos(angle) * distance, car.position.y + 3,
                     5 * car.position.z + std::sin(angle) * distance);
    }
    return Look(eye, AboveCar(car, 1));
}

CameraView FlyThroughCamera() {
    cameras.flyStep = cameras.flyStep + 1;
    // Steps run from 0 to 39. Step 40 would equal step 0 of the next point, so wrapping and
    // advancing both indices together keeps the path continuous.
    if (cameras.flyStep > 39) {
        cameras.flyStep = 0;
        cameras.flyPoint = NextPoint(cameras.flyPoint);
        cameras.flyTarget = NextPoint(cameras.flyTarget);
        playerCarState.segment = cameras.flyPoint;
    }
    Vec3d& path = playerCarState.position;
    GetCoursePathPoint(cameras.flyStep, cameras.flyPoint, &path.x, &path.y, &path.z);
    // The eye must be built before the next call, which overwrites the same position with the
    // target's path point.
    const D3DXVECTOR3 eye = Vector(5 * path.x, 20 * path.y + 5, 5 * path.z);
    GetCoursePathPoint(cameras.flyStep, cameras.flyTarget, &path.x, &path.y, &path.z);
    return Look(eye, Vector(5 * path.x, 20 * path.y + 4, 5 * path.z));
}

CameraView TurntableView() {
    CarState& car = playerCarState;
    car.position = {3.0, 0.0, 0.0};
    const D3DXVECTOR3 target = Vector(5 * car.position.x, car.position.y + 1, 0);
    // Two degrees per call makes a full turn in 180 calls; fmod keeps the heading from growing
    // without limit.
    car.heading = std::fmod(car.heading + 2.0, 360.0);
    return Look(D3DXVECTOR3(0.0f, 2.0f, 0.0f), target);
}

// Interpolates linearly in course units, leaving scaling to the caller: heights 2 and 4 at step 10
// give 2.5. The index is not checked, so it must be a valid course point.
void GetCoursePathPoint(int32_t step, int32_t index, double* x, double* y, double* z) {
    const int32_t next = NextPoint(index);
    *x = pointX[index] + (pointX[next] - pointX[index]) / 40.0 * step;
    *y = pointHeight[index] + (pointHeight[next] - pointHeight[index]) / 40.0 * step;
    *z = pointZ[index] + (pointZ[next] - pointZ[index]) / 40.0 * step;
}
