#include "platform/Direct3DHeldDraws.h"

#include "platform/Direct3DOpaqueDraws.h"

void HeldDraws::Open() {
    glGenBuffers(1, &memoryBuffer);
    glGenBuffers(1, &pointSizeBuffer);
}

void HeldDraws::Release() {
    glDeleteBuffers(1, &pointSizeBuffer);
    glDeleteBuffers(1, &memoryBuffer);
}

// The next draw with the same state (but for the point size) and vertex layout joins the one
// held. Strips join through repeated vertices, which make triangles of no area; the joined
// strip keeps every triangle's vertex order.
void HeldDraws::Hold(const PipelineState& s, D3DPRIMITIVETYPE drawType, GLsizei drawnVertices, const void* drawn,
                     UINT drawStride, float pointSize) {
    if (vertexCount > 0 && (type != drawType || stride != drawStride || !SameButPointSize(state, s))) Draw();
    const uint8_t* bytes = static_cast<const uint8_t*>(drawn);
    if (vertexCount == 0) {
        state = s;
        type = drawType;
        stride = drawStride;
        if (state.texture != nullptr) state.texture->AddRef();
        state.declaration->AddRef();
    } else if (type == D3DPT_TRIANGLESTRIP) {
        const uint8_t* last = &vertices[vertices.size() - stride];
        vertices.insert(vertices.end(), last, last + stride);
        vertices.insert(vertices.end(), bytes, bytes + stride);
        vertexCount += 2;
        // The first triangle of a strip is an even one.
        if (vertexCount % 2 == 1) {
            vertices.insert(vertices.end(), bytes, bytes + stride);
            vertexCount += 1;
        }
    }
    vertices.insert(vertices.end(), bytes, bytes + static_cast<size_t>(drawnVertices) * stride);
    vertexCount += drawnVertices;
    if (type == D3DPT_POINTLIST) pointSizes.insert(pointSizes.end(), drawnVertices, pointSize);
    if (!DeviceShortcutsOn()) Draw();
}

void HeldDraws::Draw() {
    if (vertexCount == 0) return;
    bool points = type == D3DPT_POINTLIST;
    const bool colorsOpaque =
        DeviceShortcutsOn() && VertexColorsOpaque(*state.declaration, vertices.data(), vertices.size(), 0, stride);
    if (pipeline.Prepare(state, type, colorsOpaque, false)) {
        glBindBuffer(GL_ARRAY_BUFFER, memoryBuffer);
        SendMemoryVertices(vertices.data(), vertices.size());
        pipeline.BindAttributes(state.declaration, 0, 0, stride);
        if (points) {
            glBindBuffer(GL_ARRAY_BUFFER, pointSizeBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pointSizes.size() * sizeof(float)),
                         pointSizes.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(kPointSizeInput);
            glVertexAttribPointer(kPointSizeInput, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
        PrimitiveShape shape{GL_POINTS, 0};
        ShapeOf(type, 0, shape);
        CountGlDraw();
        glDrawArrays(shape.mode, 0, vertexCount);
        if (points) glDisableVertexAttribArray(kPointSizeInput);
    }
    if (state.texture != nullptr) state.texture->Release();
    state.declaration->Release();
    vertices.clear();
    pointSizes.clear();
    vertexCount = 0;
}

// Puts vertices from memory into the memory buffer, bound: over the old ones, so that the
// vertex inputs keep reading from the same buffer.
void HeldDraws::SendMemoryVertices(const void* bytes, size_t size) {
    if (size > memoryBufferBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_STREAM_DRAW);
        memoryBufferBytes = size;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes);
    }
}
