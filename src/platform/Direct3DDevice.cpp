/*
 * Opens and closes a Direct3D 9 device over a GL surface, creates its resources, and turns draws,
 * clears and presents into GL work. A draw is checked first and then held in one of two queues,
 * one for vertices from memory and one for indexed buffers. Before a draw is held, the other queue
 * is drawn, so the order of the calls survives; clearing, presenting and destruction draw both
 * queues first. The link shared with the resources carries the surface and a callback that draws
 * what is held, and both are withdrawn when the device dies.
 */
#include "platform/Direct3DDevice.h"

#include <algorithm>

#include "platform/Direct3DBackBuffer.h"
#include "platform/Direct3DFaults.h"

namespace {

// Not an owning reference: the destructor clears it, and only if a later device has not taken its
// place.
Direct3DDevice* currentDevice = nullptr;
// Shared by all devices: 64 until one opens, then the limit read by the latest to get that far.
float adapterMaxPointSize = 64.0f;

}  // namespace

Direct3DDevice* CurrentDevice() { return currentDevice; }

float Direct3DDevice::MaxPointSize() { return adapterMaxPointSize; }

// Creation and release.

Direct3DDevice* Direct3DDevice::Create(HWND window, D3DPRESENT_PARAMETERS& presentParams) {
    Direct3DDevice* device = new Direct3DDevice();
    if (!device->Open(window, presentParams)) {
        // The destructor runs here on a half-opened device, which is why it tests surface before
        // any GL work.
        device->Release();
        return nullptr;
    }
    // Set only after Open succeeds, so a failed creation leaves an earlier device current.
    currentDevice = device;
    OfferBackBufferToTestDriver();
    return device;
}

bool Direct3DDevice::Open(HWND window, D3DPRESENT_PARAMETERS& presentParams) {
    surface = GlSurface::Create(window, !presentParams.Windowed, presentParams.BackBufferWidth,
                                presentParams.BackBufferHeight);
    if (!surface) return false;
    link->surface = surface.get();
    // The caller's parameters are updated with the size the surface really has, and the state
    // below starts from that size too.
    presentParams.BackBufferWidth = surface->Width();
    presentParams.BackBufferHeight = surface->Height();
    if (presentParams.BackBufferCount == 0) presentParams.BackBufferCount = 1;
    if (presentParams.BackBufferFormat == D3DFMT_UNKNOWN) presentParams.BackBufferFormat = D3DFMT_X8R8G8B8;

    if (!pipeline.Open(*surface)) return false;
    heldDraws.Open();
    // The callback captures this, and the link can outlive the device through its resources, so
    // the destructor must clear it.
    link->drawHeldBack = [this] { DrawHeldBack(); };
    glEnable(GL_PROGRAM_POINT_SIZE);
    // If the query writes nothing, the limit stays at one pixel.
    GLfloat pointRange[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    adapterMaxPointSize = pointRange[1];

    // Must come before the draws aside, which copy this state as their starting point and put it
    // back after each indexed kind.
    state = InitialPipelineState(presentParams.EnableAutoDepthStencil != 0, surface->Width(), surface->Height());
    DrawGameKindsAside();
    return true;
}

Direct3DDevice::~Direct3DDevice() {
    if (currentDevice == this) currentDevice = nullptr;
    // Draws still held are issued before the bindings below are released and the GL objects go.
    if (surface) DrawHeldBack();
    link->drawHeldBack = nullptr;
    // Binding null drops the device's reference. The cast is needed because the template cannot
    // deduce an interface type from a bare nullptr.
    Bind(state.texture, static_cast<IDirect3DTexture9*>(nullptr));
    Bind(state.declaration, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    Bind(streamSource, static_cast<IDirect3DVertexBuffer9*>(nullptr));
    Bind(indices, static_cast<IDirect3DIndexBuffer9*>(nullptr));
    if (surface) {
        // GL objects can be deleted only with their context current. The surface member itself is
        // destroyed after this body, so it is still there.
        surface->MakeCurrent();
        heldDraws.Release();
        indexedDraws.Release();
        pipeline.Release();
    }
    // The resources still alive keep only their memory from here on.
    link->surface = nullptr;
}

// Resources.

VertexDeclaration* Direct3DDevice::NewDeclaration(const D3DVERTEXELEMENT9* elements) {
    VertexDeclaration* declaration = new VertexDeclaration();
    if (!declaration->Parse(elements)) {
        declaration->Release();
        return nullptr;
    }
    return declaration;
}

VertexBuffer* Direct3DDevice::NewVertexBuffer(UINT length, DWORD fvf) {
    return new VertexBuffer(link, length, 0, fvf, D3DPOOL_MANAGED);
}

IndexBuffer* Direct3DDevice::NewIndexBuffer(UINT length, D3DFORMAT format) {
    return new IndexBuffer(link, length, 0, format, D3DPOOL_MANAGED);
}

Texture* Direct3DDevice::NewTexture(UINT width, UINT height, UINT levels, D3DFORMAT format) {
    if (levels == 0) levels = FullMipLevelCount(width, height);
    return new Texture(link, width, height, levels, format, D3DPOOL_MANAGED);
}

HRESULT Direct3DDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                IDirect3DVertexDeclaration9** declaration) {
    // As in the other creation calls, the result is set to null before any further check, so a
    // failed call never leaves an old pointer in it.
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    if (D3dCallFails(D3dCall::CreateVertexDeclaration) || elements == nullptr) return D3DERR_INVALIDCALL;
    *declaration = NewDeclaration(elements);
    return *declaration != nullptr ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT Direct3DDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                           IDirect3DVertexBuffer9** buffer, HANDLE*) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (D3dCallFails(D3dCall::CreateVertexBuffer) || length == 0) return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(link, length, usage, fvf, pool);
    return S_OK;
}

