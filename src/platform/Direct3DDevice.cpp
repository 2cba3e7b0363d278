#include "platform/Direct3DDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/Direct3DBackBuffer.h"
#include "platform/Direct3DFaults.h"
#include "platform/Direct3DOpaqueDraws.h"
#include "platform/Matrix.h"
#include "platform/TestHooks.h"

namespace {

Direct3DDevice* currentDevice = nullptr;
float adapterMaxPointSize = 64.0f;
uint64_t drawCalls = 0;
// Off for tests only: every draw is sent at once with all its state, through the plain program.
bool shortcuts = true;

DWORD BitsOf(float value) { return std::bit_cast<DWORD>(value); }
float FloatOf(DWORD bits) { return std::bit_cast<float>(bits); }

// The inverse of the upper 3 x 3 of m, row-major; zero when it has none.
void InverseUpper3x3(const D3DMATRIX& m, float out[9]) {
    float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
    float cofactor11 = e * i - f * h, cofactor12 = f * g - d * i, cofactor13 = d * h - e * g;
    float determinant = a * cofactor11 + b * cofactor12 + c * cofactor13;
    std::fill(out, out + 9, 0.0f);
    if (determinant == 0.0f) return;
    float s = 1.0f / determinant;
    out[0] = cofactor11 * s;
    out[1] = (c * h - b * i) * s;
    out[2] = (b * f - c * e) * s;
    out[3] = cofactor12 * s;
    out[4] = (a * i - c * g) * s;
    out[5] = (c * d - a * f) * s;
    out[6] = cofactor13 * s;
    out[7] = (b * g - a * h) * s;
    out[8] = (a * e - b * d) * s;
}

void CopyColor(const D3DCOLORVALUE& color, float out[4]) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

GLenum CompareFunction(DWORD func) {
    switch (func) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

GLenum BlendFactor(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

GLint AddressMode(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
    }
}

GLint MinifyFilter(DWORD minFilter, DWORD mipFilter) {
    bool linear = minFilter == D3DTEXF_LINEAR;
    switch (mipFilter) {
        case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTEXF_LINEAR: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

struct PrimitiveShape {
    GLenum mode;
    GLsizei vertexCount;
};

// False for a primitive type this layer does not draw.
bool ShapeOf(D3DPRIMITIVETYPE type, UINT primitiveCount, PrimitiveShape& shape) {
    GLsizei count = static_cast<GLsizei>(primitiveCount);
    switch (type) {
        case D3DPT_POINTLIST: shape = {GL_POINTS, count}; return true;
        case D3DPT_TRIANGLELIST: shape = {GL_TRIANGLES, count * 3}; return true;
        case D3DPT_TRIANGLESTRIP: shape = {GL_TRIANGLE_STRIP, count + 2}; return true;
        default: return false;
    }
}

// The size of a point in pixels: D3DRS_POINTSIZE within the size limits and what the adapter draws.
float PointSizeOf(const DWORD* rs) {
    float largest = std::min(FloatOf(rs[D3DRS_POINTSIZE_MAX]), adapterMaxPointSize);
    float size = std::clamp(FloatOf(rs[D3DRS_POINTSIZE]), std::min(FloatOf(rs[D3DRS_POINTSIZE_MIN]), largest), largest);
    return std::max(size, 1.0f);
}

// True when two states draw alike but perhaps for the point size.
bool SameButPointSize(const PipelineState& a, const PipelineState& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    constexpr size_t sizeAt = offsetof(PipelineState, renderStates) + D3DRS_POINTSIZE * sizeof(DWORD);
    constexpr size_t afterSize = sizeAt + sizeof(DWORD), valuesEnd = offsetof(PipelineState, viewport) + sizeof(D3DVIEWPORT9);
    return std::memcmp(x, y, sizeAt) == 0 && std::memcmp(x + afterSize, y + afterSize, valuesEnd - afterSize) == 0 &&
           a.texture == b.texture && a.declaration == b.declaration;
}

}  // namespace

Direct3DDevice* CurrentDevice() { return currentDevice; }

uint64_t Direct3DDrawCallCount() { return drawCalls; }

void UseDeviceShortcuts(bool on) { shortcuts = on; }

float Direct3DDevice::MaxPointSize() { return adapterMaxPointSize; }

// Creation and release.

Direct3DDevice* Direct3DDevice::Create(HWND window, D3DPRESENT_PARAMETERS& presentParams) {
    Direct3DDevice* device = new Direct3DDevice();
    if (!device->Open(window, presentParams)) {
        device->Release();
        return nullptr;
    }
    currentDevice = device;
    OfferBackBufferToTestDriver();
    return device;
}

bool Direct3DDevice::Open(HWND window, D3DPRESENT_PARAMETERS& presentParams) {
    surface = GlSurface::Create(window, !presentParams.Windowed, presentParams.BackBufferWidth,
                                presentParams.BackBufferHeight);
    if (!surface) return false;
    link->surface = surface.get();
    presentParams.BackBufferWidth = surface->Width();
    presentParams.BackBufferHeight = surface->Height();
    if (presentParams.BackBufferCount == 0) presentParams.BackBufferCount = 1;
    if (presentParams.BackBufferFormat == D3DFMT_UNKNOWN) presentParams.BackBufferFormat = D3DFMT_X8R8G8B8;

    if (!fixedFunction.Build()) return false;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &memoryBuffer);
    glGenBuffers(1, &pointSizeBuffer);
    glGenSamplers(1, &sampler);
    link->drawHeldBack = [this] { DrawHeldBack(); };
    glEnable(GL_PROGRAM_POINT_SIZE);
    GLfloat pointRange[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointRange);
    adapterMaxPointSize = pointRange[1];

    SetDefaultStates(presentParams.EnableAutoDepthStencil != 0);
    surface->BindBackBuffer();
    return true;
}

// Direct3D 9's initial state.
void Direct3DDevice::SetDefaultStates(bool depthBuffer) {
    DWORD* rs = state.renderStates;
    rs[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_ALPHATESTENABLE] = FALSE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAREF] = 0;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_ALPHABLENDENABLE] = FALSE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_POINTSIZE] = BitsOf(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = BitsOf(1.0f);
    rs[D3DRS_POINTSPRITEENABLE] = FALSE;
    rs[D3DRS_POINTSCALEENABLE] = FALSE;
    rs[D3DRS_POINTSCALE_A] = BitsOf(1.0f);
    rs[D3DRS_POINTSCALE_B] = BitsOf(0.0f);
    rs[D3DRS_POINTSCALE_C] = BitsOf(0.0f);
    rs[D3DRS_POINTSIZE_MAX] = BitsOf(64.0f);

    DWORD* stage = state.stageStates;
    stage[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;

    DWORD* sampling = state.samplerStates;
    sampling[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampling[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampling[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampling[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampling[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;

    state.world = state.view = state.projection = IdentityMatrix();
    state.viewport = {0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
}

Direct3DDevice::~Direct3DDevice() {
    if (currentDevice == this) currentDevice = nullptr;
    if (surface) DrawHeldBack();
    link->drawHeldBack = nullptr;
    Bind(state.texture, static_cast<IDirect3DTexture9*>(nullptr));
    Bind(state.declaration, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    Bind(streamSource, static_cast<IDirect3DVertexBuffer9*>(nullptr));
    Bind(indices, static_cast<IDirect3DIndexBuffer9*>(nullptr));
    if (surface) {
        surface->MakeCurrent();
        fixedFunction.Release();
        glDeleteSamplers(1, &sampler);
        glDeleteBuffers(1, &pointSizeBuffer);
        glDeleteBuffers(1, &memoryBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }
    // The resources still alive keep only their memory from here on.
    link->surface = nullptr;
}

// Holds a reference to what is bound, as Direct3D does.
template <class Object, class Interface>
void Direct3DDevice::Bind(Object*& slot, Interface* object) {
    Object* next = static_cast<Object*>(object);
    if (next != nullptr) next->AddRef();
    if (slot != nullptr) slot->Release();
    slot = next;
}

// States.

HRESULT Direct3DDevice::SetViewport(const D3DVIEWPORT9* viewport) {
    if (D3dCallFails(D3dCall::SetViewport) || viewport == nullptr) return D3DERR_INVALIDCALL;
    if (viewport->X + viewport->Width > surface->Width() || viewport->Y + viewport->Height > surface->Height())
        return D3DERR_INVALIDCALL;
    state.viewport = *viewport;
    return S_OK;
}

HRESULT Direct3DDevice::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = state.viewport;
    return S_OK;
}

HRESULT Direct3DDevice::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    if (D3dCallFails(D3dCall::SetRenderState) || type >= std::size(state.renderStates)) return D3DERR_INVALIDCALL;
    state.renderStates[type] = value;
    return S_OK;
}

HRESULT Direct3DDevice::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) {
    if (value == nullptr || type >= std::size(state.renderStates)) return D3DERR_INVALIDCALL;
    *value = state.renderStates[type];
    return S_OK;
}

// Only stage 0 and sampler 0 draw; the others are accepted and have no effect.
HRESULT Direct3DDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= 8 || type >= std::size(state.stageStates)) return D3DERR_INVALIDCALL;
    if (stage == 0) state.stageStates[type] = value;
    return S_OK;
}

HRESULT Direct3DDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (value == nullptr || stage != 0 || type >= std::size(state.stageStates)) return D3DERR_INVALIDCALL;
    *value = state.stageStates[type];
    return S_OK;
}

HRESULT Direct3DDevice::SetSamplerState(DWORD samplerIndex, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (samplerIndex >= 16 || type >= std::size(state.samplerStates)) return D3DERR_INVALIDCALL;
    if (samplerIndex == 0) state.samplerStates[type] = value;
    return S_OK;
}

HRESULT Direct3DDevice::GetSamplerState(DWORD samplerIndex, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (value == nullptr || samplerIndex != 0 || type >= std::size(state.samplerStates)) return D3DERR_INVALIDCALL;
    *value = state.samplerStates[type];
    return S_OK;
}

HRESULT Direct3DDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    switch (type) {
        case D3DTS_WORLD: state.world = *matrix; return S_OK;
        case D3DTS_VIEW: state.view = *matrix; return S_OK;
        case D3DTS_PROJECTION: state.projection = *matrix; return S_OK;
        default: return D3DERR_INVALIDCALL;
    }
}

HRESULT Direct3DDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    switch (type) {
        case D3DTS_WORLD: *matrix = state.world; return S_OK;
        case D3DTS_VIEW: *matrix = state.view; return S_OK;
        case D3DTS_PROJECTION: *matrix = state.projection; return S_OK;
        default: return D3DERR_INVALIDCALL;
    }
}

HRESULT Direct3DDevice::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (light == nullptr || index >= kMaxLights) return D3DERR_INVALIDCALL;
    state.lights[index] = *light;
    return S_OK;
}

