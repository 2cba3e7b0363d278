// Fault injection for tests: makes chosen Direct3D, D3DX and GDI font calls fail, so the
// game's failure paths run on the real layer.
#pragma once

enum class D3dCall {
    Direct3DCreate9,         // returns null
    GetAdapterDisplayMode,
    CheckDeviceFormat,
    CheckDepthStencilMatch,
    CreateDevice,
    SetViewport,
    SetRenderState,
    CreateVertexDeclaration,
    CreateVertexBuffer,
    CreateIndexBuffer,
    LockVertexBuffer,
    LockIndexBuffer,
    CreateTexture,
    BeginScene,
    Present,                 // reports a lost device
    DrawSubset,
    CreateSprite,
    SpriteBegin,
    CreateFontA,             // returns a null handle
    CreateFont,
    CreateTextureFromFile,
    LoadMeshFromX,
    Count
};

// After `skip` more calls of `call` have succeeded, the `count` calls that follow fail.
void FailD3dCall(D3dCall call, unsigned skip = 0, unsigned count = 1);
// Removes every pending fault.
void ClearD3dFaults();
// Used by the layer: true when this call of `call` is to fail.
bool D3dCallFails(D3dCall call);
