// The state machine's dispatch: which handlers each state runs, in which order.
#include <gtest/gtest.h>

#include <string>

#include "game/GameState.h"
#include "game/StateHandlers.h"

namespace {

// Checks the table that gives each game state its one or two step handlers, then how StepGame uses
// that table. The first test looks up stateHandlers by state number, so the order of the expected
// rows does not matter. The fixture tests swap the VersusRace pair for recorders that append to
// one shared string, which then shows what ran, in what order and in which state.
struct DispatchCase {
    u32 state;
    StateHandler first;
    StateHandler second;
};

const DispatchCase dispatchCases[] = {
    {TimeTrialRace, StepTimeTrialRace, StepGhostCar},
    {TimeTrialFinished, StepTimeTrialRace, StepGhostCar},
    {TimeTrialReplay, StepTimeTrialReplay, StepGhostCar},
    {TimeTrialReplayEnd, StepTimeTrialReplay, StepGhostCar},
    {TimeTrialCarSelect, StepTimeTrialCarSelect, nullptr},
    {MainMenu, StepMainMenu, nullptr},
    {TimeTrialSavePrompt, StepTimeTrialSavePrompt, nullptr},
    {ReplayList, StepReplayList, nullptr},
    {PauseTimeTrial, StepPauseMenu, nullptr},
    {PauseTimeTrialReplay, StepPauseMenu, nullptr},
    {Settings, StepSettings, nullptr},
    {VersusCarSelect, StepVersusCarSelect, nullptr},
    {VersusRace, StepVersusRace, StepCpuCar},
    {VersusFinished, StepVersusRace, StepCpuCar},
    {PauseVersus, StepPauseMenu, nullptr},
    {VersusReplay, StepVersusReplay, StepCpuCar},
    {VersusReplayEnd, StepVersusReplay, StepCpuCar},
    {VersusSavePrompt, StepVersusSavePrompt, nullptr},
    {TimeTrialCourseSelect, StepTimeTrialCourseSelect, nullptr},
    {VersusCourseSelect, StepVersusCourseSelect, nullptr},
    {PauseVersusReplay, StepPauseMenu, nullptr},
};

TEST(StateDispatch, EachStateRunsItsHandlers) {
    // Equal sizes make a state added to only one of the two tables fail here.
    ASSERT_EQ(std::size(dispatchCases), std::size(stateHandlers));
    for (const DispatchCase& c : dispatchCases) {
        EXPECT_EQ(stateHandlers[c.state].first, c.first) << "state " << c.state;
        EXPECT_EQ(stateHandlers[c.state].second, c.second) << "state " << c.state;
    }
}

// Recording handlers put in place of a state's own for one test.
std::string calls;
u32 firstResult;
u32 RecordFirst() {
    calls += "first;";
    // PauseVersus has no second handler of its own, so RecordSecond can run after this only if
    // StepGame keeps to the pair of the state the tick began in.
    gameState = PauseVersus;  // a car step that opens the pause menu
    return firstResult;
}
u32 RecordSecond() {
    calls += "second in " + std::to_string(gameState) + ";";
    return 1;
}

class StepGameTest : public testing::Test {
protected:
    void SetUp() override {
        saved = stateHandlers[VersusRace];
        stateHandlers[VersusRace] = {RecordFirst, RecordSecond};
        calls.clear();
        gameState = VersusRace;
    }
    // The table is global, so the real pair has to go back before another test reads it.
    void TearDown() override { stateHandlers[VersusRace] = saved; }
    StateHandlerPair saved;
};

TEST_F(StepGameTest, SecondHandlerRunsInTheSameTickAndSeesTheNewState) {
    firstResult = 1;
    EXPECT_EQ(StepGame(), 1u);
    EXPECT_EQ(calls, "first;second in 14;");
}

TEST_F(StepGameTest, SecondHandlerWaitsForASuccessfulFirst) {
    // A first handler's 0 ends the tick and becomes StepGame's own result.
    firstResult = 0;
    EXPECT_EQ(StepGame(), 0u);
    EXPECT_EQ(calls, "first;");
}

TEST_F(StepGameTest, StatesAbove20DoNothing) {
    gameState = 21;
    EXPECT_EQ(StepGame(), 1u);
    // The largest u32 would be -1 in a signed comparison and pass an upper bound check.
    gameState = 0xFFFFFFFFu;
    EXPECT_EQ(StepGame(), 1u);
    EXPECT_EQ(calls, "");
}

}  // namespace
