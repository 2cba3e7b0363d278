// Ghost files: the best time-trial run of each course, in the replay folder.
#include <algorithm>
#include <cstdio>

#include "course/Course.h"
#include "storage/NumberFile.h"
#include "storage/SavedFileRanges.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t kGhostMark = 1;  // the first value of every ghost file

void GhostFileName(char (&name)[32]) { std::snprintf(name, sizeof name, "ghost%d.dat", currentCourse); }

// A ghost as read, held apart from the ghost globals until the whole file is accepted.
struct GhostValues {
    int32_t car = ghostCar;
    uint32_t timeMs = ghostTimeMs;
    int32_t lastTick = ghostTicks;
    int32_t transmission = ghostTransmission;
    int32_t course = currentCourse;
    uint32_t lapTimes[3] = {ghostLapTimes[0], ghostLapTimes[1], ghostLapTimes[2]};
    int32_t ticksRead = 0;
};

ControlBits ghostFileLog[inputLogLength];

// Reads the file after its mark; 0 when the file is refused.
int ReadGhostBody(NumberReader& in, GhostValues& g) {
    in.Read(g.car, 0, HighestCarIndex());
    in.Read(g.timeMs);
    in.Read(g.lastTick, 0, kLastTickHighest);
    in.Read(g.transmission, 0, kTransmissionHighest);
    in.Read(g.course, kCourseLowest, kCourseHighest);
    for (uint32_t& lap : g.lapTimes) in.Read(lap);
    if (in.Refused()) return 0;
    g.ticksRead = in.ReadControls(ghostFileLog, g.lastTick);
    return 1;
}

void CommitGhost(const GhostValues& g) {
    ghostCar = g.car;
    ghostTimeMs = g.timeMs;
    ghostTicks = g.lastTick;
    ghostTransmission = g.transmission;
    currentCourse = g.course;
    for (int lap = 0; lap < 3; ++lap) ghostLapTimes[lap] = g.lapTimes[lap];
    std::copy(ghostFileLog, ghostFileLog + g.ticksRead, ghostLog);
}

}  // namespace

int SaveGhost() {
    if (ghostAvailable == 0) return 0;
    FolderFrame frame("./replay/");
    if (!FolderFrameEntered(frame)) return 0;
    char fileName[32];
    GhostFileName(fileName);
    FILE* file = std::fopen(fileName, "w+");
    if (file == nullptr) return 0;
    WriteNumber(file, kGhostMark);
    WriteNumber(file, ghostCar);
    WriteNumber(file, ghostTimeMs);
    WriteNumber(file, ghostTicks);
    WriteNumber(file, ghostTransmission);
    WriteNumber(file, currentCourse);
    for (uint32_t lap : ghostLapTimes) WriteNumber(file, lap);
    WriteControls(file, ghostLog, ghostTicks);
    std::fclose(file);
    return 1;
}

int LoadGhost() {
    FolderFrame frame("./replay/");
    if (!FolderFrameEntered(frame)) return 0;
    char fileName[32];
    GhostFileName(fileName);
    FILE* file = std::fopen(fileName, "r+");
    if (file == nullptr) return 0;
    NumberReader in(file);
    int32_t mark = 0;
    GhostValues ghost;
    const int accepted = in.Read(mark) && mark == kGhostMark && ReadGhostBody(in, ghost);
    std::fclose(file);
    if (!accepted) return 0;
    CommitGhost(ghost);
    return 1;
}
