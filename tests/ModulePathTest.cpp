// The executable's path and the split of a path into drive, folder, name and extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {

// The returned length does not count the terminating zero, so it equals strlen.
TEST(ModulePath, IsTheRunningExecutable) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, std::strlen(path));
    EXPECT_EQ(path[0], '/');
    EXPECT_TRUE(std::string(path).ends_with("/vmq_tests")) << path;
}

TEST(ModulePath, FailsWhenToldTo) {
    char path[MAX_PATH] = "unchanged";
    FailNextModuleFileName();
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u) << "only the next call fails";
}

// A path that does not fit returns the buffer size, 8, and not the length written. Seven
// characters and the terminator are stored, so the text stays a valid string.
TEST(ModulePath, TooSmallBufferIsCutShort) {
    char path[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), sizeof path);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::strlen(path), sizeof path - 1);
}

struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
};

// The folder ends with the last slash and keeps it; the extension starts at the last dot after
// that. The dot in "/opt/game.d/" thus belongs to the folder, and "vmq.tar.gz" gives up only
// ".gz".
const SplitCase splitCases[] = {
    {"/home/player/vmq/vmq", "/home/player/vmq/", "vmq", ""},
    {"/opt/game.d/vmq.bin", "/opt/game.d/", "vmq", ".bin"},
    {"/vmq", "/", "vmq", ""},
    {"vmq.tar.gz", "", "vmq.tar", ".gz"},
    {"/data/", "/data/", "", ""},
};

TEST(SplitPath, SplitsIntoFolderNameAndExtension) {
    for (const SplitCase& c : splitCases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

// A null output pointer means that part is not wanted and must not be written.
TEST(SplitPath, SkipsPartsNotAskedFor) {
    char dir[_MAX_DIR];
    _splitpath("/a/b.c", nullptr, dir, nullptr, nullptr);
    EXPECT_STREQ(dir, "/a/");
}

// The folder is 5002 characters with its slashes, more than the buffer holds, so _MAX_DIR - 1 of
// them remain and the last byte is the terminator.
TEST(SplitPath, CutsAnOverlongFolderShort) {
    std::string longPath = "/" + std::string(5000, 'f') + "/vmq";
    char dir[_MAX_DIR];
    _splitpath(longPath.c_str(), nullptr, dir, nullptr, nullptr);
    EXPECT_EQ(std::strlen(dir), static_cast<size_t>(_MAX_DIR - 1));
}

}  // namespace
