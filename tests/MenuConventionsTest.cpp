// The menu conventions: latched steps, the cursor, the accept latch, the input word.
#include <gtest/gtest.h>

#include "game/MenuConventions.h"

namespace {

// The caller owns the latch and passes it in on each call; a call with the control released clears
// it, which is what allows the next step.
TEST(LatchedStep, StepsOncePerPress) {
    u32 latch = 0;
    int32_t value = StepUp(true, 0, 3, latch);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(StepUp(true, value, 3, latch), 1) << "held on: no second step";
    value = StepUp(false, value, 3, latch);
    EXPECT_EQ(latch, 0u);
    EXPECT_EQ(StepUp(true, value, 3, latch), 2) << "pressed again";
}

TEST(LatchedStep, AtItsEndTheLatchStaysFree) {
    u32 latch = 0;
    EXPECT_EQ(StepDown(true, 0, 0, latch), 0);
    EXPECT_EQ(latch, 0u);
    EXPECT_EQ(StepUp(true, 3, 3, latch), 3);
    EXPECT_EQ(latch, 0u);
    // The bottom is 1 here, so a value of 1 must not go down to 0.
    EXPECT_EQ(StepDown(true, 1, 1, latch), 1) << "a bottom other than 0";
}

TEST(LatchedStep, HeldOnTheEndActsAsSoonAsTheValueCanMove) {
    // Left held on car 0, then Right pressed: the car goes to 1, and next tick back to 0.
    u32 left = 0, right = 0;
    // Down at the bottom takes no step and leaves its latch at 0, so the held control can still
    // act later.
    int32_t car = StepDown(true, 0, 0, left);
    car = StepUp(true, car, 4, right);
    EXPECT_EQ(car, 1);
    // The value is now 1 and the left latch is still free, so the held control steps it to 0.
    car = StepDown(true, car, 0, left);
    car = StepUp(false, car, 4, right);
    EXPECT_EQ(car, 0);
}

// Each case starts at 1 of 0 to 3. Two controls of the same direction move one step, giving 2 and
// not 3, and Left with Right leaves the cursor alone.
TEST(Cursor, ForwardAndBackControlsCountAsOne) {
    struct Case {
        ControlBits input;
        int32_t expected;
    } cases[] = {
        {ControlShiftUp, 2}, {ControlDown, 2}, {ControlShiftDown, 0}, {ControlUp, 0},
        {ControlDown | ControlShiftUp, 2}, {ControlLeft | ControlRight, 1},
    };
    for (const Case& c : cases) {
        // Fresh latches for every case, or a direction used by one case would be blocked in the
        // next.
        CursorLatches latches{};
        EXPECT_EQ(StepCursor(c.input, 1, 3, latches), c.expected) << "input " << c.input;
    }
}

TEST(Cursor, BothDirectionsHeldTakeBothSteps) {
    CursorLatches latches{};
    // The cursor goes 1, 2, 1, so the unchanged value alone would not prove a step; the two
    // latches do.
    EXPECT_EQ(StepCursor(ControlDown | ControlUp, 1, 3, latches), 1);
    EXPECT_EQ(latches.forward, 1u);
    EXPECT_EQ(latches.back, 1u);
}

TEST(Cursor, ReleasingOneControlOfAPairKeepsTheLatch) {
    CursorLatches latches{};
    int32_t cursor = StepCursor(ControlDown | ControlShiftUp, 0, 3, latches);
    // Down is released while ShiftUp stays held. The pair shares one latch, so the cursor remains
    // at 1 until both are up.
    cursor = StepCursor(ControlShiftUp, cursor, 3, latches);
    EXPECT_EQ(cursor, 1);
    cursor = StepCursor(0, cursor, 3, latches);
    EXPECT_EQ(StepCursor(ControlShiftUp, cursor, 3, latches), 2);
}

// These functions work on the global acceptHeld, which the test sets by hand before each stage.
// The second argument is the set of controls that count.
TEST(AcceptLatch, ActsOnceUntilReleased) {
    acceptHeld = 0;
    EXPECT_TRUE(PressedOnce(ControlAccel, ControlAccel));
    acceptHeld = 1;
    EXPECT_FALSE(PressedOnce(ControlAccel, ControlAccel));
    ReleaseAcceptLatch(ControlAccel, ControlAccel | ControlBrake);
    EXPECT_EQ(acceptHeld, 1u) << "still held";
    ReleaseAcceptLatch(ControlBrake, ControlAccel | ControlBrake);
    EXPECT_EQ(acceptHeld, 1u) << "another control of the set is held";
    // Left and Menu are outside the set, so holding them counts as released and the latch clears.
    ReleaseAcceptLatch(ControlLeft | ControlMenu, ControlAccel | ControlBrake);
    EXPECT_EQ(acceptHeld, 0u);
    // The latch is free at this point, so the refusal comes from Brake not being among the
    // controls asked for.
    EXPECT_FALSE(PressedOnce(ControlBrake, ControlAccel));
}

TEST(MenuInput, IsKeyboardAndControllerTogether) {
    keyBits = ControlAccel;
    // Bit 512 has no name here and must still pass through the combined word unchanged.
    padBits = ControlDown | 512;
    EXPECT_EQ(MenuInput(), ControlAccel | ControlDown | 512u);
    // Both words are global, so they are cleared for the tests that follow.
    keyBits = padBits = 0;
}

}  // namespace
