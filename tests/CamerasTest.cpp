// The cameras: the smoothed pitch, where each camera stands and looks for known car states,
// the replay camera's points and choices, the fly-through's path, and views without a
// direction.
#include "render/Cameras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DeviceFixture.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/Random.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;

// The vectors hold floats while the expected values are worked out in doubles, hence the
// tolerance.
void ExpectVector(const D3DXVECTOR3& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.z, z, 1e-4);
}

// A course of 50 points: point i at (5 i, -2 i) with height 0.05 i; car 0 with a front axle
// 5 render units ahead; the player car at (2, 1, 3) facing +x, level.
class CameraTest : public ::testing::Test {
protected:
    // The cameras and the car are globals that each test changes, so all the state the cameras
    // read is set again here. Horizontal course units become render units times 5, so the car at
    // (2, 3) is drawn at (10, 15); its height is in render units already.
    void SetUp() override {
        segmentCount = 50;
        // Fills one point more than there are segments. Point 50 is not where the loop closes: the
        // fly-through goes from point 49 to point 0.
        for (int i = 0; i <= 50; ++i) {
            pointX[i] = 5.0 * i;
            pointZ[i] = -2.0 * i;
            pointHeight[i] = 0.05 * i;
        }
        carParams[0] = CarParams{};
        carParams[0].frontAxle = 5;
        selectedCar = 0;
        playerCarState = CarState{};
        playerCarState.position = {2, 1, 3};
        playerCarState.frontHeight = 1;
        playerCarState.segment = 1;
        // Pitch is measured from straight up: pi / 2 is level, smaller values raise the nose and
        // larger ones lower it.
        cameras.playerSmoothedPitch = pi / 2;
        cameras.replayCamPoint = cameras.replayCamMode = cameras.replayCamAngle = 0;
        cameras.flyStep = 0;
        cameras.flyPoint = 1;
        cameras.flyTarget = 2;
    }

    // A car whose front pair stands `rise` render units above its centre.
    static CarState Raised(double rise) {
        CarState car{};
        car.position.y = 1;
        car.frontHeight = 1 + rise;
        return car;
    }
};

TEST_F(CameraTest, TargetPitchIsLevelWhenTheFrontPairIsAsHighAsTheCentre) {
    EXPECT_DOUBLE_EQ(TargetPitch(Raised(0), 0), pi / 2);
    EXPECT_LT(TargetPitch(Raised(0.5), 0), pi / 2);  // front higher: nose up
    EXPECT_GT(TargetPitch(Raised(-0.5), 0), pi / 2);
    // The pitch is atan2(front axle, rise), so a rise of 5 over an axle of 5 gives 45 degrees.
    EXPECT_DOUBLE_EQ(TargetPitch(Raised(5), 0), pi / 4);
}

// One frame of smoothing, all angles in radians. "Up" and "Down" in the first case names speak of
// the value, so "Up" lowers the nose.
struct PitchStepCase {
    const char* name;
    double start;       // s
    double target;      // T
    double step;
    double afterOne;    // s after one frame
};

class SmoothedPitchStep : public CameraTest, public ::testing::WithParamInterface<PitchStepCase> {};

TEST_P(SmoothedPitchStep, MovesSnapsAndStaysWithinFiveDegrees) {
    const PitchStepCase& c = GetParam();
    // T = atan2(5, rise): the rise that gives the wanted target pitch.
    const CarState car = Raised(5 / std::tan(c.target));
    double s = c.start;
    StepSmoothedPitch(s, car, 0, c.step);
    // The target went through tan above and comes back through atan2, so an exact comparison could
    // fail on rounding.
    EXPECT_NEAR(s, c.afterOne, 1e-12);
}

// In the first two cases a target 0.5 degrees away takes two frames: 0.3 for the step, then the
// last 0.2 as a snap onto the target. In the clamped cases the target jumps by 10 degrees; a step
// of 0.4 would leave the pitch 9.6 behind, so it is pulled to 5 degrees from the target instead.
INSTANTIATE_TEST_SUITE_P(
    Cameras, SmoothedPitchStep,
    ::testing::Values(
        PitchStepCase{"UpByTheInCarStep", pi / 2, pi / 2 + 0.5 * degree, inCarPitchStep, pi / 2 + 0.3 * degree},
        PitchStepCase{"SnapsWithinTheLimit", pi / 2 + 0.3 * degree, pi / 2 + 0.5 * degree, inCarPitchStep,
                      pi / 2 + 0.5 * degree},
        PitchStepCase{"DownByTheDrawnCarStep", pi / 2, pi / 2 - 2 * degree, drawnCarPitchStep, pi / 2 - 0.4 * degree},
        PitchStepCase{"ClampedFiveDegreesBelowASuddenRise", pi / 2, pi / 2 - 10 * degree, drawnCarPitchStep,
                      pi / 2 - 5 * degree},
        PitchStepCase{"ClampedFiveDegreesAboveASuddenDrop", pi / 2, pi / 2 + 10 * degree, drawnCarPitchStep,
                      pi / 2 + 5 * degree},
        PitchStepCase{"LevelStaysLevel", pi / 2, pi / 2, inCarPitchStep, pi / 2}),
    [](const ::testing::TestParamInfo<PitchStepCase>& info) { return std::string(info.param.name); });