HRESULT Direct3DDevice::GetLight(DWORD index, D3DLIGHT9* light) {
    if (light == nullptr || index >= kMaxLights) return D3DERR_INVALIDCALL;
    *light = state.lights[index];
    return S_OK;
}

HRESULT Direct3DDevice::LightEnable(DWORD index, BOOL enable) {
    if (index >= kMaxLights) return D3DERR_INVALIDCALL;
    // A light enabled before it was set is Direct3D's default: white, shining along +z.
    if (enable && state.lights[index].Type == 0) {
        state.lights[index] = D3DLIGHT9{};
        state.lights[index].Type = D3DLIGHT_DIRECTIONAL;
        state.lights[index].Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        state.lights[index].Direction = {0.0f, 0.0f, 1.0f};
    }
    state.lightEnabled[index] = enable ? TRUE : FALSE;
    return S_OK;
}

HRESULT Direct3DDevice::SetMaterial(const D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    state.material = *material;
    return S_OK;
}

HRESULT Direct3DDevice::GetMaterial(D3DMATERIAL9* material) {
    if (material == nullptr) return D3DERR_INVALIDCALL;
    *material = state.material;
    return S_OK;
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
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    if (D3dCallFails(D3dCall::CreateVertexDeclaration) || elements == nullptr) return D3DERR_INVALIDCALL;
    *declaration = NewDeclaration(elements);
    return *declaration != nullptr ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT Direct3DDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    Bind(state.declaration, declaration);
    return S_OK;
}

