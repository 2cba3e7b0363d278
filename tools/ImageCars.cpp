// Car textures: paint with the car's livery and number, glass, grille, tyres and lamp lenses.
#include <algorithm>
#include <cmath>
#include <string>

#include "FontRender.h"
#include "ImageCars.h"

namespace {

constexpr int kBodySize = 256;

struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox Pixels(const AtlasRegion& r, int w, int h) {
    return {int(r.u0 * w), int(r.v0 * h), int(r.u1 * w), int(r.v1 * h)};
}

// Paint with a soft highlight toward the top of the region.
void PaintRegion(Image& out, PixelBox b, Color c) {
    for (int y = b.y0; y < b.y1; ++y) {
        float t = float(y - b.y0) / float(b.y1 - b.y0);
        for (int x = b.x0; x < b.x1; ++x) out.Set(x, y, Shade(c, 1.12f - 0.3f * t));
    }
}

void DrawSide(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kSideRegion, kBodySize, kBodySize);
    PaintRegion(out, b, p.body);
    float h = float(b.y1 - b.y0), w = float(b.x1 - b.x0);
    if (p.livery == Livery::SideBand) FillRect(out, b.x0, b.y0 + int(h * 0.38f), b.x1, b.y0 + int(h * 0.52f), p.stripe);
    if (p.livery == Livery::TwoTone) FillRect(out, b.x0, b.y0 + int(h * 0.55f), b.x1, b.y1, p.stripe);
    if (p.livery == Livery::TwinStripes) FillRect(out, b.x0, b.y0 + int(h * 0.62f), b.x1, b.y0 + int(h * 0.68f), p.stripe);
    FillRect(out, b.x0, b.y1 - int(h * 0.12f), b.x1, b.y1, p.trim);  // sill
    // Wheel arches: dark half discs over each axle, at the foot of the side.
    for (float u : {p.frontWheelU, p.rearWheelU}) FillCircle(out, b.x0 + u * w, float(b.y1), h * 0.42f, Rgb(16, 16, 18));
    // Door seams and the number roundel between the axles.
    float mid = b.x0 + w * (p.frontWheelU + p.rearWheelU) / 2;
    for (float dx : {-w * 0.13f, w * 0.13f}) DrawLine(out, mid + dx, b.y0 + h * 0.1f, mid + dx, b.y1 - h * 0.14f, 1.0f, Shade(p.body, 0.55f));
    FillCircle(out, mid, b.y0 + h * 0.42f, h * 0.25f, Rgb(245, 245, 245));
    TextStyle number;
    number.capHeight = h * 0.28f;
    number.top = number.bottom = Rgb(20, 20, 24);
    number.outlineWidth = 0;
    int r = int(h * 0.25f);
    DrawText(out, int(mid) - r, int(b.y0 + h * 0.42f) - r, int(mid) + r, int(b.y0 + h * 0.42f) + r,
             std::to_string(p.number), number);
}

void DrawTop(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kTopRegion, kBodySize, kBodySize);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0);
    if (p.livery == Livery::TwinStripes)
        for (float s : {0.36f, 0.54f}) FillRect(out, b.x0 + int(w * s), b.y0, b.x0 + int(w * (s + 0.1f)), b.y1, p.stripe);
    if (p.livery == Livery::SideBand) FillRect(out, b.x0 + int(w * 0.45f), b.y0, b.x0 + int(w * 0.55f), b.y1, p.stripe);
}

void DrawFront(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kFrontRegion, kBodySize, kBodySize);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0), h = float(b.y1 - b.y0);
    FillRoundedBox(out, b.x0 + w * 0.3f, b.y0 + h * 0.45f, b.x0 + w * 0.7f, b.y0 + h * 0.8f, 4, Rgb(24, 24, 28));
    for (int i = 1; i < 4; ++i) {
        float y = b.y0 + h * (0.45f + 0.35f * i / 4);
        DrawLine(out, b.x0 + w * 0.32f, y, b.x0 + w * 0.68f, y, 1.0f, Rgb(90, 92, 98));
    }
    FillRect(out, b.x0, b.y1 - int(h * 0.12f), b.x1, b.y1, p.trim);  // bumper
}

