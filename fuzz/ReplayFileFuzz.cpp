// Replay files of any content: a refused file changes nothing, an accepted one leaves the
// last tick and the settings it carries inside their ranges.
#include "FuzzFolder.h"
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "storage/SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("replay/20260101000000.rep", data, size);
    carCount = 4;
    currentCourse = 1;
    raceTick = 0;
    selectedCar = cpuCar = cpuStrength = transmission = 0;
    if (ListReplays() != 2) std::abort();
    const int mode = LoadReplay(0);
    if (mode < 0 || mode > 2) std::abort();
    if (raceTick < 0 || raceTick >= inputLogLength || selectedCar < 0 || selectedCar >= carCount ||
        cpuCar < 0 || cpuCar >= carCount || cpuStrength < 0 || cpuStrength > 4 || transmission < 0 ||
        transmission > 1 || currentCourse < 1 || currentCourse > 3)
        std::abort();
    return 0;
}
