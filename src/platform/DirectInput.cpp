// DirectInput 8 on SDL. The keyboard reports SDL's keyboard state under DirectInput key
// codes; a game controller is an SDL joystick whose first eight axes fill lX..lRz and the
// two sliders (scaled from SDL's -32768..32767 to the range set with DIPROP_RANGE, by
// default 0..65535) and whose first 32 buttons fill the button bytes. A controller that is
// unplugged fails its poll and is acquired again, once plugged back in, by a later Acquire.
// Under the test driver both devices read the script's keys and controller instead.
//
// Focus: a controller given the background level is read whatever window has the focus (SDL
// would drop its changes while none of the program's windows has it). The keyboard is read
// only while the window given with its cooperative level has the focus, whatever the level:
// keys typed into another program are not the game's, and not every desktop would give
// them. Without the focus every key reads up, also one held down when the focus left.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/KeyboardMap.h"
#include "platform/RefCounted.h"
#include "platform/SdlWindow.h"
#include "platform/TestDriver.h"
#include "platform/TestHooks.h"
#include "platform/dinput.h"

// Creates input objects in a chain: DirectInput8Create starts SDL's joystick subsystem and returns
// a DirectInput, whose EnumDevices packs an SDL device index into an instance GUID that
// CreateDevice unpacks again. Both device classes build on InputDevice, which keeps the format and
// acquisition flags, so a caller has to go through SetDataFormat, then Acquire, then
// GetDeviceState. A device that loses its acquisition refuses reads until Acquire succeeds again.
// One-shot faults, held in two atomics shared by all the objects, make a chosen call fail once.
const DIDATAFORMAT c_dfDIKeyboard = {256};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIJOYSTATE)};
const GUID GUID_SysKeyboard = {0x564D5101, 0, 0, {'K', 'E', 'Y', 'B', 'O', 'A', 'R', 'D'}};
const GUID IID_IDirectInput8A = {0x564D5102, 0, 0, {'D', 'I', 'N', 'P', 'U', 'T', '8', 'A'}};

namespace {

const uint32_t controllerMark = 0x564D5103;  // Data1 of a controller's instance GUID
// Fits the 16-bit Data2 of a controller's GUID, so it survives the trip from ControllerGuid
// through CreateDevice unchanged.
const int scriptedController = 0xFFFF;       // the index of the test driver's controller
const int axisSlots = 8;
const int buttonSlots = 32;
std::atomic<bool> failNextKeyboardRead{false};
// One bit for each armed DirectInputCall, so different calls can be armed at once; arming the same
// call twice still fails it only once.
std::atomic<unsigned> armedCallFaults{0};

// The enum's numeric value picks the bit: value 3 gives 8. Values must stay below the bit width of
// unsigned.
unsigned CallBit(DirectInputCall call) { return 1u << static_cast<unsigned>(call); }
// True once for an armed call, which it disarms.
bool CallFails(DirectInputCall call) { return (armedCallFaults.fetch_and(~CallBit(call)) & CallBit(call)) != 0; }

// What every device shares: data format, cooperative level and acquisition.
template <class Device>
class InputDevice : public RefCounted<IDirectInputDevice8A> {
public:
    // The format is compared by address, not by content: the caller must pass the very global that
    // Device::Format() returns, and a copy with equal fields is refused.
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (CallFails(Device::dataFormatCall)) return E_FAIL;
        if (format != Device::Format()) return DIERR_INVALIDPARAM;
        formatSet = true;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        if (CallFails(Device::cooperativeLevelCall)) return E_FAIL;
        if ((flags & (DISCL_NONEXCLUSIVE | DISCL_EXCLUSIVE)) == 0) return DIERR_INVALIDPARAM;
        // The cast reaches the derived class without a virtual call; Device must therefore be the
        // class that inherits from InputDevice<Device>.
        static_cast<Device*>(this)->Cooperate(window, flags);
        return DI_OK;
    }
    // Clears only the acquisition. The data format and the cooperative level stay, so Acquire can
    // follow without setting them again.
    HRESULT Unacquire() override {
        if (!acquired) return DI_NOEFFECT;
        acquired = false;
        return DI_OK;
    }

protected:
    // Set by SetDataFormat and not cleared afterwards; Acquire fails while it is false.
    bool formatSet = false;
    // Gates GetDeviceState. Besides Unacquire, a failed controller poll or an armed keyboard fault
    // clears it.
    bool acquired = false;
};

class Keyboard : public InputDevice<Keyboard> {
public:
    static const DIDATAFORMAT* Format() { return &c_dfDIKeyboard; }
    static constexpr DirectInputCall dataFormatCall = DirectInputCall::KeyboardDataFormat;
    static constexpr DirectInputCall cooperativeLevelCall = DirectInputCall::KeyboardCooperativeLevel;

