/*
 * Trims the heap through malloc_trim and reads resident memory from the VmRSS line of
 * /proc/self/status.
 */
#include "platform/ProcessMemory.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

void ReturnFreedMemory() { malloc_trim(0); }

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}
