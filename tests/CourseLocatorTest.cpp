#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CourseFixtures.h"

namespace {

struct Located {
    double u, groundHeight, along, lateral;
    int32_t segment, previousPoint;
};

Located Locate(double x, double z) {
    Located l{};
    l.u = LocateOnCourse(x, z, &l.groundHeight, &l.along, &l.lateral, &l.segment, &l.previousPoint);
    return l;
}

TEST(CourseLocator, HalfwayOnAStraightPiece) {
    SetStraightCourse(10);
    RasterizeAscending();
    const Located l = Locate(12.5, 0);  // between points 2 and 3
    EXPECT_EQ(l.segment, 3);
    EXPECT_EQ(l.previousPoint, 2);
    EXPECT_DOUBLE_EQ(l.lateral, 0);
    EXPECT_DOUBLE_EQ(l.along, -2.5);
    EXPECT_DOUBLE_EQ(l.u, 2.5);
    EXPECT_DOUBLE_EQ(l.groundHeight, (pointHeight[2] + pointHeight[3]) / 2 * 20);
}

TEST(CourseLocator, LateralIsPositiveTowardTheLeftOfTheHeading) {
    SetStraightCourse(10);
    RasterizeAscending();
    // Heading 0 points along +x; the left, (-sin a, cos a), is +z of the game's frame.
    const Located l = Locate(12.5, 1.25);
    EXPECT_EQ(l.segment, 3);
    EXPECT_DOUBLE_EQ(l.lateral, 1.25);
    EXPECT_DOUBLE_EQ(l.along, -2.5);
}

TEST(CourseLocator, GroundAtTheEndsOfASegmentIsThePointHeight) {
    SetStraightCourse(10);
    RasterizeAscending();
    // Point 4 lies on the end line of segment 4 and the start line of segment 5.
    const Located l = Locate(20, 0);
    EXPECT_DOUBLE_EQ(l.groundHeight, 20 * pointHeight[4]);
}

TEST(CourseLocator, AtTheEndsOfASegmentAndOnABend) {
    // The straight course, but point 7 turns the course by 45 degrees: segment 7 runs from
    // point 6 (30, 0), heading 0, to point 7 (35, 0), heading 45, so w = tan 135 = -1.
    SetStraightCourse(10);
    pointHeading[7] = 45;
    ClearGrid();
    const double r = std::sqrt(2.0);
    // On the bend: along -2.5 and lateral 1 from point 7, at x = 35 - 3.5 / sqrt 2 and
    // z = -1.5 / sqrt 2. u = 2.5 / ((1 / -1 + 5) / 5) = 3.125, height (3 + 0.5 x 3.125 / 5) x 20.
    // Found in segment 6 (u 7.525), it steps on to 7 with the lateral -1.5 / sqrt 2 measured
    // from point 6: u = 12.5 / (5 + 1.5 / sqrt 2) = 2.0624816, height 64.1249632; the lateral
    // given is measured again from point 7.
    struct Case {
        const char* name;
        double x, z;
        int32_t cell;
        int32_t segment, previous;
        double along, lateral, u, height;
    };
    const Case cases[] = {
        {"u exactly 5 stays", 20, 0, 4, 4, 3, 0, 0, 5, 40},
        {"u exactly 0 stays", 20, 0, 5, 5, 4, -5, 0, 0, 40},
        {"on the bend", 35 - 3.5 / r, -1.5 / r, 7, 7, 6, -2.5, 1, 3.125, 66.25},
        {"on the bend from the segment before", 35 - 3.5 / r, -1.5 / r, 6, 7, 6, -2.5, 1, 2.0624816, 64.1249632},
    };
    for (const Case& c : cases) {
        courseGrid[static_cast<int32_t>(c.x + 320)][static_cast<int32_t>(axisSign * c.z + 20)] = c.cell;
        const Located l = Locate(c.x, c.z);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(l.segment, c.segment);
        EXPECT_EQ(l.previousPoint, c.previous);
        EXPECT_NEAR(l.along, c.along, 1e-7);
        EXPECT_NEAR(l.lateral, c.lateral, 1e-7);
        EXPECT_NEAR(l.u, c.u, 1e-7);
        EXPECT_NEAR(l.groundHeight, c.height, 1e-6);
    }
}

TEST(CourseLocator, OnTheCircleTheOffsetsAreFromTheSegmentsEndPoint) {
    SetCircleCourse();
    RasterizeAscending();
    for (int32_t s = 1; s <= segmentCount; ++s) {
        // The middle of each chord lies inside its own segment.
        const double x = (pointX[s - 1] + pointX[s]) / 2;
        const double z = (pointZ[s - 1] + pointZ[s]) / 2;
        const Located l = Locate(x, z);
        ASSERT_EQ(l.segment, s);
        EXPECT_EQ(l.previousPoint, s == 1 ? segmentCount : s - 1);
        EXPECT_GT(l.u, 2.0);
        EXPECT_LT(l.u, 3.0);
        EXPECT_NEAR(l.along, -2.5, 0.05);
    }
}

TEST(CourseLocator, StepsBackOverPointZeroToTheLastSegment) {
    SetCircleCourse();
    RasterizeAscending();
    // The grid places a point just behind point 0 in segment 1.
    courseGrid[319][20] = 1;
    const Located l = Locate(-0.5, 0);
    EXPECT_EQ(l.segment, segmentCount);
    EXPECT_EQ(l.previousPoint, segmentCount - 1);
    EXPECT_GE(l.u, 0);
    EXPECT_LE(l.u, 5);
}

TEST(CourseLocator, StepsForwardOverPointNToTheFirstSegment) {
    SetCircleCourse();
    RasterizeAscending();
    // The grid places a point just beyond point N (= point 0) in segment N.
    courseGrid[321][20] = static_cast<uint16_t>(segmentCount);
    const Located l = Locate(1.5, 0);
    EXPECT_EQ(l.segment, 1);
    EXPECT_EQ(l.previousPoint, segmentCount);
    EXPECT_NEAR(l.u, 1.5, 0.05);
    EXPECT_NEAR(l.groundHeight, 20 * (pointHeight[segmentCount] + 0.3 * (pointHeight[1] - pointHeight[0])),
                0.05);
}

TEST(CourseLocator, AnEmptyCellGivesNoSegmentAndZeros) {
    SetCircleCourse();
    RasterizeAscending();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double far = 1e300;
    const struct {
        double x, z;
    } points[] = {{0, -100}, {-321, 0}, {320, 0}, {0, 21}, {0, -460}, {nan, 0}, {0, nan}, {far, 0}, {0, -far}};
    for (const auto& p : points) {
        Located l{1, 1, 1, 1, 7, 7};
        l.u = LocateOnCourse(p.x, p.z, &l.groundHeight, &l.along, &l.lateral, &l.segment, &l.previousPoint);
        EXPECT_EQ(l.segment, 0) << p.x << " " << p.z;
        EXPECT_EQ(l.previousPoint, 0);
        EXPECT_EQ(l.u, 0);
        EXPECT_EQ(l.groundHeight, 0);
        EXPECT_EQ(l.along, 0);
        EXPECT_EQ(l.lateral, 0);
    }
}

TEST(CourseLocator, TruncationMapsTheGridEdgesInward) {
    ClearGrid();
    SetStraightCourse(10);
    courseGrid[0][20] = 1;
    courseGrid[kGridColumns - 1][kGridRows - 1] = 2;
    // The cells are read (far from their segments the one-step corrections move the result).
    EXPECT_NE(Locate(-320.5, 0).segment, 0);      // trunc(-0.5) is column 0
    EXPECT_NE(Locate(319.5, -459.5).segment, 0);  // column 639, row 479
    EXPECT_EQ(Locate(-321.0, 0).segment, 0);
    EXPECT_EQ(Locate(320.0, -459.5).segment, 0);
}

TEST(CourseLocator, AfterAFailedLoadNothingIsFound) {
    SetCircleCourse();
    ClearGrid();
    EXPECT_EQ(Locate(2.5, 0).segment, 0);
}

}  // namespace
