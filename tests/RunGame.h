// Runs the real game executable from the run folder with a test script, in a temporary
// folder of its own that also holds its single-instance lock.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SpawnGame.h"
#include "StepUntil.h"
#include "TempFolder.h"

class GameProcess {
public:
    // Starts the game with the given script text (no script when empty), in the working
    // folder; `overrides` ("NAME=value") come before every other environment variable.
    GameProcess(const TempFolder& folder, const std::string& name, const std::string& script,
                const std::string& workingFolder = VMQ_RUN_DIR, const std::vector<std::string>& overrides = {})
        : errorFile(folder.path + "/" + name + ".stderr") {
        std::vector<std::string> variables = overrides;
        variables.insert(variables.end(), {"XDG_RUNTIME_DIR=" + folder.path, "SDL_VIDEODRIVER=offscreen",
                                           "SDL_AUDIODRIVER=dummy"});
        if (!script.empty()) variables.push_back("VMQ_TEST_SCRIPT=" + folder.Write(name + ".script", script));
        pid = SpawnGame(variables, errorFile, workingFolder);
    }
    ~GameProcess() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Waits for the end, four minutes at most; the exit code, or -1 when the game did not exit
    // normally (a game still running then fails the test and is killed with this object).
    int Wait() {
        int status = 0;
        pid_t waited = -1;
        const ::testing::AssertionResult exited = StepUntil(
            [&] { return pid <= 0 || (waited = waitpid(pid, &status, WNOHANG)) != 0; },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, 48000, "the game's exit");
        if (!exited) ADD_FAILURE() << exited.message();
        if (waited != pid) return -1;
        ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() {
        int status = 0;
        return pid > 0 && !ended && waitpid(pid, &status, WNOHANG) == 0;
    }
    // True once the game holds a whole-file lock (its single-instance mutex).
    bool HoldsLock() const {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line)) {
            std::istringstream words(line);
            std::string number, kind, mode, access, owner;
            words >> number >> kind >> mode >> access >> owner;
            if (kind == "FLOCK" && owner == std::to_string(pid)) return true;
        }
        return false;
    }
    // True once the game has its own handler for the signal (the mask of caught signals).
    bool Catches(int signal) const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        return false;
    }
    void Terminate() const { kill(pid, SIGTERM); }
    std::string Errors() const { return FileText(errorFile); }

    pid_t pid = -1;

private:
    std::string errorFile;
    bool ended = false;
};
