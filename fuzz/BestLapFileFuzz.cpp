// Best-lap files of any content are read without harm.
#include "FuzzFolder.h"
#include "course/Course.h"
#include "storage/SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("data/bestlap1.dat", data, size);
    currentCourse = 1;
    if (LoadBestTimes() != 1) std::abort();
    return 0;
}
