// Changing the loaded course, the one sequence of the course selects and of a replay of
// another course, so that no race or replay ever runs on a course without its grid.
#pragma once

#include <cstdint>

// 1 when the loaded course's grid finds a segment under the cars' start place, the course
// origin; 0 after a course file failed to load (its grid is then empty).
int StartPlaceOnCourse();

// After a course load: the fly-through camera's course points are taken modulo the new
// segment count, so that it never reads beyond the loaded course.
void ReduceFlyThroughToCourse();

// Loads course `course`, keeps the fly-through on it and restarts the frame clock; 1 when
// the course can be raced on.
int ChangeCourse(int32_t course);
