/*
 * Drives the replay list screen one tick at a time through the game's globals. Each test writes
 * its replay files into a temporary run folder, enters the list from the main menu, feeds it
 * controls and checks the game state, the cursor and the loaded run. The accept latch, acceptHeld,
 * links the screens: the Accel that opened the list must be released before it can choose a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixtures.h"
#include "storage/SavedFiles.h"

namespace {

class ReplayListScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
        // Files name car 2, the highest number valid with three cars.
        carCount = 3;
    }

    // A replay in the replay folder: mode, computer car and strength (versus), car 2,
    // 40000 ms, last tick 3, manual, the course, three laps, four control words.
    void WriteReplay(const std::string& name, int mode, int course = 1) {
        std::ofstream file(folder.root / "replay" / name);
        file << mode << "\n";
        if (mode == 2) file << "1\n3\n";
        // Last tick 3 matches the four control words at the end. The last word, 8, differs from
        // the others, so finding it at tick 3 shows that the whole log was read.
        file << "2\n40000\n3\n1\n" << course << "\n13000\n13000\n14000\n4\n4\n5\n8\n";
    }

    // The main menu's replay row, chosen with the given controls.
    void EnterList(ControlBits held = ControlAccel) {
        // Leaves the controls down after one tick, so Accel still counts as held when the list
        // takes over.
        gameState = MainMenu;
        menuCursor = 2;
        Tick(held);
        ASSERT_EQ(gameState, static_cast<u32>(ReplayList));
    }

    // Built before SetUp runs, so the folder exists when the start-up data is loaded.
    RunFolder folder;
};

TEST_F(ReplayListScreenTest, CursorRunsOverTheListedFiles) {
    WriteReplay("20260101000001.rep", 1);
    WriteReplay("20260101000002.rep", 1);
    WriteReplay("20260101000003.rep", 2);
    EnterList();
    // Three held ticks count as one step, from 0 to 1. From there the index should go to 2, 1 and
    // 0, with the shift controls in between leaving it alone. If Shift Up acted like Up, the next
    // Down would reach only 1.
    Ticks(ControlDown, 3);
    EXPECT_EQ(replayIndex, 1);
    Press(ControlShiftUp);
    Press(ControlDown);
    EXPECT_EQ(replayIndex, 2);
    Press(ControlUp);
    Press(ControlShiftDown);
    Press(ControlUp);
    EXPECT_EQ(replayIndex, 0);
}

// One file gives a list count of 2, so a limit taken from the count without allowing for the extra
// one would let Down reach index 1, where no file is listed.
TEST_F(ReplayListScreenTest, WithOneFileTheIndexStaysAtZero) {
    WriteReplay("20260101000001.rep", 1);
    EnterList();
    Press(ControlDown);
    Press(ControlUp);
    EXPECT_EQ(replayIndex, 0);
}

TEST_F(ReplayListScreenTest, AccelStartsTheReplayOfTheFilesMode) {
    struct ModeCase {
        int mode;
        u32 state;
    };
    for (const ModeCase& c : {ModeCase{1, TimeTrialReplay}, ModeCase{2, VersusReplay}}) {
        // Both modes run in one test, so the globals and the folder are set up afresh. A file or
        // state left from the first pass could otherwise decide the second.
        StartGameValues();
        std::filesystem::remove_all(folder.root / "replay");
        std::filesystem::create_directories(folder.root / "replay");
        WriteReplay("20260101000001.rep", c.mode);
        EnterList();
        Press(ControlAccel);
        EXPECT_EQ(gameState, c.state);
        EXPECT_EQ(resetPlayerCar, 1u);
        EXPECT_EQ(resetCpuCar, 1u);
        EXPECT_EQ(resetGhostCar, 1u);
        // Tells the replay which screen to go back to when it ends.
        EXPECT_EQ(replayReturnState, static_cast<u32>(ReplayList));
        EXPECT_EQ(acceptHeld, 0u) << "the list does not set the latch";
        EXPECT_EQ(selectedCar, 2);
        EXPECT_EQ(raceTick, 3);
        EXPECT_EQ(inputLog[3], 8u);
    }
}

TEST_F(ReplayListScreenTest, AFileThatCannotBeReadStartsNothingAndKeepsThePreviousRun) {
    // Mode 3 is out of range, so the load returns 0.
    WriteReplay("20260101000001.rep", 3);
    EnterList();
    // These values all differ from those in the file (car 2, last tick 3, first word 4), so even a
    // partial load would show.
    selectedCar = 1;
    raceTick = 500;
    inputLog[0] = 16;
    replayReturnState = VersusSavePrompt;
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(resetPlayerCar, 0u);
    EXPECT_EQ(resetCpuCar, 0u);
    EXPECT_EQ(selectedCar, 1);
    EXPECT_EQ(raceTick, 500);
    EXPECT_EQ(inputLog[0], 16u);
    EXPECT_EQ(replayReturnState, static_cast<u32>(VersusSavePrompt));
    // The failed try sets the latch, so holding Accel does not read the file again on each tick. A
    // tick without Accel clears it.
    EXPECT_EQ(acceptHeld, 1u) << "a held Accel tries the file once";
    Tick(0);
    EXPECT_EQ(acceptHeld, 0u);
}

TEST_F(ReplayListScreenTest, AReplayOfACourseThatCannotBeLoadedStartsNothing) {
    std::string messages;
    SetMessageBoxObserver([&messages](const char*, const char* text) { messages += text; });
    std::filesystem::remove(folder.root / "data" / "course3.dat");
    // The replay itself is valid, so LoadReplay still returns its mode. The screen must notice the
    // failed course load separately and must not start.
    WriteReplay("20260101000001.rep", 2, 3);
    EnterList();
    Press(ControlAccel);
    // The observer holds a reference to the local string, so it is removed before that string goes
    // out of scope.
    SetMessageBoxObserver({});
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(resetPlayerCar, 0u);
    EXPECT_EQ(currentCourse, 1) << "the course loaded before is loaded again";
    // A filled grid cell shows that the course data is back, not just the course number.
    EXPECT_NE(courseGrid[320][20], 0);
    EXPECT_NE(messages.find("load course3 file error"), std::string::npos) << messages;
}

TEST_F(ReplayListScreenTest, BrakeReturnsToTheMainMenuOnTheReplayRow) {
    WriteReplay("20260101000001.rep", 1);
    EnterList();
    // Lit beforehand to show that leaving the list switches the brake light off.
    playerCarState.brakeLight = 1;
    Tick(ControlBrake);
    EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
    EXPECT_EQ(menuCursor, 2u);
    EXPECT_EQ(playerCarState.brakeLight, 0.0f);
}

// Brake has no such latch. The held Accel is still blocked on the first tick, so Brake takes
// effect alone.
TEST_F(ReplayListScreenTest, ChoosingTheListWithBrakeHeldReturnsAtOnce) {
    WriteReplay("20260101000001.rep", 1);
    EnterList(ControlAccel | ControlBrake);
    Tick(ControlAccel | ControlBrake);
    EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
    EXPECT_EQ(menuCursor, 2u);
}

// Once Accel has been released and pressed anew, it wins over Brake, unlike when both are held
// from the menu.
TEST_F(ReplayListScreenTest, AccelAndBrakeTogetherStartTheReplay) {
    WriteReplay("20260101000001.rep", 2);
    EnterList();
    Press(ControlAccel | ControlBrake);
    EXPECT_EQ(gameState, static_cast<u32>(VersusReplay));
}

TEST_F(ReplayListScreenTest, AccelHeldFromTheMainMenuWaitsForARelease) {
    WriteReplay("20260101000001.rep", 1);
    EnterList();
    Ticks(ControlAccel, 3);
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    Tick(0);
    EXPECT_EQ(acceptHeld, 0u);
}

}  // namespace
