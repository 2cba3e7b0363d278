// The sand particle pool: emitting into the lowest free slot, the life limits, the alphas and
// sizes each frame, sprites sized by their distance from the eye, and dust behind the wheels
// of a replayed car that fades once the car is gone.
#include "render/SandParticles.h"

#include <gtest/gtest.h>

#include <utility>

#include "RenderFixtures.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "game/Controls.h"
#include "game/Selection.h"
#include "render/Cameras.h"

namespace {

SandParticles EnabledPool() {
    SandParticles pool{};
    pool.SetEnabled(1);
    return pool;
}

TEST(SandParticlePool, EmitKeepsTheLifeWithinThirtyFrames) {
    SandParticles pool = EnabledPool();
    pool.Emit(1, 2, 3, 45);
    EXPECT_EQ(pool.life[0], 30);
    EXPECT_EQ(pool.particles[0].x, 1.0f);
    EXPECT_EQ(pool.particles[0].y, 2.0f);
    EXPECT_EQ(pool.particles[0].z, 3.0f);
    EXPECT_EQ(pool.particles[0].size, 4.0f);
    // A life of 0 or below leaves the slot free: the next particle takes it again.
    pool.Emit(5, 5, 5, -3);
    EXPECT_EQ(pool.life[1], 0);
    pool.Emit(6, 6, 6, 0);
    EXPECT_EQ(pool.life[1], 0);
    pool.Emit(7, 7, 7, 12);
    EXPECT_EQ(pool.life[1], 12);
    EXPECT_EQ(pool.particles[1].x, 7.0f);
}

TEST(SandParticlePool, TakesTheLowestFreeSlotAndDropsWhenAllAreLive) {
    SandParticles pool = EnabledPool();
    for (int i = 0; i < sandParticleCapacity; ++i) pool.Emit(static_cast<float>(i), 0, 0, 10);
    pool.Emit(1000, 0, 0, 10);  // dropped
    for (int i = 0; i < sandParticleCapacity; ++i) EXPECT_EQ(pool.particles[i].x, static_cast<float>(i));
    pool.life[117] = 0;
    pool.life[200] = 0;
    pool.Emit(1000, 0, 0, 7);
    EXPECT_EQ(pool.particles[117].x, 1000.0f);
    EXPECT_EQ(pool.life[117], 7);
    EXPECT_EQ(pool.life[200], 0);
}

TEST(SandParticlePool, WhileDisabledNothingIsEmittedNorAged) {
    SandParticles pool = EnabledPool();
    pool.Emit(0, 0, 0, 9);
    pool.SetEnabled(0);
    pool.Emit(0, 0, 0, 9);
    EXPECT_EQ(pool.life[1], 0);
    EXPECT_EQ(pool.Draw(), 0);  // returns before it needs a device
    EXPECT_EQ(pool.life[0], 9);
}

TEST(SandParticlePool, AlphaIsEightTimesTheFramesLeft) {
    EXPECT_EQ(ParticleAlpha(29), 232u);  // a particle of life 30 in its first frame
    EXPECT_EQ(ParticleAlpha(4), 32u);
    EXPECT_EQ(ParticleAlpha(1), 8u);
    EXPECT_EQ(ParticleAlpha(0), 0u);  // its last frame leaves no pixel
}

TEST(SandParticlePool, SpriteSizeShrinksWithDistanceWithinItsLimits) {
    EXPECT_FLOAT_EQ(ParticlePixelSize(4, 10, 255), 20);
    EXPECT_FLOAT_EQ(ParticlePixelSize(6, 10, 255), 30);
    EXPECT_FLOAT_EQ(ParticlePixelSize(4, 500, 255), 1);
    EXPECT_FLOAT_EQ(ParticlePixelSize(4, 0.2f, 1000), 512);
    EXPECT_FLOAT_EQ(ParticlePixelSize(4, 0.2f, 255), 255);  // the device's largest
    EXPECT_FLOAT_EQ(ParticlePixelSize(4, 0, 1000), 512);    // at the eye itself
}

// On the device: a particle at the middle of the screen, with the view and projection the
// identity (a state without a 3D view leaves them as start-up set them) and an opaque white
// particle texture in place of the generated one.
class SandParticleSprites : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        IDirect3DTexture9* white = nullptr;
        ASSERT_GE(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &white, nullptr), 0);
        D3DLOCKED_RECT locked;
        ASSERT_GE(white->LockRect(0, &locked, nullptr, 0), 0);
        *static_cast<uint32_t*>(locked.pBits) = 0xFFFFFFFF;
        white->UnlockRect(0);
        generated = std::exchange(gameTextures[13], white);
        gameState = 21;
        sandParticles = EnabledPool();
        cameras.cameraEyeX = 0;
        cameras.cameraEyeY = 0;
        cameras.cameraEyeZ = 10.5;  // 10 units from the particle at z 0.5
    }
    void TearDown() override {
        if (gameTextures[13] != nullptr) std::exchange(gameTextures[13], generated)->Release();
        sandParticles = SandParticles{};
        RenderTest::TearDown();
    }
    static bool Lit(const Rgb& c) { return c.r > 0; }
    IDirect3DTexture9* generated = nullptr;
};