HRESULT Direct3DDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                          IDirect3DIndexBuffer9** buffer, HANDLE*) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (D3dCallFails(D3dCall::CreateIndexBuffer) || length == 0) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(link, length, usage, format, pool);
    return S_OK;
}

// Usage and pool are ignored: each texture is made in the managed pool.
HRESULT Direct3DDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format, D3DPOOL,
                                      IDirect3DTexture9** texture, HANDLE*) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (D3dCallFails(D3dCall::CreateTexture)) return E_OUTOFMEMORY;
    if (width == 0 || height == 0 || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    // Starting from 0 means that every size is refused if the query yields nothing.
    GLint largest = 0;
    surface->MakeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > static_cast<UINT>(largest) || height > static_cast<UINT>(largest)) return D3DERR_INVALIDCALL;
    // Zero asks for the full mip chain, and a longer request is cut to it: ten levels asked of a 2
    // by 2 texture become two.
    levels = std::min(levels == 0 ? FullMipLevelCount(width, height) : levels, FullMipLevelCount(width, height));
    *texture = NewTexture(width, height, levels, format);
    return S_OK;
}

// Drawing.

HRESULT Direct3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT,
                                             UINT startIndex, UINT primitiveCount) {
    PrimitiveShape shape;
    if (!ShapeOf(type, primitiveCount, shape) || streamSource == nullptr || indices == nullptr)
        return D3DERR_INVALIDCALL;
    UINT indexSize = indices->IndexSize();
    // The last index read must lie within the buffer. Ten listed triangles from index 30 with
    // 2-byte indices need (30 + 30) * 2 = 120 bytes, and a buffer of exactly 120 passes.
    if ((static_cast<size_t>(startIndex) + shape.vertexCount) * indexSize > indices->buffer.bytes.size())
        return D3DERR_INVALIDCALL;
    // An empty draw succeeds even without a declaration, but its buffers and start index have been
    // checked.
    if (primitiveCount == 0) return S_OK;
    if (state.declaration == nullptr) return D3DERR_INVALIDCALL;
    // Points are left out because a point covers pixels beyond its vertex, so a box of positions
    // does not bound it.
    if (DeviceShortcutsOn() && type != D3DPT_POINTLIST) {
        const PositionBox* box = streamSource->Box(*state.declaration, streamOffset, streamStride);
        // Returning before the other queue is drawn keeps an unseen draw from splitting a run of
        // held ones. Without a box the draw goes ahead.
        if (box != nullptr && OutsideView(state, *box)) return S_OK;
    }
    // Earlier draws from memory must reach GL before this one is held.
    heldDraws.Draw();
    surface->MakeCurrent();
    const bool colorsOpaque =
        DeviceShortcutsOn() && streamSource->ColorsOpaque(*state.declaration, streamOffset, streamStride);
    indexedDraws.Hold(state, type, shape.vertexCount,
                      {streamSource, streamOffset, streamStride, indices, baseVertexIndex, startIndex}, colorsOpaque);
    return S_OK;
}

