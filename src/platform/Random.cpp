/*
 * Keeps one 32-bit state for both functions; unseeded, the first rand gives 41.
 */
#include "platform/Random.h"

namespace {
uint32_t randomState = 1;
}

namespace crt {
void srand(uint32_t seed) { randomState = seed; }

int rand() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
}  // namespace crt
