// The course loaders: the file, the grid they build, their order, and the files they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "CourseFixtures.h"
#include "GameFolderFixture.h"
#include "device/GraphicsDevice.h"
#include "game/CarTable.h"
#include "platform/Direct3DFaults.h"
#include "game/RaceState.h"
#include "render/SegmentMesh.h"

namespace {

// Each test writes course files into a temporary game folder, runs LoadCourse or
// LoadStartupCourse, and checks the course tables, the grid and the messages collected in boxes.
// The tables are globals that the functions of CourseFixtures.h fill, both to produce a file and
// to give expected values. WriteCircleCourse and ForgetCourse therefore empty them before a load,
// so that what is found afterwards came from the file.
class CourseLoader : public GameFolderTest {
protected:
    // Writes the circle course as course file n and empties the tables.
    void WriteCircleCourse(int n) {
        // CourseFileText prints the tables as they stand, so they must be filled before the write
        // and emptied only after it.
        SetCircleCourse();
        Write("data/course" + std::to_string(n) + ".dat", CourseFileText());
        ForgetCourse();
    }
    static void ForgetCourse() {
        segmentCount = 0;
        std::memset(pointX, 0, sizeof pointX);
        std::memset(pointZ, 0, sizeof pointZ);
        std::memset(pointHeight, 0, sizeof pointHeight);
        std::memset(pointHeading, 0, sizeof pointHeading);
    }
    static std::set<int> GridValues() {
        std::set<int> values;
        for (const auto& column : courseGrid)
            for (uint16_t cell : column) values.insert(cell);
        return values;
    }
};

TEST_F(CourseLoader, ReadsTheFileIntoTheGamesFrameAndNumbersEverySegment) {
    WriteCircleCourse(2);
    currentCourse = 2;
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(currentCourse, 2);
    ASSERT_EQ(segmentCount, 72);
    SetCircleCourse();  // the expected values, already in the game's frame
    // Saved before ForgetCourse wipes them. The file holds nine decimals, so a coordinate read
    // back is off by about 5e-10 at most, inside the 1e-9 allowed.
    const double x10 = pointX[10], z10 = pointZ[10];
    const int16_t heading10 = pointHeading[10];
    ForgetCourse();
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_NEAR(pointX[10], x10, 1e-9);
    EXPECT_NEAR(pointZ[10], z10, 1e-9);
    EXPECT_LT(pointZ[10], 0);  // the file's z is positive: the game holds it mirrored
    EXPECT_EQ(pointHeading[10], heading10);
    EXPECT_EQ(pointHeading[10], -50);
    std::set<int> expected{0};
    for (int s = 1; s <= 72; ++s) expected.insert(s);
    EXPECT_EQ(GridValues(), expected);
}

TEST_F(CourseLoader, LaterLoadsGiveSharedOutlinesToTheHigherSegmentAndStartUpToTheLower) {
    WriteCircleCourse(1);
    currentCourse = 1;
    ASSERT_EQ(LoadCourse(), 1);
    // Column 320 holds the end line through point 0 (= point 72).
    EXPECT_EQ(courseGrid[320][20], 72);
    EXPECT_EQ(courseGrid[320][14], 72);
    static uint16_t ascending[kGridColumns][kGridRows];
    std::memcpy(ascending, courseGrid, sizeof courseGrid);

    // LoadStartupCourse looks for course1.dat in the working directory itself, not in a data
    // folder below it.
    std::filesystem::current_path("data");
    ASSERT_EQ(LoadStartupCourse(), 1);
    std::filesystem::current_path("..");
    EXPECT_EQ(courseGrid[320][20], 1);
    int differing = 0;
    for (int c = 0; c < kGridColumns; ++c) {
        for (int r = 0; r < kGridRows; ++r) {
            // The last segment drawn wins a shared cell. On the line between segments 5 and 6 the
            // ascending load leaves 6 and the start-up load 5; on the line through point 0 it is
            // 72 against 1.
            const int a = ascending[c][r], d = courseGrid[c][r];
            if (a == d) continue;
            ++differing;
            // Only the cells of a line shared by two neighbouring segments differ.
            EXPECT_TRUE(a == d + 1 || (a == 72 && d == 1)) << c << "," << r << ": " << a << " " << d;
        }
    }
    // Keeps the loop above from passing merely because nothing differed: the 72 shared lines must
    // average more than ten cells.
    EXPECT_GT(differing, 72 * 10);
}

TEST_F(CourseLoader, HeadingsKeepTheirLow16Bits) {
    SetStraightCourse(12);
    pointHeading[3] = static_cast<int16_t>(axisSign * 90);
    std::string text = CourseFileText();
    // The headings are the last 13 values; point 3's reads 65536 + 90.
    size_t at = text.size();
    // Each step moves back to the newline that ends the heading of point k, beginning with the
    // file's final newline, so the loop stops at the end of point 3's line.
    for (int k = 12; k >= 3; --k) at = text.rfind('\n', at - 1);
    const size_t lineStart = text.rfind('\n', at - 1) + 1;
    ASSERT_EQ(text.substr(lineStart, at - lineStart), "90");
    text.replace(lineStart, at - lineStart, std::to_string(65536 + 90));
    Write("data/course1.dat", text);
    currentCourse = 1;
    ASSERT_EQ(LoadCourse(), 1);
    // 65626 is 0x1005A; its low 16 bits are 0x5A, or 90, which the load then mirrors to -90.
    EXPECT_EQ(pointHeading[3], -90);
    EXPECT_EQ(pointHeading[4], 0);
}

TEST_F(CourseLoader, AShortFileLeavesTheUnreadSlotsButStillMirrorsThem) {
    Write("data/course1.dat", "10\n0 1 2\n5 1 0\n");
    ForgetCourse();
    // The two-point file never reaches this slot. The load's sign flip covers it all the same, so
    // 3 becomes -3 and 40 becomes -40 while x stays 7.
    pointX[5] = 7;
    pointZ[5] = 3;
    pointHeading[5] = 40;
    currentCourse = 1;
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_EQ(segmentCount, 10);
    EXPECT_EQ(pointZ[0], -1);
    EXPECT_EQ(pointHeight[0], 2);
    EXPECT_EQ(pointX[5], 7);
    EXPECT_EQ(pointZ[5], -3);
    EXPECT_EQ(pointHeading[5], -40);
}

TEST_F(CourseLoader, RefusedFilesShowTheFileErrorAndLeaveTheGridEmpty) {
    struct {
        const char* name;
        const char* content;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"nine segments", "9\n"},
        {"five hundred segments", "500\n"},
        {"negative", "-3\n"},
        {"not a number", "x\n"},
    };
    // A good course is loaded first, so that a refusal has a grid to clear and points to keep. 9
    // and 500 lie just outside the accepted 10 to 499.
    for (const auto& c : cases) {
        WriteCircleCourse(1);
        currentCourse = 1;
        ASSERT_EQ(LoadCourse(), 1);
        std::filesystem::remove("data/course2.dat");
        if (c.content != nullptr) Write("data/course2.dat", c.content);
        boxes.clear();
        currentCourse = 2;
        EXPECT_EQ(LoadCourse(), 0) << c.name;
        EXPECT_EQ(boxes, std::vector<std::string>{"error: load course2 file error"}) << c.name;
        EXPECT_EQ(GridValues(), std::set<int>{0}) << c.name;
        EXPECT_EQ(segmentCount, 72) << c.name;  // the previous course's points remain
        EXPECT_EQ(pointHeading[10], -50) << c.name;
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path)) << c.name;

        boxes.clear();
        // The start-up loader reads course1.dat, so the good file is set aside while the bad one
        // takes its name.
        std::filesystem::rename("data/course1.dat", "data/course1.keep");
        if (c.content != nullptr) Write("data/course1.dat", c.content);
        std::filesystem::current_path("data");
        EXPECT_EQ(LoadStartupCourse(), 0) << c.name;
        std::filesystem::current_path("..");
        EXPECT_EQ(boxes, std::vector<std::string>{"error: file error"}) << c.name;
        std::filesystem::remove("data/course1.dat");
        std::filesystem::rename("data/course1.keep", "data/course1.dat");
    }
}

