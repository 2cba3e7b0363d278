// The input devices on DirectInput: the keyboard is required, a controller is optional.
#include "device/InputDevices.h"

namespace {

// Returning 0 lets a set-up step show its message and give up in one statement; the two
// enumeration steps in Init drop the value and go on.
int Fail(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK);
    return 0;
}

// Takes the pointer by reference so the member itself becomes null, which Init and Poll read as
// "no device".
template <class Interface>
void ReleaseInterface(Interface*& pointer) {
    if (pointer == nullptr) return;
    pointer->Release();
    pointer = nullptr;
}

}  // namespace

InputDevices::InputDevices()
    : keyState{}, joyState{}, joyCaps{}, directInput(nullptr), keyboard(nullptr), joystick(nullptr) {}

// Works after an Init that stopped halfway or never ran, since the pointers start null. The
// devices go before the DirectInput object that created them.
InputDevices::~InputDevices() {
    if (joystick != nullptr) joystick->Unacquire();
    if (keyboard != nullptr) keyboard->Unacquire();
    ReleaseInterface(joystick);
    ReleaseInterface(keyboard);
    ReleaseInterface(directInput);
}

int InputDevices::Init(HINSTANCE instance, HWND window) {
    if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&directInput), nullptr)))
        return Fail("Cannot create DirectInputObject");
    if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)))
        return Fail("Cannot create DirectInputDevice(Keyboard)");
    // The callback runs inside this call, so `joystick` is settled when it returns: set, or still
    // null, and then the keyboard alone is enough.
    if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumControllerCallback, this, DIEDFL_ATTACHEDONLY)))
        Fail("Cannot create DirectInputDevice(JoyStick)");
    // DirectInput needs the data format before Acquire; this one fills one byte per key, matching
    // the 256 bytes of `keyState`.
    if (FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard))) return Fail("Cannot set DataFormat(Keyboard)");
    if (FAILED(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
        return Fail("Cannot set CooperativeLevel(Keyboard)");
    keyboard->Acquire();
    if (joystick == nullptr) return 1;
    if (FAILED(joystick->SetDataFormat(&c_dfDIJoystick))) return Fail("Cannot set DataFormat(JoyStick)");
    if (FAILED(joystick->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)))
        return Fail("Cannot set CooperativeLevel(JoyStick)");
    // With DIPH_DEVICE the object field must be 0: the mode applies to the whole controller.
    DIPROPDWORD axisMode = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_ABS};
    if (FAILED(joystick->SetProperty(DIPROP_AXISMODE, &axisMode.diph))) return Fail("Cannot set Property(JoyStick)");
    if (FAILED(joystick->EnumObjects(EnumAxisCallback, this, DIDFT_AXIS))) Fail("Cannot enumerate Axis");
    joystick->Acquire();
    return 1;
}

BOOL InputDevices::EnumControllerCallback(const DIDEVICEINSTANCEA* device, void* context) {
    auto* self = static_cast<InputDevices*>(context);
    if (FAILED(self->directInput->CreateDevice(device->guidInstance, &self->joystick, nullptr))) return DIENUM_CONTINUE;
    // DirectInput requires the structure size to be filled in before the call.
    self->joyCaps.dwSize = sizeof(DIDEVCAPS);
    if (FAILED(self->joystick->GetCapabilities(&self->joyCaps))) {
        // Without this the next controller's CreateDevice would overwrite the pointer and leak
        // this device.
        ReleaseInterface(self->joystick);
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

BOOL InputDevices::EnumAxisCallback(const DIDEVICEOBJECTINSTANCEA* object, void* context) {
    auto* self = static_cast<InputDevices*>(context);
    // Gives the one axis named by `dwType` a range of -1000 to 1000, so its midpoint reads 0.
    DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, -1000, 1000};
    return FAILED(self->joystick->SetProperty(DIPROP_RANGE, &range.diph)) ? DIENUM_STOP : DIENUM_CONTINUE;
}

// With both devices read the result is 1 | 2 = 3. A device acquired again here is not read until
// the next call.
uint32_t InputDevices::Poll() {
    uint32_t result = 0;
    if (keyboard != nullptr) {
        if (SUCCEEDED(keyboard->GetDeviceState(sizeof keyState, keyState))) result = 1;
        else keyboard->Acquire();
    }
    if (joystick == nullptr) return result;
    // Some controllers update their state only when polled, so this comes before GetDeviceState.
    if (FAILED(joystick->Poll())) {
        joystick->Acquire();
        return result;
    }
    if (SUCCEEDED(joystick->GetDeviceState(sizeof joyState, &joyState))) result |= 2;
    return result;
}
