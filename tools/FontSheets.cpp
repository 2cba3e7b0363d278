// The word sheets: the glyph atlas (digits, separators and every menu and HUD word, each in the
// cell the game draws it from), the transmission selector and the title logo. Words are white
// with a thick dark rim, and each menu word stands on a dark plate filling its cell, so that
// the menus' dim tint (translucent blue) still reads over the course and a lit item stands out.
#include <string>

#include "FontRender.h"
#include "ImageMakers.h"
#include "device/SheetCells.h"

namespace {

struct Word {
    RECT cell;
    const char* text;  // null for the resume symbol
    Align align;
    bool plate;  // a menu item: drawn on a plate of its own
};

// The part of a cell left of x / right of x.
constexpr RECT LeftOf(const RECT& cell, LONG x) { return {cell.left, cell.top, x, cell.bottom}; }
constexpr RECT RightOf(const RECT& cell, LONG x) { return {x, cell.top, cell.right, cell.bottom}; }

// Each word fills its own cell. The lap label keeps its right part free: the race display puts
// the current lap digit at its pixel 78 and uses the label's last 25 pixels, the date separator,
// as the slash before the lap total. The save question begins with the replay word, so their
// plates meet. The HUD's words and the separators, drawn lit only, have no plate.
const Word kGlyphWords[] = {
    {LeftOf(kLapLabel, 76), "LAP", Align::Left, false},
    {kDateSeparator, "/", Align::Center, false},
    {kClockSeparator, ":", Align::Center, false},
    {kPlaceSuffix, ".", Align::Left, false},
    {kReplayWord, "REPLAY", Align::Center, true},
    {RightOf(kSaveQuestion, kReplayWord.right), "SAVE?", Align::Center, true},
    {kYesCell, "YES", Align::Center, true},
    {kNoCell, "NO", Align::Center, true},
    {kSettingsWord, "SETTINGS", Align::Center, true},
    {kVersusWord, "VERSUS", Align::Center, true},
    {kTimeTrialWord, "TIME TRIAL", Align::Center, true},
    {kResumeCell, nullptr, Align::Center, true},
    {kRestartCell, "RESTART", Align::Center, true},
    {kQuitCell, "QUIT", Align::Center, true},
    {kGhostLabel, "GHOST", Align::Left, true},
    {kViewLabel, "VIEW", Align::Left, true},
    {kStrengthLabel, "LEVEL", Align::Left, true},
};

const Color kPlateRim = Rgb(150, 160, 190, 255);
const Color kPlate = Rgb(10, 14, 34, 230);

void DrawPlate(Image& out, const RECT& cell) {
    FillRoundedBox(out, cell.left + 0.5f, cell.top + 0.5f, cell.right - 0.5f, cell.bottom - 0.5f, 6, kPlateRim);
    FillRoundedBox(out, cell.left + 1.5f, cell.top + 1.5f, cell.right - 1.5f, cell.bottom - 1.5f, 5, kPlate);
}

// The resume symbol: a "play" triangle pointing on, white with a dark rim.
void DrawResumeSymbol(Image& out, const RECT& cell) {
    const float cx = (cell.left + cell.right) / 2.0f, cy = (cell.top + cell.bottom) / 2.0f;
    FillPolygon(out, {cx - 9, cy - 10, cx + 12, cy, cx - 9, cy + 10}, Rgb(8, 10, 24));
    FillPolygon(out, {cx - 6.5f, cy - 6.5f, cx + 7.5f, cy, cx - 6.5f, cy + 6.5f}, Rgb(236, 242, 255));
}

TextStyle SheetStyle(float capHeight) {
    TextStyle style;
    style.capHeight = capHeight;
    style.top = Rgb(255, 255, 255);
    style.bottom = Rgb(200, 214, 236);
    style.outline = Rgb(8, 10, 24);
    style.outlineWidth = 2;
    return style;
}

bool DrawSelectorItem(Image& out, const RECT& cell, const char* word, const char* hint) {
    const int x0 = cell.left, y0 = cell.top, x1 = cell.right, y1 = cell.bottom;
    FillRoundedBox(out, x0 + 2, y0 + 2.0f, x1 - 2, y1 - 2.0f, 9, Rgb(240, 240, 240));
    FillRoundedBox(out, x0 + 4.5f, y0 + 4.5f, x1 - 4.5f, y1 - 4.5f, 7, Rgb(16, 22, 44, 225));
    TextStyle style = SheetStyle(17);
    style.slant = 0.12f;
    TextStyle small = SheetStyle(8);
    small.outlineWidth = 1;
    small.top = small.bottom = Rgb(255, 200, 70);
    return DrawText(out, x0 + 6, y0 + 8, x1 - 6, y0 + 38, word, style) &&
           DrawText(out, x0 + 6, y0 + 38, x1 - 6, y1 - 8, hint, small);
}

}  // namespace

bool MakeGlyphAtlas(Image& out) {
    out = Image(256, 256);
    TextStyle digits = SheetStyle(17);
    digits.outlineWidth = 2.5f;
    for (int d = 0; d < 10; ++d) {
        const RECT cell = DigitCell(d);
        if (!DrawText(out, cell.left, cell.top, cell.right, cell.bottom, std::to_string(d), digits)) return false;
    }
    for (const Word& word : kGlyphWords) {
        const RECT& cell = word.cell;
        TextStyle style = SheetStyle(word.plate ? 13 : 16);
        style.minCondense = 0.6f;
        style.outlineWidth = word.plate ? 2 : 2.5f;
        if (word.plate) DrawPlate(out, cell);
        if (word.text == nullptr) {
            DrawResumeSymbol(out, cell);
            continue;
        }
        const int inset = word.plate ? 3 : 0;
        if (!DrawText(out, cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset, word.text,
                      style, word.align))
            return false;
    }
    return true;
}

bool MakeTransmissionSelector(Image& out) {
    out = Image(128, 128);
    return DrawSelectorItem(out, kAutomaticCell, "AUTOMATIC", "SHIFTS FOR YOU") &&
           DrawSelectorItem(out, kManualCell, "MANUAL", "5-SPEED, YOU SHIFT");
}

bool MakeTitle(Image& out) {
    out = Image(256, 128);
    // Speed streaks behind the name.
    for (int i = 0; i < 6; ++i) {
        float y = 26 + i * 11.0f;
        DrawLine(out, 6 + i * 7.0f, y, 90 + i * 5.0f, y, 3, Rgb(255, 140 + i * 15, 30, 150));
    }
    TextStyle name;
    name.capHeight = 64;
    name.slant = 0.28f;
    name.top = Rgb(255, 242, 120);
    name.bottom = Rgb(236, 60, 20);
    name.outline = Rgb(20, 10, 40);
    name.outlineWidth = 3;
    name.shadowOffset = 3;
    TextStyle subtitle = SheetStyle(14);
    subtitle.slant = 0.28f;
    // The name's box leaves room for the Q's tail above the subtitle.
    return DrawText(out, 8, 2, 250, 92, "VMQ", name) && DrawText(out, 40, 96, 216, 124, "RACING", subtitle);
}