    // Keeps only the window, whose focus GetDeviceState tests on each read; the flags have no
    // effect on the keyboard.
    void Cooperate(HWND window, DWORD) { focusWindow = window; }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), 1, 0, 0, 256, 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, DWORD) override { return DI_OK; }
    HRESULT SetProperty(REFGUIDPROP, const DIPROPHEADER*) override { return DIERR_UNSUPPORTED; }
    HRESULT Acquire() override {
        if (!formatSet) return DIERR_INVALIDPARAM;
        if (acquired) return DI_NOEFFECT;
        acquired = true;
        return DI_OK;
    }
    // Polling does no work here, since GetDeviceState fetches the keys itself; it only tells
    // whether the keyboard is acquired.
    HRESULT Poll() override { return acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }
    HRESULT GetDeviceState(DWORD size, void* data) override {
        // An armed fault drops the acquisition itself rather than just returning an error, so
        // later reads fail too until the caller acquires the keyboard again. The exchange disarms
        // it in the same step.
        if (failNextKeyboardRead.exchange(false)) acquired = false;
        if (!acquired) return DIERR_NOTACQUIRED;
        if (size != 256 || data == nullptr) return DIERR_INVALIDPARAM;
        auto* keys = static_cast<uint8_t*>(data);
        // Clearing comes before the focus test, so the early return without focus hands back a
        // full set of released keys and not the caller's old bytes.
        std::memset(keys, 0, 256);
        if (!WindowHasFocus(focusWindow)) return DI_OK;
        // Tested after the focus, so scripted keys are held back by a missing focus just as real
        // ones are.
        if (ScriptedKeysInUse()) {
            std::memcpy(keys, ScriptedKeyState(), 256);
            return DI_OK;
        }
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int scancode = 0; scancode < count; ++scancode) {
            uint8_t code = DirectInputKeyOf(static_cast<SDL_Scancode>(scancode));
            // Code 0 marks a scancode with no DirectInput key and is skipped. Bytes are only ever
            // set in this loop, so if two scancodes share a code, the key reads down while either
            // is held.
            if (state[scancode] && code != 0) keys[code] = 0x80;
        }
        return DI_OK;
    }

private:
    HWND focusWindow = nullptr;
};

// Maps the raw value linearly and rounds to the nearest step by adding 32767, about half the
// divisor. With a range of -1000..1000 the span is 2000: raw -32768 gives -1000, raw 32767 gives
// 1000, and raw 0 gives 65568767 / 65535 = 1000, so exactly 0. The 64-bit arithmetic keeps a wide
// range from overflowing the product.
LONG ScaleAxis(Sint16 raw, LONG minimum, LONG maximum) {
    int64_t span = static_cast<int64_t>(maximum) - minimum;
    int64_t offset = (static_cast<int64_t>(raw) + 32768) * span;
    return static_cast<LONG>(minimum + (offset + 32767) / 65535);
}

// Wraps one SDL joystick, or the test driver's controller when index is scriptedController; in
// that case joystick stays null and the methods must branch on index before using it.
class Controller : public InputDevice<Controller> {
public:
    static const DIDATAFORMAT* Format() { return &c_dfDIJoystick; }
    static constexpr DirectInputCall dataFormatCall = DirectInputCall::ControllerDataFormat;
    static constexpr DirectInputCall cooperativeLevelCall = DirectInputCall::ControllerCooperativeLevel;

    // SDL's hint is read whenever it changes, so setting it here holds from the next update.
    void Cooperate(HWND, DWORD flags) {
        // An SDL hint belongs to the whole process, so asking for the background level on one
        // controller affects the others as well.
        if (flags & DISCL_BACKGROUND) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }

