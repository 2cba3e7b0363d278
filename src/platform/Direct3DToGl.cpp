/*
 * Sets GL up for a draw from a PipelineState. Prepare works out the GL states, Send issues those
 * that differ from the last ones sent, and ApplyFixedFunction passes matrices, lights and texture
 * stage choices to the fixed-function program. BindAttributes then describes the vertex data, and
 * needs the pipeline's vertex array and the right array buffer bound. The records `sent` and
 * `bound` stand for what GL holds, so code that changes the output states elsewhere must call
 * Forget.
 */
#include "platform/Direct3DToGl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Direct3DOpaqueDraws.h"
#include "platform/Matrix.h"
#include "platform/TestHooks.h"

namespace {

uint64_t drawCalls = 0;
// Shared by all pipelines. When false, Send and BindAttributes skip no call, and blending and the
// alpha test stay as the game set them.
bool shortcuts = true;

// The inverse of the upper 3 x 3 of m, row-major; zero when it has none.
void InverseUpper3x3(const D3DMATRIX& m, float out[9]) {
    float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
    // The inverse is the transposed matrix of cofactors over the determinant; the first row's
    // cofactors serve for both. For a scale by 2, 4 and 5 the determinant is 40, cofactor11 is 20
    // and out[0] is 20 / 40 = 0.5.
    float cofactor11 = e * i - f * h, cofactor12 = f * g - d * i, cofactor13 = d * h - e * g;
    float determinant = a * cofactor11 + b * cofactor12 + c * cofactor13;
    std::fill(out, out + 9, 0.0f);
    // Only an exact zero counts as having no inverse; the zeros filled in above are then the
    // result, and the division is avoided.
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
        // D3DCMP_ALWAYS and values not listed, 0 included, let everything pass.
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
        // D3DBLEND_ONE, and also the factors not listed, such as D3DBLEND_SRCALPHASAT.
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

// GL joins Direct3D's two filters in one value: the first part says how texels are mixed within a
// level, the part after MIPMAP how levels are chosen. Without a mip filter only the base level is
// read. A minify filter other than LINEAR, anisotropic included, counts as nearest.
GLint MinifyFilter(DWORD minFilter, DWORD mipFilter) {
    bool linear = minFilter == D3DTEXF_LINEAR;
    switch (mipFilter) {
        case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTEXF_LINEAR: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

}  // namespace

uint64_t Direct3DDrawCallCount() { return drawCalls; }

void UseDeviceShortcuts(bool on) { shortcuts = on; }

bool DeviceShortcutsOn() { return shortcuts; }

void CountGlDraw() { ++drawCalls; }

bool ShapeOf(D3DPRIMITIVETYPE type, UINT primitiveCount, PrimitiveShape& shape) {
    // Each triangle of a list has its own 3 vertices, while a strip adds one vertex per triangle
    // after the first two: 10 triangles take 30 vertices as a list and 12 as a strip. `shape` is
    // left alone when the type is refused.
    GLsizei count = static_cast<GLsizei>(primitiveCount);
    switch (type) {
        case D3DPT_POINTLIST: shape = {GL_POINTS, count}; return true;
        case D3DPT_TRIANGLELIST: shape = {GL_TRIANGLES, count * 3}; return true;
        case D3DPT_TRIANGLESTRIP: shape = {GL_TRIANGLE_STRIP, count + 2}; return true;
        default: return false;
    }
}

bool GlPipeline::Open(GlSurface& surface_) {
    // Only the pointer is kept, so the surface must outlive the draws. The GL context must be
    // current here and in Release.
    surface = &surface_;
    if (!fixedFunction.Build()) return false;
    // GL's core profile draws only with a vertex array object bound; this one holds all the vertex
    // inputs.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenSamplers(1, &sampler);
    return true;
}

void GlPipeline::Release() {
    // The record describes settings of the sampler deleted below, so it must go with it.
    sent.reset();
    fixedFunction.Release();
    glDeleteSamplers(1, &sampler);
    glDeleteVertexArrays(1, &vertexArray);
}

bool GlPipeline::Prepare(const PipelineState& s, D3DPRIMITIVETYPE type, bool colorsOpaque, bool indexed) {
    if (s.declaration == nullptr) return false;
    surface->BindBackBuffer();
    glBindVertexArray(vertexArray);
    // `Any` promises nothing about alpha, so with shortcuts off both flags below are false and
    // neither blending nor the alpha test is left out.
    const FragmentAlpha alpha = shortcuts ? AlphaOfFragments(s, colorsOpaque) : FragmentAlpha::Any;
    const bool opaque = alpha == FragmentAlpha::One;
    // Fragments of alpha 0 or 1 of which the alpha test drops those of 0 blend as opaque ones.
    const bool keptOpaque = opaque || (alpha == FragmentAlpha::ZeroOrOne && s.renderStates[D3DRS_ALPHATESTENABLE] &&
                                       !AlphaTestPasses(s.renderStates, 0));
    if (shortcuts) drawnKinds.Note(KindOf(s, type, alpha, indexed));
    Send(StatesOf(s, keptOpaque), s.texture);
    // Passes `opaque`, not `keptOpaque`: the latter can be true only because the alpha test drops
    // the fragments of alpha 0, so leaving out the test on its word would draw them.
    return ApplyFixedFunction(s, type == D3DPT_POINTLIST, opaque);
}

GlPipeline::GlStates GlPipeline::StatesOf(const PipelineState& s, bool keptOpaque) const {
    const DWORD* rs = s.renderStates;
    const DWORD* ss = s.samplerStates;
    // On a back buffer 600 high, a viewport with Y 100 and Height 200 starts at 600 - 100 - 200 =
    // 300 from GL's bottom edge.
    const D3DVIEWPORT9& v = s.viewport;
    GlStates gl{};
    // Direct3D's viewport is measured from the top; GL's from the bottom.
    gl.viewport = {static_cast<GLint>(v.X), static_cast<GLint>(surface->Height() - v.Y - v.Height),
                   static_cast<GLint>(v.Width), static_cast<GLint>(v.Height)};
    gl.depthRange = {v.MinZ, v.MaxZ};
    gl.depthTest = rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    gl.depthFunc = CompareFunction(rs[D3DRS_ZFUNC]);
    gl.depthWrite = rs[D3DRS_ZWRITEENABLE] != FALSE;
    // Direct3D's front faces are clockwise on the screen (GL's front face is set so); the cull
    // mode names the winding that is removed.
    gl.culling = rs[D3DRS_CULLMODE] == D3DCULL_CW || rs[D3DRS_CULLMODE] == D3DCULL_CCW;
    // Clockwise is GL's front, so D3DCULL_CCW, the initial mode, removes GL_BACK. With culling off
    // the value has no effect.
    gl.culledFace = rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK;
    // Blending costs a read of the back buffer and is left out when it would change nothing: with
    // SRCALPHA and INVSRCALPHA, alpha 1 gives source x 1 + destination x 0.
    gl.blending = rs[D3DRS_ALPHABLENDENABLE] && !(keptOpaque && BlendKeepsOpaqueSource(rs));
    gl.blendSource = BlendFactor(rs[D3DRS_SRCBLEND]);
    gl.blendDestination = BlendFactor(rs[D3DRS_DESTBLEND]);
    gl.sampling = {AddressMode(ss[D3DSAMP_ADDRESSU]), AddressMode(ss[D3DSAMP_ADDRESSV]),
                   ss[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST,
                   MinifyFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER])};
    gl.texture = s.texture != nullptr ? s.texture->serial : 0;
    return gl;
}

void GlPipeline::Send(const GlStates& gl, Texture* texture) {
    const bool all = !sent || !shortcuts;
    // With nothing sent yet there is no old state to refer to, so `was` names `gl` itself; the
    // tests below look at `all` first and send regardless.
    const GlStates& was = all ? gl : *sent;
    auto enable = [](GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); };
    // These settings are the same for every draw, so they are not in GlStates and are sent only
    // after Forget, at the first draw or with shortcuts off. Texture::Bind uses the active unit,
    // so unit 0 must be chosen before it runs.
    if (all) {
        glDisable(GL_SCISSOR_TEST);
        glFrontFace(GL_CW);
        // The back buffer is X8R8G8B8: its alpha stays opaque.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler);
    }
    if (all || gl.viewport != was.viewport) glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
    if (all || gl.depthRange != was.depthRange) glDepthRange(gl.depthRange[0], gl.depthRange[1]);
    if (all || gl.depthTest != was.depthTest) enable(GL_DEPTH_TEST, gl.depthTest);
    if (all || gl.depthFunc != was.depthFunc) glDepthFunc(gl.depthFunc);
    if (all || gl.depthWrite != was.depthWrite) glDepthMask(gl.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || gl.culling != was.culling) enable(GL_CULL_FACE, gl.culling);
    if (all || gl.culledFace != was.culledFace) glCullFace(gl.culledFace);
    if (all || gl.blending != was.blending) enable(GL_BLEND, gl.blending);
    if (all || gl.blendSource != was.blendSource || gl.blendDestination != was.blendDestination)
        glBlendFunc(gl.blendSource, gl.blendDestination);
    // In the order in which StatesOf fills `sampling`. A bound sampler object overrides the
    // texture's own parameters, so they need no resending when the texture changes.
    constexpr GLenum kSamplerParameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                                             GL_TEXTURE_MIN_FILTER};
    for (size_t i = 0; i < gl.sampling.size(); ++i)
        if (all || gl.sampling[i] != was.sampling[i]) glSamplerParameteri(sampler, kSamplerParameters[i], gl.sampling[i]);
    // A texture whose pixels changed is bound again to send them.
    if (texture != nullptr && (all || gl.texture != was.texture || texture->Changed())) texture->Bind();
    // Recorded with shortcuts off too, so that they can be turned on again at any draw. A null
    // texture unbinds nothing but records serial 0, so the next texture is bound even if it is the
    // one from before.
    sent = gl;
}

