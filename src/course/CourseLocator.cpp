// The course locator: one grid read finds the segment under a point; the point is then
// measured from the segment's end point and moved at most one segment back and one forward.
#include <cmath>
#include <numbers>

#include "course/Course.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

// The segment number in the point's cell, 0 outside the grid.
int32_t SegmentInCell(double x, double z) {
    const double column = x + 320;
    const double row = axisSign * z + 20;
    // trunc maps (-1, 640) to columns 0..639 and (-1, 480) to rows 0..479.
    if (!(column > -1 && column < kGridColumns && row > -1 && row < kGridRows)) return 0;
    return static_cast<int16_t>(courseGrid[static_cast<int32_t>(column)][static_cast<int32_t>(row)]);
}

// One back around the loop: 0 becomes N (point N is point 0).
int32_t OneBack(int32_t k) { return k - 1 == 0 ? segmentCount : k - 1; }
// One segment on: N + 1 becomes 1.
int32_t OneOn(int32_t s) { return s + 1 == segmentCount + 1 ? 1 : s + 1; }

double AlongFrom(int32_t s, double x, double z) {
    const double a = -pointHeading[s] * kDegToRad;
    return std::cos(a) * (x - pointX[s]) - std::sin(a) * (z - pointZ[s]);
}

double LateralFrom(int32_t s, double x, double z) {
    const double a = -pointHeading[s] * kDegToRad;
    return std::sin(a) * (x - pointX[s]) + std::cos(a) * (z - pointZ[s]);
}

// Position along segment s from its start (0) to its end (5); the divisor bends the
// measure with the heading change between the segment's two points.
double PositionInSegment(int32_t s, int32_t p, double along, double lateral) {
    const double w = std::tan((pointHeading[s] - pointHeading[p] + 90) * kDegToRad);
    return (along + 5) / ((lateral / w + 5) / 5);
}

}  // namespace

double LocateOnCourse(double x, double z, double* groundHeight, double* along, double* lateral,
                      int32_t* segment, int32_t* previousPoint) {
    int32_t s = SegmentInCell(x, z);
    if (s <= 0 || s > segmentCount) {
        *groundHeight = 0;
        *along = 0;
        *lateral = 0;
        *segment = 0;
        *previousPoint = 0;
        return 0;
    }
    int32_t p = OneBack(s);
    double a = AlongFrom(s, x, z);
    const double firstLateral = LateralFrom(s, x, z);
    double u = PositionInSegment(s, p, a, firstLateral);
    if (u < 0) {
        s = OneBack(s);
        p = OneBack(s);
        a = AlongFrom(s, x, z);
        u = PositionInSegment(s, p, a, firstLateral);
    }
    if (u > 5) {
        s = OneOn(s);
        p = OneBack(s);
        a = AlongFrom(s, x, z);
        u = PositionInSegment(s, p, a, firstLateral);
    }
    *groundHeight = ((pointHeight[s] - pointHeight[p]) * (u / 5) + pointHeight[p]) * 5 * 4;
    *along = a;
    *lateral = LateralFrom(s, x, z);
    *segment = s;
    *previousPoint = p;
    return u;
}
