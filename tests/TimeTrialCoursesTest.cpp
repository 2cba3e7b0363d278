// Whole time trials on each of the three generated courses with the generated car table:
// three laps, lap times that add up, a replay that retraces the run, the run as the ghost.
#include <gtest/gtest.h>

#include <filesystem>

#include "RaceFixtures.h"
#include "course/Course.h"
#include "storage/SavedFiles.h"

namespace {

class TimeTrialOnGeneratedCourse : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        const std::filesystem::path data = std::filesystem::path(VMQ_RUN_DIR) / "data";
        for (const char* file : {"course1.dat", "course2.dat", "course3.dat"})
            std::filesystem::copy_file(data / file, std::filesystem::path("data") / file);
        CarModelNames names[carCapacity];
        ASSERT_EQ(ReadCarTable((data / "car.txt").c_str(), names), 1);
        currentCourse = GetParam();
        ASSERT_EQ(LoadCourse(), 1);
        UseVirtualClock(1000);
        ghostEnabled = 1;
    }
    void TearDown() override { UseRealClock(); }
    InRunFolder runFolder;
};

TEST_P(TimeTrialOnGeneratedCourse, ScriptedTimeTrialReplaysAndBecomesTheGhost) {
    const int32_t course = GetParam();
    StartTimeTrial((course - 1) % carCount, course % 2);
    const std::vector<CarSnapshot> run = DriveTimeTrial(40000);
    ASSERT_EQ(gameState, TimeTrialReplay) << "three laps within 40000 ticks";
    EXPECT_EQ(lapTimes[0] + lapTimes[1] + lapTimes[2], finalTimeMs);
    EXPECT_EQ(bestTimeTrialMs, finalTimeMs);
    EXPECT_EQ(ghostRun.ghostAvailable, 1u);
    EXPECT_EQ(ReplayAndCompare(run), raceTick - 300);
    EXPECT_EQ(gameState, TimeTrialSavePrompt);
}

// The run saved as a replay file and loaded back replays identically; the best time and
// the ghost saved at the finish come back with the course, and the ghost from the file
// re-drives the run.
TEST_P(TimeTrialOnGeneratedCourse, SavedReplayBestTimeAndGhostSurviveTheirFiles) {
    StartTimeTrial(GetParam() % carCount, 0);
    const std::vector<CarSnapshot> run = DriveTimeTrial(40000);
    ASSERT_EQ(gameState, TimeTrialReplay);
    const uint32_t finalTime = finalTimeMs;
    const int32_t lastTick = raceTick;
    ASSERT_EQ(SaveReplay(0), 1);

    for (ControlBits& entry : inputLog) entry = ControlBrake;
    raceTick = 0;
    finalTimeMs = 0;
    ASSERT_EQ(ListReplays(), 2);  // one file
    ASSERT_EQ(LoadReplay(0), 1);
    EXPECT_EQ(raceTick, lastTick);
    EXPECT_EQ(finalTimeMs, finalTime);
    gameState = TimeTrialReplay;
    replayReturnState = ReplayList;
    resetPlayerCar = resetGhostCar = 1;
    EXPECT_EQ(ReplayAndCompare(run), lastTick - 300);
    EXPECT_EQ(gameState, ReplayList);

    ghostRun.ghostAvailable = 0;
    ghostRun.ghostTicks = 0;
    for (ControlBits& entry : ghostRun.ghostLog) entry = 0;
    bestTimeTrialMs = noTimeMs;
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_EQ(bestTimeTrialMs, finalTime);
    ASSERT_EQ(ghostRun.ghostAvailable, 1u);
    StartTimeTrial(0, 1);
    for (int32_t i = 0; i < 180 + ghostRun.ghostTicks; i++) {
        RunTick(0);
        if (raceTick >= 0) {
            ASSERT_TRUE(SameCar(Snapshot(ghostCarState), run[raceTick])) << "tick " << raceTick;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, TimeTrialOnGeneratedCourse, ::testing::Values(1, 2, 3));

}  // namespace
