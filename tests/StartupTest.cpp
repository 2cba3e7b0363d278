// The entry point's start-up in this process: the single-instance guard and a frame timer
// that cannot be started.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartupResources.h"
#include "TempFolder.h"
#include "app/Shell.h"
#include "platform/TestHooks.h"

namespace {

std::vector<std::string> boxes;

// The game starts in a folder of its own whose data, replay and music folders are the run
// folder's; the single-instance lock lies there too.
class Startup : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"data", "replay", "bgm"})
            std::filesystem::create_directory_symlink(std::string(VMQ_RUN_DIR) + "/" + name, folder.path + "/" + name);
        outside = std::filesystem::current_path().string();
        std::filesystem::current_path(folder.path);
        setenv("XDG_RUNTIME_DIR", folder.path.c_str(), 1);
        boxes.clear();
        SetMessageBoxObserver([](const char* caption, const char* text) { boxes.push_back(std::string(caption) + ": " + text); });
        testing::internal::CaptureStderr();
    }
    // What the end of the process would release after a start that ended, and the quit
    // message that the window's end posts.
    static void ReleaseWhatTheStartLeft() {
        ReleaseStartupResources();
        if (mainWindow != nullptr) DestroyWindow(mainWindow);
        mainWindow = nullptr;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        ReleaseWhatTheStartLeft();
        testing::internal::GetCapturedStderr();
        SetMessageBoxObserver(nullptr);
        std::filesystem::current_path(outside);
    }
    TempFolder folder;
    std::string outside;
};

TEST_F(Startup, SecondCopyEndsBeforeAnyWindow) {
    HANDLE first = CreateMutexA(nullptr, TRUE, "Test of two or more of VMQ starts");
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: This game has already started"});
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(singleInstanceMutex, nullptr) << "released and closed";
    CloseHandle(first);
}

TEST_F(Startup, OnlyScreenOneIsFullScreen) {
    // The settings file beside the executable. The input set-up fails, so that each start
    // ends right after the window and the device.
    TempFolder installed;
    ReportModulePath(installed.path + "/vmq");
    const struct {
        int screen;
        BOOL windowed;
    } cases[] = {{0, TRUE}, {1, FALSE}, {2, TRUE}, {5, TRUE}};
    for (const auto& c : cases) {
        installed.Write("VMQ.ini", "[SETTING]\nSCREEN=" + std::to_string(c.screen) + "\n");
        presentParams = {};
        boxes.clear();
        FailNextDirectInputCall(DirectInputCall::Create);
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{"Error: Cannot create DirectInputObject"}) << c.screen;
        EXPECT_EQ(presentParams.Windowed, c.windowed) << "SCREEN=" << c.screen;
        // The full-screen start hides the cursor; it is shown again for the next start.
        if (!c.windowed) {
            EXPECT_EQ(ShowCursor(TRUE), 0);
        }
        ReleaseWhatTheStartLeft();
    }
    ReportModulePath("");
}

TEST_F(Startup, FrameTimerThatCannotStartEndsTheGameInOrder) {
    FailNextTimerStart();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Error: Cannot start the frame timer");
    EXPECT_EQ(frameTimerId, 0u);
    EXPECT_FALSE(DestroyWindow(mainWindow)) << "the window is gone";
    HANDLE next = CreateMutexA(nullptr, TRUE, "Test of two or more of VMQ starts");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the mutex was released";
    CloseHandle(next);
}

}  // namespace
