// The 2D pass on the real device over the frame renderer's 3D view: a race-display frame, a
// main-menu frame and a course-select frame put the cells' own texels from the generated
// sheets where the layouts place them, lit cells exactly, dim cells translucent and
// blue-tinted over the scene behind them, and leave the rest of the scene as it was.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameInputs.h"
#include "FramePicture.h"
#include "RenderFixtures.h"
#include "course/Course.h"
#include "game/Selection.h"
#include "platform/ImageDecode.h"
#include "render/Cameras.h"
#include "render/SandParticles.h"

namespace {

struct Box {
    int left, top, right, bottom;  // screen pixels, right and bottom excluded
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

DecodedImage DecodeDataFile(const std::string& name) {
    std::ifstream file(std::string(VMQ_RUN_DIR) + "/data/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DecodedImage picture{};
    EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size(), picture)) << name;
    return picture;
}

constexpr D3DCOLOR kLit = 0xFFFFFFFF, kDim = 0x696969FF, kMapDim = 0x646464FF;

RECT Digit(int d) { return {25 * d, 0, 25 * d + 25, 25}; }

class SpritePassPixels : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        sandParticles.SetEnabled(0);
        ghostEnabled = 0;
        for (int slot : {8, 9, 10, 11, 12, 15}) sheets[slot] = DecodeDataFile("Texture" + std::to_string(slot) + ".dds");
        for (int course = 1; course <= 3; ++course) maps[course] = DecodeDataFile("map" + std::to_string(course) + ".dds");
    }

    // The frame of the current state twice from the same view: first with the 2D pass
    // skipped (its Begin fails), which is the scene behind the sprites, then whole.
    void DrawFrame() {
        const FrameInputs view = FrameInputs::Now();
        FailD3dCall(D3dCall::SpriteBegin);
        RenderFrame();
        behind = Frame();
        view.PutBack();
        RenderFrame();
        frame = Frame();
        ASSERT_EQ(frame.width, 640u);
        WritePicture();
    }

    static Rgb At(const BackBufferPicture& picture, int x, int y) { return PixelAt(picture, x, y); }

    // Every opaque texel of the cell, drawn at (x, y) with the colour and scaled by `scale`,
    // shows on the screen over the scene behind, outside the boxes that later sprites
    // cover. Returns how many texels were compared.
    int ExpectCellShown(const DecodedImage& sheet, const RECT& cell, int x, int y, D3DCOLOR colour,
                        const std::vector<Box>& covered = {}, int scale = 1) {
        int compared = 0;
        for (int v = cell.top; v < cell.bottom; ++v) {
            for (int u = cell.left; u < cell.right; ++u) {
                const uint32_t texel = sheet.argb[static_cast<size_t>(v) * sheet.width + u];
                if ((texel >> 24) != 255) continue;
                for (int j = 0; j < scale; ++j) {
                    for (int i = 0; i < scale; ++i) {
                        const int sx = x + (u - cell.left) * scale + i, sy = y + (v - cell.top) * scale + j;
                        if (std::any_of(covered.begin(), covered.end(), [&](const Box& b) { return b.Holds(sx, sy); }))
                            continue;
                        const Rgb expected = Tinted(texel, colour, At(behind, sx, sy));
                        EXPECT_TRUE(Near(At(frame, sx, sy), expected, 2))
                            << "texel (" << u << ", " << v << ") at (" << sx << ", " << sy << "): " << At(frame, sx, sy)
                            << " vs " << expected;
                        ++compared;
                    }
                }
            }
        }
        return compared;
    }
    int ExpectWholeShown(const DecodedImage& picture, int x, int y, D3DCOLOR colour,
                         const std::vector<Box>& covered = {}, int scale = 1) {
        const RECT whole = {0, 0, static_cast<LONG>(picture.width), static_cast<LONG>(picture.height)};
        return ExpectCellShown(picture, whole, x, y, colour, covered, scale);
    }

    // Outside every sprite the scene is as it was.
    void ExpectSceneKeptOutside(const std::vector<Box>& sprites) {
        int changed = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (std::any_of(sprites.begin(), sprites.end(), [&](const Box& b) { return b.Holds(x, y); })) continue;
                changed += Near(At(frame, x, y), At(behind, x, y), 0) ? 0 : 1;
            }
        }
        EXPECT_EQ(changed, 0);
    }

    Box WholeBox(const DecodedImage& picture, int x, int y, int scale = 1) const {
        return {x, y, x + static_cast<int>(picture.width) * scale, y + static_cast<int>(picture.height) * scale};
    }

    DecodedImage sheets[kGameTextureCount];
    DecodedImage maps[4];
    BackBufferPicture behind, frame;

private:
    // An opaque texel times the sprite's colour, blended with the sprite's alpha over the
    // scene's pixel.
    static Rgb Tinted(uint32_t texel, D3DCOLOR colour, const Rgb& scene) {
        const double alpha = (colour >> 24) / 255.0;
        auto channel = [&](int shift, int under) {
            const double lit = ((texel >> shift) & 0xFF) * (((colour >> shift) & 0xFF) / 255.0);
            return static_cast<int>(std::lround(lit * alpha + under * (1 - alpha)));
        };
        return {channel(16, scene.r), channel(8, scene.g), channel(0, scene.b)};
    }

    // With VMQ_SPRITE_PICTURES naming a folder, each frame is also written there to be looked
    // at, named after the test.
    void WritePicture() const {
        const char* pictures = std::getenv("VMQ_SPRITE_PICTURES");
        if (pictures == nullptr) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        WriteFramePicture(std::string(pictures) + "/" + test->name() + ".png", frame.rgb);
    }
};

}  // namespace

