// The test driver: reads the script named by VMQ_TEST_SCRIPT at start-up, runs the clock
// virtually from 1000 ms, and plays the script's commands at their frame steps.
#include "platform/TestDriver.h"

#include <malloc.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/ProcessMemory.h"
#include "platform/TestHooks.h"

namespace {

// Key, button, axis and pace commands take effect as their frame step starts; shot, counts, sleep
// and quit wait until it has ended.
enum class Command { KeyDown, KeyUp, ButtonDown, ButtonUp, AxisX, AxisY, Shot, Quit, Pace, Counts, Sleep };

// The meaning of value depends on the command: a key code, a button number, an axis position or
// milliseconds to sleep. file is filled for a shot only.
struct ScriptLine {
    long frame;
    Command command;
    long value;
    std::string file;
};

struct Driver {
    bool active = false;
    std::vector<ScriptLine> script;  // in frame order
    // A half-open range [first, last) of script, chosen as a step starts and used again when it
    // ends; it is empty when the step has no lines.
    size_t first = 0, last = 0;      // the lines of the current frame step
    long frame = 0;
    uint8_t keys[256] = {};
    // Set by a script or by the first PressKey, so scripted keys can be in use while the driver
    // itself is inactive.
    bool keysInUse = false;
    bool controllerAttached = false;
    ScriptedController controller{};
    bool paced = false;  // each frame step waits for a whole audio buffer of its sound
    bool seeded = false;  // the script fixes the seed the game starts its generator from
    uint32_t seed = 0;
};

// Outlives the driver: read once every global object has been destroyed.
bool countsAtExit = false;

// A bad line ends the process with status 2 rather than being skipped, so a run never goes on with
// part of its script.
[[noreturn]] void ScriptError(const std::string& what) {
    std::fprintf(stderr, "VMQ_TEST_SCRIPT: %s\n", what.c_str());
    std::exit(2);
}

bool InRange(long value, long first, long last) { return value >= first && value <= last; }

// One command line; false when it does not read as a command.
bool ParseLine(const std::string& text, ScriptLine& line) {
    std::istringstream words(text);
    std::string name, what, state;
    // Each command begins with its name and frame step. Steps count from 1, so a line for step 0
    // could never be played and is refused.
    if (!(words >> name >> line.frame) || line.frame < 1) return false;
    if (name == "key") {
        if (!(words >> state >> line.value) || !InRange(line.value, 0, 255)) return false;
        if (state != "down" && state != "up") return false;
        line.command = state == "down" ? Command::KeyDown : Command::KeyUp;
    } else if (name == "pad") {
        if (!(words >> what)) return false;
        if (what == "button") {
            if (!(words >> line.value >> state) || !InRange(line.value, 0, 31)) return false;
            if (state != "down" && state != "up") return false;
            line.command = state == "down" ? Command::ButtonDown : Command::ButtonUp;
        } else if (what == "axis") {
            if (!(words >> state >> line.value) || (state != "x" && state != "y")) return false;
            if (!InRange(line.value, INT32_MIN, INT32_MAX)) return false;
            line.command = state == "x" ? Command::AxisX : Command::AxisY;
        } else {
            return false;
        }
    } else if (name == "shot") {
        if (!(words >> line.file)) return false;
        line.command = Command::Shot;
    } else if (name == "quit") {
        line.command = Command::Quit;
    } else if (name == "pace") {
        line.command = Command::Pace;
    } else if (name == "counts") {
        line.command = Command::Counts;
    } else if (name == "sleep") {
        if (!(words >> line.value) || !InRange(line.value, 0, 60000)) return false;
        line.command = Command::Sleep;
    } else {
        return false;
    }
    // Words left over refuse the line, so "quit 10 now" is an error. The stream skips a carriage
    // return as a blank, so CRLF files read too.
    std::string rest;
    return !(words >> rest);
}

// A "seed S" line, S from 0 to 4294967295; false when the line is not one.
bool ParseSeed(const std::string& text, uint32_t& seed) {
    std::istringstream words(text);
    std::string name, value, rest;
    if (!(words >> name >> value) || name != "seed" || (words >> rest)) return false;
    // Only digits pass, which refuses a sign, and at most ten of them, so stoull cannot overflow
    // and throw; 4294967296 gets past this line and fails the range test below.
    if (value.find_first_not_of("0123456789") != std::string::npos || value.size() > 10) return false;
    const unsigned long long number = std::stoull(value);
    if (number > UINT32_MAX) return false;
    seed = static_cast<uint32_t>(number);
    return true;
}

void LoadScript(Driver& driver, const char* path) {
    std::ifstream file(path);
    if (!file) ScriptError(std::string("cannot open ") + path);
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        text = text.substr(0, text.find('#'));
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // True when the first word begins with "seed". "shot 5 seed.png" has its first word at 0
        // and "seed" at 7, so it goes on to ParseLine.
        if (text.find_first_not_of(" \t") == text.find("seed")) {
            if (!ParseSeed(text, driver.seed)) ScriptError(where + "cannot read '" + text + "'");
            if (driver.seeded) ScriptError(where + "a second seed");
            driver.seeded = true;
            continue;
        }
        ScriptLine line{};
        if (!ParseLine(text, line)) ScriptError(where + "cannot read '" + text + "'");
        // Only pad lines pass this test. One of them anywhere makes the controller attached from
        // the start of the run, not from the line's frame.
        if (line.command != Command::Shot && line.command != Command::Quit && line.command != Command::Pace &&
            line.command != Command::Counts && line.command != Command::Sleep && line.command != Command::KeyDown &&
            line.command != Command::KeyUp)
            driver.controllerAttached = true;
        if (line.command == Command::Counts) countsAtExit = true;
        driver.script.push_back(line);
    }
    // Lines of one frame keep their order in the file.
    std::stable_sort(driver.script.begin(), driver.script.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
}

Driver& TheDriver() {
    // The static is filled once, on first use. LoadScript gets the local object because a call to
    // TheDriver() from inside this initialiser would enter it again. Without a script the driver
    // stays inactive and the clock is left alone.
    static Driver driver = [] {
        Driver started;
        const char* path = std::getenv("VMQ_TEST_SCRIPT");
        if (path == nullptr || path[0] == '\0') return started;
        started.active = true;
        started.keysInUse = true;
        LoadScript(started, path);
        UseVirtualClock(1000);
        return started;
    }();
    return driver;
}

// The script is read when the program starts, before the game runs.
[[maybe_unused]] const bool driverStarted = TheDriver().active;

std::mutex readerLock;
BackBufferReader backBufferReader;

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // libpng reports an error by jumping back to setjmp, which then returns nonzero; the block is
    // skipped, written stays false, and the cleanup below still runs.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, 640, 480, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Each row takes 1920 bytes, so rgb must hold 921600, which TakeShot checks before
        // calling.
        for (int row = 0; row < 480; ++row) png_write_row(png, rgb.data() + row * 640 * 3);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}

