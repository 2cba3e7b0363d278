// The real game under the offscreen video driver, driven by test scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RunGame.h"
#include "StepUntil.h"

namespace {

// The tail of the driver's closing line once a run has stopped its timers and closed its windows;
// the tests search the error output for it.
const char* const orderlyEnd = "0 timers running, 0 windows open";

// The first copy is looked at every 5 ms, for two minutes at most.
const int32_t pollLimit = 24000;
void PollPause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

TEST(EndToEnd, StartsRunsItsFrameStepsAndClosesInOrder) {
    TempFolder folder;
    // Key and quit lines name the frame step they act on, so quit 25 must show as 25 frame steps
    // in the closing line.
    GameProcess game(folder, "game", "# a short run\nkey 2 down 200\nkey 3 up 200\nquit 25\n");
    EXPECT_EQ(game.Wait(), 0);
    std::string errors = game.Errors();
    EXPECT_NE(errors.find(std::string("test driver: 25 frame steps, ") + orderlyEnd), std::string::npos) << errors;
}

// The run ends at step 3, where Escape goes down, long before the script's quit at 50, so the
// count proves that the key closed the game.
TEST(EndToEnd, MenuOnTheMainMenuClosesTheGameInOrder) {
    TempFolder folder;
    GameProcess game(folder, "game", "key 3 down 1   # Escape\nquit 50\n");
    EXPECT_EQ(game.Wait(), 0);
    std::string errors = game.Errors();
    EXPECT_NE(errors.find(std::string("test driver: 3 frame steps, ") + orderlyEnd), std::string::npos) << errors;
}

TEST(EndToEnd, UnreadableScriptLineEndsTheRunAtOnce) {
    TempFolder folder;
    GameProcess game(folder, "game", "quit 5\nkey 2 sideways 200\n");
    EXPECT_EQ(game.Wait(), 2);
    EXPECT_NE(game.Errors().find("VMQ_TEST_SCRIPT: line 2: cannot read 'key 2 sideways 200'"), std::string::npos)
        << game.Errors();
}

TEST(EndToEnd, SecondCopyShowsTheBoxAndLeavesTheFirstRunning) {
    TempFolder folder;
    GameProcess first(folder, "first", "# runs until it is told to end\n");
    // The wait also ends when the copy has died, so an early crash fails at the next check instead
    // of using up the two minutes.
    ASSERT_TRUE(StepUntil([&] { return !first.Running() || first.HoldsLock(); }, PollPause, pollLimit,
                          "the first copy's lock"));
    ASSERT_TRUE(first.Running()) << first.Errors();

    // Started only once the first copy holds the lock; any earlier, either copy could take it
    // first.
    GameProcess second(folder, "second", "quit 1\n");
    EXPECT_EQ(second.Wait(), 0);
    std::string errors = second.Errors();
    EXPECT_NE(errors.find("MessageBox: Error: This game has already started"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("test driver:"), std::string::npos) << "the second copy never reached its message loop";

    EXPECT_TRUE(first.Running());
    // Until the game has its handler in place the signal would kill it.
    ASSERT_TRUE(StepUntil([&] { return !first.Running() || first.Catches(SIGTERM); }, PollPause, pollLimit,
                          "the first copy's termination handler"));
    first.Terminate();  // a termination signal closes the game like its close box
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_NE(first.Errors().find(orderlyEnd), std::string::npos) << first.Errors();
    EXPECT_EQ(first.Errors().find("MessageBox"), std::string::npos) << first.Errors();
}

}  // namespace
