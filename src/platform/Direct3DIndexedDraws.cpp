/*
 * Gathers indexed draws into a run and sends it to GL with one call for each texture. Hold places
 * both buffers in the arenas, turns the draw's byte positions into a base vertex and an index
 * offset, and asks Joins whether the draw fits the run; if not, Draw empties the run first. Draw
 * sorts the parts by texture for DrawParts. Until then the run holds references to its declaration
 * and textures.
 */
#include "platform/Direct3DIndexedDraws.h"

#include <algorithm>
#include <numeric>

#include "platform/Direct3DOpaqueDraws.h"

namespace {

// Vertex inputs read whole words.
constexpr size_t kWord = 4;

}  // namespace

void IndexedDraws::Release() {
    vertexArena.Release();
    indexArena.Release();
}

void IndexedDraws::Hold(const PipelineState& s, D3DPRIMITIVETYPE drawType, GLsizei indexCount,
                        const IndexedSource& source, bool drawColorsOpaque) {
    // Draws held may read the blocks about to be written again.
    if (source.vertices->buffer.SendOverwrites() || source.indices->buffer.SendOverwrites()) Draw();
    // A block that starts on a multiple of the stride leaves the phase to the source offset alone,
    // so buffers of one layout can join. Stride 12 asks for 12, stride 6 also for 12.
    const size_t alignment = source.stride == 0 ? kWord : std::lcm<size_t>(source.stride, kWord);
    const size_t verticesAt = source.vertices->buffer.Send(vertexArena, alignment) + source.offset;
    const size_t indicesAt = source.indices->buffer.Send(indexArena, kWord);
    // The vertex inputs point at the arena's start (but for the phase within a vertex); each
    // draw reaches its own vertices through its base vertex.
    const UINT drawPhase = static_cast<UINT>(source.stride == 0 ? verticesAt : verticesAt % source.stride);
    // With stride 24, bytes starting at 268 give phase 4 and first vertex 11, as 11 * 24 + 4 =
    // 268.
    const size_t firstVertex = source.stride == 0 ? 0 : verticesAt / source.stride;
    const UINT indexSize = source.indices->IndexSize();
    const GLenum drawIndexType = indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const bool drawAnyOrder = DeviceShortcutsOn() && DrawsInAnyOrder(s, drawColorsOpaque);

    if (!Joins(s, drawType, drawIndexType, drawPhase, source.stride, drawColorsOpaque, drawAnyOrder)) {
        // Must come before the fields below change: Draw still reads the old state and releases
        // its declaration.
        Draw();
        state = s;
        state.declaration->AddRef();
        type = drawType;
        indexType = drawIndexType;
        phase = drawPhase;
        stride = source.stride;
        colorsOpaque = drawColorsOpaque;
        anyOrder = drawAnyOrder;
        oneTexture = true;
    }
    // One draw that depends on order binds the whole run to a single texture from here on.
    anyOrder = anyOrder && drawAnyOrder;
    oneTexture = oneTexture && s.texture == state.texture;
    if (s.texture != nullptr) s.texture->AddRef();
    parts.push_back({s.texture, indexCount,
                     reinterpret_cast<const void*>(indicesAt + static_cast<size_t>(source.startIndex) * indexSize),
                     static_cast<GLint>(firstVertex) + source.baseVertexIndex});
    if (!DeviceShortcutsOn()) Draw();
}

bool IndexedDraws::Joins(const PipelineState& s, D3DPRIMITIVETYPE drawType, GLenum drawIndexType, UINT drawPhase,
                         UINT drawStride, bool drawColorsOpaque, bool drawAnyOrder) const {
    if (parts.empty() || drawType != type || drawIndexType != indexType || drawPhase != phase ||
        drawStride != stride || drawColorsOpaque != colorsOpaque || !SameButPointSizeAndTexture(s, state))
        return false;
    // With one texture the parts keep their order, so any draw may follow; a second texture
    // regroups them, which only draws in any order allow.
    return (oneTexture && s.texture == state.texture) || (anyOrder && drawAnyOrder);
}

void IndexedDraws::Draw() {
    if (parts.empty()) return;
    // The textures in the order each came first, each with its draws in their order.
    std::vector<Texture*> textures;
    // A null texture counts as one of its own, so untextured draws form a group too.
    for (const Part& p : parts)
        if (std::find(textures.begin(), textures.end(), p.texture) == textures.end()) textures.push_back(p.texture);
    std::vector<const Part*> ofTexture;
    for (Texture* texture : textures) {
        ofTexture.clear();
        for (const Part& p : parts)
            if (p.texture == texture) ofTexture.push_back(&p);
        DrawParts(texture, ofTexture);
    }
    // Each part took its own reference in Hold, so each gives one back, even when DrawParts drew
    // nothing.
    for (const Part& p : parts)
        if (p.texture != nullptr) p.texture->Release();
    state.declaration->Release();
    parts.clear();
}

void IndexedDraws::DrawParts(Texture* texture, const std::vector<const Part*>& drawn) {
    PipelineState s = state;
    s.texture = texture;
    if (!pipeline.Prepare(s, type, colorsOpaque, true)) return;
    // GL ties a vertex input to the array buffer bound when its pointer is set, so the arena is
    // bound before the attributes.
    vertexArena.Bind();
    pipeline.BindAttributes(s.declaration, vertexArena.Serial(), phase, stride);
    indexArena.Bind();
    PrimitiveShape shape{GL_TRIANGLES, 0};
    // Only the mode is used; the index counts come from the parts.
    ShapeOf(type, 0, shape);
    CountGlDraw();
    if (drawn.size() == 1) {
        glDrawElementsBaseVertex(shape.mode, drawn[0]->count, indexType, drawn[0]->indexOffset, drawn[0]->baseVertex);
        return;
    }
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    std::vector<GLint> baseVertices;
    for (const Part* p : drawn) {
        counts.push_back(p->count);
        offsets.push_back(p->indexOffset);
        baseVertices.push_back(p->baseVertex);
    }
    glMultiDrawElementsBaseVertex(shape.mode, counts.data(), indexType, offsets.data(),
                                  static_cast<GLsizei>(drawn.size()), baseVertices.data());
}
