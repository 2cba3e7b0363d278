// The part of a run that replay and ghost files hold alike, after their first values: the
// car, the time, the last tick, the transmission, the course, the three lap times, then the
// controls of ticks 0..last tick.
#pragma once

#include <cstdint>
#include <cstdio>

#include "storage/NumberFile.h"

struct RunRecord {
    int32_t car;
    uint32_t timeMs;
    int32_t lastTick;
    int32_t transmission;
    int32_t course;
    uint32_t lapTimes[3];
    int courseRead = 0;     // 1 when the file held a course line
    int32_t ticksRead = 0;  // controls read, held apart until CopyRunControls
};

void WriteRunRecord(FILE* file, const RunRecord& run, const uint32_t* log);
// Reads a run into run, whose fields keep their values where the file ends early, and its
// controls into a log held apart; 0 when a value outside its range refuses the file.
int ReadRunRecord(NumberReader& in, RunRecord& run);
// Copies the controls that the last ReadRunRecord read into log.
void CopyRunControls(const RunRecord& run, uint32_t* log);
