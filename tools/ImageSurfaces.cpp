// The course textures: surfaces that repeat along the segments (so every one tiles seamlessly),
// the scenery cut-outs and the dust particle. Colours stay calm and low in fine detail, since the
// course is drawn with point sampling.
#include <cmath>
#include <numbers>

#include "ImageMakers.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A tiling surface: base colour varied by broad patches and a fine grain.
Color Surface(Color base, float x, float y, int size, float patch, float grain, uint32_t seed) {
    float broad = TiledFractal(x * 4 / size, y * 4 / size, 4, 3, seed) - 0.5f;
    float fine = HashUnit(uint32_t(x), uint32_t(y), seed + 1) - 0.5f;
    return Shade(base, 1.0f + broad * patch + fine * grain);
}

}  // namespace

void HardenAlpha(Image& image) {
    for (uint32_t& p : image.argb) p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0u;
}

// A fir on its crossed quads, 10 render units wide and 15 high: the picture is painted in those
// units (25.6 pixels a unit across, 34.1 up), so its shapes keep their proportions on the quad
// and its lowest branches reach the quad's sides; its tip stays 1.5 units below the quad's top,
// so the sky above the road's end stays clear. 256 by 512 pixels keep it sharp for a camera
// standing among the trees.
bool MakeTreeTexture(Image& out) {
    out = Image(256, 512);
    const auto X = [](float u) { return 128 + u * 25.6f; };   // u: units from the middle, -5..5
    const auto Y = [](float h) { return 512 - h * 34.13f; };  // h: units above the ground, 0..15
    DrawLine(out, X(0), Y(0), X(0), Y(3.2f), 0.8f * 25.6f, Rgb(96, 64, 38));
    const Color dark = Rgb(24, 78, 38), light = Rgb(62, 136, 60);
    const float base[4] = {2.2f, 4.9f, 7.4f, 9.7f}, top[4] = {7.4f, 9.6f, 11.6f, 13.5f}, half[4] = {5.0f, 4.0f, 3.1f, 2.2f};
    for (int tier = 0; tier < 4; ++tier) {
        // The tier, then its sunlit left flank.
        FillPolygon(out, {X(0), Y(top[tier]), X(half[tier]), Y(base[tier]), X(0), Y(base[tier] + 0.5f), X(-half[tier]),
                          Y(base[tier])},
                    dark);
        FillPolygon(out, {X(0), Y(top[tier] - 0.4f), X(-0.3f), Y(base[tier] + 0.6f), X(-half[tier] + 0.5f), Y(base[tier] + 0.1f)},
                    light);
    }
    HardenAlpha(out);
    // Needles: darken or lighten a scatter of the foliage's pixels, in flecks of 3 by 3.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            if (!(out.Pixel(x, y) >> 24) || y >= int(Y(2.6f))) continue;
            const float n = HashUnit(uint32_t(x / 3), uint32_t(y / 3), 3);
            if (n < 0.22f) out.Set(x, y, Shade(UnpackArgb(out.Pixel(x, y)), 0.72f));
            if (n > 0.9f) out.Set(x, y, Shade(UnpackArgb(out.Pixel(x, y)), 1.2f));
        }
    return true;
}

// Asphalt, dark and warm, with broad mottling and a fine grain of stones, and no lines: it is
// also the ground of the course-3 hillsides, where any joint would draw a contour. 512 pixels
// across the 20-unit road keep it sharp close to the camera.
bool MakeRoadTexture(Image& out) {
    out = Image(512, 512);
    Paint(out, [](float x, float y) {
        const float broad = TiledFractal(x * 3 / 512, y * 3 / 512, 3, 4, 11) - 0.5f;
        const float warmth = TiledFractal(x * 2 / 512, y * 2 / 512, 2, 3, 12);
        Color asphalt = Mix(Rgb(70, 68, 66), Rgb(88, 74, 58), warmth);
        const float grain = HashUnit(uint32_t(x), uint32_t(y), 13);
        const float stone = grain > 0.97f ? 1.22f : grain < 0.04f ? 0.8f : 1.0f;
        return Shade(asphalt, (1.0f + broad * 0.45f) * (0.95f + 0.1f * HashUnit(uint32_t(x), uint32_t(y), 14)) * stone);
    });
    return true;
}

