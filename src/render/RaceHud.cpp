// The race display, drawn in a fixed order over the 3D view.
#include "render/RaceHud.h"

#include <numbers>

#include "course/Course.h"
#include "device/GameTextures.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "render/GlyphNumbers.h"
#include "render/SpriteSheets.h"

namespace {

constexpr int32_t kRaceLaps = 3;
constexpr int32_t kStartSignTicks = 180;  // sign 2 shows for the first 180 ticks of the run

// The needles turn about their pixel (7, 51), counter-clockwise by degrees.
void DrawNeedle(float x, float y, double degrees) {
    const D3DXVECTOR2 pivot(7.0f, 51.0f);
    const float radians = static_cast<float>(degrees * std::numbers::pi / 180);
    DrawSprite(gameTextures[kNeedleTexture], nullptr, nullptr, &pivot, radians, x, y, kWhite);
}

void DrawDials(const CarState& car) {
    DrawWhole(gameTextures[kSpeedometerTexture], 210, 340);
    DrawWhole(gameTextures[kTachometerTexture], 325, 340);
    DrawNeedle(254, 340, 135 - 450 * car.speed);  // speed 0.6 a tick turns it to -135
    DrawNeedle(369, 340, 135 - 1.35 * car.rpm);   // rpm 200 turns it to -135
    DrawHudCell(GearCell(car.gear), 302, 325);
}

// The course map with the player's dot: one map pixel is five course units.
void DrawCourseMap(const CarState& car) {
    if (currentCourse < 1 || currentCourse > 3) return;
    DrawWhole(courseMapTextures[currentCourse], 500, 300);
    const float dotX = 563.0f + static_cast<float>(car.position.x / 5);
    const float dotY = 303.0f - static_cast<float>(car.position.z / 5);
    DrawHudCell(kMapDot, dotX, dotY);
}

void DrawStartSign(int32_t tick) {
    if (tick < 0) {
        DrawHudCell(kStartSign1, 286, 50);
    } else if (tick < kStartSignTicks) {
        DrawHudCell(kStartSign2, 286, 50);
    }
}

void DrawLaps(int32_t lap) {
    DrawGlyph(kLapLabel, 460, 70);
    DrawGlyph(DigitCell(kRaceLaps), 580, 70);
    DrawGlyph(DigitCell(lap), 538, 70);
}

// Place 2 when the computer car finished before the player (compared unsigned), else 1.
void DrawFinishPlace() {
    DrawGlyph(kPlaceSuffix, 320, 170);
    DrawGlyph(DigitCell(cpuFinishMs < finalTimeMs ? 2 : 1), 295, 170);
}

// The laps completed, one time a row from height 120; extraLap 1 lists the lap being driven
// too (after the finish all three). Never more than the three stored lap times.
void DrawLapList(int32_t lap, int32_t extraLap) {
    for (int32_t i = 1; i < lap + extraLap && i <= kRaceLaps; ++i) DrawRaceTime(20, 90 + 30 * i, lapTimes[i - 1]);
}

bool IsReplayState(u32 state) {
    return state == TimeTrialReplay || state == TimeTrialReplayEnd || state == VersusReplay ||
           state == VersusReplayEnd || state == PauseTimeTrialReplay || state == PauseVersusReplay;
}

// The finished and replay-end states list the lap being driven too.
bool ListsEveryLap(u32 state) {
    return state == TimeTrialFinished || state == VersusFinished || state == TimeTrialReplayEnd ||
           state == VersusReplayEnd;
}

bool IsVersusState(u32 state) { return state >= VersusRace; }

}  // namespace

void DrawRaceHud() {
    const CarState& car = playerCarState;
    DrawDials(car);
    DrawCourseMap(car);
    DrawStartSign(IsReplayState(gameState) ? replayTick : raceTick);
    DrawLaps(car.lap);
    DrawRaceTime(20, 80, raceTimeMs);
    DrawRaceTime(20, 50, IsVersusState(gameState) ? bestVersusMs : bestTimeTrialMs);
    if (gameState == VersusFinished) DrawFinishPlace();
    DrawLapList(car.lap, ListsEveryLap(gameState) ? 1 : 0);
}
