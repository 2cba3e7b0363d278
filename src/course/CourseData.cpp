// The one loaded course.
#include "course/Course.h"

// Storage that the course loaders fill; until then there are no segments and the grid is empty.
int32_t segmentCount = 0;
double pointX[kCoursePointCapacity];
double pointZ[kCoursePointCapacity];
double pointHeight[kCoursePointCapacity];
int16_t pointHeading[kCoursePointCapacity];
int32_t axisSign = -1;
int32_t currentCourse = 1;
uint16_t courseGrid[kGridColumns][kGridRows];
