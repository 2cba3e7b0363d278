// The cells of the game textures that hold several pictures: the glyph atlas, the HUD sheet and
// the transmission selector, in texture pixels (left, top, right, bottom). The renderer draws
// from them and the content generator draws each picture into its cell.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"

// Glyph atlas cells. Some overlap on the sheet: the date separator is the end of the lap
// label's row, the save question begins with the replay word.
constexpr RECT DigitCell(int32_t digit) { return {25 * digit, 0, 25 * digit + 25, 25}; }
constexpr RECT kLapLabel = {0, 25, 125, 50};
constexpr RECT kDateSeparator = {100, 25, 125, 50};
constexpr RECT kClockSeparator = {125, 25, 150, 50};
constexpr RECT kPlaceSuffix = {150, 25, 175, 50};
constexpr RECT kReplayWord = {0, 50, 100, 75};
constexpr RECT kSaveQuestion = {0, 50, 175, 75};
constexpr RECT kYesCell = {0, 75, 50, 100};
constexpr RECT kNoCell = {50, 75, 125, 100};
constexpr RECT kSettingsWord = {0, 100, 125, 125};
constexpr RECT kVersusWord = {0, 125, 150, 150};
constexpr RECT kTimeTrialWord = {0, 150, 200, 175};
constexpr RECT kResumeCell = {0, 175, 50, 200};
constexpr RECT kRestartCell = {50, 175, 175, 200};
constexpr RECT kQuitCell = {175, 175, 250, 200};
constexpr RECT kGhostLabel = {0, 200, 150, 225};
constexpr RECT kViewLabel = {0, 225, 125, 250};
constexpr RECT kStrengthLabel = {125, 225, 200, 250};

// HUD sheet cells: gears 0..3 down the first column, gear 4 at the top of the second.
constexpr RECT GearCell(int32_t gear) {
    const int32_t left = 32 * (gear / 4), top = 32 * (gear % 4);
    return {left, top, left + 32, top + 32};
}
constexpr RECT kStartSign1 = {64, 0, 128, 32};
constexpr RECT kStartSign2 = {64, 32, 128, 64};
constexpr RECT kMapDot = {112, 16, 115, 19};

// Transmission selector cells.
constexpr RECT kAutomaticCell = {0, 0, 128, 64};
constexpr RECT kManualCell = {0, 64, 128, 128};
