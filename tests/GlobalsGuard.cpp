// Every test leaves the game as it found it, so that the tests pass together in one process,
// in any order and filtered, as well as one per process: the game's values are put back after
// each test, and a test that leaves a device, window, input device or layer object behind
// fails with what it left.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Settings.h"
#include "app/Shell.h"
#include "app/StartupLoader.h"
#include "device/GameTextures.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "device/InputDevices.h"
#include "device/SoundBank.h"
#include "game/CameraState.h"
#include "game/CarTable.h"
#include "game/Controls.h"
#include "game/CpuCar.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/TestHooks.h"
#include "platform/win32.h"
#include "render/SandParticles.h"
#include "render/SceneLight.h"
#include "storage/Music.h"
#include "storage/SavedFiles.h"

namespace {

// The bytes of one plain value of the game, taken and written back. The guard allocates
// nothing from one test to the next, so that a test sees the heap as it would alone.
class SavedValue {
public:
    template <class T>
    explicit SavedValue(T& value) : place(&value), bytes(sizeof(T)) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values can be put back byte for byte");
    }
    void Take() { std::memcpy(bytes.data(), place, bytes.size()); }
    void PutBack() const { std::memcpy(place, bytes.data(), bytes.size()); }

private:
    void* place;
    std::vector<unsigned char> bytes;
};

// Every value of the game that a test may set or a step may change.
std::vector<SavedValue> GameValues() {
    return {
        // settings and controls
        SavedValue(ghostEnabled), SavedValue(treeCount), SavedValue(viewRange), SavedValue(keyCodes),
        SavedValue(padButtons), SavedValue(keyBits), SavedValue(padBits),
        // the shell and the start-up loader
        SavedValue(soundAvailable), SavedValue(lastFrameTime), SavedValue(resetFrameClock), SavedValue(textureCount),
        SavedValue(startDir),
        // the device set-up's values
        SavedValue(deviceCaps), SavedValue(presentParams), SavedValue(viewport), SavedValue(lightAmbient),
        SavedValue(lightDiffuse),
        // the course
        SavedValue(pointX), SavedValue(pointZ), SavedValue(pointHeight), SavedValue(pointHeading),
        SavedValue(axisSign), SavedValue(currentCourse), SavedValue(segmentCount), SavedValue(courseGrid),
        // the cars and the state machine
        SavedValue(carParams), SavedValue(carCount), SavedValue(cpuCarWork), SavedValue(cpuFinishMs),
        SavedValue(stateHandlers), SavedValue(finishCounter), SavedValue(acceptHeld), SavedValue(gameState),
        SavedValue(menuCursor), SavedValue(pauseStartMs), SavedValue(pausedFrom), SavedValue(pausedMs),
        SavedValue(replayReturnState), SavedValue(resetCpuCar), SavedValue(resetGhostCar), SavedValue(resetPlayerCar),
        // the run, the ghost and the selection
        SavedValue(playerCarState), SavedValue(cpuCarState), SavedValue(ghostCarState), SavedValue(inputLog),
        SavedValue(ghostRun), SavedValue(raceTick), SavedValue(replayTick), SavedValue(bestTimeTrialMs),
        SavedValue(bestVersusMs), SavedValue(finalTimeMs), SavedValue(lapTimes), SavedValue(raceStartMs),
        SavedValue(raceTimeMs), SavedValue(replayStartMs),
        SavedValue(courseChoice), SavedValue(cpuCar), SavedValue(cpuStrength), SavedValue(replayIndex),
        SavedValue(selectedCar), SavedValue(transmission),
        // the cameras and the particles
        SavedValue(cameras), SavedValue(sandParticles),
        // the music and saved-file lists
        SavedValue(musicFiles), SavedValue(musicFileCount), SavedValue(currentMusic), SavedValue(replayFiles),
        SavedValue(replayCount),
    };
}

