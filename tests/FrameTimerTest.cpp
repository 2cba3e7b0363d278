// Frame requests: at most one waits, and frame steps never nest, not even when a frame step
// shows a modal message box whose own loop dispatches messages.
#include <gtest/gtest.h>

#include "app/Shell.h"
#include "game/GameState.h"
#include "platform/TestDriver.h"
#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

namespace {

int WaitingFrameRequests() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_USER) ++count;
    return count;
}

TEST(FrameTimer, AtMostOneRequestWaits) {
    frameRequestPending = 0;
    for (int firing = 0; firing < 5; ++firing) FrameTimerCallback(1, 0, 0, 0, 0);
    EXPECT_EQ(WaitingFrameRequests(), 1);
    EXPECT_EQ(frameRequestPending.load(), 1u);
    frameRequestPending = 0;
    FrameTimerCallback(1, 0, 0, 0, 0);
    EXPECT_EQ(WaitingFrameRequests(), 1) << "the next request after the step ended";
    frameRequestPending = 0;
}

TEST(FrameTimer, ItsPeriodIs17Ms) {
    UseVirtualClock(1000);
    frameRequestPending = 0;
    ASSERT_EQ(StartFrameTimer(), 1);
    // Fired as the test driver fires it: the virtual clock moves on by the timer's period.
    EXPECT_TRUE(FireVirtualTimer());
    EXPECT_EQ(timeGetTime(), 1017u);
    StopFrameTimer();
    UseRealClock();
    WaitingFrameRequests();
    frameRequestPending = 0;
}

int depth = 0, deepest = 0, ticks = 0;

// A tick that shows a message box, as a failed load does.
u32 TickWithMessageBox() {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    MessageBoxA(mainWindow, "Texture Load Error", "Error", MB_OK);
    --depth;
    return 1;
}

// The box's own message loop: the timer keeps firing and every message is dispatched.
void ModalLoop(const char*, const char*) {
    MSG msg;
    for (int firing = 0; firing < 3; ++firing) {
        FrameTimerCallback(1, 0, 0, 0, 0);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

TEST(FrameTimer, NoNestedFrameStepUnderAModalBox) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "Application";
    RegisterClassA(&windowClass);
    mainWindow = CreateWindowExA(0, "Application", "Application", WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    StateHandlerPair saved = stateHandlers[MainMenu];
    stateHandlers[MainMenu] = {TickWithMessageBox, nullptr};
    gameState = MainMenu;
    SetMessageBoxObserver(ModalLoop);
    testing::internal::CaptureStderr();

    frameRequestPending = 0;
    FrameTimerCallback(1, 0, 0, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

    testing::internal::GetCapturedStderr();
    SetMessageBoxObserver(nullptr);
    stateHandlers[MainMenu] = saved;
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(frameRequestPending.load(), 0u);
    DestroyWindow(mainWindow);
    mainWindow = nullptr;
    EXPECT_EQ(WaitingFrameRequests(), 0) << "only the quit message of the window's end was left";
}

}  // namespace
