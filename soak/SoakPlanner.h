// The soak's plan: the game core runs here, in this process, frame step by frame step
// exactly as the real game will run them under the test driver, while a random but legal
// player chooses keys from what each screen shows. The keys become the test script; the
// game, being deterministic, then passes the same states at the same frame steps.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// A frame step of the game takes 17 ms of its clock.
constexpr long kFramesPerMinute = 60000 / 17;

struct SoakSample {
    long frame;
    int32_t course;  // the course loaded when the sample is taken, on the main menu
};

struct SoakPlan {
    std::string script;               // the test script's lines
    std::vector<SoakSample> samples;  // the frame steps after which the game prints its counts
    std::vector<int> statesVisited;   // frame steps spent in each game state
    int racesByCourseAndMode[4][2] = {};
    int replaysByCourseAndMode[4][2] = {};
    int savedReplays = 0;
    int courseLoads = 0;
    long frames = 0;
};

// Plans at least `frames` frame steps of play, working in the current directory (a run
// folder with data/ and replay/ that the game will start from in the same state). The
// last visit of the main menu has the course of the first visit after the first game
// minute, so that the memory of the two compares like with like (each course has buffers
// of its own).
SoakPlan PlanSoak(long frames, uint32_t seed);

// Writes versus replays of a few thousand ticks on each course into replay/, with names
// older than any the game gives, so that the list holds a versus replay of every course
// from the start.
void WriteVersusReplays(uint32_t seed);
