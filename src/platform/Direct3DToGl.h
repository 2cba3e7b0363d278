// The device's state turned into GL's for a draw: the output states (viewport, depth,
// culling, blending), the sampler and texture, the fixed-function program and its values, and
// the vertex inputs. Each is sent only when it differs from what GL has: every call costs the
// driver a state check, and most draws change one or two states.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Direct3DDrawKinds.h"
#include "platform/Direct3DState.h"
#include "platform/GlFixedFunction.h"
#include "platform/GlSurface.h"

struct PrimitiveShape {
    GLenum mode;
    GLsizei vertexCount;
};

// False for a primitive type this layer does not draw.
bool ShapeOf(D3DPRIMITIVETYPE type, UINT primitiveCount, PrimitiveShape& shape);

// Off for tests only (UseDeviceShortcuts): every draw is sent at once with all its state,
// through the plain program.
bool DeviceShortcutsOn();

// Counts one draw sent to GL.
void CountGlDraw();

class GlPipeline {
public:
    // False when the program of Direct3D's initial state does not compile or link.
    bool Open(GlSurface& surface);
    void Release();
    // Sets GL up for a draw with this state: false when it cannot be drawn. `colorsOpaque`
    // says whether the vertex colours the draw reads all have alpha 255; `indexed`, whether it
    // draws from index and vertex buffers rather than from memory.
    bool Prepare(const PipelineState& state, D3DPRIMITIVETYPE type, bool colorsOpaque, bool indexed);
    // Points the vertex inputs at the bound array buffer, `source` naming it.
    void BindAttributes(const VertexDeclaration* declaration, uint64_t source, UINT offset, UINT stride);
    // GL's output states were changed behind the pipeline's back (by a clear, by showing the
    // picture): all are sent again at the next draw.
    void Forget() { sent.reset(); }

private:
    // The GL output, sampler and texture states of a draw.
    struct GlStates {
        std::array<GLint, 4> viewport;
        std::array<GLfloat, 2> depthRange;
        bool depthTest;
        GLenum depthFunc;
        bool depthWrite;
        bool culling;
        GLenum culledFace;
        bool blending;
        GLenum blendSource, blendDestination;
        std::array<GLint, 4> sampling;  // wrap s, wrap t, magnify and minify filters
        uint64_t texture;               // its serial, 0 for none
    };
    // `keptOpaque`: every fragment that the alpha test keeps has alpha 1.
    GlStates StatesOf(const PipelineState& state, bool keptOpaque) const;
    void Send(const GlStates& states, Texture* texture);
    bool ApplyFixedFunction(const PipelineState& state, bool points, bool opaque);

    GlSurface* surface = nullptr;
    GlFixedFunction fixedFunction;
    DrawnKinds drawnKinds;
    GLuint vertexArray = 0, sampler = 0;
    std::optional<GlStates> sent;

    // What the vertex inputs read now: the declaration's attributes from a buffer (its serial,
    // or 0 for the memory buffer) at an offset and stride. Set again only when it changes: GL
    // checks every vertex input anew each time one is set.
    struct BoundInputs {
        std::vector<VertexAttribute> attributes;
        uint64_t source = 0;
        UINT offset = 0, stride = 0;
        bool valid = false;
    } bound;
};
