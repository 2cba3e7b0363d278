// The soak's player. Each frame step it looks at the screen the game core is on (here, in
// this process) and holds keys as a player might: it picks the next thing to do on the main
// menu at random (a time trial or a versus race on a random course, car and gearbox, the
// replay list, the settings; in the first game minute a short look at each kind of view),
// drives races to their finish with the scripted driver, pauses, resumes and
// quits at random, watches replays whole or in part, and saves about half of its finished
// runs. Every key is held for two frame steps and let go for two, as the menus' latches
// want it; the pause menu's choice is a tap of one frame step, so that the screen it leads
// to does not take the key as its own.
#include "SoakPlanner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <set>
#include <thread>

#include "ScriptedDriver.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "game/Controls.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/Random.h"
#include "platform/TestHooks.h"
#include "render/Cameras.h"
#include "render/SegmentMesh.h"
#include "storage/SavedFiles.h"

namespace {

// DirectInput key codes of the keys the settings file gives by default.
constexpr int kEscape = 1, kZ = 44, kX = 45, kUp = 200, kLeft = 203, kRight = 205, kDown = 208;

using Keys = std::set<int>;

enum class Activity { None, TimeTrial, Versus, Replays, Settings };
enum class PauseChoice { Resume, Restart, Quit };

struct Episode {
    Activity activity = Activity::None;
    int32_t course = 1, car = 0, gearbox = 0;
    bool started = false;       // the race or the first replay has begun
    int32_t pauseAtTick = -1;   // a race or replay tick at which to pause, or -1
    int32_t quitAtTick = -1;    // a race tick at which to pause and quit, or -1
    PauseChoice choice = PauseChoice::Resume;
    int32_t replaysLeft = 0, replayTarget = 0;
    int32_t settingsPresses = 0;
    bool save = false;  // the answer to the save prompt
    bool warmUp = false;  // one of the first game minute's short looks at each kind of view
};

class Player {
public:
    Player(long frames, uint32_t seed) : target(frames), seed(seed), random(seed) {}

    SoakPlan Plan();

private:
    Keys NextKeys();
    void Decide();
    void DecideMainMenu();
    void StartWarmUp();
    void DecideCarSelect();
    void DecideCourseSelect();
    void DecideRace();
    void DecideReplay();
    void DecidePause();
    void DecideSavePrompt();
    void DecideReplayList();
    void DecideSettings();

    void Press(int key) { actions.insert(actions.end(), {{key}, {key}, {}, {}}); }
    // One frame step only: a screen reached by it does not see the key still held.
    void Tap(int key) { actions.insert(actions.end(), {{key}, {}, {}}); }
    void Idle(int frames) { actions.insert(actions.end(), frames, Keys{}); }
    int Chance(int percent) { return int(random() % 100) < percent; }
    int32_t Between(int32_t low, int32_t high) { return low + int32_t(random() % uint32_t(high - low + 1)); }
    void Pause(PauseChoice choice) {
        episode.choice = choice;
        Press(kEscape);
    }
    int ReplayFiles() const;

