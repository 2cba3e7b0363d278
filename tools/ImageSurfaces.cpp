// The course textures: surfaces that repeat along the segments (so every one tiles seamlessly),
// the scenery cut-outs and the dust particle. Colours stay calm and low in fine detail, since the
// course is drawn with point sampling and no mip levels.
#include <cmath>

#include "ImageMakers.h"

namespace {

constexpr float kPi = 3.14159265f;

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

bool MakeTreeTexture(Image& out) {
    out = Image(64, 128);
    DrawLine(out, 32, 92, 32, 127, 7, Rgb(92, 62, 38));
    const Color dark = Rgb(26, 84, 40), light = Rgb(58, 134, 58);
    // Four tiers of needles, each a wide triangle, the lower ones wider.
    for (int tier = 0; tier < 4; ++tier) {
        float top = 4 + tier * 22.0f, bottom = top + 40, half = 14 + tier * 5.0f;
        FillPolygon(out, {32, top, 32 + half, bottom, 32 - half, bottom}, dark);
        FillPolygon(out, {32, top + 4, 32 - half * 0.15f, bottom - 3, 32 - half + 5, bottom - 2}, light);
    }
    HardenAlpha(out);
    // Needles: darken a scatter of the opaque pixels.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (out.Pixel(x, y) >> 24 && y < 100 && HashUnit(uint32_t(x), uint32_t(y), 3) < 0.2f)
                out.Set(x, y, Shade(UnpackArgb(out.Pixel(x, y)), 0.75f));
    return true;
}

// Asphalt laid in slabs: a faint joint twice per repeat, across the road (every 6.25 course
// units, which marks the speed) and along the course-3 hillsides (where they read as terraces).
bool MakeRoadTexture(Image& out) {
    out = Image(128, 128);
    Paint(out, [](float x, float y) {
        Color asphalt = Surface(Rgb(92, 94, 100), x, y, 128, 0.18f, 0.10f, 11);
        return int(y) % 64 < 2 ? Shade(asphalt, 0.78f) : asphalt;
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

bool MakeRailTexture(Image& out) {
    out = Image(64, 32);
    // The post, then the rail in front of it: a steel band with two pressed grooves.
    FillRect(out, 28, 8, 36, 32, Rgb(70, 72, 78));
    for (int y = 6; y < 22; ++y) {
        float v = (y - 6) / 16.0f;
        float ridge = 0.75f + 0.35f * std::cos(v * 2 * kPi * 2);
        for (int x = 0; x < 64; ++x)
            out.Set(x, y, Shade(Surface(Rgb(176, 182, 190), float(x), float(y), 64, 0.08f, 0.04f, 51), ridge));
    }
    FillRect(out, 30, 12, 34, 16, Rgb(50, 50, 54));  // bolt of the rail on the post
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