bool MakeGrassTexture(Image& out) {
    out = Image(128, 128);
    Paint(out, [](float x, float y) {
        Color c = Surface(Rgb(74, 138, 58), x, y, 128, 0.30f, 0.16f, 21);
        float tint = TiledNoise(x / 32, y / 32, 4, 22);
        return Mix(c, Shade(Rgb(112, 142, 60), 1.0f), tint * 0.25f);
    });
    return true;
}

bool MakeWallTexture(Image& out) {
    out = Image(128, 128);
    Paint(out, [](float x, float y) {
        Color concrete = Surface(Rgb(196, 196, 188), x, y, 128, 0.10f, 0.06f, 31);
        float v = y / 128;
        if (v < 0.06f) return Rgb(240, 240, 240);
        if (v < 0.20f) return Surface(Rgb(36, 84, 176), x, y, 128, 0.06f, 0.04f, 32);
        if (v < 0.23f) return Rgb(240, 240, 240);
        float grime = Clamp01((v - 0.75f) / 0.25f);
        concrete = Shade(concrete, 1.0f - 0.35f * grime * grime);
        if (x < 2 || x >= 126) concrete = Shade(concrete, 0.6f);  // joint between two panels
        return concrete;
    });
    return true;
}

bool MakeKerbTexture(Image& out) {
    out = Image(64, 32);
    Paint(out, [](float x, float y) {
        Color c = x < 32 ? Rgb(212, 32, 36) : Rgb(238, 238, 232);
        float v = y / 32;
        return Shade(c, v < 0.15f ? 1.12f : 1.0f - 0.3f * v * v);
    });
    return true;
}

// Bright galvanised steel on dark posts, cool against the warm dark road and hillside.
bool MakeRailTexture(Image& out) {
    out = Image(64, 32);
    // The post, then the rail in front of it: a steel band with two pressed grooves.
    FillRect(out, 28, 8, 36, 32, Rgb(44, 46, 54));
    for (int y = 6; y < 22; ++y) {
        float v = (y - 6) / 16.0f;
        float ridge = 0.8f + 0.3f * std::cos(v * 2 * kPi * 2);
        for (int x = 0; x < 64; ++x)
            out.Set(x, y, Shade(Surface(Rgb(214, 222, 232), float(x), float(y), 64, 0.06f, 0.03f, 51), ridge));
    }
    FillRect(out, 0, 6, 64, 7, Rgb(250, 252, 255));   // the lit top edge
    FillRect(out, 30, 12, 34, 16, Rgb(255, 150, 30));  // an amber reflector on the post's bolt
    return true;
}

bool MakeGatePostTexture(Image& out) {
    out = Image(32, 32);
    Paint(out, [](float x, float y) { return (int(x) / 16 + int(y) / 16) % 2 ? Rgb(20, 20, 22) : Rgb(240, 240, 240); });
    return true;
}

bool MakeBannerTexture(Image& out) {
    out = Image(64, 64);
    Paint(out, [](float x, float y) {
        if (y < 8 || y >= 56) return Rgb(200, 24, 28);
        return (int(x) / 16 + int(y - 8) / 16) % 2 ? Rgb(16, 16, 18) : Rgb(244, 244, 244);
    });
    return true;
}

bool MakeParticleTexture(Image& out) {
    out = Image(32, 32);
    Paint(out, [](float x, float y) {
        float d = std::hypot(x - 16, y - 16) / 16;
        float puff = TiledFractal(x / 8, y / 8, 4, 2, 61);
        float a = Clamp01(1.2f * (1 - d) - 0.05f) * (0.7f + 0.3f * puff);
        Color c = Rgb(226, 206, 168);
        c.a = a * a * (3 - 2 * a);
        return c;
    });
    return true;
}

bool MakeBankTexture(Image& out) {
    out = Image(128, 128);
    const Color layers[] = {Rgb(184, 112, 64), Rgb(206, 150, 92), Rgb(164, 90, 56), Rgb(214, 172, 116),
                            Rgb(190, 124, 74)};
    Paint(out, [&](float x, float y) {
        // Strata run along the bank (across u), wavering a little.
        float wave = (TiledNoise(x / 16, 0.5f, 8, 71) - 0.5f) * 10;
        float band = std::fmod((y + wave) / 128 * 5 + 5, 5.0f);
        int layer = int(band);
        Color c = Mix(layers[layer], layers[(layer + 1) % 5], Clamp01((band - layer - 0.85f) / 0.15f));
        return Surface(c, x, y, 128, 0.22f, 0.10f, 72);
    });
    return true;
}
