// The dials and needle line up on the pivot the race display uses, the cut-out textures have
// the alpha the course and particles rely on, and the repeating surfaces join without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ContentImageHelpers.h"
#include "ImageMakers.h"

namespace {

Image Texture(int slot) {
    Image image;
    EXPECT_TRUE(MakeGameTexture(slot, image)) << "slot " << slot;
    return image;
}

int ChannelDifference(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 32; shift += 8) sum += std::abs(int(a >> shift & 255) - int(b >> shift & 255));
    return sum;
}

// Mean difference between column x and column x + 1 (wrapping), over all rows.
double ColumnStep(const Image& image, int x) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y) sum += ChannelDifference(image.Pixel(x, y), image.Pixel((x + 1) % image.width, y));
    return sum / image.height;
}

double RowStep(const Image& image, int y) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x) sum += ChannelDifference(image.Pixel(x, y), image.Pixel(x, (y + 1) % image.height));
    return sum / image.width;
}

}  // namespace

TEST(Dials, AreDiscsAboutTheNeedlePivot) {
    for (int slot : {8, 9}) {
        SCOPED_TRACE(slot);
        Image dial = Texture(slot);
        for (int y = 0; y < dial.height; ++y)
            for (int x = 0; x < dial.width; ++x) {
                double r = std::hypot(x + 0.5 - 51, y + 0.5 - 51);
                if (r > 51.5) {
                    ASSERT_EQ(Alpha(dial, x, y), 0) << x << ", " << y;
                }
                if (r < 45) {
                    ASSERT_GE(Alpha(dial, x, y), 200) << x << ", " << y;
                }
            }
    }
}

TEST(Needle, PointsUpFromItsPivotAndIsSymmetricAboutIt) {
    Image needle = Texture(10);
    ASSERT_GE(needle.width, 14);
    ASSERT_GE(needle.height, 60);
    EXPECT_GE(Alpha(needle, 6, 51), 200);
    EXPECT_GE(Alpha(needle, 7, 51), 200);
    for (int y = 14; y < 46; ++y) EXPECT_GE(Alpha(needle, 6, y) + Alpha(needle, 7, y), 400) << y;
    for (int y = 0; y < needle.height; ++y)
        for (int x = 0; x < needle.width; ++x) {
            if (x > 13) {
                ASSERT_EQ(Alpha(needle, x, y), 0) << x << ", " << y;
            } else {
                ASSERT_NEAR(Alpha(needle, x, y), Alpha(needle, 13 - x, y), 17) << x << ", " << y;
            }
        }
}

TEST(CutOuts, TreesAreFullyOpaqueOrFullyClear) {
    Image tree = Texture(0);
    int opaque = 0, clear = 0;
    for (uint32_t p : tree.argb) {
        ASSERT_TRUE(p >> 24 == 0 || p >> 24 == 255);
        (p >> 24 ? opaque : clear) += 1;
    }
    EXPECT_GT(opaque, int(tree.argb.size()) / 5);
    EXPECT_GT(clear, int(tree.argb.size()) / 5);
    // The foot of the trunk stands on the bottom row, in the middle.
    EXPECT_EQ(Alpha(tree, tree.width / 2, tree.height - 1), 255);
}

TEST(CutOuts, TheParticleFadesToAClearRim) {
    Image particle = Texture(13);
    int w = particle.width, h = particle.height;
    EXPECT_GE(Alpha(particle, w / 2, h / 2), 160);
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(Alpha(particle, x, 0), 0);
        EXPECT_EQ(Alpha(particle, x, h - 1), 0);
    }
}

TEST(CutOuts, TheGuardRailShowsTheGroundBetweenItsPosts) {
    Image rail = Texture(5);
    EXPECT_EQ(OpaqueCount(rail, {0, rail.height - 4, 8, rail.height}, 1), 0);
    EXPECT_GT(OpaqueCount(rail, {0, 0, rail.width, rail.height}), rail.width * rail.height / 3);
}

