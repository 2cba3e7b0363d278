// The folder convention of the file functions: an unreadable working directory is the one
// failure they report.
#include "course/Course.h"
#include "game/ShellState.h"
#include "storage/SavedFiles.h"

int FolderFrameEntered(const FolderFrame& frame) {
    if (frame.Entered()) return 1;
    MessageBoxA(mainWindow, "GetDir Error", "Error", MB_OK);
    return 0;
}

FILE* OpenInFolder(const FolderFrame& frame, const char* name, const char* mode) {
    if (!FolderFrameEntered(frame)) return nullptr;
    return std::fopen(name, mode);
}

CourseFileName CourseFile(const char* kind) {
    CourseFileName name;
    std::snprintf(name.text, sizeof name.text, "%s%d.dat", kind, currentCourse);
    return name;
}
