// The layer's live objects across the game's life: course changes and replays leave the
// counts that one of them leaves, and the real game's shutdown releases every object.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "GameFixtures.h"
#include "GameWindowDevice.h"
#include "RunGame.h"
#include "platform/ProcessMemory.h"
#include "render/SegmentMesh.h"
#include "storage/SavedFiles.h"

namespace {

using Counts = std::array<int64_t, kLayerObjectKinds>;

Counts LiveCounts() {
    Counts counts;
    for (int kind = 0; kind < kLayerObjectKinds; ++kind) counts[kind] = LiveLayerObjects(static_cast<LayerObject>(kind));
    return counts;
}

class LayerObjectCountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGameWindowDevice();
        if (HasFatalFailure()) return;
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
    }
    void TearDown() override {
        for (int32_t i = 0; i < segmentCount; ++i) segmentMeshes[i].Release();
        CloseGameWindowDevice();
    }

    void LoadCourseNumber(int32_t course) {
        currentCourse = course;
        ASSERT_EQ(LoadCourse(), 1);
    }

    // A replay of `ticks` ticks with Accel held, on the given course.
    void WriteReplay(const std::string& name, int mode, int course, int ticks) {
        std::ofstream file(folder.root / "replay" / name);
        file << mode << "\n";
        if (mode == 2) file << "1\n2\n";
        file << "0\n60000\n" << ticks - 1 << "\n0\n" << course << "\n20000\n20000\n20000\n";
        for (int t = 0; t < ticks; ++t) file << ControlAccel << "\n";
    }

    // Chooses replay `index` on the replay list and plays it for its length and the end.
    void PlayReplay(int32_t index) {
        gameState = ReplayList;
        replayIndex = index;
        Press(ControlAccel);
        ASSERT_TRUE(gameState == TimeTrialReplay || gameState == VersusReplay) << gameState;
        Ticks(0, 600);
    }

    RunFolder folder;
};

// The counts, and the resident memory within 2 MB: nothing a course's meshes hold outlives
// them, in the layer or in the graphics driver.
TEST_F(LayerObjectCountsTest, HundredCourseChangesLeaveTheCountsOfOne) {
    LoadCourseNumber(2);
    LoadCourseNumber(3);
    LoadCourseNumber(1);
    const Counts afterOne = LiveCounts();
    [[maybe_unused]] const long residentAfterOne = ResidentKilobytes();
    for (int change = 0; change < 99; ++change) LoadCourseNumber(1 + (change + 1) % 3);
    LoadCourseNumber(1);
    EXPECT_EQ(LiveCounts(), afterOne);
#ifndef __SANITIZE_ADDRESS__  // its allocator holds up to 256 MB of freed blocks back
    EXPECT_LE(ResidentKilobytes(), residentAfterOne + 2048) << "after one change " << residentAfterOne << " kB";
#endif
}

TEST_F(LayerObjectCountsTest, HundredReplaysLeaveTheCountsOfOne) {
    WriteReplay("20260101000001.rep", 1, 2, 400);
    WriteReplay("20260101000002.rep", 2, 3, 400);
    ASSERT_EQ(ListReplays(), 3);
    PlayReplay(0);
    PlayReplay(1);
    const Counts afterOne = LiveCounts();
    for (int replay = 0; replay < 98; ++replay) PlayReplay(replay % 2);
    EXPECT_EQ(LiveCounts(), afterOne);
}

TEST(LayerObjectCountsAtExit, ShutdownReleasesEveryObject) {
    TempFolder folder;
    GameProcess game(folder, "game", "counts 5\nquit 30\n");
    EXPECT_EQ(game.Wait(), 0);
    const std::string errors = game.Errors();
    EXPECT_NE(errors.find("counts 5: "), std::string::npos) << errors;
    EXPECT_EQ(errors.find("counts 5: resident-kb 0 "), std::string::npos) << errors;
    EXPECT_NE(errors.find(" textures 0 vertex-buffers 0 index-buffers 0 declarations 0 sound-buffers 0\n"),
              std::string::npos)
        << errors;
    const size_t exit = errors.find("counts exit: ");
    ASSERT_NE(exit, std::string::npos) << errors;
    EXPECT_NE(errors.find("textures 0 vertex-buffers 0 index-buffers 0 declarations 0 sound-buffers 0", exit),
              std::string::npos)
        << errors;
}

}  // namespace
