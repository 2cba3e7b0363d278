// The sand particles thrown up by wheels off the road.
#pragma once

class SandParticles {
public:
    void SetEnabled(int on);
    void Emit(float x, float y, float z, int frames);
    int Draw();

    int enabled = 0;
};

extern SandParticles sandParticles;
