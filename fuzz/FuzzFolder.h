// The working directory of a fuzz target: a temporary folder with data/, replay/ and bgm/,
// made once per process and removed when the process ends; each input is written into a
// file there before the reader runs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/TestHooks.h"

inline std::string& FuzzFolderPath() {
    static std::string path;
    return path;
}

inline void EnterFuzzFolder() {
    if (!FuzzFolderPath().empty()) return;
    char pattern[] = "/tmp/vmq-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    FuzzFolderPath() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FuzzFolderPath(), ignored);
    });
    std::filesystem::create_directory("data");
    std::filesystem::create_directory("replay");
    std::filesystem::create_directory("bgm");
    // Message boxes (a course that cannot be loaded) are answered at once.
    SetMessageBoxObserver([](const char*, const char*) {});
}

inline void WriteFuzzFile(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
