// Car textures: paint with the car's livery and number, glass, grille, tyres and lamp lenses.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "FontRender.h"
#include "ImageCars.h"

namespace {

struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox Pixels(const AtlasRegion& r) {
    const int n = kBodyTextureSize;
    return {int(r.u0 * n), int(r.v0 * n), int(r.u1 * n), int(r.v1 * n)};
}

// Paint with a soft highlight toward the top of the region.
void PaintRegion(Image& out, PixelBox b, Color c) {
    for (int y = b.y0; y < b.y1; ++y) {
        float t = float(y - b.y0) / float(b.y1 - b.y0);
        for (int x = b.x0; x < b.x1; ++x) out.Set(x, y, Shade(c, 1.12f - 0.3f * t));
    }
}

// An ellipse of the given radii in pixels.
void FillEllipse(Image& out, float cx, float cy, float rx, float ry, Color c) {
    FillShape(out, int(cx - rx - 2), int(cy - ry - 2), int(cx + rx + 3), int(cy + ry + 3),
              [=](float x, float y) {
                  const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
                  return (d - 1) * std::min(rx, ry);
              },
              c);
}

// One side of the body, seen from beside the car with the nose toward `noseLeft`. The side
// region holds more pixels per model unit across than along, so every round shape is painted
// with radii scaled by the two densities.
void DrawSide(Image& out, const CarPaint& p, const AtlasRegion& region, bool noseLeft) {
    const PixelBox b = Pixels(region);
    PaintRegion(out, b, p.body);
    const float h = float(b.y1 - b.y0), w = float(b.x1 - b.x0);
    const float alongPerUnit = w / p.sideLength, downPerUnit = h / p.sideHeight;
    const auto X = [&](float s) { return b.x0 + w * (noseLeft ? s : 1 - s); };
    if (p.livery == Livery::SideBand) FillRect(out, b.x0, b.y0 + int(h * 0.4f), b.x1, b.y0 + int(h * 0.55f), p.stripe);
    if (p.livery == Livery::TwoTone) FillRect(out, b.x0, b.y0 + int(h * 0.58f), b.x1, b.y1, p.stripe);
    if (p.livery == Livery::TwinStripes)
        for (float at : {0.62f, 0.72f}) FillRect(out, b.x0, b.y0 + int(h * at), b.x1, b.y0 + int(h * (at + 0.05f)), p.stripe);
    FillRect(out, b.x0, b.y1 - int(h * 0.12f), b.x1, b.y1, p.trim);  // sill
    // Wheel arches: dark half discs round each axle, 0.5 units in radius, at the foot of the side.
    for (float s : {p.frontWheelS, p.rearWheelS}) {
        FillEllipse(out, X(s), float(b.y1), 0.52f * alongPerUnit, 0.52f * downPerUnit, Shade(p.trim, 0.8f));
        FillEllipse(out, X(s), float(b.y1), 0.47f * alongPerUnit, 0.47f * downPerUnit, Rgb(14, 14, 16));
    }
    // Door seams and the number roundel between the axles: a dark ring round a white disc.
    const float mid = (p.frontWheelS + p.rearWheelS) / 2;
    for (float ds : {-0.12f, 0.12f})
        DrawLine(out, X(mid + ds), b.y0 + h * 0.12f, X(mid + ds), b.y1 - h * 0.14f, 1.5f, Shade(p.body, 0.5f));
    const float cy = b.y0 + h * 0.45f, radius = 0.24f;
    FillEllipse(out, X(mid), cy, radius * alongPerUnit, radius * downPerUnit, Rgb(20, 20, 26));
    FillEllipse(out, X(mid), cy, 0.82f * radius * alongPerUnit, 0.82f * radius * downPerUnit, Rgb(248, 248, 248));
    TextStyle number;
    number.capHeight = 1.05f * radius * downPerUnit;
    number.top = number.bottom = Rgb(16, 16, 20);
    number.outlineWidth = 0;
    const int rx = int(0.7f * radius * alongPerUnit), ry = int(0.7f * radius * downPerUnit);
    DrawText(out, int(X(mid)) - rx, int(cy) - ry, int(X(mid)) + rx, int(cy) + ry, std::to_string(p.number), number);
}

void DrawTop(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kTopRegion);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0);
    if (p.livery == Livery::TwinStripes)
        for (float s : {0.36f, 0.54f}) FillRect(out, b.x0 + int(w * s), b.y0, b.x0 + int(w * (s + 0.1f)), b.y1, p.stripe);
    if (p.livery == Livery::SideBand) FillRect(out, b.x0 + int(w * 0.45f), b.y0, b.x0 + int(w * 0.55f), b.y1, p.stripe);
}

