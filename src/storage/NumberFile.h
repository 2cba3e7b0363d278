// The saved files' one number per line: written with "%d\n", read with "%ld" (so any
// white space separates the values).
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>

void WriteNumber(FILE* file, int64_t value);
// Writes the controls of ticks 0..lastTick of a log.
void WriteControls(FILE* file, const uint32_t* log, int32_t lastTick);

// Reads a file's numbers in order. Once a number is missing (the file ended or holds
// something else) nothing further is read and every later field keeps its value. A number
// outside its field's range refuses the whole file.
class NumberReader {
public:
    explicit NumberReader(FILE* file) : file(file) {}

    // Each gives 1 when a number was read into the field. A signed field refuses numbers
    // outside 32 bits too, so that no larger number passes for a small one.
    int Read(int32_t& field, long lowest = std::numeric_limits<int32_t>::min(),
             long highest = std::numeric_limits<int32_t>::max());
    int Read(uint32_t& field);

    // Reads the controls of ticks 0..lastTick (at most the 72000 ticks a log holds) into
    // log and gives how many were there.
    int32_t ReadControls(uint32_t* log, int32_t lastTick);

    bool Ended() const { return ended; }
    bool Refused() const { return refused; }

private:
    int Next(long& value);

    FILE* file;
    bool ended = false;
    bool refused = false;
};
