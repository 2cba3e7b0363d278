/*
 * Drives the main menu tick by tick with chosen control bits and checks the game state, cursor and
 * accept latch that result. The fixture resets the game values and works on a virtual clock in a
 * run folder of its own. Leaving the game shows up only as a posted WM_CLOSE, so the message queue
 * is emptied before and after each test, and the count of closes found serves as the result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GameFixtures.h"
#include "platform/win32.h"
#include "storage/SavedFiles.h"

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        carCount = 3;
        DrainMessages();
    }
    void TearDown() override { DrainMessages(); }

    // Empties the queue and returns how many WM_CLOSE messages were in it.
    static int DrainMessages() {
        int closes = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) closes += msg.message == WM_CLOSE;
        return closes;
    }

    RunFolder folder;
};

TEST_F(MainMenuTest, AccelOnEachRowEntersItsScreen) {
    struct RowCase {
        u32 row;
        u32 state;
        u32 cursorAfter;
    };
    // The replay row, 2, is left out because it depends on the files present and has its own test.
    // Entering Settings puts the cursor back to 0, while Time Trial keeps it at 1.
    const RowCase cases[] = {{0, VersusCarSelect, 0}, {1, TimeTrialCarSelect, 1}, {3, Settings, 0}};
    for (const RowCase& c : cases) {
        StartGameValues();
        menuCursor = c.row;
        acceptHeld = 1;  // the main menu acts on a held Accel whatever the latch
        Tick(ControlAccel);
        EXPECT_EQ(gameState, c.state) << "row " << c.row;
        EXPECT_EQ(menuCursor, c.cursorAfter) << "row " << c.row;
        EXPECT_EQ(acceptHeld, 1u);
    }
}

TEST_F(MainMenuTest, ReplayRowEntersTheListOnlyWhenAReplayFileExists) {
    menuCursor = 2;
    Ticks(ControlAccel, 3);
    EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
    EXPECT_EQ(acceptHeld, 1u);

    std::ofstream(folder.root / "replay" / "20260101000000.rep") << "1\n";
    // A stale index shows that entering the list resets it to 0.
    replayIndex = 7;
    Tick(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(replayIndex, 0);
    // One file gives a count of 2: the list holds one entry more than there are files.
    EXPECT_EQ(replayCount, 2);
}

TEST_F(MainMenuTest, MenuPostsTheCloseRequestAndDoesNothingElse) {
    menuCursor = 1;
    // Accel and Down are held as well, yet neither may act: no row is entered, the cursor stays at
    // 1 and the accept latch is not taken.
    Tick(ControlMenu | ControlAccel | ControlDown);
    EXPECT_EQ(DrainMessages(), 1);
    EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
    EXPECT_EQ(menuCursor, 1u);
    EXPECT_EQ(acceptHeld, 0u);
}

TEST_F(MainMenuTest, CursorStepsOncePerPressWithinItsRows) {
    // The cursor runs 0, 1 here despite three held ticks, then 2 and 3, stays at 3, goes back to
    // 2, 1 and 0, and stays at 0.
    Ticks(ControlDown, 3);
    EXPECT_EQ(menuCursor, 1u);
    Press(ControlShiftUp);
    Press(ControlDown);
    EXPECT_EQ(menuCursor, 3u);
    Press(ControlDown);
    EXPECT_EQ(menuCursor, 3u);
    Ticks(ControlUp, 2);
    EXPECT_EQ(menuCursor, 2u);
    Press(ControlShiftDown);
    Press(ControlUp);
    Press(ControlUp);
    EXPECT_EQ(menuCursor, 0u);
}

TEST_F(MainMenuTest, CursorHeldAtItsEndMovesAsSoonAsItCan) {
    menuCursor = 3;
    Tick(ControlDown);  // at the end: no step, and the forward latch stays free
    // Forward is tried before back: Down cannot move from 3, then Up steps to 2. In the next tick
    // Up is latched and Down, still free, steps to 3.
    Tick(ControlDown | ControlUp);
    EXPECT_EQ(menuCursor, 2u);
    Tick(ControlDown | ControlUp);
    EXPECT_EQ(menuCursor, 3u) << "the held Down acts as soon as the cursor can move";
}

TEST_F(MainMenuTest, AccelHeldIntoTheCarSelectChoosesNoCarUntilPressedAgain) {
    menuCursor = 1;
    Tick(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(TimeTrialCarSelect));
    // The Accel that entered this screen is still latched, so five more held ticks choose nothing.
    Ticks(ControlAccel, 5);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCarSelect));
    Press(ControlAccel);
    EXPECT_EQ(gameState, static_cast<u32>(TimeTrialCourseSelect));
}

}  // namespace
