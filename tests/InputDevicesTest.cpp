// The input devices: keyboard and first controller over DirectInput, acquisition and
// re-acquisition, and the key code of every key of a standard keyboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "device/InputDevices.h"
#include "platform/TestHooks.h"

namespace {

// Message boxes reported since the last clear, each kept as "caption: text". It stands outside the
// fixture because the observer lambda captures nothing and can reach only names of static storage.
std::vector<std::string> boxes;

// Each test starts with an empty box list and an observer that records message boxes. The tests
// can therefore check both that a set-up was silent and which message a failed one gave.
class InputDevicesTest : public testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        SetMessageBoxObserver([](const char* caption, const char* text) { boxes.push_back(std::string(caption) + ": " + text); });
    }
    // The observer is taken off again so that boxes shown by tests outside this fixture are not
    // recorded here.
    void TearDown() override { SetMessageBoxObserver(nullptr); }
};

TEST_F(InputDevicesTest, WithoutControllerOnlyTheKeyboardIsRead) {
    InputDevices devices;
    ASSERT_EQ(devices.Init(nullptr, nullptr), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(devices.joystick, nullptr);
    // Poll answers with a bit set: 1 for a keyboard that was read, 2 for a controller. Here 1
    // means the keyboard alone; the later tests expect 3 for both and 0 for neither.
    EXPECT_EQ(devices.Poll(), 1u);
}

TEST_F(InputDevicesTest, ControllerAxesComeInTheGameRange) {
    int controller = AttachVirtualController(3, 32);
    InputDevices devices;
    ASSERT_EQ(devices.Init(nullptr, nullptr), 1);
    ASSERT_NE(devices.joystick, nullptr);
    EXPECT_EQ(devices.joyCaps.dwAxes, 3u);
    EXPECT_EQ(devices.joyCaps.dwButtons, 32u);
    // Both ends and the centre of the raw range are set, one on each axis: -32768 must arrive as
    // -1000, 32767 as 1000, and 0 as exactly 0, with no rounding offset at rest.
    SetVirtualControllerAxis(controller, 0, -32768);
    SetVirtualControllerAxis(controller, 1, 32767);
    SetVirtualControllerAxis(controller, 2, 0);
    // Button 31 is the last of the 32, so this also covers the upper end of the button range.
    SetVirtualControllerButton(controller, 31, true);
    EXPECT_EQ(devices.Poll(), 3u);
    EXPECT_EQ(devices.joyState.lX, -1000);
    EXPECT_EQ(devices.joyState.lY, 1000);
    EXPECT_EQ(devices.joyState.lZ, 0);
    // DirectInput marks a pressed button by the high bit of its byte, hence the mask.
    EXPECT_NE(devices.joyState.rgbButtons[31] & 0x80, 0);
    EXPECT_EQ(devices.joyState.rgbButtons[0], 0);
    DetachVirtualController(controller);
}

// The two controllers differ in their number of buttons, 4 and 8, so dwButtons tells which one
// Init opened.
TEST_F(InputDevicesTest, TheFirstOfTwoControllersIsUsed) {
    int first = AttachVirtualController(2, 4);
    int second = AttachVirtualController(2, 8);
    InputDevices devices;
    ASSERT_EQ(devices.Init(nullptr, nullptr), 1);
    EXPECT_EQ(devices.joyCaps.dwButtons, 4u);
    // The same button is pressed first on the unused controller and then on the used one. Only the
    // second press may show in joyState, which proves that reads come from the chosen device and
    // not just its capabilities.
    SetVirtualControllerButton(second, 1, true);
    devices.Poll();
    EXPECT_EQ(devices.joyState.rgbButtons[1], 0);
    SetVirtualControllerButton(first, 1, true);
    devices.Poll();
    EXPECT_NE(devices.joyState.rgbButtons[1], 0);
    DetachVirtualController(second);
    DetachVirtualController(first);
}

// The expected results run 3, 1, 1, 1, 3. Getting a controller back costs one poll: the call that
// acquires it still reports the keyboard alone, and its state arrives with the next one. Init is
// not called again.
TEST_F(InputDevicesTest, UnpluggedControllerIsAcquiredAgainWhenBack) {
    int controller = AttachVirtualController(2, 8);
    InputDevices devices;
    ASSERT_EQ(devices.Init(nullptr, nullptr), 1);
    EXPECT_EQ(devices.Poll(), 3u);
    DetachVirtualController(controller);
    EXPECT_EQ(devices.Poll(), 1u) << "the lost controller is not read";
    EXPECT_EQ(devices.Poll(), 1u) << "and cannot be acquired while unplugged";
    controller = AttachVirtualController(2, 8);
    // The button goes down before the controller is acquired again, so the final check shows that
    // a button already held is seen once reading resumes.
    SetVirtualControllerButton(controller, 2, true);
    EXPECT_EQ(devices.Poll(), 1u) << "this poll acquires it again";
    EXPECT_EQ(devices.Poll(), 3u);
    EXPECT_NE(devices.joyState.rgbButtons[2], 0);
    DetachVirtualController(controller);
}

TEST_F(InputDevicesTest, LostKeyboardIsAcquiredAgain) {
    InputDevices devices;
    ASSERT_EQ(devices.Init(nullptr, nullptr), 1);
    // One read fails, with no controller attached, so that poll yields 0. The following poll must
    // read the keyboard again without another Init.
    FailNextKeyboardRead();
    EXPECT_EQ(devices.Poll(), 0u);
    EXPECT_EQ(devices.Poll(), 1u);
}

// Every case makes one DirectInput call fail during Init and expects exactly one message. Init
// returns 0 where the game cannot go on, and 1 for the two failures it survives: enumerating the
// devices and enumerating the axes.
TEST_F(InputDevicesTest, EachSetUpFailureShowsItsMessageAndTheFatalOnesEndTheSetUp) {
    struct Case {
        DirectInputCall call;
        bool controller;  // a controller is attached
        const char* message;
        int result;
    };
    // A controller is attached for each case whose failing call concerns one. In the EnumDevices
    // case this shows that the missing joystick comes from the failure and not from an empty port.
    const Case cases[] = {
        {DirectInputCall::Create, false, "Cannot create DirectInputObject", 0},
        {DirectInputCall::CreateKeyboard, false, "Cannot create DirectInputDevice(Keyboard)", 0},
        {DirectInputCall::EnumDevices, true, "Cannot create DirectInputDevice(JoyStick)", 1},
        {DirectInputCall::KeyboardDataFormat, false, "Cannot set DataFormat(Keyboard)", 0},
        {DirectInputCall::KeyboardCooperativeLevel, false, "Cannot set CooperativeLevel(Keyboard)", 0},
        {DirectInputCall::ControllerDataFormat, true, "Cannot set DataFormat(JoyStick)", 0},
        {DirectInputCall::ControllerCooperativeLevel, true, "Cannot set CooperativeLevel(JoyStick)", 0},
        {DirectInputCall::ControllerAxisMode, true, "Cannot set Property(JoyStick)", 0},
        {DirectInputCall::EnumAxes, true, "Cannot enumerate Axis", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // SetUp runs once for the whole test, not per case, so the messages of the previous case
        // must be dropped here.
        boxes.clear();
        // -1 stands for no controller and is what the detach at the end of the loop body tests
        // for.
        const int controller = c.controller ? AttachVirtualController(2, 8) : -1;
        {
            // The inner block destroys the devices before the controller is detached, and gives
            // every case an object that no earlier Init has touched.
            InputDevices devices;
            FailNextDirectInputCall(c.call);
            EXPECT_EQ(devices.Init(nullptr, nullptr), c.result);
            // Comparing with a one-element list also fails when a second box follows the first.
            EXPECT_EQ(boxes, std::vector<std::string>{std::string("Error: ") + c.message});
            if (c.call == DirectInputCall::EnumDevices) {
                EXPECT_EQ(devices.joystick, nullptr) << "the set-up goes on without a controller";
                EXPECT_EQ(devices.Poll(), 1u);
            }
            if (c.call == DirectInputCall::EnumAxes) {
                // The axes keep the controller's own range, 0..65535.
                SetVirtualControllerAxis(controller, 0, -32768);
                EXPECT_EQ(devices.Poll(), 3u);
                // The lowest raw value, -32768, reads as 0 here; with the game range in force it
                // would be -1000, as in the axis test above.
                EXPECT_EQ(devices.joyState.lX, 0);
            }
        }
        if (controller >= 0) DetachVirtualController(controller);
    }
}

TEST_F(InputDevicesTest, PollBeforeInitReadsNothing) {
    InputDevices devices;
    EXPECT_EQ(devices.Poll(), 0u);
}

// Scancodes as SDL numbers them (the USB keyboard usage numbers).
TEST(KeyTable, KeysGiveTheirDirectInputCodes) {
    const std::map<int, uint8_t> keys = {
        {4, DIK_A},        {29, DIK_Z},      {27, DIK_X},        {30, DIK_1},       {39, DIK_0},
        {40, DIK_RETURN},  {41, DIK_ESCAPE}, {42, DIK_BACK},     {43, DIK_TAB},     {44, DIK_SPACE},
        {58, DIK_F1},      {69, DIK_F12},    {70, DIK_SYSRQ},    {72, DIK_PAUSE},   {73, DIK_INSERT},
        {74, DIK_HOME},    {75, DIK_PRIOR},  {76, DIK_DELETE},   {77, DIK_END},     {78, DIK_NEXT},
        {79, DIK_RIGHT},   {80, DIK_LEFT},   {81, DIK_DOWN},     {82, DIK_UP},      {83, DIK_NUMLOCK},
        {84, DIK_DIVIDE},  {85, DIK_MULTIPLY}, {88, DIK_NUMPADENTER}, {98, DIK_NUMPAD0}, {99, DIK_DECIMAL},
        {224, DIK_LCONTROL}, {225, DIK_LSHIFT}, {226, DIK_LMENU}, {227, DIK_LWIN},  {228, DIK_RCONTROL},
        {229, DIK_RSHIFT}, {230, DIK_RMENU}, {231, DIK_RWIN},    {101, DIK_APPS},   {100, DIK_OEM_102},
    };
    for (const auto& [scancode, code] : keys) EXPECT_EQ(DirectInputKeyOfScancode(scancode), code) << scancode;
    // 0 is the answer for "no such key". A scancode that is zero, negative or far beyond the table
    // must give it instead of reading out of bounds.
    EXPECT_EQ(DirectInputKeyOfScancode(0), 0);
    EXPECT_EQ(DirectInputKeyOfScancode(-1), 0);
    EXPECT_EQ(DirectInputKeyOfScancode(100000), 0);
}

TEST(KeyTable, EveryKeyOfAStandardKeyboardHasItsOwnCode) {
    // Maps each code to the first scancode that gave it, so that a clash can name both keys.
    std::map<uint8_t, int> owner;
    std::vector<int> standard;
    // Two ranges make up the keyboard: 4 to 101 for the main block, function keys and keypad, and
    // 224 to 231 for the modifiers, 106 scancodes in all.
    for (int scancode = 4; scancode <= 101; ++scancode) standard.push_back(scancode);
    for (int scancode = 224; scancode <= 231; ++scancode) standard.push_back(scancode);
    for (int scancode : standard) {
        uint8_t code = DirectInputKeyOfScancode(scancode);
        // This check comes before the exception below, so scancode 50 too must have a code; it is
        // excused only from having one of its own.
        EXPECT_NE(code, 0) << "scancode " << scancode;
        // The key beside Enter on some layouts (50) reports backslash, like the key it replaces.
        if (scancode == 50) continue;
        // emplace leaves an existing entry alone and reports fresh as false, so where->second is
        // then the earlier scancode with the same code.
        auto [where, fresh] = owner.emplace(code, scancode);
        // The code is turned into an int because a uint8_t would be printed as a character.
        EXPECT_TRUE(fresh) << "scancodes " << where->second << " and " << scancode << " share " << int(code);
    }
}

}  // namespace
