// What the menu screens share beyond the menu conventions.
#pragma once

// After a course load: the fly-through camera's course points are taken modulo the new
// segment count, so that it never reads beyond the loaded course.
void ReduceFlyThroughToCourse();
