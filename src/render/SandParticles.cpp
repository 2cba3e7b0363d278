/*
 * Keeps a pool of fading point sprites in which a slot's life count alone tells whether it is
 * taken. Emit fills the first slot whose count is 0; Draw lowers the counts, draws what is still
 * alive and enlarges it for the next frame. Both return at once while enabled is 0, so particles
 * then keep their age.
 */
#include "render/SandParticles.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "device/VertexDeclarations.h"
#include "render/Cameras.h"

namespace {

float DistanceFromEye(const SandParticle& p) {
    const double dx = p.x - cameras.cameraEyeX, dy = p.y - cameras.cameraEyeY, dz = p.z - cameras.cameraEyeZ;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

void SandParticles::SetEnabled(int on) { enabled = static_cast<uint32_t>(on); }

void SandParticles::Emit(float x, float y, float z, int frames) {
    if (enabled == 0) return;
    frames = std::clamp(frames, 0, sandParticleLongestLife);
    for (int32_t i = 0; i < sandParticleCapacity; ++i) {
        if (life[i] != 0) continue;
        particles[i] = {x, y, z, 4.0f};
        life[i] = frames;
        return;
    }
}

uint32_t ParticleAlpha(int32_t life) { return static_cast<uint32_t>(8 * life) & 255; }

float ParticlePixelSize(float size, float distance, float largestPointSize) {
    // Size 4 at distance 20 gives 10 pixels.
    float s = size / distance * 50.0f;
    if (s < 1.0f) s = 1.0f;
    const float largest = std::min(512.0f, largestPointSize);
    if (s > largest) s = largest;
    return s;
}

int SandParticles::Draw() {
    if (enabled == 0) return 0;
    device->SetVertexDeclaration(particleVertexDecl);
    device->SetTexture(0, gameTextures[kParticleTexture]);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    for (int32_t i = 0; i < sandParticleCapacity; ++i) {
        // Counting down before drawing gives a life of 30 exactly 30 draws, with alpha falling
        // from 232 to 0. A free slot drops to -1 and must go back to 0, or Emit would not find it.
        life[i] = life[i] - 1;
        if (life[i] < 0) {
            life[i] = 0;
            continue;
        }
        SandParticle& p = particles[i];
        const ParticleVertex vertex = {p.x, p.y, p.z, (ParticleAlpha(life[i]) << 24) | 0x00FFFFFF};
        const float s = ParticlePixelSize(p.size, DistanceFromEye(p), deviceCaps.MaxPointSize);
        // Render states take a DWORD, so the float's bits are passed unchanged.
        device->SetRenderState(D3DRS_POINTSIZE, std::bit_cast<DWORD>(s));
        device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &vertex, sizeof vertex);
        p.size = p.size + 2.0f;
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    return 1;
}
