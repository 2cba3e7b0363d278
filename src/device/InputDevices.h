// The input devices: the system keyboard and the first game controller, both read in the
// background by polling, for the control mapping (game/Controls.h).
#pragma once

#include <cstdint>

#include "platform/dinput.h"

class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Opens DirectInput, the keyboard and the first usable controller. Shows a message box
    // on each failure; returns 0 when the program cannot go on, else 1.
    int Init(HINSTANCE instance, HWND window);

    // Reads both devices: bit 0 of the result when the keyboard state was read by this call,
    // bit 1 when the controller state was. A device that fails is acquired again.
    uint32_t Poll();

    static BOOL EnumControllerCallback(const DIDEVICEINSTANCEA* device, void* context);
    static BOOL EnumAxisCallback(const DIDEVICEOBJECTINSTANCEA* object, void* context);

    BYTE keyState[256];
    DIJOYSTATE joyState;
    DIDEVCAPS joyCaps;
    LPDIRECTINPUT8A directInput;
    LPDIRECTINPUTDEVICE8A keyboard;
    LPDIRECTINPUTDEVICE8A joystick;  // null when no usable controller is attached
};

extern InputDevices inputDevices;