    long target;
    uint32_t seed;
    std::mt19937 random;
    std::deque<Keys> actions;
    Episode episode;
    SoakPlan plan;
    long frame = 0;
    long closingFrame = 0;  // the frame step at which the Menu key closes the game
    int32_t baselineCourse = 0;  // the course of the first main-menu visit after a game minute
    int warmUps = 0;             // the warm-up episodes begun
    bool replayBegun = false;    // the replay on the screen (or paused) has had its first look
    u32 lastDecided = ~0u;       // the state of the last decision
    bool firstLook = false;      // this decision is the first in its state
    long framesInState = 0;
    long framesAtReplayEnd = 0;
    double lastHeading = 0;
    std::chrono::steady_clock::time_point lastSave{};
};

ControlBits BitsOf(const Keys& keys) {
    ControlBits bits = 0;
    for (int slot = 0; slot < 10; ++slot)
        if (keys.count(int(keyCodes[slot])) != 0) bits |= controlBitTable[slot];
    return bits;
}

// The game's generator draws the computer car, the trees and rows of the courses' meshes
// and the replay camera's places: the plan draws them in the same order from the same seed,
// building the meshes on a device of its own and choosing the replay camera every frame step
// the game draws a replay's view.
class PlanDevice {
public:
    PlanDevice() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "SoakPlan";
        RegisterClassA(&windowClass);
        mainWindow = CreateWindowExA(0, "SoakPlan", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        if (mainWindow == nullptr || InitDirect3DWindowed(mainWindow) != 1) std::abort();
    }
    ~PlanDevice() {
        for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
        ReleaseDirect3D();
        DestroyWindow(mainWindow);
        mainWindow = nullptr;
    }
    PlanDevice(const PlanDevice&) = delete;
    PlanDevice& operator=(const PlanDevice&) = delete;
};

// The values the start-up loader leaves: course 1 built from the seed, the car table, the
// settings file beside the game, best times and ghost of course 1, the main menu.
void StartGame(uint32_t seed) {
    ReadSettingsFile(VMQ_RUN_DIR "/VMQ.ini");
    CarModelNames names[carCapacity];
    ReadCarTable("data/car.txt", names);
    crt::srand(seed);
    if (chdir("data") != 0) std::abort();
    LoadStartupCourse();
    if (chdir("..") != 0) std::abort();
    currentCourse = 1;
    UseVirtualClock(1000);
    raceTick = replayTick = -180;
    gameState = MainMenu;
    menuCursor = 0;
    acceptHeld = 0;
    playerCarState = CarState{};
    playerCarState.nextCheckpoint = 2;
    transmission = selectedCar = cpuStrength = 0;
    cameras.flyStep = 0;
    cameras.flyPoint = 1;
    cameras.flyTarget = 2;
    bestTimeTrialMs = bestVersusMs = noTimeMs;
    LoadBestTimes();
    ghostRun.ghostAvailable = LoadGhost();
}

// One frame step of the game under the test driver: the clock moves on 17 ms, the keys
// are read, and the state's handlers run.
void StepFrame(const Keys& keys) {
    AdvanceVirtualClock(17);
    keyBits = BitsOf(keys);
    padBits = 0;
    StepGame();
}

// The states whose frames the game draws from the replay camera.
bool DrawsReplayView(u32 state) {
    return state == TimeTrialReplay || state == TimeTrialReplayEnd || state == TimeTrialSavePrompt ||
           state == PauseTimeTrialReplay || state == VersusReplay || state == VersusReplayEnd ||
           state == VersusSavePrompt || state == PauseVersusReplay;
}

// One frame step of the game under the test driver, with its drawing's draws from the
// generator.
void StepDrawnFrame(const Keys& keys) {
    StepFrame(keys);
    if (DrawsReplayView(gameState)) ReplayCamera();
}

ControlBits DrivingBits(double& lastHeading) {
    const double yawRate = scripted::WrapDegrees(playerCarState.heading - lastHeading);
    lastHeading = playerCarState.heading;
    return scripted::DriverInput(playerCarState, yawRate, carParams[selectedCar]);
}

Keys KeysOf(ControlBits bits) {
    Keys keys;
    if (bits & ControlLeft) keys.insert(kLeft);
    if (bits & ControlRight) keys.insert(kRight);
    if (bits & ControlAccel) keys.insert(kX);
    if (bits & ControlBrake) keys.insert(kZ);
    return keys;
}

bool IsRace(u32 state) { return state == TimeTrialRace || state == VersusRace; }
bool IsReplay(u32 state) { return state == TimeTrialReplay || state == VersusReplay; }

int Player::ReplayFiles() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("replay")) count += entry.path().extension() == ".rep";
    return count;
}

