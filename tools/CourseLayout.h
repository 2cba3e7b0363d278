// Lays out a closed course from a few corners: the straights between them with each corner
// rounded by an arc, cut into 5-unit segments, closed exactly on point 0, with heights from
// knots along the way.
#pragma once

#include <string>
#include <vector>

struct CourseCorner {
    double x, z;    // where the two straights meet, file frame
    double radius;  // of the arc that rounds the corner
    double height;  // ground height at the middle of the arc
    // Heights spread evenly along the straight that leads to this corner (crests, dips).
    std::vector<double> straightHeights;
};

enum class HeightBlend { Smooth, Linear };

struct CourseDesign {
    // Point 0 lies at the origin heading +x; the straight from the last corner back to the
    // origin runs along +x too. The ground keeps height 0 for 50 units on each side of
    // point 0; heights elsewhere come from the corners' and straights' knots.
    std::vector<CourseCorner> corners;
    std::vector<double> closingStraightHeights;  // on the straight back to the origin
    HeightBlend blend;
};

struct LaidOutCourse {
    std::vector<double> x, z, height;  // points 0..N, file frame, course units
    std::vector<int> heading;          // whole degrees, file frame; point N holds 360
};

// False (with a message) when the corners leave no room for their arcs.
bool LayOutCourse(const CourseDesign& design, LaidOutCourse& out);
bool WriteCourseFile(const std::string& path, const LaidOutCourse& course);
