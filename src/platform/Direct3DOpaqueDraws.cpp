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

}  // namespace

// Follows the fragment shader's alpha: the diffuse alpha, or stage 0's alpha operation on the
// texture and the diffuse alpha when a texture is bound and the stage is on.
bool FragmentsOpaque(const PipelineState& s, bool colorsOpaque) {
    const bool diffuseOne = DiffuseAlphaOne(s, colorsOpaque);
    const DWORD* stage = s.stageStates;
    if (s.texture == nullptr || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) return diffuseOne;
    auto argumentOne = [&](DWORD argument) {
        return (argument & kArgumentSelect) == D3DTA_TEXTURE ? s.texture->Opaque() : diffuseOne;
    };
    switch (stage[D3DTSS_ALPHAOP]) {
        case D3DTOP_SELECTARG1: return argumentOne(stage[D3DTSS_ALPHAARG1]);
        case D3DTOP_SELECTARG2: return argumentOne(stage[D3DTSS_ALPHAARG2]);
        case D3DTOP_MODULATE: return argumentOne(stage[D3DTSS_ALPHAARG1]) && argumentOne(stage[D3DTSS_ALPHAARG2]);
        default: return diffuseOne;
    }
}

bool AlphaTestPassesOpaque(const DWORD* rs) {
    const DWORD reference = rs[D3DRS_ALPHAREF] & 0xFF;
    switch (rs[D3DRS_ALPHAFUNC]) {
        case D3DCMP_NEVER: return false;
        case D3DCMP_LESS: return 255 < reference;
        case D3DCMP_EQUAL: return reference == 255;
        case D3DCMP_LESSEQUAL: return true;
        case D3DCMP_GREATER: return reference < 255;
        case D3DCMP_NOTEQUAL: return reference != 255;
        default: return true;  // GREATEREQUAL, ALWAYS, and what the shader treats as always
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