// The values the program starts with, taken before any test runs.
struct StartValues {
    double player, cpu, ghost;
    int32_t segment, lap;
};
// Copied during static initialisation, because the fixtures overwrite these globals in SetUp.
const StartValues startValues = {cameras.playerSmoothedPitch, cameras.cpuSmoothedPitch, cameras.ghostSmoothedPitch,
                                 playerCarState.segment, playerCarState.lap};

// Uses no fixture and compares only the copies, so the result does not depend on the order of the
// tests.
TEST(CameraStartValues, PitchesStartLevelAndThePlayerCarInSegmentOneOnLapOne) {
    EXPECT_EQ(startValues.player, pi / 2);
    EXPECT_EQ(startValues.cpu, pi / 2);
    EXPECT_EQ(startValues.ghost, pi / 2);
    EXPECT_EQ(startValues.segment, 1);
    EXPECT_EQ(startValues.lap, 1);
}

TEST_F(CameraTest, InCarCameraLooksAlongTheHeadingFromTwoUnitsAbove) {
    playerCarState.heading = 90;
    const CameraView view = InCarCamera();
    // Heading 0 faces +x and 90 faces +z. The eye is the car at (10, 1, 15) raised by 2, and the
    // target lies one front axle, 5 units, further along z.
    ExpectVector(view.eye, 10, 3, 15);
    ExpectVector(view.target, 10, 3, 20);
    // Besides returning the view, the camera publishes its eye in the shared camera state.
    EXPECT_DOUBLE_EQ(cameras.cameraEyeX, 10);
    EXPECT_DOUBLE_EQ(cameras.cameraEyeY, 3);
    EXPECT_DOUBLE_EQ(cameras.cameraEyeZ, 15);
}

TEST_F(CameraTest, InCarCameraTiltsUpByTheSmoothedPitch) {
    cameras.playerSmoothedPitch = pi / 2 - 0.1;
    const CameraView view = InCarCamera();
    // 5 units along the heading, tilted up by 0.1 rad: (5 sin s, 5 cos s).
    ExpectVector(view.target, 10 + 5 * 0.9950041652780258, 3 + 5 * 0.09983341664682815, 15);
}

TEST_F(CameraTest, ACarWithoutAUsableFrontAxleLooksOneUnitAhead) {
    // NaN is listed because it fails every ordered comparison, so a check such as "not above zero"
    // has to be written to catch it as well.
    for (double frontAxle : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        carParams[0].frontAxle = frontAxle;
        const CameraView view = InCarCamera();
        ExpectVector(view.target, 11, 3, 15);
        // With the fallback length of 1, a rise of 1 gives atan2(1, 1), which is 45 degrees.
        EXPECT_DOUBLE_EQ(TargetPitch(Raised(1), 0), pi / 4);
    }
}

struct DecadeCase {
    int32_t segment;
    int32_t point;
};

TEST_F(CameraTest, ReplayCameraPointChangesOnceEveryTenSegments) {
    // The point is the middle of the segment's group of ten: segments 10 to 19 give 15. Segment 50
    // would give 55, beyond this course, and keeps 45.
    const DecadeCase cases[] = {{0, 5},   {1, 5},   {9, 5},   {10, 15}, {19, 15}, {20, 25},
                                {39, 35}, {40, 45}, {49, 45}, {50, 45}};
    for (const DecadeCase& c : cases) {
        playerCarState.segment = c.segment;
        ReplayCamera();
        EXPECT_EQ(cameras.replayCamPoint, c.point) << "segment " << c.segment;
    }
}

