// The frame renderer: the course window, what a player sees in each view on the generated
// data, the ghost's conditions, the order of the frame's steps and light changes, and the
// two failure messages.
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "game/Selection.h"
#include "render/Cameras.h"
#include "render/SandParticles.h"

namespace {

struct WindowCase {
    const char* name;
    int32_t playerSegment, segments, range;
    std::vector<int32_t> meshes;
};

std::vector<int32_t> Run(int32_t from, int32_t to) {
    std::vector<int32_t> run;
    for (int32_t i = from; i <= to; ++i) run.push_back(i);
    return run;
}

std::vector<int32_t> Join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CourseWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CourseWindowTest, DrawsTwiceTheViewRangeAroundThePlayersSegment) {
    const WindowCase& c = GetParam();
    playerCarState.segment = c.playerSegment;
    segmentCount = c.segments;
    viewRange = c.range;
    int32_t meshes[segmentMeshCapacity];
    const int32_t count = CourseWindow(meshes);
    EXPECT_EQ(std::vector<int32_t>(meshes, meshes + count), c.meshes);
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, CourseWindowTest,
    ::testing::Values(
        // Segment 1 reaches back over the course's end.
        WindowCase{"BackOverTheEnd", 1, 50, 10, Join(Run(41, 49), Run(0, 10))},
        WindowCase{"MidCourse", 30, 50, 10, Run(20, 39)},
        // A course shorter than the window draws some meshes twice.
        WindowCase{"ShortCourseDrawsSomeTwice", 1, 12, 10, Join(Run(3, 11), Run(0, 10))},
        // A LEVEL far beyond the course stays inside it, and the window inside 500 meshes.
        WindowCase{"LevelBeyondTheCourseWraps", 3, 10, 25, Join(Join(Join(Join(Run(8, 9), Run(0, 9)), Run(0, 9)),
                                                                       Run(0, 9)), Join(Run(0, 9), Run(0, 7)))},
        WindowCase{"NegativeLevelDrawsNothing", 1, 50, -4, {}},
        WindowCase{"NoCourseDrawsNothing", 1, 0, 10, {}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(CourseWindowTest, TheWidestWindowIsFiveHundredMeshes) {
    playerCarState.segment = 7;
    segmentCount = 499;
    viewRange = 100000;
    int32_t meshes[segmentMeshCapacity];
    ASSERT_EQ(CourseWindow(meshes), 500);
    for (int32_t mesh : meshes) {
        EXPECT_GE(mesh, 0);
        EXPECT_LT(mesh, 499);
    }
}

TEST(RenderFrameWithoutDevice, ReturnsAtOnceWithoutAgeingTheParticles) {
    ASSERT_EQ(device, nullptr);
    SandParticles pool{};
    sandParticles.SetEnabled(1);
    sandParticles.Emit(0, 0, 0, 10);
    const int32_t life = sandParticles.life[0];
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(sandParticles.life[0], life);
    sandParticles = pool;
}

// The player car at the start line of course 1, level on the ground, facing along the road.
void PlayerAtTheStart() {
    playerCarState = CarState{};
    playerCarState.segment = 1;
    playerCarState.lap = 1;
    playerCarState.nextCheckpoint = 2;
    playerCarState.carIndex = selectedCar;
    cameras.playerSmoothedPitch = 3.141592653589793 / 2;
}

// No ghost, no dust, the default view range.
void StartFrameValues() {
    PlayerAtTheStart();
    ghostEnabled = 0;
    sandParticles.SetEnabled(0);
    viewRange = 10;
}

class RenderFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        StartFrameValues();
    }
};

bool RoadGrey(const Rgb& c) {
    return std::abs(c.r - c.g) < 24 && std::abs(c.g - c.b) < 24 && c.r > 40;
}

// The sky between the rows of trees, above the distant hills.
int SkyAboveTheRoad(const BackBufferPicture& frame) { return Count(frame, 270, 100, 380, 190, SkyBlue); }
// The road ahead, between the kerbs and above the dials.
int RoadAhead(const BackBufferPicture& frame) { return Count(frame, 220, 260, 420, 330, RoadGrey); }
constexpr int skyArea = 110 * 90, roadArea = 200 * 70;

TEST_F(RenderFrameTest, InCarAtTheStartTheSkyFillsTheTopAndTheRoadLiesBelowTheHorizon) {
    gameState = TimeTrialRace;
    RenderFrame();
    const BackBufferPicture frame = Frame();
    // The tree rows are placed from the clock-seeded generator, so a tip may reach into the box.
    EXPECT_GT(SkyAboveTheRoad(frame), skyArea * 97 / 100);
    EXPECT_GT(RoadAhead(frame), roadArea * 95 / 100);  // its slab joints are darker
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RenderFrameTest, TheSkyIsTheSkyModelAndTheRoadIsTheCourseWindow) {
    gameState = TimeTrialRace;
    viewRange = 0;  // no segment mesh: below the horizon lies the sky's hazy ground
    RenderFrame();
    EXPECT_LT(RoadAhead(Frame()), roadArea / 10);
    skyModel.Release();
    RenderFrame();
    EXPECT_EQ(SkyAboveTheRoad(Frame()), 0);
}

TEST_F(RenderFrameTest, AStateBeyondTheLastDrawsNoView) {
    gameState = 21;
    RenderFrame();
    const BackBufferPicture frame = Frame();
    EXPECT_EQ(Count(frame, 0, 0, 640, 480, Black), 640 * 480);
    EXPECT_TRUE(boxes.empty());
}

bool Red(const Rgb& c) { return c.r > 110 && c.g < 70 && c.b < 70; }

// How wide the red of car 0 spreads across rows y0..y1, in pixels.
int RedWidth(const BackBufferPicture& frame, int y0, int y1) {
    int left = 640, right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 640; ++x)
            if (Red(PixelAt(frame, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left;
}

TEST_F(RenderFrameTest, TheReplayViewLooksAtThePlayerCar) {
    gameState = TimeTrialReplay;
    cameras.replayCamPoint = 5;  // orbiting behind the car along the road, no choice drawn
    cameras.replayCamMode = 1;
    cameras.replayCamAngle = 4;
    RenderFrame();
    const BackBufferPicture frame = Frame();
    // Car 0 is red; the camera aims one unit above its centre.
    EXPECT_GT(Count(frame, 280, 200, 360, 280, Red), 1000);
}

TEST_F(RenderFrameTest, TheTurntableCarTurnsInFrontOfTheFlyThrough) {
    gameState = TimeTrialCarSelect;
    playerCarState.heading = 0;
    RenderFrame();
    const BackBufferPicture first = Frame();
    EXPECT_DOUBLE_EQ(playerCarState.heading, 2);
    // The car stands 15 units ahead with its tail to the eye, a little below the middle.
    const int tail = RedWidth(first, 215, 255);
    EXPECT_GT(tail, 150);
    for (int i = 0; i < 44; ++i) RenderFrame();
    const BackBufferPicture later = Frame();
    EXPECT_DOUBLE_EQ(playerCarState.heading, 90);
    EXPECT_EQ(cameras.flyPoint, 2);  // the course behind it has moved on one point
    // Turned a quarter round, it shows its whole side.
    EXPECT_GT(RedWidth(later, 215, 255), tail + 100);
}

struct GhostCase {
    const char* name;
    u32 state;
    int32_t enabled, available, ghostTicks, raceTick, replayTick;
    bool shown;
};

class GhostVisibility : public RenderFrameTest, public ::testing::WithParamInterface<GhostCase> {};

// The ghost stands 10 render units ahead of the in-car eye, or between the replay camera
// behind the player car and the car.
TEST_P(GhostVisibility, TheGhostIsTranslucentAndOnlyWhileItsRunLasts) {
    const GhostCase& c = GetParam();
    gameState = c.state;
    cameras.replayCamPoint = 5;
    cameras.replayCamMode = 1;
    cameras.replayCamAngle = 4;
    PlayerAtTheStart();
    if (c.state != TimeTrialRace && c.state != PauseTimeTrial) playerCarState.position.x = 4;
    ghostCarState = CarState{};
    ghostCarState.position = {2, 0, 0};
    ghostCarState.heading = 90;
    ghostRun.ghostCar = 1;
    cameras.ghostSmoothedPitch = 3.141592653589793 / 2;
    ghostRun.ghostTicks = c.ghostTicks;
    raceTick = c.raceTick;
    replayTick = c.replayTick;

    ghostEnabled = 0;
    RenderFrame();
    const BackBufferPicture without = Frame();
    ghostEnabled = c.enabled;
    ghostRun.ghostAvailable = c.available;
    RenderFrame();
    const BackBufferPicture with = Frame();

    int changed = 0, opaque = 0;
    for (size_t i = 0; i < with.rgb.size(); i += 3) {
        int most = 0;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(with.rgb[i + k] - without.rgb[i + k]));
        changed += most > 6 ? 1 : 0;
        opaque += most > 128 ? 1 : 0;  // an opaque car would replace the sky or ground behind it
    }
    if (c.shown) {
        EXPECT_GT(changed, 400);
        EXPECT_EQ(opaque, 0);  // what lies behind the ghost shows through everywhere
    } else {
        EXPECT_EQ(changed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, GhostVisibility,
    ::testing::Values(GhostCase{"InTheRace", TimeTrialRace, 1, 1, 100, 50, 0, true},
                      GhostCase{"AtItsStartInTheCountdown", TimeTrialRace, 1, 1, 100, -120, 0, true},
                      GhostCase{"InThePause", PauseTimeTrial, 1, 1, 100, 50, 0, true},
                      GhostCase{"GoneOnceTheRaceReachesItsLastTick", TimeTrialRace, 1, 1, 100, 100, 0, false},
                      GhostCase{"NotWhenSwitchedOff", TimeTrialRace, 0, 1, 100, 50, 0, false},
                      GhostCase{"NotWhenNoGhostRunIsLoaded", TimeTrialRace, 1, 0, 100, 50, 0, false},
                      GhostCase{"InTheReplayByTheReplayTick", TimeTrialReplay, 1, 1, 100, 500, 50, true},
                      GhostCase{"GoneInTheReplayAfterItsRun", TimeTrialReplay, 1, 1, 100, 50, 100, false},
                      GhostCase{"NotInTheSavePrompt", TimeTrialSavePrompt, 1, 1, 100, 50, 50, false},
                      GhostCase{"NotInAVersusRace", VersusRace, 1, 1, 100, 50, 50, false}),
    [](const ::testing::TestParamInfo<GhostCase>& info) { return std::string(info.param.name); });

TEST_F(RenderFrameTest, AFailedBeginSceneShowsItsMessageDrawsNothingAndStillPresents) {
    gameState = MainMenu;
    RenderFrame();
    ASSERT_GT(Count(Frame(), 0, 0, 640, 100, SkyBlue), 0);
    FailD3dCall(D3dCall::BeginScene);
    FailD3dCall(D3dCall::Present);  // the present of the failed frame reports a lost device
    RenderFrame();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: BeginScene Error", "Error: Device is lost"}));
    // Only the clear reached the back buffer.
    EXPECT_EQ(Count(Frame(), 0, 0, 640, 480, Black), 640 * 480);
    boxes.clear();
    RenderFrame();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RenderFrameTest, ALostDeviceIsReportedOnEveryFrame) {
    gameState = MainMenu;
    FailD3dCall(D3dCall::Present, 0, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(boxes, std::vector<std::string>(3, "Error: Device is lost"));
}

// The frame's calls in order, through a recording device installed after start-up.
class FrameOrder : public RecordingRenderTest {
protected:
    void SetUp() override {
        RecordingRenderTest::SetUp();
        if (HasFatalFailure()) return;
        StartFrameValues();
    }
};

// A car's six model draws: the lamp lit by `lamp`, then the body, then four wheels.
std::vector<std::string> CarCalls(const std::string& lamp) {
    return {lamp, "world", "model", "light 0.6 0.7", "model", "world", "model",
            "world", "model", "world", "model", "world", "model"};
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> frameStart = {"clear", "begin", "mip linear", "light 0.6 0.7", "light on"};
const std::vector<std::string> shadowCalls = {"world", "model", "cull none", "strip", "strip", "strip", "strip", "model"};
const std::vector<std::string> courseCalls = {"mip none", "cull none", "model", "world"};
const std::vector<std::string> frameEnd = {"end", "present"};

TEST_F(FrameOrder, VersusReplayDrawsBothCarsThenTheSkyThenBothShadows) {
    gameState = VersusReplay;
    cameras.replayCamPoint = 5;
    cameras.replayCamMode = 0;
    cpuCar = 1;
    cpuCarState = CarState{};
    cpuCarState.position = {1, 0, 1};
    cpuCarState.brakeLight = 1.0f;
    RenderFrame();
    std::vector<std::string> expected = Then(frameStart, {"view", "projection", "cull ccw"});
    expected = Then(expected, CarCalls("light 0.6 1.7"));
    expected = Then(expected, {"cull none"});
    expected = Then(expected, CarCalls("light 0.6 0.7"));
    expected = Then(expected, {"world", "light 0.0 1.0", "model"});
    expected = Then(Then(Then(expected, shadowCalls), shadowCalls), courseCalls);
    EXPECT_EQ(recorder->calls, Then(expected, frameEnd));
}

TEST_F(FrameOrder, TimeTrialRaceDrawsTheSkyTheCourseTheParticlesAndTheGhostUnderTheSkysLight) {
    gameState = TimeTrialRace;
    ghostEnabled = ghostRun.ghostAvailable = 1;
    ghostRun.ghostTicks = 100;
    raceTick = 0;
    sandParticles.SetEnabled(1);
    sandParticles.Emit(10, 1, 0, 2);
    RenderFrame();
    std::vector<std::string> expected = Then(frameStart, {"view", "projection", "world", "light 0.0 1.0", "model"});
    expected = Then(expected, courseCalls);
    expected = Then(expected, {"zwrite off", "points", "zwrite on"});
    // The ghost's lamp and body share one transform and no light change lies between them.
    expected = Then(expected, {"zwrite off", "cull ccw", "world", "model", "world", "model", "world", "model",
                               "world", "model", "world", "model", "zwrite on", "cull none"});
    EXPECT_EQ(recorder->calls, Then(expected, frameEnd));
}

TEST_F(FrameOrder, CarSelectSetsTheTurntableViewThenTheFlyThroughsView) {
    gameState = VersusCarSelect;
    RenderFrame();
    std::vector<std::string> expected = Then(frameStart, {"view", "projection"});
    expected = Then(expected, CarCalls("light 0.6 0.7"));
    expected = Then(expected, {"view", "world", "light 0.0 1.0", "model"});
    EXPECT_EQ(recorder->calls, Then(Then(expected, courseCalls), frameEnd));
}

TEST_F(FrameOrder, MenuSetsTheProjectionBeforeTheFlyThroughsView) {
    gameState = Settings;
    RenderFrame();
    std::vector<std::string> expected = Then(frameStart, {"projection", "view", "world", "light 0.0 1.0", "model"});
    EXPECT_EQ(recorder->calls, Then(Then(expected, courseCalls), frameEnd));
}

TEST_F(FrameOrder, VersusRaceDrawsTheComputerCarCulledAndItsShadow) {
    gameState = PauseVersus;
    cpuCar = 0;
    cpuCarState = CarState{};
    cpuCarState.position = {3, 0, 0};
    RenderFrame();
    std::vector<std::string> expected = Then(frameStart, {"view", "projection", "cull ccw"});
    expected = Then(Then(expected, CarCalls("light 0.6 0.7")), {"cull none", "world", "light 0.0 1.0", "model"});
    expected = Then(Then(expected, shadowCalls), courseCalls);
    EXPECT_EQ(recorder->calls, Then(expected, frameEnd));
}

TEST_F(FrameOrder, AFailedBeginSceneGoesStraightToPresent) {
    gameState = MainMenu;
    FailD3dCall(D3dCall::BeginScene);
    RenderFrame();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clear", "begin", "present"}));
}

}  // namespace