TEST_F(SpritePassPixels, RaceDisplayShowsItsCellsOverTheInCarView) {
    gameState = TimeTrialRace;
    playerCarState = CarState{};
    playerCarState.segment = 1;
    playerCarState.speed = 0.3;  // both needles straight up, so their texels land unturned
    playerCarState.rpm = 100;
    playerCarState.gear = 4;
    playerCarState.lap = 2;
    cameras.playerSmoothedPitch = 3.141592653589793 / 2;
    raceTick = -1;
    raceTimeMs = 61234;
    bestTimeTrialMs = noTimeMs;
    lapTimes[0] = 20120;
    DrawFrame();

    const DecodedImage &glyphs = sheets[12], &hud = sheets[11], &needle = sheets[10];
    const Box speedNeedle = WholeBox(needle, 254, 340), engineNeedle = WholeBox(needle, 369, 340);
    const Box gear = {302, 325, 334, 357}, tachometer = WholeBox(sheets[8], 325, 340), dot = {563, 303, 566, 306};

    EXPECT_GT(ExpectWholeShown(sheets[9], 210, 340, kLit, {speedNeedle, gear, tachometer}), 0);
    EXPECT_GT(ExpectWholeShown(sheets[8], 325, 340, kLit, {speedNeedle, engineNeedle, gear}), 0);
    EXPECT_GT(ExpectWholeShown(needle, 254, 340, kLit, {gear}), 0);
    EXPECT_GT(ExpectWholeShown(needle, 369, 340, kLit), 0);
    EXPECT_GT(ExpectCellShown(hud, {32, 0, 64, 32}, 302, 325, kLit), 0);  // gear 4
    EXPECT_GT(ExpectWholeShown(maps[1], 500, 300, kLit, {dot}), 0);
    EXPECT_EQ(ExpectCellShown(hud, {112, 16, 115, 19}, 563, 303, kLit), 9);  // the dot at the course origin
    EXPECT_GT(ExpectCellShown(hud, {64, 0, 128, 32}, 286, 50, kLit), 0);      // start sign 1
    EXPECT_GT(ExpectCellShown(glyphs, {0, 25, 125, 50}, 460, 70, kLit, {{538, 70, 640, 95}}), 0);
    EXPECT_GT(ExpectCellShown(glyphs, Digit(2), 538, 70, kLit), 0);
    EXPECT_GT(ExpectCellShown(glyphs, Digit(3), 580, 70, kLit), 0);
    // 01:01:23 at (20, 80), no best time 99:59:99 at (20, 50), the first lap's 00:20:12 at (20, 120).
    const RECT clock = {125, 25, 150, 50};
    const RECT raceClock[8] = {Digit(0), Digit(1), clock, Digit(0), Digit(1), clock, Digit(2), Digit(3)};
    const RECT best[8] = {Digit(9), Digit(9), clock, Digit(5), Digit(9), clock, Digit(9), Digit(9)};
    const RECT firstLap[8] = {Digit(0), Digit(0), clock, Digit(2), Digit(0), clock, Digit(1), Digit(2)};
    for (int k = 0; k < 8; ++k) {
        EXPECT_GT(ExpectCellShown(glyphs, raceClock[k], 20 + 25 * k, 80, kLit), 0) << k;
        EXPECT_GT(ExpectCellShown(glyphs, best[k], 20 + 25 * k, 50, kLit), 0) << k;
        EXPECT_GT(ExpectCellShown(glyphs, firstLap[k], 20 + 25 * k, 120, kLit), 0) << k;
    }
    ExpectSceneKeptOutside({WholeBox(sheets[9], 210, 340), tachometer, speedNeedle, engineNeedle, gear,
                            WholeBox(maps[1], 500, 300), {286, 50, 350, 82}, {460, 70, 605, 95}, {20, 50, 220, 105},
                            {20, 120, 220, 145}});
}

TEST_F(SpritePassPixels, MainMenuShowsTheTitleDoubledAndTheItemsLitAndDimOverTheFlyThrough) {
    gameState = MainMenu;
    menuCursor = 0;
    DrawFrame();

    const DecodedImage& glyphs = sheets[12];
    EXPECT_GT(ExpectWholeShown(sheets[15], 64, 20, kLit, {}, 2), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 125, 150, 150}, 245, 280, kLit), 0);  // versus, under the cursor
    EXPECT_GT(ExpectCellShown(glyphs, {0, 150, 200, 175}, 220, 310, kDim), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 50, 100, 75}, 270, 340, kDim), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 100, 125, 125}, 258, 370, kDim), 0);
    ExpectSceneKeptOutside({WholeBox(sheets[15], 64, 20, 2), {245, 280, 395, 305}, {220, 310, 420, 335},
                            {270, 340, 370, 365}, {258, 370, 383, 395}});
}

TEST_F(SpritePassPixels, CourseSelectDimsTheMapsNotChosen) {
    gameState = TimeTrialCourseSelect;
    courseChoice = 2;
    DrawFrame();

    EXPECT_GT(ExpectWholeShown(maps[1], 106, 176, kMapDim), 0);
    EXPECT_GT(ExpectWholeShown(maps[2], 256, 176, kLit), 0);
    EXPECT_GT(ExpectWholeShown(maps[3], 406, 176, kMapDim), 0);
    EXPECT_GT(ExpectCellShown(sheets[12], {0, 150, 200, 175}, 220, 50, kLit), 0);
}
