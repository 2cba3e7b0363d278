// The picture tour: the real game, driven by a test script, writes a picture of every game
// state it can reach from its menus (each menu with its cursor on each item, the car and
// course selects, the race on each course with its pause menu, the settings, the versus
// race, the replay list with files and the replay of each course, a time trial with the
// ghost). Every picture must hold a scene (not black, not one colour), and the race display
// and the lit menu items must stand where the layouts put them: each opaque texel of a drawn
// cell shows on the screen as it is in its texture, the sprites being texel-exact at 1:1.
// Every run starts from one seed, so that the scenery drawn from the generator and the
// computer car come out the same each time. With VMQ_TOUR_PICTURES naming a folder, the
// pictures are kept there (scripts/screens), and the tour goes on to a time trial and a
// versus race driven to their finish, the versus race's replay and the save prompts, and the
// files the game saved in each part are kept beside the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentImageHelpers.h"
#include "CourseLayout.h"
#include "GameFixtures.h"
#include "GameWindowDevice.h"
#include "ImageMakers.h"
#include "RaceFixtures.h"
#include "RunGame.h"
#include "app/Settings.h"
#include "course/Course.h"
#include "game/CpuCar.h"
#include "platform/ImageDecode.h"
#include "platform/Random.h"
#include "render/SegmentMesh.h"
#include "storage/SavedFiles.h"

