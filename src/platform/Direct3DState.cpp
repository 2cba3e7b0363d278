/*
 * Builds the state a new device starts from, tells whether two states would draw alike, and stores
 * or returns what the game sets. The setters check their arguments before they write, so a refused
 * call returns D3DERR_INVALIDCALL and leaves the state as it was. Most of them write to one
 * PipelineState, which a later draw turns into GL's state; the vertex stream and the indices are
 * kept beside it in the device.
 */
#include "platform/Direct3DState.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Direct3DDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/Matrix.h"

namespace {

// Render states are DWORDs, so those that are floats are stored as their bit pattern: 1.0f is kept
// as 0x3F800000. A numeric cast would store 1, which FloatOf would read back as a number close to
// zero.
DWORD BitsOf(float value) { return std::bit_cast<DWORD>(value); }
float FloatOf(DWORD bits) { return std::bit_cast<float>(bits); }

// Bit for bit, as the draw reads them.
template <class T>
bool SameBits(const T& x, const T& y) {
    // Unlike ==, this takes 0.0f and -0.0f as different and a NaN as equal to a NaN of the same
    // bits.
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

bool SameRenderStatesButPointSize(const DWORD (&x)[256], const DWORD (&y)[256]) {
    // The array is compared in two runs around the one entry left out. D3DRS_POINTSIZE is 154, so
    // the runs are entries 0 to 153 and the 101 entries 155 to 255.
    constexpr size_t before = D3DRS_POINTSIZE, after = 256 - D3DRS_POINTSIZE - 1;
    return std::memcmp(x, y, before * sizeof(DWORD)) == 0 &&
           std::memcmp(x + D3DRS_POINTSIZE + 1, y + D3DRS_POINTSIZE + 1, after * sizeof(DWORD)) == 0;
}

}  // namespace

PipelineState InitialPipelineState(bool depthBuffer, UINT width, UINT height) {
    // The braces zero everything not set below: the texture and declaration are null, the lights
    // are off, and each light's Type is 0, which LightEnable takes to mean that it was not set
    // yet.
    PipelineState state{};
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
    // An upper limit for the game's sizes only; PointSizeOf lowers it further to what the adapter
    // draws.
    rs[D3DRS_POINTSIZE_MAX] = BitsOf(64.0f);

    DWORD* stage = state.stageStates;
    stage[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    // SELECTARG1 takes the first argument alone, so ALPHAARG2 has no effect until the operation
    // changes.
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
    state.viewport = {0, 0, width, height, 0.0f, 1.0f};
    return state;
}

// Every field is named here, so that a field added to PipelineState stops this compiling until
// it is compared too.
bool SameButPointSizeAndTexture(const PipelineState& a, const PipelineState& b) {
    [[maybe_unused]] const auto& [renderStates, stageStates, samplerStates, world, view, projection, lights,
                                  lightEnabled, material, viewport, texture, declaration] = a;
    // The declaration is compared by pointer, so two declarations with equal attributes still
    // count as different. The texture is the one field left out; SameButPointSize adds it.
    return SameRenderStatesButPointSize(renderStates, b.renderStates) && SameBits(stageStates, b.stageStates) &&
           SameBits(samplerStates, b.samplerStates) && SameBits(world, b.world) && SameBits(view, b.view) &&
           SameBits(projection, b.projection) && SameBits(lights, b.lights) &&
           SameBits(lightEnabled, b.lightEnabled) && SameBits(material, b.material) &&
           SameBits(viewport, b.viewport) && declaration == b.declaration;
}

bool SameButPointSize(const PipelineState& a, const PipelineState& b) {
    return SameButPointSizeAndTexture(a, b) && a.texture == b.texture;
}

float PointSizeOf(const DWORD* rs, float largestDrawn) {
    // The lower limit is itself cut to `largest`, because std::clamp is undefined when its low
    // bound exceeds its high one. With a maximum of 64, a minimum of 40 and an adapter limit of
    // 32, both bounds are 32 and so is the size. The last step keeps the size at 1 or more, even
    // when the game's maximum is 0.5.
    float largest = std::min(FloatOf(rs[D3DRS_POINTSIZE_MAX]), largestDrawn);
    float size = std::clamp(FloatOf(rs[D3DRS_POINTSIZE]), std::min(FloatOf(rs[D3DRS_POINTSIZE_MIN]), largest), largest);
    return std::max(size, 1.0f);
}

// The device's state as the game sets and reads it.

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
    // The value is stored unchecked; a comparison, blend factor or address mode that the GL side
    // does not list falls to a default there.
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
    // Stages above 0 are refused here though the setter accepts them: their values were dropped,
    // so there is nothing to return.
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
    // The three matrices are kept apart and multiplied only at a draw, so the game may set them in
    // any order. Other transforms, such as texture matrices, are refused.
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
    // Setting a light does not turn it on. One stored with Type 0 still counts as not set, and
    // enabling it replaces it with the default.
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
    // Every non-zero value becomes TRUE, because states are compared bit for bit: an `enable` of 1
    // and one of 5 would otherwise look like different states. Disabling keeps the light's values
    // for the next time it is enabled.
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

HRESULT Direct3DDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    // While the declaration is null, GlPipeline::Prepare returns false and nothing can be drawn
    // with this state.
    Bind(state.declaration, declaration);
    return S_OK;
}

HRESULT Direct3DDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (declaration == nullptr) return D3DERR_INVALIDCALL;
    *declaration = state.declaration;
    // The caller gets a reference of its own and must release it, as COM requires. With no
    // declaration set, the call succeeds and hands back null.
    if (state.declaration != nullptr) state.declaration->AddRef();
    return S_OK;
}

HRESULT Direct3DDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    // Buffer, offset and stride are not part of PipelineState, so SameButPointSize does not see
    // them change; code that relies on it has to compare the stream itself.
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
    // Textures for stages 1 to 7 are accepted and ignored, so GetTexture answers for stage 0 only.
    if (stage == 0) Bind(state.texture, texture);
    return S_OK;
}

HRESULT Direct3DDevice::GetTexture(DWORD stage, IDirect3DTexture9** texture) {
    if (texture == nullptr || stage != 0) return D3DERR_INVALIDCALL;
    *texture = state.texture;
    // As with the declaration, the caller owns this added reference.
    if (state.texture != nullptr) state.texture->AddRef();
    return S_OK;
}

