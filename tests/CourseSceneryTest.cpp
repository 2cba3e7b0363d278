// The scenery of the three courses on the fixture course, read back from the built buffers:
// each part's vertices against values worked out by hand, and the random numbers each side
// draws (the trees' from the running sequence, the banks' and hillsides' from their rows'
// own seeds).
#include <gtest/gtest.h>

#include "SegmentMeshFixture.h"
#include "platform/Random.h"

namespace {

// One side of one fixture segment, worked out by hand: its two points, side directions and
// heights, the row seeds, and the slot of its first part on a plain (non-start) segment.
struct SideCase {
    const char* name;
    int32_t segment;
    Ground nearPoint;
    Direction nearSide;
    double nearHeight;
    Ground farPoint;
    Direction farSide;
    double farHeight;
    // The row at a point is seeded with twice the point's number on the plus side and one more on
    // the minus side: segment 2 has 4 and 6 on the plus side, 5 and 7 on the minus. On segment 9
    // the far rows wrap round to the seeds 0 and 1.
    uint32_t nearSeed, farSeed;
    bool plus;
};

constexpr Direction kPlus0{0, 1}, kMinus0{0, -1};

// The tree test takes the first two by index, so the bent pair has to stay in front with plus
// before minus.
const SideCase kSides[] = {
    {"bent plus", 2, kPoint2, kPlus30, kHeight2, kPoint3, kPlus60, kHeight3, 4, 6, true},
    {"bent minus", 2, kPoint2, kMinus30, kHeight2, kPoint3, kMinus60, kHeight3, 5, 7, false},
    {"straight plus", 5, {125, 0}, kPlus0, 0, {150, 0}, kPlus0, 0, 10, 12, true},
    {"straight minus", 5, {125, 0}, kMinus0, 0, {150, 0}, kMinus0, 0, 11, 13, false},
    {"last plus", 9, {225, 0}, kPlus0, 0, {250, 0}, kPlus0, 0, 18, 0, true},
    {"last minus", 9, {225, 0}, kMinus0, 0, {250, 0}, kMinus0, 0, 19, 1, false},
};

ExpectedVertex Near(const SideCase& c, double w, double rise, double u, double v) {
    return Out(c.nearPoint, c.nearSide, w, c.nearHeight + rise, u, v);
}
ExpectedVertex Far(const SideCase& c, double w, double rise, double u, double v) {
    return Out(c.farPoint, c.farSide, w, c.farHeight + rise, u, v);
}

// An upright strip 2 high on the road edge, 10 out, with u running to 5 along the segment and v
// down from the top. It is the same on the three courses, so one function serves their tests.
std::vector<ExpectedVertex> Kerb(const SideCase& c) {
    return {Near(c, 10, 2, 0, 0), Far(c, 10, 2, 5, 0), Near(c, 10, 0, 0, 1), Far(c, 10, 0, 5, 1)};
}

// Vertices 0 to 3 are the near row and 4 to 7 the far row. Each pair of neighbours in a row gives
// a quad of two triangles, such as 0, 1, 4 and 1, 4, 5, so three quads take 18 indices.
const std::vector<uint16_t> kBandIndices = {0, 1, 4, 1, 4, 5, 1, 2, 5, 2, 5, 6, 2, 3, 6, 3, 6, 7};

// Four numbers of a row: rand() % 20 - 10 after the row's seeding.
std::vector<int> RowNumbers(uint32_t seed) {
    // The results run from -10 to 9. Seed 1 draws 41 first, so its row begins with 41 % 20 - 10 =
    // -9.
    ReferenceRandom random(seed);
    std::vector<int> n;
    for (int k = 0; k < 4; ++k) n.push_back(random.Next() % 20 - 10);
    return n;
}

TEST_F(SegmentMeshTest, CourseOneVergeWallAndKerbLineEachSide) {
    for (const SideCase& c : kSides) {
        const SegmentMesh& mesh = Build(c.segment, 0);
        ASSERT_EQ(mesh.partCount, 9u) << c.name;
        // Slot 0 comes before the sides, and each side has four parts here, verge, wall, kerb and
        // trees, so the minus side begins at 5.
        const uint32_t first = c.plus ? 1 : 5;
        ExpectVertices(PartVertices(mesh, first),
                       {Near(c, 30, 0, 0, 0), Near(c, 10, 0, 3, 0), Far(c, 30, 0, 0, 1), Far(c, 10, 0, 3, 1)},
                       std::string(c.name) + " verge");
        ExpectVertices(PartVertices(mesh, first + 1),
                       {Near(c, 30, 15, 0, 0), Far(c, 30, 15, 1, 0), Near(c, 30, 0, 0, 1), Far(c, 30, 0, 1, 1)},
                       std::string(c.name) + " wall");
        ExpectVertices(PartVertices(mesh, first + 2), Kerb(c), std::string(c.name) + " kerb");
        for (uint32_t k = first; k < first + 3; ++k) EXPECT_EQ(PartIndices(mesh, k), QuadIndices(1)) << c.name;
        segmentMeshes[c.segment].Release();
    }
}

TEST_F(SegmentMeshTest, CourseOneTreesStandWhereTheirTwoNumbersPutThem) {
    treeCount = 2;
    crt::srand(900);
    const SegmentMesh& mesh = Build(2, 0);
    ASSERT_EQ(mesh.partCount, 9u);
    // Kept in step with the game's generator by the same seed and not restarted between the sides:
    // with two trees the plus side takes numbers 1 to 4 and the minus side 5 to 8.
    ReferenceRandom random(900);
    // The plus side draws first, two numbers a tree; the side direction is point 2's.
    for (const SideCase& c : {kSides[0], kSides[1]}) {
        std::vector<ExpectedVertex> expected;
        for (int t = 0; t < 2; ++t) {
            // The distance out, 15 to 24, is drawn before the place along the segment; swapping
            // the two draws would give each value the other's number.
            const double r = random.Next() % 10 + 15;
            const double k = random.Next() % 10;
            // Point 3's station moved k tenths of the way towards point 2.
            const double qx = 13 - 0.3 * k, qz = 8 - 0.4 * k, qh = 0.75 - 0.025 * k;
            const double mx = 5 * qx + r * c.nearSide.cx, mz = 5 * qz + r * c.nearSide.sz;
            const double bottom = 20 * qh, top = bottom + 15;
            // Two upright quads cross at the tree's middle, one along x and one along z whatever
            // way the road runs, each 10 wide and 15 high.
            for (const ExpectedVertex& v : std::vector<ExpectedVertex>{{mx - 5, top, mz, 0, 0},
                                                                       {mx + 5, top, mz, 1, 0},
                                                                       {mx - 5, bottom, mz, 0, 1},
                                                                       {mx + 5, bottom, mz, 1, 1},
                                                                       {mx, top, mz - 5, 0, 0},
                                                                       {mx, top, mz + 5, 1, 0},
                                                                       {mx, bottom, mz - 5, 0, 1},
                                                                       {mx, bottom, mz + 5, 1, 1}})
                expected.push_back(v);
        }
        const uint32_t part = c.plus ? 4 : 8;
        EXPECT_EQ(mesh.textureId[part], 0u);
        EXPECT_EQ(mesh.primitiveCount[part], 8u);
        ExpectVertices(PartVertices(mesh, part), expected, std::string(c.name) + " trees");
        EXPECT_EQ(PartIndices(mesh, part), QuadIndices(4));
    }
    // Nothing else drew a number.
    EXPECT_EQ(crt::rand(), random.Next());
}

struct TreeSetting {
    int32_t wood;
    uint32_t treesEachSide;  // 0: no trees part
};

TEST_F(SegmentMeshTest, TheTreeSettingIsBoundedToOneThousandAndBelowOneBuildsNoTrees) {
    const TreeSetting settings[] = {{0, 0}, {-3, 0}, {1, 1}, {1000, 1000}, {5000, 1000}};
    for (const TreeSetting& s : settings) {
        treeCount = s.wood;
        crt::srand(17);
        const SegmentMesh& mesh = Build(2, 0);
        const uint32_t trees = s.treesEachSide;
        // Without trees the part is left out rather than built empty, so the minus side starts at
        // slot 4 instead of 5. Texture 0 is the trees'.
        const std::vector<uint32_t> expected =
            trees == 0 ? std::vector<uint32_t>{1, 2, 3, 4, 2, 3, 4} : std::vector<uint32_t>{1, 2, 3, 4, 0, 2, 3, 4, 0};
        EXPECT_EQ(Textures(mesh), expected) << "WOOD " << s.wood;
        if (trees > 0) {
            for (uint32_t part : {4u, 8u}) {
                // At the bound of 1000 trees a side has 8000 vertices and 4000 triangles and takes
                // 2000 numbers.
                EXPECT_EQ(mesh.vertexCount[part], 8 * trees) << "WOOD " << s.wood;
                EXPECT_EQ(mesh.primitiveCount[part], 4 * trees) << "WOOD " << s.wood;
                EXPECT_EQ(PartIndices(mesh, part), QuadIndices(static_cast<int>(2 * trees))) << "WOOD " << s.wood;
            }
        }
        // Two numbers a tree on each side, and nothing else.
        EXPECT_EQ(crt::rand(), ReferenceRandom(17).After(static_cast<int>(4 * trees))) << "WOOD " << s.wood;
        segmentMeshes[2].Release();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SegmentMeshTest, CourseTwoBanksKerbsAndVergesFollowTheirRowSeeds) {
    for (const SideCase& c : kSides) {
        const SegmentMesh& mesh = Build(c.segment, 2);
        ASSERT_EQ(mesh.partCount, 7u) << c.name;
        const std::vector<int> nearN = RowNumbers(c.nearSeed), farN = RowNumbers(c.farSeed);
        // Each distance is shifted by half its number, so the bank's foot lies 13 to 22.5 out; a
        // first number of -9 puts it at 18 - 4.5 = 13.5. The heights are fixed and v is a tenth of
        // them.
        const double base[4] = {18, 23, 28, 38}, rise[4] = {1, 11, 16, 21}, v[4] = {0.1, 1.1, 1.6, 2.1};
        std::vector<ExpectedVertex> bank;
        for (int k = 0; k < 4; ++k) bank.push_back(Near(c, base[k] + nearN[k] / 2.0, rise[k], 0, v[k]));
        for (int k = 0; k < 4; ++k) bank.push_back(Far(c, base[k] + farN[k] / 2.0, rise[k], 1, v[k]));
        const uint32_t first = c.plus ? 1 : 4;
        EXPECT_EQ(Textures(mesh).at(first), 16u);
        ExpectVertices(PartVertices(mesh, first), bank, std::string(c.name) + " bank");
        EXPECT_EQ(PartIndices(mesh, first), kBandIndices) << c.name;
        ExpectVertices(PartVertices(mesh, first + 1), Kerb(c), std::string(c.name) + " kerb");
        EXPECT_EQ(Textures(mesh).at(first + 1), 4u);
        // The verge's outer edge repeats the bank's foot in distance, height and v, using the
        // first number of the same seeds, so the two parts meet without a gap.
        ExpectVertices(PartVertices(mesh, first + 2),
                       {Near(c, 10, 0, 0, 0), Near(c, 18 + nearN[0] / 2.0, 1, 0, 0.1), Far(c, 10, 0, 1, 0),
                        Far(c, 18 + farN[0] / 2.0, 1, 1, 0.1)},
                       std::string(c.name) + " verge");
        EXPECT_EQ(Textures(mesh).at(first + 2), 2u);
        EXPECT_EQ(PartIndices(mesh, first + 2), QuadIndices(1)) << c.name;
        // Build makes both sides, so only the side built last can be read from the generator's
        // state.
        if (!c.plus) {
            // The minus side's verge reseeded last: its far row's seed, one number drawn.
            EXPECT_EQ(crt::rand(), ReferenceRandom(c.farSeed).After(1)) << c.name;
        }
        segmentMeshes[c.segment].Release();
    }
}

TEST_F(SegmentMeshTest, CourseThreeHillsidesClimbByTheSecondToFourthNumbersOfTheirRows) {
    for (const SideCase& c : kSides) {
        const SegmentMesh& mesh = Build(c.segment, 4);
        ASSERT_EQ(mesh.partCount, 5u) << c.name;
        const std::vector<int> nearN = RowNumbers(c.nearSeed), farN = RowNumbers(c.farSeed);
        // Here a third of each number moves the height and the distances stay fixed. A row need
        // not rise steadily: 9 lifts the second vertex to 5 + 3 = 8, while -10 drops the third to
        // about 6.67.
        const double out[4] = {10, 30, 40, 50}, base[4] = {0, 5, 10, 15}, v[4] = {0.1, 1.1, 1.6, 2.1};
        std::vector<ExpectedVertex> hillside;
        // The first vertex of a row stays on the road edge at ground height.
        hillside.push_back(Near(c, 10, 0, 0, v[0]));
        // Starts at 1 because a row's first number is drawn but not used.
        for (int k = 1; k < 4; ++k) hillside.push_back(Near(c, out[k], base[k] + nearN[k] / 3.0, 0, v[k]));
        hillside.push_back(Far(c, 10, 0, 1, v[0]));
        for (int k = 1; k < 4; ++k) hillside.push_back(Far(c, out[k], base[k] + farN[k] / 3.0, 1, v[k]));
        const uint32_t first = c.plus ? 1 : 3;
        EXPECT_EQ(Textures(mesh).at(first), 1u);
        ExpectVertices(PartVertices(mesh, first), hillside, std::string(c.name) + " hillside");
        EXPECT_EQ(PartIndices(mesh, first), kBandIndices) << c.name;
        EXPECT_EQ(Textures(mesh).at(first + 1), 5u);
        ExpectVertices(PartVertices(mesh, first + 1), Kerb(c), std::string(c.name) + " kerb");
        if (!c.plus) {
            // The far row of the minus side seeded last, four numbers drawn.
            EXPECT_EQ(crt::rand(), ReferenceRandom(c.farSeed).After(4)) << c.name;
        }
        segmentMeshes[c.segment].Release();
    }
}

// Variants 2 and 4 seed each row themselves, so neither the running seed nor a segment built in
// between may change segment 2. Variant 0 is left out because its trees draw from the running
// sequence.
TEST_F(SegmentMeshTest, SeededSidesAreTheSameWhicheverOrderTheSegmentsAreBuiltIn) {
    for (unsigned variant : {2u, 4u}) {
        crt::srand(3);
        Build(2, variant);
        const std::vector<SegmentVertex> first = PartVertices(segmentMeshes[2], 1);
        segmentMeshes[2].Release();
        crt::srand(12345);
        Build(5, variant);
        Build(2, variant);
        const std::vector<SegmentVertex> again = PartVertices(segmentMeshes[2], 1);
        ASSERT_EQ(first.size(), again.size());
        for (size_t n = 0; n < first.size(); ++n) {
            EXPECT_EQ(first[n].x, again[n].x) << variant << " " << n;
            EXPECT_EQ(first[n].y, again[n].y) << variant << " " << n;
            EXPECT_EQ(first[n].z, again[n].z) << variant << " " << n;
        }
        segmentMeshes[2].Release();
        segmentMeshes[5].Release();
    }
}

}  // namespace
