// Opaque draws: a draw whose every fragment leaves the texture stage with alpha 1 passes an
// alpha test that passes at 255, and blending it with source alpha leaves the source as it
// is. Drawn without either, the software renderer tests depth before shading instead of
// after and need not read the picture under the draw, for the same pixels.
//
// Draws in any order: a draw that writes depth and keeps the nearest fragment, whose every
// fragment is either dropped whole or written as it leaves the shader, leaves at each pixel
// what depth decides and not what was drawn there before. A run of such draws gives the same
// picture in any order unless two of them meet at a pixel at exactly the same depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Direct3DState.h"

// What is known of the alpha of every fragment of a draw as it leaves the texture stage.
enum class FragmentAlpha { One, ZeroOrOne, Any };

// What is known of the fragments' alpha of a draw with this state; `colorsOpaque` says whether
// the vertex colours the draw reads all have alpha 255.
FragmentAlpha AlphaOfFragments(const PipelineState& state, bool colorsOpaque);

// True when every fragment of a draw with this state has alpha 1.
inline bool FragmentsOpaque(const PipelineState& state, bool colorsOpaque) {
    return AlphaOfFragments(state, colorsOpaque) == FragmentAlpha::One;
}

// True when the draw's picture depends on what was drawn before it only through depth (see
// above).
bool DrawsInAnyOrder(const PipelineState& state, bool colorsOpaque);

// True when the alpha test of this state passes a fragment of alpha `alpha` (0..255).
bool AlphaTestPasses(const DWORD* renderStates, DWORD alpha);

// True when this state's blending writes an opaque source unchanged.
bool BlendKeepsOpaqueSource(const DWORD* renderStates);

// True when the vertex colours of the declaration's colour input all have alpha 255 in the
// vertices that start at `phase` bytes and follow each other every `stride` bytes; true when
// the declaration has no packed colour input to read.
bool VertexColorsOpaque(const VertexDeclaration& declaration, const uint8_t* bytes, size_t size, size_t phase,
                        size_t stride);
