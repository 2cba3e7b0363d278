// The menu screens call by call: each item lit while the cursor or the chosen value is on
// it, dim otherwise, titles white, in the order the screens give.
#include <cstring>

#include "SpriteRecorder.h"
#include "app/Settings.h"
#include "game/GameState.h"
#include "game/Selection.h"
#include "storage/SavedFiles.h"

namespace {

// 'L' lit, 'D' dim.
D3DCOLOR Shade(char c) { return c == 'L' ? kLit : kDimmed; }

// Each RECT is a cell of the glyph texture as left, top, right, bottom. The words are 150 and 200
// wide, so the x positions used for them below, 245 and 220, both put the middle at 320 (245 + 75,
// 220 + 100).
const RECT kVersusWord = {0, 125, 150, 150}, kTimeTrialWord = {0, 150, 200, 175};

}  // namespace

using MenuLayouts = SpritePassTest;

// The cursor counts the items from 0 and a single item lights at a time. Cursor 4 is one past the
// last item and must light none rather than wrap round or light the nearest.
TEST_F(MenuLayouts, MainMenuLightsTheItemUnderTheCursor) {
    struct Case {
        u32 cursor;
        const char* shades;  // versus, time trial, replays, settings
    } cases[] = {{0, "LDDD"}, {1, "DLDD"}, {2, "DDLD"}, {3, "DDDL"}, {4, "DDDD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        menuCursor = c.cursor;
        DrawPassIn(MainMenu);
        SpriteCall title = WholeCall(GameTexture(15), 64, 20);
        // The title is expected at twice its texture size, so the scaling the helper gave is
        // replaced before the comparison. It also comes first in the pass, while the other menu
        // screens with a heading draw theirs after other sprites.
        title.scaling = D3DXVECTOR2(2, 2);
        ExpectCalls({title, GlyphCall(kVersusWord, 245, 280, Shade(c.shades[0])),
                     GlyphCall(kTimeTrialWord, 220, 310, Shade(c.shades[1])),
                     GlyphCall({0, 50, 100, 75}, 270, 340, Shade(c.shades[2])),
                     GlyphCall({0, 100, 125, 125}, 258, 370, Shade(c.shades[3]))});
    }
}

// The two colours move in opposite directions as the transmission value rises: automatic is 255 -
// 150 * value and manual is 105 + 150 * value. Value 0 gives 255 and 105, value 1 gives 105 and
// 255, and value 2 leaves the byte range on both sides, which pins down that the channels wrap and
// are not clamped.
TEST_F(MenuLayouts, CarSelectsLightTheTransmissionAndNameTheMode) {
    struct Case {
        u32 state;
        int32_t transmission;
        D3DCOLOR automatic, manual;
        SpriteCall title;
    } cases[] = {
        {TimeTrialCarSelect, 0, kLit, kDimmed, GlyphCall(kTimeTrialWord, 220, 50)},
        {TimeTrialCarSelect, 1, kDimmed, kLit, GlyphCall(kTimeTrialWord, 220, 50)},
        {VersusCarSelect, 0, kLit, kDimmed, GlyphCall(kVersusWord, 245, 50)},
        {VersusCarSelect, 1, kDimmed, kLit, GlyphCall(kVersusWord, 245, 50)},
        // Per channel modulo 256: 255 - 300 is 211 (0xD3), 105 + 300 is 149 (0x95).
        {VersusCarSelect, 2, 0xD3D3D3FF, 0x959595FF, GlyphCall(kVersusWord, 245, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.transmission);
        transmission = c.transmission;
        DrawPassIn(c.state);
        // The two cells are the upper and lower halves of a 128 by 128 area, and they meet on
        // screen because 280 + 64 is 344. The mode title is the last call, and it is the part that
        // tells the two states apart.
        ExpectCalls({CellCall(GameTexture(14), {0, 0, 128, 64}, 256, 280, c.automatic),
                     CellCall(GameTexture(14), {0, 64, 128, 128}, 256, 344, c.manual), c.title});
    }
}

// Both prompts share one layout, so the cases spread the cursor values over the two states instead
// of trying each pair. Cursor 2 stands past "no" and leaves both answers dim. The question itself
// is expected without a shade argument, as the cursor never changes it.
TEST_F(MenuLayouts, SavePromptsLightYesOrNo) {
    struct Case {
        u32 state, cursor;
        const char* shades;  // yes, no
    } cases[] = {{TimeTrialSavePrompt, 0, "LD"}, {TimeTrialSavePrompt, 1, "DL"}, {VersusSavePrompt, 1, "DL"},
                 {VersusSavePrompt, 2, "DD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.cursor);
        menuCursor = c.cursor;
        DrawPassIn(c.state);
        ExpectCalls({GlyphCall({0, 50, 175, 75}, 233, 215), GlyphCall({0, 75, 50, 100}, 245, 245, Shade(c.shades[0])),
                     GlyphCall({50, 75, 125, 100}, 320, 245, Shade(c.shades[1]))});
    }
}

TEST_F(MenuLayouts, PauseMenuComesBeforeTheRaceDisplay) {
    struct Case {
        u32 state, cursor;
        const char* shades;  // resume, restart, quit
    } cases[] = {{PauseTimeTrial, 0, "LDD"}, {PauseTimeTrialReplay, 1, "DLD"}, {PauseVersus, 2, "DDL"},
                 {PauseVersusReplay, 3, "DDD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.cursor);
        menuCursor = c.cursor;
        DrawPassIn(c.state);
        // The race display that follows is the race display tests' subject.
        ASSERT_GT(recorder.calls.size(), 3u);
        // Cutting the list to three leaves just the menu for the exact comparison. The size check
        // before it matters because resize on a shorter list would fill it with empty calls, and
        // asking for more than three also proves that something was drawn after the menu.
        recorder.calls.resize(3);
        ExpectCalls({GlyphCall({0, 175, 50, 200}, 295, 210, Shade(c.shades[0])),
                     GlyphCall({50, 175, 175, 200}, 258, 240, Shade(c.shades[1])),
                     GlyphCall({175, 175, 250, 200}, 283, 270, Shade(c.shades[2]))});
    }
}

// Out-of-range values are part of the table: ghost 2 lights neither "off" nor "on", strength 5
// lights no digit and cursor 3 lights no row. The view number is laid out by character from x 350
// in steps of 25, so the 5 of -5 stands at 375, behind the place its sign takes, while a lone 9
// stands at 350.
TEST_F(MenuLayouts, SettingsLightTheRowAndTheChosenValues) {
    struct Case {
        u32 cursor;
        int32_t ghost, strength, view;
        const char* rows;      // ghost, strength, view labels
        const char* ghosts;    // off, on
        const char* strengths; // 0..4
        std::vector<SpriteCall> number;
    } cases[] = {
        {0, 0, 0, 15, "LDD", "LD", "LDDDD", {DigitCall(1, 350, 290), DigitCall(5, 375, 290)}},
        {1, 1, 4, 10, "DLD", "DL", "DDDDL", {DigitCall(1, 350, 290), DigitCall(0, 375, 290)}},
        {2, 1, 2, 20, "DDL", "DL", "DDLDD", {DigitCall(2, 350, 290), DigitCall(0, 375, 290)}},
        {3, 2, 1, -5, "DDD", "DD", "DLDDD", {DigitCall(5, 375, 290)}},  // the '-' of -5 shows nothing
        {0, 0, 3, 15, "LDD", "LD", "DDDLD", {DigitCall(1, 350, 290), DigitCall(5, 375, 290)}},
        {1, 0, 5, 9, "DLD", "LD", "DDDDD", {DigitCall(9, 350, 290)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " ghost " << c.ghost << " strength " << c.strength
                                        << " view " << c.view);
        menuCursor = c.cursor;
        ghostEnabled = c.ghost;
        cpuStrength = c.strength;
        viewRange = c.view;
        DrawPassIn(Settings);
        // The expected order is the draw order, not the order on screen: the view row at y 300
        // comes before the strength row at y 210. The cells for "off" and "on" are the same ones
        // the save prompts use for "no" and "yes".
        std::vector<SpriteCall> expected = {GlyphCall({0, 200, 150, 225}, 100, 120, Shade(c.rows[0])),
                                            GlyphCall({50, 75, 125, 100}, 350, 120, Shade(c.ghosts[0])),
                                            GlyphCall({0, 75, 50, 100}, 450, 120, Shade(c.ghosts[1])),
                                            GlyphCall({0, 225, 125, 250}, 100, 300, Shade(c.rows[2]))};
        // The number goes in as a list because its length varies with the value: two digits for
        // 15, one for 9 and one for -5.
        Append(expected, c.number);
        Append(expected, {GlyphCall({0, 100, 125, 125}, 258, 50),
                          GlyphCall({125, 225, 200, 250}, 100, 210, Shade(c.rows[1]))});
        // The strength digits run from x 350 to 550 in steps of 50, and digit i is lit when the
        // strength equals i.
        for (int i = 0; i < 5; ++i) expected.push_back(DigitCall(i, 350 + 50 * i, 210, Shade(c.strengths[i])));
        ExpectCalls(expected);
    }
}

// Courses count from 1, so choice 1 lights the first map and choice 3 the third, while choice 0
// lights none. The unlit maps have their own colour, written out here instead of kDimmed.
TEST_F(MenuLayouts, CourseSelectsLightTheChosenMap) {
    struct Case {
        u32 state;
        int32_t choice;
        D3DCOLOR maps[3];
        SpriteCall title;
    } cases[] = {
        {TimeTrialCourseSelect, 1, {kLit, 0x646464FF, 0x646464FF}, GlyphCall(kTimeTrialWord, 220, 50)},
        {TimeTrialCourseSelect, 2, {0x646464FF, kLit, 0x646464FF}, GlyphCall(kTimeTrialWord, 220, 50)},
        {VersusCourseSelect, 3, {0x646464FF, 0x646464FF, kLit}, GlyphCall(kVersusWord, 245, 50)},
        {VersusCourseSelect, 0, {0x646464FF, 0x646464FF, 0x646464FF}, GlyphCall(kVersusWord, 245, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.choice);
        courseChoice = c.choice;
        DrawPassIn(c.state);
        ExpectCalls({WholeCall(MapTexture(1), 106, 176, c.maps[0]), WholeCall(MapTexture(2), 256, 176, c.maps[1]),
                     WholeCall(MapTexture(3), 406, 176, c.maps[2]), c.title});
    }
}

namespace {

// The x of each of a replay name's 14 characters: year, month, day, hour, minute, second.
const float kNameX[14] = {70, 95, 120, 145, 195, 220, 270, 295, 345, 370, 420, 445, 495, 520};

// One row of the list; shown holds the 14 glyphs expected, ' ' where none is drawn.
std::vector<SpriteCall> ReplayRow(const char* shown, int row, D3DCOLOR colour) {
    // Rows count from 1: row 1 is at y 130 and row 8, the last one shown, at y 340.
    const float y = 100 + 30 * row;
    std::vector<SpriteCall> calls;
    for (int k = 0; k < 14; ++k) {
        // A blank draws nothing but still uses up its column, because k picks both the character
        // and its x. The text must hold at least 14 characters, each a digit or a space.
        if (shown[k] != ' ') calls.push_back(DigitCall(shown[k] - '0', kNameX[k], y, colour));
    }
    // The separators fill the 25-wide gaps the digits leave: 145 + 25 is 170 and 220 + 25 is 245
    // for the date, 370 + 25 is 395 and 445 + 25 is 470 for the time. The gap at 320 between day
    // and hour stays empty. They follow the digits and are expected even in a row without a single
    // digit.
    const RECT date = {100, 25, 125, 50}, clock = {125, 25, 150, 50};
    Append(calls, {GlyphCall(date, 170, y, colour), GlyphCall(date, 245, y, colour), GlyphCall(clock, 395, y, colour),
                   GlyphCall(clock, 470, y, colour)});
    return calls;
}

// The cell is the one the main menu uses for its replays item, and the list expects it after all
// rows.
SpriteCall ReplayTitle() { return GlyphCall({0, 50, 100, 75}, 270, 50); }

// Lists files named 202612190800SS.rep, the second the file's number.
void ListFiles(int count) {
    // Two digits for i keep the name at 14 characters plus the extension for counts up to 100.
    // Entries from an earlier, longer list are not cleared; replayCount is what marks them as
    // unused.
    for (int i = 0; i < count; ++i) {
        std::snprintf(replayFiles[i].cFileName, sizeof replayFiles[i].cFileName, "202612190800%02d.rep", i);
    }
    // A list with files has a count one higher than their number, so 3 files give 4, while an
    // empty list gives 0. A count of 1 therefore never comes from here and has its own test.
    replayCount = count == 0 ? 0 : count + 1;
}

}  // namespace

// The cursor stays on row 1 and the list scrolls under it, so the top row is the lit one. The
// number of rows is the smaller of 8 and files - index: 20 files at index 12 fill all eight rows,
// at index 15 they leave five.
TEST_F(MenuLayouts, ReplayListShowsEightRowsFromTheCursor) {
    struct Case {
        int files, index;
        std::vector<int> rowFiles;  // the file each row shows, from row 1
    } cases[] = {
        {0, 0, {}}, {1, 0, {0}}, {3, 0, {0, 1, 2}}, {3, 1, {1, 2}}, {3, 2, {2}},
        {20, 0, {0, 1, 2, 3, 4, 5, 6, 7}}, {20, 12, {12, 13, 14, 15, 16, 17, 18, 19}}, {20, 15, {15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, index " << c.index);
        ListFiles(c.files);
        replayIndex = c.index;
        DrawPassIn(ReplayList);
        std::vector<SpriteCall> expected;
        for (size_t r = 0; r < c.rowFiles.size(); ++r) {
            char shown[32];
            std::snprintf(shown, sizeof shown, "202612190800%02d", c.rowFiles[r]);
            Append(expected, ReplayRow(shown, static_cast<int>(r) + 1, r == 0 ? kLit : kDimmed));
        }
        expected.push_back(ReplayTitle());
        ExpectCalls(expected);
    }
}

// A count of 1 means no files under the count-plus-one rule, so no row may appear although the
// count is not 0.
TEST_F(MenuLayouts, ReplayListWithOneCountDrawsOnlyTheTitle) {
    replayCount = 1;
    replayIndex = 0;
    DrawPassIn(ReplayList);
    ExpectCalls({ReplayTitle()});
}

// A character that is not a digit leaves its column blank instead of closing the gap. In
// "2026-12-19 0830.rep" the first 14 characters end at the 3, so the last 0 and the extension fall
// outside the row.
TEST_F(MenuLayouts, ReplayNamesDrawOnlyTheirDigitsUpToTheirEnd) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"20261219083015.rep", "20261219083015"},
        {"2026-12-19 0830.rep", "2026 12 19 083"},
        {"7.rep", "7             "},
        {"ab.rep", "              "},
        {"", "              "},
        {"2026121908301", "2026121908301 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill makes a read past the terminator visible: for "7.rep" the terminator is at
        // index 5, and reading on would show nines in the eight columns from index 6 to 13. It has
        // to come before the name is written, or it would wipe the name out.
        std::memset(replayFiles[0].cFileName, '9', sizeof replayFiles[0].cFileName);  // nothing past the end is read
        std::snprintf(replayFiles[0].cFileName, sizeof replayFiles[0].cFileName, "%s", c.name);
        // By the rule in ListFiles, 2 stands for one file.
        replayCount = 2;
        replayIndex = 0;
        DrawPassIn(ReplayList);
        std::vector<SpriteCall> expected = ReplayRow(c.shown, 1, kLit);
        expected.push_back(ReplayTitle());
        ExpectCalls(expected);
    }
}
