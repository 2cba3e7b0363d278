// Best-lap files: two lines in the data folder; a missing file leaves the preset times.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFolderFixture.h"
#include "course/Course.h"
#include "game/RaceState.h"
#include "storage/SavedFiles.h"

namespace {

class BestLapFile : public GameFolderTest {};

TEST_F(BestLapFile, HoldsTheTwoBestTimesOfTheCourse) {
    currentCourse = 2;
    bestTimeTrialMs = 61000;
    bestVersusMs = noTimeMs;
    ASSERT_EQ(SaveBestTimes(), 1);
    // The second line is noTimeMs in digits, so an unset time is saved like any other number.
    EXPECT_EQ(Read("data/bestlap2.dat"), "61000\n5999990\n");
    // Cleared so that the values checked below can only come from the file.
    bestTimeTrialMs = bestVersusMs = 0;
    EXPECT_EQ(LoadBestTimes(), 1);
    EXPECT_EQ(bestTimeTrialMs, 61000u);
    EXPECT_EQ(bestVersusMs, noTimeMs);
}

TEST_F(BestLapFile, AMissingOrShortFileLeavesTheTimesAsTheyWere) {
    currentCourse = 1;
    bestTimeTrialMs = bestVersusMs = noTimeMs;
    EXPECT_EQ(LoadBestTimes(), 0);
    EXPECT_EQ(bestTimeTrialMs, noTimeMs);
    Write("data/bestlap1.dat", "45000\n");
    // One line is enough for a return of 1, which says that the file opened; the second read finds
    // nothing and bestVersusMs keeps its value.
    EXPECT_EQ(LoadBestTimes(), 1);
    EXPECT_EQ(bestTimeTrialMs, 45000u);
    EXPECT_EQ(bestVersusMs, noTimeMs);
    // A missing file is no error for the player: only a folder failure shows a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BestLapFile, WithoutADataFolderTheCurrentDirectoryServes) {
    // The frame still counts as entered when its folder is gone, so the file lands in the
    // directory the game runs in.
    std::filesystem::remove("data");
    currentCourse = 3;
    EXPECT_EQ(SaveBestTimes(), 1);
    EXPECT_TRUE(std::filesystem::exists("bestlap3.dat"));
}

}  // namespace
