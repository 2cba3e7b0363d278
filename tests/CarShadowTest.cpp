// The car shadow: a black sheet 4 shadow widths across and 4 shadow lengths along the car,
// lying 0.1 above the ground under each of its points, on the flat and on a slope, and
// black on the screen under a replayed car.
#include "render/CarShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderFixtures.h"
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/Selection.h"
#include "render/Cameras.h"

namespace {

// A square loop of 80 points 5 units apart with corners at (0, 0) and (100, 100) of the
// file's frame, each corner point heading halfway round its turn: its first side climbs 0.05
// a point to height 1, the second stays there.
std::string RampCourse() {
    std::string points, headings;
    for (int i = 0; i <= 80; ++i) {
        const int k = i % 80, side = k / 20, step = k % 20;
        const int x[4] = {5 * step, 100, 100 - 5 * step, 0};
        const int z[4] = {0, 5 * step, 100, 100 - 5 * step};
        const double height[4] = {0.05 * step, 1, 1 - 0.05 * step, 0};
        points += std::to_string(x[side]) + " " + std::to_string(z[side]) + " " + std::to_string(height[side]) + "\n";
        headings += std::to_string(step == 0 ? (90 * side + 315) % 360 : 90 * side) + "\n";
    }
    return "80\n" + points + headings;
}

class CarShadowTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        car = CarParams{};
        car.shadowWidth = 1.7;
        car.shadowLength = 3.5;
    }
    void LoadRamp() {
        WriteData("course2.dat", RampCourse());
        currentCourse = 2;
        ASSERT_EQ(LoadCourse(), 1);
    }
    // The sheet's point at row r, column c, from its strip.
    SegmentVertex Point(double x, double z, double heading, int r, int c) {
        SegmentVertex strip[shadowStripVertices];
        ShadowStrip(x, z, heading, car, r == 4 ? 3 : r, strip);
        return strip[2 * c + (r == 4 ? 1 : 0)];
    }
    CarParams car;
};

TEST_F(CarShadowTest, OnFlatGroundTheSheetIsARectangleTurnedWithTheCar) {
    LoadRamp();
    // On the level second side (height 1, ground 20 render units), at (100, -50).
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 8; ++c) {
            const SegmentVertex v = Point(100, -50, 0, r, c);
            EXPECT_NEAR(v.x, 5 * (100 + (c - 4) * 0.35), 1e-3);
            EXPECT_NEAR(v.y, 20.1, 1e-4);
            EXPECT_NEAR(v.z, 5 * (-50 + (r - 2) * 0.34), 1e-3);
            EXPECT_EQ(v.color, 0xFF000000u);
        }
    // Turned to heading 90: the length runs along z, the width along -x.
    const SegmentVertex corner = Point(100, -50, 90, 0, 0);
    EXPECT_NEAR(corner.x, 5 * (100 + 0.68), 1e-3);
    EXPECT_NEAR(corner.z, 5 * (-50 - 1.4), 1e-3);
}

TEST_F(CarShadowTest, OnASlopeEachPointFollowsTheGroundUnderIt) {
    LoadRamp();
    // Halfway up the climbing side the ground rises 0.2 render units per course unit.
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 8; ++c) {
            const SegmentVertex v = Point(50, 0, 0, r, c);
            EXPECT_NEAR(v.y, 10.1 + 0.2 * (c - 4) * 0.35, 1e-3) << r << ", " << c;
        }
}

TEST_F(CarShadowTest, ANarrowOrShortCarHasASheetOfNoArea) {
    car.shadowWidth = 0;
    for (int c = 0; c <= 8; ++c) EXPECT_EQ(Point(0, 0, 30, 0, c).x, Point(0, 0, 30, 4, c).x);
}

// Pure black: the shadow, which no light lightens.
bool ShadowBlack(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

TEST_F(CarShadowTest, TheReplayedCarHasABlackShadowOnTheGroundAroundIt) {
    gameState = TimeTrialReplay;
    // Three units before course point 5, heading for it, on the ground; the trackside
    // camera stands 3.5 units above point 5 and looks down at the car.
    const double dx = pointX[5] - pointX[4], dz = pointZ[5] - pointZ[4];
    const double length = std::sqrt(dx * dx + dz * dz);
    playerCarState = CarState{};
    playerCarState.position = {pointX[5] - 3 * dx / length, 0, pointZ[5] - 3 * dz / length};
    playerCarState.heading = std::atan2(dz, dx) * 180 / 3.141592653589793;
    double ground = 0, along = 0, lateral = 0;
    int32_t previous = 0;
    LocateOnCourse(playerCarState.position.x, playerCarState.position.z, &ground, &along, &lateral,
                   &playerCarState.segment, &previous);
    playerCarState.position.y = playerCarState.frontHeight = playerCarState.rearHeight = ground;
    cameras.playerSmoothedPitch = 3.141592653589793 / 2;
    selectedCar = 0;
    cameras.replayCamPoint = 5;
    cameras.replayCamMode = 0;
    // Left of the course map, whose outline is black too.
    const auto blackLeftOfTheMap = [](const BackBufferPicture& frame, int y0, int y1) {
        return Count(frame, 0, y0, 490, y1, ShadowBlack);
    };
    RenderFrame();
    const BackBufferPicture shadowed = Frame();
    carParams[0].shadowWidth = 0;
    RenderFrame();
    EXPECT_EQ(blackLeftOfTheMap(Frame(), 0, 480), 0);
    // Seen from above, the sheet shows around the car's foot, in the lower middle.
    const int withShadow = blackLeftOfTheMap(shadowed, 0, 480);
    EXPECT_GT(withShadow, 600);
    EXPECT_EQ(blackLeftOfTheMap(shadowed, 240, 400), withShadow);
}

}  // namespace