TEST_F(CourseLoader, TheSmallestAndLargestSegmentCountsLoad) {
    // With points 5 apart, 499 segments reach x = 2495, while the grid already ends at x = 320,
    // where point 64 lies.
    for (int n : {10, 499}) {
        SetStraightCourse(n);  // a straight past the grid's edge: cells outside are skipped
        Write("data/course3.dat", CourseFileText());
        currentCourse = 3;
        EXPECT_EQ(LoadCourse(), 1) << n;
        EXPECT_EQ(segmentCount, n);
    }
}

TEST_F(CourseLoader, AnUnreadableDirectoryChangesNothing) {
    WriteCircleCourse(1);
    currentCourse = 1;
    ASSERT_EQ(LoadCourse(), 1);
    FailNextGetcwd();
    EXPECT_EQ(LoadCourse(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: GetDir Error"});
    // This failure comes before the grid is cleared, unlike a refused file, so the old course can
    // still be found.
    EXPECT_EQ(courseGrid[320][20], 72);
}

TEST_F(CourseLoader, ThenReadsTheBestTimesAndTheGhostOfTheCourse) {
    WriteCircleCourse(3);
    currentCourse = 3;
    // Values the load must overwrite: with no best-time or ghost file in the folder, both times
    // become noTimeMs and the ghost is unavailable.
    bestTimeTrialMs = bestVersusMs = 1;
    ghostRun.ghostAvailable = 1;
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_EQ(bestTimeTrialMs, noTimeMs);
    EXPECT_EQ(bestVersusMs, noTimeMs);
    EXPECT_EQ(ghostRun.ghostAvailable, 0u);

    Write("data/bestlap3.dat", "61234\n70000\n");
    Write("replay/ghost3.dat", "1\n0\n61234\n2\n0\n3\n20000\n20000\n21234\n4\n4\n8\n");
    carCount = 1;
    ASSERT_EQ(LoadCourse(), 1);
    EXPECT_EQ(bestTimeTrialMs, 61234u);
    EXPECT_EQ(bestVersusMs, 70000u);
    EXPECT_EQ(ghostRun.ghostAvailable, 1u);
    EXPECT_EQ(ghostRun.ghostTicks, 2);
}

TEST_F(CourseLoader, DrawsTheMeshesOnceInASceneItEndsAndLoadsWhenTheSceneCannotBegin) {
    IDirect3D9* direct = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct, nullptr);
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_GE(direct->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &device),
              0);
    WriteCircleCourse(1);
    currentCourse = 1;
    EXPECT_EQ(LoadCourse(), 1);
    // The warm-up's scene is closed again: a new one can begin.
    EXPECT_GE(device->BeginScene(), 0);
    EXPECT_GE(device->EndScene(), 0);
    FailD3dCall(D3dCall::BeginScene);
    EXPECT_EQ(LoadCourse(), 1);
    EXPECT_EQ(segmentCount, 72);
    ClearD3dFaults();
    // The meshes go before the device they were made on, and device returns to null because it is
    // a global that outlives this test.
    for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
    device->Release();
    device = nullptr;
    direct->Release();
}

}  // namespace
