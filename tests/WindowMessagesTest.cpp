// Windows and the message queue: messages posted from any thread reach the window
// procedure in order; the close box is WM_CLOSE; destroying a window sends WM_DESTROY.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "StepUntil.h"
#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {

// Filled by the window procedure, which is a plain function without access to the fixture, so the
// record lives outside it. Each entry is "message/wParam/lParam" in decimal.
std::vector<std::string> received;

// Quit code 7 differs from the -1 that Pump returns when no quit came, so a test can tell the two
// apart. DefWindowProcA answers WM_CLOSE by destroying the window, which brings WM_DESTROY back
// into this procedure.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(std::to_string(message) + "/" + std::to_string(wParam) + "/" + std::to_string(lParam));
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowMessages : public testing::Test {
protected:
    void SetUp() override {
        // Tests compare the whole list, so entries of an earlier test would make them fail.
        received.clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "Recording";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window = CreateWindowExA(0, "Recording", "Recording", WS_VISIBLE | WS_SYSMENU, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    // The window's end posts a quit message; it is taken too, so the queue is left empty.
    void TearDown() override {
        // After the close box test the window is already gone; this call then fails and Pump finds
        // nothing to take.
        DestroyWindow(window);
        Pump();
    }

    // Dispatches everything waiting; returns the exit code of a quit message, else -1.
    int Pump() {
        MSG msg;
        // With no window given, the peek also takes WM_QUIT, which belongs to no window. A quit
        // ends the loop undispatched, so it is not recorded, and anything behind it stays queued.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return -1;
    }
    HWND window = nullptr;
};

TEST_F(WindowMessages, PostedMessagesArriveInOrderFromAnyThread) {
    PostMessageA(window, WM_USER, 1, 2);
    std::thread other([this] { PostMessageA(window, 0x3B9, 3, 4); });
    // Joining before Pump guarantees that the second message is queued; the first was posted
    // before the thread began, which fixes the order.
    other.join();
    EXPECT_EQ(Pump(), -1);
    // WM_USER is 0x400, so 1024; 0x3B9 is 953.
    EXPECT_EQ(received, (std::vector<std::string>{"1024/1/2", "953/3/4"}));
}

TEST_F(WindowMessages, PeekWithoutRemoveLeavesTheMessage) {
    PostMessageA(window, WM_USER, 5, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessages, WaitMessageReturnsOnAPostFromAnotherThread) {
    std::thread other([this] { PostMessageA(window, WM_USER, 9, 0); });
    MSG msg;
    const bool posted =
        StepUntil([&] { return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE; }, [] { WaitMessage(); }, 1000,
                  "the message of the other thread");
    // The join precedes the assertion because a failed ASSERT returns at once, and destroying a
    // thread still joinable ends the program.
    other.join();
    ASSERT_TRUE(posted);
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(WindowMessages, CloseBoxClosesThroughDestroyToQuit) {
    ClickCloseBox(window);
    EXPECT_EQ(Pump(), 7);
    EXPECT_EQ(received, (std::vector<std::string>{"16/0/0", "2/0/0"})) << "WM_CLOSE, then WM_DESTROY";
    EXPECT_FALSE(DestroyWindow(window)) << "already destroyed";
    PostMessageA(window, WM_USER, 0, 0);
    // -1 shows that the failed second destroy posted no further quit.
    EXPECT_EQ(Pump(), -1);
    EXPECT_EQ(received.size(), 2u) << "messages to a destroyed window go nowhere";
}

TEST_F(WindowMessages, UnknownClassMakesNoWindow) {
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "x", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The display count starts at 0 and each call returns the new count: hiding gives -1, showing
// gives 0 again, which also leaves the count as it was found.
TEST(Cursor, ShowCursorCounts) {
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
