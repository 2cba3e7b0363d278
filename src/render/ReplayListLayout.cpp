// The replay list: eight rows under the cursor's file, each a replay name
// "YYYYMMDDhhmmss.rep" drawn digit by digit with date and clock separators between.
#include <cstring>

#include "game/Selection.h"
#include "render/MenuLayouts.h"
#include "render/SpriteSheets.h"
#include "storage/SavedFiles.h"

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kNameDigits = 14;
// The gap added before each character: year, month, day, hour, minute, second pairs apart,
// with a wider gap between the date and the time.
constexpr int32_t kGap[kNameDigits] = {0, 0, 0, 0, 25, 25, 50, 50, 75, 75, 100, 100, 125, 125};

// A name is read only up to its end; a character that is not a digit draws nothing in its
// place, and the separators stay where they are.
void DrawReplayRow(const char* name, float y, D3DCOLOR colour) {
    const int32_t length = static_cast<int32_t>(strnlen(name, kNameDigits));
    for (int32_t k = 0; k < length; ++k) {
        const char c = name[k];
        if (c >= '0' && c <= '9') DrawGlyph(DigitCell(c - '0'), static_cast<float>(70 + 25 * k + kGap[k]), y, colour);
    }
    DrawGlyph(kDateSeparator, 170, y, colour);
    DrawGlyph(kDateSeparator, 245, y, colour);
    DrawGlyph(kClockSeparator, 395, y, colour);
    DrawGlyph(kClockSeparator, 470, y, colour);
}

}  // namespace

void DrawReplayList() {
    // replayCount is the number of listed files plus one; row r shows listed file n - 1.
    for (int32_t r = 1; r <= kRows; ++r) {
        const int32_t n = replayIndex + r;
        if (n > 0 && n < replayCount) {
            DrawReplayRow(replayFiles[n - 1].cFileName, static_cast<float>(100 + 30 * r), r == 1 ? kWhite : kDim);
        }
    }
    DrawGlyph(kReplayWord, 270, 50);
}
