// The start-up loader on the real device, from small data folders: what loads, what each
// failure shows, and which failures end the start-up.
#include "app/StartupLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "GameWindowDevice.h"
#include "StartupResources.h"
#include "WaveFixtures.h"
#include "course/Course.h"
#include "device/GameTextures.h"
#include "device/MeshModel.h"
#include "device/SoundBank.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "platform/Direct3DFaults.h"
#include "platform/MciHook.h"
#include "platform/TestHooks.h"
#include "render/Cameras.h"
#include "render/SegmentMesh.h"
#include "storage/Music.h"

namespace {

// One white texel; the texture loader finds the type from the content, not the name.
const std::string kTexture = std::string("P6 1 1 255\n") + "\xFF\xFF\xFF";

// A text-format model of one triangle with one white material and no texture file. The sky, body,
// lamp and wheel files all get this same content, so a test that wants a model to fail has to
// remove the file or name one that does not exist.
const std::string kModel =
    "xof 0303txt 0032\n"
    "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;;\n"
    "  MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }\n"
    "}\n";

// A ten-sided course with points 5 units apart around (0, 100).
std::string CourseFile() {
    const int n = 10;
    // The chord between neighbouring points of a circle is 2 * radius * sin(pi / n). Solving for a
    // chord of 5 with n = 10 gives 5 / (2 * 0.309), a radius of about 8.09, so point 0 lands at
    // (0, 91.91).
    const double radius = 5 / (2 * std::sin(std::numbers::pi / n));
    std::string text = std::to_string(n) + "\n";
    // The loop runs to n inclusive, so 11 points are written for 10 segments. k % n turns the last
    // index back to 0, which makes the closing point identical to the first, without rounding
    // differences.
    for (int k = 0; k <= n; ++k) {
        double angle = 2 * std::numbers::pi * (k % n) / n;
        text += std::to_string(radius * std::sin(angle)) + " " + std::to_string(100 - radius * std::cos(angle)) + " 0\n";
    }
    // One whole-degree angle per point, in steps of 36: 0, 36, up to 360. Unlike the points, the
    // last one is not wrapped back to 0.
    for (int k = 0; k <= n; ++k) text += std::to_string(k * 360 / n) + "\n";
    return text;
}

// One row of the car table: three model names, then nine numbers. Only the body varies, so a test
// can break one chosen car by passing a body name with no file behind it.
std::string CarLine(const std::string& body) {
    return body + " lamp.x wheel.x 1.5 1.4 0.8 0.8 1.0 2.0 1.0 1.0 0.9\n";
}

// A table of `count` whole cars on the fixture's models.
std::string WholeCars(int count) {
    // The count line always agrees with the rows that follow. No upper limit is applied here,
    // which lets the tests ask for one car more than the loader accepts.
    std::string table = std::to_string(count) + "\n";
    for (int car = 0; car < count; ++car) table += CarLine("body.x");
    return table;
}

// The defaulted comparison covers both strings exactly, letter case included, so comparing two
// vectors of these checks the wording, the number and the order of the boxes.
struct MessageBoxSeen {
    std::string caption, text;
    bool operator==(const MessageBoxSeen&) const = default;
};

// The members are public because the failure cases are free lambdas that receive the fixture by
// reference and call WriteData and RemoveData on it.
class StartupLoaderTest : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::create_directory(folder.path + "/data");
        std::filesystem::create_directory(folder.path + "/bgm");
        std::filesystem::create_directory(folder.path + "/replay");
        for (int i = 0; i < kGameTextureCount; ++i) WriteData("Texture" + std::to_string(i) + ".dds", kTexture);
        for (int i = 1; i <= 3; ++i) WriteData("map" + std::to_string(i) + ".dds", kTexture);
        for (const char* model : {"sora.x", "body.x", "lamp.x", "wheel.x"}) WriteData(model, kModel);
        WriteData("course1.dat", CourseFile());
        WriteData("car.txt", WholeCars(2));

