// The replay list: the names of the replay files in the replay folder, in name order.
#include "storage/SavedFiles.h"

WIN32_FIND_DATAA replayFiles[kReplayListCapacity];
int32_t replayCount = 0;

int ListReplays() {
    FolderFrame frame("./replay/");
    if (!FolderFrameEntered(frame)) return 0;
    replayCount = 0;
    HANDLE search = FindFirstFileA("*.rep", &replayFiles[0]);
    if (search == INVALID_HANDLE_VALUE) return replayCount;
    replayCount = kReplayListCapacity + 1;
    for (int32_t k = 1; k < kReplayListCapacity; ++k) {
        if (!FindNextFileA(search, &replayFiles[k])) {
            replayCount = k + 1;
            break;
        }
    }
    FindClose(search);
    return replayCount;
}