    // A failed open leaves joystick null instead of throwing; CreateDevice must ask Opened()
    // before handing the object out.
    explicit Controller(int index) : index(index) {
        for (int axis = 0; axis < axisSlots; ++axis) rangeMin[axis] = 0, rangeMax[axis] = 65535;
        if (index == scriptedController) return;
        guid = SDL_JoystickGetDeviceGUID(index);
        joystick = SDL_JoystickOpen(index);
    }
    ~Controller() override {
        if (joystick != nullptr) SDL_JoystickClose(joystick);
    }
    bool Opened() const { return index == scriptedController || joystick != nullptr; }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{sizeof(DIDEVCAPS), 1, DI8DEVCLASS_GAMECTRL, static_cast<DWORD>(AxisCount()),
                          static_cast<DWORD>(ButtonCount()), 0, 0, 0, 0, 0, 0};
        return DI_OK;
    }
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) override {
        if (callback == nullptr) return DIERR_INVALIDPARAM;
        if (CallFails(DirectInputCall::EnumAxes)) return E_FAIL;
        if ((flags & DIDFT_AXIS) == 0) return DI_OK;
        for (int axis = 0; axis < AxisCount(); ++axis) {
            DIDEVICEOBJECTINSTANCEA object{};
            object.dwSize = sizeof object;
            // Offsets follow the leading LONG fields of DIJOYSTATE, in the same order as the
            // pointer table in ReadJoystick: axis 6 gets offset 24, the first slider.
            object.dwOfs = static_cast<DWORD>(axis * sizeof(LONG));
            // The instance number stored here is the axis index that SetProperty takes back out of
            // dwObj for a DIPH_BYID request.
            object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis);
            std::snprintf(object.tszName, sizeof object.tszName, "Axis %d", axis);
            if (callback(&object, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
    HRESULT SetProperty(REFGUIDPROP property, const DIPROPHEADER* header) override {
        if (header == nullptr) return DIERR_INVALIDPARAM;
        if (property == DIPROP_AXISMODE) {
            if (CallFails(DirectInputCall::ControllerAxisMode)) return E_FAIL;
            auto* mode = reinterpret_cast<const DIPROPDWORD*>(header);
            // Axes are reported only as absolute positions, so absolute mode is accepted without
            // storing anything and any other mode is refused.
            return header->dwSize == sizeof(DIPROPDWORD) && mode->dwData == DIPROPAXISMODE_ABS ? DI_OK : DIERR_UNSUPPORTED;
        }
        if (property != DIPROP_RANGE || header->dwSize != sizeof(DIPROPRANGE)) return DIERR_UNSUPPORTED;
        auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty or reversed range is refused, which keeps the span in ScaleAxis positive.
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
        if (header->dwHow == DIPH_DEVICE) {
            // A device-wide range fills all eight slots, including those beyond AxisCount().
            for (int axis = 0; axis < axisSlots; ++axis) rangeMin[axis] = range->lMin, rangeMax[axis] = range->lMax;
            return DI_OK;
        }
        int axis = static_cast<int>(DIDFT_GETINSTANCE(header->dwObj));
        // The bound on axis must hold before the arrays are written, because the instance number
        // comes straight from the caller.
        if (header->dwHow != DIPH_BYID || (header->dwObj & DIDFT_AXIS) == 0 || axis >= AxisCount())
            return DIERR_INVALIDPARAM;
        rangeMin[axis] = range->lMin;
        rangeMax[axis] = range->lMax;
        return DI_OK;
    }
    HRESULT Acquire() override {
        if (!formatSet) return DIERR_INVALIDPARAM;
        if (acquired) return DI_NOEFFECT;
        // A controller still attached is used as it is; only a missing one is searched for. On
        // failure the device stays unacquired, so the caller can simply try again later.
        if (!Attached() && !Reopen()) return DIERR_INPUTLOST;
        acquired = true;
        return DI_OK;
    }
    HRESULT Poll() override {
        if (!acquired) return DIERR_NOTACQUIRED;
        // Refreshes SDL's joystick state first: both the attachment test below and the axis and
        // button values read by GetDeviceState depend on it.
        SDL_JoystickUpdate();
        if (!Attached()) {
            acquired = false;
            return DIERR_INPUTLOST;
        }
        return DI_OK;
    }
    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (!acquired) return DIERR_NOTACQUIRED;
        if (size != sizeof(DIJOYSTATE) || data == nullptr) return DIERR_INVALIDPARAM;
        DIJOYSTATE state{};
        // A hat at rest reads as all ones in DirectInput; the zero left by the initializer would
        // mean pushed straight up.
        for (DWORD& pov : state.rgdwPOV) pov = 0xFFFFFFFF;
        if (index == scriptedController) ReadScripted(state);
        else ReadJoystick(state);
        std::memcpy(data, &state, sizeof state);
        return DI_OK;
    }

private:
    // Capped at axisSlots, which keeps loops over the axes inside rangeMin, rangeMax and the
    // pointer table. A joystick with 10 axes counts as 8.
    int AxisCount() const {
        if (index == scriptedController) return 2;
        return joystick != nullptr ? std::min(SDL_JoystickNumAxes(joystick), axisSlots) : 0;
    }
    int ButtonCount() const {
        if (index == scriptedController) return buttonSlots;
        return joystick != nullptr ? std::min(SDL_JoystickNumButtons(joystick), buttonSlots) : 0;
    }
    bool Attached() const {
        return index == scriptedController || (joystick != nullptr && SDL_JoystickGetAttached(joystick));
    }
    // The same controller plugged in again: the first attached joystick with its GUID.
    bool Reopen() {
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            SDL_JoystickGUID candidate = SDL_JoystickGetDeviceGUID(device);
            // Compares the GUID saved at construction, since the device index may have shifted
            // while the controller was away.
            if (std::memcmp(&candidate, &guid, sizeof guid) != 0) continue;
            SDL_Joystick* reopened = SDL_JoystickOpen(device);
            if (reopened == nullptr) continue;
            // The old handle is closed only once the new one is open, so a failed search leaves
            // the object as it was. The axis ranges are kept for the new handle.
            if (joystick != nullptr) SDL_JoystickClose(joystick);
            joystick = reopened;
            return true;
        }
        return false;
    }
    // The script's x and y are stored unscaled, so a range set with DIPROP_RANGE does not change
    // them.
    void ReadScripted(DIJOYSTATE& state) const {
        const ScriptedController& script = ScriptedControllerState();
        state.lX = script.x;
        state.lY = script.y;
        std::memcpy(state.rgbButtons, script.buttons, sizeof state.rgbButtons);
    }
    void ReadJoystick(DIJOYSTATE& state) const {
        LONG* axes[axisSlots] = {&state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz,
                                 &state.rglSlider[0], &state.rglSlider[1]};
        // Each axis goes through its own range; slots the joystick lacks keep the zero from the
        // initializer.
        for (int axis = 0; axis < AxisCount(); ++axis)
            *axes[axis] = ScaleAxis(SDL_JoystickGetAxis(joystick, axis), rangeMin[axis], rangeMax[axis]);
        for (int button = 0; button < ButtonCount(); ++button)
            state.rgbButtons[button] = SDL_JoystickGetButton(joystick, button) ? 0x80 : 0;
    }

    int index;
    SDL_JoystickGUID guid{};
    SDL_Joystick* joystick = nullptr;
    LONG rangeMin[axisSlots], rangeMax[axisSlots];
};

