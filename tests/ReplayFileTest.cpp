// Replay files: the format line by line, reading back, the course they load, and the files
// the reader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CourseFixtures.h"
#include "GameFolderFixture.h"
#include "app/Shell.h"
#include "game/CarTable.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "storage/SavedFiles.h"

namespace {

// The run globals a replay carries.
struct RunValues {
    // Equality is defaulted, so it compares every member, arrays element by element. The tests
    // rely on this to show that a refused file changed none of these values.
    int32_t cpuCar, cpuStrength, selectedCar, raceTick, transmission, currentCourse;
    uint32_t finalTimeMs, lapTimes[3], log[4];
    bool operator==(const RunValues&) const = default;
};

// Copies the globals at the moment of the call. The log is only sampled, at ticks 0, 1, 2 and 300,
// so a change to another tick goes unnoticed here.
RunValues TakeRunValues() {
    return {::cpuCar, ::cpuStrength, ::selectedCar, ::raceTick, ::transmission, ::currentCourse, ::finalTimeMs,
            {::lapTimes[0], ::lapTimes[1], ::lapTimes[2]}, {inputLog[0], inputLog[1], inputLog[2], inputLog[300]}};
}

// Each test starts from a finished run already in the globals: course 2, car 3, ticks 0 to 300.
// Tests that read a short file depend on these values, since whatever the file does not reach must
// still hold them.
class ReplayFile : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Bounds the car numbers a file may name: with 4 cars, 0 to 3 are valid and 4 is the first
        // one refused.
        carCount = 4;
        currentCourse = 2;
        selectedCar = 3;
        cpuCar = 1;
        cpuStrength = 4;
        transmission = 1;
        raceTimeMs = 91234;
        raceTick = 300;
        lapTimes[0] = 30000, lapTimes[1] = 31000, lapTimes[2] = 30234;
        // The words cycle through 0, 5, 10 and so on up to 30, so a log shifted by one line would
        // not match. Tick 300 gives 300 % 7 = 6, so 30.
        for (int32_t tick = 0; tick <= 300; ++tick) inputLog[tick] = static_cast<uint32_t>(tick % 7 * 5);
    }
    // Saves the run and lists it; the path of the one replay file.
    std::string SaveAndList(int32_t versus) {
        // The argument chooses the versus layout. The list count is files plus one, so 2 proves
        // that exactly one replay exists and entry 0 is the file just saved.
        EXPECT_EQ(SaveReplay(versus), 1);
        EXPECT_EQ(ListReplays(), 2);
        return std::string("replay/") + replayFiles[0].cFileName;
    }
    // The name is fixed, so a second call within a test still leaves one listed file, at index 0.
    // The listing is needed because LoadReplay takes an index into it, not a path.
    void WriteReplay(const std::vector<std::string>& lines) {
        WriteLines("replay/20260101120000.rep", lines);
        ASSERT_EQ(ListReplays(), 2);
    }
    // A time-trial replay of course 2 with ticks 0..2.
    static std::vector<std::string> TimeTrialLines() {
        // In order: mode, car, race time, last tick, transmission, course, three lap times, then
        // one control word per tick. Last tick 2 therefore needs three words. A versus file has
        // two more lines after the mode, which moves everything behind them by two.
        return {"1", "2", "65000", "2", "0", "2", "20000", "21000", "24000", "4", "5", "6"};
    }
};

// Nine header lines plus 301 control words, because both tick 0 and tick 300 are stored.
TEST_F(ReplayFile, ATimeTrialRunWithLastTick300Has310Lines) {
    const std::string path = SaveAndList(0);
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 310u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"1", "3", "91234", "300", "1", "2", "30000", "31000", "30234"}));
    for (int32_t tick = 0; tick <= 300; ++tick) EXPECT_EQ(lines[9 + tick], std::to_string(tick % 7 * 5)) << tick;
    // Named from the local time of saving.
    const std::string name = replayFiles[0].cFileName;
    ASSERT_EQ(name.size(), 18u);
    // The first character that is not a digit stands at index 14, so the name is fourteen digits
    // followed by the extension.
    EXPECT_EQ(name.find_first_not_of("0123456789"), 14u);
    EXPECT_EQ(name.substr(14), ".rep");
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Only the year is compared, as the seconds can move on between the save and this reading.
    EXPECT_EQ(name.substr(0, 4), std::to_string(now.wYear));
}

