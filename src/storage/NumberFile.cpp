/*
 * Writes numbers as signed 32-bit decimal lines and reads them back in the same order. Both Read
 * functions go through Next, which stops for good at the first failure, so a caller can read a
 * whole series of fields unchecked and ask Refused once at the end.
 */
#include "storage/NumberFile.h"

#include "game/RaceState.h"

// An unsigned value above 2147483647 is written as a negative number: 4294967295 becomes -1, and
// the cast in the unsigned Read turns it back.
void WriteNumber(FILE* file, int64_t value) { std::fprintf(file, "%d\n", static_cast<int32_t>(value)); }

void WriteControls(FILE* file, const uint32_t* log, int32_t lastTick) {
    for (int32_t tick = 0; tick <= lastTick && tick < inputLogLength; ++tick) WriteNumber(file, log[tick]);
}

int NumberReader::Next(long& value) {
    if (ended) return 0;
    if (std::fscanf(file, "%ld", &value) == 1) return 1;
    ended = true;
    return 0;
}

int NumberReader::Read(int32_t& field, long lowest, long highest) {
    long value;
    if (!Next(value)) return 0;
    // The value is still stored and 1 is still returned; only Refused tells the caller to drop the
    // result.
    if (value < lowest || value > highest) refused = true;
    field = static_cast<int32_t>(value);
    return 1;
}

int NumberReader::Read(uint32_t& field) {
    long value;
    if (!Next(value)) return 0;
    field = static_cast<uint32_t>(value);
    return 1;
}

int32_t NumberReader::ReadControls(uint32_t* log, int32_t lastTick) {
    int32_t ticks = 0;
    while (ticks <= lastTick && ticks < inputLogLength && Read(log[ticks])) ++ticks;
    return ticks;
}
