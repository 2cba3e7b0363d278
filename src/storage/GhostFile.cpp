// Ghost files: the best time-trial run of each course, in the replay folder.
#include <cstdio>

#include "course/Course.h"
#include "game/RaceState.h"
#include "storage/RunRecord.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t kGhostMark = 1;  // the first value of every ghost file

// The ghost run in memory, on the loaded course.
RunRecord GhostRun() {
    return {ghostCar, ghostTimeMs, ghostTicks, ghostTransmission, currentCourse,
            {ghostLapTimes[0], ghostLapTimes[1], ghostLapTimes[2]}};
}

void CommitGhost(const RunRecord& g) {
    ghostCar = g.car;
    ghostTimeMs = g.timeMs;
    ghostTicks = g.lastTick;
    ghostTransmission = g.transmission;
    currentCourse = g.course;
    for (int lap = 0; lap < 3; ++lap) ghostLapTimes[lap] = g.lapTimes[lap];
    CopyRunControls(g, ghostLog);
}

}  // namespace

int SaveGhost() {
    if (ghostAvailable == 0) return 0;
    FolderFrame frame("./replay/");
    FILE* file = OpenInFolder(frame, CourseFile("ghost").text, "w+");
    if (file == nullptr) return 0;
    WriteNumber(file, kGhostMark);
    WriteRunRecord(file, GhostRun(), ghostLog);
    std::fclose(file);
    return 1;
}

int LoadGhost() {
    FolderFrame frame("./replay/");
    FILE* file = OpenInFolder(frame, CourseFile("ghost").text, "r+");
    if (file == nullptr) return 0;
    NumberReader in(file);
    int32_t mark = 0;
    RunRecord ghost = GhostRun();
    const int accepted = in.Read(mark) && mark == kGhostMark && ReadRunRecord(in, ghost);
    std::fclose(file);
    if (!accepted) return 0;
    CommitGhost(ghost);
    return 1;
}
