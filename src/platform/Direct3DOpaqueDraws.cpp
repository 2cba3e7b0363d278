#include "platform/Direct3DOpaqueDraws.h"

namespace {

// The argument bits the fragment shader reads to tell the texture from the diffuse colour.
constexpr DWORD kArgumentSelect = 7;

bool DiffuseAlphaOne(const PipelineState& s, bool colorsOpaque) {
    // As the vertex shader: the vertex colour when there is one, else the material's diffuse
    // alpha (clamped) when lit, else 1.
    if (s.declaration != nullptr && s.declaration->Has(kColorInput)) return colorsOpaque;
    return s.renderStates[D3DRS_LIGHTING] == FALSE || s.material.Diffuse.a >= 1.0f;
}

// The texels a draw samples come unchanged from the texture: nearest texel of one level, level 0
// unless the nearest level is chosen.
FragmentAlpha TexelAlpha(const PipelineState& s) {
    if (s.texture->Opaque()) return FragmentAlpha::One;
    const DWORD* ss = s.samplerStates;
    const bool nearest = ss[D3DSAMP_MINFILTER] != D3DTEXF_LINEAR && ss[D3DSAMP_MAGFILTER] != D3DTEXF_LINEAR;
    if (!nearest || ss[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR) return FragmentAlpha::Any;
    const bool allLevels = ss[D3DSAMP_MIPFILTER] == D3DTEXF_POINT;
    return s.texture->AlphaZeroOrFull(allLevels) ? FragmentAlpha::ZeroOrOne : FragmentAlpha::Any;
}

FragmentAlpha Product(FragmentAlpha a, FragmentAlpha b) {
    if (a == FragmentAlpha::Any || b == FragmentAlpha::Any) return FragmentAlpha::Any;
    return a == FragmentAlpha::One && b == FragmentAlpha::One ? FragmentAlpha::One : FragmentAlpha::ZeroOrOne;
}

}  // namespace

// Follows the fragment shader's alpha: the diffuse alpha, or stage 0's alpha operation on the
// texture and the diffuse alpha when a texture is bound and the stage is on.
FragmentAlpha AlphaOfFragments(const PipelineState& s, bool colorsOpaque) {
    const FragmentAlpha diffuse = DiffuseAlphaOne(s, colorsOpaque) ? FragmentAlpha::One : FragmentAlpha::Any;
    const DWORD* stage = s.stageStates;
    if (s.texture == nullptr || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) return diffuse;
    auto argument = [&](DWORD which) {
        return (which & kArgumentSelect) == D3DTA_TEXTURE ? TexelAlpha(s) : diffuse;
    };
    switch (stage[D3DTSS_ALPHAOP]) {
        case D3DTOP_SELECTARG1: return argument(stage[D3DTSS_ALPHAARG1]);
        case D3DTOP_SELECTARG2: return argument(stage[D3DTSS_ALPHAARG2]);
        case D3DTOP_MODULATE: return Product(argument(stage[D3DTSS_ALPHAARG1]), argument(stage[D3DTSS_ALPHAARG2]));
        default: return diffuse;
    }
}

bool DrawsInAnyOrder(const PipelineState& s, bool colorsOpaque) {
    const DWORD* rs = s.renderStates;
    const bool nearestKept = rs[D3DRS_ZFUNC] == D3DCMP_LESS || rs[D3DRS_ZFUNC] == D3DCMP_LESSEQUAL;
    if (rs[D3DRS_ZENABLE] == D3DZB_FALSE || rs[D3DRS_ZWRITEENABLE] == FALSE || !nearestKept) return false;
    const bool sourceKept = !rs[D3DRS_ALPHABLENDENABLE] || BlendKeepsOpaqueSource(rs);
    const bool tested = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    switch (AlphaOfFragments(s, colorsOpaque)) {
        case FragmentAlpha::One: return sourceKept && (!tested || AlphaTestPasses(rs, 255));
        case FragmentAlpha::ZeroOrOne: return sourceKept && tested && AlphaTestPasses(rs, 255) && !AlphaTestPasses(rs, 0);
        default: return false;
    }
}

// As the fragment shader compares the alpha with the reference.
bool AlphaTestPasses(const DWORD* rs, DWORD alpha) {
    const DWORD reference = rs[D3DRS_ALPHAREF] & 0xFF;
    switch (rs[D3DRS_ALPHAFUNC]) {
        case D3DCMP_NEVER: return false;
        case D3DCMP_LESS: return alpha < reference;
        case D3DCMP_EQUAL: return alpha == reference;
        case D3DCMP_LESSEQUAL: return alpha <= reference;
        case D3DCMP_GREATER: return alpha > reference;
        case D3DCMP_NOTEQUAL: return alpha != reference;
        case D3DCMP_GREATEREQUAL: return alpha >= reference;
        default: return true;  // ALWAYS, and what the shader treats as always
    }
}

bool BlendKeepsOpaqueSource(const DWORD* rs) {
    const DWORD source = rs[D3DRS_SRCBLEND], destination = rs[D3DRS_DESTBLEND];
    return (source == D3DBLEND_SRCALPHA && destination == D3DBLEND_INVSRCALPHA) ||
           (source == D3DBLEND_ONE && destination == D3DBLEND_ZERO);
}

bool VertexColorsOpaque(const VertexDeclaration& declaration, const uint8_t* bytes, size_t size, size_t phase,
                        size_t stride) {
    for (const VertexAttribute& a : declaration.attributes) {
        if (a.location != kColorInput) continue;
        if (a.size != GL_BGRA || stride == 0) return false;
        // A packed colour is the bytes B, G, R, A.
        for (size_t at = phase + a.offset + 3; at < size; at += stride)
            if (bytes[at] != 0xFF) return false;
    }
    return true;
}