void DrawRear(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kRearRegion, kBodySize, kBodySize);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0), h = float(b.y1 - b.y0);
    FillRect(out, b.x0, b.y0 + int(h * 0.7f), b.x1, b.y1, p.trim);
    for (float s : {0.25f, 0.75f}) FillCircle(out, b.x0 + w * s, b.y0 + h * 0.85f, h * 0.07f, Rgb(60, 60, 64));
}

void DrawGlass(Image& out) {
    PixelBox b = Pixels(kGlassRegion, kBodySize, kBodySize);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float t = float(y - b.y0) / float(b.y1 - b.y0);
            float streak = std::fabs(std::fmod(float(x - b.x0) * 0.5f + t * 20, 40.0f) - 20) < 3 ? 0.25f : 0.0f;
            out.Set(x, y, Mix(Rgb(40, 70, 110), Rgb(150, 190, 230), 0.15f + 0.35f * (1 - t) + streak));
        }
}

}  // namespace

void RegionPoint(const AtlasRegion& region, float s, float t, int textureSize, float& u, float& v) {
    float inset = 2.0f / float(textureSize);
    s = std::clamp(s, 0.0f, 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    u = region.u0 + inset + (region.u1 - region.u0 - 2 * inset) * s;
    v = region.v0 + inset + (region.v1 - region.v0 - 2 * inset) * t;
}

bool MakeCarBodyTexture(const CarPaint& paint, Image& out) {
    out = Image(kBodySize, kBodySize, Rgb(0, 0, 0));
    DrawSide(out, paint);
    DrawTop(out, paint);
    DrawFront(out, paint);
    DrawRear(out, paint);
    DrawGlass(out);
    PixelBox trim = Pixels(kTrimRegion, kBodySize, kBodySize);
    FillRect(out, trim.x0, trim.y0, trim.x1, trim.y1, paint.trim);
    return true;
}

Image MakeCarWheelTexture(Color rim) {
    Image out(128, 64, Rgb(26, 26, 28));
    // Tread: blocks across the tyre, eight times round.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((y % 8) < 2 || (x > 28 && x < 36)) out.Set(x, y, Rgb(12, 12, 13));
    // Rim: tyre wall, rim disc, five spokes, hub.
    const float cx = 96, cy = 32;
    FillCircle(out, cx, cy, 31, Rgb(34, 34, 36));
    FillCircle(out, cx, cy, 22, Shade(rim, 0.55f));
    FillCircle(out, cx, cy, 20, Shade(rim, 0.35f));
    for (int k = 0; k < 5; ++k) {
        float a = float(k) * 2 * 3.14159265f / 5;
        DrawLine(out, cx, cy, cx + 19 * std::cos(a), cy + 19 * std::sin(a), 5, rim);
    }
    FillCircle(out, cx, cy, 6, Shade(rim, 1.15f));
    FillCircle(out, cx, cy, 2.5f, Rgb(40, 40, 44));
    return out;
}

Image MakeCarLampTexture() {
    Image out(64, 32, Rgb(30, 30, 34));
    // Headlamp: a clear lens over a bright reflector. Tail lamp: a mid red that the brake light
    // (drawn with more ambient light) turns bright.
    FillRoundedBox(out, 2, 3, 30, 29, 5, Rgb(150, 150, 140));
    FillCircle(out, 16, 16, 9, Rgb(250, 246, 220));
    FillCircle(out, 13, 13, 3, Rgb(255, 255, 255));
    FillRoundedBox(out, 34, 3, 62, 29, 4, Rgb(110, 14, 14));
    FillRoundedBox(out, 37, 7, 59, 25, 3, Rgb(170, 26, 22));
    for (int i = 0; i < 3; ++i) DrawLine(out, 38, 11.0f + 5 * i, 58, 11.0f + 5 * i, 1, Rgb(200, 50, 40));
    return out;
}
