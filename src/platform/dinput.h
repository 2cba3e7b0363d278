// DirectInput 8 as the game uses it: the system keyboard and the first game controller,
// read by polling. Key codes are DirectInput's keyboard scan codes; the joystick state has
// DirectInput's layout. Implemented on SDL's keyboard state and joysticks.
#pragma once

#include "platform/win32.h"

// Declares the constants, plain data structures and abstract interfaces through which the keyboard
// and a game controller are found, configured and read. DirectInput8Create yields the
// IDirectInput8A object, whose EnumDevices reports controllers to a callback and whose
// CreateDevice turns a GUID into a device. A device is given its data format, cooperative level
// and properties first, then acquired, and after that polled and read with GetDeviceState. Objects
// are reference counted and end through Release.
#define DIRECTINPUT_VERSION 0x0800

// Results.
#define DI_OK S_OK
// A positive value, so it counts as success although it differs from DI_OK; a test for equality
// with DI_OK would take it for a failure.
#define DI_NOEFFECT ((HRESULT)1)
#define DIERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154)
// The cast makes the value negative, as the top bit is set, so sign tests see a failure. After
// this result or DIERR_NOTACQUIRED the device has to be acquired again before it can be read.
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000C)
#define DIERR_UNSUPPORTED ((HRESULT)0x80004001)

// Enumeration.
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1
#define DI8DEVCLASS_GAMECTRL 4
#define DIEDFL_ATTACHEDONLY 0x00000001

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

// Device objects.
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// Both axis bits together (1 | 2 = 3), so as a filter it matches relative and absolute axes alike.
#define DIDFT_AXIS 0x00000003
#define DIDFT_BUTTON 0x0000000C
// The instance number sits above the type byte: instance 3 gives 0x300, and
// DIDFT_GETINSTANCE(0x302) gives 3 back, dropping the absolute-axis bit. Only 16 bits survive the
// round trip.
#define DIDFT_MAKEINSTANCE(n) ((DWORD)(n) << 8)
#define DIDFT_GETINSTANCE(n) (((DWORD)(n) >> 8) & 0xFFFF)

// Properties.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPROPAXISMODE_ABS 0
#define DIPROPAXISMODE_REL 1

// Leads each property structure, so a pointer to it can stand for the whole: dwSize is the size of
// the full structure (20 bytes for DIPROPDWORD, 24 for DIPROPRANGE) and dwHeaderSize that of this
// part, 16. dwHow decides how dwObj is read: 0 for the whole device, an offset into the data
// format, or an object's dwType.
struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};
// Property identifiers are small numbers passed where a GUID reference would be.
typedef const GUID* REFGUIDPROP;
// The number itself is the pointer's value and no GUID lies behind it, so it may be compared but
// never dereferenced.
#define DIPROP_RANGE ((REFGUIDPROP)(intptr_t)4)
#define DIPROP_AXISMODE ((REFGUIDPROP)(intptr_t)2)

// Field order and sizes are fixed, because DIPH_BYOFFSET names an axis by its byte offset here: lX
// is 0, lY 4, rglSlider 24, rgdwPOV 32, rgbButtons 48.
struct DIJOYSTATE {
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};
// 24 bytes of axes, 8 of sliders, 16 of hats and 32 of buttons.
static_assert(sizeof(DIJOYSTATE) == 80, "DirectInput joystick state layout");

// The caller fills in dwSize before passing the structure to GetCapabilities.
struct DIDEVCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevType;
    DWORD dwAxes;
    DWORD dwButtons;
    DWORD dwPOVs;
    DWORD dwFFSamplePeriod;
    DWORD dwFFMinTimeResolution;
    DWORD dwFirmwareRevision;
    DWORD dwHardwareRevision;
    DWORD dwFFDriverVersion;
};
static_assert(sizeof(DIDEVCAPS) == 44, "DirectInput capabilities layout");

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[MAX_PATH];
    char tszProductName[MAX_PATH];
};

// dwType joins the object's kind and instance number, and can be used as dwObj with DIPH_BYID.
struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    char tszName[MAX_PATH];
};

// Returning DIENUM_CONTINUE asks for the next device and DIENUM_STOP ends the enumeration; context
// is the caller's own pointer, handed through.
typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(const DIDEVICEINSTANCEA* device, void* context);
typedef BOOL (*LPDIENUMDEVICEOBJECTSCALLBACKA)(const DIDEVICEOBJECTINSTANCEA* object, void* context);

// The two data formats the game sets: the 256-byte keyboard and the joystick state.
struct DIDATAFORMAT {
    DWORD dwDataSize;
};
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIJoystick;