// The computer car and its strength follow the mode, giving 11 header lines. Tick 0 is then at
// index 11 and tick 300 at index 311.
TEST_F(ReplayFile, AVersusRunHas312LinesWithTheComputerCarFirst) {
    const std::vector<std::string> lines = Lines(SaveAndList(1));
    ASSERT_EQ(lines.size(), 312u);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"2", "1", "4", "3", "91234"}));
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[311], std::to_string(300 % 7 * 5));
}

TEST_F(ReplayFile, ReadsBackTheRunWithTheRaceTimeAsTheFinalTime) {
    SaveAndList(1);
    // Taken before the globals are wiped, so it describes the run as it was saved.
    const RunValues saved = TakeRunValues();
    selectedCar = cpuCar = cpuStrength = transmission = 0;
    raceTick = -180;
    finalTimeMs = 0;
    lapTimes[0] = lapTimes[1] = lapTimes[2] = 0;
    // Both entries are among the ticks TakeRunValues samples, so a log that was not restored fails
    // the comparison.
    inputLog[1] = inputLog[300] = 99;
    EXPECT_EQ(LoadReplay(0), 2);
    RunValues expected = saved;
    // Saving writes raceTimeMs, but loading stores that line in finalTimeMs. The snapshot still
    // has the earlier final time, so this one field is replaced by the 91234 from SetUp.
    expected.finalTimeMs = 91234;
    EXPECT_EQ(TakeRunValues(), expected);
    EXPECT_EQ(currentCourse, 2);
}

TEST_F(ReplayFile, AVersusReplaySetsTheComputerStrength) {
    WriteReplay({"2", "0", "3", "2", "65000", "2", "0", "2", "20000", "21000", "24000", "4", "5", "6"});
    // Differs from the 3 in the file, so the check below passes only if the load sets it.
    cpuStrength = 1;
    EXPECT_EQ(LoadReplay(0), 2);
    EXPECT_EQ(cpuStrength, 3);
    EXPECT_EQ(cpuCar, 0);
    EXPECT_EQ(raceTick, 2);
    EXPECT_EQ(inputLog[2], 6u);
}

TEST_F(ReplayFile, AReplayOfAnotherCourseLoadsThatCourseFirst) {
    SetCircleCourse();
    Write("data/course3.dat", CourseFileText());
    // Cleared after the course file is written, so the 72 segments checked below can only come
    // from the load.
    segmentCount = 0;
    std::vector<std::string> lines = TimeTrialLines();
    // Index 5 is the course line. The current course is 2, so 3 forces a course load.
    lines[5] = "3";
    WriteReplay(lines);
    resetFrameClock = 0;
    EXPECT_EQ(LoadReplay(0), 1);
    EXPECT_EQ(currentCourse, 3);
    EXPECT_EQ(segmentCount, 72);
    EXPECT_EQ(resetFrameClock, 1u);
    EXPECT_TRUE(boxes.empty());
}

// A non-zero result only says that the replay was read. The course number has already changed and
// a message box has reported the failure, so a caller must find out separately whether the course
// is usable.
TEST_F(ReplayFile, ACourseThatCannotLoadStillGivesTheMode) {
    std::vector<std::string> lines = TimeTrialLines();
    lines[5] = "1";
    WriteReplay(lines);
    EXPECT_EQ(LoadReplay(0), 1);
    EXPECT_EQ(currentCourse, 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"error: load course1 file error"});
}

// Missing lines are not an error, unlike values out of range: what was read is applied and the
// rest keeps its earlier value. Here the transmission, lap times and log stay as SetUp left them,
// so tick 2 is still 10.
TEST_F(ReplayFile, AFileThatEndsEarlyLeavesWhatItDoesNotReach) {
    WriteReplay({"1", "0", "70000", "2"});  // ends before the transmission
    EXPECT_EQ(LoadReplay(0), 1);
    EXPECT_EQ(selectedCar, 0);
    EXPECT_EQ(finalTimeMs, 70000u);
    EXPECT_EQ(raceTick, 2);
    EXPECT_EQ(transmission, 1);
    EXPECT_EQ(lapTimes[0], 30000u);
    EXPECT_EQ(inputLog[2], 2 % 7 * 5u);
    EXPECT_EQ(currentCourse, 2);  // no course number: no course load
    EXPECT_TRUE(boxes.empty());

    // Last tick 2 promises words for ticks 0 to 2, but only the 9 is there. Tick 0 takes it and
    // tick 1 keeps its old 5.
    WriteReplay({"1", "0", "70000", "2", "0", "2", "1", "2", "3", "9"});  // one tick of three
    EXPECT_EQ(LoadReplay(0), 1);
    EXPECT_EQ(inputLog[0], 9u);
    EXPECT_EQ(inputLog[1], 1 % 7 * 5u);
}

