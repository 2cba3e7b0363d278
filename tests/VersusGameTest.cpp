/*
 * Plays whole versus races through the game's menus and checks that their replays put both cars
 * where the live race had them. StartVersusRace walks the menus into a countdown, DriveLiveRace
 * drives the race and fills live through Record, and RunReplay gathers the same samples for the
 * Expect helpers to compare. Samples are indexed by race tick in live and by replay tick in the
 * replay, so index t is the same moment of the drive in both. The game's state is global, so each
 * step relies on the screen and cursor the step before it left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameFixtures.h"
#include "ScriptedDriver.h"
#include "StepUntil.h"
#include "game/CpuCar.h"
#include "storage/SavedFiles.h"

namespace {

// The tests' scripted driver for the player car; the heading's last change stands for the
// yaw rate.
double scriptedLastHeading = 0;

// The yaw rate is the heading change since the previous call, so it is a rate per tick only while
// this is called once in every tick.
ControlBits ScriptedPlayer() {
    const double yawRate = scripted::WrapDegrees(playerCarState.heading - scriptedLastHeading);
    scriptedLastHeading = playerCarState.heading;
    return scripted::DriverInput(playerCarState, yawRate, carParams[selectedCar]);
}

struct CarsAt {
    double px, pz, heading, py, cx, cz;
};

CarsAt Cars() {
    // The braces fill the fields by position, and the player's height comes after the heading.
    return {playerCarState.position.x, playerCarState.position.z, playerCarState.heading,
            playerCarState.position.y,  cpuCarState.position.x,    cpuCarState.position.z};
}

class VersusGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock(1000);
        StartGameValues();
        LoadStartupData();
    }

    // Main menu, versus row, a car, the course: the countdown starts.
    void StartVersusRace(int32_t course) {
        ASSERT_EQ(gameState, static_cast<u32>(MainMenu));
        menuCursor = 0;
        Press(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(VersusCarSelect));
        Press(ControlRight);
        Press(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(VersusCourseSelect));
        ASSERT_EQ(courseChoice, currentCourse);
        // Right presses bring the choice up to at least the course and left presses then bring it
        // down to it, so it does not matter which course an earlier race left selected.
        ASSERT_TRUE(StepUntil([=] { return courseChoice >= course; }, [] { Press(ControlRight); }, 2,
                              "course " + std::to_string(course) + " in the course select"));
        ASSERT_TRUE(StepUntil([=] { return courseChoice <= course; }, [] { Press(ControlLeft); }, 2,
                              "course " + std::to_string(course) + " in the course select"));
        Press(ControlAccel);
        ASSERT_EQ(gameState, static_cast<u32>(VersusRace));
        ASSERT_EQ(currentCourse, course);
        // Record only ever grows the list, so samples left from a longer earlier race would make
        // it longer than the new replay.
        live.clear();
        scriptedLastHeading = 0;
    }

    // Drives the live race to its replay; with pauseAt >= 0 the player pauses once at that
    // race tick and resumes. For its first ramTicks the player steers into the computer car.
    // Counts the ticks in which the player was set down off the computer car.
    void DriveLiveRace(int32_t pauseAt = -1, int32_t ramTicks = 0) {
        // The countdown, a full log and the finish, with room for the pause.
        const int32_t limit = countdownTicks + inputLogLength + 310;
        // The loop normally ends by the switch to the replay; the limit only stops a run that
        // never gets there, which the last assertion then reports.
        for (int32_t n = 0; n < limit && (gameState == VersusRace || gameState == VersusFinished); ++n) {
            const int32_t next = raceTick + 1;
            if (pauseAt >= 0 && next == pauseAt && gameState == VersusRace) {
                Tick(ScriptedPlayer() | ControlMenu);
                ASSERT_EQ(gameState, static_cast<u32>(PauseVersus));
                // The tick that pauses still moves the player, so it belongs to the drive and is
                // recorded here, because the continue below skips the usual Record.
                Record(next);
                Tick(ControlMenu);  // held on: the pause menu waits for the release
                ASSERT_EQ(gameState, static_cast<u32>(PauseVersus));
                Press(ControlBrake);
                ASSERT_EQ(gameState, static_cast<u32>(VersusRace));
                continue;
            }
            // Contact is settled in the player's step, before the computer car moves in the same
            // tick, so the distance must be taken to where that car stood before the tick.
            const double cpuX = cpuCarState.position.x, cpuZ = cpuCarState.position.z;
            // With ramTicks 60 the scripted driver takes over at tick 60. Countdown ticks are
            // negative and so count as ramming too, even with ramTicks 0.
            const int ramming = raceTick + 1 < ramTicks;
            Tick(gameState != VersusRace ? 0 : ramming ? ControlAccel | ControlRight : ScriptedPlayer());
            const double apart = std::hypot(playerCarState.position.x - cpuX, playerCarState.position.z - cpuZ);
            // A contact sets the player down exactly one unit away, so that distance is the sign
            // of one. The cars start two units apart, so the start itself does not count.
            contacts += raceTick >= 0 && std::fabs(apart - 1.0) < 1e-9;
            if (raceTick >= 0) Record(raceTick);
            // The switch to the replay clears cpuFinishMs, so the value is copied only up to the
            // tick before it.
            if (gameState != VersusReplay) liveCpuFinishMs = cpuFinishMs;
            ASSERT_LT(raceTick, inputLogLength - 1) << "the scripted player does not finish";
        }
        ASSERT_EQ(gameState, static_cast<u32>(VersusReplay)) << "the live race did not reach its replay";
    }

    // The size is the highest recorded tick plus one, and a tick recorded twice keeps its later
    // sample.
    void Record(int32_t tick) {
        if (static_cast<int32_t>(live.size()) <= tick) live.resize(tick + 1);
        live[tick] = Cars();
    }

    // Runs the replay to its end and gives, per replay tick, where both cars were.
    std::vector<CarsAt> RunReplay(int expectEnd = 1) {
        std::vector<CarsAt> replayed;
        // A replay that departed from its run would never end by itself.
        const int32_t limit = raceTick + countdownTicks + 400;
        // Pass expectEnd 0 when the replay may depart from its run; the loop then stops at the
        // limit without a failure, and the caller gets what was gathered so far.
        for (int32_t n = 0; n < limit && (gameState == VersusReplay || gameState == VersusReplayEnd); ++n) {
            Tick(0);
            // The replay's countdown has negative ticks, which have no place in the list.
            if (replayTick < 0) continue;
            if (static_cast<int32_t>(replayed.size()) <= replayTick) replayed.resize(replayTick + 1);
            replayed[replayTick] = Cars();
        }
        if (expectEnd) {
            EXPECT_NE(gameState, static_cast<u32>(VersusReplay)) << "the replay has not ended";
        }
        return replayed;
    }

    // The doubles are compared without a tolerance: the replay runs the same steps on the logged
    // input, so even a last-bit difference means it has departed. A failed ASSERT leaves only this
    // helper, so a caller's loop goes on to the next tick.
    static void ExpectSamePlayer(const CarsAt& a, const CarsAt& b, int32_t tick) {
        ASSERT_EQ(a.px, b.px) << "tick " << tick;
        ASSERT_EQ(a.pz, b.pz) << "tick " << tick;
        ASSERT_EQ(a.py, b.py) << "tick " << tick;
        ASSERT_EQ(a.heading, b.heading) << "tick " << tick;
    }
    static void ExpectSameCpu(const CarsAt& a, const CarsAt& b, int32_t tick) {
        ASSERT_EQ(a.cx, b.cx) << "tick " << tick;
        ASSERT_EQ(a.cz, b.cz) << "tick " << tick;
    }

    // Both cars at every tick; the computer car but for the last, in which the live race's
    // switch to the replay has already reset it.
    void ExpectReplayRetracesTheLiveRace(const std::vector<CarsAt>& replayed) {
        ASSERT_EQ(replayed.size(), live.size());
        for (size_t t = 0; t < live.size(); ++t) {
            ExpectSamePlayer(replayed[t], live[t], static_cast<int32_t>(t));
            if (t + 1 < live.size()) ExpectSameCpu(replayed[t], live[t], static_cast<int32_t>(t));
        }
    }

    RunFolder folder;
    std::vector<CarsAt> live;
    uint32_t liveCpuFinishMs = noTimeMs;
    int32_t contacts = 0;
};

TEST_F(VersusGameTest, ARaceOnEachCourseIsReplayedTickForTickAndEndsInTheSavePrompt) {
    for (int32_t course : {1, 2, 3}) {
        StartGameValues();
        ASSERT_NO_FATAL_FAILURE(StartVersusRace(course));
        contacts = 0;
        // Ramming for the first 60 ticks forces contacts early in the race, so that the replay has
        // to reproduce them as well.
        ASSERT_NO_FATAL_FAILURE(DriveLiveRace(-1, 60));
        EXPECT_GT(contacts, 0) << "the replay is to retrace contacts too";
        // Kept in a local because the replay runs the clock again; raceTimeMs has to arrive at
        // this same value at its end.
        const uint32_t finish = finalTimeMs;
        std::printf("course %d: player laps %u %u %u ms, finish %u ms; computer car %d finished at %u ms\n", course,
                    lapTimes[0], lapTimes[1], lapTimes[2], finish, cpuCar, liveCpuFinishMs);
        EXPECT_EQ(lapTimes[0] + lapTimes[1] + lapTimes[2], finish);
        EXPECT_EQ(bestVersusMs, finish);
        const std::vector<CarsAt> replayed = RunReplay();
        ExpectReplayRetracesTheLiveRace(replayed);
        EXPECT_EQ(gameState, static_cast<u32>(VersusSavePrompt));
        EXPECT_EQ(menuCursor, 1u);
        EXPECT_EQ(raceTimeMs, finish);
        Press(ControlAccel);  // no
        EXPECT_EQ(gameState, static_cast<u32>(VersusCarSelect));
        Press(ControlBrake);
        EXPECT_EQ(gameState, static_cast<u32>(MainMenu));
    }
}

// In the tick that pauses, the player moves but the computer car stands still. The replay has no
// pause, so its computer car moves in that tick too and stays one tick ahead: with the pause at
// 400, the replayed car at tick 400 is where the live one was at 401.
TEST_F(VersusGameTest, AfterAPauseTheReplayedComputerCarRunsOneTickAhead) {
    ASSERT_NO_FATAL_FAILURE(StartVersusRace(2));
    const int32_t pauseAt = 400;
    ASSERT_NO_FATAL_FAILURE(DriveLiveRace(pauseAt));
    // After the pause the player's contacts with the computer car may differ, and with them
    // the rest of the replayed drive.
    const std::vector<CarsAt> replayed = RunReplay(0);
    ASSERT_GT(replayed.size(), static_cast<size_t>(pauseAt + 1000));
    for (int32_t t = 0; t < pauseAt; ++t) {
        ExpectSamePlayer(replayed[t], live[t], t);
        ExpectSameCpu(replayed[t], live[t], t);
    }
    ExpectSamePlayer(replayed[pauseAt], live[pauseAt], pauseAt);
    // The last live sample is left out because the switch to the replay has already reset the
    // computer car in it.
    const int32_t compared = static_cast<int32_t>(std::min(replayed.size(), live.size() - 1));
    for (int32_t t = pauseAt; t + 1 < compared; ++t) ExpectSameCpu(replayed[t], live[t + 1], t);
}

// Here the live race runs unpaused and the replay is paused. The replayed computer car misses its
// move in the pausing tick, so from tick 600 on it stands where the live one was a tick earlier,
// while the player keeps to his recorded place.
TEST_F(VersusGameTest, PausingTheReplayHoldsTheComputerCarBackOneTick) {
    ASSERT_NO_FATAL_FAILURE(StartVersusRace(1));
    ASSERT_NO_FATAL_FAILURE(DriveLiveRace());
    const int32_t pauseAt = 600;
    // Stops at replay tick 599, so that the Menu tick that follows is tick 600.
    ASSERT_TRUE(StepUntil([=] { return replayTick >= pauseAt - 1; }, [] { Tick(0); }, countdownTicks + pauseAt,
                          "replay tick " + std::to_string(pauseAt - 1)));
    Tick(ControlMenu);
    ASSERT_EQ(gameState, static_cast<u32>(PauseVersusReplay));
    ASSERT_EQ(replayTick, pauseAt);
    ExpectSamePlayer(Cars(), live[pauseAt], pauseAt);
    ExpectSameCpu(Cars(), live[pauseAt - 1], pauseAt);
    Press(ControlMenu);
    ASSERT_EQ(gameState, static_cast<u32>(VersusReplay));
    for (int32_t t = pauseAt + 1; t < pauseAt + 2000; ++t) {
        Tick(0);
        ASSERT_EQ(replayTick, t);
        ExpectSameCpu(Cars(), live[t - 1], t);
    }
}

TEST_F(VersusGameTest, ASavedReplayPlaysFromTheListWithItsComputerCarAndStrength) {
    // Strength 3 on the settings screen.
    menuCursor = 3;
    Press(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(Settings));
    Press(ControlDown);
    for (int i = 0; i < 3; ++i) Press(ControlRight);
    Press(ControlBrake);
    ASSERT_EQ(gameState, static_cast<u32>(MainMenu));
    ASSERT_EQ(cpuStrength, 3);

    ASSERT_NO_FATAL_FAILURE(StartVersusRace(3));
    ASSERT_NO_FATAL_FAILURE(DriveLiveRace());
    const int32_t raceCpuCar = cpuCar;
    RunReplay();
    ASSERT_EQ(gameState, static_cast<u32>(VersusSavePrompt));
    Press(ControlLeft);
    Press(ControlAccel);  // yes
    ASSERT_EQ(gameState, static_cast<u32>(VersusCarSelect));
    Press(ControlBrake);

    // Another strength and computer car, another course, then the replay list.
    menuCursor = 3;
    Press(ControlAccel);
    Press(ControlDown);
    // Three presses bring the strength from 3 to 0, and the fourth shows that it stops there.
    for (int i = 0; i < 4; ++i) Press(ControlLeft);
    Press(ControlBrake);
    ASSERT_EQ(cpuStrength, 0);
    // Strength, computer car and course now all differ from the saved race, so the checks after
    // the list can pass only if the replay brings back its own values.
    cpuCar = 1 - raceCpuCar;
    currentCourse = 1;
    ASSERT_EQ(LoadCourse(), 1);
    Press(ControlUp);
    ASSERT_EQ(menuCursor, 2u);
    Press(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(ReplayList));
    Press(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(VersusReplay));
    EXPECT_EQ(cpuStrength, 3);
    EXPECT_EQ(cpuCar, raceCpuCar);
    EXPECT_EQ(currentCourse, 3);

    // live still holds the race driven before the save, so the replay from the list is measured
    // against the original drive.
    ExpectReplayRetracesTheLiveRace(RunReplay());
    EXPECT_EQ(gameState, static_cast<u32>(ReplayList));
    EXPECT_EQ(menuCursor, 1u);
}

TEST_F(VersusGameTest, RestartAndQuitFromThePausesOfTheRaceAndOfItsReplay) {
    ASSERT_NO_FATAL_FAILURE(StartVersusRace(1));
    Ticks(ControlAccel, 300);
    Press(ControlMenu);
    ASSERT_EQ(gameState, static_cast<u32>(PauseVersus));
    Press(ControlDown);
    Press(ControlAccel);  // restart
    ASSERT_EQ(gameState, static_cast<u32>(VersusRace));
    Tick(0);
    // The first tick resets the counter to -countdownTicks and also counts itself, hence the plus
    // one.
    EXPECT_EQ(raceTick, -countdownTicks + 1) << "a new countdown";
    EXPECT_DOUBLE_EQ(playerCarState.position.z, 1.0);
    EXPECT_DOUBLE_EQ(cpuCarState.position.z, -1.0);

    Ticks(ControlAccel, 300);
    Press(ControlMenu);
    Press(ControlDown);
    Press(ControlDown);
    Press(ControlAccel);  // quit
    EXPECT_EQ(gameState, static_cast<u32>(VersusCarSelect));
    // Quitting only asks for the reset; the car is put back when the next race steps.
    EXPECT_EQ(resetPlayerCar, 1u);

    // The replay of a finished race: restart starts a live race, quit goes to the prompt.
    Press(ControlAccel);
    Press(ControlAccel);
    ASSERT_EQ(gameState, static_cast<u32>(VersusRace));
    ASSERT_NO_FATAL_FAILURE(DriveLiveRace());
    Ticks(0, 300);
    Press(ControlMenu);
    ASSERT_EQ(gameState, static_cast<u32>(PauseVersusReplay));
    Press(ControlDown);
    Press(ControlAccel);  // restart
    EXPECT_EQ(gameState, static_cast<u32>(VersusRace));
    // Driving on to another replay proves that the restart gave a full live race and not the
    // recording again.
    ASSERT_NO_FATAL_FAILURE(DriveLiveRace());
    Ticks(0, 300);
    Press(ControlMenu);
    Press(ControlDown);
    Press(ControlDown);
    Press(ControlAccel);  // quit
    EXPECT_EQ(gameState, static_cast<u32>(VersusSavePrompt));
    EXPECT_EQ(menuCursor, 1u);
}

}  // namespace