namespace {
namespace fs = std::filesystem;

// The start-up seed of every run of the tour.
constexpr uint32_t kTourSeed = 7;

// DirectInput key codes of the default controls.
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kAccel = 45, kBrake = 44, kMenu = 1;

// A cell of a texture and where the screen shows it.
struct PlacedCell {
    std::string texture;  // "Texture12.dds", "map1.dds", ...
    PixelRect cell;
    int x, y;
};

PlacedCell Glyph(PixelRect cell, int x, int y) { return {"Texture12.dds", cell, x, y}; }
PlacedCell Whole(const std::string& texture, int size, int x, int y) { return {texture, {0, 0, size, size}, x, y}; }

const PixelRect kVersusWord{0, 125, 150, 150}, kTimeTrialWord{0, 150, 200, 175}, kReplayWord{0, 50, 100, 75},
    kSettingsWord{0, 100, 125, 125};

// The race display's dials, course map and lap label (up to where the lap digit stands).
std::vector<PlacedCell> RaceDisplay(int course) {
    return {Whole("Texture9.dds", 128, 210, 340), Whole("Texture8.dds", 128, 325, 340),
            Whole("map" + std::to_string(course) + ".dds", 128, 500, 300), Glyph({0, 25, 76, 50}, 460, 70)};
}

std::vector<PlacedCell> With(std::vector<PlacedCell> cells, const std::vector<PlacedCell>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

struct Shot {
    std::string name;
    int frame;
    std::vector<PlacedCell> cells;
};

// Writes the script frame by frame: each key press goes down, stays three frames and is
// released, and the next command comes some frames later.
class Tour {
public:
    explicit Tour(std::string folder) : folder(std::move(folder)) {}
    void Press(int key, int repeat = 1) {
        for (int i = 0; i < repeat; i++) {
            Line("key " + std::to_string(frame) + " down " + std::to_string(key));
            Line("key " + std::to_string(frame + 3) + " up " + std::to_string(key));
            frame += 12;
        }
    }
    // A press of one frame, for screens that act on a held key without waiting for its release.
    void Tap(int key) {
        Line("key " + std::to_string(frame) + " down " + std::to_string(key));
        Line("key " + std::to_string(frame + 1) + " up " + std::to_string(key));
        frame += 12;
    }
    void Down(int key) { Line("key " + std::to_string(frame++) + " down " + std::to_string(key)); }
    void Up(int key) { Line("key " + std::to_string(frame++) + " up " + std::to_string(key)); }
    void Wait(int frames) { frame += frames; }
    int Frame() const { return frame; }
    void KeyAt(int at, int key, bool down) {
        Line("key " + std::to_string(at) + (down ? " down " : " up ") + std::to_string(key));
    }
    void Take(const std::string& name, const std::vector<PlacedCell>& cells = {}) {
        Line("shot " + std::to_string(frame) + " " + folder + "/" + name + ".png");
        shots.push_back({name, frame, cells});
        frame += 2;
    }
    std::string Script() const {
        return "seed " + std::to_string(kTourSeed) + "\n" + script + "quit " + std::to_string(frame + 2) + "\n";
    }

    std::vector<Shot> shots;

private:
    void Line(const std::string& line) { script += line + "\n"; }
    std::string folder;
    std::string script;
    int frame = 30;
};

// A race started from a course select: the countdown, then the throttle held for a while
// (or not, so that the ghost draws away in front).
void Race(Tour& tour, const std::string& name, const std::vector<PlacedCell>& display, bool throttle = true) {
    tour.Press(kAccel);
    tour.Wait(40);
    tour.Take(name + "-countdown", display);
    tour.Wait(130);
    if (throttle) tour.Down(kAccel);
    tour.Wait(throttle ? 200 : 70);
    tour.Take(name, display);
    if (throttle) tour.Up(kAccel);
    tour.Wait(2);
}

// Opens the pause menu and quits from it, picturing it with the cursor on each row.
void PauseAndQuit(Tour& tour, const std::string& name, const std::vector<PlacedCell>& display) {
    tour.Press(kMenu);
    tour.Take(name + "-resume", With(display, {Glyph({0, 175, 50, 200}, 295, 210)}));
    tour.Press(kDown);
    tour.Take(name + "-restart", With(display, {Glyph({50, 175, 175, 200}, 258, 240)}));
    tour.Press(kDown);
    tour.Take(name + "-quit", With(display, {Glyph({175, 175, 250, 200}, 283, 270)}));
    tour.Press(kAccel);
}

// The pictures of the menus, the settings, the time trials on the three courses (the first
// with the ghost) and the versus race.
void MenusAndRaces(Tour& tour) {
    tour.Take("main-versus", {Glyph(kVersusWord, 245, 280)});
    tour.Press(kDown);
    tour.Take("main-time-trial", {Glyph(kTimeTrialWord, 220, 310)});
    tour.Press(kDown);
    tour.Take("main-replays", {Glyph(kReplayWord, 270, 340)});
    tour.Press(kDown);
    tour.Take("main-settings", {Glyph(kSettingsWord, 258, 370)});

    tour.Press(kAccel);
    const PlacedCell title = Glyph(kSettingsWord, 258, 50);
    tour.Take("settings-ghost", {title, Glyph({0, 200, 150, 225}, 100, 120), Glyph({50, 75, 125, 100}, 350, 120)});
    tour.Press(kRight);
    tour.Take("settings-ghost-on", {title, Glyph({0, 75, 50, 100}, 450, 120)});
    tour.Press(kDown);
    tour.Press(kRight);
    tour.Take("settings-strength", {title, Glyph({125, 225, 200, 250}, 100, 210), Glyph({25, 0, 50, 25}, 400, 210)});
    tour.Press(kDown);
    tour.Take("settings-view", {title, Glyph({0, 225, 125, 250}, 100, 300)});
    tour.Press(kBrake);

    tour.Press(kUp, 2);
    tour.Press(kAccel);
    const PlacedCell timeTrial = Glyph(kTimeTrialWord, 220, 50);
    tour.Take("car-select-automatic", {timeTrial, {"Texture14.dds", {0, 0, 128, 64}, 256, 280}});
    tour.Press(kRight);
    tour.Take("car-select-car-2", {timeTrial});
    tour.Press(kDown);
    tour.Take("car-select-manual", {timeTrial, {"Texture14.dds", {0, 64, 128, 128}, 256, 344}});
    tour.Press(kUp);
    tour.Press(kLeft);
    tour.Press(kAccel);
    for (int course = 1; course <= 3; course++) {
        tour.Take("course-select-" + std::to_string(course), {timeTrial, Whole("map" + std::to_string(course) + ".dds", 128, 150 * course - 44, 176)});
        if (course < 3) tour.Press(kRight);
    }
    tour.Press(kLeft, 2);
    Race(tour, "race-course-1-with-ghost", RaceDisplay(1), false);
    PauseAndQuit(tour, "pause", RaceDisplay(1));
    for (int course = 2; course <= 3; course++) {
        tour.Press(kAccel);
        tour.Press(kRight);
        Race(tour, "race-course-" + std::to_string(course), RaceDisplay(course));
        tour.Press(kMenu);
        tour.Press(kDown, 2);
        tour.Press(kAccel);
    }
    tour.Press(kBrake);

    tour.Press(kUp);
    tour.Press(kAccel);
    const PlacedCell versus = Glyph(kVersusWord, 245, 50);
    tour.Take("versus-car-select", {versus});
    tour.Press(kAccel);
    tour.Press(kLeft, 2);
    tour.Take("versus-course-select", {versus, Whole("map1.dds", 128, 106, 176)});
    Race(tour, "versus-race", RaceDisplay(1));
    PauseAndQuit(tour, "versus-pause", RaceDisplay(1));
}

// The replay list with the three files and the replay of each.
void Replays(Tour& tour) {
    tour.Press(kDown, 2);
    tour.Press(kAccel);
    tour.Take("replay-list", {Glyph(kReplayWord, 270, 50)});
    for (int course = 1; course <= 3; course++) {
        if (course > 1) tour.Press(kDown);
        tour.Press(kAccel);
        tour.Wait(60);
        tour.Take("replay-course-" + std::to_string(course) + "-countdown", RaceDisplay(course));
        tour.Wait(300);
        tour.Take("replay-course-" + std::to_string(course), RaceDisplay(course));
        if (course == 1)
            PauseAndQuit(tour, "replay-pause", RaceDisplay(1));
        else {
            tour.Press(kMenu);
            tour.Press(kDown, 2);
            tour.Press(kAccel);
        }
    }
    tour.Take("replay-list-after");
}

// Course 1 as an oval of 58 segments with wide bends, so that a time trial
// of three laps is over within a minute and a half of frames.
bool WriteShortCourse(const fs::path& file) {
    LaidOutCourse course;
    return LayOutCourse({{{56, 0, 22, 0, {}}, {56, 48, 22, 0, {}}, {-56, 48, 22, 0, {}}, {-56, 0, 22, 0, {}}}, {},
                         HeightBlend::Smooth},
                        course) &&
           WriteCourseFile(file.string(), course);
}

// The controls of the last live run (inputLog 0..raceTick), as key presses from frame
// `start` on: the race's tick t runs in frame start + 180 + t.
void PlayBack(Tour& tour, int start, int32_t lastTick) {
    const std::pair<ControlBits, int> keys[] = {{ControlLeft, kLeft}, {ControlRight, kRight}, {ControlAccel, kAccel}, {ControlBrake, kBrake}};
    ControlBits held = 0;
    for (int32_t t = 0; t <= lastTick; t++) {
        for (const auto& [bit, key] : keys)
            if ((inputLog[t] & bit) != (held & bit)) tour.KeyAt(start + 180 + t, key, (inputLog[t] & bit) != 0);
        held = inputLog[t];
    }
    for (const auto& [bit, key] : keys)
        if (held & bit) tour.KeyAt(start + 181 + lastTick, key, false);
}

int32_t finishTick = 0;  // the tick of the scripted run's third lap, in the short course's folder
int32_t lastRunTick = 0;

// The save prompt with its cursor on NO, then on YES, which saves the replay and leads to
// the car select of the run's kind (its title word).
void SaveFromThePrompt(Tour& tour, const std::string& prefix, const PlacedCell& carSelectTitle) {
    const PlacedCell question = Glyph({0, 50, 175, 75}, 233, 215);
    tour.Take(prefix + "save-prompt-no", {question, Glyph({50, 75, 125, 100}, 320, 245)});
    tour.Press(kLeft);
    tour.Take(prefix + "save-prompt-yes", {question, Glyph({0, 75, 50, 100}, 245, 245)});
    tour.Press(kAccel);
    tour.Take(prefix + "car-select-after-saving", {carSelectTitle});
}

// A time trial driven to its finish by the controls of the same run driven here, then the
// save prompt (reached by quitting the replay that follows the finish).
void FinishAndSavePrompt(Tour& tour) {
    tour.Press(kDown);
    tour.Press(kAccel);
    tour.Press(kAccel);
    const int start = tour.Frame();
    tour.Press(kAccel);
    PlayBack(tour, start, lastRunTick);
    tour.Wait(start + 180 + finishTick + 100 - tour.Frame());
    tour.Take("time-trial-finish", RaceDisplay(1));
    tour.Wait(start + 180 + lastRunTick + 60 - tour.Frame());
    tour.Take("replay-after-the-run", RaceDisplay(1));
    tour.Press(kMenu);
    tour.Press(kDown, 2);
    tour.Tap(kAccel);
    SaveFromThePrompt(tour, "", Glyph(kTimeTrialWord, 220, 50));
}

// The frames at which the live versus race and its replay reach each state, counted from
// the course select's accept, and the place the finish shows (2 when the computer car was
// first).
struct VersusFrames {
    int finished = 0, replay = 0, replayEnd = 0, savePrompt = 0;
    int32_t place = 0;
};
VersusFrames versusFrames;
constexpr int kFinishShotDelay = 100;  // the finish is pictured this many frames after it

// The versus race as the game starts it under the tour's seed: course 1 built with a device
// as the start-up loader builds it (its trees draw from the generator, as many a side as the
// game's settings file says), then the course select, which gives the computer car the next
// number.
void StartVersusAsTheGameDoes() {
    OpenGameWindowDevice();
    if (::testing::Test::HasFatalFailure()) return;
    StartGameValues();
    ReadSettingsFile(VMQ_RUN_DIR "/VMQ.ini");
    crt::srand(kTourSeed);
    fs::current_path("data");
    EXPECT_EQ(LoadStartupCourse(), 1);
    fs::current_path("..");
    currentCourse = courseChoice = 1;
    gameState = VersusCourseSelect;
    RunTick(ControlAccel);
    EXPECT_EQ(gameState, VersusRace);
    for (int32_t i = 0; i < segmentCount; i++) segmentMeshes[i].Release();
    CloseGameWindowDevice();
}

// Drives the versus race with the scripted driver (the accept is held for its three frames,
// as the tour presses it) and lets its replay run to the save prompt, noting where each state
// begins.
void DriveVersusAndItsReplay() {
    double headingBefore = 0;
    for (int frame = 1; frame < 40000 && gameState != VersusSavePrompt; frame++) {
        const double yawRate = scripted::WrapDegrees(playerCarState.heading - headingBefore);
        headingBefore = playerCarState.heading;
        ControlBits keys = 0;
        if (frame < 3)
            keys = ControlAccel;
        else if (gameState == VersusRace)
            keys = scripted::DriverInput(playerCarState, yawRate, carParams[selectedCar]);
        const u32 before = gameState;
        RunTick(keys);
        if (versusFrames.finished > 0 && frame == versusFrames.finished + kFinishShotDelay)
            versusFrames.place = cpuFinishMs < finalTimeMs ? 2 : 1;
        if (gameState == before) continue;
        if (gameState == VersusFinished) versusFrames.finished = frame;
        if (gameState == VersusReplay) {
            versusFrames.replay = frame;
            lastRunTick = raceTick;
        }
        if (gameState == VersusReplayEnd) versusFrames.replayEnd = frame;
        if (gameState == VersusSavePrompt) versusFrames.savePrompt = frame;
    }
    EXPECT_EQ(gameState, VersusSavePrompt);
    EXPECT_GT(versusFrames.place, 0);
    EXPECT_GT(versusFrames.replayEnd, versusFrames.replay);
}

// A versus race on the short course driven to its finish by the controls of the same race
// driven here, its whole replay and the save prompt that follows it.
void VersusFinishReplayAndSavePrompt(Tour& tour) {
    const VersusFrames& at = versusFrames;
    tour.Press(kAccel);
    tour.Press(kAccel);
    tour.Press(kLeft, 2);
    const int start = tour.Frame();
    tour.Press(kAccel);
    PlayBack(tour, start, lastRunTick);
    tour.Wait(start + at.finished + kFinishShotDelay - tour.Frame());
    tour.Take("versus-finish", With(RaceDisplay(1), {Glyph({25 * at.place, 0, 25 * at.place + 25, 25}, 295, 170),
                                                     Glyph({150, 25, 175, 50}, 320, 170)}));
    tour.Wait(start + at.replay + 180 + 150 - tour.Frame());
    tour.Take("versus-replay", RaceDisplay(1));
    tour.Wait(start + at.replayEnd + 100 - tour.Frame());
    tour.Take("versus-replay-end", RaceDisplay(1));
    tour.Wait(start + at.savePrompt + 20 - tour.Frame());
    SaveFromThePrompt(tour, "versus-", Glyph(kVersusWord, 245, 50));
}

// The runs a tour's game folder starts from: three saved replays, or a live run on the short
// course, driven here as the game will run it.
enum class TourRuns { SavedReplays, TimeTrial, Versus };

// A game folder of its own: the generated data, no music, and either a time trial on each
// course driven here by the scripted driver and saved as a replay (course 1's run is also
// its best time and ghost), or the short course as course 1 and the run on it.
std::string MakeTourFolder(const TempFolder& folder, TourRuns runs) {
    const fs::path game = fs::path(folder.path) / "game";
    fs::create_directories(game / "replay");
    fs::create_directories(game / "bgm");
    fs::copy(fs::path(VMQ_RUN_DIR) / "data", game / "data");
    if (runs != TourRuns::SavedReplays) {
        if (!WriteShortCourse(game / "data" / "course1.dat")) return "";
        const fs::path previous = fs::current_path();
        fs::current_path(game);
        CarModelNames names[carCapacity];
        EXPECT_EQ(ReadCarTable("data/car.txt", names), 1);
        UseVirtualClock(1000);
        if (runs == TourRuns::Versus) {
            StartVersusAsTheGameDoes();
            DriveVersusAndItsReplay();
        } else {
            // Loaded as at start-up, where the game finds it: the grid is rasterised in the
            // start-up order.
            currentCourse = 1;
            fs::current_path(game / "data");
            EXPECT_EQ(LoadStartupCourse(), 1);
            fs::current_path(game);
            StartTimeTrial(0, 0);
            DriveTimeTrial(40000);
            EXPECT_EQ(gameState, TimeTrialReplay);
            lastRunTick = raceTick;
            finishTick = raceTick - 300;
        }
        fs::remove(game / "data" / "bestlap1.dat");  // the game's run is then a new best, as this one was
        fs::remove(game / "replay" / "ghost1.dat");
        UseRealClock();
        fs::current_path(previous);
        return game.string();
    }
    const fs::path previous = fs::current_path();
    fs::current_path(game);
    CarModelNames names[carCapacity];
    EXPECT_EQ(ReadCarTable("data/car.txt", names), 1);
    UseVirtualClock(1000);
    for (int32_t course = 1; course <= 3; course++) {
        currentCourse = course;
        bestTimeTrialMs = noTimeMs;
        ghostRun.ghostAvailable = 0;
        EXPECT_EQ(LoadCourse(), 1);
        StartTimeTrial(0, 0);
        DriveTimeTrial(40000);
        EXPECT_EQ(gameState, TimeTrialReplay) << "course " << course;
        EXPECT_EQ(SaveReplay(0), 1);
        // Named from the clock: renamed, so that runs saved within one second stay apart.
        for (const fs::directory_entry& entry : fs::directory_iterator(game / "replay"))
            if (entry.path().extension() == ".rep" && !entry.path().filename().string().starts_with("20261219T"))
                fs::rename(entry.path(), game / "replay" / ("20261219T" + std::to_string(course) + ".rep"));
    }
    // The game lists them in name order: 2026-12-19 07:00:01 to 07:00:03.
    for (int course = 1; course <= 3; course++)
        fs::rename(game / "replay" / ("20261219T" + std::to_string(course) + ".rep"),
                   game / "replay" / ("2026121907000" + std::to_string(course) + ".rep"));
    UseRealClock();
    currentCourse = 1;
    fs::current_path(previous);
    return game.string();
}

std::string PictureFolder(const TempFolder& folder) {
    const char* kept = std::getenv("VMQ_TOUR_PICTURES");
    if (kept == nullptr || *kept == '\0') return folder.path;
    fs::create_directories(kept);
    return fs::absolute(kept).string();
}

bool ReadPicture(const std::string& path, DecodedImage& picture) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return !bytes.empty() && DecodeImage(bytes.data(), bytes.size(), picture) && picture.width == 640 &&
           picture.height == 480;
}

// A scene: many colours, and not mostly black.
void ExpectAScene(const DecodedImage& picture, const std::string& name) {
    std::vector<uint32_t> colours(picture.argb);
    std::sort(colours.begin(), colours.end());
    const size_t distinct = (size_t)(std::unique(colours.begin(), colours.end()) - colours.begin());
    EXPECT_GE(distinct, 200u) << name;
    size_t dark = 0;
    for (uint32_t p : picture.argb) dark += ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) < 30;
    EXPECT_LT(dark, picture.argb.size() * 9 / 10) << name;
}