void Player::DecideMainMenu() {
    if (episode.activity == Activity::None) {
        if (frame > 1) {  // the frame step just run ended on the main menu
            plan.samples.push_back({frame - 1, currentCourse});
            plan.script += "counts " + std::to_string(frame - 1) + "\n";
        }
        if (baselineCourse == 0 && frame - 1 >= kFramesPerMinute) baselineCourse = currentCourse;
        if (frame >= target && (currentCourse == baselineCourse || baselineCourse == 0)) {
            closingFrame = frame;
            Press(kEscape);  // closes the game
            return;
        }
        const int roll = Between(0, 99);
        episode = Episode{};
        episode.course = Between(1, 3);
        if (frame >= target) {  // a short time trial that loads the baseline's course
            episode.activity = Activity::TimeTrial;
            episode.course = baselineCourse;
            episode.quitAtTick = 60;
            Idle(1);
            return;
        }
        episode.car = Between(0, carCount - 1);
        episode.gearbox = Between(0, 1);
        if (warmUps < 3) {
            StartWarmUp();
            Idle(1);
            return;
        }
        if (roll < 35) {
            episode.activity = Activity::TimeTrial;
            if (Chance(40)) episode.pauseAtTick = Between(0, 2000);
            if (Chance(25)) episode.quitAtTick = Between(60, 2500);
        } else if (roll < 60) {
            episode.activity = Activity::Versus;
            if (Chance(50)) episode.pauseAtTick = Between(0, 500);
            if (Chance(30)) episode.quitAtTick = Between(120, 900);
        } else if (roll < 85 && ReplayFiles() > 0) {
            episode.activity = Activity::Replays;
            episode.replaysLeft = Between(1, 3);
            episode.replayTarget = -1;
        } else {
            episode.activity = Activity::Settings;
            episode.settingsPresses = Between(2, 8);
        }
        Idle(Between(1, 20));
        return;
    }
    if (episode.started) {  // back from the activity
        episode = Episode{};
        Idle(1);
        return;
    }
    const u32 row = episode.activity == Activity::Versus      ? 0
                    : episode.activity == Activity::TimeTrial ? 1
                    : episode.activity == Activity::Replays   ? 2
                                                              : 3;
    if (menuCursor < row) return Press(kDown);
    if (menuCursor > row) return Press(kUp);
    if (episode.activity == Activity::Settings) episode.started = true;
    Press(kX);
}

// The first game minute looks at each kind of view for a few seconds: the versus replays
// of all three courses, a time trial with a pause and a versus race. The graphics driver
// keeps what it builds for each new kind of draw (programs, compiled shader variants); the
// growth after the first minute is then the soak's to find.
void Player::StartWarmUp() {
    episode.warmUp = true;
    if (warmUps == 0) {
        episode.activity = Activity::Replays;
        episode.replaysLeft = 3;
    } else {
        episode.activity = warmUps == 1 ? Activity::TimeTrial : Activity::Versus;
        episode.pauseAtTick = warmUps == 1 ? 120 : -1;
        episode.quitAtTick = 240;
    }
    warmUps += 1;
}

void Player::DecideCarSelect() {
    if (episode.started || (episode.activity != Activity::TimeTrial && episode.activity != Activity::Versus))
        return Press(kZ);  // back to the main menu
    if (selectedCar < episode.car) return Press(kRight);
    if (selectedCar > episode.car) return Press(kLeft);
    if (transmission != episode.gearbox) return Press(episode.gearbox == 1 ? kDown : kUp);
    Press(kX);
}

void Player::DecideCourseSelect() {
    if (episode.started) return Press(kZ);
    if (courseChoice < episode.course) return Press(kRight);
    if (courseChoice > episode.course) return Press(kLeft);
    episode.started = true;
    lastHeading = 0;
    plan.racesByCourseAndMode[episode.course][gameState == VersusCourseSelect] += 1;
    Press(kX);
}

void Player::DecideRace() {
    if (episode.pauseAtTick >= 0 && raceTick >= episode.pauseAtTick) {
        episode.pauseAtTick = -1;
        return Pause(Chance(15) ? PauseChoice::Restart : PauseChoice::Resume);
    }
    // A time trial that has not finished after a long while (the scripted driver takes
    // about five game minutes for three laps) is given up.
    // At the end of the soak's time the race is left too.
    if ((episode.quitAtTick >= 0 && raceTick >= episode.quitAtTick) || raceTick > 40000 ||
        (frame >= target && raceTick >= 0)) {
        episode.quitAtTick = -1;
        return Pause(PauseChoice::Quit);
    }
    actions.push_back(KeysOf(DrivingBits(lastHeading)));
}

