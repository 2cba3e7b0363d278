// Opaque draws: a draw whose every fragment leaves the texture stage with alpha 1 passes an
// alpha test that passes at 255, and blending it with source alpha leaves the source as it
// is. Drawn without either, the software renderer tests depth before shading instead of
// after and need not read the picture under the draw, for the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Direct3DState.h"

// True when every fragment of a draw with this state has alpha 1; `colorsOpaque` says whether
// the vertex colours the draw reads all have alpha 255.
bool FragmentsOpaque(const PipelineState& state, bool colorsOpaque);

// True when the alpha test of this state passes a fragment of alpha 255.
bool AlphaTestPassesOpaque(const DWORD* renderStates);

// True when this state's blending writes an opaque source unchanged.
bool BlendKeepsOpaqueSource(const DWORD* renderStates);

// True when the vertex colours of the declaration's colour input all have alpha 255 in the
// vertices that start at `phase` bytes and follow each other every `stride` bytes; true when
// the declaration has no packed colour input to read.
bool VertexColorsOpaque(const VertexDeclaration& declaration, const uint8_t* bytes, size_t size, size_t phase,
                        size_t stride);
