// The game driven in-process: a temporary run folder holding copies of the generated
// course files and car table, a virtual clock, and ticks with scripted control words.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "course/Course.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "render/Cameras.h"

// A run folder of its own (data/ with the generated courses and car table, an empty
// replay/), made the working directory while the test runs.
class RunFolder {
public:
    RunFolder() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vmq-") + test->test_suite_name() + "-" + test->name() + "-" + std::to_string(getpid());
        // One folder, also for parameterised tests, whose names hold slashes.
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "replay");
        const std::filesystem::path generated = std::filesystem::path(VMQ_RUN_DIR) / "data";
        for (const char* name : {"course1.dat", "course2.dat", "course3.dat", "car.txt"}) {
            if (std::filesystem::exists(generated / name)) std::filesystem::copy_file(generated / name, root / "data" / name);
        }
        saved = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    ~RunFolder() {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;

private:
    std::filesystem::path saved;
};

// The values the start-up loader leaves, as far as the game core uses them.
inline void StartGameValues() {
    gameState = MainMenu;
    menuCursor = 0;
    acceptHeld = 0;
    keyBits = 0;
    padBits = 0;
    resetPlayerCar = resetGhostCar = resetCpuCar = 0;
    raceTick = replayTick = -countdownTicks;
    selectedCar = 0;
    transmission = 0;
    cpuStrength = 0;
    cameras.flyStep = 0;
    cameras.flyPoint = 1;
    cameras.flyTarget = 2;
    bestTimeTrialMs = bestVersusMs = noTimeMs;
    playerCarState = CarState{};
    playerCarState.nextCheckpoint = 2;
}

// Two like cars with their probe points 2 course units ahead and behind, and engine power,
// steering and grip 1.
inline void SetPlainCars() {
    carCount = 2;
    for (CarParams& car : carParams) {
        car = CarParams{};
        car.frontAxle = car.rearAxle = 10;
        car.enginePower = car.steerRate = car.grip = 1;
    }
}

// Loads the car table and course 1 from the run folder, as the start-up loader does.
inline void LoadStartupData() {
    CarModelNames names[carCapacity];
    ASSERT_EQ(ReadCarTable("data/car.txt", names), 1);
    ASSERT_EQ(chdir("data"), 0);
    const int loaded = LoadStartupCourse();
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(loaded, 1);
    currentCourse = 1;
}

// One tick with the given controls held, with the frame clock's 17 ms.
inline void Tick(ControlBits held) {
    keyBits = held;
    padBits = 0;
    AdvanceVirtualClock(17);
    StepGame();
}

inline void Ticks(ControlBits held, int32_t n) {
    for (int32_t i = 0; i < n; ++i) Tick(held);
}

// Releases everything, then holds the control for one tick: a fresh press.
inline void Press(ControlBits control) {
    Tick(0);
    Tick(control);
}
