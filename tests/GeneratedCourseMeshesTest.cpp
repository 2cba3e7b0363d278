// The meshes of the three generated courses, built by the course loader with a device: the
// parts of every segment in order, segments that meet without gaps, scenery standing on the
// road's edge, and the random sequence the builds leave for the computer car's choice.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixtures.h"
#include "SegmentMeshFixture.h"
#include "platform/Random.h"

namespace {

class GeneratedCourseMeshes : public MeshDeviceTest, public ::testing::WithParamInterface<int> {
protected:
    void Load(int course) {
        currentCourse = course;
        ASSERT_EQ(LoadCourse(), 1);
    }

    RunFolder folder;
};

// The textures of a course's segment, part by part (ten trees a side on course 1).
std::vector<uint32_t> SegmentTextures(int course, bool start) {
    const std::vector<uint32_t> sides[3] = {{2, 3, 4, 0}, {16, 4, 2}, {1, 5}};
    std::vector<uint32_t> textures = start ? std::vector<uint32_t>{1, 6, 7} : std::vector<uint32_t>{1};
    for (int side = 0; side < 2; ++side)
        textures.insert(textures.end(), sides[course - 1].begin(), sides[course - 1].end());
    return textures;
}

void ExpectSamePosition(const SegmentVertex& a, const SegmentVertex& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST_P(GeneratedCourseMeshes, EverySegmentHasItsCoursesPartsAndTheStartSegmentTheGate) {
    const int course = GetParam();
    Load(course);
    uint64_t vertices = 0, parts = 0;
    for (int32_t i = 0; i < segmentCount; ++i) {
        const SegmentMesh& mesh = segmentMeshes[i];
        ASSERT_EQ(Textures(mesh), SegmentTextures(course, i == 0)) << "segment " << i;
        parts += mesh.partCount;
        for (uint32_t k = 0; k < mesh.partCount; ++k) vertices += mesh.vertexCount[k];
    }
    for (int32_t i = segmentCount; i < 500; ++i) EXPECT_EQ(segmentMeshes[i].partCount, 0u) << i;
    EXPECT_EQ(boxes, std::vector<std::string>{});
    RecordProperty("segments", segmentCount);
    RecordProperty("parts", static_cast<int>(parts));
    RecordProperty("vertices", static_cast<int>(vertices));
}

TEST_P(GeneratedCourseMeshes, NeighbouringSegmentsMeetAndTheSceneryStandsOnTheRoadEdge) {
    const int course = GetParam();
    Load(course);
    // Slots of the plus and minus side's first part and of their kerbs on a plain segment.
    const uint32_t sideFirst[3][2] = {{1, 5}, {1, 4}, {1, 3}};
    const uint32_t kerb[3][2] = {{3, 7}, {2, 5}, {2, 4}};
    const bool seeded = course != 1;
    // Segments 1 to N - 1 (the start segment's sides lie two slots further on), each with
    // the next one but the last.
    for (int32_t i = 1; i < segmentCount; ++i) {
        const bool hasNext = i + 1 < segmentCount;
        const SegmentMesh& mesh = segmentMeshes[i];
        const SegmentMesh& after = segmentMeshes[hasNext ? i + 1 : i];
        const std::string at = "segment " + std::to_string(i);
        const std::vector<SegmentVertex> road = PartVertices(mesh, 0);
        if (hasNext) {
            const std::vector<SegmentVertex> nextRoad = PartVertices(after, 0);
            ExpectSamePosition(road[2], nextRoad[0], at + " road minus edge");
            ExpectSamePosition(road[3], nextRoad[1], at + " road plus edge");
        }
        for (int side = 0; side < 2; ++side) {
            // The kerb's foot is the road's edge: minus edge vertices 0, 2, plus edge 1, 3.
            const std::vector<SegmentVertex> kerbVertices = PartVertices(mesh, kerb[course - 1][side]);
            ExpectSamePosition(kerbVertices[2], road[side == 0 ? 1 : 0], at + " near kerb foot");
            ExpectSamePosition(kerbVertices[3], road[side == 0 ? 3 : 2], at + " far kerb foot");
            if (!seeded || !hasNext) continue;
            // A bank or hillside row is the same from both segments that share it.
            const std::vector<SegmentVertex> band = PartVertices(mesh, sideFirst[course - 1][side]);
            const std::vector<SegmentVertex> nextBand = PartVertices(after, sideFirst[course - 1][side]);
            for (int k = 0; k < 4; ++k) ExpectSamePosition(band[4 + k], nextBand[k], at + " row vertex");
            if (course == 2) {
                const std::vector<SegmentVertex> verge = PartVertices(mesh, sideFirst[1][side] + 2);
                ExpectSamePosition(verge[1], band[0], at + " verge meets bank");
                ExpectSamePosition(verge[3], band[4], at + " verge meets bank");
            } else {
                ExpectSamePosition(band[0], kerbVertices[2], at + " hillside foot");
                ExpectSamePosition(band[4], kerbVertices[3], at + " hillside foot");
            }
        }
        if (HasFailure()) return;
    }
}

TEST_P(GeneratedCourseMeshes, TheClosingSegmentMeetsTheStartSegment) {
    Load(GetParam());
    const std::vector<SegmentVertex> last = PartVertices(segmentMeshes[segmentCount - 1], 0);
    const std::vector<SegmentVertex> first = PartVertices(segmentMeshes[0], 0);
    ExpectSamePosition(last[2], first[0], "minus edge");
    ExpectSamePosition(last[3], first[1], "plus edge");
    if (GetParam() == 1) return;
    // The last far rows take point 0's seeds, so the banks close too.
    const uint32_t plusBand = 3, minusBand = GetParam() == 2 ? 6 : 5;  // on the start segment
    const uint32_t lastPlus = 1, lastMinus = GetParam() == 2 ? 4 : 3;
    const std::vector<SegmentVertex> pairs[2][2] = {
        {PartVertices(segmentMeshes[segmentCount - 1], lastPlus), PartVertices(segmentMeshes[0], plusBand)},
        {PartVertices(segmentMeshes[segmentCount - 1], lastMinus), PartVertices(segmentMeshes[0], minusBand)}};
    for (const auto& pair : pairs)
        for (int k = 0; k < 4; ++k) ExpectSamePosition(pair[0][4 + k], pair[1][k], "closing row");
}

INSTANTIATE_TEST_SUITE_P(EachCourse, GeneratedCourseMeshes, ::testing::Values(1, 2, 3));

// Choosing a course for a versus race from the menu: the loader builds the meshes, then the
// computer car takes the next number.
class CourseMeshesAndTheComputerCar : public GeneratedCourseMeshes {};

TEST_F(CourseMeshesAndTheComputerCar, ChoosesFromWhereCourseTwoAndThreeLeaveTheSequence) {
    StartGameValues();
    LoadStartupData();
    // After course 2 the generator stands at seed 1 with one number drawn, after course 3
    // with four drawn.
    for (const auto& [course, drawn] : {std::pair{2, 1}, std::pair{3, 4}, std::pair{2, 1}}) {
        gameState = VersusCourseSelect;
        courseChoice = course;
        acceptHeld = 0;
        cpuCar = 7;
        Tick(ControlAccel);
        ASSERT_EQ(currentCourse, course);
        ASSERT_EQ(segmentMeshes[0].partCount, SegmentTextures(course, true).size());
        ReferenceRandom random(1);
        EXPECT_EQ(cpuCar, random.After(drawn) % 2) << "course " << course;
        EXPECT_EQ(crt::rand(), random.Next()) << "course " << course;
    }
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

TEST_F(CourseMeshesAndTheComputerCar, CourseOneTreesAfterCourseTwoTakeTheNumbersThatFollow) {
    LoadStartupData();
    Load(2);
    Load(1);
    // Segment 0's first plus-side tree draws the second and third numbers of seed 1.
    ReferenceRandom random(1);
    random.Next();
    const double r = random.Next() % 10 + 15;
    const double k = random.Next() % 10;
    const double pi = 3.141592653589793;
    const double qx = (pointX[0] - pointX[1]) / 10.0 * k + pointX[1];
    const double qz = (pointZ[0] - pointZ[1]) / 10.0 * k + pointZ[1];
    const double side = (pointHeading[0] + 90) * pi / 180;
    const std::vector<SegmentVertex> trees = PartVertices(segmentMeshes[0], 6);
    ASSERT_EQ(segmentMeshes[0].textureId[6], 0u);
    EXPECT_NEAR(trees[0].x, 5 * qx + r * std::cos(side) - 5, 1e-3);
    EXPECT_NEAR(trees[0].z, 5 * qz + r * std::sin(side), 1e-3);
}

}  // namespace
