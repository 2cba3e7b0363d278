// Virtual controllers for tests, on SDL's virtual joysticks: the input devices see them
// exactly as they see a real controller.
#include <map>

#include "platform/SdlWindow.h"
#include "platform/TestHooks.h"

namespace {
std::map<int, SDL_Joystick*> controllers;
// Numbers count up from 1 and are not reused: attach 1 and 2, detach 1, and the next is 3.
int lastController = 0;

// SDL's device indices can shift as joysticks come and go, while the instance ID stays with the
// opened joystick, so the index is searched for afresh; -1 when none matches.
int DeviceIndexOf(SDL_Joystick* joystick) {
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
    return -1;
}
}  // namespace

int AttachVirtualController(int axes, int buttons) {
    EnsureSdlEvents();
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    SDL_Joystick* joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    // A failure returns -1 and uses up no number.
    if (joystick == nullptr) return -1;
    controllers[++lastController] = joystick;
    return lastController;
}

void SetVirtualControllerAxis(int controller, int axis, int16_t value) {
    // A number that is unknown or already detached is ignored.
    auto found = controllers.find(controller);
    if (found != controllers.end()) SDL_JoystickSetVirtualAxis(found->second, axis, value);
}

void SetVirtualControllerButton(int controller, int button, bool down) {
    auto found = controllers.find(controller);
    if (found != controllers.end()) SDL_JoystickSetVirtualButton(found->second, button, down ? 1 : 0);
}

void DetachVirtualController(int controller) {
    auto found = controllers.find(controller);
    if (found == controllers.end()) return;
    // Found before the close, because the lookup reads the instance ID through the handle that
    // closing gives up.
    int device = DeviceIndexOf(found->second);
    SDL_JoystickClose(found->second);
    controllers.erase(found);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
}