TEST_F(SandParticleSprites, GrowByTwoUnitsAndFadeEachFrameUntilTheSlotIsFree) {
    sandParticles.Emit(0, 0, 0.5f, 30);
    int lastBrightness = 256;
    for (int frame = 0; frame < 3; ++frame) {
        RenderFrame();
        const BackBufferPicture picture = Frame();
        // Base sizes 4, 6, 8 at 10 units: 20, 30 and 40 pixels across.
        EXPECT_EQ(Count(picture, 0, 240, 640, 241, Lit), 20 + 10 * frame) << "frame " << frame;
        EXPECT_LT(PixelAt(picture, 320, 240).r, lastBrightness);
        lastBrightness = PixelAt(picture, 320, 240).r;
        EXPECT_EQ(sandParticles.life[0], 29 - frame);
    }
    for (int frame = 3; frame < 29; ++frame) RenderFrame();
    EXPECT_GT(Count(Frame(), 0, 240, 640, 241, Lit), 0);  // alpha 8 in its last visible frame
    RenderFrame();  // the thirtieth frame: alpha 0
    EXPECT_EQ(Count(Frame(), 0, 0, 640, 480, Lit), 0);
    EXPECT_EQ(sandParticles.life[0], 0);
    EXPECT_EQ(sandParticles.particles[0].size, 64.0f);
}

TEST_F(SandParticleSprites, AParticleAtTheEyeIsDrawnAtTheLargestSize) {
    cameras.cameraEyeZ = 0.5;
    sandParticles.Emit(0, 0, 0.5f, 30);
    RenderFrame();
    const float largest = std::min(512.0f, deviceCaps.MaxPointSize);
    EXPECT_NEAR(Count(Frame(), 0, 240, 640, 241, Lit), largest, 1);
}

// A replay of a car driving off the start under throttle on course 1, seen from behind.
class ReplayDust : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        for (int32_t t = 0; t < 400; ++t) inputLog[t] = ControlAccel;
        raceTick = 399;
        selectedCar = 0;
        transmission = 0;
        ghostEnabled = 0;
        gameState = TimeTrialReplay;
        replayReturnState = ReplayList;
        resetPlayerCar = resetGhostCar = 1;
        cameras.replayCamPoint = 5;  // orbiting behind the car for its first nine segments
        cameras.replayCamMode = 1;
        cameras.replayCamAngle = 4;
        sandParticles = EnabledPool();
    }
    void TearDown() override {
        sandParticles = SandParticles{};
        RenderTest::TearDown();
    }
    static void FrameStep() {
        keyBits = padBits = 0;
        StepGame();
        RenderFrame();
    }
    static int LiveParticles() {
        int live = 0;
        for (int32_t life : sandParticles.life) live += life > 0 ? 1 : 0;
        return live;
    }
};

TEST_F(ReplayDust, DustAppearsBehindTheWheelsOnTheGroundAndFadesOnceTheCarIsGone) {
    for (int i = 0; i < 180; ++i) StepGame();  // the countdown: the car stands still
    for (int i = 0; i < 150; ++i) FrameStep();
    ASSERT_EQ(gameState, TimeTrialReplay);
    ASSERT_GT(LiveParticles(), 20);
    // Every live particle lies behind the car's front wheels and near the ground.
    for (int i = 0; i < sandParticleCapacity; ++i) {
        if (sandParticles.life[i] == 0) continue;
        EXPECT_LT(sandParticles.particles[i].x, 5 * playerCarState.position.x + carParams[0].frontWheelDist + 0.01);
        EXPECT_LT(std::abs(sandParticles.particles[i].y - playerCarState.position.y), 1.5);
    }
    // The dust shows: the same frame without the particles differs.
    const SandParticles pool = sandParticles;
    const double pitch = cameras.playerSmoothedPitch;
    RenderFrame();
    const BackBufferPicture withDust = Frame();
    sandParticles.SetEnabled(0);
    cameras.playerSmoothedPitch = pitch;
    RenderFrame();
    const BackBufferPicture withoutDust = Frame();
    int differing = 0;
    for (size_t i = 0; i < withDust.rgb.size(); ++i) differing += withDust.rgb[i] != withoutDust.rgb[i] ? 1 : 0;
    EXPECT_GT(differing, 300);

    // Back in the menus nothing emits: within 30 frames every particle has faded out.
    sandParticles = pool;
    gameState = ReplayList;
    int live = LiveParticles();
    for (int frame = 0; frame < 30; ++frame) {
        RenderFrame();
        EXPECT_LE(LiveParticles(), live);
        live = LiveParticles();
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
