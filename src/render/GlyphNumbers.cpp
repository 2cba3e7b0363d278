// The digit and time writers of the HUD and the settings screen.
#include "render/GlyphNumbers.h"

#include <cmath>
#include <cstdio>

#include "render/SpriteSheets.h"

namespace {

constexpr int32_t kGlyphPitch = 25;

void DrawDigit(int32_t digit, int32_t x, int32_t y) {
    DrawGlyph(DigitCell(digit), static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

int32_t GetDecimalDigit(uint32_t value, int32_t place) {
    const double v = value;
    // Both terms are whole numbers of at most ten digits, so they are held in 64 bits.
    const int64_t upTo = static_cast<int64_t>(std::floor(v / std::pow(10.0, place - 1)));
    const int64_t above = static_cast<int64_t>(std::floor(v / std::pow(10.0, place)));
    return static_cast<int32_t>(upTo - 10 * above);
}

void DrawRaceTime(int32_t x, int32_t y, uint32_t ms) {
    const uint32_t tenSeconds = ms / 10000;
    const uint32_t minutes = tenSeconds / 6;
    // From right to left: hundredths first, minute tens last.
    DrawDigit(GetDecimalDigit(ms, 2), x + 7 * kGlyphPitch, y);
    DrawDigit(GetDecimalDigit(ms, 3), x + 6 * kGlyphPitch, y);
    DrawGlyph(kClockSeparator, static_cast<float>(x + 5 * kGlyphPitch), static_cast<float>(y));
    DrawDigit(GetDecimalDigit(ms, 4), x + 4 * kGlyphPitch, y);
    DrawDigit(static_cast<int32_t>(tenSeconds % 6), x + 3 * kGlyphPitch, y);
    DrawGlyph(kClockSeparator, static_cast<float>(x + 2 * kGlyphPitch), static_cast<float>(y));
    DrawDigit(GetDecimalDigit(minutes, 1), x + kGlyphPitch, y);
    DrawDigit(GetDecimalDigit(minutes, 2), x, y);
}

void DrawNumber(int32_t x, int32_t y, int32_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%d", value);
    for (int32_t k = 0; text[k] != '\0'; ++k) {
        if (text[k] >= '0' && text[k] <= '9') DrawDigit(text[k] - '0', x + kGlyphPitch * k, y);
    }
}
