// The Direct3D 9 device on OpenGL: it keeps Direct3D's state as the game sets it
// (Direct3DState) and turns it into GL state at each draw (Direct3DToGl); draws from memory
// (Direct3DHeldDraws) and indexed draws (Direct3DIndexedDraws) are held back to be joined.
#pragma once

#include <memory>
#include <vector>

#include "platform/Direct3DHeldDraws.h"
#include "platform/Direct3DIndexedDraws.h"
#include "platform/Direct3DResources.h"
#include "platform/Direct3DState.h"
#include "platform/Direct3DToGl.h"
#include "platform/GlSurface.h"
#include "platform/d3d9.h"

class Direct3DDevice final : public RefCounted<IDirect3DDevice9> {
public:
    // Null when no GL context can be made for the window.
    static Direct3DDevice* Create(HWND window, D3DPRESENT_PARAMETERS& presentParams);
    ~Direct3DDevice() override;

    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9** texture) override;

    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                 UINT numVertices, UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;

    HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                    const void* dirtyRegion) override;

    // For the layer's own objects (D3DX): creation that no test fault reaches, and drawing
    // from memory with a state of the caller's.
    VertexDeclaration* NewDeclaration(const D3DVERTEXELEMENT9* elements);
    VertexBuffer* NewVertexBuffer(UINT length, DWORD fvf);
    IndexBuffer* NewIndexBuffer(UINT length, D3DFORMAT format);
    Texture* NewTexture(UINT width, UINT height, UINT levels, D3DFORMAT format);
    HRESULT DrawFromMemory(const PipelineState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                           const void* vertices, UINT stride);
    const PipelineState& State() const { return state; }
    const std::shared_ptr<GlContextLink>& Link() const { return link; }
    std::vector<uint8_t> ReadBackBuffer(uint32_t& width, uint32_t& height) {
        DrawHeldBack();
        width = surface->Width();
        height = surface->Height();
        return surface->ReadBackBuffer();
    }
    static float MaxPointSize();

private:
    Direct3DDevice() = default;
    bool Open(HWND window, D3DPRESENT_PARAMETERS& presentParams);
    // Draws each kind of GameDrawKinds once, so that no frame waits for the GL driver to
    // compile for its first draw of a kind (Direct3DDrawKinds.cpp).
    void DrawGameKindsAside();
    void DrawIndexedAside(D3DPRIMITIVETYPE type, const std::vector<uint8_t>& vertices, UINT stride, GLsizei count);
    // At most one of the two holds draws back: each draws what the other holds before holding one.
    void DrawHeldBack() {
        heldDraws.Draw();
        indexedDraws.Draw();
    }
    // Holds a reference to what is bound, as Direct3D does.
    template <class Object, class Interface>
    void Bind(Object*& slot, Interface* object) {
        Object* next = static_cast<Object*>(object);
        if (next != nullptr) next->AddRef();
        if (slot != nullptr) slot->Release();
        slot = next;
    }

    std::unique_ptr<GlSurface> surface;
    std::shared_ptr<GlContextLink> link = std::make_shared<GlContextLink>();
    GlPipeline pipeline;
    HeldDraws heldDraws{pipeline};
    IndexedDraws indexedDraws{pipeline};
    PipelineState state{};
    VertexBuffer* streamSource = nullptr;
    UINT streamOffset = 0, streamStride = 0;
    IndexBuffer* indices = nullptr;
    bool inScene = false;
};

// The device that was created last and is still alive, or null.
Direct3DDevice* CurrentDevice();
