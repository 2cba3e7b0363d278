// The settings-file integer reader.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/win32.h"

namespace {

// One settings file as text, the section and key asked for, and the integer the reader must
// return.
struct ProfileCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    int expected;
};

// No file in the table holds -7, so a returned default cannot be mistaken for a value that was
// read, nor for the 0 of an unreadable one.
const int missing = -7;  // the default passed in every case

// A key that is present but has no leading number gives 0, while an absent key or section gives
// the default. Numbers beyond the int range stop at its ends: 99999999999 becomes 2147483647. The
// lowest int is written as a difference because 2147483648 does not fit an int literal.
const ProfileCase profileCases[] = {
    {"plain", "[SETTING]\nWOOD=12\n", "SETTING", "WOOD", 12},
    {"crlf", "[SETTING]\r\nWOOD=12\r\nSAND=3\r\n", "SETTING", "SAND", 3},
    {"blanks around names and value", "  [ SETTING ]  \n  WOOD  =  12  \n", "SETTING", "WOOD", 12},
    {"lower-case file", "[setting]\nwood=12\n", "SETTING", "WOOD", 12},
    {"lower-case request", "[SETTING]\nWOOD=12\n", "setting", "wood", 12},
    {"comment line asked for by its text", "[SETTING]\n;WOOD=99\nWOOD=12\n", "SETTING", ";WOOD", missing},
    {"missing key", "[SETTING]\nSAND=1\n", "SETTING", "WOOD", missing},
    {"missing section", "[GAMEPAD]\nWOOD=12\n", "SETTING", "WOOD", missing},
    {"key of another section", "[KEYBOARD]\nWOOD=12\n[SETTING]\nSAND=1\n", "SETTING", "WOOD", missing},
    {"second section of two", "[KEYBOARD]\nACCEL=45\n[GAMEPAD]\nACCEL=3\n", "GAMEPAD", "ACCEL", 3},
    {"first of two equal keys", "[SETTING]\nWOOD=12\nWOOD=13\n", "SETTING", "WOOD", 12},
    {"leading integer", "[SETTING]\nLEVEL=15 segments\n", "SETTING", "LEVEL", 15},
    {"negative", "[SETTING]\nLEVEL=-4\n", "SETTING", "LEVEL", -4},
    {"not a number", "[SETTING]\nLEVEL=many\n", "SETTING", "LEVEL", 0},
    {"empty value", "[SETTING]\nLEVEL=\n", "SETTING", "LEVEL", 0},
    {"too large", "[SETTING]\nLEVEL=99999999999\n", "SETTING", "LEVEL", 2147483647},
    {"too small", "[SETTING]\nLEVEL=-99999999999\n", "SETTING", "LEVEL", -2147483647 - 1},
    {"no final line end", "[SETTING]\nLEVEL=8", "SETTING", "LEVEL", 8},
    {"line without equals", "[SETTING]\nLEVEL\nLEVEL=8\n", "SETTING", "LEVEL", 8},
};

TEST(ProfileInt, ReadsEachCase) {
    TempFolder folder;
    for (const ProfileCase& c : profileCases) {
        // Each case is written to the same path, so the reader must not answer from the text of an
        // earlier case.
        std::string path = folder.Write("case.ini", c.file);
        // The function returns an unsigned value, and the cast brings back negative results such
        // as -4 and the default.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA(c.section, c.key, missing, path.c_str())), c.expected)
            << c.name;
    }
}

TEST(ProfileInt, MissingFileGivesTheDefault) {
    TempFolder folder;
    std::string path = folder.path + "/absent.ini";
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("SETTING", "WOOD", missing, path.c_str())), missing);
}

}  // namespace
