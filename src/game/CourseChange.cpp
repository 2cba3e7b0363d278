/*
 * Switches courses: the start place is looked up only after a successful load, while the
 * fly-through reduction and the clock restart happen either way.
 */
#include "game/CourseChange.h"

#include "course/Course.h"
#include "game/CameraState.h"
#include "game/ShellState.h"

int StartPlaceOnCourse() {
    double ground, along, lateral;
    int32_t segment, previousPoint;
    LocateOnCourse(0, 0, &ground, &along, &lateral, &segment, &previousPoint);
    return segment != 0;
}

void ReduceFlyThroughToCourse() {
    // A count of 0 would make the modulo divide by zero.
    if (segmentCount <= 0) return;  // nothing loaded yet
    cameras.flyPoint = cameras.flyPoint % segmentCount;
    cameras.flyTarget = cameras.flyTarget % segmentCount;
}

int ChangeCourse(int32_t course) {
    currentCourse = course;
    const int loaded = LoadCourse() == 1 && StartPlaceOnCourse();
    ReduceFlyThroughToCourse();
    resetFrameClock = 1;
    return loaded;
}
