// The folder convention of the saved files: an unreadable working directory shows
// "GetDir Error" and the function gives 0 without touching a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFolderFixture.h"
#include "game/RaceState.h"
#include "storage/SavedFiles.h"

namespace {

class SavedFilesFolder : public GameFolderTest {};

TEST_F(SavedFilesFolder, EveryFileFunctionReportsAnUnreadableDirectory) {
    ghostRun.ghostAvailable = 1;
    int (*const functions[])() = {ListReplays, SaveBestTimes, LoadBestTimes, SaveGhost, LoadGhost,
                                  [] { return SaveReplay(0); }, [] { return LoadReplay(0); }};
    replayCount = 2;
    for (auto function : functions) {
        boxes.clear();
        FailNextGetcwd();
        EXPECT_EQ(function(), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{"Error: GetDir Error"});
    }
    EXPECT_TRUE(FilesIn("replay").empty());
    EXPECT_TRUE(FilesIn("data").empty());
}

}  // namespace
