// Indexed draws from the managed buffers, held back so that they go to GL as few draws as give
// the same picture. The buffers' contents live in two large GL buffers (GlBufferArena), so that
// draws from different buffers read their vertices through one set of vertex inputs. The next
// draw joins those held when it differs from them in nothing but its buffers; and, when it and
// every one held draw in any order (Direct3DOpaqueDraws), also in its texture. The draws held
// go to GL as one multi-draw a texture, the textures in the order each came first: a course
// drawn part by part, with its textures changing from part to part, becomes a few GL draws.
#pragma once

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Direct3DResources.h"
#include "platform/Direct3DState.h"
#include "platform/Direct3DToGl.h"
#include "platform/GlBufferArena.h"

// Where an indexed draw reads its vertices and indices.
struct IndexedSource {
    VertexBuffer* vertices;
    UINT offset, stride;
    IndexBuffer* indices;
    INT baseVertexIndex;
    UINT startIndex;
};

class IndexedDraws {
public:
    explicit IndexedDraws(GlPipeline& pipeline) : pipeline(pipeline) {}
    // Frees the arenas' GL buffers; the context must be current.
    void Release();
    // Holds the draw back, after drawing what is held when this one cannot join it.
    // `colorsOpaque` says whether the vertex colours it reads all have alpha 255.
    void Hold(const PipelineState& state, D3DPRIMITIVETYPE type, GLsizei indexCount, const IndexedSource& source,
              bool colorsOpaque);
    // Draws what is held back, if anything.
    void Draw();

private:
    // One draw held: its texture (a reference held) and what GL needs of it.
    struct Part {
        Texture* texture;
        GLsizei count;
        const void* indexOffset;
        GLint baseVertex;
    };
    bool Joins(const PipelineState& state, D3DPRIMITIVETYPE type, GLenum indexType, UINT phase, UINT stride,
               bool colorsOpaque, bool anyOrder) const;
    void DrawParts(Texture* texture, const std::vector<const Part*>& parts);

    GlPipeline& pipeline;
    GlBufferArena vertexArena{GL_ARRAY_BUFFER}, indexArena{GL_ELEMENT_ARRAY_BUFFER};

    // What every draw held shares: the state (its texture the first draw's), the vertex inputs'
    // phase and stride in the vertex arena, whether each draws in any order and whether all
    // have one texture.
    PipelineState state{};
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    GLenum indexType = GL_UNSIGNED_SHORT;
    UINT phase = 0, stride = 0;
    bool colorsOpaque = false, anyOrder = false, oneTexture = false;
    std::vector<Part> parts;
};
