// Hooks through which tests watch the platform layer and make its calls fail. The game
// never calls these; without them every service behaves as it does for a player.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

// Called with the caption and text of every message box, before it is shown.
// An empty function removes the observer.
void SetMessageBoxObserver(std::function<void(const char* caption, const char* text)> observer);

// The next _getcwd call fails once (as the runtime's does when the directory is gone).
void FailNextGetcwd();

// The next GetModuleFileNameA call fails once.
void FailNextModuleFileName();

// From now on GetModuleFileNameA reports this path as the executable's, as if the program
// had been started from there; an empty path reports the running executable again.
void ReportModulePath(const std::string& path);

// The next timeSetEvent call fails once.
void FailNextTimerStart();

// The millisecond clock: a virtual clock that only moves when told, or the real one.
void UseVirtualClock(uint32_t startMs);
void AdvanceVirtualClock(uint32_t ms);
void UseRealClock();

// The graphics device registers here how to read the presented 640 x 480 back buffer as
// RGB bytes, top row first; the test driver's screenshots use it. An empty function
// removes the reader.
typedef std::function<bool(std::vector<uint8_t>& rgb640x480)> BackBufferReader;
void SetBackBufferReader(BackBufferReader reader);

// Holds a key down or lets it up, by DirectInput key code. From the first call on, the
// keyboard reports these keys instead of the real keyboard's.
void PressKey(uint8_t code, bool down);

// The next keyboard GetDeviceState fails once, as when the device was lost; the keyboard
// is then unacquired until it is acquired again.
void FailNextKeyboardRead();

// The DirectInput calls of the input devices' set-up, each of which can be made to fail.
enum class DirectInputCall {
    Create,                      // DirectInput8Create
    CreateKeyboard,              // CreateDevice of the system keyboard
    EnumDevices,                 // the enumeration of the game controllers
    KeyboardDataFormat,          // the keyboard's SetDataFormat
    KeyboardCooperativeLevel,    // the keyboard's SetCooperativeLevel
    ControllerDataFormat,        // the controller's SetDataFormat
    ControllerCooperativeLevel,  // the controller's SetCooperativeLevel
    ControllerAxisMode,          // the controller's SetProperty of the axis mode
    EnumAxes,                    // the enumeration of the controller's axes
};
// The next call of that kind fails once.
void FailNextDirectInputCall(DirectInputCall call);

// A virtual game controller on SDL's joystick layer, seen by the input devices like a real
// one. Raw axis values run from -32768 to 32767. Returns the controller's number.
int AttachVirtualController(int axes, int buttons);
void SetVirtualControllerAxis(int controller, int axis, int16_t value);
void SetVirtualControllerButton(int controller, int button, bool down);
// Unplugs it; attaching one with the same axes and buttons plugs it in again.
void DetachVirtualController(int controller);

// Clicks the close box of a window made by CreateWindowExA.
void ClickCloseBox(HWND window);

// The desktop gives a window made by CreateWindowExA the focus, or takes it away (as when
// the player clicks into another program's window): SDL reports it as it reports a real
// change of focus, and the window's message loop takes the news.
void ReportWindowFocus(HWND window, bool gained);

// The draws that reached the graphics card since the program started: each GL draw the device
// sent, of one or of several of the game's draws joined (indexed draws and draws from memory,
// the sprite's and the meshes' included).
uint64_t Direct3DDrawCallCount();

// The draws since the program started that were the first of their kind on their device
// (Direct3DDrawKinds.h), at which the GL driver compiles; the device makes its first draws of
// the game's kinds when it is created.
uint64_t FirstDrawsOfAKind();

// With the shortcuts off, the Direct3D device draws as plainly as it can: each draw at once
// and on its own, every vertex input set anew, and one program that reads every choice of the
// fixed-function pipeline as a uniform. The pictures must be the same either way; tests
// compare them. On by default.
void UseDeviceShortcuts(bool on);

// The DirectInput key code that the key with this scancode (USB HID usage number, as SDL
// numbers keys) reports; 0 for keys without one.
uint8_t DirectInputKeyOfScancode(int scancode);

// The layer's objects that are alive now, of each kind, counted where the layer makes and
// destroys them; tests compare them across course loads, replays and shutdown.
enum class LayerObject { Texture, VertexBuffer, IndexBuffer, VertexDeclaration, SoundBuffer };
constexpr int kLayerObjectKinds = 5;
int64_t LiveLayerObjects(LayerObject kind);
