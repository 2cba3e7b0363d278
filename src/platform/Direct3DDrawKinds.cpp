#include "platform/Direct3DDrawKinds.h"

#include <utility>

#include "platform/TestDriver.h"
#include "platform/TestHooks.h"

namespace {

uint64_t firstDraws = 0;

// The packed vertex inputs, in location order: their bytes and their GL attribute's size and
// type.
struct PackedInput {
    UINT bytes;
    GLint size;
    GLenum type;
};
const PackedInput kPackedInputs[] = {
    {12, 3, GL_FLOAT},
    {12, 3, GL_FLOAT},
    {4, GL_BGRA, GL_UNSIGNED_BYTE},
    {8, 2, GL_FLOAT},
};

// The kind's bits of the declaration, or kOtherLayout when it is not one of the packed layouts.
uint8_t InputsOf(const VertexDeclaration& declaration) {
    uint8_t inputs = 0;
    UINT offset = 0;
    GLuint next = kPositionInput;
    for (const VertexAttribute& a : declaration.attributes) {
        if (a.location < next || a.location > kTexcoordInput || (a.location == kPositionInput) != (offset == 0))
            return kOtherLayout;
        const PackedInput& packed = kPackedInputs[a.location];
        if (a.offset != offset || a.size != packed.size || a.type != packed.type) return kOtherLayout;
        if (a.location != kPositionInput) inputs |= static_cast<uint8_t>(1 << (a.location - 1));
        offset += packed.bytes;
        next = a.location + 1;
    }
    return offset == 0 ? kOtherLayout : inputs;
}

KindTexture TextureKindOf(Texture* texture) {
    if (texture == nullptr) return KindTexture::None;
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    return desc.Format == D3DFMT_X8R8G8B8 ? KindTexture::NoAlpha : KindTexture::WithAlpha;
}

uint8_t DirectionalLightsOf(const PipelineState& s) {
    uint8_t lights = 0;
    for (int i = 0; i < kMaxLights; ++i) lights += s.lightEnabled[i] && s.lights[i].Type == D3DLIGHT_DIRECTIONAL;
    return lights;
}

// The fields in the order DrawKind declares them, named, for KindText.
std::vector<std::pair<const char*, DWORD>> FieldsOf(const DrawKind& k) {
    return {{"type", k.type},
            {"indexed", k.indexed},
            {"inputs", k.inputs},
            {"texture", static_cast<DWORD>(k.texture)},
            {"alpha", static_cast<DWORD>(k.alpha)},
            {"lights", k.lights},
            {"lighting", k.lighting},
            {"zEnable", k.zEnable},
            {"zFunc", k.zFunc},
            {"zWrite", k.zWrite},
            {"cull", k.cull},
            {"blend", k.blend},
            {"srcBlend", k.srcBlend},
            {"destBlend", k.destBlend},
            {"alphaTest", k.alphaTest},
            {"alphaFunc", k.alphaFunc},
            {"alphaRef", k.alphaRef},
            {"pointSprite", k.pointSprite},
            {"colorOp", k.colorOp},
            {"colorArg1", k.colorArg1},
            {"colorArg2", k.colorArg2},
            {"alphaOp", k.alphaOp},
            {"alphaArg1", k.alphaArg1},
            {"alphaArg2", k.alphaArg2},
            {"addressU", k.addressU},
            {"addressV", k.addressV},
            {"magFilter", k.magFilter},
            {"minFilter", k.minFilter},
            {"mipFilter", k.mipFilter}};
}

}  // namespace

uint64_t FirstDrawsOfAKind() { return firstDraws; }

DrawKind KindOf(const PipelineState& s, D3DPRIMITIVETYPE type, FragmentAlpha alpha, bool indexed) {
    const DWORD* rs = s.renderStates;
    const DWORD* stage = s.stageStates;
    const DWORD* sampling = s.samplerStates;
    return {.type = type,
            .indexed = indexed,
            .inputs = InputsOf(*s.declaration),
            .texture = TextureKindOf(s.texture),
            .alpha = alpha,
            .lights = DirectionalLightsOf(s),
            .lighting = rs[D3DRS_LIGHTING],
            .zEnable = rs[D3DRS_ZENABLE],
            .zFunc = rs[D3DRS_ZFUNC],
            .zWrite = rs[D3DRS_ZWRITEENABLE],
            .cull = rs[D3DRS_CULLMODE],
            .blend = rs[D3DRS_ALPHABLENDENABLE],
            .srcBlend = rs[D3DRS_SRCBLEND],
            .destBlend = rs[D3DRS_DESTBLEND],
            .alphaTest = rs[D3DRS_ALPHATESTENABLE],
            .alphaFunc = rs[D3DRS_ALPHAFUNC],
            .alphaRef = rs[D3DRS_ALPHAREF],
            .pointSprite = rs[D3DRS_POINTSPRITEENABLE],
            .colorOp = stage[D3DTSS_COLOROP],
            .colorArg1 = stage[D3DTSS_COLORARG1],
            .colorArg2 = stage[D3DTSS_COLORARG2],
            .alphaOp = stage[D3DTSS_ALPHAOP],
            .alphaArg1 = stage[D3DTSS_ALPHAARG1],
            .alphaArg2 = stage[D3DTSS_ALPHAARG2],
            .addressU = sampling[D3DSAMP_ADDRESSU],
            .addressV = sampling[D3DSAMP_ADDRESSV],
            .magFilter = sampling[D3DSAMP_MAGFILTER],
            .minFilter = sampling[D3DSAMP_MINFILTER],
            .mipFilter = sampling[D3DSAMP_MIPFILTER]};
}

std::string KindText(const DrawKind& kind) {
    const auto fields = FieldsOf(kind), defaults = FieldsOf(DrawKind{});
    std::string text = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].second == defaults[i].second) continue;
        text += text.size() > 1 ? ", ." : ".";
        text += std::string(fields[i].first) + " = " + std::to_string(fields[i].second);
    }
    return text + "}";
}

void DrawnKinds::Note(const DrawKind& kind) {
    if (last < drawn.size() && drawn[last] == kind) return;
    for (last = 0; last < drawn.size(); ++last)
        if (drawn[last] == kind) return;
    drawn.push_back(kind);
    ++firstDraws;
    TestDriverReportFirstDraw(KindText(kind));
}
