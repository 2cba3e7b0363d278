// Replay files: one saved run in the replay folder, named from the local time of saving.
#include <algorithm>
#include <cstdio>

#include "app/Shell.h"
#include "course/Course.h"
#include "game/Selection.h"
#include "storage/NumberFile.h"
#include "storage/SavedFileRanges.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t kTimeTrialMode = 1;
constexpr int32_t kVersusMode = 2;

// A replay as read, held apart from the run globals until the whole file is accepted.
struct ReplayValues {
    int32_t mode = 0;
    int32_t cpuCar = ::cpuCar;
    int32_t cpuStrength = ::cpuStrength;
    int32_t selectedCar = ::selectedCar;
    uint32_t finalTimeMs = ::finalTimeMs;
    int32_t lastTick = raceTick;
    int32_t transmission = ::transmission;
    int32_t course = 0;
    int courseRead = 0;
    uint32_t lapTimes[3] = {::lapTimes[0], ::lapTimes[1], ::lapTimes[2]};
    int32_t ticksRead = 0;
};

ControlBits replayLog[inputLogLength];

// Reads the file after its mode; 0 when the file is refused.
int ReadReplayBody(NumberReader& in, ReplayValues& r) {
    in.Read(r.selectedCar, 0, HighestCarIndex());
    in.Read(r.finalTimeMs);
    in.Read(r.lastTick, 0, kLastTickHighest);
    in.Read(r.transmission, 0, kTransmissionHighest);
    r.courseRead = in.Read(r.course, kCourseLowest, kCourseHighest);
    for (uint32_t& lap : r.lapTimes) in.Read(lap);
    if (in.Refused()) return 0;
    r.ticksRead = in.ReadControls(replayLog, r.lastTick);
    return 1;
}

void CommitReplay(const ReplayValues& r) {
    if (r.mode == kVersusMode) {
        cpuCar = r.cpuCar;
        cpuStrength = r.cpuStrength;
    }
    selectedCar = r.selectedCar;
    finalTimeMs = r.finalTimeMs;
    raceTick = r.lastTick;
    transmission = r.transmission;
    for (int lap = 0; lap < 3; ++lap) lapTimes[lap] = r.lapTimes[lap];
    std::copy(replayLog, replayLog + r.ticksRead, inputLog);
}

}  // namespace

int SaveReplay(int32_t versus) {
    FolderFrame frame("./replay/");
    if (!FolderFrameEntered(frame)) return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "%04d%02d%02d%02d%02d%02d.rep", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    FILE* file = std::fopen(fileName, "w+");
    if (file == nullptr) return 0;
    if (versus != 0) {
        WriteNumber(file, kVersusMode);
        WriteNumber(file, cpuCar);
        WriteNumber(file, cpuStrength);
    } else {
        WriteNumber(file, kTimeTrialMode);
    }
    WriteNumber(file, selectedCar);
    WriteNumber(file, raceTimeMs);
    WriteNumber(file, raceTick);
    WriteNumber(file, transmission);
    WriteNumber(file, currentCourse);
    for (uint32_t lap : lapTimes) WriteNumber(file, lap);
    WriteControls(file, inputLog, raceTick);
    std::fclose(file);
    return 1;
}

int LoadReplay(int32_t index) {
    if (index < 0 || index >= kReplayListCapacity || index >= replayCount - 1) return 0;
    ReplayValues replay;
    {
        FolderFrame frame("./replay/");
        if (!FolderFrameEntered(frame)) return 0;
        FILE* file = std::fopen(replayFiles[index].cFileName, "r+");
        if (file == nullptr) return 0;
        NumberReader in(file);
        in.Read(replay.mode);
        if (replay.mode == kVersusMode) {
            in.Read(replay.cpuCar, 0, HighestCarIndex());
            in.Read(replay.cpuStrength, 0, kStrengthHighest);
        }
        const int accepted =
            (replay.mode == kTimeTrialMode || replay.mode == kVersusMode) && ReadReplayBody(in, replay);
        std::fclose(file);
        if (!accepted) return 0;
    }
    CommitReplay(replay);
    if (replay.courseRead && replay.course != currentCourse) {
        resetFrameClock = 1;
        currentCourse = replay.course;
        LoadCourse();
    }
    return replay.mode;
}