void TakeShot(const ScriptLine& line) {
    // Copied under the lock and called outside it, so the reader may itself call
    // SetBackBufferReader. A failed shot is reported and the run goes on.
    BackBufferReader reader;
    {
        std::lock_guard<std::mutex> guard(readerLock);
        reader = backBufferReader;
    }
    std::vector<uint8_t> rgb;
    if (!reader) {
        std::fprintf(stderr, "shot %ld %s: no back buffer to read, nothing written\n", line.frame, line.file.c_str());
    } else if (!reader(rgb) || rgb.size() != 640 * 480 * 3) {
        std::fprintf(stderr, "shot %ld %s: the back buffer could not be read\n", line.frame, line.file.c_str());
    } else if (!WritePng(line.file, rgb)) {
        std::fprintf(stderr, "shot %ld %s: cannot write the file\n", line.frame, line.file.c_str());
    }
}

// The resident memory; the heap's bytes in use (allocated, and mapped blocks) and free.
void PrintCounts(const std::string& when) {
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr,
                 "counts %s: resident-kb %ld heap-in-use-kb %zu heap-free-kb %zu textures %lld vertex-buffers %lld "
                 "index-buffers %lld declarations %lld sound-buffers %lld\n",
                 when.c_str(), ResidentKilobytes(), (heap.uordblks + heap.hblkhd) / 1024, heap.fordblks / 1024,
                 (long long)LiveLayerObjects(LayerObject::Texture),
                 (long long)LiveLayerObjects(LayerObject::VertexBuffer),
                 (long long)LiveLayerObjects(LayerObject::IndexBuffer),
                 (long long)LiveLayerObjects(LayerObject::VertexDeclaration),
                 (long long)LiveLayerObjects(LayerObject::SoundBuffer));
}

