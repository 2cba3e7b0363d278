// The frame step: one read of the controls, one tick plus catch-up ticks, one frame.
#include <gtest/gtest.h>

#include <vector>

#include "MakeAnew.h"
#include "app/Shell.h"
#include "device/InputDevices.h"
#include "game/GameState.h"
#include "game/MenuConventions.h"
#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

namespace {

// The tick's input word of every tick of the test, recorded in place of a state's handler.
std::vector<ControlBits> tickInputs;
u32 RecordTick() {
    tickInputs.push_back(MenuInput());
    PressKey(DIK_X, false);  // released during the step: later ticks must not see it
    return 1;
}

class FrameStep : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(inputDevices.Init(nullptr, nullptr), 1);
        keyCodes[0] = DIK_X;  // Accel
        saved = stateHandlers[MainMenu];
        stateHandlers[MainMenu] = {RecordTick, nullptr};
        gameState = MainMenu;
        tickInputs.clear();
        lastFrameTime = 0;
        resetFrameClock = 0;
        UseVirtualClock(1000);
    }
    void TearDown() override {
        stateHandlers[MainMenu] = saved;
        UseRealClock();
        MakeAnew(inputDevices);
        PressKey(DIK_X, false);
    }
    // Runs one frame step elapsedMs after the previous one.
    uint32_t StepAfter(uint32_t elapsedMs) {
        AdvanceVirtualClock(elapsedMs);
        return RunFrameStep();
    }
    StateHandlerPair saved;
};

TEST_F(FrameStep, FirstStepRunsOneTick) {
    AdvanceVirtualClock(5000);
    EXPECT_EQ(RunFrameStep(), 1u);
    EXPECT_EQ(lastFrameTime, 6000u);
}

TEST_F(FrameStep, LateStepsCatchUp) {
    struct Case {
        uint32_t elapsed, ticks;
    } cases[] = {{0, 1}, {17, 1}, {30, 1}, {31, 2}, {46, 2}, {47, 3}, {62, 3}, {63, 4}, {1000, 62}};
    RunFrameStep();
    for (const Case& c : cases) {
        tickInputs.clear();
        EXPECT_EQ(StepAfter(c.elapsed), c.ticks) << c.elapsed << " ms";
        EXPECT_EQ(tickInputs.size(), c.ticks) << "StepGame runs once per tick";
    }
}

TEST_F(FrameStep, ClockWrapAroundIsNoLongStep) {
    UseVirtualClock(0xFFFFFFF8u);
    RunFrameStep();
    EXPECT_EQ(StepAfter(17), 1u);
}

TEST_F(FrameStep, CourseLoadRestartsTheClock) {
    RunFrameStep();
    AdvanceVirtualClock(5000);  // a course load
    resetFrameClock = 1;
    EXPECT_EQ(StepAfter(0), 1u);
    EXPECT_EQ(resetFrameClock, 0u);
    EXPECT_EQ(StepAfter(17), 1u);
}

TEST_F(FrameStep, EveryTickSeesTheSameControls) {
    RunFrameStep();
    tickInputs.clear();
    PressKey(DIK_X, true);
    EXPECT_EQ(StepAfter(1000), 62u);
    ASSERT_EQ(tickInputs.size(), 62u);
    for (ControlBits input : tickInputs) EXPECT_EQ(input, static_cast<ControlBits>(ControlAccel));
    tickInputs.clear();
    StepAfter(17);
    EXPECT_EQ(tickInputs, std::vector<ControlBits>{0}) << "the release shows at the next frame step";
}

TEST_F(FrameStep, EndsTheFrameRequest) {
    frameRequestPending = 1;
    RunFrameStep();
    EXPECT_EQ(frameRequestPending.load(), 0u);
}

}  // namespace
