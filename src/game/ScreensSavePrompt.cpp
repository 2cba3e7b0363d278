// The two save prompts after a run's replay: yes saves the replay, both answers lead to the
// car selection of the mode.
#include "game/CameraState.h"
#include "game/MenuConventions.h"
#include "game/RaceState.h"
#include "game/StateHandlers.h"
#include "storage/SavedFiles.h"

namespace {

enum SavePromptRow : u32 { YesRow = 0, NoRow = 1 };

u32 StepSavePrompt(int32_t versus, u32 carSelectState) {
    const ControlBits input = MenuInput();
    MuteCarSounds();
    playerCarState.brakeLight = 0;
    if (Held(input, ControlLeft)) menuCursor = YesRow;
    if (Held(input, ControlRight)) menuCursor = NoRow;
    if (!Held(input, ControlAccel)) return 1;
    acceptHeld = 1;
    if (menuCursor == YesRow) SaveReplay(versus);
    if (menuCursor == YesRow || menuCursor == NoRow) {
        gameState = carSelectState;
        playerCarState.segment = cameras.flyPoint;
        PlayMenuSound();
    }
    return 1;
}

}  // namespace

u32 StepTimeTrialSavePrompt() { return StepSavePrompt(0, TimeTrialCarSelect); }
u32 StepVersusSavePrompt() { return StepSavePrompt(1, VersusCarSelect); }