// Runs after the destructors of every global object (the models and the sound bank release
// their objects there), when the process ends normally.
__attribute__((destructor)) void PrintCountsAtExit() {
    // The flag is set as the script is loaded, so a script with a counts line gets this last
    // reading even if the run ends before that line's frame.
    if (countsAtExit) PrintCounts("exit");
}

}  // namespace

bool TestDriverActive() { return TheDriver().active; }

void SetBackBufferReader(BackBufferReader reader) {
    std::lock_guard<std::mutex> guard(readerLock);
    backBufferReader = std::move(reader);
}

// DispatchMessageA calls this before it hands a WM_USER message to the window procedure, so the
// step already sees the input its lines set.
void TestDriverFrameStepStarts() {
    Driver& driver = TheDriver();
    ++driver.frame;
    // The script is in frame order, so the search goes on from the last range. With lines at
    // frames 1, 1 and 3, step 1 gets [0, 2), step 2 the empty [2, 2) and step 3 [2, 3).
    driver.first = driver.last;
    while (driver.first < driver.script.size() && driver.script[driver.first].frame < driver.frame) ++driver.first;
    driver.last = driver.first;
    while (driver.last < driver.script.size() && driver.script[driver.last].frame == driver.frame) ++driver.last;
    for (size_t k = driver.first; k < driver.last; ++k) {
        const ScriptLine& line = driver.script[k];
        switch (line.command) {
            case Command::KeyDown: driver.keys[line.value] = 0x80; break;
            case Command::KeyUp: driver.keys[line.value] = 0; break;
            case Command::ButtonDown: driver.controller.buttons[line.value] = 0x80; break;
            case Command::ButtonUp: driver.controller.buttons[line.value] = 0; break;
            case Command::AxisX: driver.controller.x = static_cast<int32_t>(line.value); break;
            case Command::AxisY: driver.controller.y = static_cast<int32_t>(line.value); break;
            case Command::Pace: driver.paced = true; break;
            case Command::Shot:
            case Command::Quit:
            case Command::Counts:
            case Command::Sleep: break;
        }
    }
}

void TestDriverReportFirstDraw(const std::string& kind) {
    const Driver& driver = TheDriver();
    if (driver.active && driver.frame > 0)
        std::fprintf(stderr, "first draw of a kind in frame step %ld: %s\n", driver.frame, kind.c_str());
}

// PeekMessageA calls this as it returns WM_QUIT, so the timers and windows counted are those still
// there at that point.
void TestDriverRunEnds() {
    std::fprintf(stderr, "test driver: %ld frame steps, %d timers running, %d windows open\n", TheDriver().frame,
                 RunningTimerCount(), LiveWindowCount());
}

void TestDriverFrameStepEnded(HWND window) {
    Driver& driver = TheDriver();
    // A pace line is applied as its step starts, so that same step is the first to wait here.
    if (driver.paced) WaitForWholeAudioBuffer();
    for (size_t k = driver.first; k < driver.last; ++k) {
        const ScriptLine& line = driver.script[k];
        if (line.command == Command::Counts) PrintCounts(std::to_string(line.frame));
        // This passes real time, and lines run in file order, so a sleep before a shot of the same
        // frame delays the shot.
        if (line.command == Command::Sleep) std::this_thread::sleep_for(std::chrono::milliseconds(line.value));
        if (line.command == Command::Shot) TakeShot(line);
        if (line.command == Command::Quit) {
            StopPacingAudio();  // the close stops the music, which needs the audio thread
            // Only queued: the window procedure gets it when the message loop dispatches it, and
            // the remaining lines of this step still run.
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
    }
}

bool ScriptedSeed(uint32_t& seed) {
    const Driver& driver = TheDriver();
    // Without a seed line the caller's value is left untouched. The flag is separate because 0 is
    // a valid seed.
    if (driver.seeded) seed = driver.seed;
    return driver.seeded;
}

bool ScriptedKeysInUse() { return TheDriver().keysInUse; }

// The live 256-byte table, not a copy: 0x80 is down, 0 is up, and a pointer kept by the caller
// shows later changes.
const uint8_t* ScriptedKeyState() { return TheDriver().keys; }

void PressKey(uint8_t code, bool down) {
    Driver& driver = TheDriver();
    driver.keysInUse = true;
    driver.keys[code] = down ? 0x80 : 0;
}

bool ScriptedControllerAttached() { return TheDriver().controllerAttached; }

const ScriptedController& ScriptedControllerState() { return TheDriver().controller; }
