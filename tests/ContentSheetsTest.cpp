// The sprite sheets hold a picture in every cell the race display and the menus draw from, and
// nothing outside those cells.
#include <gtest/gtest.h>

#include <set>

#include "ContentImageHelpers.h"
#include "ImageMakers.h"

namespace {

struct NamedCell {
    const char* name;
    PixelRect rect;
};

// The glyph atlas cells as the race display and the menus draw them (digits apart).
const NamedCell kGlyphWordCells[] = {
    {"lap label", {0, 25, 125, 50}},      {"date separator", {100, 25, 125, 50}}, {"clock separator", {125, 25, 150, 50}},
    {"place suffix", {150, 25, 175, 50}}, {"replay word", {0, 50, 100, 75}},     {"save question", {0, 50, 175, 75}},
    {"yes", {0, 75, 50, 100}},            {"no", {50, 75, 125, 100}},            {"settings", {0, 100, 125, 125}},
    {"versus", {0, 125, 150, 150}},       {"time trial", {0, 150, 200, 175}},    {"resume", {0, 175, 50, 200}},
    {"restart", {50, 175, 175, 200}},     {"quit", {175, 175, 250, 200}},        {"ghost", {0, 200, 150, 225}},
    {"view", {0, 225, 125, 250}},         {"strength", {125, 225, 200, 250}},
};

PixelRect DigitCell(int d) { return {25 * d, 0, 25 * d + 25, 25}; }
PixelRect GearCell(int g) { return {32 * (g / 4), 32 * (g % 4), 32 * (g / 4) + 32, 32 * (g % 4) + 32}; }

Image Texture(int slot) {
    Image image;
    EXPECT_TRUE(MakeGameTexture(slot, image)) << "slot " << slot;
    return image;
}

bool Inside(int x, int y, PixelRect r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

void ExpectDistinctPictures(const Image& image, const std::vector<PixelRect>& cells) {
    std::set<std::vector<uint32_t>> pictures;
    for (PixelRect r : cells) pictures.insert(CellPixels(image, r));
    EXPECT_EQ(pictures.size(), cells.size());
}

}  // namespace

TEST(GlyphAtlas, EveryCellLiesInsideTheSheetAndHoldsInk) {
    Image atlas = Texture(12);
    std::vector<NamedCell> cells(std::begin(kGlyphWordCells), std::end(kGlyphWordCells));
    for (int d = 0; d < 10; ++d) cells.push_back({"digit", DigitCell(d)});
    for (const NamedCell& cell : cells) {
        SCOPED_TRACE(cell.name);
        ASSERT_LE(cell.rect.x1, atlas.width);
        ASSERT_LE(cell.rect.y1, atlas.height);
        EXPECT_GE(OpaqueCount(atlas, cell.rect), 6);
    }
}

TEST(GlyphAtlas, TheTenDigitsAreTenDifferentPictures) {
    Image atlas = Texture(12);
    std::vector<PixelRect> digits;
    for (int d = 0; d < 10; ++d) digits.push_back(DigitCell(d));
    ExpectDistinctPictures(atlas, digits);
}

TEST(GlyphAtlas, NothingIsDrawnOutsideTheCells) {
    Image atlas = Texture(12);
    for (int y = 0; y < atlas.height; ++y)
        for (int x = 0; x < atlas.width; ++x) {
            bool inCell = y < 25 && x < 250;
            for (const NamedCell& cell : kGlyphWordCells) inCell = inCell || Inside(x, y, cell.rect);
            if (!inCell) {
                ASSERT_EQ(Alpha(atlas, x, y), 0) << x << ", " << y;
            }
        }
}

TEST(GlyphAtlas, TheLapLabelLeavesRoomForTheCurrentLapDigit) {
    // The current lap digit lands on the label's pixels 78..103; the slash before the total is
    // the date separator in the label's last 25 pixels.
    Image atlas = Texture(12);
    EXPECT_EQ(OpaqueCount(atlas, {78, 25, 100, 50}, 1), 0);
    EXPECT_GE(OpaqueCount(atlas, {0, 25, 78, 50}), 30);
}

TEST(HudSheet, GearsAndStartSignsHoldDifferentPictures) {
    Image hud = Texture(11);
    ASSERT_GE(hud.width, 128);
    ASSERT_GE(hud.height, 128);
    std::vector<PixelRect> cells;
    for (int g = 0; g < 5; ++g) cells.push_back(GearCell(g));
    cells.push_back({64, 0, 128, 32});
    cells.push_back({64, 32, 128, 64});
    for (PixelRect r : cells) EXPECT_GE(OpaqueCount(hud, r), 100);
    ExpectDistinctPictures(hud, cells);
}

TEST(HudSheet, TheMapDotIsOneOpaqueColourInsideStartSignOne) {
    Image hud = Texture(11);
    uint32_t dot = hud.Pixel(112, 16);
    EXPECT_EQ(dot >> 24, 255u);
    for (uint32_t p : CellPixels(hud, {112, 16, 115, 19})) EXPECT_EQ(p, dot);
    // The dot must stand out on the map's white course line.
    Color c = UnpackArgb(dot);
    EXPECT_LT(c.g + c.b, 1.0f);
}

TEST(TransmissionSelector, BothItemsHoldWords) {
    Image selector = Texture(14);
    ASSERT_EQ(selector.width, 128);
    ASSERT_EQ(selector.height, 128);
    ExpectDistinctPictures(selector, {{0, 0, 128, 64}, {0, 64, 128, 128}});
    EXPECT_GE(OpaqueCount(selector, {0, 0, 128, 64}), 1000);
    EXPECT_GE(OpaqueCount(selector, {0, 64, 128, 128}), 1000);
}

TEST(Title, FitsTheMenuAboveItsItemsWhenDoubled) {
    // Drawn twice its size at (64, 20); the first menu item stands at y 280.
    Image title = Texture(15);
    EXPECT_LE(64 + 2 * title.width, 640);
    EXPECT_LE(20 + 2 * title.height, 280);
    EXPECT_GE(OpaqueCount(title, {0, 0, title.width, title.height}), 2000);
}

// The menus draw their unchosen items translucent (alpha 105 of 255): each item stands on a
// nearly opaque dark plate filling its cell, so it still reads over the course.
TEST(GlyphAtlas, MenuItemsStandOnOpaquePlates) {
    Image atlas = Texture(12);
    for (const NamedCell& cell : kGlyphWordCells) {
        const std::string name = cell.name;
        if (name == "lap label" || name.ends_with("separator") || name == "place suffix") continue;
        const PixelRect r = cell.rect;
        const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
        EXPECT_GE(OpaqueCount(atlas, r, 200), area * 85 / 100) << cell.name;
    }
}

TEST(Title, KeepsItsInkClearOfThePictureEdges) {
    Image title = Texture(15);
    const PixelRect edges[] = {{0, 0, title.width, 2},
                               {0, title.height - 2, title.width, title.height},
                               {0, 0, 2, title.height},
                               {title.width - 2, 0, title.width, title.height}};
    for (PixelRect r : edges) EXPECT_EQ(OpaqueCount(title, r, 16), 0) << r.x0 << "," << r.y0;
}
