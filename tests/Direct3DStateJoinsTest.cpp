// Two draws from memory are joined only when every part of their state but the point size is
// the same: a table of states that each differ from Direct3D's initial one in one part.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "platform/Direct3DState.h"

namespace {

// One edit to a PipelineState, with a name that a failed expectation prints.
struct Change {
    const char* part;
    std::function<void(PipelineState&)> apply;
};

// Stand-ins for bound objects: only their addresses are compared.
Texture* const kTexture = reinterpret_cast<Texture*>(0x1000);
VertexDeclaration* const kDeclaration = reinterpret_cast<VertexDeclaration*>(0x2000);

// Each entry must give its part a value that differs from the one in Initial(), or the states
// would be equal and the test would fail. A new field in PipelineState that matters for joining
// needs an entry here.
const Change kChanges[] = {
    {"a render state", [](PipelineState& s) { s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE; }},
    {"the last render state", [](PipelineState& s) { s.renderStates[255] = 1; }},
    {"the point size's limit", [](PipelineState& s) { s.renderStates[D3DRS_POINTSIZE_MAX] = 0; }},
    {"a texture stage state", [](PipelineState& s) { s.stageStates[D3DTSS_ALPHAOP] = D3DTOP_MODULATE; }},
    {"a sampler state", [](PipelineState& s) { s.samplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_LINEAR; }},
    {"the world", [](PipelineState& s) { s.world._41 = 1.0f; }},
    {"the view", [](PipelineState& s) { s.view._42 = 1.0f; }},
    {"the projection", [](PipelineState& s) { s.projection._34 = 1.0f; }},
    {"a light", [](PipelineState& s) { s.lights[3].Diffuse.r = 0.5f; }},
    {"a light's switch", [](PipelineState& s) { s.lightEnabled[7] = TRUE; }},
    {"the material", [](PipelineState& s) { s.material.Emissive.b = 0.25f; }},
    {"the viewport", [](PipelineState& s) { s.viewport.MaxZ = 0.5f; }},
    {"the texture", [](PipelineState& s) { s.texture = nullptr; }},
    {"the declaration", [](PipelineState& s) { s.declaration = nullptr; }},
};

// Texture and declaration are made non-null, so that the two entries that set them to nullptr are
// real changes.
PipelineState Initial() {
    PipelineState s = InitialPipelineState(true, 640, 480);
    s.texture = kTexture;
    s.declaration = kDeclaration;
    return s;
}

}  // namespace

TEST(Direct3DStateJoins, AStateThatDiffersInAnyPartButThePointSizeDoesNotJoin) {
    const PipelineState initial = Initial();
    for (const Change& change : kChanges) {
        // A fresh copy for each entry keeps every comparison down to one difference.
        PipelineState changed = initial;
        change.apply(changed);
        // Compared in both orders, because the answer must not depend on which draw came first.
        EXPECT_FALSE(SameButPointSize(initial, changed)) << change.part;
        EXPECT_FALSE(SameButPointSize(changed, initial)) << change.part;
    }
}

TEST(Direct3DStateJoins, StatesThatDifferInThePointSizeAloneJoin) {
    const PipelineState initial = Initial();
    PipelineState larger = initial;
    // Only D3DRS_POINTSIZE may differ. Its limits are ordinary render states, and the table above
    // has D3DRS_POINTSIZE_MAX preventing a join. Comparing a state with itself covers the plain
    // equal case.
    larger.renderStates[D3DRS_POINTSIZE] = std::bit_cast<DWORD>(12.0f);
    EXPECT_TRUE(SameButPointSize(initial, initial));
    EXPECT_TRUE(SameButPointSize(initial, larger));
}
