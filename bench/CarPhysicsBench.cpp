// The car step's cost per tick on each generated course; the lap times of each car of the
// generated car table with the tests' scripted driver (counters in seconds of 17 ms ticks);
// and the ticks per second of replaying a whole three-lap run with its ghost.
// Run by hand: build/vmq_bench (it reads the generated run folder build/run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "../tests/ScriptedDriver.h"
#include "course/Course.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/StateHandlers.h"

namespace {

const CarStepOptions liveOptions = {0, ShiftManualOnly, 1, 1.0, 0, 0, 0, 0, nullptr, nullptr};

// The generated run folder beside this program: build/run.
bool EnterRunFolder() {
    static bool entered = false;
    if (!entered) {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        std::filesystem::current_path(exe.parent_path() / "run", error);
        CarModelNames names[carCapacity];
        entered = !error && ReadCarTable("./data/car.txt", names) == 1;
    }
    return entered;
}

bool LoadCourseNumber(int32_t course) {
    if (!EnterRunFolder()) return false;
    currentCourse = course;
    return LoadCourse() == 1;
}

// Drives car `car` from the start with the scripted driver and returns the tick of each
// completed lap (up to `laps`), giving up after 30000 ticks; inputs, if given, receives
// every tick's controls.
std::vector<int32_t> DriveLaps(int32_t car, int32_t laps, std::vector<ControlBits>* inputs) {
    static std::vector<int32_t>* lapTicks;
    static int32_t tick;
    std::vector<int32_t> result;
    lapTicks = &result;
    CarState state = {};
    CarWork work = {};
    double pitch;
    ResetCar(state, work, 0, pitch);
    CarStepOptions options = liveOptions;
    options.lapComplete = [](CarState&) { lapTicks->push_back(tick); };
    for (tick = 0; tick < 30000 && static_cast<int32_t>(result.size()) < laps; tick++) {
        AdvanceCarHistories(state, work);
        const ControlBits input = scripted::DriverInput(state, work.yawRate, carParams[car]);
        if (inputs) inputs->push_back(input);
        StepCarPhysics(state, work, carParams[car], 0, input, options);
    }
    return result;
}

void BM_StepCarPhysics(benchmark::State& bench) {
    const int32_t course = static_cast<int32_t>(bench.range(0));
    if (!LoadCourseNumber(course)) {
        bench.SkipWithError("cannot load the generated course");
        return;
    }
    std::vector<ControlBits> inputs;
    DriveLaps(0, 1, &inputs);
    CarState state = {};
    CarWork work = {};
    double pitch;
    ResetCar(state, work, 0, pitch);
    size_t i = 0;
    for (auto _ : bench) {
        AdvanceCarHistories(state, work);
        StepCarPhysics(state, work, carParams[0], 0, inputs[i], liveOptions);
        if (++i == inputs.size()) {
            i = 0;
            ResetCar(state, work, 0, pitch);
        }
    }
    benchmark::DoNotOptimize(state);
}
BENCHMARK(BM_StepCarPhysics)->Arg(1)->Arg(2)->Arg(3);

// Not a timing: the counters hold the scripted driver's lap ticks of each car.
void BM_ScriptedLapTimes(benchmark::State& bench) {
    const int32_t course = static_cast<int32_t>(bench.range(0));
    if (!LoadCourseNumber(course)) {
        bench.SkipWithError("cannot load the generated course");
        return;
    }
    for (auto _ : bench) {
        for (int32_t car = 0; car < carCount; car++) {
            const std::vector<int32_t> laps = DriveLaps(car, 3, nullptr);
            int32_t previous = -1;
            for (size_t lap = 0; lap < laps.size(); lap++) {
                bench.counters["car" + std::to_string(car) + "_lap" + std::to_string(lap + 1) + "_s"] =
                    (laps[lap] - previous) * 0.017;
                previous = laps[lap];
            }
        }
    }
}
BENCHMARK(BM_ScriptedLapTimes)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Records a whole three-lap time trial of car 0 into inputLog as the live step does, with
// the scripted driver at the controls. Returns 0 if the run did not finish.
int RecordThreeLapRun() {
    selectedCar = 0;
    transmission = 0;
    gameState = TimeTrialRace;
    resetPlayerCar = resetGhostCar = 1;
    ghostRun.ghostAvailable = 0;
    bestTimeTrialMs = noTimeMs;
    double yawRate = 0;  // the heading's last change stands for the step's own yaw rate
    for (int32_t i = 0; i < 60000 && (gameState == TimeTrialRace || gameState == TimeTrialFinished); i++) {
        keyBits = scripted::DriverInput(playerCarState, yawRate, carParams[0]);
        const double headingBefore = playerCarState.heading;
        StepTimeTrialRace();
        yawRate = scripted::WrapDegrees(playerCarState.heading - headingBefore);
    }
    keyBits = 0;
    return gameState == TimeTrialReplay;
}

// The whole replay of a recorded three-lap run, with the ghost re-driving the same run.
void BM_ReplayThreeLapRun(benchmark::State& bench) {
    const int32_t course = static_cast<int32_t>(bench.range(0));
    if (!LoadCourseNumber(course) || !RecordThreeLapRun()) {
        bench.SkipWithError("cannot load the course or finish the run");
        return;
    }
    int64_t ticks = 0;
    for (auto _ : bench) {
        gameState = TimeTrialReplay;
        replayReturnState = ReplayList;
        resetPlayerCar = resetGhostCar = 1;
        while (gameState == TimeTrialReplay || gameState == TimeTrialReplayEnd) {
            StepTimeTrialReplay();
            StepGhostCar();
            ticks++;
        }
    }
    bench.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    bench.counters["run_ticks"] = raceTick + 1;
}
BENCHMARK(BM_ReplayThreeLapRun)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
