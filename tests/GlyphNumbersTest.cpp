// The digit writers: decimal digits of a value, race times as MM:SS:hh and plain numbers,
// one glyph-atlas sprite per glyph, 25 pixels apart.
#include "SpriteRecorder.h"
#include "render/GlyphNumbers.h"

// Places count from 1 at the ones, so 1234 gives 4 at place 1 and 1 at place 4, and a place past
// the last digit gives 0. The value 4294967295 fills ten places and would turn negative in an
// int32_t.
TEST(GetDecimalDigit, TakesTheDigitAtEachPlace) {
    struct Case {
        uint32_t value;
        int32_t place, digit;
    } cases[] = {
        {5999990, 4, 9}, {5999990, 2, 9}, {5999990, 1, 0}, {1234, 1, 4}, {1234, 3, 2}, {1234, 4, 1},
        {1234, 5, 0},    {7, 2, 0},       {7, 1, 7},       {0, 1, 0},   {4294967295u, 1, 5}, {4294967295u, 10, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDecimalDigit(c.value, c.place), c.digit) << c.value << " place " << c.place;
}

using GlyphNumbers = SpritePassTest;

// Hundredths are cut, not rounded: 61234 ms is 61 s and 234 ms, shown as 01:01:23, and 59999 ms
// stays at 00:59:99.
TEST_F(GlyphNumbers, RaceTimesShowMinutesSecondsAndHundredths) {
    struct Case {
        uint32_t ms;
        const char* shown;
    } cases[] = {
        {0, "00:00:00"},
        {61234, "01:01:23"},
        {5999990, "99:59:99"},  // no time
        {59999, "00:59:99"},
        {6123450, "02:03:45"},  // 102 minutes show their last two digits
    };
    for (const Case& c : cases) {
        // Without this, the sprites of the case before would still be there when ExpectDrawn
        // compares.
        recorder.calls.clear();
        DrawRaceTime(20, 80, c.ms);
        SCOPED_TRACE(c.shown);
        ExpectDrawn(TimeCalls(20, 80, c.shown));
    }
}

TEST_F(GlyphNumbers, NumbersDrawOneDigitAPlaceAndNothingForASign) {
    struct Case {
        int32_t value;
        std::vector<SpriteCall> drawn;
    } cases[] = {
        {15, {DigitCall(1, 350, 290), DigitCall(5, 375, 290)}},
        {0, {DigitCall(0, 350, 290)}},
        {20, {DigitCall(2, 350, 290), DigitCall(0, 375, 290)}},
        {-5, {DigitCall(5, 375, 290)}},  // the '-' keeps its column empty
        {-17, {DigitCall(1, 375, 290), DigitCall(7, 400, 290)}},
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        DrawNumber(350, 290, c.value);
        SCOPED_TRACE(c.value);
        ExpectDrawn(c.drawn);
    }
}

TEST_F(GlyphNumbers, AMissingGlyphSheetDrawsNothing) {
    // Both values below draw sprites in the tests above, so an empty recorder here comes from the
    // null texture.
    gameTextures[12] = nullptr;
    DrawRaceTime(20, 80, 61234);
    DrawNumber(350, 290, 15);
    EXPECT_TRUE(recorder.calls.empty());
}