HRESULT Direct3DDevice::DrawFromMemory(const PipelineState& s, D3DPRIMITIVETYPE type, UINT primitiveCount,
                                       const void* vertices, UINT stride) {
    PrimitiveShape shape;
    if (!ShapeOf(type, primitiveCount, shape) || vertices == nullptr || stride == 0) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return S_OK;
    if (s.declaration == nullptr) return D3DERR_INVALIDCALL;
    // The counterpart of the step in DrawIndexedPrimitive: indexed draws made earlier go first.
    indexedDraws.Draw();
    heldDraws.Hold(s, type, shape.vertexCount, vertices, stride, PointSizeOf(s.renderStates, adapterMaxPointSize));
    return S_OK;
}

// As on Direct3D 9, stream 0 is unbound afterwards: a later indexed draw needs its own
// SetStreamSource.
HRESULT Direct3DDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                        UINT stride) {
    HRESULT result = DrawFromMemory(state, type, primitiveCount, vertices, stride);
    // A refused draw keeps the binding, while an empty one succeeds and so unbinds too.
    if (SUCCEEDED(result)) SetStreamSource(0, nullptr, 0, 0);
    return result;
}

// Frames.

HRESULT Direct3DDevice::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                              DWORD stencil) {
    // Draws made before the clear must not land on top of it.
    DrawHeldBack();
    surface->BindBackBuffer();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
    // GL clears obey the write masks, so a mask left closed by an earlier draw would keep old
    // contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The colour is packed as ARGB: 0xFF336699 gives 0.2, 0.4 and 0.6. Its alpha is dropped and
    // the target's is cleared to one.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    glEnable(GL_SCISSOR_TEST);
    // Direct3D clears the viewport, or the given rectangles within it.
    const D3DVIEWPORT9& v = state.viewport;
    D3DRECT whole = {static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                     static_cast<LONG>(v.Y + v.Height)};
    if (rectCount == 0 || rects == nullptr) {
        rects = &whole;
        rectCount = 1;
    }
    for (DWORD i = 0; i < rectCount; ++i) {
        LONG left = std::max(rects[i].x1, whole.x1), right = std::min(rects[i].x2, whole.x2);
        LONG top = std::max(rects[i].y1, whole.y1), bottom = std::min(rects[i].y2, whole.y2);
        // A rectangle outside the viewport is skipped; glScissor rejects negative sizes.
        if (left >= right || top >= bottom) continue;
        // Direct3D counts rows from the top and GL from the bottom: on a surface 480 high, rows
        // 100 to 200 start at 480 - 200 = 280.
        glScissor(left, static_cast<GLint>(surface->Height()) - bottom, right - left, bottom - top);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    // The masks were changed without going through the pipeline, so it must not rely on what it
    // remembers of GL's state.
    pipeline.Forget();
    return S_OK;
}

HRESULT Direct3DDevice::BeginScene() {
    // Scenes do not nest. The flag only pairs the two calls; the draws do not consult it.
    if (D3dCallFails(D3dCall::BeginScene) || inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    return S_OK;
}

HRESULT Direct3DDevice::EndScene() {
    if (!inScene) return D3DERR_INVALIDCALL;
    inScene = false;
    return S_OK;
}

HRESULT Direct3DDevice::Present(const RECT*, const RECT*, HWND, const void*) {
    // Drawn ahead of the test fault, so the queues are emptied even when the call reports a lost
    // device and shows nothing.
    DrawHeldBack();
    if (D3dCallFails(D3dCall::Present)) return D3DERR_DEVICELOST;
    surface->Present();
    pipeline.Forget();
    return S_OK;
}
