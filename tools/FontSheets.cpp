// The word sheets: the glyph atlas (digits, separators and every menu and HUD word, each in the
// cell the game draws it from), the transmission selector and the title logo. Words are white
// with a thick dark rim, and each menu word stands on a dark plate filling its cell, so that
// the menus' dim tint (translucent blue) still reads over the course and a lit item stands out.
#include <string>

#include "FontRender.h"
#include "ImageMakers.h"

namespace {

struct Cell {
    int x0, y0, x1, y1;
    const char* text;  // null for the resume symbol
    Align align;
    bool plate;  // a menu item: drawn on a plate of its own
};

// Each word fills its own cell. The lap label keeps its right part free: the race display puts
// the current lap digit at its pixel 78 and uses the label's last 25 pixels, the date separator,
// as the slash before the lap total. The save question begins with the replay word, so their
// plates meet. The HUD's words and the separators, drawn lit only, have no plate.
const Cell kGlyphCells[] = {
    {0, 25, 76, 50, "LAP", Align::Left, false},
    {100, 25, 125, 50, "/", Align::Center, false},
    {125, 25, 150, 50, ":", Align::Center, false},
    {150, 25, 175, 50, ".", Align::Left, false},
    {0, 50, 100, 75, "REPLAY", Align::Center, true},
    {100, 50, 175, 75, "SAVE?", Align::Center, true},
    {0, 75, 50, 100, "YES", Align::Center, true},
    {50, 75, 125, 100, "NO", Align::Center, true},
    {0, 100, 125, 125, "SETTINGS", Align::Center, true},
    {0, 125, 150, 150, "VERSUS", Align::Center, true},
    {0, 150, 200, 175, "TIME TRIAL", Align::Center, true},
    {0, 175, 50, 200, nullptr, Align::Center, true},
    {50, 175, 175, 200, "RESTART", Align::Center, true},
    {175, 175, 250, 200, "QUIT", Align::Center, true},
    {0, 200, 150, 225, "GHOST", Align::Left, true},
    {0, 225, 125, 250, "VIEW", Align::Left, true},
    {125, 225, 200, 250, "LEVEL", Align::Left, true},
};

const Color kPlateRim = Rgb(150, 160, 190, 255);
const Color kPlate = Rgb(10, 14, 34, 230);

void DrawPlate(Image& out, const Cell& cell) {
    FillRoundedBox(out, cell.x0 + 0.5f, cell.y0 + 0.5f, cell.x1 - 0.5f, cell.y1 - 0.5f, 6, kPlateRim);
    FillRoundedBox(out, cell.x0 + 1.5f, cell.y0 + 1.5f, cell.x1 - 1.5f, cell.y1 - 1.5f, 5, kPlate);
}

// The resume symbol: a "play" triangle pointing on, white with a dark rim.
void DrawResumeSymbol(Image& out, const Cell& cell) {
    const float cx = (cell.x0 + cell.x1) / 2.0f, cy = (cell.y0 + cell.y1) / 2.0f;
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

bool DrawSelectorItem(Image& out, int y, const char* word, const char* hint) {
    FillRoundedBox(out, 2, y + 2.0f, 126, y + 62.0f, 9, Rgb(240, 240, 240));
    FillRoundedBox(out, 4.5f, y + 4.5f, 123.5f, y + 59.5f, 7, Rgb(16, 22, 44, 225));
    TextStyle style = SheetStyle(17);
    style.slant = 0.12f;
    TextStyle small = SheetStyle(8);
    small.outlineWidth = 1;
    small.top = small.bottom = Rgb(255, 200, 70);
    return DrawText(out, 6, y + 8, 122, y + 38, word, style) && DrawText(out, 6, y + 38, 122, y + 56, hint, small);
}

}  // namespace

bool MakeGlyphAtlas(Image& out) {
    out = Image(256, 256);
    TextStyle digits = SheetStyle(17);
    digits.outlineWidth = 2.5f;
    for (int d = 0; d < 10; ++d)
        if (!DrawText(out, 25 * d, 0, 25 * d + 25, 25, std::to_string(d), digits)) return false;
    for (const Cell& cell : kGlyphCells) {
        TextStyle style = SheetStyle(cell.plate ? 13 : 16);
        style.minCondense = 0.6f;
        style.outlineWidth = cell.plate ? 2 : 2.5f;
        if (cell.plate) DrawPlate(out, cell);
        if (cell.text == nullptr) {
            DrawResumeSymbol(out, cell);
            continue;
        }
        const int inset = cell.plate ? 3 : 0;
        if (!DrawText(out, cell.x0 + inset, cell.y0 + inset, cell.x1 - inset, cell.y1 - inset, cell.text, style,
                      cell.align))
            return false;
    }
    return true;
}

bool MakeTransmissionSelector(Image& out) {
    out = Image(128, 128);
    return DrawSelectorItem(out, 0, "AUTOMATIC", "SHIFTS FOR YOU") &&
           DrawSelectorItem(out, 64, "MANUAL", "5-SPEED, YOU SHIFT");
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