bool GlPipeline::ApplyFixedFunction(const PipelineState& s, bool points, bool opaque) {
    const DWORD* rs = s.renderStates;
    FixedFunctionInputs in{};
    FixedFunctionChoices& c = in.choices;
    FixedFunctionValues& v = in.values;
    // Direct3D multiplies row vectors from the left, so the matrix applied first stands first:
    // world, view, projection.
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
        // Lights that are used are packed from slot 0: if only lights 0 and 3 are on and
        // directional, they fill slots 0 and 1. Lights of other types are passed over even when
        // enabled.
        if (!s.lightEnabled[i] || light.Type != D3DLIGHT_DIRECTIONAL) continue;
        // The direction the light shines along, seen from the camera, reversed and made unit.
        const D3DVECTOR& d = light.Direction;
        const D3DMATRIX& view = s.view;
        // Only the upper 3 x 3 of the view matrix is used, as a direction must not be moved by the
        // camera's position. The world matrix is left out because lights are given in world space.
        // With an identity view, a light along (0, 0, 1) gives `toward` (0, 0, -1).
        float x = d.x * view._11 + d.y * view._21 + d.z * view._31;
        float y = d.x * view._12 + d.y * view._22 + d.z * view._32;
        float z = d.x * view._13 + d.y * view._23 + d.z * view._33;
        float length = std::sqrt(x * x + y * y + z * z);
        // A light without a direction would divide by zero; skipped before lightCount rises, it
        // leaves its slot to the next light.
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
    // Stage operations and arguments go on as Direct3D's own numbers, not mapped to GL values as
    // the output states are.
    c.colorOp = static_cast<int>(stage[D3DTSS_COLOROP]);
    c.colorArg1 = static_cast<int>(stage[D3DTSS_COLORARG1]);
    c.colorArg2 = static_cast<int>(stage[D3DTSS_COLORARG2]);
    c.alphaOp = static_cast<int>(stage[D3DTSS_ALPHAOP]);
    c.alphaArg1 = static_cast<int>(stage[D3DTSS_ALPHAARG1]);
    c.alphaArg2 = static_cast<int>(stage[D3DTSS_ALPHAARG2]);
    // The test is left out only when all fragments have alpha 1 and 255 passes it. With GREATER
    // and a reference of 128 it can go, since 255 > 128; with LESS it must stay, as it drops every
    // fragment.
    c.alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE && !(opaque && AlphaTestPasses(rs, 255));
    c.alphaFunc = static_cast<int>(rs[D3DRS_ALPHAFUNC]);
    // Only the low 8 bits count, so 0x180 becomes 128. The value stays on the 0 to 255 scale.
    v.alphaRef = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
    return fixedFunction.Use(in, !shortcuts);
}

void GlPipeline::BindAttributes(const VertexDeclaration* declaration, uint64_t source, UINT offset, UINT stride) {
    // Attributes are compared by content, so two declarations of the same layout share one setup.
    // `source` is part of the test because glVertexAttribPointer records the array buffer bound at
    // that moment: another buffer needs new calls even at the same offset and stride. The
    // declaration must not be null.
    if (shortcuts && bound.valid && bound.source == source && bound.offset == offset && bound.stride == stride &&
        bound.attributes == declaration->attributes)
        return;
    // An input left enabled from an earlier declaration would go on reading through its old
    // pointer.
    for (GLuint location = kPositionInput; location <= kTexcoordInput; ++location)
        if (!declaration->Has(location)) glDisableVertexAttribArray(location);
    for (const VertexAttribute& a : declaration->attributes) {
        glEnableVertexAttribArray(a.location);
        // With an array buffer bound, GL takes the pointer argument as a byte offset into it:
        // vertices from byte 64 with an attribute at 12 are read from byte 76, then every `stride`
        // bytes.
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + a.offset)));
    }
    bound = {declaration->attributes, source, offset, stride, true};
}

