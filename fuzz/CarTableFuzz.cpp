// Car tables of any content: the count read stays within the ten car slots and every model
// name handed back ends inside its buffer.
#include <cstring>

#include "FuzzFolder.h"
#include "game/CarTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("data/car.txt", data, size);
    CarModelNames names[carCapacity];
    std::memset(names, 'x', sizeof names);
    ReadCarTable("data/car.txt", names);
    if (carCount < 0 || carCount > carCapacity) std::abort();
    for (int32_t i = 0; i < carCount; ++i) {
        for (const char* name : {names[i].body, names[i].lamp, names[i].wheel})
            if (std::memchr(name, '\0', carModelNameLength) == nullptr) std::abort();
    }
    return 0;
}
