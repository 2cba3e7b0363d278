// What drawing a frame changes of the game, put back so that a second drawing draws the
// same frame: the cameras, the cars they follow and the particles.
#pragma once

#include "game/RaceState.h"
#include "render/Cameras.h"
#include "render/SandParticles.h"

struct FrameInputs {
    int32_t step, point, target, camPoint, camMode, camAngle;
    double eyeX, eyeY, eyeZ, playerPitch, cpuPitch, ghostPitch;
    CarState player, cpu, ghost;
    SandParticles particles;

    static FrameInputs Now() {
        return {flyStep, flyPoint, flyTarget, replayCamPoint, replayCamMode, replayCamAngle, cameraEyeX, cameraEyeY, cameraEyeZ, playerSmoothedPitch,
                cpuSmoothedPitch, ghostSmoothedPitch, playerCarState, cpuCarState, ghostCarState, sandParticles};
    }
    void PutBack() const {
        flyStep = step;
        flyPoint = point;
        flyTarget = target;
        replayCamPoint = camPoint;
        replayCamMode = camMode;
        replayCamAngle = camAngle;
        cameraEyeX = eyeX;
        cameraEyeY = eyeY;
        cameraEyeZ = eyeZ;
        playerSmoothedPitch = playerPitch;
        cpuSmoothedPitch = cpuPitch;
        ghostSmoothedPitch = ghostPitch;
        playerCarState = player;
        cpuCarState = cpu;
        ghostCarState = ghost;
        sandParticles = particles;
    }
};
