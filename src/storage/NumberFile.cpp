#include "storage/NumberFile.h"

void WriteNumber(FILE* file, int64_t value) { std::fprintf(file, "%d\n", static_cast<int32_t>(value)); }

int NumberReader::Next(long& value) {
    if (ended) return 0;
    if (std::fscanf(file, "%ld", &value) == 1) return 1;
    ended = true;
    return 0;
}

int NumberReader::Read(int32_t& field, long lowest, long highest) {
    long value;
    if (!Next(value)) return 0;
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
