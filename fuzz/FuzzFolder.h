// The working directory of a fuzz target: a temporary folder with data/ and replay/, made
// once per process; each input is written into one file there before the reader runs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/TestHooks.h"

inline void EnterFuzzFolder() {
    static bool entered = false;
    if (entered) return;
    char pattern[] = "/tmp/vmq-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    std::filesystem::create_directory("data");
    std::filesystem::create_directory("replay");
    // Message boxes (a course that cannot be loaded) are answered at once and not printed.
    SetMessageBoxObserver([](const char*, const char*) {});
    entered = true;
}

inline void WriteFuzzFile(const char* path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}
