// Course files of any content: the loader, the grid it builds and the locator over it
// stay inside their tables.
#include "FuzzFolder.h"
#include "course/Course.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("data/course2.dat", data, size);
    currentCourse = 2;
    if (LoadCourse() == 1) {
        for (int32_t k = 0; k <= segmentCount; k += 7) {
            double ground, along, lateral;
            int32_t segment, previous;
            LocateOnCourse(pointX[k], pointZ[k], &ground, &along, &lateral, &segment, &previous);
            if (segment < 0 || segment > segmentCount || previous < 0 || previous > segmentCount) std::abort();
        }
    }
    return 0;
}
