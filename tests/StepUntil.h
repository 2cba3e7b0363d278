// Waiting for the game to get somewhere, with an upper bound: a game that never gets there
// fails the test with the name of what it waited for, instead of running for ever.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Takes steps until reached() holds, at most limit of them. Use it as
// ASSERT_TRUE(StepUntil(...)) so that a test whose game never gets there stops.
template <typename Reached, typename Step>
::testing::AssertionResult StepUntil(Reached reached, Step step, int32_t limit, const std::string& awaited) {
    for (int32_t n = 0;; ++n) {
        if (reached()) return ::testing::AssertionSuccess();
        if (n == limit) break;
        step();
    }
    return ::testing::AssertionFailure() << awaited << " was not reached within " << limit << " steps";
}
