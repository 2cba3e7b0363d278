// The road of every segment and the start gate, read back from the built buffers and
// compared with values worked out by hand on the fixture course.
#include <gtest/gtest.h>

#include <algorithm>

#include "SegmentMeshFixture.h"

namespace {

TEST_F(SegmentMeshTest, TheRoadOfAStraightLevelSegmentIsTwentyUnitsWide) {
    const SegmentMesh& mesh = Build(0, 0);
    ASSERT_GE(mesh.partCount, 1u);
    EXPECT_EQ(mesh.textureId[0], 1u);
    // The segment runs from (0, 0) to (25, 0), with corners 10 units to each side in z. The last
    // two numbers of a vertex are its texture coordinates: once across the road and twice along
    // it.
    ExpectVertices(PartVertices(mesh, 0),
                   {{0, 0, -10, 0, 0}, {0, 0, 10, 1, 0}, {25, 0, -10, 0, 2}, {25, 0, 10, 1, 2}}, "road");
    EXPECT_EQ(PartIndices(mesh, 0), QuadIndices(1));
}

TEST_F(SegmentMeshTest, TheRoadOfABentClimbingSegmentFollowsEachPointsDirectionAndHeight) {
    const SegmentMesh& mesh = Build(2, 2);
    ASSERT_GE(mesh.partCount, 1u);
    // The near corners centre on (50, 20) at height 10 and the far ones on (65, 40) at height 15.
    // The offsets (5, 8.66) and (8.66, 5) are both 10 long but turned differently, because each
    // end uses its own point's heading. Segments that share a point therefore meet edge to edge.
    ExpectVertices(PartVertices(mesh, 0),
                   {{55, 10, 20 - 10 * kHalfRoot3, 0, 0},
                    {45, 10, 20 + 10 * kHalfRoot3, 1, 0},
                    {65 + 10 * kHalfRoot3, 15, 35, 0, 2},
                    {65 - 10 * kHalfRoot3, 15, 45, 1, 2}},
                   "road");
}

TEST_F(SegmentMeshTest, TheLastSegmentsRoadEndsOnTheClosingPoint) {
    // Segment 9 ends on point 10, a copy of the start with a heading of 360 instead of 0. Its far
    // corners must land on segment 0's near corners, (0, -10) and (0, 10), or the loop would not
    // close.
    pointX[10] = 0, pointZ[10] = 0, pointHeight[10] = 0, pointHeading[10] = 360;
    const SegmentMesh& mesh = Build(9, 0);
    const std::vector<SegmentVertex> road = PartVertices(mesh, 0);
    EXPECT_NEAR(road[2].x, 0, 1e-4);
    EXPECT_NEAR(road[2].z, -10, 1e-4);
    EXPECT_NEAR(road[3].x, 0, 1e-4);
    EXPECT_NEAR(road[3].z, 10, 1e-4);
}

// Each post: faces from (0.5, -0.5) to (0.5, 0.5), to (-0.5, 0.5), to (-0.5, -0.5), back to
// (0.5, -0.5) around its centre, from height `foot` to foot + 10.
std::vector<ExpectedVertex> Posts(Ground minusPost, Ground plusPost, double foot) {
    // The first corner is repeated at the end, so corner c and corner c + 1 always form a face,
    // the fourth one included.
    const double corners[5][2] = {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}};
    std::vector<ExpectedVertex> vertices;
    // The order must match the built buffer: the minus post first, then four faces per post with
    // four vertices each, 32 in all.
    for (Ground centre : {minusPost, plusPost}) {
        for (int c = 0; c < 4; ++c) {
            const double* a = corners[c];
            const double* b = corners[c + 1];
            vertices.push_back({centre.x + a[0], foot + 10, centre.z + a[1], 0, 0});
            vertices.push_back({centre.x + b[0], foot + 10, centre.z + b[1], 1, 0});
            vertices.push_back({centre.x + a[0], foot, centre.z + a[1], 0, 10});
            vertices.push_back({centre.x + b[0], foot, centre.z + b[1], 1, 10});
        }
    }
    return vertices;
}

