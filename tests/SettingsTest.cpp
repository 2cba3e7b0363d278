// The settings file VMQ.ini: the nineteen keys, their defaults and the built-in values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/Settings.h"
#include "game/Controls.h"
#include "platform/TestHooks.h"
#include "render/SandParticles.h"

namespace {

// The values before anything is read, taken before any test runs.
const int32_t builtInTrees = treeCount;
const int32_t builtInRange = viewRange;
const int32_t builtInGhost = ghostEnabled;
const int builtInSand = sandParticles.enabled;

// Slots 0 to 4 hold ACCEL, BRAKE, SHIFTDOWN, SHIFTUP and MENU, slots 6 to 9 UP, DOWN, LEFT and
// RIGHT. No key of the file goes to slot 5, which stays 0.
std::vector<uint32_t> Keys() { return std::vector<uint32_t>(keyCodes, keyCodes + 10); }
// The same order as the first five keys; slot 5 again has no key in the file.
std::vector<uint32_t> Buttons() { return std::vector<uint32_t>(padButtons, padButtons + 6); }

// Must run before any test that reads a file: Keys and Buttons look at the live arrays, not at
// copies taken at the start.
TEST(Settings, BuiltInValuesHoldWhenNothingIsRead) {
    EXPECT_EQ(builtInTrees, 25);
    EXPECT_EQ(builtInRange, 15);
    EXPECT_EQ(builtInGhost, 0);
    EXPECT_EQ(builtInSand, 0);
    for (uint32_t code : Keys()) EXPECT_EQ(code, 0u);
    for (uint32_t button : Buttons()) EXPECT_EQ(button, 0u);
}

TEST(Settings, UnknownExecutablePathReadsNothingAndIsWindowed) {
    // 77 and 99 are neither built-in values nor defaults, so finding them afterwards proves that
    // nothing was stored.
    treeCount = 77;
    keyCodes[0] = 99;
    FailNextModuleFileName();
    EXPECT_EQ(ReadSettings(), 0u);
    EXPECT_EQ(treeCount, 77);
    EXPECT_EQ(keyCodes[0], 99u);
}

// The defaults of a read differ from the built-in values: 10 trees instead of 25, view range 10
// instead of 15, sand on instead of off.
TEST(Settings, MissingFileGivesEveryDefault) {
    TempFolder folder;
    EXPECT_EQ(ReadSettingsFile((folder.path + "/VMQ.ini").c_str()), 0u);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{45, 44, 200, 208, 1, 0, 200, 208, 203, 205}));
    EXPECT_EQ(Buttons(), (std::vector<uint32_t>{0, 2, 4, 5, 7, 0}));
    EXPECT_EQ(treeCount, 10);
    EXPECT_EQ(sandParticles.enabled, 1);
    EXPECT_EQ(viewRange, 10);
    EXPECT_EQ(ghostEnabled, 0);
}

TEST(Settings, EveryKeyGoesToItsSlot) {
    TempFolder folder;
    // The key and button numbers are all different, so two swapped slots would show.
    std::string path = folder.Write("VMQ.ini",
                                    "[KEYBOARD]\nUP=11\nDOWN=12\nLEFT=13\nRIGHT=14\nACCEL=15\nBRAKE=16\n"
                                    "SHIFTDOWN=17\nSHIFTUP=18\nMENU=19\n"
                                    "[GAMEPAD]\nACCEL=21\nBRAKE=22\nSHIFTDOWN=23\nSHIFTUP=24\nMENU=25\n"
                                    "[SETTING]\nWOOD=3\nSAND=0\nLEVEL=30\nGHOST=1\nSCREEN=1\n");
    EXPECT_EQ(ReadSettingsFile(path.c_str()), 1u);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{15, 16, 17, 18, 19, 0, 11, 12, 13, 14}));
    EXPECT_EQ(Buttons(), (std::vector<uint32_t>{21, 22, 23, 24, 25, 0}));
    EXPECT_EQ(treeCount, 3);
    EXPECT_EQ(sandParticles.enabled, 0);
    // 30 lies above the 20 at which the settings screen stops.
    EXPECT_EQ(viewRange, 30) << "stored as read, without range checks";
    EXPECT_EQ(ghostEnabled, 1);
}

TEST(Settings, AnyNonZeroSandEnablesTheParticles) {
    TempFolder folder;
    for (const char* sand : {"5", "-1", "1"}) {
        // Switched off first, so that the 1 must come from this round's file. Values such as 5 and
        // -1 are stored as 1.
        sandParticles.SetEnabled(0);
        std::string path = folder.Write("VMQ.ini", std::string("[SETTING]\nSAND=") + sand + "\n");
        ReadSettingsFile(path.c_str());
        EXPECT_EQ(sandParticles.enabled, 1) << "SAND=" << sand;
    }
}

TEST(Settings, TheScreenValueIsReturnedAsRead) {
    TempFolder folder;
    for (uint32_t screen : {0u, 1u, 2u, 5u}) {
        std::string path = folder.Write("VMQ.ini", "[SETTING]\nSCREEN=" + std::to_string(screen) + "\n");
        EXPECT_EQ(ReadSettingsFile(path.c_str()), screen);
    }
}

// Section and key names match in any case, blanks around names and values are dropped, and lines
// may end in CR LF.
TEST(Settings, HandWrittenFileFormsAreRead) {
    TempFolder folder;
    std::string path = folder.Write("VMQ.ini",
                                    "; my keys\r\n[keyboard]\r\n  accel  =  30 \r\n;menu=2\r\n"
                                    "[Setting]\r\nLevel = 12\r\n");
    ReadSettingsFile(path.c_str());
    EXPECT_EQ(keyCodes[0], 30u);
    EXPECT_EQ(keyCodes[4], 1u) << "a commented key keeps its default";
    EXPECT_EQ(viewRange, 12);
}

TEST(Settings, TheFileBesideTheExecutableIsRead) {
    // The working directory holds a VMQ.ini of its own, which is never read.
    TempFolder installed, working;
    installed.Write("VMQ.ini", "[SETTING]\nWOOD=4\nSCREEN=1\n");
    working.Write("VMQ.ini", "[SETTING]\nWOOD=3\nSCREEN=2\n");
    struct Case {
        std::string executable;  // empty: the test program, whose folder holds no VMQ.ini
        int32_t trees;
        uint32_t screen;
    };
    // The tree count tells which file was used: 4 for the one beside the executable, 3 for the one
    // in the working directory, 10 for the default when neither is read.
    const Case cases[] = {{installed.path + "/vmq", 4, 1}, {"", 10, 0}};
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const std::filesystem::path outside = std::filesystem::current_path();
    std::filesystem::current_path(working.path);
    for (const Case& c : cases) {
        ReportModulePath(c.executable);
        treeCount = 77;
        EXPECT_EQ(ReadSettings(), c.screen) << c.executable;
        EXPECT_EQ(treeCount, c.trees) << c.executable;
    }
    ReportModulePath("");
    std::filesystem::current_path(outside);
}

}  // namespace