void Player::DecideReplay() {
    // A replay of a run that did not finish stays on its last recorded tick: leave it.
    if (replayTick >= raceTick && framesInState > 0) {
        if (++framesAtReplayEnd > 120) {
            framesAtReplayEnd = 0;
            return Pause(PauseChoice::Quit);
        }
    }
    if (!replayBegun) {  // the first look at this replay
        replayBegun = true;
        episode.pauseAtTick = episode.warmUp ? 240 : Chance(30) ? Between(0, std::max(raceTick, 0)) : -1;
    }
    if (frame >= target && replayTick >= 0) episode.pauseAtTick = replayTick;
    if (episode.pauseAtTick >= 0 && replayTick >= episode.pauseAtTick) {
        episode.pauseAtTick = -1;
        return Pause(episode.warmUp || Chance(40) ? PauseChoice::Quit : PauseChoice::Resume);
    }
    Idle(1);
}

// The pause menu's rows: 0 resume, 1 restart, 2 quit.
void Player::DecidePause() {
    const u32 row = episode.choice == PauseChoice::Resume ? 0 : episode.choice == PauseChoice::Restart ? 1 : 2;
    if (row == 0) return Press(kZ);
    if (menuCursor < row) return Press(kDown);
    if (menuCursor > row) return Press(kUp);
    episode.choice = PauseChoice::Resume;
    Tap(kX);
}

// Saves most runs. Replay files are named by the second of saving, and two saves in one
// second make one file: the plan and the game each wait a second before a save.
void Player::DecideSavePrompt() {
    if (firstLook) episode.save = Chance(75);
    if (episode.save && menuCursor != 0) return Press(kLeft);   // the yes row
    if (!episode.save && menuCursor != 1) return Press(kRight);  // the no row
    if (episode.save) {
        // The game may be faster than a second from save to save: it waits too.
        std::this_thread::sleep_until(lastSave + std::chrono::milliseconds(1100));
        lastSave = std::chrono::steady_clock::now();
        plan.script += "sleep " + std::to_string(frame) + " 1100\n";
        plan.savedReplays += 1;
    }
    Press(kX);
}

void Player::DecideReplayList() {
    if (episode.replaysLeft == 0) return Press(kZ);
    if (episode.warmUp) episode.replayTarget = std::min(3 - episode.replaysLeft, replayCount - 2);
    if (episode.replayTarget < 0 || episode.replayTarget > replayCount - 2)
        episode.replayTarget = Between(0, replayCount - 2);
    if (replayIndex < episode.replayTarget) return Press(kDown);
    if (replayIndex > episode.replayTarget) return Press(kUp);
    episode.started = true;
    episode.replaysLeft -= 1;
    episode.replayTarget = -1;
    Press(kX);
}

void Player::DecideSettings() {
    if (episode.settingsPresses-- <= 0) return Press(kZ);
    const int keys[] = {kUp, kDown, kLeft, kRight};
    Press(keys[Between(0, 3)]);
}

bool IsPause(u32 state) {
    return state == PauseTimeTrial || state == PauseTimeTrialReplay || state == PauseVersus || state == PauseVersusReplay;
}

