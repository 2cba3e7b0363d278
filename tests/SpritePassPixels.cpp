// The 2D pass on the real device: a race-display frame and a main-menu frame put the cells'
// own texels from the generated sheets where the layouts place them, lit cells exactly,
// dim cells translucent and blue-tinted over what lies behind.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "DeviceFixture.h"
#include "GameWindowDevice.h"
#include "FramePicture.h"
#include "app/StartupLoader.h"
#include "course/Course.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "platform/ImageDecode.h"
#include "render/SpritePass.h"

namespace {

// What lies behind the sprites: a plain colour, so that every blend can be worked out.
constexpr Rgb kBehind = {40, 90, 60};

struct Box {
    int left, top, right, bottom;  // screen pixels, right and bottom excluded
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class SpritePassPixels : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGameWindowDevice();
        for (int slot : {8, 9, 10, 11, 12, 14, 15}) Load(gameTextures[slot], "Texture" + std::to_string(slot), sheets[slot]);
        for (int course = 1; course <= 3; ++course) Load(courseMapTextures[course], "map" + std::to_string(course), maps[course]);
    }
    void TearDown() override {
        for (IDirect3DTexture9*& texture : gameTextures) ReleaseTexture(texture);
        for (IDirect3DTexture9*& texture : courseMapTextures) ReleaseTexture(texture);
        CloseGameWindowDevice();
    }

    // The frame of the current state: cleared, then the 2D pass; read back before Present.
    void DrawFrame() {
        ASSERT_GE(device->BeginScene(), 0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                      D3DCOLOR_ARGB(255, kBehind.r, kBehind.g, kBehind.b), 1.0f, 0);
        DrawSpritePass();
        device->EndScene();
        ASSERT_TRUE(ReadBackBuffer(frame));
        ASSERT_EQ(frame.width, 640u);
        WritePicture();
    }

    Rgb At(int x, int y) const {
        const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // Every opaque texel of the cell, drawn at (x, y) with the colour and scaled by `scale`,
    // shows on the screen outside the boxes that later sprites cover. Returns how many texels
    // were compared.
    int ExpectCellShown(const DecodedImage& sheet, const RECT& cell, int x, int y, D3DCOLOR colour,
                        const std::vector<Box>& covered = {}, int scale = 1) {
        int compared = 0;
        for (int v = cell.top; v < cell.bottom; ++v) {
            for (int u = cell.left; u < cell.right; ++u) {
                const uint32_t texel = sheet.argb[static_cast<size_t>(v) * sheet.width + u];
                if ((texel >> 24) != 255) continue;
                const Rgb expected = Tinted(texel, colour);
                for (int j = 0; j < scale; ++j) {
                    for (int i = 0; i < scale; ++i) {
                        const int sx = x + (u - cell.left) * scale + i, sy = y + (v - cell.top) * scale + j;
                        if (std::any_of(covered.begin(), covered.end(), [&](const Box& b) { return b.Holds(sx, sy); })) continue;
                        EXPECT_TRUE(Near(At(sx, sy), expected, 2))
                            << "texel (" << u << ", " << v << ") at (" << sx << ", " << sy << "): " << At(sx, sy)
                            << " vs " << expected;
                        ++compared;
                    }
                }
            }
        }
        return compared;
    }
    int ExpectWholeShown(const DecodedImage& picture, int x, int y, D3DCOLOR colour, const std::vector<Box>& covered = {},
                         int scale = 1) {
        const RECT whole = {0, 0, static_cast<LONG>(picture.width), static_cast<LONG>(picture.height)};
        return ExpectCellShown(picture, whole, x, y, colour, covered, scale);
    }

    DecodedImage sheets[kGameTextureCount];
    DecodedImage maps[4];
    BackBufferPicture frame;

private:
    void Load(IDirect3DTexture9*& texture, const std::string& name, DecodedImage& picture) {
        const std::string path = std::string(VMQ_RUN_DIR) + "/data/" + name + ".dds";
        ASSERT_GE(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), 0) << path;
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), picture)) << path;
    }
    static void ReleaseTexture(IDirect3DTexture9*& texture) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }

    // An opaque texel times the sprite's colour, blended with the sprite's alpha over what
    // lies behind.
    static Rgb Tinted(uint32_t texel, D3DCOLOR colour) {
        const double alpha = (colour >> 24) / 255.0;
        auto channel = [&](int shift, int behind) {
            const double lit = ((texel >> shift) & 0xFF) * (((colour >> shift) & 0xFF) / 255.0);
            return static_cast<int>(std::lround(lit * alpha + behind * (1 - alpha)));
        };
        return {channel(16, kBehind.r), channel(8, kBehind.g), channel(0, kBehind.b)};
    }

    // With VMQ_SPRITE_PICTURES naming a folder, each frame is also written there to be looked
    // at, named after the test.
    void WritePicture() const {
        const char* folder = std::getenv("VMQ_SPRITE_PICTURES");
        if (folder == nullptr) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        WriteFramePicture(std::string(folder) + "/" + test->name() + ".png", frame.rgb);
    }
};

