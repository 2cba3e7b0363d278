// Numbers drawn from the glyph atlas's 25-pixel digit cells, one sprite per glyph, all white:
// race times as MM:SS:hh and plain integers. Called only inside the 2D pass.
#pragma once

#include <cstdint>

// The decimal digit of value at place (1 units, 2 tens, 3 hundreds, ...).
int32_t GetDecimalDigit(uint32_t value, int32_t place);

// A race time in milliseconds as eight glyphs from (x, y): minute tens and units, clock
// separator, second tens and units, clock separator, tenths and hundredths. Minutes above 99
// show their last two digits; 5999990 (no time) shows as 99:59:99.
void DrawRaceTime(int32_t x, int32_t y, uint32_t ms);

// value in decimal, one glyph per character from x, 25 pixels apart. A character that is not
// a digit (the sign of a negative value) draws nothing but keeps its place.
void DrawNumber(int32_t x, int32_t y, int32_t value);
