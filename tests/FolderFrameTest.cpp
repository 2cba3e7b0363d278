// Folder frames: enter a folder, work, come back; the current-directory calls beneath them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/FolderFrame.h"
#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {

std::string CurrentDirectory() {
    char buffer[4096];
    return _getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

class FolderFrameTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.path + "/data");
        ASSERT_EQ(_chdir(folder.path.c_str()), 0);
        // Read back rather than taken from folder.path, because getcwd resolves symbolic links and
        // the two spellings may differ.
        start = CurrentDirectory();
    }
    void TearDown() override { (void)_chdir(outside.c_str()); }
    // Set when the fixture is built, before SetUp changes directory. TearDown runs before the
    // members are destroyed, so the process has left the temporary folder by the time folder goes.
    std::string outside = CurrentDirectory();
    TempFolder folder;
    std::string start;
};

TEST_F(FolderFrameTest, EntersTheFolderAndComesBack) {
    {
        FolderFrame frame("./data/");
        EXPECT_TRUE(frame.Entered());
        EXPECT_EQ(frame.SavedDirectory(), start);
        EXPECT_EQ(CurrentDirectory(), start + "/data");
    }
    EXPECT_EQ(CurrentDirectory(), start);
}

TEST_F(FolderFrameTest, NestedFramesComeBackInTurn) {
    {
        FolderFrame outer("./data/");
        {
            // The .. is taken from data, so the inner frame lands on start, yet must return to
            // data when it ends.
            FolderFrame inner("..");
            EXPECT_EQ(CurrentDirectory(), start);
        }
        EXPECT_EQ(CurrentDirectory(), start + "/data");
    }
    EXPECT_EQ(CurrentDirectory(), start);
}

TEST_F(FolderFrameTest, MissingFolderWorksInPlace) {
    FolderFrame frame("./absent/");
    // True although there was no folder to change to: it tells that the old directory could be
    // read, not that the change worked.
    EXPECT_TRUE(frame.Entered());
    EXPECT_EQ(CurrentDirectory(), start);
}

TEST_F(FolderFrameTest, UnreadableDirectoryEntersNothing) {
    // Armed just before the frame, whose own read must use up the single failure; the
    // CurrentDirectory calls after it then work.
    FailNextGetcwd();
    {
        FolderFrame frame("./data/");
        EXPECT_FALSE(frame.Entered());
        EXPECT_EQ(CurrentDirectory(), start);
    }
    EXPECT_EQ(CurrentDirectory(), start);
}

TEST(CurrentDirectory, FailsOnceWhenToldTo) {
    char buffer[4096];
    FailNextGetcwd();
    EXPECT_EQ(_getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_NE(_getcwd(buffer, sizeof buffer), nullptr);
}

}  // namespace