HRESULT Direct3DDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = state.declaration;
    if (state.declaration != nullptr) state.declaration->AddRef();
    return S_OK;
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

HRESULT Direct3DDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format, D3DPOOL,
                                      IDirect3DTexture9** texture, HANDLE*) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (D3dCallFails(D3dCall::CreateTexture)) return E_OUTOFMEMORY;
    if (width == 0 || height == 0 || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    GLint largest = 0;
    surface->MakeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > static_cast<UINT>(largest) || height > static_cast<UINT>(largest)) return D3DERR_INVALIDCALL;
    levels = std::min(levels == 0 ? FullMipLevelCount(width, height) : levels, FullMipLevelCount(width, height));
    *texture = NewTexture(width, height, levels, format);
    return S_OK;
}

HRESULT Direct3DDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    Bind(streamSource, buffer);
    streamOffset = offset;
    streamStride = stride;
    return S_OK;
}

HRESULT Direct3DDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
    Bind(indices, buffer);
    return S_OK;
}

HRESULT Direct3DDevice::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
    if (stage >= 8) return D3DERR_INVALIDCALL;
    if (stage == 0) Bind(state.texture, texture);
    return S_OK;
}

HRESULT Direct3DDevice::GetTexture(DWORD stage, IDirect3DTexture9** texture) {
    if (texture == nullptr || stage != 0) return D3DERR_INVALIDCALL;
    *texture = state.texture;
    if (state.texture != nullptr) state.texture->AddRef();
    return S_OK;
}

