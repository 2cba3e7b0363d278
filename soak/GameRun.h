// The real game run from a run folder under a test script, its standard error kept in a
// file; the wait has no bound of its own (the soak runs for as long as it was asked to).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

struct GameRun {
    pid_t pid = -1;
    std::string errorFile;

    // XDG_RUNTIME_DIR (the single-instance lock) and the standard error go to `folder`.
    GameRun(const std::string& folder, const std::string& scriptFile, const std::string& runFolder)
        : errorFile(folder + "/game.stderr") {
        std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" + folder, "VMQ_TEST_SCRIPT=" + scriptFile,
                                              "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (text.rfind("VMQ_TEST_SCRIPT=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
                text.rfind("SDL_VIDEODRIVER=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0)
                variables.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& text : variables) envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, runFolder.c_str());
        char* argv[] = {const_cast<char*>(VMQ_EXE), nullptr};
        if (posix_spawn(&pid, VMQ_EXE, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit code, or -1 when the game did not exit normally.
    int Wait() {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Errors() const {
        std::ifstream file(errorFile);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};
