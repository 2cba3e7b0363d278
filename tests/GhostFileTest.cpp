// Ghost files: the format line by line, reading back, and the files the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFolderFixture.h"
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "storage/SavedFiles.h"

namespace {

// Passes ghost runs between the globals and replay/ghost3.dat in both directions. The fixture
// fills ghostRun with a 500-tick run on course 3; tests then save it and check the lines, or write
// a short file of their own and load it over that run. Snapshots of the globals, compared member
// by member, show whether a load restored the values or left them alone.
struct GhostValues {
    int32_t car, ticks, transmission, course;
    uint32_t timeMs, lapTimes[3], log[3];
    bool operator==(const GhostValues&) const = default;
};

// Samples only the first three log entries, as many as GhostLines supplies.
GhostValues TakeGhostValues() {
    const GhostRun& run = ghostRun;
    return {run.ghostCar, run.ghostTicks, run.ghostTransmission, currentCourse, run.ghostTimeMs,
            {run.ghostLapTimes[0], run.ghostLapTimes[1], run.ghostLapTimes[2]},
            {run.ghostLog[0], run.ghostLog[1], run.ghostLog[2]}};
}

class GhostFile : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Makes 0 to 3 the valid car numbers; the refusal cases try -1 and 4.
        carCount = 4;
        currentCourse = 3;
        ghostRun.ghostAvailable = 1;
        ghostRun.ghostCar = 2;
        ghostRun.ghostTimeMs = 88000;
        ghostRun.ghostTicks = 500;
        ghostRun.ghostTransmission = 1;
        ghostRun.ghostLapTimes[0] = 29000, ghostRun.ghostLapTimes[1] = 30000, ghostRun.ghostLapTimes[2] = 29000;
        // The log repeats 0, 4, 8 and includes tick 500, so it has 501 entries.
        for (int32_t tick = 0; tick <= 500; ++tick) ghostRun.ghostLog[tick] = static_cast<uint32_t>(tick % 3 * 4);
    }
    void WriteGhost(const std::vector<std::string>& lines) { WriteLines("replay/ghost3.dat", lines); }
    // A ghost of course 3 with ticks 0..2.
    static std::vector<std::string> GhostLines() {
        // In order: mark, car, time, last tick, transmission, course, three lap times, then one
        // log value per tick. A last tick of 2 needs three log values.
        return {"1", "1", "70000", "2", "0", "3", "23000", "23000", "24000", "4", "5", "6"};
    }
};

TEST_F(GhostFile, HoldsGPlus10Lines) {
    ASSERT_EQ(SaveGhost(), 1);
    const std::vector<std::string> lines = Lines("replay/ghost3.dat");
    // Nine head lines and 501 log lines, for ticks 0 to 500.
    ASSERT_EQ(lines.size(), 510u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"1", "2", "88000", "500", "1", "3", "29000", "30000", "29000"}));
    for (int32_t tick = 0; tick <= 500; ++tick) EXPECT_EQ(lines[9 + tick], std::to_string(tick % 3 * 4)) << tick;
}

TEST_F(GhostFile, ReadsBackTheGhostRun) {
    ASSERT_EQ(SaveGhost(), 1);
    const GhostValues saved = TakeGhostValues();
    // Spoils the values so that only a real load can bring them back. currentCourse stays 3, since
    // the file belongs to that course.
    ghostRun.ghostCar = ghostRun.ghostTicks = ghostRun.ghostTransmission = 0;
    ghostRun.ghostTimeMs = ghostRun.ghostLapTimes[1] = 0;
    ghostRun.ghostLog[1] = 77;
    EXPECT_EQ(LoadGhost(), 1);
    EXPECT_EQ(TakeGhostValues(), saved);
}

TEST_F(GhostFile, WithoutAGhostNothingIsWrittenAndTheDirectoryIsNotRead) {
    ghostRun.ghostAvailable = 0;
    // Arms a single failure. Had SaveGhost asked for the directory, it would have used the failure
    // up, and the load below would show no box.
    FailNextGetcwd();
    EXPECT_EQ(SaveGhost(), 0);
    EXPECT_TRUE(FilesIn("replay").empty());
    EXPECT_TRUE(boxes.empty());
    // The failure armed above is still waiting for the next folder frame.
    EXPECT_EQ(LoadGhost(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: GetDir Error"});
}

TEST_F(GhostFile, ItsCourseLineSetsTheCurrentCourse) {
    std::vector<std::string> lines = GhostLines();
    lines[5] = "1";
    WriteGhost(lines);
    EXPECT_EQ(LoadGhost(), 1);
    EXPECT_EQ(currentCourse, 1);
}

TEST_F(GhostFile, AFileThatEndsEarlyLeavesWhatItDoesNotReach) {
    WriteGhost({"1", "0", "65000"});
    EXPECT_EQ(LoadGhost(), 1);
    EXPECT_EQ(ghostRun.ghostCar, 0);
    EXPECT_EQ(ghostRun.ghostTimeMs, 65000u);
    // Still the fixture's 500, as the file stops before the tick line; log entry 2 likewise keeps
    // 2 % 3 * 4 = 8.
    EXPECT_EQ(ghostRun.ghostTicks, 500);
    EXPECT_EQ(ghostRun.ghostLog[2], 8u);
}

TEST_F(GhostFile, FilesWithoutTheMarkOrWithAValueOutOfRangeAreRefusedWhole) {
    // Each case replaces one line of a valid ghost, with line as the zero-based index into
    // GhostLines. The mark 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits.
    const struct {
        const char* name;
        int line;
        const char* value;
    } cases[] = {
        {"mark 0", 0, "0"},
        {"mark 2", 0, "2"},
        {"mark not a number", 0, "x"},
        {"mark 1 beyond 32 bits", 0, "4294967297"},
        {"car -1", 1, "-1"},
        {"car 4", 1, "4"},
        {"last tick -1", 3, "-1"},
        {"last tick 72000", 3, "72000"},
        {"transmission 2", 4, "2"},
        {"transmission -1", 4, "-1"},
        {"course 0", 5, "0"},
        {"course 4", 5, "4"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = GhostLines();
        lines[c.line] = c.value;
        WriteGhost(lines);
        // The fixture's car, time, ticks, transmission, laps and log all differ from those in
        // GhostLines, so a load that stored some of them before refusing would show up here.
        const GhostValues before = TakeGhostValues();
        EXPECT_EQ(LoadGhost(), 0) << c.name;
        EXPECT_EQ(TakeGhostValues(), before) << c.name;
    }
    WriteGhost({});
    EXPECT_EQ(LoadGhost(), 0) << "empty";
    std::filesystem::remove("replay/ghost3.dat");
    EXPECT_EQ(LoadGhost(), 0) << "missing";
    // Refused and missing files are silent, unlike the directory failure, which shows a box.
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
