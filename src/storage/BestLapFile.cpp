// Best-lap files: the best time-trial and versus times of each course, in the data folder.
#include <cstdio>

#include "game/RaceState.h"
#include "storage/NumberFile.h"
#include "storage/SavedFiles.h"

int SaveBestTimes() {
    FolderFrame frame("./data/");
    FILE* file = OpenInFolder(frame, CourseFile("bestlap").text, "w+");
    if (file == nullptr) return 0;
    WriteNumber(file, bestTimeTrialMs);
    WriteNumber(file, bestVersusMs);
    std::fclose(file);
    return 1;
}

int LoadBestTimes() {
    FolderFrame frame("./data/");
    FILE* file = OpenInFolder(frame, CourseFile("bestlap").text, "r+");
    if (file == nullptr) return 0;
    NumberReader in(file);
    in.Read(bestTimeTrialMs);
    in.Read(bestVersusMs);
    std::fclose(file);
    return 1;
}
