// Ghost files: the best time-trial run of each course, in the replay folder.
#include <cstdio>

#include "course/Course.h"
#include "game/RaceState.h"
#include "storage/RunRecord.h"
#include "storage/SavedFiles.h"

namespace {

// Written ahead of the shared run record and checked by LoadGhost before anything else is read.
constexpr int32_t kGhostMark = 1;  // the first value of every ghost file

// The ghost run in memory, on the loaded course.
RunRecord GhostRecord() {
    return {ghostRun.ghostCar, ghostRun.ghostTimeMs, ghostRun.ghostTicks, ghostRun.ghostTransmission, currentCourse,
            {ghostRun.ghostLapTimes[0], ghostRun.ghostLapTimes[1], ghostRun.ghostLapTimes[2]}};
}

// Called only once the whole file is accepted, so a refused file leaves the ghost in memory and
// currentCourse as they were.
void CommitGhost(const RunRecord& g) {
    ghostRun.ghostCar = g.car;
    ghostRun.ghostTimeMs = g.timeMs;
    ghostRun.ghostTicks = g.lastTick;
    ghostRun.ghostTransmission = g.transmission;
    currentCourse = g.course;
    for (int lap = 0; lap < 3; ++lap) ghostRun.ghostLapTimes[lap] = g.lapTimes[lap];
    CopyRunControls(g, ghostRun.ghostLog);
}

}  // namespace

int SaveGhost() {
    // Tested before the file is opened, because mode "w+" empties an existing ghost file at once.
    if (ghostRun.ghostAvailable == 0) return 0;
    FolderFrame frame("./replay/");
    FILE* file = OpenInFolder(frame, CourseFile("ghost").text, "w+");
    if (file == nullptr) return 0;
    WriteNumber(file, kGhostMark);
    WriteRunRecord(file, GhostRecord(), ghostRun.ghostLog);
    std::fclose(file);
    return 1;
}

int LoadGhost() {
    FolderFrame frame("./replay/");
    FILE* file = OpenInFolder(frame, CourseFile("ghost").text, "r+");
    if (file == nullptr) return 0;
    NumberReader in(file);
    int32_t mark = 0;
    // Starts from the ghost in memory, so values a short file does not reach stay as they are: a
    // file that ends after the time line changes only the car and the time.
    RunRecord ghost = GhostRecord();
    // The order of the && matters: a missing or different mark stops here, before ReadRunRecord
    // replaces the controls it holds apart.
    const int accepted = in.Read(mark) && mark == kGhostMark && ReadRunRecord(in, ghost);
    std::fclose(file);
    if (!accepted) return 0;
    CommitGhost(ghost);
    return 1;
}
