// The settings screen: ghost off or on, computer strength 0..4, view range 10..20. Nothing
// here is written to the settings file.
#include "game/MenuConventions.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/SettingValues.h"
#include "game/StateHandlers.h"

namespace {

enum SettingsRow : u32 { GhostRow = 0, StrengthRow = 1, ViewRangeRow = 2 };

constexpr int32_t strongestCpu = 4;
constexpr int32_t shortestView = 10;
constexpr int32_t longestView = 20;

CursorLatches settingsLatches;
u32 leftLatch;
u32 rightLatch;

void Lower(u32 row) {
    if (row == GhostRow) ghostEnabled = 0;
    if (row == StrengthRow && cpuStrength > 0) cpuStrength -= 1;
    if (row == ViewRangeRow && viewRange > shortestView) viewRange -= 1;
}

void Raise(u32 row) {
    if (row == GhostRow) ghostEnabled = 1;
    if (row == StrengthRow && cpuStrength < strongestCpu) cpuStrength += 1;
    if (row == ViewRangeRow && viewRange < longestView) viewRange += 1;
}

}  // namespace

u32 StepSettings() {
    const ControlBits input = MenuInput();
    MuteCarSounds();
    // Leaving still runs the rest of the step, on the main menu's row.
    if (Held(input, ControlBrake)) {
        PlayMenuSound();
        gameState = MainMenu;
        playerCarState.brakeLight = 0;
        menuCursor = 3;
    }
    menuCursor = StepCursor(input, menuCursor, ViewRangeRow, settingsLatches);
    // Left and Right latch on any press, whether or not the value can change.
    if (Held(input, ControlLeft) && leftLatch == 0) {
        leftLatch = 1;
        Lower(menuCursor);
    }
    if (Held(input, ControlRight) && rightLatch == 0) {
        rightLatch = 1;
        Raise(menuCursor);
    }
    if (!Held(input, ControlLeft)) leftLatch = 0;
    if (!Held(input, ControlRight)) rightLatch = 0;
    return 1;
}
