// The soak: plans MINUTES of game time of random but legal play in this process, plays the
// same keys in the real game under the test driver (rendering on), and checks the run:
// no crash and no message box, the game passes the planned states to its planned end (its
// saved files come out as the plan's), the layer's objects are the same at every visit of
// the main menu with the same course, the resident memory at the last visit of the main
// menu lies within 2 MB of its value at the first visit after the first game minute (the
// plan gives both one course), and the game releases every object at its end. The game
// starts its generator from the soak's seed, as the plan does.
// Usage: vmq_soak MINUTES [SEED]
#include <unistd.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SpawnGame.h"
#include "SoakPlanner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr long kAllowedGrowthKb = 2048;

const char* const kStateNames[21] = {
    "time-trial race",   "time-trial finished",   "time-trial replay", "time-trial replay end",
    "time-trial car",    "main menu",             "time-trial save",   "replay list",
    "time-trial pause",  "time-trial replay pause", "settings",        "versus car",
    "versus race",       "versus finished",       "versus pause",      "versus replay",
    "versus replay end", "versus save",           "time-trial course", "versus course",
    "versus replay pause"};

struct Counts {
    long frame = 0, residentKb = 0, heapInUseKb = 0, heapFreeKb = 0;
    std::vector<long> objects;  // textures, vertex buffers, index buffers, declarations, sound buffers
    bool operator==(const Counts& other) const { return objects == other.objects; }
};

// "counts WHEN: resident-kb R heap-in-use-kb H heap-free-kb E textures T vertex-buffers V
// index-buffers I declarations D sound-buffers S"
bool ParseCounts(const std::string& line, std::string& when, Counts& counts) {
    if (line.rfind("counts ", 0) != 0) return false;
    std::istringstream words(line.substr(7));
    std::string name;
    words >> when;
    if (when.empty() || when.back() != ':') return false;
    when.pop_back();
    words >> name >> counts.residentKb >> name >> counts.heapInUseKb >> name >> counts.heapFreeKb;
    for (long value; words >> name >> value;) counts.objects.push_back(value);
    return counts.objects.size() == 5;
}

std::string Describe(const Counts& c) {
    return "resident " + std::to_string(c.residentKb) + " kB (heap in use " + std::to_string(c.heapInUseKb) +
           " kB, free " + std::to_string(c.heapFreeKb) + " kB), textures " + std::to_string(c.objects[0]) +
           ", vertex buffers " + std::to_string(c.objects[1]) + ", index buffers " + std::to_string(c.objects[2]) +
           ", declarations " + std::to_string(c.objects[3]) + ", sound buffers " + std::to_string(c.objects[4]);
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    if (fs::exists(from)) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The run folder the game starts from: its data, music and an empty replay folder.
void MakeRunFolder(const fs::path& root, bool music) {
    CopyFolder(fs::path(VMQ_RUN_DIR) / "data", root / "data");
    fs::create_directories(root / "replay");
    if (music) CopyFolder(fs::path(VMQ_RUN_DIR) / "bgm", root / "bgm");
}

// The best times, ghosts and replays of a run folder. Replay names come from the clock of
// saving: their order and contents count.
std::map<std::string, std::string> SavedFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::vector<fs::path> replays;
    for (const char* folder : {"data", "replay"})
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".rep") replays.push_back(entry.path());
            if (name.rfind("bestlap", 0) == 0 || name.rfind("ghost", 0) == 0)
                files[std::string(folder) + "/" + name] = FileText(entry.path());
        }
    std::sort(replays.begin(), replays.end());
    for (size_t k = 0; k < replays.size(); ++k) files["replay " + std::to_string(k + 1)] = FileText(replays[k]);
    return files;
}

