#include "platform/Direct3DViewCulling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Direct3DState.h"
#include "platform/Matrix.h"

namespace {

// How far beyond a plane a corner must lie, as a share of the sizes of what is compared: far
// more than the few units in the last place by which a vertex's transform may round.
constexpr float kMargin = 1e-4f;

struct ClipPoint {
    float x, y, z, w;
};

ClipPoint Transform(const D3DMATRIX& m, float x, float y, float z) {
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44};
}

// True when `value` is below `bound` by the margin.
bool ClearlyBelow(float value, float bound) {
    return value < bound - kMargin * (std::fabs(value) + std::fabs(bound) + 1.0f);
}

}  // namespace

bool BoxOfPositions(const VertexDeclaration& declaration, const uint8_t* bytes, size_t size, size_t phase,
                    size_t stride, PositionBox& box) {
    const auto position = std::find_if(declaration.attributes.begin(), declaration.attributes.end(),
                                       [](const VertexAttribute& a) { return a.location == kPositionInput; });
    if (position == declaration.attributes.end() || position->type != GL_FLOAT || position->size != 3 || stride == 0)
        return false;
    bool any = false;
    for (size_t at = phase + position->offset; at + 3 * sizeof(float) <= size; at += stride) {
        float p[3];
        std::memcpy(p, bytes + at, sizeof p);
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(p[i])) return false;
            box.low[i] = any ? std::min(box.low[i], p[i]) : p[i];
            box.high[i] = any ? std::max(box.high[i], p[i]) : p[i];
        }
        any = true;
    }
    return any;
}

// Direct3D's view volume in clip space: -w <= x <= w, -w <= y <= w, 0 <= z <= w.
bool OutsideView(const PipelineState& s, const PositionBox& box) {
    const D3DMATRIX clip = MultiplyMatrices(MultiplyMatrices(s.world, s.view), s.projection);
    bool beyond[6] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const ClipPoint c = Transform(clip, corner & 1 ? box.high[0] : box.low[0], corner & 2 ? box.high[1] : box.low[1],
                                      corner & 4 ? box.high[2] : box.low[2]);
        beyond[0] = beyond[0] && ClearlyBelow(c.x, -c.w);
        beyond[1] = beyond[1] && ClearlyBelow(c.w, c.x);
        beyond[2] = beyond[2] && ClearlyBelow(c.y, -c.w);
        beyond[3] = beyond[3] && ClearlyBelow(c.w, c.y);
        beyond[4] = beyond[4] && ClearlyBelow(c.z, 0.0f);
        beyond[5] = beyond[5] && ClearlyBelow(c.w, c.z);
    }
    return std::any_of(std::begin(beyond), std::end(beyond), [](bool b) { return b; });
}
