// The course maps "map%d.dds": each course drawn from its course file at the race display's
// scale, so that the map dot, drawn at (563 + x / 5, 303 - z / 5) over the map at (500, 300),
// runs along the drawn course.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

// The points of a course file, in the file's frame and course units.
struct CoursePoints {
    std::vector<double> x, z, height;
};

// Map pixel coordinates (continuous, pixel p covering [p, p + 1)) of a point of the course
// file's frame: where the centre of the 3 x 3 map dot lands for a car standing there.
inline double MapColumn(double x) { return 64.5 + x / 5; }
inline double MapRow(double fileZ) { return 4.5 + fileZ / 5; }

// Reads a course file: the segment count N, then N + 1 points (x, z, height). False after
// printing why when the file is missing or malformed.
bool ReadCourseFile(const std::string& path, CoursePoints& out);

// The 128 x 128 map picture of a course, with its number written under it.
bool DrawCourseMap(const CoursePoints& course, int number, Image& out);

// Writes map<number>.dds from course<number>.dat of the data folder. A missing course file is
// reported and gives a map without a course line, so the rest of the data folder is still made.
bool WriteCourseMap(const std::string& dataDir, int number);