// Waits for the game's end: its exit code, or -1 when it did not exit normally.
int ExitCode(pid_t game) {
    int status = 0;
    if (game <= 0 || waitpid(game, &status, 0) != game) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Fail(const std::string& why) {
    std::printf("soak: FAILED: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MINUTES [SEED]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a long soak's lines show as they come
    const double minutes = std::atof(argv[1]);
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 14;
    TempFolder work;
    const fs::path planFolder = fs::path(work.path) / "plan", gameFolder = fs::path(work.path) / "game";
    MakeRunFolder(planFolder, false);
    MakeRunFolder(gameFolder, true);
    const fs::path started = fs::current_path();
    fs::current_path(planFolder);
    WriteVersusReplays(seed);
    for (const auto& entry : fs::directory_iterator("replay")) fs::copy(entry.path(), gameFolder / "replay");
    const auto planStart = std::chrono::steady_clock::now();
    const SoakPlan plan = PlanSoak(long(minutes * kFramesPerMinute), seed);
    fs::current_path(started);
    const double planSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - planStart).count();
    std::printf("soak: %.1f game minutes planned (%ld frame steps) in %.1f s, seed %u\n", plan.frames / double(kFramesPerMinute),
                plan.frames, planSeconds, seed);

    const auto gameStart = std::chrono::steady_clock::now();
    // Besides the main-menu visits, the memory after every whole game minute.
    std::string script = plan.script;
    std::set<long> menuFrames;
    for (const SoakSample& sample : plan.samples) menuFrames.insert(sample.frame);
    for (long frame = kFramesPerMinute; frame < plan.frames; frame += kFramesPerMinute)
        if (menuFrames.count(frame) == 0) script += "counts " + std::to_string(frame) + "\n";
    const std::string scriptFile = work.Write("soak.script", script);
    const std::string errorFile = work.path + "/game.stderr";
    const pid_t game = SpawnGame({"XDG_RUNTIME_DIR=" + work.path, "VMQ_TEST_SCRIPT=" + scriptFile,
                                  "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                                 errorFile, gameFolder.string());
    // A game that hangs is ended after four times the game time (it runs faster than that).
    std::atomic<bool> over{false};
    std::thread watchdog([&] {
        const auto deadline = gameStart + std::chrono::seconds(long(120 + minutes * 60 * 4));
        while (!over && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!over && game > 0) kill(game, SIGKILL);
    });
    const int exitCode = ExitCode(game);
    over = true;
    watchdog.join();
    const double gameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gameStart).count();
    const std::string errors = FileText(errorFile);
    std::printf("soak: the game ran %.1f s with exit code %d\n", gameSeconds, exitCode);

    std::vector<Counts> samples, everyMinute;  // on the main menu; after each game minute
    Counts atExit;
    bool exitSeen = false;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MessageBox:", 0) == 0) return Fail("a message box: " + line);
        std::string when;
        Counts counts;
        if (!ParseCounts(line, when, counts)) continue;
        if (when == "exit") {
            atExit = counts;
            exitSeen = true;
            continue;
        }
        counts.frame = std::atol(when.c_str());
        if (menuFrames.count(counts.frame) != 0) samples.push_back(counts);
        if (counts.frame % kFramesPerMinute == 0) everyMinute.push_back(counts);
    }

    std::printf("soak: frames per state:");
    for (int state = 0; state < 21; ++state) std::printf(" %s %d;", kStateNames[state], plan.statesVisited[state]);
    std::printf("\nsoak: states not visited:");
    for (int state = 0; state < 21; ++state)
        if (plan.statesVisited[state] == 0) std::printf(" %s;", kStateNames[state]);
    std::printf("\nsoak: races (time trial/versus) by course:");
    for (int course = 1; course <= 3; ++course)
        std::printf(" %d: %d/%d;", course, plan.racesByCourseAndMode[course][0], plan.racesByCourseAndMode[course][1]);
    std::printf("\nsoak: replays (time trial/versus) by course:");
    for (int course = 1; course <= 3; ++course)
        std::printf(" %d: %d/%d;", course, plan.replaysByCourseAndMode[course][0], plan.replaysByCourseAndMode[course][1]);
    std::printf("\nsoak: %d replays saved, %d course loads, %zu samples on the main menu\n", plan.savedReplays,
                plan.courseLoads, samples.size());

    if (exitCode != 0) return Fail("exit code " + std::to_string(exitCode) + "\n" + errors.substr(errors.size() > 3000 ? errors.size() - 3000 : 0));
    const std::string ended = "test driver: " + std::to_string(plan.frames) + " frame steps";
    if (errors.find(ended) == std::string::npos) return Fail("the game did not close at the planned frame step " + std::to_string(plan.frames));
    const auto saved = SavedFiles(gameFolder), planned = SavedFiles(planFolder);
    if (saved != planned) {
        std::string names;
        for (const auto& [name, content] : saved)
            if (planned.count(name) == 0 || planned.at(name) != content) names += " " + name;
        for (const auto& [name, content] : planned)
            if (saved.count(name) == 0) names += " " + name + " (planned only)";
        return Fail("the game's saved files differ from the plan's:" + names);
    }
    if (samples.size() != plan.samples.size()) return Fail("counts missing");

    std::printf("soak: memory after each game minute (minute: resident kB / heap in use kB / heap free kB):");
    for (const Counts& sample : everyMinute)
        std::printf(" %ld: %ld/%ld/%ld", sample.frame / kFramesPerMinute, sample.residentKb, sample.heapInUseKb,
                    sample.heapFreeKb);
    std::printf("\nsoak: memory on each visit of the main menu (frame, course: resident kB / heap in use kB):");
    for (size_t k = 0; k < samples.size(); ++k)
        std::printf(" %ld, %d: %ld/%ld", samples[k].frame, plan.samples[k].course, samples[k].residentKb,
                    samples[k].heapInUseKb);
    std::printf("\n");

    // The same objects at every visit with the same course; the memory of the first visit
    // after a game minute and of the last, which has its course (each course has meshes of
    // its own sizes).
    std::map<int32_t, Counts> perCourse;
    const Counts* afterFirstMinute = nullptr;
    for (size_t k = 0; k < samples.size(); ++k) {
        const int32_t course = plan.samples[k].course;
        if (perCourse.count(course) == 0) perCourse[course] = samples[k];
        if (!(samples[k] == perCourse[course]))
            return Fail("objects at frame " + std::to_string(samples[k].frame) + " on course " + std::to_string(course) +
                        ": " + Describe(samples[k]) + "; first: " + Describe(perCourse[course]));
        if (afterFirstMinute == nullptr && samples[k].frame >= kFramesPerMinute) afterFirstMinute = &samples[k];
    }
    for (const auto& [course, counts] : perCourse)
        std::printf("soak: course %d on the main menu first: %s\n", course, Describe(counts).c_str());
    if (afterFirstMinute != nullptr) {
        const Counts& last = samples.back();
        std::printf("soak: after the first game minute (frame %ld, course %d): %s\n", afterFirstMinute->frame,
                    plan.samples[size_t(afterFirstMinute - samples.data())].course, Describe(*afterFirstMinute).c_str());
        std::printf("soak: at the end (frame %ld, course %d): %s\n", last.frame, plan.samples.back().course,
                    Describe(last).c_str());
        if (plan.samples[size_t(afterFirstMinute - samples.data())].course != plan.samples.back().course)
            return Fail("the last visit of the main menu has another course than the first after a game minute");
        if (last.residentKb > afterFirstMinute->residentKb + kAllowedGrowthKb)
            return Fail("resident memory grew by " + std::to_string(last.residentKb - afterFirstMinute->residentKb) +
                        " kB");
    }
    if (!exitSeen) return Fail("no counts at exit");
    std::printf("soak: at exit: %s\n", Describe(atExit).c_str());
    for (long objects : atExit.objects)
        if (objects != 0) return Fail("objects left at exit");
    std::printf("soak: passed\n");
    return 0;
}
