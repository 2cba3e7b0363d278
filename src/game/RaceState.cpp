/*
 * Holds the car states, ticks, clocks and best times that the car steps share, and turns them into
 * clock readings, pause entry and sound. Live sound follows rpm and speed alone; replay sound also
 * depends on the distance to the camera, which SetReplayEngineSound renews through its reference
 * argument. The functions that set car sounds leave the sound bank alone when sound is
 * unavailable.
 */
#include "game/RaceState.h"

#include <cmath>

#include "device/SoundBank.h"
#include "game/CameraState.h"
#include "game/GameState.h"
#include "game/MenuConventions.h"
#include "game/ShellState.h"
#include "platform/mmsystem.h"

namespace {

// The player car starts in segment 1 on lap 1, like every car after a reset.
constexpr CarState PlayerCarAtStart() {
    CarState car{};
    car.segment = 1;
    car.lap = 1;
    return car;
}

}  // namespace

// Set at compile time, so no start-up code can see the car on lap 0.
constinit CarState playerCarState = PlayerCarAtStart();
CarState ghostCarState;
CarState cpuCarState;

InputLog inputLog;

// Ticks below 0 are the countdown, so both counters begin there even before a reset.
int32_t raceTick = -countdownTicks;
int32_t replayTick = -countdownTicks;
uint32_t raceStartMs;
uint32_t replayStartMs;
uint32_t raceTimeMs;
uint32_t finalTimeMs;
uint32_t lapTimes[3];

uint32_t bestTimeTrialMs = noTimeMs;
uint32_t bestVersusMs = noTimeMs;

GhostRun ghostRun;

namespace {

constexpr uint16_t engineSlot = 0;
constexpr uint16_t groundSlot = 1;
constexpr int32_t silent = -10000;

// Louder the faster the car rolls: -10000 at rest, -909 at speed 0.1, -196 at 0.5.
int32_t RollingVolume(double speed) {
    int32_t volume = static_cast<int32_t>(-10000 / (speed * 100 + 1));
    // Rolling backwards can turn the quotient positive: speed -0.5 gives 204, which is cut to 0,
    // full volume.
    return volume > 0 ? 0 : volume;
}

// A volume in hundredths of a decibel, no lower than silence (the floor is applied before
// the conversion, so a far camera cannot overflow it).
int32_t AtLeastSilent(double volume) { return volume < silent ? silent : static_cast<int32_t>(volume); }

}  // namespace

uint32_t RunClockMs(uint32_t now, uint32_t start) {
    // Unsigned subtraction stays right when the millisecond counter wraps: start 4294967000 and
    // now 704 give 1000.
    const uint32_t elapsed = now - start - pausedMs;
    return elapsed < noTimeMs ? elapsed : noTimeMs;
}

void CheckPauseEntry(uint32_t raceState, uint32_t pauseState) {
    const ControlBits input = MenuInput();
    if (gameState == raceState && PressedOnce(input, ControlMenu)) {
        pausedFrom = gameState;
        pauseStartMs = timeGetTime();
        gameState = pauseState;
        menuCursor = 0;
        acceptHeld = 1;
        PlayMenuSound();
    }
    // On the tick that opens the pause menu the control is still down, so the latch just set
    // survives this call.
    ReleaseAcceptLatch(input, ControlMenu);
}

int32_t EngineVolume(double rpm) { return static_cast<int32_t>(rpm * 5 - 2000); }

int32_t EngineFrequency(double rpm) { return static_cast<int32_t>(rpm * 70 + 5000); }

int32_t ReplayEngineVolume(double rpm, double cameraDistance) {
    return AtLeastSilent(std::trunc(rpm * 5 - 2000 - cameraDistance * 10));
}

int32_t ReplayEngineFrequency(double rpm, double distanceBefore, double cameraDistance) {
    // A pitch shift from the change in distance since the last call: coming 0.5 closer adds 500 to
    // the frequency, moving away lowers it.
    return EngineFrequency(rpm) + static_cast<int32_t>((distanceBefore - cameraDistance) * 1000);
}

void SetLiveEngineSound(const CarState& car) {
    if (!soundAvailable) return;
    soundBank.SetVolume(engineSlot, EngineVolume(car.rpm));
    soundBank.SetFrequency(engineSlot, static_cast<uint32_t>(EngineFrequency(car.rpm)));
}

int32_t LiveGroundVolume(const CarState& car) {
    return PairOnGround(car) ? RollingVolume(car.speed) : silent;
}

void SetReplayEngineSound(const CarState& car, double& cameraDistance) {
    // The argument still holds the previous call's distance, so it is saved before being
    // overwritten. The update comes before the sound test and so happens without sound too.
    const double before = cameraDistance;
    const double dx = 5 * car.position.x - cameras.cameraEyeX;
    const double dz = 5 * car.position.z - cameras.cameraEyeZ;
    cameraDistance = std::sqrt(dx * dx + dz * dz);
    if (!soundAvailable) return;
    soundBank.SetFrequency(engineSlot, static_cast<uint32_t>(ReplayEngineFrequency(car.rpm, before, cameraDistance)));
    soundBank.SetVolume(engineSlot, ReplayEngineVolume(car.rpm, cameraDistance));
}

int32_t ReplayGroundVolume(const CarState& car, double cameraDistance) {
    if (!PairOnGround(car)) return silent;
    // At speed 0.1 and distance 20 this is -909 - 200 = -1109.
    return AtLeastSilent(RollingVolume(car.speed) - std::trunc(cameraDistance * 10));
}

void SetGroundVolume(int32_t volume) {
    if (soundAvailable) soundBank.SetVolume(groundSlot, volume);
}

void SetEngineAtRest() {
    if (!soundAvailable) return;
    // What EngineVolume and EngineFrequency give at the idle rpm of 15: 75 - 2000 and 1050 + 5000.
    // A change to those formulas needs the same change here.
    soundBank.SetVolume(engineSlot, -1925);
    soundBank.SetFrequency(engineSlot, 6050);
}
