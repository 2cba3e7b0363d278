// The main menu: versus, time trial, replays, settings; the Menu control closes the game.
#include "game/MenuConventions.h"
#include "game/Selection.h"
#include "game/ShellState.h"
#include "game/StateHandlers.h"
#include "storage/SavedFiles.h"

namespace {

// Other screens write these numbers into menuCursor when they return here (versus car select 0,
// time trial 1, replay list 2, settings 3), so renumbering a row would highlight the wrong one.
enum MainMenuRow : u32 { VersusRow = 0, TimeTrialRow = 1, ReplaysRow = 2, SettingsRow = 3 };

CursorLatches mainMenuLatches;

}  // namespace

u32 StepMainMenu() {
    const ControlBits input = MenuInput();
    MuteCarSounds();
    if (Held(input, ControlMenu)) {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        return 1;
    }
    menuCursor = StepCursor(input, menuCursor, SettingsRow, mainMenuLatches);
    if (!Held(input, ControlAccel)) return 1;
    // Marks this press as used, so that the car selections and the replay list, which test Accel
    // with PressedOnce, do not act on it too.
    acceptHeld = 1;
    switch (menuCursor) {
    case VersusRow:
        gameState = VersusCarSelect;
        PlayMenuSound();
        break;
    case TimeTrialRow:
        gameState = TimeTrialCarSelect;
        PlayMenuSound();
        break;
    case ReplaysRow:
        // With no replay file the menu stays.
        PlayMenuSound();
        if (ListReplays() != 0) {
            gameState = ReplayList;
            replayIndex = 0;
        }
        break;
    case SettingsRow:
        PlayMenuSound();
        gameState = Settings;
        // The screens share menuCursor, so without this Settings would open with 3, beyond its
        // last row 2.
        menuCursor = 0;
        break;
    }
    return 1;
}
