// What drawing a frame changes of the game, put back so that a second drawing draws the
// same frame: the cameras, the cars they follow and the particles.
#pragma once

#include "game/CameraState.h"
#include "game/RaceState.h"
#include "render/SandParticles.h"

struct FrameInputs {
    CameraState camera;
    CarState player, cpu, ghost;
    SandParticles particles;

    static FrameInputs Now() { return {cameras, playerCarState, cpuCarState, ghostCarState, sandParticles}; }
    void PutBack() const {
        cameras = camera;
        playerCarState = player;
        cpuCarState = cpu;
        ghostCarState = ghost;
        sandParticles = particles;
    }
};
