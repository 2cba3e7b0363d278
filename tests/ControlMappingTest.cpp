// Control mapping: keys and controller into keyBits and padBits, once per frame step.
#include <gtest/gtest.h>

#include "MakeAnew.h"
#include "TempFolder.h"
#include "app/Settings.h"
#include "device/InputDevices.h"
#include "device/InputDevices.h"
#include "game/Controls.h"
#include "platform/TestHooks.h"

namespace {

// Each test feeds simulated keys and a virtual controller through inputDevices into ReadControls
// and compares keyBits and padBits. The key and button assignments and the devices are globals
// that outlive a test, so SetUp restores the defaults and TearDown renews the devices. Within a
// test the controller comes first, then StartDevices, then input, and each ReadControls call is
// one frame step.
class ControlMapping : public testing::Test {
protected:
    void SetUp() override {
        TempFolder folder;
        ReadSettingsFile((folder.path + "/VMQ.ini").c_str());  // every default
        ReleaseAllKeys();
    }
    void TearDown() override {
        // The devices are renewed while the controller is still attached. The id stays 0 in a test
        // that attached none.
        MakeAnew(inputDevices);
        if (controller > 0) DetachVirtualController(controller);
        ReleaseAllKeys();
    }
    static void ReleaseAllKeys() {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
        for (int code = 0; code < 256; ++code) PressKey(static_cast<uint8_t>(code), false);
    }
    // The controller is attached before the input devices start, as at start-up.
    void AttachController() {
        controller = AttachVirtualController(2, 16);
        ASSERT_GT(controller, 0);
    }
    void StartDevices() { ASSERT_EQ(inputDevices.Init(nullptr, nullptr), 1); }
    int controller = 0;
};

TEST_F(ControlMapping, DefaultKeys) {
    StartDevices();
    // 80 is 64 + 16 and 160 is 128 + 32, so up and down each set two bits; left and right held
    // together give 1 + 2 = 3 and do not cancel.
    struct Case {
        uint8_t key1, key2;
        ControlBits bits;
    } cases[] = {
        {DIK_UP, 0, 80}, {DIK_DOWN, 0, 160}, {DIK_X, 0, 4}, {DIK_Z, 0, 8},
        {DIK_ESCAPE, 0, 256}, {DIK_LEFT, DIK_RIGHT, 3}, {DIK_SPACE, 0, 0},
    };
    for (const Case& c : cases) {
        PressKey(c.key1, true);
        // A key2 of 0 means no second key. Pressing it would add bit 512, because code 0 is itself
        // assigned by default.
        if (c.key2 != 0) PressKey(c.key2, true);
        ReadControls();
        EXPECT_EQ(keyBits, c.bits) << "key " << int(c.key1);
        EXPECT_EQ(padBits, 0u) << "no controller";
        PressKey(c.key1, false);
        PressKey(c.key2, false);
    }
}

TEST_F(ControlMapping, OneKeyOnTwoSlotsSetsBoth) {
    StartDevices();
    keyCodes[0] = DIK_SPACE;  // Accel
    keyCodes[4] = DIK_SPACE;  // Menu
    PressKey(DIK_SPACE, true);
    ReadControls();
    EXPECT_EQ(keyBits, static_cast<ControlBits>(ControlAccel | ControlMenu));
}

TEST_F(ControlMapping, KeyCodeZeroIsSlotFive) {
    StartDevices();
    PressKey(0, true);
    ReadControls();
    EXPECT_EQ(keyBits, 512u);
}

TEST_F(ControlMapping, FailedKeyboardReadGivesNothingThisStep) {
    StartDevices();
    PressKey(DIK_X, true);
    // The failure lasts one read: X stays held throughout, so the second step sees it without a
    // new press.
    FailNextKeyboardRead();
    ReadControls();
    EXPECT_EQ(keyBits, 0u);
    ReadControls();
    EXPECT_EQ(keyBits, 4u) << "acquired again by the failed poll";
}

TEST_F(ControlMapping, CodesOutsideTheStateArraysAreNeverPressed) {
    AttachController();
    StartDevices();
    for (int code = 0; code < 256; ++code) PressKey(static_cast<uint8_t>(code), true);
    for (int button = 0; button < 16; ++button) SetVirtualControllerButton(controller, button, true);
    // 256 and 32 are the first indices past 256 keys and 32 buttons; 0xFFFFFFFF would be -1 in a
    // signed comparison and slip under an upper bound.
    for (uint32_t& code : keyCodes) code = 256;
    keyCodes[1] = 0xFFFFFFFFu;
    for (uint32_t& button : padButtons) button = 32;
    padButtons[2] = 1000;
    ReadControls();
    EXPECT_EQ(keyBits, 0u);
    EXPECT_EQ(padBits, 0u);
}

TEST_F(ControlMapping, ControllerButtonZeroIsAccelAndSlotFive) {
    AttachController();
    StartDevices();
    SetVirtualControllerButton(controller, 0, true);
    ReadControls();
    EXPECT_EQ(padBits, 516u);
    SetVirtualControllerButton(controller, 0, false);
    SetVirtualControllerButton(controller, 7, true);
    ReadControls();
    EXPECT_EQ(padBits, 256u) << "button 7 is Menu";
}

TEST_F(ControlMapping, OnlyTheEndsOfTheStickCount) {
    AttachController();
    StartDevices();
    // Positions are reported from -1000 to 1000 and only those two ends set a bit: raw -32751, 17
    // steps short of the end, reads -999 and gives nothing.
    struct Case {
        int axis;
        int16_t raw;
        LONG reported;
        ControlBits bits;
    } cases[] = {
        {0, -32768, -1000, ControlLeft}, {0, 32767, 1000, ControlRight}, {0, -32751, -999, 0},
        {0, 0, 0, 0}, {1, -32768, -1000, ControlUp}, {1, 32767, 1000, ControlDown},
    };
    for (const Case& c : cases) {
        SetVirtualControllerAxis(controller, 0, 0);
        SetVirtualControllerAxis(controller, 1, 0);
        SetVirtualControllerAxis(controller, c.axis, c.raw);
        ReadControls();
        const LONG reported = c.axis == 0 ? inputDevices.joyState.lX : inputDevices.joyState.lY;
        EXPECT_EQ(reported, c.reported) << "raw " << c.raw;
        EXPECT_EQ(padBits, c.bits) << "raw " << c.raw;
    }
}

}  // namespace