TEST_F(CameraTest, ReplayCameraDrawsModeThenAngleOnANewPointOnly) {
    crt::srand(1);  // the generator then gives 41, 18467, 6334
    playerCarState.segment = 12;
    // SetUp left the camera at point 0, so segment 12 selects point 15 as a new point and draws
    // twice.
    ReplayCamera();
    EXPECT_EQ(cameras.replayCamPoint, 15);
    EXPECT_EQ(cameras.replayCamMode, 1);   // 41 % 2
    EXPECT_EQ(cameras.replayCamAngle, 3);  // 18467 % 8
    playerCarState.segment = 19;
    ReplayCamera();
    // Taking the third number of the sequence shows that the second ReplayCamera call used none.
    EXPECT_EQ(crt::rand(), 6334);  // the same decade drew nothing
}

TEST_F(CameraTest, TracksideEyeStandsAboveTheCoursePointAndLooksAtTheCar) {
    playerCarState.segment = 12;
    // Already the point of segment 12, so ReplayCamera sees no new point and does not replace the
    // mode chosen here with a random one.
    cameras.replayCamPoint = 15;
    cameras.replayCamMode = 0;
    const CameraView view = ReplayCamera();
    // Point 15 is (75, -30) at height 0.75. Horizontal values are scaled by 5 and the height by
    // 20, with 3.5 added: (375, 18.5, -150).
    ExpectVector(view.eye, 375, 20 * 0.75 + 3.5, -150);
    // The camera aims 1 unit above the car's centre, which is at height 1.
    ExpectVector(view.target, 10, 2, 15);
    EXPECT_NEAR(cameras.cameraEyeY, 18.5, 1e-5);
}

TEST_F(CameraTest, OrbitEyeFollowsTheCarInOneOfEightDirections) {
    playerCarState.segment = 12;
    cameras.replayCamPoint = 15;
    cameras.replayCamMode = 1;
    cameras.replayCamAngle = 3;  // 135 degrees, 25 units (five front axles) away
    const CameraView view = ReplayCamera();
    // 25 cos 135 and 25 sin 135 are -17.68 and 17.68, added to the car at (10, 15); the eye stands
    // 3 units above the car's centre.
    ExpectVector(view.eye, 10 - 17.677669529663689, 4, 15 + 17.677669529663689);
    ExpectVector(view.target, 10, 2, 15);
}

TEST_F(CameraTest, AReplayOnACourseTooShortForTheCameraUsesPointZero) {
    // Segment 1 would call for point 5, which a course of three segments does not have. Starting
    // from 7 shows that the old point is replaced and not kept.
    segmentCount = 3;
    cameras.replayCamPoint = 7;
    ReplayCamera();
    EXPECT_EQ(cameras.replayCamPoint, 0);
}

TEST_F(CameraTest, FlyThroughMovesAFortiethOfTheWayEachFrame) {
    const CameraView view = FlyThroughCamera();
    EXPECT_EQ(cameras.flyStep, 1);
    EXPECT_EQ(cameras.flyPoint, 1);
    // One step of 40 from point 1 toward point 2: x is 5 + 5/40 = 5.125, times 5 is 25.625. The
    // eye stands 5 units above the path.
    ExpectVector(view.eye, 25.625, 20 * 0.05125 + 5, -10.25);
    // The target runs one point ahead, from point 2 toward point 3, and only 4 units above the
    // path, so the view tilts slightly down.
    ExpectVector(view.target, 50.625, 20 * 0.10125 + 4, -20.25);
    // The player car holds the target point, in course units.
    EXPECT_DOUBLE_EQ(playerCarState.position.x, 10.125);
    EXPECT_DOUBLE_EQ(playerCarState.position.y, 0.10125);
    EXPECT_DOUBLE_EQ(playerCarState.position.z, -4.05);
    EXPECT_EQ(playerCarState.segment, 1);
}

TEST_F(CameraTest, FlyThroughPassesAPointEveryFortyFramesAroundTheLoop) {
    // The last step before a point is reached: step 40 wraps to 0, and the point and the target
    // each move on, 49 to 0 and 0 to 1.
    cameras.flyStep = 39;
    cameras.flyPoint = 49;
    cameras.flyTarget = 0;
    const CameraView view = FlyThroughCamera();
    EXPECT_EQ(cameras.flyStep, 0);
    EXPECT_EQ(cameras.flyPoint, 0);
    EXPECT_EQ(cameras.flyTarget, 1);
    EXPECT_EQ(playerCarState.segment, 0);  // the course window's centre
    ExpectVector(view.eye, 0, 5, 0);
    // Point 1 has height 0.05, which gives 20 * 0.05 + 4 = 5.
    ExpectVector(view.target, 25, 5, -10);
}

