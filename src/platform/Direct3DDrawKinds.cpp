#include "platform/Direct3DDrawKinds.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Direct3DDevice.h"
#include "platform/TestDriver.h"
#include "platform/TestHooks.h"

namespace {

uint64_t firstDraws = 0;

// The packed vertex inputs, in location order: the element, its bytes and its GL attribute's
// size and type.
struct PackedInput {
    BYTE declType, usage;
    UINT bytes;
    GLint size;
    GLenum type;
};
const PackedInput kPackedInputs[] = {
    {D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 12, 3, GL_FLOAT},
    {D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 12, 3, GL_FLOAT},
    {D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 4, GL_BGRA, GL_UNSIGNED_BYTE},
    {D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 8, 2, GL_FLOAT},
};

bool InputInKind(uint8_t inputs, GLuint location) {
    return location == kPositionInput || (inputs >> (location - 1)) & 1;
}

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

// The state's value of the field: a reference into a PipelineState or a const one.
template <typename State>
auto& StateOf(State& s, const KindStateField& f) {
    switch (f.table) {
        case StateTable::Render: return s.renderStates[f.index];
        case StateTable::Stage: return s.stageStates[f.index];
        case StateTable::Sampler: break;
    }
    return s.samplerStates[f.index];
}

// The fields in the order DrawKind declares them, named, for KindText.
std::vector<std::pair<const char*, DWORD>> FieldsOf(const DrawKind& k) {
    std::vector<std::pair<const char*, DWORD>> fields = {{"type", k.type},
                                                         {"indexed", k.indexed},
                                                         {"inputs", k.inputs},
                                                         {"texture", static_cast<DWORD>(k.texture)},
                                                         {"alpha", static_cast<DWORD>(k.alpha)},
                                                         {"lights", k.lights}};
    for (const KindStateField& f : kKindStateFields) fields.emplace_back(f.name, k.*f.field);
    return fields;
}

PipelineState StateOfKind(const DrawKind& kind, const PipelineState& initial, Texture* texture,
                          VertexDeclaration* declaration) {
    PipelineState s = initial;
    for (const KindStateField& f : kKindStateFields) StateOf(s, f) = kind.*f.field;
    for (int i = 0; i < kind.lights; ++i) {
        s.lights[i] = D3DLIGHT9{};
        s.lights[i].Type = D3DLIGHT_DIRECTIONAL;
        s.lights[i].Direction = {0.0f, 0.0f, 1.0f};
        s.lightEnabled[i] = TRUE;
    }
    s.material.Diffuse.a = kind.alpha == FragmentAlpha::Any ? 0.5f : 1.0f;
    s.texture = texture;
    s.declaration = declaration;
    return s;
}

// The vertices of a draw over the first pixel at depth 0.5 under the initial state's identity
// transforms, their colours' alpha as the kind says.
std::vector<uint8_t> VerticesOfKind(const DrawKind& kind, UINT& stride, GLsizei& count) {
    stride = 0;
    for (GLuint location = kPositionInput; location <= kTexcoordInput; ++location)
        if (InputInKind(kind.inputs, location)) stride += kPackedInputs[location].bytes;
    // Two small triangles over the first pixel, one of each winding, so that one is drawn
    // whatever the cull mode; a point at its centre.
    constexpr float x0 = -1.0f, y0 = -1.0f, x1 = -1.0f + 8.0f / 640, y1 = -1.0f + 8.0f / 480;
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x0, y0}, {x0, y1}, {x1, y0}};
    const float point[2] = {-1.0f + 1.0f / 640, -1.0f + 1.0f / 480};
    count = kind.type == D3DPT_POINTLIST ? 1 : 6;
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * count, 0);
    const uint32_t color = kind.alpha == FragmentAlpha::Any ? 0x80FFFFFFu : 0xFFFFFFFFu;
    for (GLsizei v = 0; v < count; ++v) {
        uint8_t* at = bytes.data() + static_cast<size_t>(v) * stride;
        const float* xy = kind.type == D3DPT_POINTLIST ? point : corners[v];
        const float position[3] = {xy[0], xy[1], 0.5f};
        std::memcpy(at, position, sizeof position);
        at += 12;
        if (kind.inputs & kNormalBit) at += 12;
        if (kind.inputs & kColorBit) {
            std::memcpy(at, &color, sizeof color);
            at += 4;
        }
    }
    return bytes;
}

std::vector<D3DVERTEXELEMENT9> ElementsOfKind(uint8_t inputs) {
    std::vector<D3DVERTEXELEMENT9> elements;
    WORD offset = 0;
    for (GLuint location = kPositionInput; location <= kTexcoordInput; ++location) {
        if (!InputInKind(inputs, location)) continue;
        const PackedInput& packed = kPackedInputs[location];
        elements.push_back({0, offset, packed.declType, D3DDECLMETHOD_DEFAULT, packed.usage, 0});
        offset = static_cast<WORD>(offset + packed.bytes);
    }
    elements.push_back(D3DDECL_END());
    return elements;
}

// A texture of two levels, as the game's have several, with texels whose alpha makes the
// kind's alpha of fragments: all 255, half 0 and half 255, or half 255 and half 128.
Texture* TextureOfKind(Direct3DDevice& device, const DrawKind& kind) {
    if (kind.texture == KindTexture::None) return nullptr;
    Texture* texture =
        device.NewTexture(2, 2, 2, kind.texture == KindTexture::NoAlpha ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8);
    const uint32_t other = kind.alpha == FragmentAlpha::One         ? 0xFFFFFFFFu
                           : kind.alpha == FragmentAlpha::ZeroOrOne ? 0x00FFFFFFu
                                                                    : 0x80FFFFFFu;
    for (UINT level = 0; level < texture->levels.size(); ++level) {
        std::vector<uint32_t>& pixels = texture->levels[level].pixels;
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 2 == 0 ? 0xFFFFFFFFu : other;
        texture->UnlockRect(level);
    }
    return texture;
}

}  // namespace

