// The saved files: replays and ghosts in the replay folder, best times in the data folder.
// All are plain text with one signed decimal number per line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/FolderFrame.h"
#include "platform/win32.h"

constexpr int32_t kReplayListCapacity = 500;

// The last listing of "*.rep" in the replay folder, in name order; only cFileName is used.
extern WIN32_FIND_DATAA replayFiles[kReplayListCapacity];
// The number of replay files listed plus one, or 0 when there is none (501 at most).
extern int32_t replayCount;

// The folder convention of every file function: 1 when the frame entered its folder;
// otherwise shows "GetDir Error" (caption "Error") and gives 0.
int FolderFrameEntered(const FolderFrame& frame);
// Opens the file name of the frame's folder in mode ("r+" or "w+"); null when the frame
// did not enter its folder (shown as above) or the file does not open.
FILE* OpenInFolder(const FolderFrame& frame, const char* name, const char* mode);
// The name of the loaded course's own file of a kind: kind "ghost" on course 2 gives
// "ghost2.dat".
struct CourseFileName {
    char text[32];
};
CourseFileName CourseFile(const char* kind);

// Writes the current run as a new replay named from the local time; versus 0 or 1.
int SaveReplay(int32_t versus);
// Reads replayFiles[index] into the run globals and returns its mode (1 time trial,
// 2 versus), or 0. A file with a value outside its range (last tick 0..71999, car index
// below carCount, transmission 0 or 1, course 1..3, strength 0..4) is refused whole and
// changes nothing. Loads the replay's course when it differs from currentCourse.
int LoadReplay(int32_t index);
// Writes / reads "bestlap%d.dat" of currentCourse: bestTimeTrialMs, bestVersusMs.
int SaveBestTimes();
int LoadBestTimes();
// Writes "ghost%d.dat" of currentCourse when ghostRun.ghostAvailable is set.
int SaveGhost();
// Reads "ghost%d.dat" of currentCourse (its course line sets currentCourse); 1 when a ghost
// was read. A file with a value outside its range is refused whole and changes nothing.
int LoadGhost();
// Lists the replay files into replayFiles and returns replayCount.
int ListReplays();