// Nine in ten of the cell's opaque texels show unchanged on the screen (needles, the map dot
// and the start sign may cover the rest).
void ExpectCellShown(const DecodedImage& picture, const PlacedCell& placed, const std::string& name) {
    Image texture;
    ASSERT_TRUE(ReadArgbDds(std::string(VMQ_RUN_DIR) + "/data/" + placed.texture, texture)) << placed.texture;
    int opaque = 0, shown = 0;
    for (int y = placed.cell.y0; y < placed.cell.y1; y++)
        for (int x = placed.cell.x0; x < placed.cell.x1; x++) {
            const uint32_t texel = texture.Pixel(x, y);
            if (texel >> 24 != 255) continue;
            opaque++;
            const uint32_t p = picture.argb[size_t(placed.y + y - placed.cell.y0) * 640 + placed.x + x - placed.cell.x0];
            int difference = 0;
            for (int shift : {0, 8, 16}) difference = std::max(difference, std::abs(int(p >> shift & 255) - int(texel >> shift & 255)));
            shown += difference <= 6;
        }
    ASSERT_GT(opaque, 0) << placed.texture;
    EXPECT_GE(shown, opaque * 9 / 10) << name << ": " << placed.texture << " cell at (" << placed.x << ", " << placed.y
                                      << "), " << shown << " of " << opaque << " texels";
}