        OpenGameWindowDevice();
        // A failed ASSERT inside the helper only leaves the helper, so the fixture has to check
        // for it here before it goes on.
        if (HasFatalFailure()) return;
        SetMessageBoxObserver([this](const char* caption, const char* text) { boxes.push_back({caption, text}); });
        // Keeps the missing wave files from adding message boxes to every test. The sound test
        // sets it to 1 again after initialising the bank.
        soundAvailable = 0;
        // The old directory has to be read before the chdir, since TearDown returns to it.
        ASSERT_TRUE(getcwd(previousDirectory, sizeof previousDirectory) != nullptr);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
    }

    void TearDown() override {
        // A fault that was set up but never reached by the start-up is dropped first, so that it
        // cannot hit the clean-up or the next test.
        ClearD3dFaults();
        ASSERT_EQ(chdir(previousDirectory), 0);
        // The observer captures this fixture, so it must be gone before the fixture is destroyed.
        SetMessageBoxObserver({});
        // The loaded resources belong to the device and are let go while it is still open.
        ReleaseStartupResources();
        CloseGameWindowDevice();
    }

    void WriteData(const std::string& name, const std::string& content) { folder.Write("data/" + name, content); }
    void RemoveData(const std::string& name) { std::filesystem::remove(folder.path + "/data/" + name); }

    TempFolder folder;
    char previousDirectory[4096];
    std::vector<MessageBoxSeen> boxes;
};

