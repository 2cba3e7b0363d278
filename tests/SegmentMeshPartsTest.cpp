// The segment mesh as a whole: which parts each build variant adds and in what order, their
// counts and buffer sizes, failures of the part-adding procedure, the capacity of 20 parts,
// release, and building without a device.
#include <gtest/gtest.h>

#include <cstring>

#include "SegmentMeshFixture.h"
#include "platform/Random.h"

namespace {

struct PartShape {
    uint32_t texture, vertices, triangles;
};

// Ten trees a side.
constexpr PartShape kRoad{1, 4, 2}, kPosts{6, 32, 16}, kBanner{7, 8, 4};
// One side of the road. Its tree part holds ten trees, so each tree takes 80 / 10 = 8 vertices and
// 4 triangles.
constexpr PartShape kVerge1{2, 4, 2}, kWall1{3, 4, 2}, kKerb1{4, 4, 2}, kTrees1{0, 80, 40};
// The bank has six triangles on eight vertices, so its faces share vertices; separate quads would
// give only four triangles.
constexpr PartShape kBank2{16, 8, 6}, kKerb2{4, 4, 2}, kVerge2{2, 4, 2};
constexpr PartShape kHill3{1, 8, 6}, kKerb3{5, 4, 2};

struct VariantCase {
    unsigned variant;
    std::vector<PartShape> parts;
};

// Odd variants are the even ones before them with posts and banner put in after the road. After
// the road and gate comes the plus side, then the same parts for the minus side. Rows 0 to 5 must
// stay at the index equal to their variant, because the failure test looks up the full part count
// with kVariants[c.variant].
const VariantCase kVariants[] = {
    {0, {kRoad, kVerge1, kWall1, kKerb1, kTrees1, kVerge1, kWall1, kKerb1, kTrees1}},
    {1, {kRoad, kPosts, kBanner, kVerge1, kWall1, kKerb1, kTrees1, kVerge1, kWall1, kKerb1, kTrees1}},
    {2, {kRoad, kBank2, kKerb2, kVerge2, kBank2, kKerb2, kVerge2}},
    {3, {kRoad, kPosts, kBanner, kBank2, kKerb2, kVerge2, kBank2, kKerb2, kVerge2}},
    {4, {kRoad, kHill3, kKerb3, kHill3, kKerb3}},
    {5, {kRoad, kPosts, kBanner, kHill3, kKerb3, kHill3, kKerb3}},
    {6, {}},
    {99, {}},
};

TEST_F(SegmentMeshTest, EachVariantAddsItsCoursesPartsInOrderWithTheirCountsAndSizes) {
    for (const VariantCase& c : kVariants) {
        SegmentMesh& mesh = segmentMeshes[2];
        // Build gives 1 for the unknown variants 6 and 99 too; they just add no part.
        EXPECT_EQ(mesh.Build(2, c.variant), 1);
        // Stops the test on a wrong count, since the loop below indexes c.parts by the mesh's own
        // count.
        ASSERT_EQ(mesh.partCount, c.parts.size()) << "variant " << c.variant;
        for (uint32_t k = 0; k < mesh.partCount; ++k) {
            const PartShape& part = c.parts[k];
            EXPECT_EQ(mesh.textureId[k], part.texture) << "variant " << c.variant << " part " << k;
            EXPECT_EQ(mesh.vertexCount[k], part.vertices) << "variant " << c.variant << " part " << k;
            EXPECT_EQ(mesh.primitiveCount[k], part.triangles) << "variant " << c.variant << " part " << k;
            D3DVERTEXBUFFER_DESC vertexDesc{};
            D3DINDEXBUFFER_DESC indexDesc{};
            mesh.vertexBuffer[k]->GetDesc(&vertexDesc);
            mesh.indexBuffer[k]->GetDesc(&indexDesc);
            // A vertex takes 36 bytes: position, normal and texture coordinates are eight floats,
            // the colour four bytes more. A triangle takes three 16-bit indices, 6 bytes.
            EXPECT_EQ(vertexDesc.Size, 36 * part.vertices);
            EXPECT_EQ(vertexDesc.Pool, D3DPOOL_MANAGED);
            EXPECT_EQ(vertexDesc.FVF, 0u);
            EXPECT_EQ(indexDesc.Size, 6 * part.triangles);
            EXPECT_EQ(indexDesc.Pool, D3DPOOL_MANAGED);
            EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX16);
        }
        // Build appends to what the mesh already holds, so it must be emptied before the next
        // variant.
        mesh.Release();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SegmentMeshTest, TheStartGateStandsOnlyOnTheStartVariants) {
    for (unsigned variant = 0; variant < 6; ++variant) {
        const SegmentMesh& mesh = Build(4, variant);
        const std::vector<uint32_t> textures = Textures(mesh);
        // The size is tested first because a mesh without a gate may have too few parts to index.
        const bool gate = textures.size() > 2 && textures[1] == 6 && textures[2] == 7;
        EXPECT_EQ(gate, variant % 2 == 1) << variant;
        segmentMeshes[4].Release();
    }
}

// A failing call of the part-adding procedure, and what the segment then holds.
struct FaultCase {
    const char* name;
    unsigned variant;
    D3dCall call;
    unsigned skip;  // successful calls before the failing one
    const char* message;
    std::vector<uint32_t> textures;
    int treeDraws;  // random numbers the trees drew
};

// A failure ends only the adder it happens in; the other adders still run. In "plus wall index
// buffer" the road and the plus verge take the two successful calls and the wall fails, so the
// plus kerb and trees are missing while the minus side is whole: 1, 2, then 2, 3, 4, 0. Each
// side's trees draw 20 numbers once their vertex buffer is locked and before their index buffer is
// created. A failed vertex lock therefore draws none for that side, but a failed index buffer
// leaves all 40 drawn.
const FaultCase kFaults[] = {
    {"road vertex buffer", 0, D3dCall::CreateVertexBuffer, 0, "Error: CreateVertexBuffer Error",
     {2, 3, 4, 0, 2, 3, 4, 0}, 40},
    {"plus verge vertex lock", 0, D3dCall::LockVertexBuffer, 1, "Error: VertexBuffer Lock Error", {1, 2, 3, 4, 0},
     20},
    {"plus wall index buffer", 0, D3dCall::CreateIndexBuffer, 2, "Error: CreateIndexBuffer Error",
     {1, 2, 2, 3, 4, 0}, 20},
    {"plus trees vertex lock draws nothing", 0, D3dCall::LockVertexBuffer, 4, "Error: VertexBuffer Lock Error",
     {1, 2, 3, 4, 2, 3, 4, 0}, 20},
    {"minus trees index lock", 0, D3dCall::LockIndexBuffer, 8, "Error: IndexBuffer Lock Error",
     {1, 2, 3, 4, 0, 2, 3, 4}, 40},
    {"minus trees index buffer", 0, D3dCall::CreateIndexBuffer, 8, "Error: CreateIndexBuffer Error",
     {1, 2, 3, 4, 0, 2, 3, 4}, 40},
    {"start road leaves out the gate", 1, D3dCall::CreateVertexBuffer, 0, "Error: CreateVertexBuffer Error",
     {2, 3, 4, 0, 2, 3, 4, 0}, 40},
    {"posts leave out the banner", 1, D3dCall::LockIndexBuffer, 1, "Error: IndexBuffer Lock Error",
     {1, 2, 3, 4, 0, 2, 3, 4, 0}, 40},
    {"course 2 bank", 2, D3dCall::LockVertexBuffer, 1, "Error: VertexBuffer Lock Error", {1, 16, 4, 2}, 0},
    {"course 3 kerb keeps the hillside", 4, D3dCall::CreateVertexBuffer, 2, "Error: CreateVertexBuffer Error",
     {1, 1, 1, 5}, 0},
};

TEST_F(SegmentMeshTest, AFailedPartShowsItsMessageEndsItsAdderAndFreesItsSlot) {
    for (const FaultCase& c : kFaults) {
        boxes.clear();
        // Seeded for each case, so that the position in the sequence afterwards tells how many
        // numbers the build drew.
        crt::srand(500);
        FailD3dCall(c.call, c.skip);
        SegmentMesh& mesh = Build(2, c.variant);
        // Cleared before the mesh is built again below, as that build has to succeed.
        ClearD3dFaults();
        EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(Textures(mesh), c.textures) << c.name;
        // Only complete parts are counted; the failed part's slot keeps no buffer.
        for (uint32_t k = mesh.partCount; k < kSegmentPartCapacity; ++k) {
            EXPECT_EQ(mesh.vertexBuffer[k], nullptr) << c.name << " slot " << k;
            EXPECT_EQ(mesh.indexBuffer[k], nullptr) << c.name << " slot " << k;
        }
        // Only variants 0 and 1 have trees.
        if (c.variant < 2) {
            ReferenceRandom reference(500);
            // With 20 draws expected, the reference discards 20 numbers and its 21st must be the
            // game's next one.
            EXPECT_EQ(crt::rand(), reference.After(c.treeDraws)) << c.name;
        }
        // Built again, the mesh is whole.
        mesh.Release();
        Build(2, c.variant);
        EXPECT_EQ(mesh.partCount, kVariants[c.variant].parts.size()) << c.name;
        mesh.Release();
    }
}

// Works the adders directly on an empty mesh. The verge gets its index buffer and the wall does
// not, so the plus side returns 0 with one part kept. The fault strikes once: the minus side then
// adds its four parts, making 5, and the start road adds road, posts and banner, making 8.
TEST_F(SegmentMeshTest, TheCourseSideAdderReportsItsFirstFailure) {
    SegmentMesh& mesh = segmentMeshes[2];
    FailD3dCall(D3dCall::CreateIndexBuffer, 1);
    EXPECT_EQ(mesh.AddCourse1SidePlus(2), 0);
    EXPECT_EQ(mesh.partCount, 1u);
    EXPECT_EQ(mesh.AddCourse1SideMinus(2), 1);
    EXPECT_EQ(mesh.partCount, 5u);
    EXPECT_EQ(mesh.AddStartRoad(2), 1);
    EXPECT_EQ(mesh.partCount, 8u);
}

TEST_F(SegmentMeshTest, ASecondBuildStopsAtTwentyPartsAndLeavesTheNextMeshAlone) {
    SegmentMesh& mesh = segmentMeshes[3];
    const SegmentMesh& next = segmentMeshes[4];
    // A byte copy of the neighbour in the array, which a write past the twentieth slot could
    // reach.
    std::vector<unsigned char> nextBefore(sizeof next);
    std::memcpy(nextBefore.data(), &next, sizeof next);
    // The first build adds 11 parts. The second has room for nine: road, posts, banner and the
    // four plus-side parts make 18, then the minus verge and wall fill slots 18 and 19. The third
    // finds the mesh full and adds nothing. Reaching the capacity shows no message box.
    mesh.Build(3, 1);
    mesh.Build(3, 1);
    mesh.Build(3, 1);
    EXPECT_EQ(mesh.partCount, 20u);
    // The twentieth part is the second build's minus-side wall.
    EXPECT_EQ(mesh.textureId[19], 3u);
    EXPECT_EQ(mesh.vertexCount[19], 4u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(std::memcmp(nextBefore.data(), &next, sizeof next), 0) << "the next mesh was written";
}

TEST_F(SegmentMeshTest, ReleaseEmptiesTheMeshAndASecondReleaseChangesNothing) {
    SegmentMesh& mesh = Build(0, 1);
    ASSERT_EQ(mesh.partCount, 11u);
    mesh.Release();
    EXPECT_EQ(mesh.partCount, 0u);
    // Runs to the literal 11 because partCount is already 0 here and would end the loop at once.
    for (uint32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(mesh.vertexBuffer[k], nullptr) << k;
        EXPECT_EQ(mesh.indexBuffer[k], nullptr) << k;
    }
    mesh.Release();
    EXPECT_EQ(mesh.partCount, 0u);
    EXPECT_EQ(mesh.Draw(), 1);
    // A released mesh builds like a new one.
    Build(0, 1);
    EXPECT_EQ(mesh.partCount, 11u);
}

TEST_F(SegmentMeshTest, AMeshGoesOutOfScopeWithItsBuffersReleased) {
    SetMeshFixtureCourse();
    // A local mesh lies outside segmentMeshes, so the fixture's TearDown does not release it.
    SegmentMesh mesh;
    mesh.Build(0, 5);
    EXPECT_EQ(mesh.partCount, 7u);
    // The destructor releases them; the sanitizer build reports any buffer left behind.
}

// Without a device: no parts, no message, no random numbers.
class SegmentMeshWithoutDevice : public ::testing::Test {};

TEST_F(SegmentMeshWithoutDevice, BuildsNothingShowsNothingAndDrawsNoNumbers) {
    // Holds only while no suite has left the window device open. It comes before the globals are
    // changed, so an early return leaves nothing to restore.
    ASSERT_EQ(device, nullptr);
    SetMeshFixtureCourse();
    const int32_t savedTrees = treeCount;
    treeCount = 10;
    std::vector<std::string> boxes;
    // The observer refers to the local boxes, so it must be removed before this function returns.
    SetMessageBoxObserver([&boxes](const char*, const char* text) { boxes.push_back(text); });
    crt::srand(321);
    for (unsigned variant = 0; variant < 6; ++variant) {
        SegmentMesh& mesh = segmentMeshes[variant];
        EXPECT_EQ(mesh.Build(variant, variant), 1);
        EXPECT_EQ(mesh.partCount, 0u);
        EXPECT_EQ(mesh.Draw(), 1);
    }
    // The first number after the seed is still unused, so no build drew one.
    EXPECT_EQ(crt::rand(), ReferenceRandom(321).Next());
    EXPECT_TRUE(boxes.empty());
    SetMessageBoxObserver(nullptr);
    treeCount = savedTrees;
}

}  // namespace
