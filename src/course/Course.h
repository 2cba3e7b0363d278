// The loaded course: its points, the segment grid that finds the segment under a point,
// the locator, and the loaders that read a course file and rebuild all of it.
//
// Segment i (0 <= i < segmentCount) runs from point i to point i + 1 and has the segment
// number i + 1; 0 means no segment. Point segmentCount lies on point 0 (a closed loop).
// pointZ and pointHeading hold the file's values times axisSign (the game's frame); the
// grid is built and read in the file's frame.
#pragma once

#include <cstdint>

constexpr int32_t kCoursePointCapacity = 500;  // points 0..N, so N is at most 499
constexpr int32_t kMinSegmentCount = 10;       // a course file with fewer segments is refused
constexpr int32_t kMaxSegmentCount = kCoursePointCapacity - 1;
constexpr int32_t kGridColumns = 640;  // x from -320 to 320 course units
constexpr int32_t kGridRows = 480;     // the file's z from -20 to 460 course units
constexpr double kCourseBandHalfWidth = 8.0;  // each segment covers 8 units to each side

extern int32_t segmentCount;
extern double pointX[kCoursePointCapacity];
extern double pointZ[kCoursePointCapacity];
extern double pointHeight[kCoursePointCapacity];
extern int16_t pointHeading[kCoursePointCapacity];
extern int32_t axisSign;       // -1; nothing changes it
extern int32_t currentCourse;  // 1..3; 1 before anything is loaded

// Segment number of each course-unit cell, [column][row]: column trunc(x + 320),
// row trunc(file z + 20).
extern uint16_t courseGrid[kGridColumns][kGridRows];

// Loads course currentCourse from "course%d.dat" in the data folder: releases the previous
// meshes, rebuilds the grid and the meshes in ascending order, then the best times and the
// ghost, and draws the meshes once. 0 when the directory cannot be read or the file cannot
// be opened or holds a segment count outside 10..499 ("load course%d file error").
int LoadCourse();

// The start-up load of course 1, run by the start-up loader while it is already inside
// the data folder: reads "course1.dat" from the current directory, rebuilds the grid and the
// meshes in descending order. 0 after the "file error" box (start-up then fails).
int LoadStartupCourse();

// Draws segment i's band (its quad, seed and number i + 1) into the grid.
void RasterizeCourseSegment(int32_t i);

// The grid's rasteriser: the four outline lines P0-P1, P1-P2, P2-P3, P3-P0, then a fill
// from the seed. The value is stored as its low 16 bits.
void RasterizeSegmentQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          int32_t x3, int32_t y3, int32_t seedX, int32_t seedY, int32_t value);
// Sets the cells of one straight line; cells outside the grid are skipped.
void DrawGridLine(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t value);
// Gives the value to every empty cell connected through empty edge neighbours to the seed
// (or to its neighbours when the seed cell is taken). Keeps its own stack; no recursion.
void FloodFillGrid(int32_t x, int32_t y, int32_t value);

// Finds the segment under (x, z) (z in the game's frame) and returns u, the position along
// it from its start (0) to its end (5). Writes the ground height in render units, along and
// lateral (course units from the segment's end point, along and across its heading), the
// segment number 1..segmentCount and the index of its start point (segmentCount for point 0).
//
// No segment: when the point's cell holds 0 (off the band, outside the grid, or after a
// failed load), it writes segment 0, previous point 0, along 0, lateral 0 and ground height
// 0, returns 0, and reads no course table. Callers must not index the course tables with a
// segment of 0; along and lateral 0 keep the walls from acting.
double LocateOnCourse(double x, double z, double* groundHeight, double* along, double* lateral,
                      int32_t* segment, int32_t* previousPoint);