uint64_t FirstDrawsOfAKind() { return firstDraws; }

DrawKind KindOf(const PipelineState& s, D3DPRIMITIVETYPE type, FragmentAlpha alpha, bool indexed) {
    DrawKind kind{.type = type,
                  .indexed = indexed,
                  .inputs = InputsOf(*s.declaration),
                  .texture = TextureKindOf(s.texture),
                  .alpha = alpha,
                  .lights = DirectionalLightsOf(s)};
    for (const KindStateField& f : kKindStateFields) kind.*f.field = StateOf(s, f);
    return kind;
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

// Larger than one pixel, as the game's points are: the GL driver draws those otherwise.
constexpr float kWarmPointSize = 8.0f;

// Into a target of one pixel, so that the back buffer keeps every pixel.
void Direct3DDevice::DrawGameKindsAside() {
    surface->DrawAside(true);
    const PipelineState initial = state;
    for (const DrawKind& kind : GameDrawKinds()) {
        Texture* texture = TextureOfKind(*this, kind);
        VertexDeclaration* declaration = NewDeclaration(ElementsOfKind(kind.inputs).data());
        UINT stride = 0;
        GLsizei count = 0;
        const std::vector<uint8_t> vertices = VerticesOfKind(kind, stride, count);
        const PipelineState kindState = StateOfKind(kind, initial, texture, declaration);
        if (kind.indexed) {
            state = kindState;
            DrawIndexedAside(kind.type, vertices, stride, count);
            state = initial;
        } else {
            heldDraws.Hold(kindState, kind.type, count, vertices.data(), stride, kWarmPointSize);
            heldDraws.Draw();
        }
        declaration->Release();
        if (texture != nullptr) texture->Release();
    }
    surface->DrawAside(false);
}

// The vertices from a vertex buffer of their own, in their order through an index buffer.
void Direct3DDevice::DrawIndexedAside(D3DPRIMITIVETYPE type, const std::vector<uint8_t>& vertices, UINT stride,
                                      GLsizei count) {
    VertexBuffer* vertexBuffer = NewVertexBuffer(static_cast<UINT>(vertices.size()), 0);
    vertexBuffer->buffer.bytes = vertices;
    IndexBuffer* indexBuffer = NewIndexBuffer(static_cast<UINT>(count) * sizeof(uint16_t), D3DFMT_INDEX16);
    for (GLsizei i = 0; i < count; ++i)
        reinterpret_cast<uint16_t*>(indexBuffer->buffer.bytes.data())[i] = static_cast<uint16_t>(i);
    SetStreamSource(0, vertexBuffer, 0, stride);
    SetIndices(indexBuffer);
    const UINT primitives = type == D3DPT_POINTLIST ? count : type == D3DPT_TRIANGLESTRIP ? count - 2 : count / 3;
    DrawIndexedPrimitive(type, 0, 0, static_cast<UINT>(count), 0, primitives);
    DrawHeldBack();
    SetStreamSource(0, nullptr, 0, 0);
    SetIndices(nullptr);
    vertexBuffer->Release();
    indexBuffer->Release();
}

// Found as the test driver reports them, over the picture tour (every screen, a race on each
// course, the replays, a time trial and a versus race to their finish) and whole time trials
// and versus races with their replays on course 1. A kind missing here is reported by the tour
// as the first draw of a kind in a frame step, with its initializer.
const std::vector<DrawKind>& GameDrawKinds() {
    static const std::vector<DrawKind> kinds = {
        {.indexed = true, .inputs = kNormalBit | kColorBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .alpha = FragmentAlpha::One, .lights = 0},
        {.indexed = true, .inputs = kNormalBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .alpha = FragmentAlpha::One, .mipFilter = D3DTEXF_LINEAR},
        {.indexed = true, .inputs = kNormalBit | kColorBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .alpha = FragmentAlpha::One},
        {.indexed = true, .inputs = kNormalBit | kColorBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .alpha = FragmentAlpha::ZeroOrOne},
        {.type = D3DPT_TRIANGLESTRIP, .inputs = kColorBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .lighting = FALSE, .zEnable = D3DZB_FALSE, .zWrite = FALSE, .alphaTest = FALSE, .alphaArg2 = D3DTA_DIFFUSE,
         .addressU = D3DTADDRESS_CLAMP, .addressV = D3DTADDRESS_CLAMP},
        {.indexed = true, .inputs = kColorBit, .texture = KindTexture::WithAlpha},
        {.indexed = true, .inputs = kNormalBit | kTexcoordBit, .texture = KindTexture::WithAlpha, .zWrite = FALSE,
         .cull = D3DCULL_CCW},
        {.type = D3DPT_TRIANGLESTRIP, .inputs = kNormalBit | kColorBit | kTexcoordBit, .texture = KindTexture::None,
         .alpha = FragmentAlpha::One, .mipFilter = D3DTEXF_LINEAR},
        {.indexed = true, .inputs = kNormalBit | kTexcoordBit, .texture = KindTexture::WithAlpha,
         .alpha = FragmentAlpha::One, .cull = D3DCULL_CCW, .mipFilter = D3DTEXF_LINEAR},
        {.type = D3DPT_POINTLIST, .inputs = kColorBit, .texture = KindTexture::WithAlpha, .zWrite = FALSE},
    };
    return kinds;
}
