// Small in-memory courses for the grid and locator tests.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "course/Course.h"

// Points 0..n along +x, 5 units apart, heading 0, heights rising by 0.5 per point.
inline void SetStraightCourse(int32_t n) {
    segmentCount = n;
    for (int32_t k = 0; k <= n; ++k) {
        pointX[k] = 5.0 * k;
        pointZ[k] = 0;
        pointHeight[k] = 0.5 * k;
        pointHeading[k] = 0;
    }
}

// A closed polygon of 72 segments turning left by 5 degrees per point (file frame), point 0
// at the origin with heading 0; point 72 lies on point 0 with heading 360.
inline void SetCircleCourse() {
    constexpr int32_t n = 72;
    const double radius = 5 / (2 * std::sin(2.5 * std::numbers::pi / 180));
    segmentCount = n;
    for (int32_t k = 0; k <= n; ++k) {
        const double theta = (k % n) * 5 * std::numbers::pi / 180;
        pointX[k] = radius * std::sin(theta);
        pointZ[k] = axisSign * (radius - radius * std::cos(theta));
        pointHeight[k] = 0.25 * (k % n);
        pointHeading[k] = static_cast<int16_t>(axisSign * k * 5);
    }
}

inline void ClearGrid() { std::memset(courseGrid, 0, sizeof courseGrid); }

// Rasterises every segment, first to last (the order of a course load after start-up).
inline void RasterizeAscending() {
    ClearGrid();
    for (int32_t i = 0; i < segmentCount; ++i) RasterizeCourseSegment(i);
}

// The straight course of n segments, level at height 0, rasterised.
inline void SetLevelStraightCourse(int32_t n) {
    SetStraightCourse(n);
    for (int32_t k = 0; k <= n; ++k) pointHeight[k] = 0;
    RasterizeAscending();
}

// The course file of the course in the tables (file frame).
inline std::string CourseFileText() {
    std::string text = std::to_string(segmentCount) + "\n";
    char line[128];
    for (int32_t k = 0; k <= segmentCount; ++k) {
        std::snprintf(line, sizeof line, "%.9f %.9f %.9f\n", pointX[k], axisSign * pointZ[k], pointHeight[k]);
        text += line;
    }
    for (int32_t k = 0; k <= segmentCount; ++k) text += std::to_string(axisSign * pointHeading[k]) + "\n";
    return text;
}
