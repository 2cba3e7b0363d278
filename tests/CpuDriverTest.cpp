#include <gtest/gtest.h>

#include <cmath>

#include "CourseFixtures.h"
#include "game/CarTable.h"
#include "game/CpuDriver.h"
#include "game/RaceState.h"
#include "game/Selection.h"

namespace {

constexpr ControlBits steeringBits = ControlLeft | ControlRight;

// A level, straight course of 100 segments and a computer car of grip 1 at strength 0,
// standing still in segment 10.
class CpuDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStraightCourse(100);
        cpuCar = 1;
        cpuStrength = 0;
        carParams[cpuCar].grip = 1.0;
        cpuCarState = CarState{};
        cpuCarState.segment = 10;
    }

    // Places the car 10 units behind and 10 to the right of (x, z), so that the point lies
    // 45 degrees to the left of heading 0; the heading then sets the steering angle a:
    // 45 - heading = a +- 0.5 (away from zero), which truncates to a.
    void PlaceCarToSee(double x, double z, int32_t a) {
        cpuCarState.position.x = x - 10;
        cpuCarState.position.z = z - 10;
        cpuCarState.heading = 45 - (a < 0 ? a - 0.5 : a + 0.5);
    }

    ControlBits Drive(double yawRate = 0) {
        yaw = yawRate;
        return CpuDriverInput(&yaw);
    }

    double yaw = 0;
};

TEST_F(CpuDriverTest, LevelCourseAheadAcceleratesAtAnySpeedAndAimsThreePointsAhead) {
    for (double speed : {0.0, 0.3, 0.6, 2.0}) {
        cpuCarState.speed = speed;
        // Aimed exactly at point 13: no steering. Point 11 would lie far to the left.
        PlaceCarToSee(pointX[13], pointZ[13], 0);
        const ControlBits bits = Drive();
        EXPECT_EQ(bits, ControlAccel) << "speed " << speed;
    }
}

TEST_F(CpuDriverTest, BendAcrossTheSeamIsMeasuredTheShortWay) {
    // At 130/450 units per tick the look-ahead is segment + trunc(4.33) + 1 = point 15.
    cpuCarState.speed = 130.0 / 450;
    for (int16_t ahead : {int16_t{10}, int16_t{350}}) {
        pointHeading[10] = static_cast<int16_t>(ahead == 10 ? 350 : 10);
        pointHeading[15] = ahead;
        // A bend of 20 degrees allows 131; a bend of 340 would allow nothing and brake.
        EXPECT_EQ(Drive() & (ControlAccel | ControlBrake), ControlAccel) << "ahead " << ahead;
    }
}

struct TargetSpeedCase {
    int32_t strength;
    double grip;
    int16_t bend;
    int32_t targetSpeed;
};

TEST_F(CpuDriverTest, BrakesAboveTheTargetSpeedOfTheBendAhead) {
    const TargetSpeedCase cases[] = {
        {0, 1.0, 20, 131},
        {3, 1.2, 40, 172},
        {4, 1.2, 40, 198},
    };
    for (const TargetSpeedCase& c : cases) {
        cpuStrength = c.strength;
        carParams[cpuCar].grip = c.grip;
        for (double delta : {-0.1, 0.1}) {
            cpuCarState.speed = (c.targetSpeed + delta) / 450;
            SetStraightCourse(100);
            const int32_t look = 10 + static_cast<int32_t>(cpuCarState.speed * 15) + 1;
            pointHeading[look] = c.bend;
            const ControlBits expected = delta < 0 ? ControlAccel : ControlBrake;
            EXPECT_EQ(Drive() & (ControlAccel | ControlBrake), expected)
                << "target " << c.targetSpeed << " delta " << delta;
        }
    }
}

TEST_F(CpuDriverTest, NeverBrakesWhenTheCourseAheadIsLevel) {
    cpuCarState.speed = 1.5;  // far above any target speed
    EXPECT_EQ(Drive() & (ControlAccel | ControlBrake), ControlAccel);
}

TEST_F(CpuDriverTest, IndicesWrapModuloOneLessThanTheSegmentCount) {
    // With 100 segments the modulus is 99: point 99 is never chosen.
    struct WrapCase {
        int32_t segment;
        int32_t aim;
    };
    const WrapCase cases[] = {{97, 98}, {98, 0}, {99, 1}, {100, 2}};
    for (const WrapCase& c : cases) {
        SetStraightCourse(100);
        cpuCarState.segment = c.segment;
        cpuCarState.speed = 0.2;  // look-ahead: segment + 3 + 1, wrapped
        pointHeading[(c.segment + 4) % 99] = 30;
        PlaceCarToSee(pointX[c.aim], pointZ[c.aim], 0);
        EXPECT_EQ(Drive() & steeringBits, 0u) << "segment " << c.segment;
    }
}

TEST_F(CpuDriverTest, AimShiftsToTheInsideOfTheBendByATwentiethOfIt) {
    struct ShiftCase {
        int16_t bend;
        double distance;
        int32_t side;
    };
    const ShiftCase cases[] = {{40, 2.0, 130}, {-60, 3.0, -150}};
    for (const ShiftCase& c : cases) {
        SetStraightCourse(100);
        pointHeading[11] = c.bend;  // standing still: look-ahead and aim are both point 11
        const double side = c.side * M_PI / 180;
        PlaceCarToSee(pointX[11] + std::cos(side) * c.distance, pointZ[11] + std::sin(side) * c.distance, 0);
        EXPECT_EQ(Drive(), ControlAccel) << "bend " << c.bend;
        // The unshifted point lies several degrees off the aim.
        PlaceCarToSee(pointX[11], pointZ[11], 0);
        EXPECT_NE(Drive() & steeringBits, 0u) << "bend " << c.bend;
    }
}

TEST_F(CpuDriverTest, SteersTowardTheAimAndDampsTurnsThatDoNotLeadToIt) {
    struct DampCase {
        int32_t angle;
        double yawBefore;
        double yawAfter;
        ControlBits steering;
    };
    const DampCase cases[] = {
        {1, 0.6, 0.5, ControlLeft},
        {2, 0.6, 0.6, ControlLeft},
        {5, -0.6, -0.5, ControlLeft},
        {0, 0.6, 0.5, 0},
        {0, -0.6, -0.5, 0},
        {-1, -0.6, -0.5, ControlRight},
        {-2, -0.6, -0.6, ControlRight},
        {-5, 0.6, 0.5, ControlRight},
    };
    for (const DampCase& c : cases) {
        PlaceCarToSee(pointX[13], pointZ[13], c.angle);
        const ControlBits bits = Drive(c.yawBefore);
        EXPECT_EQ(bits & steeringBits, c.steering) << "a = " << c.angle;
        EXPECT_DOUBLE_EQ(yaw, c.yawAfter) << "a = " << c.angle << " yaw " << c.yawBefore;
    }
}

}  // namespace
