// Course 1's sides: a flat verge beside the road, a wall at its outer edge, a low kerb at
// the road edge and a row of trees on the verge. The trees take the next numbers of the
// game's random sequence, two per tree.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "course/Course.h"
#include "device/GameTextures.h"
#include "game/SettingValues.h"
#include "platform/Random.h"
#include "render/SegmentGeometry.h"

namespace {

// More trees than this would cost a quarter of a megabyte each per course, and above 8192
// the 16-bit indices would wrap.
constexpr int32_t kMostTrees = 1000;

// Flat ground from the wall line (30 out) to the road edge (10 out).
void WriteVerge(SegmentVertex* v, int32_t i, int32_t turn) {
    PlaceVertex(v[0], SidePoint(i, 30, turn), GroundHeight(i), 0, 0);
    PlaceVertex(v[1], SidePoint(i, 10, turn), GroundHeight(i), 3, 0);
    PlaceVertex(v[2], SidePoint(i + 1, 30, turn), GroundHeight(i + 1), 0, 1);
    PlaceVertex(v[3], SidePoint(i + 1, 10, turn), GroundHeight(i + 1), 3, 1);
}

// Vertical, 15 high, on the verge's outer edge.
void WriteWall(SegmentVertex* v, int32_t i, int32_t turn) {
    const GroundPoint nearFoot = SidePoint(i, 30, turn), farFoot = SidePoint(i + 1, 30, turn);
    PlaceVertex(v[0], nearFoot, GroundHeight(i) + 15, 0, 0);
    PlaceVertex(v[1], farFoot, GroundHeight(i + 1) + 15, 1, 0);
    PlaceVertex(v[2], nearFoot, GroundHeight(i), 0, 1);
    PlaceVertex(v[3], farFoot, GroundHeight(i + 1), 1, 1);
}

// A value of point i + 1 moved towards point i by k tenths of the way, in single precision.
float Station(const double* values, int32_t i, float k) {
    return static_cast<float>((values[i] - values[i + 1]) / 10.0 * k + values[i + 1]);
}

// Each tree: two upright quads 10 wide and 15 high, crossing along the world axes, at a
// random distance 15..24 from the course line and a random station along the segment.
void WriteTrees(SegmentVertex* v, int32_t i, int32_t turn, int32_t trees) {
    const double theta = (pointHeading[i] + turn) * std::numbers::pi / 180;
    for (int32_t t = 0; t < trees; ++t) {
        const float r = static_cast<float>(crt::rand() % 10 + 15);
        const float k = static_cast<float>(crt::rand() % 10);
        const float qx = Station(pointX, i, k), qh = Station(pointHeight, i, k), qz = Station(pointZ, i, k);
        const double mx = 5.0 * qx + r * std::cos(theta), mz = 5.0 * qz + r * std::sin(theta);
        const double bottom = qh * 5.0 * 4.0, top = bottom + 15;
        SegmentVertex* tree = v + 8 * t;
        PlaceVertex(tree[0], mx - 5, top, mz, 0, 0);
        PlaceVertex(tree[1], mx + 5, top, mz, 1, 0);
        PlaceVertex(tree[2], mx - 5, bottom, mz, 0, 1);
        PlaceVertex(tree[3], mx + 5, bottom, mz, 1, 1);
        PlaceVertex(tree[4], mx, top, mz - 5, 0, 0);
        PlaceVertex(tree[5], mx, top, mz + 5, 1, 0);
        PlaceVertex(tree[6], mx, bottom, mz - 5, 0, 1);
        PlaceVertex(tree[7], mx, bottom, mz + 5, 1, 1);
    }
}

}  // namespace

int SegmentMesh::AddCourse1Side(int segment, int quarterTurn) {
    const int32_t i = segment;
    const bool edges = AddPart(kVergeTexture, 4, 6, [=](SegmentVertex* v) { WriteVerge(v, i, quarterTurn); },
                               WriteQuadIndices) &&
                       AddPart(kWallTexture, 4, 6, [=](SegmentVertex* v) { WriteWall(v, i, quarterTurn); },
                               WriteQuadIndices) &&
                       AddPart(kKerbTexture, 4, 6, [=](SegmentVertex* v) { WriteKerb(v, i, quarterTurn); },
                               WriteQuadIndices);
    if (!edges) return 0;
    // Fewer than one tree: no trees part, and no numbers drawn for it.
    const int32_t trees = std::min(treeCount, kMostTrees);
    if (trees < 1) return 1;
    const uint32_t count = static_cast<uint32_t>(trees);
    return AddPart(kTreeTexture, 8 * count, 12 * count,
                   [=](SegmentVertex* v) { WriteTrees(v, i, quarterTurn, trees); }, WriteQuadIndices);
}

int SegmentMesh::AddCourse1SidePlus(int segment) { return AddCourse1Side(segment, +90); }
int SegmentMesh::AddCourse1SideMinus(int segment) { return AddCourse1Side(segment, -90); }