// Drawing.

void Direct3DDevice::ApplyOutputStates(const PipelineState& s, bool opaque) {
    const DWORD* rs = s.renderStates;
    const D3DVIEWPORT9& v = s.viewport;
    // Direct3D's viewport is measured from the top; GL's from the bottom.
    glViewport(static_cast<GLint>(v.X), static_cast<GLint>(surface->Height() - v.Y - v.Height),
               static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
    glDisable(GL_SCISSOR_TEST);

    if (rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    // Direct3D's front faces are clockwise on the screen; the cull mode names the winding
    // that is removed.
    glFrontFace(GL_CW);
    switch (rs[D3DRS_CULLMODE]) {
        case D3DCULL_CW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case D3DCULL_CCW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default: glDisable(GL_CULL_FACE); break;
    }

    if (rs[D3DRS_ALPHABLENDENABLE] && !(opaque && BlendKeepsOpaqueSource(rs))) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    // The back buffer is X8R8G8B8: its alpha stays opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void Direct3DDevice::ApplySampler(const PipelineState& s) {
    const DWORD* ss = s.samplerStates;
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(ss[D3DSAMP_ADDRESSU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(ss[D3DSAMP_ADDRESSV]));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, ss[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinifyFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER]));
    if (s.texture != nullptr) s.texture->Bind();
}

bool Direct3DDevice::ApplyFixedFunction(const PipelineState& s, bool points, bool opaque) {
    const DWORD* rs = s.renderStates;
    FixedFunctionInputs in{};
    FixedFunctionChoices& c = in.choices;
    FixedFunctionValues& v = in.values;
    D3DMATRIX worldView = MultiplyMatrices(s.world, s.view);
    D3DMATRIX worldViewProjection = MultiplyMatrices(worldView, s.projection);
    std::copy(&worldViewProjection.m[0][0], &worldViewProjection.m[0][0] + 16, v.worldViewProjection);
    InverseUpper3x3(worldView, v.inverseWorldView);

    c.lighting = rs[D3DRS_LIGHTING] != FALSE;
    c.hasNormal = s.declaration != nullptr && s.declaration->Has(kNormalInput);
    c.hasColor = s.declaration != nullptr && s.declaration->Has(kColorInput);
    CopyColor(s.material.Diffuse, v.materialDiffuse);
    CopyColor(s.material.Ambient, v.materialAmbient);
    CopyColor(s.material.Emissive, v.materialEmissive);
    for (int i = 0; i < kMaxLights; ++i) {
        const D3DLIGHT9& light = s.lights[i];
        if (!s.lightEnabled[i] || light.Type != D3DLIGHT_DIRECTIONAL) continue;
        // The direction the light shines along, seen from the camera, reversed and made unit.
        const D3DVECTOR& d = light.Direction;
        const D3DMATRIX& view = s.view;
        float x = d.x * view._11 + d.y * view._21 + d.z * view._31;
        float y = d.x * view._12 + d.y * view._22 + d.z * view._32;
        float z = d.x * view._13 + d.y * view._23 + d.z * view._33;
        float length = std::sqrt(x * x + y * y + z * z);
        if (length == 0.0f) continue;
        float* toward = v.lightToward[c.lightCount];
        toward[0] = -x / length;
        toward[1] = -y / length;
        toward[2] = -z / length;
        CopyColor(light.Diffuse, v.lightDiffuse[c.lightCount]);
        CopyColor(light.Ambient, v.lightAmbient[c.lightCount]);
        c.lightCount += 1;
    }

    c.pointCoordinates = points && rs[D3DRS_POINTSPRITEENABLE];

    const DWORD* stage = s.stageStates;
    c.textureBound = s.texture != nullptr;
    c.colorOp = static_cast<int>(stage[D3DTSS_COLOROP]);
    c.colorArg1 = static_cast<int>(stage[D3DTSS_COLORARG1]);
    c.colorArg2 = static_cast<int>(stage[D3DTSS_COLORARG2]);
    c.alphaOp = static_cast<int>(stage[D3DTSS_ALPHAOP]);
    c.alphaArg1 = static_cast<int>(stage[D3DTSS_ALPHAARG1]);
    c.alphaArg2 = static_cast<int>(stage[D3DTSS_ALPHAARG2]);
    c.alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE && !(opaque && AlphaTestPassesOpaque(rs));
    c.alphaFunc = static_cast<int>(rs[D3DRS_ALPHAFUNC]);
    v.alphaRef = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
    return fixedFunction.Use(in, !shortcuts);
}

// Points the vertex inputs at the bound array buffer, `source` naming it.
void Direct3DDevice::BindAttributes(const VertexDeclaration* declaration, uint64_t source, UINT offset, UINT stride) {
    if (shortcuts && bound.valid && bound.source == source && bound.offset == offset && bound.stride == stride &&
        bound.attributes == declaration->attributes)
        return;
    for (GLuint location = kPositionInput; location <= kTexcoordInput; ++location)
        if (!declaration->Has(location)) glDisableVertexAttribArray(location);
    for (const VertexAttribute& a : declaration->attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + a.offset)));
    }
    bound = {declaration->attributes, source, offset, stride, true};
}

