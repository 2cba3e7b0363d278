// The race display of every race, replay and pause state, call by call: dials and needles,
// gear, course map and dot, start sign, laps, race clock, best time, finishing place and lap
// list.
#include <functional>

#include "SpriteRecorder.h"
#include "course/Course.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"

namespace {

constexpr double kPi = 3.141592653589793;

// What a case shows, with the values of the race below unless the case changes them.
struct HudShown {
    // These calls come first in the expected list, ahead of the dials.
    std::vector<SpriteCall> before;  // the pause menu of the pause states
    // Both needles swing from 135 degrees at zero to -135 at the top. Speed takes 450 degrees per
    // unit, so 0.3 gives 135 - 135 = 0; the engine takes 1.35 degrees per rpm, so 15 gives 135 -
    // 20.25 = 114.75.
    double speedNeedleDegrees = 135;    // speed 0
    double engineNeedleDegrees = 114.75;  // rpm 15
    // The cells are 32 pixels square and run down a column before the next one starts: gear 2 has
    // its top at 64, and gear 4 begins the second column.
    RECT gearCell = {0, 0, 32, 32};     // gear 0
    // The dot lies at 563 + x / 5 and 303 - z / 5: 12.5 gives 565.5 and 7.5 gives 301.5. A growing
    // z moves it up the screen.
    float dotX = 565.5f, dotY = 301.5f;  // x 12.5, z 7.5
    // Negative ticks show the first sign and ticks 0 to 179 the second.
    std::optional<RECT> startSign;      // none from tick 180 on
    int lapDigit = 1;
    const char* best = "99:59:99";      // no best time trial
    int place = 0;                      // none
    std::vector<std::string> lapList;
};

// Lap times 20120, 21340 and 19990 ms; the versus best 83450 ms.
const char* const kLapShown[] = {"00:20:12", "00:21:34", "00:19:99"};
// 83450 ms is 1 minute, 23 seconds and 450 ms; the display keeps hundredths and cuts the last
// digit.
const char* const kVersusBest = "01:23:45";

// Puts every value the cases change back to a common start, so that no case depends on the one
// before it.
void SetRace() {
    playerCarState = CarState{};
    playerCarState.speed = 0;
    playerCarState.rpm = 15;
    playerCarState.gear = 0;
    playerCarState.lap = 1;
    playerCarState.position = {12.5, 0, 7.5};
    currentCourse = 2;
    // The two ticks differ but both lie past 179, so neither calls for a start sign. A case that
    // moves only one of them shows which one the state follows.
    raceTick = 200;
    replayTick = 250;
    // Shown as 01:01:23: the last digit of 61234 is cut, not rounded.
    raceTimeMs = 61234;
    bestTimeTrialMs = noTimeMs;
    bestVersusMs = 83450;
    lapTimes[0] = 20120;
    lapTimes[1] = 21340;
    lapTimes[2] = 19990;
    finalTimeMs = 62000;
    cpuFinishMs = noTimeMs;
    menuCursor = 0;
}

// The needle turns about the point (7, 51) of its own texture; the rotation is in radians, while
// the cases give degrees.
SpriteCall NeedleCall(float x, float y, double degrees) {
    SpriteCall call = WholeCall(GameTexture(10), x, y);
    call.centre = D3DXVECTOR2(7, 51);
    call.rotation = static_cast<float>(degrees * kPi / 180);
    return call;
}

// Builds the full list of calls in drawing order, so a call that is missing, extra or out of place
// makes a case fail. Optional parts add their calls at their own place in the sequence: the start
// sign after the map dot, the finishing place after the best time.
std::vector<SpriteCall> Expected(const HudShown& shown) {
    std::vector<SpriteCall> calls = shown.before;
    Append(calls, {WholeCall(GameTexture(9), 210, 340), WholeCall(GameTexture(8), 325, 340),
                   NeedleCall(254, 340, shown.speedNeedleDegrees), NeedleCall(369, 340, shown.engineNeedleDegrees),
                   CellCall(GameTexture(11), shown.gearCell, 302, 325), WholeCall(MapTexture(2), 500, 300),
                   CellCall(GameTexture(11), {112, 16, 115, 19}, shown.dotX, shown.dotY)});
    if (shown.startSign) calls.push_back(CellCall(GameTexture(11), *shown.startSign, 286, 50));
    Append(calls, {GlyphCall({0, 25, 125, 50}, 460, 70), DigitCall(3, 580, 70), DigitCall(shown.lapDigit, 538, 70)});
    Append(calls, TimeCalls(20, 80, "01:01:23"));
    Append(calls, TimeCalls(20, 50, shown.best));
    if (shown.place != 0) Append(calls, {GlyphCall({150, 25, 175, 50}, 320, 170), DigitCall(shown.place, 295, 170)});
    // The lap rows stand 30 pixels apart, at 120, 150 and 180.
    for (size_t i = 0; i < shown.lapList.size(); ++i) Append(calls, TimeCalls(20, 120 + 30 * i, shown.lapList[i]));
    return calls;
}

// The pause menu with the cursor on resume.
std::vector<SpriteCall> PauseMenu() {
    return {GlyphCall({0, 175, 50, 200}, 295, 210), GlyphCall({50, 175, 175, 200}, 258, 240, kDimmed),
            GlyphCall({175, 175, 250, 200}, 283, 270, kDimmed)};
}

const RECT kSign1 = {64, 0, 128, 32}, kSign2 = {64, 32, 128, 64};
const std::vector<std::string> kTwoLaps = {kLapShown[0], kLapShown[1]};
const std::vector<std::string> kThreeLaps = {kLapShown[0], kLapShown[1], kLapShown[2]};

// arrange changes the race after SetRace, and shows makes the matching changes to the default
// HudShown. A case that alters a visible value therefore needs both.
struct HudCase {
    const char* name;
    u32 state;
    std::function<void()> arrange;
    std::function<void(HudShown&)> shows;
};

// During a race, a replay or a pause the list holds only completed laps, one fewer than the
// current lap: lap 3 lists two. The finished and replay-end states list all three.
const HudCase kCases[] = {
    {"RaceAtRestOnLap1", TimeTrialRace, [] {}, [](HudShown&) {}},
    {"SignOneAtTickMinus1", TimeTrialRace, [] { raceTick = -1; }, [](HudShown& s) { s.startSign = kSign1; }},
    {"SignTwoAtTick0", TimeTrialRace, [] { raceTick = 0; }, [](HudShown& s) { s.startSign = kSign2; }},
    {"SignTwoAtTick179", VersusRace, [] { raceTick = 179; },
     [](HudShown& s) {
         // Tick 179 is the last with a sign; the next case shows none at 180.
         s.startSign = kSign2;
         s.best = kVersusBest;
     }},
    {"NoSignAtTick180", TimeTrialRace, [] { raceTick = 180; }, [](HudShown&) {}},
    {"ReplaySignFollowsTheReplayTick", TimeTrialReplay, [] { replayTick = -1; },
     [](HudShown& s) { s.startSign = kSign1; }},
    {"ReplayIgnoresTheRaceTick", VersusReplay, [] { raceTick = -1; }, [](HudShown& s) { s.best = kVersusBest; }},
    {"FullSpeedAndTopRpm", TimeTrialRace,
     [] {
         playerCarState.speed = 0.6;
         playerCarState.rpm = 200;
     },
     [](HudShown& s) {
         s.speedNeedleDegrees = -135;
         s.engineNeedleDegrees = -135;
     }},
    {"HalfSpeedStandsUp", TimeTrialRace,
     [] {
         playerCarState.speed = 0.3;
         playerCarState.rpm = 100;
     },
     [](HudShown& s) {
         s.speedNeedleDegrees = 0;
         s.engineNeedleDegrees = 0;
     }},
    {"FifthGearTopsTheSecondColumn", TimeTrialRace, [] { playerCarState.gear = 4; },
     [](HudShown& s) { s.gearCell = {32, 0, 64, 32}; }},
    {"ThirdGear", TimeTrialRace, [] { playerCarState.gear = 2; }, [](HudShown& s) { s.gearCell = {0, 64, 32, 96}; }},
    {"DotFollowsTheCar", TimeTrialRace, [] { playerCarState.position = {-100, 0, 50}; },
     [](HudShown& s) {
         s.dotX = 543;
         s.dotY = 293;
     }},
    {"DotInFloats", TimeTrialRace, [] { playerCarState.position = {-12.3, 0, 31.7}; },
     [](HudShown& s) {
         // The quotient is rounded to float before the sum, which may differ in the last bit from
         // rounding the finished sum. Here -12.3 / 5 is -2.46, which puts the dot near 560.54.
         s.dotX = 563.0f + static_cast<float>(-12.3 / 5);
         s.dotY = 303.0f - static_cast<float>(31.7 / 5);
     }},
    {"RaceOnLap3ListsTwoLaps", TimeTrialRace, [] { playerCarState.lap = 3; },
     [](HudShown& s) {
         s.lapDigit = 3;
         s.lapList = kTwoLaps;
     }},
    {"FinishedListsAllThree", TimeTrialFinished, [] { playerCarState.lap = 3; },
     [](HudShown& s) {
         s.lapDigit = 3;
         s.lapList = kThreeLaps;
     }},
    {"PauseOnLap3ListsTwoLaps", PauseTimeTrial,
     [] {
         playerCarState.lap = 3;
         // The two ticks would give different signs: 100 the second, -20 the first. The second one
         // appears, so this pause follows the race tick.
         raceTick = 100;
         replayTick = -20;
     },
     [](HudShown& s) {
         s.before = PauseMenu();
         s.startSign = kSign2;
         s.lapDigit = 3;
         s.lapList = kTwoLaps;
     }},
    {"VersusPauseShowsNoPlace", PauseVersus, [] { playerCarState.lap = 3; },
     [](HudShown& s) {
         s.before = PauseMenu();
         s.best = kVersusBest;
         s.lapDigit = 3;
         s.lapList = kTwoLaps;
     }},
    {"ReplayPauseFollowsTheReplayTick", PauseTimeTrialReplay, [] { replayTick = 0; },
     [](HudShown& s) {
         s.before = PauseMenu();
         s.startSign = kSign2;
     }},
    {"VersusReplayPause", PauseVersusReplay,
     [] {
         playerCarState.lap = 2;
         // The race tick is still 200, which would show no sign, so the first sign can come only
         // from the replay tick.
         replayTick = -180;
     },
     [](HudShown& s) {
         s.before = PauseMenu();
         s.startSign = kSign1;
         s.best = kVersusBest;
         s.lapDigit = 2;
         s.lapList = {kLapShown[0]};
     }},
    {"ReplayOnLap2ListsOne", TimeTrialReplay, [] { playerCarState.lap = 2; },
     [](HudShown& s) {
         s.lapDigit = 2;
         s.lapList = {kLapShown[0]};
     }},
    {"ReplayEndListsAllThree", TimeTrialReplayEnd, [] { playerCarState.lap = 3; },
     [](HudShown& s) {
         s.lapDigit = 3;
         s.lapList = kThreeLaps;
     }},
    {"VersusReplayEndListsAllThreeWithoutPlace", VersusReplayEnd,
     [] {
         playerCarState.lap = 3;
         // A computer time of 1000 ms would put the player second at the finish, yet the replay's
         // end must draw no place.
         cpuFinishMs = 1000;
     },
     [](HudShown& s) {
         s.best = kVersusBest;
         s.lapDigit = 3;
         s.lapList = kThreeLaps;
     }},
    {"VersusRaceShowsNoPlace", VersusRace, [] { cpuFinishMs = 1000; }, [](HudShown& s) { s.best = kVersusBest; }},
};

}  // namespace

