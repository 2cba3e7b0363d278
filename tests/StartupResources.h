// Releasing what the start-up loader made, for the tests that run it on the game's device.
#pragma once

#include <gtest/gtest.h>

#include "MakeAnew.h"
#include "app/Shell.h"
#include "app/StartupLoader.h"
#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "device/InputDevices.h"
#include "device/MeshModel.h"
#include "device/SoundBank.h"
#include "render/SegmentMesh.h"

// The models, course meshes, sound bank and input devices (which the game leaves to the end
// of the process), then the rest as the game releases it when it closes: its textures, course
// maps, declarations and device. Checks that nothing the game's own release should free is left.
inline void ReleaseStartupResources() {
    MakeAnew(soundBank);
    MakeAnew(inputDevices);
    for (int i = 0; i < kCarModelSlots; ++i) {
        carLampModels[i].Release();
        carWheelModels[i].Release();
        carBodyModels[i].Release();
    }
    skyModel.Release();
    for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
    ReleaseGameResources();
    for (IDirect3DTexture9* texture : gameTextures) EXPECT_EQ(texture, nullptr);
    for (IDirect3DTexture9* map : courseMapTextures) EXPECT_EQ(map, nullptr);
    EXPECT_EQ(meshVertexDecl, nullptr);
    EXPECT_EQ(particleVertexDecl, nullptr);
    EXPECT_EQ(device, nullptr);
    textureCount = 0;
}