TEST_F(ReplayFile, FilesWithAValueOutOfRangeAreRefusedWhole) {
    struct Case {
        const char* name;
        bool versus;
        int line;  // of the file; a versus file holds the computer car and strength as lines 1 and 2
        const char* value;
    };
    // Many values lie one step beyond a limit, such as car 4 with four cars. The mode 4294967297
    // is 2^32 + 1, which would turn into the valid mode 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"mode 0", false, 0, "0"},
        {"mode 3", false, 0, "3"},
        {"mode not a number", false, 0, "x"},
        {"mode 1 beyond 32 bits", false, 0, "4294967297"},
        {"car -1", false, 1, "-1"},
        {"car beyond the car table", false, 1, "4"},
        {"last tick -1", false, 3, "-1"},
        {"last tick 72000", false, 3, "72000"},
        {"transmission 2", false, 4, "2"},
        {"transmission -1", false, 4, "-1"},
        {"course 0", false, 5, "0"},
        {"course 4", false, 5, "4"},
        {"computer car 4", true, 1, "4"},
        {"computer car -1", true, 1, "-1"},
        {"strength 5", true, 2, "5"},
        {"strength -1", true, 2, "-1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = TimeTrialLines();
        if (c.versus) {
            lines[0] = "2";
            // Inserted before the bad value is placed, so that `line` counts in the finished
            // versus file.
            lines.insert(lines.begin() + 1, {"1", "2"});
        }
        lines[c.line] = c.value;
        WriteReplay(lines);
        const RunValues before = TakeRunValues();
        EXPECT_EQ(LoadReplay(0), 0) << c.name;
        EXPECT_EQ(TakeRunValues(), before) << c.name;
    }
    // With no line at all there is no mode to return, so an empty file is refused, while one that
    // ends after some header lines is not.
    Write("replay/20260101120000.rep", "");
    EXPECT_EQ(LoadReplay(0), 0) << "empty";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ReplayFile, OnlyListedFilesAreLoaded) {
    // A listing of two files, then of one: the second entry still names a readable file,
    // but it is no longer in the list.
    WriteLines("replay/20260101110000.rep", TimeTrialLines());
    WriteLines("replay/20260101120000.rep", TimeTrialLines());
    ASSERT_EQ(ListReplays(), 3);
    std::filesystem::remove("replay/20260101110000.rep");
    // The new listing moves the later file to entry 0 but does not clear entry 1. The index must
    // therefore be checked against the count of the last listing: 2 means that only index 0 is
    // valid.
    ASSERT_EQ(ListReplays(), 2);
    ASSERT_STREQ(replayFiles[1].cFileName, "20260101120000.rep");
    EXPECT_EQ(LoadReplay(-1), 0);
    EXPECT_EQ(LoadReplay(1), 0);
    EXPECT_EQ(LoadReplay(kReplayListCapacity), 0);
    EXPECT_EQ(LoadReplay(0), 1);
    std::filesystem::remove("replay/20260101120000.rep");
    EXPECT_EQ(LoadReplay(0), 0);  // listed, but gone
}

TEST_F(ReplayFile, WithoutAReplayFolderTheCurrentDirectoryServes) {
    // This removes a directory only when it is empty, so it has to come before the save.
    std::filesystem::remove("replay");
    EXPECT_EQ(SaveReplay(0), 1);
    EXPECT_EQ(ListReplays(), 2);
    // The name is used without the folder prefix, which shows that the file was saved in the
    // current directory.
    EXPECT_EQ(Lines(replayFiles[0].cFileName).size(), 310u);
}

}  // namespace
