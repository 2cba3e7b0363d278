// The in-race display: the two dials, the needle that turns over them and the HUD sheet (gear
// digits, start signs, map dot). The needle turns about its pixel (7, 51), which the race display
// places on each dial's pixel (51, 51); a needle turned by r degrees (counter-clockwise on the
// screen) points r degrees to the left of straight up.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "FontRender.h"
#include "ImageMakers.h"
#include "device/SheetCells.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDialCentre = 51, kDialRadius = 50;

// The needle's turn for a reading, in degrees counter-clockwise from straight up.
float SpeedTurn(float kmh) { return 135 - 450 * (kmh / 500); }  // 0.6 course units a tick is 300 km/h
float RpmTurn(float thousands) { return 135 - 1.35f * (thousands * 20); }  // 200 on the gauge is 10000 rpm

// Screen direction of a turn: up is (0, -1), counter-clockwise turns go left.
void Direction(float turnDeg, float& dx, float& dy) {
    float t = turnDeg * kPi / 180;
    dx = -std::sin(t);
    dy = -std::cos(t);
}

void DrawDialFace(Image& out) {
    out = Image(128, 128);
    const float c = kDialCentre;
    FillCircle(out, c, c, kDialRadius, Rgb(150, 154, 162));
    FillCircle(out, c, c, kDialRadius - 1.5f, Rgb(60, 62, 70));
    FillCircle(out, c, c, kDialRadius - 3, Rgb(14, 16, 22, 235));
}

void DrawTick(Image& out, float turn, float inner, float outer, float width, Color color) {
    float dx, dy;
    Direction(turn, dx, dy);
    DrawLine(out, kDialCentre + dx * inner, kDialCentre + dy * inner, kDialCentre + dx * outer,
             kDialCentre + dy * outer, width, color);
}

void DrawRedZone(Image& out, float fromTurn, float toTurn) {
    for (float t = fromTurn; t >= toTurn; t -= 1.0f) DrawTick(out, t, 39, 46, 2.2f, Rgb(220, 36, 30));
}

bool DrawScaleLabel(Image& out, float turn, const std::string& text) {
    float dx, dy;
    Direction(turn, dx, dy);
    int x = int(std::lround(kDialCentre + dx * 27)), y = int(std::lround(kDialCentre + dy * 27));
    TextStyle style;
    style.capHeight = 6.5f;
    style.outlineWidth = 0;
    return DrawText(out, x - 10, y - 6, x + 10, y + 6, text, style);
}

bool DrawUnitLabel(Image& out, const std::string& text) {
    TextStyle style;
    style.capHeight = 6;
    style.outlineWidth = 0;
    style.top = style.bottom = Rgb(255, 196, 60);
    int c = int(kDialCentre);
    return DrawText(out, c - 16, c + 7, c + 16, c + 15, text, style);
}

// A gear digit on its own small panel.
bool DrawGearCell(Image& out, int gear) {
    const int x = GearCell(gear).left, y = GearCell(gear).top;
    FillRoundedBox(out, x + 1.5f, y + 1.5f, x + 30.5f, y + 30.5f, 5, Rgb(230, 230, 230));
    FillRoundedBox(out, x + 3, y + 3, x + 29, y + 29, 4, Rgb(18, 20, 28, 235));
    TextStyle style;
    style.capHeight = 19;
    style.outlineWidth = 0;
    style.top = Rgb(255, 236, 120);
    style.bottom = Rgb(255, 170, 30);
    return DrawText(out, x + 3, y + 3, x + 29, y + 29, std::to_string(gear + 1), style);
}

// Start sign 1: three red lamps. The map dot's cell lies in the flat core of the right lamp, so
// the dot takes the lamp's red.
constexpr float kLampY = 17.5f, kRightLampX = 49.5f, kLampCore = 6;

constexpr bool MapDotInRightLamp() {
    const float x = kStartSign1.left + kRightLampX, y = kStartSign1.top + kLampY, half = kLampCore * 0.7f;
    return kMapDot.left >= x - half && kMapDot.right <= x + half && kMapDot.top >= y - half &&
           kMapDot.bottom <= y + half;
}
static_assert(MapDotInRightLamp());

