// What the segment builders share: course points in render units, side points, vertex
// placement, and the seeded rows of the course-2 banks and course-3 hillsides.
//
// Render units: x and z are 5 times the course value, heights 20 times. Side points lie on
// the quarter turn (+90 or -90 degrees) from a point's course direction.
#pragma once

#include <cstdint>
#include <functional>

#include "render/SegmentMesh.h"

struct GroundPoint {
    double x, z;
};

// Course point j's ground height in render units.
double GroundHeight(int32_t j);
// The point w render units from course point j towards the side quarterTurn.
GroundPoint SidePoint(int32_t j, double w, int32_t quarterTurn);
// Sets a vertex's position and texture coordinates, each rounded once to single precision.
void PlaceVertex(SegmentVertex& vertex, double x, double y, double z, double u, double v);
void PlaceVertex(SegmentVertex& vertex, GroundPoint at, double y, double u, double v);

// The low kerb at the road edge of segment i: vertical, 2 render units high, its texture
// repeated 5 times along the segment. Four vertices.
void WriteKerb(SegmentVertex* vertices, int32_t i, int32_t quarterTurn);

// The seed of the row of random numbers at course point j: 2j on the plus side, 2j + 1 on
// the minus side; the closing point takes point 0's seed, so rows meet around the loop.
uint32_t RowSeed(int32_t j, int32_t quarterTurn);
// A row vertex's random number, -10..9.
int32_t DrawRowNumber();

// Where row vertex k (0..3) of the row at course point j stands, given its random number n.
struct RowVertexPlace {
    GroundPoint at;
    double height;
};
using RowVertexPlacer = std::function<RowVertexPlace(int32_t j, int32_t k, int32_t n)>;
// The eight vertices of a seeded band over segment i: the near row (point i) then the far
// row (point i + 1), each seeded with its row seed, each vertex drawing its number just
// before it is placed. Texture u is 0 near and 1 far, v 0.1, 1.1, 1.6, 2.1 up the row.
void WriteSeededRows(SegmentVertex* vertices, int32_t i, int32_t quarterTurn, const RowVertexPlacer& place);
// Quads stored as four consecutive vertices q..q+3, each as the triangles (q, q+1, q+2) and
// (q+1, q+2, q+3).
void WriteQuadIndices(uint16_t* indices, uint32_t indexCount);

// The band's indices: for k = 0..2 the triangles (k, k+1, k+4) and (k+1, k+4, k+5). 18.
void WriteBandIndices(uint16_t* indices, uint32_t indexCount);
constexpr uint32_t kBandVertices = 8;
constexpr uint32_t kBandIndices = 18;
