// The C runtime's random generator as the game relies on it: one process-wide 32-bit
// state, advanced as state * 214013 + 2531011 (mod 2^32) by each rand, which returns bits
// 16 to 30 of the new state (0..32767). The host C library's generator differs, and the
// scenery and the computer car's choice depend on this exact sequence.
#pragma once

#include <cstdint>

namespace crt {
void srand(uint32_t seed);
int rand();
}  // namespace crt
