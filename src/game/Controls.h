// Control mapping: the keyboard and controller read once per frame step into ControlBits.
#pragma once

#include <cstdint>

typedef uint32_t ControlBits;

enum : ControlBits {
    ControlLeft = 1,
    ControlRight = 2,
    ControlAccel = 4,
    ControlBrake = 8,
    ControlShiftDown = 16,
    ControlShiftUp = 32,
    ControlUp = 64,
    ControlDown = 128,
    ControlMenu = 256,
};

extern const uint32_t controlBitTable[10];
extern uint32_t keyCodes[10];
extern uint32_t padButtons[6];
extern ControlBits keyBits;
extern ControlBits padBits;

// Polls the input devices and rebuilds keyBits and padBits for this frame step.
void ReadControls();
