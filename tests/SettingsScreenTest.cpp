/*
 * Works the settings screen through key presses and held controls, starting from known values for
 * ghost, strength and view range. The cursor row decides which of the three Left and Right change.
 * Press is used where every key stroke should count, Tick where the latches of held keys are
 * themselves under test.
 */
#include <gtest/gtest.h>

#include "GameFixtures.h"
#include "app/Settings.h"

namespace {

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        gameState = Settings;
        ghostEnabled = 1;
        viewRange = 15;
    }
};

TEST_F(SettingsScreenTest, LeftAndRightChangeTheHighlightedRowWithinItsLimits) {
    Press(ControlLeft);
    EXPECT_EQ(ghostEnabled, 0);
    Press(ControlLeft);
    EXPECT_EQ(ghostEnabled, 0);
    Press(ControlRight);
    EXPECT_EQ(ghostEnabled, 1);

    Press(ControlDown);
    // More presses than the range needs, to show that the value stops at 4 and, below, at 0.
    for (int i = 0; i < 6; ++i) Press(ControlRight);
    EXPECT_EQ(cpuStrength, 4);
    for (int i = 0; i < 6; ++i) Press(ControlLeft);
    EXPECT_EQ(cpuStrength, 0);

    Press(ControlDown);
    for (int i = 0; i < 8; ++i) Press(ControlRight);
    EXPECT_EQ(viewRange, 20);
    for (int i = 0; i < 12; ++i) Press(ControlLeft);
    EXPECT_EQ(viewRange, 10);
    Press(ControlDown);
    EXPECT_EQ(menuCursor, 2u);
    EXPECT_EQ(gameState, static_cast<u32>(Settings));
}

TEST_F(SettingsScreenTest, LeftHeldAtTheLowestStrengthDoesNotActAgainUntilReleased) {
    menuCursor = 1;
    Tick(ControlLeft);
    EXPECT_EQ(cpuStrength, 0);
    Tick(ControlLeft | ControlRight);
    EXPECT_EQ(cpuStrength, 1);
    Ticks(ControlLeft | ControlRight, 3);
    EXPECT_EQ(cpuStrength, 1) << "both latches are set";
    // Letting go of Left frees its latch while Right's stays set, so on the next tick only Left
    // acts and 1 falls to 0.
    Tick(ControlRight);
    Tick(ControlLeft | ControlRight);
    EXPECT_EQ(cpuStrength, 0);
}

TEST_F(SettingsScreenTest, BrakeReturnsToTheMainMenuAndTheRestOfTheStepRunsOnItsRow) {
    struct BrakeCase {
        ControlBits held;
        u32 cursor;
    };
    // Brake opens the main menu on row 3. Up, held in the same tick, then acts on that menu and
    // moves from 3 to 2.
    for (const BrakeCase& c : {BrakeCase{ControlBrake, 3}, BrakeCase{ControlBrake | ControlUp, 2}}) {
        StartGameValues();
        gameState = Settings;
        playerCarState.brakeLight = 1;
        acceptHeld = 1;  // Brake acts on the level
        Tick(c.held);
        EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
        EXPECT_EQ(menuCursor, c.cursor);
        EXPECT_EQ(playerCarState.brakeLight, 0.0f);
    }
}

}  // namespace