// Two quads from post centre to post centre, at x - 0.5 and x + 0.5, the minus end moved by
// -0.5 in z and the plus end by +0.5, between foot + 10 and foot + 12.
std::vector<ExpectedVertex> Banner(Ground left, Ground right, double foot) {
    std::vector<ExpectedVertex> vertices;
    // With posts at z -12 and 12, each quad runs from -12.5 to 12.5 and so reaches the outer faces
    // of the posts.
    for (double dx : {-0.5, 0.5}) {
        vertices.push_back({left.x + dx, foot + 12, left.z - 0.5, 0, 0});
        vertices.push_back({right.x + dx, foot + 12, right.z + 0.5, 12, 0});
        vertices.push_back({left.x + dx, foot + 10, left.z - 0.5, 0, 1});
        vertices.push_back({right.x + dx, foot + 10, right.z + 0.5, 12, 1});
    }
    return vertices;
}

TEST_F(SegmentMeshTest, TheStartGateOnAPointHeadingZeroStandsTwelveUnitsToEachSide) {
    const SegmentMesh& mesh = Build(0, 1);
    // The road is part 0, the posts are part 1 and the banner is part 2. Further parts may follow,
    // so only the minimum is checked.
    ASSERT_GE(mesh.partCount, 3u);
    EXPECT_EQ(Textures(mesh).at(1), 6u);
    EXPECT_EQ(Textures(mesh).at(2), 7u);
    ExpectVertices(PartVertices(mesh, 1), Posts({0, -12}, {0, 12}, 0), "posts");
    ExpectVertices(PartVertices(mesh, 2), Banner({0, -12}, {0, 12}, 0), "banner");
    // Two posts of four faces make eight quads; the banner has two.
    EXPECT_EQ(PartIndices(mesh, 1), QuadIndices(8));
    EXPECT_EQ(PartIndices(mesh, 2), QuadIndices(2));
}

TEST_F(SegmentMeshTest, TheStartGateOnABentClimbingPointKeepsItsPostsAlongTheWorldAxes) {
    const SegmentMesh& mesh = Build(2, 3);
    ASSERT_GE(mesh.partCount, 3u);
    // The centres turn with the heading, staying 12 units from the point (50, 20): 50 + 6 and 20 -
    // 10.39 for the minus side. The half-unit corner offsets in Posts are not turned, which is
    // what keeps the posts along the axes.
    const Ground minusPost{50 + 12 * kMinus30.cx, 20 + 12 * kMinus30.sz};  // (56, 9.61)
    const Ground plusPost{50 + 12 * kPlus30.cx, 20 + 12 * kPlus30.sz};     // (44, 30.39)
    ExpectVertices(PartVertices(mesh, 1), Posts(minusPost, plusPost, kHeight2), "posts");
    ExpectVertices(PartVertices(mesh, 2), Banner(minusPost, plusPost, kHeight2), "banner");
}

TEST_F(SegmentMeshTest, OnlyTheStartSegmentOfALoadedCourseCarriesTheGate) {
    // Every mesh is built before any is counted, so a build that disturbed an earlier segment's
    // mesh would also be seen.
    for (int32_t i = 0; i < segmentCount; ++i) Build(i, i == 0 ? 1 : 0);
    for (int32_t i = 0; i < segmentCount; ++i) {
        const std::vector<uint32_t> textures = Textures(segmentMeshes[i]);
        const int posts = static_cast<int>(std::count(textures.begin(), textures.end(), 6u));
        const int banners = static_cast<int>(std::count(textures.begin(), textures.end(), 7u));
        EXPECT_EQ(posts, i == 0 ? 1 : 0) << i;
        EXPECT_EQ(banners, i == 0 ? 1 : 0) << i;
    }
}

}  // namespace
