// Best-lap files: the best time-trial and versus times of each course, in the data folder.
#include <cstdio>

#include "course/Course.h"
#include "game/RaceState.h"
#include "storage/NumberFile.h"
#include "storage/SavedFiles.h"

namespace {

void BestLapFileName(char (&name)[32]) { std::snprintf(name, sizeof name, "bestlap%d.dat", currentCourse); }

}  // namespace

int SaveBestTimes() {
    FolderFrame frame("./data/");
    char fileName[32];
    BestLapFileName(fileName);
    FILE* file = OpenInFolder(frame, fileName, "w+");
    if (file == nullptr) return 0;
    WriteNumber(file, bestTimeTrialMs);
    WriteNumber(file, bestVersusMs);
    std::fclose(file);
    return 1;
}

int LoadBestTimes() {
    FolderFrame frame("./data/");
    char fileName[32];
    BestLapFileName(fileName);
    FILE* file = OpenInFolder(frame, fileName, "r+");
    if (file == nullptr) return 0;
    NumberReader in(file);
    in.Read(bestTimeTrialMs);
    in.Read(bestVersusMs);
    std::fclose(file);
    return 1;
}
