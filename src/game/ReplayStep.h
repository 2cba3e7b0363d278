// The one tick of both replays, the time trial's and the versus race's: the player car is
// driven again, tick for tick, by the controls recorded in inputLog, with the replay's own
// clock and, from the car step's options, what only a replay shows. A mode's data tells the
// two apart: where the car starts, its states, its own working fields and start clock, the
// options of its car step and the versus race's car contact.
#pragma once

#include <cstdint>

#include "game/CarPhysics.h"
#include "game/GameState.h"

struct ReplayMode {
    double playerStartZ;  // the start place of the live run
    u32 replayState;      // the state of the replay while it runs
    u32 endState;         // its state after the finish
    u32 pauseState;       // the pause menu it opens
    CarWork& work;        // the mode's own working fields
    uint32_t& startMs;    // the mode's own clock at the last countdown tick
    CarStepOptions options;
    // Runs after the ground volume is reckoned from the speed and before it is set, and so
    // before the body pitch; null when the mode has none.
    void (*carContact)(CarState& car);
};

// What the replays change of the drive and what they show: shifting whatever the
// transmission, brake light, front-wheel angle, body roll and dust; the launch limit, the
// engine sound and the lap rule are the mode's.
constexpr CarStepOptions ReplayOptions(uint32_t launchLimit, void (*engineSound)(const CarState& car),
                                       void (*lapComplete)(CarState& car)) {
    return {
        .launchLimit = launchLimit,
        .shiftRule = ShiftAnyTransmission,
        .controlsNeedGround = 1,
        .strengthFactor = 1.0,
        .brakeLight = 1,
        .wheelAngle = 1,
        .bodyRoll = 1,
        .dust = EmitSandParticle,
        .engineSound = engineSound,
        .lapComplete = lapComplete,
    };
}

// One tick of the replay of `mode`; returns 1.
u32 StepReplay(const ReplayMode& mode);
