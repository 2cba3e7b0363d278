// Geometry shared by the segment builders.
#include "render/SegmentGeometry.h"

#include <cmath>
#include <numbers>

#include "course/Course.h"
#include "platform/Random.h"

double GroundHeight(int32_t j) { return pointHeight[j] * 5 * 4; }

// Headings are in degrees. At heading 0 with w = 10, a quarterTurn of +90 moves the point 10 units
// toward +z and -90 moves it 10 toward -z.
GroundPoint SidePoint(int32_t j, double w, int32_t quarterTurn) {
    const double theta = (pointHeading[j] + quarterTurn) * std::numbers::pi / 180;
    return {5 * pointX[j] + w * std::cos(theta), 5 * pointZ[j] + w * std::sin(theta)};
}

void PlaceVertex(SegmentVertex& vertex, double x, double y, double z, double u, double v) {
    vertex.x = static_cast<float>(x);
    vertex.y = static_cast<float>(y);
    vertex.z = static_cast<float>(z);
    vertex.u = static_cast<float>(u);
    vertex.v = static_cast<float>(v);
}

void PlaceVertex(SegmentVertex& vertex, GroundPoint at, double y, double u, double v) {
    PlaceVertex(vertex, at.x, y, at.z, u, v);
}

// The offset of 10 is the one WriteRoad uses, so the kerb's foot lies exactly on the road's edge.
void WriteKerb(SegmentVertex* vertices, int32_t i, int32_t quarterTurn) {
    const GroundPoint nearFoot = SidePoint(i, 10, quarterTurn);
    const GroundPoint farFoot = SidePoint(i + 1, 10, quarterTurn);
    PlaceVertex(vertices[0], nearFoot, GroundHeight(i) + 2, 0, 0);
    PlaceVertex(vertices[1], farFoot, GroundHeight(i + 1) + 2, 5, 0);
    PlaceVertex(vertices[2], nearFoot, GroundHeight(i), 0, 1);
    PlaceVertex(vertices[3], farFoot, GroundHeight(i + 1), 5, 1);
}

uint32_t RowSeed(int32_t j, int32_t quarterTurn) {
    // On a course of 100 segments, point 100 gets seed 0 or 1, just as point 0 does.
    const int32_t point = j == segmentCount ? 0 : j;
    return static_cast<uint32_t>(2 * point + (quarterTurn < 0 ? 1 : 0));
}

int32_t DrawRowNumber() { return crt::rand() % 20 - 10; }

void WriteSeededRows(SegmentVertex* vertices, int32_t i, int32_t quarterTurn, const RowVertexPlacer& place) {
    static const double kRowV[4] = {0.1, 1.1, 1.6, 2.1};
    for (int32_t row = 0; row < 2; ++row) {
        const int32_t j = i + row;
        // Seeding anew for each row makes the far row of segment i draw the same four numbers as
        // the near row of segment i + 1, so neighbouring bands can meet without a gap. One number
        // more or less per vertex would shift the rest of the row.
        crt::srand(RowSeed(j, quarterTurn));
        for (int32_t k = 0; k < 4; ++k) {
            const RowVertexPlace at = place(j, k, DrawRowNumber());
            PlaceVertex(vertices[4 * row + k], at.at, at.height, row, kRowV[k]);
        }
    }
}

// Twelve indices give two quads, on vertices 0..3 and 4..7. The two triangles of a quad wind in
// opposite directions, so both show only with culling off, as SetUpCourse leaves it.
void WriteQuadIndices(uint16_t* indices, uint32_t indexCount) {
    for (uint32_t n = 0; n < indexCount / 6; ++n) {
        const uint16_t q = static_cast<uint16_t>(4 * n);
        const uint16_t quad[6] = {q, uint16_t(q + 1), uint16_t(q + 2), uint16_t(q + 1), uint16_t(q + 2),
                                  uint16_t(q + 3)};
        for (int k = 0; k < 6; ++k) indices[6 * n + k] = quad[k];
    }
}

// The count is ignored and 18 indices are always written, so the buffer must hold at least
// kBandIndices. Vertex k + 4 is the far row's partner of vertex k.
void WriteBandIndices(uint16_t* indices, uint32_t) {
    for (uint16_t k = 0; k < 3; ++k) {
        const uint16_t band[6] = {k, uint16_t(k + 1), uint16_t(k + 4), uint16_t(k + 1), uint16_t(k + 4),
                                  uint16_t(k + 5)};
        for (int n = 0; n < 6; ++n) indices[6 * k + n] = band[n];
    }
}
