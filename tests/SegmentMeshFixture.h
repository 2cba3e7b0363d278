// The segment mesh tests' fixtures: the game's window and device, a small course with a
// straight level segment and a bent climbing one, the read-back of a part's buffers, and a
// reference of the game's random sequence.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameWindowDevice.h"
#include "app/Settings.h"
#include "course/Course.h"
#include "platform/Direct3DFaults.h"
#include "platform/TestHooks.h"
#include "render/SegmentMesh.h"

constexpr double kHalfRoot3 = 0.8660254037844386;  // sin 60 degrees

// The generator as the game relies on it, kept apart from the game's own.
class ReferenceRandom {
public:
    explicit ReferenceRandom(uint32_t seed) : state(seed) {}
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // The value the game's generator gives after `skip` more draws.
    int After(int skip) {
        for (int n = 0; n < skip; ++n) Next();
        return Next();
    }

private:
    uint32_t state;
};

// Ten segments along +x, 5 course units apart, level, heading 0, except points 2 and 3:
// there the course turns from 30 to 60 degrees and climbs from height 0.5 to 0.75.
// In render units point 0 is (0, 0) at height 0, point 1 (25, 0), point 2 (50, 20) at
// height 10, point 3 (65, 40) at height 15.
inline void SetMeshFixtureCourse() {
    segmentCount = 10;
    for (int32_t k = 0; k <= segmentCount; ++k) {
        pointX[k] = 5.0 * k;
        pointZ[k] = 0;
        pointHeight[k] = 0;
        pointHeading[k] = 0;
    }
    pointX[2] = 10, pointZ[2] = 4, pointHeight[2] = 0.5, pointHeading[2] = 30;
    pointX[3] = 13, pointZ[3] = 8, pointHeight[3] = 0.75, pointHeading[3] = 60;
}

// A point in render units and a unit side direction, as worked out by hand for a point.
struct Ground {
    double x, z;
};
struct Direction {
    double cx, sz;
};

// Fixture course points of segment 2 and their side directions (course direction +/- 90).
constexpr Ground kPoint2{50, 20}, kPoint3{65, 40};
constexpr double kHeight2 = 10, kHeight3 = 15;
constexpr Direction kPlus30{-0.5, kHalfRoot3}, kMinus30{0.5, -kHalfRoot3};   // 120 and -60 degrees
constexpr Direction kPlus60{-kHalfRoot3, 0.5}, kMinus60{kHalfRoot3, -0.5};   // 150 and -30 degrees

struct ExpectedVertex {
    double x, y, z, u, v;
};

// The vertex w render units out from p along e at height y.
inline ExpectedVertex Out(Ground p, Direction e, double w, double y, double u, double v) {
    return {p.x + w * e.cx, y, p.z + w * e.sz, u, v};
}

inline std::vector<SegmentVertex> PartVertices(const SegmentMesh& mesh, uint32_t k) {
    D3DVERTEXBUFFER_DESC desc{};
    mesh.vertexBuffer[k]->GetDesc(&desc);
    void* data = nullptr;
    EXPECT_GE(mesh.vertexBuffer[k]->Lock(0, 0, &data, 0), 0);
    const auto* first = static_cast<const SegmentVertex*>(data);
    std::vector<SegmentVertex> vertices(first, first + desc.Size / sizeof(SegmentVertex));
    mesh.vertexBuffer[k]->Unlock();
    return vertices;
}

inline std::vector<uint16_t> PartIndices(const SegmentMesh& mesh, uint32_t k) {
    D3DINDEXBUFFER_DESC desc{};
    mesh.indexBuffer[k]->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
    void* data = nullptr;
    EXPECT_GE(mesh.indexBuffer[k]->Lock(0, 0, &data, 0), 0);
    const auto* first = static_cast<const uint16_t*>(data);
    std::vector<uint16_t> indices(first, first + desc.Size / 2);
    mesh.indexBuffer[k]->Unlock();
    return indices;
}

// Positions within a hundredth of a thousandth of the hand-worked value (the stored values
// are single precision); texture coordinates exactly the nearest single-precision value.
inline void ExpectVertices(const std::vector<SegmentVertex>& actual, const std::vector<ExpectedVertex>& expected,
                           const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t n = 0; n < expected.size(); ++n) {
        const SegmentVertex& a = actual[n];
        const ExpectedVertex& e = expected[n];
        EXPECT_NEAR(a.x, e.x, 1e-4) << what << " vertex " << n;
        EXPECT_NEAR(a.y, e.y, 1e-4) << what << " vertex " << n;
        EXPECT_NEAR(a.z, e.z, 1e-4) << what << " vertex " << n;
        EXPECT_EQ(a.u, static_cast<float>(e.u)) << what << " vertex " << n;
        EXPECT_EQ(a.v, static_cast<float>(e.v)) << what << " vertex " << n;
        EXPECT_EQ(a.nx, 0.0f);
        EXPECT_EQ(a.ny, 0.0f);
        EXPECT_EQ(a.nz, 0.0f);
        EXPECT_EQ(a.color, 0xFFFFFFFFu) << what << " vertex " << n;
    }
}

// The indices of `quads` quads stored as four consecutive vertices each.
inline std::vector<uint16_t> QuadIndices(int quads) {
    std::vector<uint16_t> indices;
    for (int q = 0; q < quads; ++q)
        for (int k : {0, 1, 2, 1, 2, 3}) indices.push_back(static_cast<uint16_t>(4 * q + k));
    return indices;
}

inline std::vector<uint32_t> Textures(const SegmentMesh& mesh) {
    return {mesh.textureId, mesh.textureId + mesh.partCount};
}

// The game's window and device for the whole suite; every test starts and ends with every
// mesh empty and ten trees a side, the device holding no buffer, and the message boxes are
// recorded.
class MeshDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenGameWindowDevice(); }
    static void TearDownTestSuite() { CloseGameWindowDevice(); }

    void SetUp() override {
        ASSERT_NE(device, nullptr);
        for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
        savedTreeCount = treeCount;
        treeCount = 10;
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
    }
    void TearDown() override {
        for (SegmentMesh& mesh : segmentMeshes) mesh.Release();
        // The device lets go of the last buffers drawn from, which it holds while they are set.
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        ClearD3dFaults();
        SetMessageBoxObserver(nullptr);
        treeCount = savedTreeCount;
    }

    int32_t savedTreeCount = 0;
    std::vector<std::string> boxes;
};

// On the fixture course.
class SegmentMeshTest : public MeshDeviceTest {
protected:
    void SetUp() override {
        MeshDeviceTest::SetUp();
        SetMeshFixtureCourse();
    }

    // Builds segment i of the fixture course in its own mesh.
    SegmentMesh& Build(int32_t i, unsigned variant) {
        segmentMeshes[i].Build(i, variant);
        return segmentMeshes[i];
    }
};