void DrawFront(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kFrontRegion);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0), h = float(b.y1 - b.y0);
    FillRoundedBox(out, b.x0 + w * 0.3f, b.y0 + h * 0.45f, b.x0 + w * 0.7f, b.y0 + h * 0.8f, 6, Rgb(24, 24, 28));
    for (int i = 1; i < 4; ++i) {
        float y = b.y0 + h * (0.45f + 0.35f * i / 4);
        DrawLine(out, b.x0 + w * 0.32f, y, b.x0 + w * 0.68f, y, 2.0f, Rgb(90, 92, 98));
    }
    // Dark surrounds behind the headlamp lenses, which the lamp model lays over the nose.
    for (float s : {0.12f, 0.88f})
        FillRoundedBox(out, b.x0 + w * (s - 0.1f), b.y0 + h * 0.2f, b.x0 + w * (s + 0.1f), b.y0 + h * 0.9f, 5, Rgb(40, 40, 44));
    FillRect(out, b.x0, b.y1 - int(h * 0.12f), b.x1, b.y1, p.trim);  // bumper
}

void DrawRear(Image& out, const CarPaint& p) {
    PixelBox b = Pixels(kRearRegion);
    PaintRegion(out, b, p.body);
    float w = float(b.x1 - b.x0), h = float(b.y1 - b.y0);
    FillRect(out, b.x0, b.y0 + int(h * 0.7f), b.x1, b.y1, p.trim);
    for (float s : {0.25f, 0.75f}) FillCircle(out, b.x0 + w * s, b.y0 + h * 0.85f, h * 0.07f, Rgb(60, 60, 64));
}

void DrawGlass(Image& out) {
    PixelBox b = Pixels(kGlassRegion);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float t = float(y - b.y0) / float(b.y1 - b.y0);
            float streak = std::fabs(std::fmod(float(x - b.x0) * 0.5f + t * 40, 80.0f) - 40) < 6 ? 0.25f : 0.0f;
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
    out = Image(kBodyTextureSize, kBodyTextureSize, Rgb(0, 0, 0));
    DrawSide(out, paint, kLeftSideRegion, true);
    DrawSide(out, paint, kRightSideRegion, false);
    DrawTop(out, paint);
    DrawFront(out, paint);
    DrawRear(out, paint);
    DrawGlass(out);
    PixelBox trim = Pixels(kTrimRegion);
    FillRect(out, trim.x0, trim.y0, trim.x1, trim.y1, paint.trim);
    return true;
}

Image MakeCarWheelTexture(Color rim, int spokes) {
    Image out(128, 64, Rgb(26, 26, 28));
    // Tread: blocks across the tyre, eight times round.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((y % 8) < 2 || (x > 28 && x < 36)) out.Set(x, y, Rgb(12, 12, 13));
    // Rim: tyre wall, rim disc, spokes, hub.
    const float cx = 96, cy = 32;
    FillCircle(out, cx, cy, 31, Rgb(34, 34, 36));
    FillCircle(out, cx, cy, 22, Shade(rim, 0.55f));
    FillCircle(out, cx, cy, 20, Shade(rim, 0.35f));
    for (int k = 0; k < spokes; ++k) {
        float a = float(k) * 2 * std::numbers::pi_v<float> / float(spokes);
        DrawLine(out, cx, cy, cx + 19 * std::cos(a), cy + 19 * std::sin(a), spokes > 6 ? 3.0f : 5.0f, rim);
    }
    FillCircle(out, cx, cy, 6, Shade(rim, 1.15f));
    FillCircle(out, cx, cy, 2.5f, Rgb(40, 40, 44));
    return out;
}

Image MakeCarLampTexture() {
    Image out(64, 32, Rgb(30, 30, 34));
    // Headlamp: a clear lens over a bright reflector from edge to edge. Tail lamp: a mid red
    // that the brake light (drawn with more ambient light) turns bright.
    FillRect(out, 0, 0, 32, 32, Rgb(232, 230, 214));
    FillCircle(out, 16, 16, 10, Rgb(252, 250, 236));
    FillCircle(out, 12, 12, 3, Rgb(255, 255, 255));
    FillRoundedBox(out, 34, 3, 62, 29, 4, Rgb(110, 14, 14));
    FillRoundedBox(out, 37, 7, 59, 25, 3, Rgb(170, 26, 22));
    for (int i = 0; i < 3; ++i) DrawLine(out, 38, 11.0f + 5 * i, 58, 11.0f + 5 * i, 1, Rgb(200, 50, 40));
    return out;
}