using RaceHud = SpritePassTest;

TEST_F(RaceHud, EachStateDrawsItsVariantInOrder) {
    for (const HudCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The order matters: the reset comes first, then the case's changes, and only then the
        // drawing that reads them.
        SetRace();
        c.arrange();
        DrawPassIn(c.state);
        HudShown shown;
        c.shows(shown);
        ExpectCalls(Expected(shown));
    }
}

TEST_F(RaceHud, VersusFinishPlacesThePlayerSecondOnlyBehindAFasterComputer) {
    struct Case {
        uint32_t cpuFinishMs;
        // Only a strictly smaller computer time puts the player second. At 62000 the tie goes to
        // the player, 61999 gives place 2, and 0 counts as a real time, unlike noTimeMs.
        int place;
    } cases[] = {{noTimeMs, 1}, {62000, 1}, {61999, 2}, {0, 2}};  // the player finished in 62000 ms
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpuFinishMs);
        SetRace();
        playerCarState.lap = 3;
        cpuFinishMs = c.cpuFinishMs;
        DrawPassIn(VersusFinished);
        HudShown shown;
        shown.best = kVersusBest;
        shown.lapDigit = 3;
        shown.place = c.place;
        shown.lapList = kThreeLaps;
        ExpectCalls(Expected(shown));
    }
}

TEST_F(RaceHud, MissingTexturesAreSkipped) {
    SetRace();
    gameTextures[10] = nullptr;  // the needle
    courseMapTextures[2] = nullptr;
    DrawPassIn(TimeTrialRace);
    HudShown shown;
    std::vector<SpriteCall> expected = Expected(shown);
    // Three calls drop out, the two needles and the map. The rest must keep their order and
    // positions, including the dot, which is drawn even without the map beneath it.
    std::erase_if(expected, [](const SpriteCall& call) {
        return call.texture == GameTexture(10) || call.texture == MapTexture(2);
    });
    ExpectCalls(expected);
}
