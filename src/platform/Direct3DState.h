// The state the Direct3D device keeps as the game sets it: render, texture stage and sampler
// states, transforms, lights, material, viewport, texture and vertex declaration.
#pragma once

#include "platform/Direct3DResources.h"
#include "platform/GlFixedFunction.h"
#include "platform/d3d9.h"

// The state one draw uses. The device holds the game's; the sprite draws with a copy of
// its own.
struct PipelineState {
    DWORD renderStates[256];
    DWORD stageStates[33];    // texture stage 0
    DWORD samplerStates[14];  // sampler 0
    D3DMATRIX world, view, projection;
    D3DLIGHT9 lights[kMaxLights];
    BOOL lightEnabled[kMaxLights];
    D3DMATERIAL9 material;
    D3DVIEWPORT9 viewport;
    Texture* texture;
    VertexDeclaration* declaration;
};

// Direct3D 9's initial state for a back buffer of width x height, with or without a depth buffer.
PipelineState InitialPipelineState(bool depthBuffer, UINT width, UINT height);

// True when two states draw alike but perhaps for the point size.
bool SameButPointSize(const PipelineState& a, const PipelineState& b);
// True when two states draw alike but perhaps for the point size and the texture.
bool SameButPointSizeAndTexture(const PipelineState& a, const PipelineState& b);

// The size of a point in pixels: D3DRS_POINTSIZE within the size limits and `largest`, what the
// adapter draws.
float PointSizeOf(const DWORD* renderStates, float largest);