// Puts vertices from memory into the memory buffer, bound: over the old ones, so that the
// vertex inputs keep reading from the same buffer.
void Direct3DDevice::SendMemoryVertices(const void* vertices, size_t bytes) {
    if (bytes > memoryBufferBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
        memoryBufferBytes = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    }
}

// `colorsOpaque` says whether the vertex colours the draw reads all have alpha 255.
bool Direct3DDevice::Prepare(const PipelineState& s, D3DPRIMITIVETYPE type, VertexBuffer* vertices,
                             bool colorsOpaque) {
    if (s.declaration == nullptr) return false;
    surface->BindBackBuffer();
    glBindVertexArray(vertexArray);
    const bool opaque = shortcuts && FragmentsOpaque(s, colorsOpaque);
    ApplyOutputStates(s, opaque);
    ApplySampler(s);
    if (!ApplyFixedFunction(s, type == D3DPT_POINTLIST, opaque)) return false;
    if (vertices != nullptr) vertices->buffer.Bind();
    else glBindBuffer(GL_ARRAY_BUFFER, memoryBuffer);
    return true;
}

HRESULT Direct3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT,
                                             UINT startIndex, UINT primitiveCount) {
    PrimitiveShape shape;
    if (!ShapeOf(type, primitiveCount, shape) || streamSource == nullptr || indices == nullptr)
        return D3DERR_INVALIDCALL;
    UINT indexSize = indices->IndexSize();
    if ((static_cast<size_t>(startIndex) + shape.vertexCount) * indexSize > indices->buffer.bytes.size())
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return S_OK;
    DrawHeldBack();
    const bool colorsOpaque =
        shortcuts && state.declaration != nullptr && streamSource->ColorsOpaque(*state.declaration, streamOffset, streamStride);
    if (!Prepare(state, type, streamSource, colorsOpaque)) return D3DERR_INVALIDCALL;
    BindAttributes(state.declaration, streamSource->buffer.serial, streamOffset, streamStride);
    indices->buffer.Bind();
    ++drawCalls;
    glDrawElementsBaseVertex(shape.mode, shape.vertexCount, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize),
                             baseVertexIndex);
    return S_OK;
}

HRESULT Direct3DDevice::DrawFromMemory(const PipelineState& s, D3DPRIMITIVETYPE type, UINT primitiveCount,
                                       const void* vertices, UINT stride) {
    PrimitiveShape shape;
    if (!ShapeOf(type, primitiveCount, shape) || vertices == nullptr || stride == 0) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return S_OK;
    if (s.declaration == nullptr) return D3DERR_INVALIDCALL;
    HoldBack(s, type, shape.vertexCount, vertices, stride);
    return S_OK;
}

