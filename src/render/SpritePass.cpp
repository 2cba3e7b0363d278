// The 2D pass: between the 3D view and EndScene, the sprites of the current state.
#include "render/SpritePass.h"

#include "device/GraphicsDevice.h"
#include "game/GameState.h"
#include "render/MenuLayouts.h"
#include "render/RaceHud.h"

namespace {

void DrawStateSprites(u32 state) {
    switch (state) {
        case TimeTrialRace:
        case TimeTrialFinished:
        case VersusRace:
        case VersusFinished:
        case TimeTrialReplay:
        case TimeTrialReplayEnd:
        case VersusReplay:
        case VersusReplayEnd:
            DrawRaceHud();
            break;
        case PauseTimeTrial:
        case PauseVersus:
        case PauseTimeTrialReplay:
        case PauseVersusReplay:
            DrawPauseMenu();
            DrawRaceHud();
            break;
        case TimeTrialCarSelect:
        case VersusCarSelect:
            DrawCarSelect();
            break;
        case MainMenu:
            DrawMainMenu();
            break;
        case TimeTrialSavePrompt:
        case VersusSavePrompt:
            DrawSavePrompt();
            break;
        case ReplayList:
            DrawReplayList();
            break;
        case Settings:
            DrawSettingsScreen();
            break;
        case TimeTrialCourseSelect:
        case VersusCourseSelect:
            DrawCourseSelect();
            break;
        default:  // no state above 20
            break;
    }
}

}  // namespace

void DrawSpritePass() {
    // A sprite that cannot begin skips the pass for this frame; Draw and End are not checked.
    if (FAILED(sprite->Begin())) return;
    DrawStateSprites(gameState);
    sprite->End();
}
