// Control mapping: once per frame step the keyboard and controller states become the
// ControlBits words keyBits and padBits. Only the exact ends of the stick's range count.
#include "game/Controls.h"

#include "device/InputDevices.h"

const uint32_t controlBitTable[10] = {4, 8, 16, 32, 256, 512, 64, 128, 1, 2};
uint32_t keyCodes[10];
uint32_t padButtons[6];
ControlBits keyBits;
ControlBits padBits;

namespace {

const uint32_t keyboardRead = 1;
const uint32_t controllerRead = 2;
const LONG stickMinimum = -1000;
const LONG stickMaximum = 1000;

// A key code or button number from the settings file that lies outside the device's state
// array is never pressed.
bool KeyDown(uint32_t code) { return code < 256 && inputDevices.keyState[code] != 0; }
bool ButtonDown(uint32_t button) { return button < 32 && inputDevices.joyState.rgbButtons[button] != 0; }

ControlBits KeyboardBits() {
    ControlBits bits = 0;
    for (int slot = 0; slot < 10; ++slot)
        if (KeyDown(keyCodes[slot])) bits |= controlBitTable[slot];
    return bits;
}

ControlBits ControllerBits() {
    ControlBits bits = 0;
    for (int slot = 0; slot < 6; ++slot)
        if (ButtonDown(padButtons[slot])) bits |= controlBitTable[slot];
    const DIJOYSTATE& stick = inputDevices.joyState;
    if (stick.lX == stickMinimum) bits |= ControlLeft;
    if (stick.lX == stickMaximum) bits |= ControlRight;
    if (stick.lY == stickMinimum) bits |= ControlUp;
    if (stick.lY == stickMaximum) bits |= ControlDown;
    return bits;
}

}  // namespace

void ReadControls() {
    uint32_t read = inputDevices.Poll();
    keyBits = 0;
    padBits = 0;
    if (read & keyboardRead) keyBits = KeyboardBits();
    if (read & controllerRead) padBits = ControllerBits();
}
