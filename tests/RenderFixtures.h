// The game as the start-up loader leaves it, on its own window and device, loaded from the
// generated data folder: for tests that render whole frames and look at what a player sees.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "GameWindowDevice.h"
#include "RecordingDevice.h"
#include "StartupResources.h"
#include "TempFolder.h"
#include "app/Settings.h"
#include "app/StartupLoader.h"
#include "device/MeshModel.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "platform/TestHooks.h"
#include "render/Renderer.h"
#include "render/SegmentMesh.h"

inline Rgb PixelAt(const BackBufferPicture& picture, int x, int y) {
    const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Pixels inside the rectangle [x0, x1) x [y0, y1) that pass the test.
template <class Test>
int Count(const BackBufferPicture& picture, int x0, int y0, int x1, int y1, Test test) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += test(PixelAt(picture, x, y)) ? 1 : 0;
    return count;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The generated files, each linked into a data folder of the test's own, so that a
        // test can put a course file of its own in place of one of them.
        const std::filesystem::path data = std::filesystem::path(folder.path) / "data";
        std::filesystem::create_directory(data);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VMQ_RUN_DIR) / "data"))
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
        std::filesystem::create_directory(std::filesystem::path(folder.path) / "replay");
        std::filesystem::create_directory(std::filesystem::path(folder.path) / "bgm");
        startDirectory = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        OpenGameWindowDevice();
        if (HasFatalFailure()) return;
        soundAvailable = 0;
        ASSERT_EQ(InitGame(), 1);
        boxes.clear();
    }

    void TearDown() override {
        ClearD3dFaults();
        ReleaseStartupResources();
        CloseGameWindowDevice();
        SetMessageBoxObserver({});
        std::filesystem::current_path(startDirectory);
    }

    // Writes a data file of the test's own in place of the generated one.
    void WriteData(const std::string& name, const std::string& content) {
        std::filesystem::remove(std::filesystem::path(folder.path) / "data" / name);
        folder.Write("data/" + name, content);
    }

    // The last presented frame.
    BackBufferPicture Frame() {
        BackBufferPicture picture;
        EXPECT_TRUE(ReadBackBuffer(picture));
        return picture;
    }
    TempFolder folder;
    std::filesystem::path startDirectory;
    std::vector<std::string> boxes;
};

// With a recording device in place of the game's, installed once start-up has made the
// textures, models and sprite with the real one.
class RecordingRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        real = device;
        recorder = new RecordingDevice(real);
        device = recorder;
    }
    void TearDown() override {
        if (real != nullptr) device = real;
        delete recorder;
        RenderTest::TearDown();
    }
    IDirect3DDevice9* real = nullptr;
    RecordingDevice* recorder = nullptr;
};

// The sky: blue, its white clouds and its bluish distant hills.
inline bool SkyBlue(const Rgb& c) { return c.b > 150 && c.b >= c.r && c.b >= c.g; }
inline bool Black(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; }
