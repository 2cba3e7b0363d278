// Course 3's sides: a hillside that starts at the road edge at road height and climbs over
// three bands to 50 out, its upper vertices raised by a seeded random amount from course
// point to course point, and a low kerb at the road edge.
#include "device/GameTextures.h"
#include "render/SegmentGeometry.h"

namespace {

// The hillside row's distances and the upper vertices' rises before the random amount.
constexpr double kHillDistance[4] = {10, 30, 40, 50};
constexpr double kHillRise[4] = {0, 5, 10, 15};

// The first vertex of a row lies on the road edge and does not use its number; the others
// rise by their base plus a third of it, held in single precision.
RowVertexPlace HillsideVertex(int32_t j, int32_t k, int32_t n, int32_t turn) {
    const double rise = k == 0 ? 0.0 : static_cast<float>(kHillRise[k] + n / 3.0);
    return {SidePoint(j, kHillDistance[k], turn), GroundHeight(j) + rise};
}

}  // namespace

int SegmentMesh::AddCourse3Side(int segment, int quarterTurn) {
    const int32_t i = segment;
    return AddPart(kHillsideTexture, kBandVertices, kBandIndices,
                   [=](SegmentVertex* v) {
                       WriteSeededRows(v, i, quarterTurn, [=](int32_t j, int32_t k, int32_t n) {
                           return HillsideVertex(j, k, n, quarterTurn);
                       });
                   },
                   WriteBandIndices) &&
           AddPart(kCourse3KerbTexture, 4, 6, [=](SegmentVertex* v) { WriteKerb(v, i, quarterTurn); }, WriteQuadIndices);
}

int SegmentMesh::AddCourse3SidePlus(int segment) { return AddCourse3Side(segment, +90); }
int SegmentMesh::AddCourse3SideMinus(int segment) { return AddCourse3Side(segment, -90); }
