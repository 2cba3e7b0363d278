// The wall clock's seconds, the game's start-up seed; a test script may fix them.
#include <ctime>

#include "platform/Random.h"
#include "platform/TestDriver.h"

namespace crt {
uint32_t time() {
    uint32_t seed = 0;
    if (ScriptedSeed(seed)) return seed;
    return static_cast<uint32_t>(std::time(nullptr));
}
}  // namespace crt
