// The input devices while the game window has no focus: the controller is still read, and
// the keyboard is not, so that keys typed into another program never drive the game.
#include <gtest/gtest.h>

#include "GameWindowDevice.h"
#include "MakeAnew.h"
#include "TempFolder.h"
#include "app/Settings.h"
#include "device/InputDevices.h"
#include "game/Controls.h"
#include "platform/TestHooks.h"

namespace {

// Button 0 is Accel and also sets the bit of the sixth slot.
constexpr ControlBits kButtonZero = 516;

// The game's window, hidden, on the offscreen driver, which never gives any window the
// focus: the program has a window, and none of its windows has focus.
class InputFocus : public testing::Test {
protected:
    void SetUp() override {
        TempFolder folder;
        ReadSettingsFile((folder.path + "/VMQ.ini").c_str());  // every default
        OpenGameWindowDevice();
    }
    void TearDown() override {
        MakeAnew(inputDevices);
        if (controller > 0) DetachVirtualController(controller);
        CloseGameWindowDevice();
    }
    void StartDevices() { ASSERT_EQ(inputDevices.Init(nullptr, mainWindow), 1); }
    // The desktop moves the focus; the game's message loop takes the news.
    void Focus(bool gained) {
        ReportWindowFocus(mainWindow, gained);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    int controller = 0;
};

TEST_F(InputFocus, TheControllerIsReadWhileTheWindowHasNoFocus) {
    controller = AttachVirtualController(2, 16);
    ASSERT_GT(controller, 0);
    StartDevices();
    SetVirtualControllerButton(controller, 0, true);
    SetVirtualControllerAxis(controller, 0, -32768);
    ReadControls();
    EXPECT_EQ(padBits, kButtonZero | ControlLeft);
    EXPECT_EQ(inputDevices.joyState.lX, -1000);

    Focus(false);
    SetVirtualControllerButton(controller, 0, false);
    SetVirtualControllerButton(controller, 7, true);
    SetVirtualControllerAxis(controller, 0, 0);
    SetVirtualControllerAxis(controller, 1, 32767);
    ReadControls();
    EXPECT_EQ(padBits, ControlMenu | ControlDown) << "after the window lost focus";
}

TEST_F(InputFocus, AKeyHeldWhenTheWindowLosesFocusReadsReleased) {
    StartDevices();
    Focus(true);
    PressKey(DIK_X, true);
    ReadControls();
    EXPECT_EQ(keyBits, ControlAccel);

    Focus(false);
    ReadControls();
    EXPECT_EQ(keyBits, 0u) << "X is still down, in another program's window";
    PressKey(DIK_Z, true);
    ReadControls();
    EXPECT_EQ(keyBits, 0u) << "Z went down while another window had focus";

    Focus(true);
    ReadControls();
    EXPECT_EQ(keyBits, ControlAccel | ControlBrake) << "both keys are still held when focus comes back";
    PressKey(DIK_X, false);
    PressKey(DIK_Z, false);
}

}  // namespace
