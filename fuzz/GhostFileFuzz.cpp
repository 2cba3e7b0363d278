// Ghost files of any content: the ghost's last tick, car, transmission and course stay
// inside their ranges.
#include "FuzzFolder.h"
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "storage/SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("replay/ghost1.dat", data, size);
    carCount = 4;
    currentCourse = 1;
    ghostRun.ghostTicks = ghostRun.ghostCar = ghostRun.ghostTransmission = 0;
    LoadGhost();
    const GhostRun& run = ghostRun;
    if (run.ghostTicks < 0 || run.ghostTicks >= inputLogLength || run.ghostCar < 0 || run.ghostCar >= carCount ||
        run.ghostTransmission < 0 || run.ghostTransmission > 1 || currentCourse < 1 || currentCourse > 3)
        std::abort();
    return 0;
}