// Beside kept pictures, the files the game saved in the run: best laps, ghosts and replays
// (named from the clock, so numbered here in name order), to compare from build to build.
void KeepSavedFiles(const fs::path& game, const std::vector<std::string>& before, const std::string& pictures,
                    const std::string& part) {
    std::vector<fs::path> saved;
    for (const char* folder : {"data", "replay"})
        for (const fs::directory_entry& entry : fs::directory_iterator(game / folder)) {
            const std::string name = entry.path().filename().string();
            const bool written = name.starts_with("bestlap") || name.starts_with("ghost") ||
                                 (entry.path().extension() == ".rep" &&
                                  std::find(before.begin(), before.end(), name) == before.end());
            if (written) saved.push_back(entry.path());
        }
    std::sort(saved.begin(), saved.end());
    int replays = 0;
    for (const fs::path& file : saved) {
        const std::string name = file.extension() == ".rep" ? "replay" + std::to_string(++replays) + ".rep"
                                                            : file.filename().string();
        fs::copy_file(file, fs::path(pictures) / (part + "-saved-" + name), fs::copy_options::overwrite_existing);
    }
}

void RunTour(const std::string& part, void (*route)(Tour&), TourRuns runs = TourRuns::SavedReplays) {
    TempFolder folder;
    const std::string game = MakeTourFolder(folder, runs);
    ASSERT_FALSE(game.empty() || ::testing::Test::HasFailure()) << "the tour's game folder";
    const std::string pictures = PictureFolder(folder);
    Tour tour(pictures);
    route(tour);
    std::vector<std::string> replaysBefore;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(game) / "replay"))
        replaysBefore.push_back(entry.path().filename().string());
    GameProcess run(folder, part, tour.Script(), game);
    ASSERT_EQ(run.Wait(), 0) << run.Errors();
    if (pictures != folder.path) KeepSavedFiles(game, replaysBefore, pictures, part);
    EXPECT_EQ(run.Errors().find("MessageBox"), std::string::npos) << run.Errors();
    // The device drew every kind of draw the frames make when it was made.
    EXPECT_EQ(run.Errors().find("first draw of a kind"), std::string::npos) << run.Errors();
    for (const Shot& shot : tour.shots) {
        DecodedImage picture;
        ASSERT_TRUE(ReadPicture(pictures + "/" + shot.name + ".png", picture)) << shot.name;
        ExpectAScene(picture, shot.name);
        for (const PlacedCell& cell : shot.cells) ExpectCellShown(picture, cell, shot.name);
    }
}
}  // namespace

TEST(ScreenTour, MenusSettingsTimeTrialsOnEachCourseAndTheVersusRace) { RunTour("menus", MenusAndRaces); }

TEST(ScreenTour, TheReplayListAndTheReplayOfEachCourse) { RunTour("replays", Replays); }

// Three whole laps take some 3000 frames, close to a test's three minutes on a loaded
// machine: this part runs when the pictures are asked for (scripts/screens).
TEST(ScreenTour, ATimeTrialToItsFinishAndTheSavePrompt) {
    if (std::getenv("VMQ_TOUR_PICTURES") == nullptr) GTEST_SKIP() << "run by scripts/screens";
    RunTour("finish", FinishAndSavePrompt, TourRuns::TimeTrial);
}

// The live race and its whole replay take twice the time trial's frames, some three minutes
// on a loaded machine: this part too runs when the pictures are asked for.
TEST(ScreenTour, AVersusRaceToItsFinishItsReplayAndTheSavePrompt) {
    if (std::getenv("VMQ_TOUR_PICTURES") == nullptr) GTEST_SKIP() << "run by scripts/screens";
    RunTour("versus-finish", VersusFinishReplayAndSavePrompt, TourRuns::Versus);
}