// What a test must release itself, by name: the objects the game holds in its globals, the
// platform layer's live objects of each kind, the waiting messages and the cursor.
struct Held {
    const char* name;
    int slot;  // of a texture, else -1
    uintptr_t value;
};
constexpr int kHeldCount = 16 + kGameTextureCount + 4 + kLayerObjectKinds;
using HeldObjects = std::array<Held, kHeldCount>;

uintptr_t Address(const void* object) { return reinterpret_cast<uintptr_t>(object); }

bool MessagesWaiting() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

// The cursor's display count, as showing it once and hiding it again tells.
int CursorCount() {
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

HeldObjects HeldNow() {
    HeldObjects held{};
    int n = 0;
    auto hold = [&held, &n](const char* name, uintptr_t value, int slot = -1) { held.at(n++) = {name, slot, value}; };
    hold("Direct3D", Address(direct3D));
    hold("device", Address(device));
    hold("sprite", Address(sprite));
    hold("font", Address(font));
    hold("window", Address(mainWindow));
    hold("single-instance mutex", Address(singleInstanceMutex));
    hold("mesh vertex declaration", Address(meshVertexDecl));
    hold("particle vertex declaration", Address(particleVertexDecl));
    hold("DirectInput", Address(inputDevices.directInput));
    hold("keyboard", Address(inputDevices.keyboard));
    hold("controller", Address(inputDevices.joystick));
    hold("DirectSound", Address(soundBank.directSound));
    hold("frame timer", frameTimerId);
    hold("music thread", musicThread.joinable());
    hold("waiting messages", MessagesWaiting());
    hold("cursor display count", uintptr_t(CursorCount()));
    for (int slot = 0; slot < kGameTextureCount; ++slot) hold("game texture", Address(gameTextures[slot]), slot);
    for (int map = 0; map < 4; ++map) hold("course map", Address(courseMapTextures[map]), map);
    constexpr const char* kinds[kLayerObjectKinds] = {"live textures", "live vertex buffers", "live index buffers",
                                                      "live vertex declarations", "live sound buffers"};
    for (int kind = 0; kind < kLayerObjectKinds; ++kind) hold(kinds[kind], LiveLayerObjects(LayerObject(kind)));
    return held;
}

std::string Differences(const HeldObjects& found, const HeldObjects& left) {
    std::string text;
    for (int i = 0; i < kHeldCount; ++i) {
        if (left[i].value == found[i].value) continue;
        text += std::string("\n  ") + found[i].name + (found[i].slot >= 0 ? " " + std::to_string(found[i].slot) : "") +
                ": found " + std::to_string(found[i].value) + ", left " + std::to_string(left[i].value);
    }
    return text;
}

// Every menu screen sees one tick with every control up, which frees its edge latches as a
// player letting go does; the screens keep them to themselves.
void LetGoOnEveryMenuScreen() {
    for (u32 screen : {TimeTrialCarSelect, VersusCarSelect, MainMenu, ReplayList, PauseTimeTrial, Settings,
                       TimeTrialCourseSelect, VersusCourseSelect}) {
        gameState = screen;
        keyBits = padBits = 0;
        StepGame();
    }
}

class GlobalsGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        for (SavedValue& value : values) value.Take();
        held = HeldNow();
        pendingRequest = frameRequestPending.load();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        const std::string differences = Differences(held, HeldNow());
        if (!differences.empty()) ADD_FAILURE() << "The test left objects otherwise than it found them:" << differences;
        PutBack();
        LetGoOnEveryMenuScreen();
        PutBack();
        frameRequestPending = pendingRequest;
    }
    void PutBack() const {
        for (const SavedValue& value : values) value.PutBack();
    }

    std::vector<SavedValue> values = GameValues();
    HeldObjects held{};
    uint32_t pendingRequest = 0;
};

// Listens from before the first test; at each test's end it reports before the default printer.
const bool guarding = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalsGuard);
    return true;
}();

}  // namespace
