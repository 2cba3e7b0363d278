// The settings file: nineteen integer reads, each with its default for a missing key.
#include "app/Settings.h"

#include <string>

#include "game/Controls.h"
#include "game/SettingValues.h"
#include "platform/win32.h"
#include "render/SandParticles.h"

namespace {

// The keyboard slots in the order the keys are read: UP, DOWN, LEFT, RIGHT, ACCEL, BRAKE,
// SHIFTDOWN, SHIFTUP, MENU.
struct KeySetting {
    const char* key;
    int defaultCode;
    // Index into keyCodes, independent of the row order here: LEFT is the third row but is stored
    // in keyCodes[8].
    int slot;
};
// UP and SHIFTDOWN share the default 200, and DOWN and SHIFTUP share 208, so with no keys in the
// file one code fills two slots.
const KeySetting keySettings[] = {
    {"UP", 200, 6},    {"DOWN", 208, 7},      {"LEFT", 203, 8},    {"RIGHT", 205, 9}, {"ACCEL", 45, 0},
    {"BRAKE", 44, 1},  {"SHIFTDOWN", 200, 2}, {"SHIFTUP", 208, 3}, {"MENU", 1, 4},
};

struct ButtonSetting {
    const char* key;
    int defaultButton;
};
// A row's position is its slot in padButtons, so reordering the rows would remap the buttons; the
// order matches keyboard slots 0 to 4.
const ButtonSetting buttonSettings[] = {{"ACCEL", 0}, {"BRAKE", 2}, {"SHIFTDOWN", 4}, {"SHIFTUP", 5}, {"MENU", 7}};

int ReadInt(const char* section, const char* key, int defaultValue, const char* path) {
    // A missing file or section gives the default too, just as a missing key does.
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

}  // namespace

uint32_t ReadSettingsFile(const char* path) {
    for (const KeySetting& setting : keySettings)
        keyCodes[setting.slot] = static_cast<uint32_t>(ReadInt("KEYBOARD", setting.key, setting.defaultCode, path));
    for (int slot = 0; slot < 5; ++slot)
        padButtons[slot] =
            static_cast<uint32_t>(ReadInt("GAMEPAD", buttonSettings[slot].key, buttonSettings[slot].defaultButton, path));
    treeCount = ReadInt("SETTING", "WOOD", 10, path);
    sandParticles.SetEnabled(ReadInt("SETTING", "SAND", 1, path) != 0 ? 1 : 0);
    viewRange = ReadInt("SETTING", "LEVEL", 10, path);
    ghostEnabled = ReadInt("SETTING", "GHOST", 0, path);
    return static_cast<uint32_t>(ReadInt("SETTING", "SCREEN", 0, path));
}

uint32_t ReadSettings() {
    char modulePath[_MAX_DIR];
    if (GetModuleFileNameA(nullptr, modulePath, sizeof modulePath) == 0) return 0;
    char drive[_MAX_DRIVE], folder[_MAX_DIR];
    // The folder part keeps its trailing backslash, so the file name can follow directly. A bare
    // file name would be looked up in the Windows directory instead.
    _splitpath(modulePath, drive, folder, nullptr, nullptr);
    std::string path = std::string(drive) + folder + "VMQ.ini";
    return ReadSettingsFile(path.c_str());
}