void Player::Decide() {
    if (!IsReplay(gameState) && !IsPause(gameState)) replayBegun = false;
    firstLook = gameState != lastDecided;
    lastDecided = gameState;
    // A screen the player does not leave in a long while (it should not happen) is left
    // with the keys that leave screens.
    if (framesInState > 20000 || (framesInState > 3000 && !IsRace(gameState) && !IsReplay(gameState))) {
        framesInState = 0;
        return Press(gameState == MainMenu ? kX : Chance(50) ? kZ : kEscape);
    }
    switch (gameState) {
        case MainMenu: return DecideMainMenu();
        case TimeTrialCarSelect:
        case VersusCarSelect: return DecideCarSelect();
        case TimeTrialCourseSelect:
        case VersusCourseSelect: return DecideCourseSelect();
        case TimeTrialRace:
        case VersusRace: return DecideRace();
        case TimeTrialReplay:
        case VersusReplay: return DecideReplay();
        case PauseTimeTrial:
        case PauseTimeTrialReplay:
        case PauseVersus:
        case PauseVersusReplay: return DecidePause();
        case TimeTrialSavePrompt:
        case VersusSavePrompt: return DecideSavePrompt();
        case ReplayList: return DecideReplayList();
        case Settings: return DecideSettings();
        default: return Idle(1);  // the finish and the replay's end move on by themselves
    }
}

Keys Player::NextKeys() {
    if (actions.empty()) Decide();
    if (actions.empty()) Idle(1);
    Keys keys = actions.front();
    actions.pop_front();
    return keys;
}

SoakPlan Player::Plan() {
    StartGame(seed);
    plan.script = "seed " + std::to_string(seed) + "\n";
    plan.statesVisited.assign(21, 0);
    Keys held;
    u32 stateBefore = gameState;
    int32_t courseBefore = currentCourse;
    for (frame = 1; closingFrame == 0 || frame <= closingFrame; ++frame) {
        if (frame > target + 1000000) std::abort();  // the player found no way back to the main menu
        const Keys keys = NextKeys();
        for (int key : held)
            if (keys.count(key) == 0) plan.script += "key " + std::to_string(frame) + " up " + std::to_string(key) + "\n";
        for (int key : keys)
            if (held.count(key) == 0)
                plan.script += "key " + std::to_string(frame) + " down " + std::to_string(key) + "\n";
        held = keys;
        StepDrawnFrame(keys);
        plan.statesVisited[gameState] += 1;
        framesInState = gameState == stateBefore ? framesInState + 1 : 0;
        if (currentCourse != courseBefore) plan.courseLoads += 1;
        if (IsReplay(gameState) && !IsReplay(stateBefore) && !IsPause(stateBefore))
            plan.replaysByCourseAndMode[currentCourse][gameState == VersusReplay] += 1;
        stateBefore = gameState;
        courseBefore = currentCourse;
    }
    plan.frames = closingFrame;
    plan.script += "quit " + std::to_string(closingFrame + 120) + "\n";
    return plan;
}

}  // namespace

SoakPlan PlanSoak(long frames, uint32_t seed) {
    PlanDevice device;
    return Player(frames, seed).Plan();
}

void WriteVersusReplays(uint32_t seed) {
    std::mt19937 random(seed);
    StartGame(seed);
    for (int32_t course = 1; course <= 3; ++course) {
        currentCourse = course;
        LoadCourse();
        selectedCar = int32_t(random() % uint32_t(carCount));
        cpuCar = int32_t(random() % uint32_t(carCount));
        cpuStrength = int32_t(random() % 5);
        transmission = 0;
        gameState = VersusRace;
        resetPlayerCar = resetCpuCar = resetGhostCar = 1;
        double lastHeading = 0;
        // The first replay is of a race cut short, the others of whole races.
        const int32_t ticks = course == 1 ? 1500 + int32_t(random() % 1500) : 40000;
        while ((gameState == VersusRace && raceTick < ticks) || gameState == VersusFinished)
            StepFrame(KeysOf(DrivingBits(lastHeading)));
        SaveReplay(1);
        for (const auto& entry : std::filesystem::directory_iterator("replay")) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 18 && name.rfind("2000", 0) != 0)
                std::filesystem::rename(entry.path(), "replay/2000010100000" + std::to_string(course) + ".rep");
        }
    }
    for (int32_t course = 1; course <= 3; ++course) {
        std::filesystem::remove("data/bestlap" + std::to_string(course) + ".dat");
        std::filesystem::remove("replay/ghost" + std::to_string(course) + ".dat");
    }
}
