// What the benchmarks of the whole game stand on: a folder of their own holding a copy of the
// generated data folder (a whole run saves best times and ghosts there, which must not reach
// the build's run folder that the tests copy) with empty music and replay folders (so no music thread starts),
// made the working directory, and the game's window on the offscreen driver.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Shell.h"
#include "app/StartupLoader.h"
#include "device/GraphicsDevice.h"

// Makes the folder and enters it; returns it, for the caller to remove.
inline std::filesystem::path EnterGameRunFolder() {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path runFolder = fs::read_symlink("/proc/self/exe").parent_path() / "run";
    std::string pattern = (fs::temp_directory_path() / "vmq-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    fs::copy(runFolder / "data", folder / "data", fs::copy_options::recursive);
    fs::create_directory(folder / "bgm");
    fs::create_directory(folder / "replay");
    fs::current_path(folder);
    return folder;
}

// Sets mainWindow to a new window of the given class.
inline void OpenGameWindow(const char* className) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    mainWindow = CreateWindowExA(0, className, "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
}

// The game as the start-up loader leaves it, once per process, in a folder of its own made by
// EnterGameRunFolder and removed when the program ends, without sound.
inline bool GameStartedOnce(const char* windowClass) {
    static const struct RunFolder {
        ~RunFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } runFolder{EnterGameRunFolder()};
    static const bool ready = [windowClass] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        OpenGameWindow(windowClass);
        soundAvailable = 0;
        return InitDirect3DWindowed(mainWindow) == 1 && InitGame() == 1;
    }();
    return ready;
}
