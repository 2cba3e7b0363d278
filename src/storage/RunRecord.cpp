/*
 * Converts a run to and from the lines that replays and ghosts share. ReadRunRecord fills the
 * caller's record but leaves the controls in readLog, a single buffer for both kinds of file, so
 * CopyRunControls must be called before another run is read.
 */
#include "storage/RunRecord.h"

#include <algorithm>

#include "storage/SavedFileRanges.h"

namespace {

// The controls as read, held apart from the logs until the whole file is accepted.
ControlBits readLog[inputLogLength];

}  // namespace

void WriteRunRecord(FILE* file, const RunRecord& run, const uint32_t* log) {
    WriteNumber(file, run.car);
    WriteNumber(file, run.timeMs);
    WriteNumber(file, run.lastTick);
    WriteNumber(file, run.transmission);
    WriteNumber(file, run.course);
    for (uint32_t lap : run.lapTimes) WriteNumber(file, lap);
    WriteControls(file, log, run.lastTick);
}

// The reads must follow the order of the writes in WriteRunRecord, as the lines carry no labels.
int ReadRunRecord(NumberReader& in, RunRecord& run) {
    in.Read(run.car, 0, HighestCarIndex());
    in.Read(run.timeMs);
    in.Read(run.lastTick, 0, kLastTickHighest);
    in.Read(run.transmission, 0, kTransmissionHighest);
    run.courseRead = in.Read(run.course, kCourseLowest, kCourseHighest);
    for (uint32_t& lap : run.lapTimes) in.Read(lap);
    // Tested before the controls are read, so a refused header leaves readLog untouched.
    if (in.Refused()) return 0;
    // Can be fewer than lastTick + 1: a last tick of 9 followed by four controls gives 4, and only
    // those four are copied later.
    run.ticksRead = in.ReadControls(readLog, run.lastTick);
    return 1;
}

void CopyRunControls(const RunRecord& run, uint32_t* log) { std::copy(readLog, readLog + run.ticksRead, log); }
