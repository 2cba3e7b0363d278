// Starts the real game executable for a test or the soak: its standard error goes to a file,
// it runs in a working folder, and its environment is the given variables ("NAME=value")
// followed by the inherited ones, less those of a name already given (the first value of a
// name is the one the game reads) and less the test driver's script: a game started without
// a script runs without one.
#pragma once

#include <fcntl.h>
#include <spawn.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

inline std::string VariableName(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The process id, or -1 when the game could not be started.
inline pid_t SpawnGame(std::vector<std::string> variables, const std::string& errorFile,
                       const std::string& workingFolder) {
    std::set<std::string> given = {"VMQ_TEST_SCRIPT"};
    for (const std::string& variable : variables) given.insert(VariableName(variable));
    for (char** inherited = environ; *inherited != nullptr; ++inherited)
        if (given.count(VariableName(*inherited)) == 0) variables.push_back(*inherited);
    std::vector<char*> envp;
    for (std::string& text : variables) envp.push_back(text.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    char* argv[] = {const_cast<char*>(VMQ_EXE), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, VMQ_EXE, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
