// Replay files: one saved run in the replay folder, named from the local time of saving.
#include <cstdio>

#include "course/Course.h"
#include "game/CourseChange.h"
#include "game/Selection.h"
#include "storage/RunRecord.h"
#include "storage/SavedFileRanges.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t kTimeTrialMode = 1;
constexpr int32_t kVersusMode = 2;

// The current run, with timeMs as its time, on the loaded course.
RunRecord CurrentRun(uint32_t timeMs) {
    // Saving passes raceTimeMs; loading passes finalTimeMs, as the value to keep when the file
    // holds no time.
    return {selectedCar, timeMs, raceTick, transmission, currentCourse, {lapTimes[0], lapTimes[1], lapTimes[2]}};
}

// A replay as read, held apart from the run globals until the whole file is accepted.
struct ReplayValues {
    // Zero is neither mode, so an empty file is refused by the mode check.
    int32_t mode = 0;
    // The defaults are the present globals, so a short file leaves them unchanged on commit. The
    // :: is needed, since the bare name would mean the member itself.
    int32_t cpuCar = ::cpuCar;
    int32_t cpuStrength = ::cpuStrength;
    RunRecord run = CurrentRun(finalTimeMs);
};

void CommitReplay(const ReplayValues& r) {
    // A time-trial replay holds no CPU values, so the CPU settings are left alone.
    if (r.mode == kVersusMode) {
        cpuCar = r.cpuCar;
        cpuStrength = r.cpuStrength;
    }
    selectedCar = r.run.car;
    finalTimeMs = r.run.timeMs;
    raceTick = r.run.lastTick;
    transmission = r.run.transmission;
    for (int lap = 0; lap < 3; ++lap) lapTimes[lap] = r.run.lapTimes[lap];
    CopyRunControls(r.run, inputLog);
}

}  // namespace

int SaveReplay(int32_t versus) {
    FolderFrame frame("./replay/");
    SYSTEMTIME now;
    GetLocalTime(&now);
    char fileName[64];
    // Zero-padded fields from year down to second, so that sorting by name also sorts by time of
    // saving.
    std::snprintf(fileName, sizeof fileName, "%04d%02d%02d%02d%02d%02d.rep", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    FILE* file = OpenInFolder(frame, fileName, "w+");
    if (file == nullptr) return 0;
    // Only versus files carry the two CPU lines; LoadReplay uses the mode line to know whether to
    // expect them.
    if (versus != 0) {
        WriteNumber(file, kVersusMode);
        WriteNumber(file, cpuCar);
        WriteNumber(file, cpuStrength);
    } else {
        WriteNumber(file, kTimeTrialMode);
    }
    WriteRunRecord(file, CurrentRun(raceTimeMs), inputLog);
    std::fclose(file);
    return 1;
}

int LoadReplay(int32_t index) {
    // replayCount is one more than the number of files: with 3 files it is 4, so indexes 0 to 2
    // pass and 3 is refused. With a count of 0 every index fails.
    if (index < 0 || index >= kReplayListCapacity || index >= replayCount - 1) return 0;
    ReplayValues replay;
    {
        // The frame lives only in this block, so it has ended before ChangeCourse runs below.
        FolderFrame frame("./replay/");
        FILE* file = OpenInFolder(frame, replayFiles[index].cFileName, "r+");
        if (file == nullptr) return 0;
        NumberReader in(file);
        in.Read(replay.mode);
        if (replay.mode == kVersusMode) {
            in.Read(replay.cpuCar, 0, HighestCarIndex());
            in.Read(replay.cpuStrength, 0, kStrengthHighest);
        }
        // A CPU value out of range is caught here too: the reader remembers the refusal and
        // ReadRunRecord tests it.
        const int accepted =
            (replay.mode == kTimeTrialMode || replay.mode == kVersusMode) && ReadRunRecord(in, replay.run);
        std::fclose(file);
        if (!accepted) return 0;
    }
    CommitReplay(replay);
    // The course is changed through ChangeCourse, not by assignment, and only if the file really
    // held a different course.
    if (replay.run.courseRead && replay.run.course != currentCourse) ChangeCourse(replay.run.course);
    return replay.mode;
}
