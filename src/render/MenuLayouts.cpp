// The menu screens: each draws its items in a fixed order, lit while the cursor or the
// chosen value is on them, else dim; titles are white.
#include "render/MenuLayouts.h"

#include "device/GameTextures.h"
#include "game/GameState.h"
#include "game/Selection.h"
#include "game/SettingValues.h"
#include "render/GlyphNumbers.h"
#include "render/SpriteSheets.h"

namespace {

bool CursorOn(u32 item) { return menuCursor == item; }

// The time-trial or versus title of a select screen.
void DrawModeTitle(bool versus) {
    if (versus) {
        DrawGlyph(kVersusWord, 245, 50);
    } else {
        DrawGlyph(kTimeTrialWord, 220, 50);
    }
}

// A grey level for alpha, red and green with blue 255, taken modulo 256.
D3DCOLOR BlueTint(int32_t level) {
    const uint32_t l = static_cast<uint32_t>(level) & 0xFFu;
    return (l << 24) | (l << 16) | (l << 8) | 0xFFu;
}

}  // namespace

void DrawCarSelect() {
    // Lit and dim follow from the transmission itself: 255 - 150 t and 105 + 150 t.
    IDirect3DTexture9* selector = gameTextures[kSelectorTexture];
    DrawCell(selector, kAutomaticCell, 256, 280, BlueTint(255 - 150 * transmission));
    DrawCell(selector, kManualCell, 256, 344, BlueTint(105 + 150 * transmission));
    DrawModeTitle(gameState == VersusCarSelect);
}

void DrawMainMenu() {
    const D3DXVECTOR2 doubled(2.0f, 2.0f);
    DrawSprite(gameTextures[kTitleTexture], nullptr, &doubled, nullptr, 0.0f, 64, 20, kWhite);
    DrawGlyph(kVersusWord, 245, 280, LitWhen(CursorOn(0)));
    DrawGlyph(kTimeTrialWord, 220, 310, LitWhen(CursorOn(1)));
    DrawGlyph(kReplayWord, 270, 340, LitWhen(CursorOn(2)));
    DrawGlyph(kSettingsWord, 258, 370, LitWhen(CursorOn(3)));
}

void DrawSavePrompt() {
    DrawGlyph(kSaveQuestion, 233, 215);
    DrawGlyph(kYesCell, 245, 245, LitWhen(CursorOn(0)));
    DrawGlyph(kNoCell, 320, 245, LitWhen(CursorOn(1)));
}

void DrawPauseMenu() {
    DrawGlyph(kResumeCell, 295, 210, LitWhen(CursorOn(0)));
    DrawGlyph(kRestartCell, 258, 240, LitWhen(CursorOn(1)));
    DrawGlyph(kQuitCell, 283, 270, LitWhen(CursorOn(2)));
}

void DrawSettingsScreen() {
    DrawGlyph(kGhostLabel, 100, 120, LitWhen(CursorOn(0)));
    DrawGlyph(kNoCell, 350, 120, LitWhen(ghostEnabled == 0));
    DrawGlyph(kYesCell, 450, 120, LitWhen(ghostEnabled == 1));
    DrawGlyph(kViewLabel, 100, 300, LitWhen(CursorOn(2)));
    DrawNumber(350, 290, viewRange);  // white, 10 pixels above its label
    DrawGlyph(kSettingsWord, 258, 50);
    DrawGlyph(kStrengthLabel, 100, 210, LitWhen(CursorOn(1)));
    for (int32_t i = 0; i <= 4; ++i) {
        DrawGlyph(DigitCell(i), static_cast<float>(350 + 50 * i), 210, LitWhen(cpuStrength == i));
    }
}

void DrawCourseSelect() {
    for (int32_t i = 1; i <= 3; ++i) {
        DrawWhole(courseMapTextures[i], static_cast<float>(150 * i - 44), 176, courseChoice == i ? kWhite : kMapDim);
    }
    DrawModeTitle(gameState == VersusCourseSelect);
}