TEST(Surfaces, RepeatWithoutASeam) {
    struct Case {
        int slot;
        bool acrossU, acrossV;
    };
    const Case cases[] = {{1, true, true}, {2, true, true}, {3, true, false}, {4, true, false},
                          {6, true, true}, {7, true, false}, {16, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Image image = Texture(c.slot);
        if (c.acrossU) {
            double largest = 0;
            for (int x = 0; x + 1 < image.width; ++x) largest = std::max(largest, ColumnStep(image, x));
            EXPECT_LE(ColumnStep(image, image.width - 1), largest + 1);
        }
        if (c.acrossV) {
            double largest = 0;
            for (int y = 0; y + 1 < image.height; ++y) largest = std::max(largest, RowStep(image, y));
            EXPECT_LE(RowStep(image, image.height - 1), largest + 1);
        }
    }
}

// The needle turns 135 - 1.35 x rpm degrees; the automatic gearbox shifts up at rpm 175, so
// the red zone of the scale ring must begin above it and reach the end of the scale (200).
TEST(Dials, TheTachometersRedZoneLiesAboveTheShiftPoint) {
    Image tachometer = Texture(8);
    const auto redAt = [&tachometer](double rpm) {
        const double turn = (135 - 1.35 * rpm) * 3.141592653589793 / 180;
        int red = 0;
        for (double radius = 40; radius <= 45; radius += 1) {
            const int x = int(std::lround(51 - std::sin(turn) * radius)), y = int(std::lround(51 - std::cos(turn) * radius));
            const Color c = UnpackArgb(tachometer.Pixel(x, y));
            red += c.r > 0.6f && c.g < 0.35f && c.b < 0.35f;
        }
        return red > 0;
    };
    for (double rpm = 15; rpm <= 176; rpm += 1) EXPECT_FALSE(redAt(rpm)) << "rpm " << rpm;
    for (double rpm = 182; rpm <= 199; rpm += 1) EXPECT_TRUE(redAt(rpm)) << "rpm " << rpm;
}

// The tree is painted as wide as the quads it stands on, its lowest branches reaching across
// nine tenths of the picture, and sharp enough for a camera among the trees.
TEST(CutOuts, TheTreeFillsTheWidthOfItsQuad) {
    Image tree = Texture(0);
    EXPECT_GE(tree.width, 256);
    EXPECT_GE(tree.height, 512);
    int widest = 0;
    for (int y = 0; y < tree.height; ++y) widest = std::max(widest, OpaqueCount(tree, {0, y, tree.width, y + 1}));
    EXPECT_GE(widest, tree.width * 9 / 10);
}

namespace {
double Luminance(uint32_t p) {
    const Color c = UnpackArgb(p);
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}
double MeanLuminance(const Image& image, PixelRect r) {
    double sum = 0;
    for (uint32_t p : CellPixels(image, r)) sum += Luminance(p);
    return sum / ((r.x1 - r.x0) * (r.y1 - r.y0));
}
}  // namespace

// The road is also the course-3 hillside: dark, warm asphalt in broad patches, with no joint or
// stripe along either axis, and the guard rail beside it clearly brighter.
TEST(Surfaces, TheRoadIsDarkWarmMottledAsphaltWithoutLines) {
    Image road = Texture(1);
    const int w = road.width, h = road.height;
    const double mean = MeanLuminance(road, {0, 0, w, h});
    EXPECT_GT(mean, 0.15);
    EXPECT_LT(mean, 0.35);
    double red = 0, blue = 0;
    for (uint32_t p : road.argb) red += UnpackArgb(p).r, blue += UnpackArgb(p).b;
    EXPECT_GT(red, blue * 1.05) << "warm, not blue-grey";
    for (int i = 0; i < h; ++i) {
        const auto row = [&](int y) { return MeanLuminance(road, {0, (y + h) % h, w, (y + h) % h + 1}); };
        const auto column = [&](int x) { return MeanLuminance(road, {(x + w) % w, 0, (x + w) % w + 1, h}); };
        EXPECT_NEAR(row(i), (row(i - 2) + row(i + 2)) / 2, 0.02) << "row " << i;
        EXPECT_NEAR(column(i), (column(i - 2) + column(i + 2)) / 2, 0.02) << "column " << i;
    }
    double darkest = 1, lightest = 0;
    for (int y = 0; y < h; y += h / 8)
        for (int x = 0; x < w; x += w / 8) {
            const double patch = MeanLuminance(road, {x, y, x + w / 8, y + h / 8});
            darkest = std::min(darkest, patch), lightest = std::max(lightest, patch);
        }
    EXPECT_GT(lightest - darkest, 0.04) << "broad patches";
    Image rail = Texture(5);
    EXPECT_GT(MeanLuminance(rail, {0, 6, rail.width, 22}), mean + 0.3);
}