void DrawCountdownSign(Image& out, Color dotColor) {
    const int x0 = kStartSign1.left, y0 = kStartSign1.top, x1 = kStartSign1.right, y1 = kStartSign1.bottom;
    FillRoundedBox(out, x0 + 1, y0 + 2, x1 - 1, y1 - 1, 6, Rgb(230, 230, 230));
    FillRoundedBox(out, x0 + 2.5f, y0 + 3.5f, x1 - 2.5f, y1 - 2.5f, 5, Rgb(16, 16, 20, 240));
    for (float cx : {x0 + kRightLampX - 34, x0 + kRightLampX - 17, x0 + kRightLampX}) {
        FillCircle(out, cx, y0 + kLampY, 7.5f, Rgb(90, 10, 10));
        FillCircle(out, cx, y0 + kLampY, kLampCore, dotColor);
        FillCircle(out, cx - 3, y0 + kLampY - 3.5f, 1.2f, Rgb(255, 170, 160));  // glint, clear of the dot's cell
    }
}

bool DrawGoSign(Image& out) {
    const int x0 = kStartSign2.left, y0 = kStartSign2.top, x1 = kStartSign2.right, y1 = kStartSign2.bottom;
    FillRoundedBox(out, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 6, Rgb(230, 230, 230));
    FillRoundedBox(out, x0 + 2.5f, y0 + 2.5f, x1 - 2.5f, y1 - 2.5f, 5, Rgb(20, 150, 50, 245));
    TextStyle style;
    style.capHeight = 18;
    style.outlineWidth = 1.5f;
    style.outline = Rgb(0, 60, 10);
    style.slant = 0.18f;
    return DrawText(out, x0 + 3, y0 + 3, x1 - 3, y1 - 3, "GO!", style);
}

}  // namespace

bool MakeSpeedometerDial(Image& out) {
    DrawDialFace(out);
    for (int kmh = 0; kmh <= 300; kmh += 10) {
        bool major = kmh % 50 == 0;
        DrawTick(out, SpeedTurn(float(kmh)), major ? 39 : 42, 46, major ? 2.0f : 1.0f, Rgb(240, 240, 240));
        if (major && !DrawScaleLabel(out, SpeedTurn(float(kmh)), std::to_string(kmh))) return false;
    }
    return DrawUnitLabel(out, "km/h");
}

bool MakeTachometerDial(Image& out) {
    DrawDialFace(out);
    // Red from 9000: above the automatic gearbox's shift point at 175 on the gauge (8750).
    DrawRedZone(out, RpmTurn(9), RpmTurn(10));
    for (int half = 0; half <= 20; ++half) {
        bool major = half % 2 == 0;
        DrawTick(out, RpmTurn(half / 2.0f), major ? 39 : 42, 46, major ? 2.0f : 1.0f, Rgb(240, 240, 240));
        if (major && !DrawScaleLabel(out, RpmTurn(half / 2.0f), std::to_string(half / 2))) return false;
    }
    return DrawUnitLabel(out, "x1000rpm");
}

bool MakeNeedle(Image& out) {
    out = Image(16, 64);
    // Symmetric about x = 7, pointing up from the pivot (7, 51) to y = 6, with a short tail.
    FillPolygon(out, {7, 6, 8.6f, 14, 8.6f, 50, 7, 60, 5.4f, 50, 5.4f, 14}, Rgb(255, 86, 26));
    FillPolygon(out, {7, 9, 7.5f, 16, 7.5f, 46, 6.5f, 46, 6.5f, 16}, Rgb(255, 190, 120));
    FillCircle(out, 7, 51, 5.5f, Rgb(170, 172, 180));
    FillCircle(out, 7, 51, 4, Rgb(40, 42, 48));
    return true;
}

bool MakeHudSheet(Image& out) {
    out = Image(128, 128);
    for (int gear = 0; gear < 5; ++gear)
        if (!DrawGearCell(out, gear)) return false;
    DrawCountdownSign(out, Rgb(255, 48, 36));
    return DrawGoSign(out);
}