// As on Direct3D 9, stream 0 is unbound afterwards: a later indexed draw needs its own
// SetStreamSource.
HRESULT Direct3DDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                        UINT stride) {
    HRESULT result = DrawFromMemory(state, type, primitiveCount, vertices, stride);
    if (SUCCEEDED(result)) SetStreamSource(0, nullptr, 0, 0);
    return result;
}

// Each GL draw costs the driver far more than its few vertices do, and a frame draws much from
// memory in runs of like draws: dust one point per call with sizes of their own, the sprites
// of one sheet, shadow strips. A draw from memory therefore waits here, and the next one with
// the same state (but for the point size) and vertex layout joins it. Strips join through
// repeated vertices, which make triangles of no area; the joined strip keeps every triangle's
// vertex order.
void Direct3DDevice::HoldBack(const PipelineState& s, D3DPRIMITIVETYPE type, GLsizei vertexCount,
                              const void* vertices, UINT stride) {
    HeldDraw& held = heldDraw;
    if (held.vertexCount > 0 && (held.type != type || held.stride != stride || !SameButPointSize(held.state, s)))
        DrawHeldBack();
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    if (held.vertexCount == 0) {
        held.state = s;
        held.type = type;
        held.stride = stride;
        if (held.state.texture != nullptr) held.state.texture->AddRef();
        held.state.declaration->AddRef();
    } else if (type == D3DPT_TRIANGLESTRIP) {
        const uint8_t* last = &held.vertices[held.vertices.size() - stride];
        held.vertices.insert(held.vertices.end(), last, last + stride);
        held.vertices.insert(held.vertices.end(), bytes, bytes + stride);
        held.vertexCount += 2;
        // The first triangle of a strip is an even one.
        if (held.vertexCount % 2 == 1) {
            held.vertices.insert(held.vertices.end(), bytes, bytes + stride);
            held.vertexCount += 1;
        }
    }
    held.vertices.insert(held.vertices.end(), bytes, bytes + static_cast<size_t>(vertexCount) * stride);
    held.vertexCount += vertexCount;
    if (type == D3DPT_POINTLIST) held.pointSizes.insert(held.pointSizes.end(), vertexCount, PointSizeOf(s.renderStates));
    if (!shortcuts) DrawHeldBack();
}

void Direct3DDevice::DrawHeldBack() {
    HeldDraw& held = heldDraw;
    if (held.vertexCount == 0) return;
    bool points = held.type == D3DPT_POINTLIST;
    const bool colorsOpaque = shortcuts && VertexColorsOpaque(*held.state.declaration, held.vertices.data(),
                                                              held.vertices.size(), 0, held.stride);
    if (Prepare(held.state, held.type, nullptr, colorsOpaque)) {
        SendMemoryVertices(held.vertices.data(), held.vertices.size());
        BindAttributes(held.state.declaration, 0, 0, held.stride);
        if (points) {
            glBindBuffer(GL_ARRAY_BUFFER, pointSizeBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(held.pointSizes.size() * sizeof(float)),
                         held.pointSizes.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(kPointSizeInput);
            glVertexAttribPointer(kPointSizeInput, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
        }
        PrimitiveShape shape{GL_POINTS, 0};
        ShapeOf(held.type, 0, shape);
        ++drawCalls;
        glDrawArrays(shape.mode, 0, held.vertexCount);
        if (points) glDisableVertexAttribArray(kPointSizeInput);
    }
    if (held.state.texture != nullptr) held.state.texture->Release();
    held.state.declaration->Release();
    held.vertices.clear();
    held.pointSizes.clear();
    held.vertexCount = 0;
}

// Frames.

HRESULT Direct3DDevice::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                              DWORD stencil) {
    DrawHeldBack();
    surface->BindBackBuffer();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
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
        if (left >= right || top >= bottom) continue;
        glScissor(left, static_cast<GLint>(surface->Height()) - bottom, right - left, bottom - top);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return S_OK;
}

HRESULT Direct3DDevice::BeginScene() {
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
    DrawHeldBack();
    if (D3dCallFails(D3dCall::Present)) return D3DERR_DEVICELOST;
    surface->Present();
    return S_OK;
}