extern const GUID GUID_SysKeyboard;
extern const GUID IID_IDirectInput8A;

class IDirectInputDevice8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) = 0;
    virtual HRESULT SetProperty(REFGUIDPROP property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // The size has to agree with the data format set earlier: 256 for the keyboard,
    // sizeof(DIJOYSTATE) for the joystick.
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT Poll() = 0;

protected:
    // Protected, so deleting through an interface pointer does not compile and Release stays the
    // way to let go.
    virtual ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;

class IDirectInput8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Takes GUID_SysKeyboard, or the guidInstance that EnumDevices reported for a controller.
    virtual HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, void* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD flags) = 0;

protected:
    virtual ~IDirectInput8A() = default;
};
typedef IDirectInput8A* LPDIRECTINPUT8A;

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, void** out, void* outer);

// Keyboard scan codes.
enum : BYTE {
    // Each code is an index into the 256-byte keyboard state. Digits follow the key row, so DIK_0
    // comes after DIK_9 and a digit's code is not DIK_0 plus its value. Extended keys carry 0x80
    // on top of their plain twin: DIK_RETURN 0x1C becomes DIK_NUMPADENTER 0x9C.
    DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06, DIK_6 = 0x07,
    DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C, DIK_EQUALS = 0x0D,
    DIK_BACK = 0x0E, DIK_TAB = 0x0F, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12, DIK_R = 0x13, DIK_T = 0x14,
    DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19, DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_A = 0x1E, DIK_S = 0x1F, DIK_D = 0x20,
    DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25, DIK_L = 0x26, DIK_SEMICOLON = 0x27,
    DIK_APOSTROPHE = 0x28, DIK_GRAVE = 0x29, DIK_LSHIFT = 0x2A, DIK_BACKSLASH = 0x2B, DIK_Z = 0x2C,
    DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30, DIK_N = 0x31, DIK_M = 0x32, DIK_COMMA = 0x33,
    DIK_PERIOD = 0x34, DIK_SLASH = 0x35, DIK_RSHIFT = 0x36, DIK_MULTIPLY = 0x37, DIK_LMENU = 0x38,
    DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A, DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D, DIK_F4 = 0x3E,
    DIK_F5 = 0x3F, DIK_F6 = 0x40, DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43, DIK_F10 = 0x44,
    DIK_NUMLOCK = 0x45, DIK_SCROLL = 0x46, DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48, DIK_NUMPAD9 = 0x49,
    DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B, DIK_NUMPAD5 = 0x4C, DIK_NUMPAD6 = 0x4D, DIK_ADD = 0x4E,
    DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50, DIK_NUMPAD3 = 0x51, DIK_NUMPAD0 = 0x52, DIK_DECIMAL = 0x53,
    DIK_OEM_102 = 0x56, DIK_F11 = 0x57, DIK_F12 = 0x58, DIK_F13 = 0x64, DIK_F14 = 0x65, DIK_F15 = 0x66,
    DIK_KANA = 0x70, DIK_ABNT_C1 = 0x73, DIK_CONVERT = 0x79, DIK_NOCONVERT = 0x7B, DIK_YEN = 0x7D,
    DIK_ABNT_C2 = 0x7E, DIK_NUMPADEQUALS = 0x8D, DIK_PREVTRACK = 0x90, DIK_NEXTTRACK = 0x99,
    DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D, DIK_MUTE = 0xA0, DIK_CALCULATOR = 0xA1,
    DIK_PLAYPAUSE = 0xA2, DIK_MEDIASTOP = 0xA4, DIK_VOLUMEDOWN = 0xAE, DIK_VOLUMEUP = 0xB0,
    DIK_WEBHOME = 0xB2, DIK_NUMPADCOMMA = 0xB3, DIK_DIVIDE = 0xB5, DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8,
    DIK_PAUSE = 0xC5, DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9, DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD,
    DIK_END = 0xCF, DIK_DOWN = 0xD0, DIK_NEXT = 0xD1, DIK_INSERT = 0xD2, DIK_DELETE = 0xD3,
    DIK_LWIN = 0xDB, DIK_RWIN = 0xDC, DIK_APPS = 0xDD, DIK_POWER = 0xDE, DIK_SLEEP = 0xDF,
    DIK_WEBSEARCH = 0xE5, DIK_WEBFAVORITES = 0xE6, DIK_WEBREFRESH = 0xE7, DIK_WEBSTOP = 0xE8,
    DIK_WEBFORWARD = 0xE9, DIK_WEBBACK = 0xEA, DIK_MYCOMPUTER = 0xEB, DIK_MAIL = 0xEC,
    DIK_MEDIASELECT = 0xED,
};
