// Draws from memory (DrawPrimitiveUP, the sprite's quads) held back to be joined by the next
// like one: each GL draw costs the driver far more than its few vertices do, and a frame draws
// much from memory in runs of like draws: dust one point per call with sizes of their own, the
// sprites of one sheet, shadow strips.
#pragma once

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Direct3DState.h"
#include "platform/Direct3DToGl.h"

class HeldDraws {
public:
    explicit HeldDraws(GlPipeline& pipeline) : pipeline(pipeline) {}
    void Open();
    void Release();
    // Holds the draw back, after drawing what is held when this one cannot join it. Points are
    // `pointSize` pixels large.
    void Hold(const PipelineState& state, D3DPRIMITIVETYPE type, GLsizei vertexCount, const void* vertices,
              UINT stride, float pointSize);
    // Draws what is held back, if anything.
    void Draw();

private:
    void SendMemoryVertices(const void* vertices, size_t bytes);

    GlPipeline& pipeline;
    GLuint memoryBuffer = 0, pointSizeBuffer = 0;
    size_t memoryBufferBytes = 0;

    PipelineState state{};
    D3DPRIMITIVETYPE type = D3DPT_POINTLIST;
    UINT stride = 0;
    GLsizei vertexCount = 0;
    std::vector<uint8_t> vertices;
    std::vector<float> pointSizes;  // one a point: each keeps the size it was drawn with
};
