// The three generated course files, loaded through the course loader: closed, evenly spaced,
// inside the grid, never near themselves, their whole band covered by the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "GameFolderFixture.h"
#include "course/Course.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

class GeneratedCourse : public GameFolderTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        const std::string name = "course" + std::to_string(GetParam()) + ".dat";
        std::filesystem::copy_file(std::string(VMQ_RUN_DIR) + "/data/" + name, "data/" + name);
        currentCourse = GetParam();
        ASSERT_EQ(LoadCourse(), 1);
    }
    static double FileZ(int k) { return axisSign * pointZ[k]; }
    static double Distance(int a, int b) { return std::hypot(pointX[a] - pointX[b], pointZ[a] - pointZ[b]); }
    static double WrapDegrees(double d) { return std::remainder(d, 360.0); }
};

TEST_P(GeneratedCourse, IsAClosedLoopFromTheOrigin) {
    const int n = segmentCount;
    EXPECT_GE(n, 150);
    EXPECT_LE(n, 450);
    EXPECT_EQ(pointX[0], 0);
    EXPECT_EQ(pointZ[0], 0);
    EXPECT_EQ(pointHeading[0], 0);
    EXPECT_EQ(pointX[n], pointX[0]);
    EXPECT_EQ(pointZ[n], pointZ[0]);
    EXPECT_EQ(pointHeight[n], pointHeight[0]);
    EXPECT_EQ((pointHeading[n] - pointHeading[0]) % 360, 0);
    // Height 0 around the start.
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(pointHeight[k], 0) << k;
        EXPECT_EQ(pointHeight[n - k], 0) << n - k;
    }
}

TEST_P(GeneratedCourse, PointsAreFiveUnitsApartAndHeadTheWayTheCourseRuns) {
    const int n = segmentCount;
    for (int k = 0; k < n; ++k) {
        ASSERT_NEAR(Distance(k, k + 1), 5.0, 1e-6) << k;
        // The course direction at a point: from the point before it to the point after it.
        const int before = k == 0 ? n - 1 : k - 1;
        const double direction = std::atan2(pointZ[k + 1] - pointZ[before], pointX[k + 1] - pointX[before]);
        EXPECT_LE(std::fabs(WrapDegrees(pointHeading[k] - direction / kDegToRad)), 1.0) << k;
        EXPECT_LE(std::abs(pointHeading[k + 1] - pointHeading[k]), 15) << k;
    }
}

TEST_P(GeneratedCourse, ItsBandLiesInsideTheGridAndNeverNearItself) {
    const int n = segmentCount;
    for (int k = 0; k <= n; ++k) {
        EXPECT_GT(pointX[k] - kCourseBandHalfWidth, -319) << k;
        EXPECT_LT(pointX[k] + kCourseBandHalfWidth, 319) << k;
        EXPECT_GT(FileZ(k) - kCourseBandHalfWidth, -19) << k;
        EXPECT_LT(FileZ(k) + kCourseBandHalfWidth, 459) << k;
    }
    // Points more than 8 segments apart along the loop keep two band widths between them.
    for (int a = 0; a < n; ++a) {
        for (int b = a + 9; b < n; ++b) {
            if (n - (b - a) <= 8) continue;
            ASSERT_GE(Distance(a, b), 2 * kCourseBandHalfWidth + 1) << a << " " << b;
        }
    }
}

TEST_P(GeneratedCourse, TheGridCoversTheWholeBandAndTheLocatorFindsEachSegment) {
    const int n = segmentCount;
    for (int s = 1; s <= n; ++s) {
        const int p = s - 1;
        for (double u = 0.25; u < 5; u += 0.5) {
            const double f = u / 5;
            const double x = pointX[p] + (pointX[s] - pointX[p]) * f;
            const double z = pointZ[p] + (pointZ[s] - pointZ[p]) * f;
            const double a = std::atan2(pointZ[s] - pointZ[p], pointX[s] - pointX[p]);
            for (double lateral = -7.0; lateral <= 7.0; lateral += 0.5) {
                const double px = x - std::sin(a) * lateral, pz = z + std::cos(a) * lateral;
                double ground, along, measured;
                int32_t segment, previous;
                LocateOnCourse(px, pz, &ground, &along, &measured, &segment, &previous);
                ASSERT_NE(segment, 0) << s << " u " << u << " lateral " << lateral;
                if (std::fabs(lateral) > 2.0) continue;
                // Where the cars drive, the segment is this one or a neighbour.
                const int off = (segment - s + n) % n;
                EXPECT_TRUE(off == 0 || off == 1 || off == n - 1) << s << " found " << segment;
                EXPECT_NEAR(ground, 20 * (pointHeight[p] + (pointHeight[s] - pointHeight[p]) * f), 1.0) << s;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachCourse, GeneratedCourse, ::testing::Values(1, 2, 3));

// What makes each course its own.
struct HeightProfile {
    double highest, steepest, sharpestCrest;  // height units; per segment; per segment change
    int longestStraight;                      // segments whose headings stay within 2 degrees
};

HeightProfile Profile() {
    HeightProfile h{0, 0, 0, 0};
    for (int k = 0; k < segmentCount; ++k) {
        h.highest = std::max(h.highest, pointHeight[k]);
        const double slope = pointHeight[k + 1] - pointHeight[k];
        h.steepest = std::max(h.steepest, std::fabs(slope));
        if (k > 0) h.sharpestCrest = std::max(h.sharpestCrest, (pointHeight[k] - pointHeight[k - 1]) - slope);
        // Around the loop: the start straight runs on over point N.
        int lowest = pointHeading[k], highest = pointHeading[k], length = 0;
        for (int end = k + 1; length < segmentCount; ++end, ++length) {
            const int heading = end > segmentCount ? pointHeading[end - segmentCount] + pointHeading[segmentCount]
                                                   : pointHeading[end];
            lowest = std::min(lowest, heading);
            highest = std::max(highest, heading);
            if (highest - lowest > 2) break;
        }
        h.longestStraight = std::max(h.longestStraight, length);
    }
    return h;
}

class GeneratedCourseCharacter : public GameFolderTest {
protected:
    HeightProfile Load(int course) {
        const std::string name = "course" + std::to_string(course) + ".dat";
        std::filesystem::copy_file(std::string(VMQ_RUN_DIR) + "/data/" + name, "data/" + name);
        currentCourse = course;
        EXPECT_EQ(LoadCourse(), 1);
        return Profile();
    }
};

TEST_F(GeneratedCourseCharacter, OneIsFlatWithLongStraights) {
    const HeightProfile h = Load(1);
    EXPECT_EQ(h.highest, 0);
    EXPECT_GE(h.longestStraight, 30);
}

TEST_F(GeneratedCourseCharacter, TwoRollsGently) {
    const HeightProfile h = Load(2);
    EXPECT_GE(h.highest, 1.0);
    EXPECT_LE(h.steepest, 0.1);
    // Over its tops the slope changes too little to lift a car: at top speed (about 0.6
    // units per tick) a change of 0.05 per segment would outrun the gravity of 0.0135
    // render units per tick squared.
    EXPECT_LE(h.sharpestCrest, 0.025);
}

TEST_F(GeneratedCourseCharacter, ThreeClimbsAndFallsOverCrests) {
    const HeightProfile h = Load(3);
    EXPECT_GE(h.highest, 3.0);
    EXPECT_LE(h.steepest, 0.25);
    // Crests that a car at speed leaves the ground over (see course 2).
    EXPECT_GE(h.sharpestCrest, 0.1);
}

}  // namespace
