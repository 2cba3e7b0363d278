// Draws that GL would clip away whole: when every vertex of a draw lies beyond one plane of the
// view volume, clipping leaves nothing of it, so the draw need not be sent. The box of a
// buffer's positions stands for its vertices; a draw is left out only when all the box's
// corners lie beyond one plane by more than the rounding of a vertex's transform can move it.
#pragma once

#include <cstddef>
#include <cstdint>

class VertexDeclaration;
struct PipelineState;

struct PositionBox {
    float low[3], high[3];
};

// The box of the positions the declaration reads as three floats in the vertices that start at
// `phase` bytes and follow each other every `stride` bytes; false when it reads them otherwise
// or there are none.
bool BoxOfPositions(const VertexDeclaration& declaration, const uint8_t* bytes, size_t size, size_t phase,
                    size_t stride, PositionBox& box);

// True when the box lies wholly beyond one plane of the view volume of the state's transforms.
bool OutsideView(const PipelineState& state, const PositionBox& box);