// Data1 marks the GUID as a controller's and Data2 carries the index; CreateDevice relies on both.
GUID ControllerGuid(int index) {
    return GUID{controllerMark, static_cast<uint16_t>(index), 0, {'C', 'O', 'N', 'T', 'R', 'O', 'L', 0}};
}

class DirectInput : public RefCounted<IDirectInput8A> {
public:
    HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, void*) override {
        if (device == nullptr) return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (IsEqualGUID(guid, GUID_SysKeyboard)) {
            if (CallFails(DirectInputCall::CreateKeyboard)) return E_OUTOFMEMORY;
            *device = new Keyboard;
            return DI_OK;
        }
        if (guid.Data1 != controllerMark) return DIERR_DEVICENOTREG;
        auto* controller = new Controller(guid.Data2);
        if (!controller->Opened()) {
            // Releasing the only reference destroys the half-made controller, and the caller's
            // pointer stays null.
            controller->Release();
            return DIERR_DEVICENOTREG;
        }
        *device = controller;
        return DI_OK;
    }
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) override {
        if (callback == nullptr) return DIERR_INVALIDPARAM;
        if (CallFails(DirectInputCall::EnumDevices)) return E_FAIL;
        if (deviceClass != DI8DEVCLASS_GAMECTRL) return DI_OK;
        // Under the test driver real joysticks are not listed, so a run does not depend on what is
        // plugged in.
        if (TestDriverActive()) {
            if (ScriptedControllerAttached()) Offer(scriptedController, "Scripted controller", callback, context);
            return DI_OK;
        }
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            const char* name = SDL_JoystickNameForIndex(device);
            if (Offer(device, name != nullptr ? name : "Controller", callback, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

private:
    // Fills a description on the stack, which lives only until the callback returns, and passes
    // back the callback's answer so that EnumDevices can stop early. snprintf cuts long names to
    // fit.
    static BOOL Offer(int index, const char* name, LPDIENUMDEVICESCALLBACKA callback, void* context) {
        DIDEVICEINSTANCEA instance{};
        instance.dwSize = sizeof instance;
        instance.guidInstance = ControllerGuid(index);
        instance.guidProduct = ControllerGuid(index);
        instance.dwDevType = DI8DEVCLASS_GAMECTRL;
        std::snprintf(instance.tszInstanceName, sizeof instance.tszInstanceName, "%s", name);
        std::snprintf(instance.tszProductName, sizeof instance.tszProductName, "%s", name);
        return callback(&instance, context);
    }
};

}  // namespace

void FailNextKeyboardRead() { failNextKeyboardRead = true; }
// Adds a bit without disturbing faults already armed; CallFails clears it when the matching call
// is made.
void FailNextDirectInputCall(DirectInputCall call) { armedCallFaults |= CallBit(call); }

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, void** out, void*) {
    if (out == nullptr) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version != DIRECTINPUT_VERSION || !IsEqualGUID(iid, IID_IDirectInput8A)) return DIERR_INVALIDPARAM;
    // The fault is taken only after the arguments pass, so a call with bad arguments leaves it
    // armed.
    if (CallFails(DirectInputCall::Create)) return DIERR_NOTINITIALIZED;
    EnsureSdlEvents();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return DIERR_NOTINITIALIZED;
    *out = static_cast<IDirectInput8A*>(new DirectInput);
    return DI_OK;
}