TEST_F(CameraTest, FlyThroughInterpolatesFromTheLastPointTowardPointZero) {
    cameras.flyStep = 19;
    cameras.flyPoint = 49;
    cameras.flyTarget = 0;
    const CameraView view = FlyThroughCamera();
    // Step 20 is half way from x 245 at point 49 back to 0 at point 0: 122.5, times 5 is 612.5.
    // Going on to point 50 would give 1237.5.
    ExpectVector(view.eye, 612.5, 20 * 1.225 + 5, -245);
}

TEST_F(CameraTest, PathPointWithoutACourseIsThePointItself) {
    segmentCount = 0;
    double x = 0, y = 0, z = 0;
    // With no segments there is no next point to move toward, so the step of 20 is ignored; on a
    // course it would give x 17.5, half way from 15 to 20.
    GetCoursePathPoint(20, 3, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 15);
    EXPECT_DOUBLE_EQ(y, 0.15000000000000002);
    EXPECT_DOUBLE_EQ(z, -6);
}

TEST_F(CameraTest, TurntablePutsTheCarAtFifteenUnitsAndTurnsItTwoDegrees) {
    // Chosen to cross the full circle: 359 + 2 wraps to 1.
    playerCarState.heading = 359;
    const CameraView view = TurntableView();
    // The car's own position is in course units, so 3 here appears as 15 in the view's target. The
    // position set in SetUp is replaced.
    EXPECT_EQ(playerCarState.position.x, 3.0);
    EXPECT_EQ(playerCarState.position.y, 0.0);
    EXPECT_EQ(playerCarState.position.z, 0.0);
    EXPECT_DOUBLE_EQ(playerCarState.heading, 1);
    ExpectVector(view.eye, 0, 2, 0);
    ExpectVector(view.target, 15, 1, 0);
    EXPECT_DOUBLE_EQ(cameras.cameraEyeY, 2);
}

// With a device: a view whose direction is along the up vector keeps the last view matrix.
class CameraViewOnDevice : public DeviceTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, so that its device exists before the global used by the
        // cameras is pointed at it.
        DeviceTest::SetUp();
        ::device = DeviceTest::device;
        segmentCount = 50;
        // Course and car all lie at the origin, which puts the trackside eye exactly above the car
        // in the straight-down test.
        for (int i = 0; i <= 50; ++i) pointX[i] = pointZ[i] = pointHeight[i] = 0;
        carParams[0] = CarParams{};
        carParams[0].frontAxle = 5;
        selectedCar = 0;
        playerCarState = CarState{};
    }
    // The global is cleared before the base tears down, so it does not outlive the fixture's
    // device.
    void TearDown() override {
        ::device = nullptr;
        DeviceTest::TearDown();
    }
    D3DMATRIX View() {
        D3DMATRIX view;
        DeviceTest::device->GetTransform(D3DTS_VIEW, &view);
        return view;
    }
};

TEST_F(CameraViewOnDevice, SetsTheLookAtOfItsEyeAndTarget) {
    cameras.playerSmoothedPitch = pi / 2;
    const CameraView view = InCarCamera();
    D3DXMATRIX expected;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&expected, &view.eye, &view.target, &up);
    const D3DMATRIX actual = View();
    // Walks the 16 matrix elements as consecutive floats starting at _11.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ((&actual._11)[i], (&expected._11)[i]);
}

TEST_F(CameraViewOnDevice, AViewStraightUpOrDownKeepsThePreviousMatrix) {
    cameras.playerSmoothedPitch = pi / 2;
    InCarCamera();
    const D3DMATRIX before = View();
    // A look-at matrix needs a direction that is not parallel to the up vector: their cross
    // product, the camera's sideways axis, would be zero.
    cameras.playerSmoothedPitch = 0;  // nose straight up: the target lies above the eye
    const CameraView up = InCarCamera();
    EXPECT_DOUBLE_EQ(cameras.cameraEyeY, 2);  // the eye is still published
    // The eye is at height 2 and the whole 5 units of the axle now point upward, hence 7.
    ExpectVector(up.target, 0, 7, 0);
    // Trackside above the car: the camera looks straight down.
    playerCarState.segment = 1;
    // Already the point of segment 1, so mode 0 is not replaced by a random one. The eye is then
    // at (0, 3.5, 0) and the target at (0, 1, 0).
    cameras.replayCamPoint = 5;
    cameras.replayCamMode = 0;
    ReplayCamera();
    const D3DMATRIX after = View();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(std::isnan((&after._11)[i]));
        // Compared exactly, since the matrix must be the one set before and not merely a close
        // result.
        EXPECT_EQ((&after._11)[i], (&before._11)[i]);
    }
}

}  // namespace