TEST_F(StartupLoaderTest, LoadsEverythingAndStartsInTheMainMenu) {
    ASSERT_EQ(InitGame(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(textureCount, kGameTextureCount);
    for (IDirect3DTexture9* texture : gameTextures) EXPECT_NE(texture, nullptr);
    for (int course = 1; course <= 3; ++course) EXPECT_NE(courseMapTextures[course], nullptr);
    EXPECT_NE(meshVertexDecl, nullptr);
    EXPECT_NE(particleVertexDecl, nullptr);
    EXPECT_EQ(skyModel.loadState, 3);
    EXPECT_EQ(carCount, 2);
    for (int car = 0; car < 2; ++car) {
        EXPECT_EQ(carBodyModels[car].loadState, 3);
        EXPECT_EQ(carLampModels[car].loadState, 3);
        EXPECT_EQ(carWheelModels[car].loadState, 3);
    }
    // The table has two cars, so the slot after them must stay at 0, the state of a model that was
    // not loaded; 3 is the loaded state.
    EXPECT_EQ(carBodyModels[2].loadState, 0);
    EXPECT_EQ(segmentCount, 10);
    EXPECT_EQ(gameState, MainMenu);
    EXPECT_EQ(raceTick, -180);
    EXPECT_EQ(playerCarState.nextCheckpoint, 2);
    EXPECT_EQ(cameras.flyPoint, 1);
    EXPECT_EQ(cameras.flyTarget, 2);
    EXPECT_EQ(bestTimeTrialMs, noTimeMs);
    EXPECT_EQ(bestVersusMs, noTimeMs);
    // The fixed states are on the device, the largest point size among them.
    DWORD value = 0;
    device->GetRenderState(D3DRS_POINTSIZE_MAX, &value);
    // The capability is a float, but render states travel as DWORDs, so the bit patterns are
    // compared, not the numeric values.
    EXPECT_EQ(value, std::bit_cast<DWORD>(deviceCaps.MaxPointSize));
    device->GetRenderState(D3DRS_ALPHAFUNC, &value);
    EXPECT_EQ(value, DWORD(D3DCMP_GREATEREQUAL));
    // Back in the directory it started from.
    char now[4096];
    ASSERT_TRUE(getcwd(now, sizeof now) != nullptr);
    EXPECT_EQ(std::filesystem::path(now), std::filesystem::path(folder.path));
}

TEST_F(StartupLoaderTest, TheFirstCoursesBestTimesAndGhostAreLoaded) {
    WriteData("bestlap1.dat", "61000\n72000\n");
    // A ghost of car 1 on course 1, ticks 0..2.
    folder.Write("replay/ghost1.dat", "1\n1\n70000\n2\n0\n1\n23000\n23000\n24000\n4\n5\n6\n");
    // These globals outlive a single test, so each starts with a value different from the one in
    // the files. The checks below can then pass only if InitGame really stored what it read.
    bestTimeTrialMs = bestVersusMs = 1;
    ghostRun.ghostAvailable = 0;
    ghostRun.ghostTimeMs = 0;
    ghostRun.ghostTicks = 0;
    ghostRun.ghostLog[2] = 0;
    ASSERT_EQ(InitGame(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bestTimeTrialMs, 61000u);
    EXPECT_EQ(bestVersusMs, 72000u);
    EXPECT_EQ(ghostRun.ghostAvailable, 1u);
    EXPECT_EQ(ghostRun.ghostCar, 1);
    EXPECT_EQ(ghostRun.ghostTimeMs, 70000u);
    EXPECT_EQ(ghostRun.ghostTicks, 2);
    // The tick count 2 is the last index, not the number of entries: the log holds 4, 5 and 6 for
    // ticks 0, 1 and 2.
    EXPECT_EQ(ghostRun.ghostLog[2], 6u);
    EXPECT_EQ(currentCourse, 1);
}

// Each case changes the complete data folder of the fixture in one way.
struct FailureCase {
    const char* name;
    // Runs after SetUp, when the folder is complete and current, and before InitGame.
    std::function<void(StartupLoaderTest&)> change;
    // What InitGame must return: 1 when the game may go on despite the message, 0 when the
    // start-up ends.
    int result;
    std::vector<MessageBoxSeen> boxes;
};

// GoogleTest prints the parameter with this operator when a case fails; it has to stay in the
// namespace of FailureCase to be found.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

// Only the picture files are optional: a bad texture or map shows its box and still gives 1, while
// the other failures here give 0. Each failure shows exactly one box, so nothing after a fatal one
// may report again. The texts must match the program's letter for letter. The 1 passed to
// FailD3dCall lets one declaration through and refuses the second.
const FailureCase kFailureCases[] = {
    {"MissingTextureSlot5", [](StartupLoaderTest& t) { t.RemoveData("Texture5.dds"); }, 1,
     {{"Error", "Texture Load Error"}}},
    {"UnreadableCourseMap", [](StartupLoaderTest& t) { t.WriteData("map2.dds", "not a picture"); }, 1,
     {{"Error", "Map Texture Load Error"}}},
    {"MissingSky", [](StartupLoaderTest& t) { t.RemoveData("sora.x"); }, 0, {{"Error", "SoraMesh Load Error"}}},
    {"MissingSecondBody",
     [](StartupLoaderTest& t) { t.WriteData("car.txt", "2\n" + CarLine("body.x") + CarLine("other.x")); }, 0,
     {{"Error", "other.x Load Error"}}},
    {"MissingLamp", [](StartupLoaderTest& t) { t.RemoveData("lamp.x"); }, 0, {{"Error", "lamp.x Load Error"}}},
    {"MissingCarTable", [](StartupLoaderTest& t) { t.RemoveData("car.txt"); }, 0, {{"Error", "car.txt Load Error"}}},
    {"NoCar", [](StartupLoaderTest& t) { t.WriteData("car.txt", "0\n"); }, 0, {{"Error", "car.txt Load Error"}}},
    {"ElevenWholeCars", [](StartupLoaderTest& t) { t.WriteData("car.txt", WholeCars(11)); }, 0,
     {{"Error", "car.txt Load Error"}}},
    // The first car is whole, so its models load before the second car's fault ends it.
    {"MalformedNumber",
     [](StartupLoaderTest& t) { t.WriteData("car.txt", "2\n" + CarLine("body.x") + "body.x lamp.x wheel.x 1.5 x\n"); },
     0, {{"Error", "car.txt Load Error"}}},
    {"MissingCourse", [](StartupLoaderTest& t) { t.RemoveData("course1.dat"); }, 0, {{"error", "file error"}}},
    {"UnreadableDirectory", [](StartupLoaderTest&) { FailNextGetcwd(); }, 0, {{"Error", "GetDir Error"}}},
    {"FirstDeclarationRefused", [](StartupLoaderTest&) { FailD3dCall(D3dCall::CreateVertexDeclaration); }, 0,
     {{"Error", "CreateVertexDeclaratoin Error"}}},
    {"SecondDeclarationRefused", [](StartupLoaderTest&) { FailD3dCall(D3dCall::CreateVertexDeclaration, 1); }, 0,
     {{"Error", "CreateVertexDeclaratoin2 Error"}}},
    // Without a sound device no wave is loaded, so missing wave files show nothing.
    {"NoSoundDeviceNoWaves", [](StartupLoaderTest&) {}, 1, {}},
};

// The base already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartupFailureTest : public StartupLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, ShowsItsMessageAndEndsOnlyWhenFatal) {
    GetParam().change(*this);
    EXPECT_EQ(InitGame(), GetParam().result);
    EXPECT_EQ(boxes, GetParam().boxes);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(StartupLoader, StartupFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupLoaderTest, MissingTextureLeavesOnlyItsSlotEmpty) {
    RemoveData("Texture5.dds");
    ASSERT_EQ(InitGame(), 1);
    EXPECT_EQ(textureCount, kGameTextureCount);
    // Comparing the two conditions checks both directions at once: slot 5 is empty and every other
    // slot is filled.
    for (int i = 0; i < kGameTextureCount; ++i) EXPECT_EQ(gameTextures[i] == nullptr, i == 5) << "slot " << i;
}

TEST_F(StartupLoaderTest, WithSoundEachMissingWaveShowsItsNameAfterTheSoundBanksMessage) {
    ASSERT_EQ(soundBank.Init(mainWindow), 1);
    soundAvailable = 1;
    WriteData("engine.wav", PcmWave(std::string(64, '\0')));
    ASSERT_EQ(InitGame(), 1);
    // Two of the three waves are missing, and each gives two boxes, first the sound bank's and
    // then the loader's with the file name, so 2 * 2 = 4. InitGame still returns 1, so a missing
    // wave is not fatal.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(boxes[1], (MessageBoxSeen{"Error", "ground.wav Load Error"}));
    EXPECT_EQ(boxes[2].caption, "error");
    EXPECT_EQ(boxes[3], (MessageBoxSeen{"Error", "select.wav Load Error"}));
    EXPECT_EQ(soundBank.loaded[0], 1u);
    EXPECT_EQ(soundBank.loaded[1], 0u);
}

// Runs the start-up with the music commands recorded instead of sent.
std::vector<std::string> MusicCommandsOfStartUp() {
    std::vector<std::string> commands;
    // Returning 0 reports success for each command, so the music code carries on as if it had been
    // played.
    SetMciCommandHandler([&commands](const char* command, HWND) {
        commands.push_back(command);
        return MCIERROR(0);
    });
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(InitGame(), 1);
    // The music is closed while the handler is still installed, so closing commands are recorded
    // too. The handler refers to the local vector and must be removed before the function returns.
    CloseMusic();
    SetMciCommandHandler({});
    return commands;
}

TEST_F(StartupLoaderTest, EmptyMusicFolderSendsNoCommand) {
    EXPECT_TRUE(MusicCommandsOfStartUp().empty());
    EXPECT_FALSE(musicThread.joinable());
}

TEST_F(StartupLoaderTest, FirstMusicFileStartsWithNotification) {
    // An empty file is enough, because the commands are only recorded and nothing opens it for
    // playing.
    folder.Write("bgm/tune.wav", "");
    std::vector<std::string> commands = MusicCommandsOfStartUp();
    // At least two, since the list may also hold commands sent by CloseMusic.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "open tune.wav alias music");
    EXPECT_EQ(commands[1], "play music NOTIFY");
}

TEST_F(StartupLoaderTest, TenWholeCarsLoadWithTheirModels) {
    // Ten is the largest table accepted; the ElevenWholeCars case covers the other side of the
    // limit. Index 9 is then the last car.
    WriteData("car.txt", WholeCars(10));
    ASSERT_EQ(InitGame(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(carCount, 10);
    EXPECT_EQ(carBodyModels[9].loadState, 3);
    EXPECT_EQ(carWheelModels[9].loadState, 3);
}

TEST_F(StartupLoaderTest, SecondCarFailureKeepsTheFirstCarsModels) {
    WriteData("car.txt", "2\n" + CarLine("body.x") + CarLine("other.x"));
    ASSERT_EQ(InitGame(), 0);
    // Models load car by car, so a failure at the second car leaves the first one's in place, and
    // TearDown has to release them even though InitGame returned 0.
    EXPECT_EQ(carBodyModels[0].loadState, 3);
    EXPECT_EQ(carWheelModels[0].loadState, 3);
    EXPECT_EQ(carBodyModels[1].loadState, 0);
}

}  // namespace