constexpr D3DCOLOR kLit = 0xFFFFFFFF, kDim = 0x696969FF;

RECT Digit(int d) { return {25 * d, 0, 25 * d + 25, 25}; }

}  // namespace

TEST_F(SpritePassPixels, RaceDisplayShowsItsCellsWhereTheLayoutPutsThem) {
    gameState = TimeTrialRace;
    playerCarState = CarState{};
    playerCarState.speed = 0.3;  // both needles straight up, so their texels land unturned
    playerCarState.rpm = 100;
    playerCarState.gear = 4;
    playerCarState.lap = 2;
    playerCarState.position = {0, 0, 0};
    currentCourse = 1;
    raceTick = -1;
    raceTimeMs = 61234;
    bestTimeTrialMs = noTimeMs;
    lapTimes[0] = 20120;
    DrawFrame();

    const DecodedImage &glyphs = sheets[12], &hud = sheets[11], &needle = sheets[10];
    const int needleW = static_cast<int>(needle.width), needleH = static_cast<int>(needle.height);
    const Box speedNeedle = {254, 340, 254 + needleW, 340 + needleH};
    const Box engineNeedle = {369, 340, 369 + needleW, 340 + needleH};
    const Box gear = {302, 325, 334, 357};
    const Box tachometer = {325, 340, 325 + static_cast<int>(sheets[8].width), 340 + static_cast<int>(sheets[8].height)};
    const Box dot = {563, 303, 566, 306};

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
    // 01:01:23 at (20, 80), the first lap's 00:20:12 at (20, 120).
    const RECT clock = {125, 25, 150, 50};
    const RECT raceClock[8] = {Digit(0), Digit(1), clock, Digit(0), Digit(1), clock, Digit(2), Digit(3)};
    const RECT firstLap[8] = {Digit(0), Digit(0), clock, Digit(2), Digit(0), clock, Digit(1), Digit(2)};
    for (int k = 0; k < 8; ++k) {
        EXPECT_GT(ExpectCellShown(glyphs, raceClock[k], 20 + 25 * k, 80, kLit), 0) << k;
        EXPECT_GT(ExpectCellShown(glyphs, firstLap[k], 20 + 25 * k, 120, kLit), 0) << k;
    }
    EXPECT_PIXEL(At(5, 5), kBehind);
}

TEST_F(SpritePassPixels, MainMenuShowsTheTitleDoubledAndTheItemsLitAndDim) {
    gameState = MainMenu;
    menuCursor = 0;
    DrawFrame();

    const DecodedImage& glyphs = sheets[12];
    EXPECT_GT(ExpectWholeShown(sheets[15], 64, 20, kLit, {}, 2), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 125, 150, 150}, 245, 280, kLit), 0);  // versus, under the cursor
    EXPECT_GT(ExpectCellShown(glyphs, {0, 150, 200, 175}, 220, 310, kDim), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 50, 100, 75}, 270, 340, kDim), 0);
    EXPECT_GT(ExpectCellShown(glyphs, {0, 100, 125, 125}, 258, 370, kDim), 0);

    EXPECT_PIXEL(At(5, 470), kBehind);
}
