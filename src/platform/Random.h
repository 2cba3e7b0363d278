// The C runtime's random generator as the game relies on it: one process-wide 32-bit
// state, advanced as state * 214013 + 2531011 (mod 2^32) by each rand, which returns bits
// 16 to 30 of the new state (0..32767). The host C library's generator differs, and the
// scenery and the computer car's choice depend on this exact sequence.
#pragma once

#include <cstdint>

namespace crt {
// The runtime's time(NULL) as the game seeds the generator from it: the wall clock's
// seconds since 1970, or the seed a test script fixes.
uint32_t time();
void srand(uint32_t seed);
int rand();
}  // namespace crt
