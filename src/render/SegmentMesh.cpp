// The segment mesh: its parts' release and drawing, and the build of a segment by course.
#include "render/SegmentMesh.h"

#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"

SegmentMesh::SegmentMesh()
    : partCount(0), textureId{}, primitiveCount{}, vertexCount{}, vertexBuffer{}, indexBuffer{} {}

SegmentMesh::~SegmentMesh() { Release(); }

void SegmentMesh::Release() {
    for (uint32_t k = 0; k < partCount; ++k) {
        if (indexBuffer[k] != nullptr) {
            indexBuffer[k]->Release();
            indexBuffer[k] = nullptr;
        }
        if (vertexBuffer[k] != nullptr) {
            vertexBuffer[k]->Release();
            vertexBuffer[k] = nullptr;
        }
    }
    partCount = 0;
}

int SegmentMesh::Draw() {
    for (uint32_t k = 0; k < partCount; ++k) {
        device->SetStreamSource(0, vertexBuffer[k], 0, sizeof(SegmentVertex));
        device->SetIndices(indexBuffer[k]);
        device->SetTexture(0, gameTextures[textureId[k]]);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount[k], 0, primitiveCount[k]);
    }
    return 1;
}

namespace {

using Adder = int (SegmentMesh::*)(int);

// The plus-side and minus-side adders of courses 1, 2, 3.
constexpr Adder kSideAdders[3][2] = {
    {&SegmentMesh::AddCourse1SidePlus, &SegmentMesh::AddCourse1SideMinus},
    {&SegmentMesh::AddCourse2SidePlus, &SegmentMesh::AddCourse2SideMinus},
    {&SegmentMesh::AddCourse3SidePlus, &SegmentMesh::AddCourse3SideMinus},
};

}  // namespace

int SegmentMesh::Build(int segment, unsigned variant) {
    if (variant > 5) return 1;
    // Each adder reports its own failure; the others still add their parts.
    if (variant % 2 == 1) {
        AddStartRoad(segment);
    } else {
        AddRoad(segment);
    }
    for (Adder side : kSideAdders[variant / 2]) (this->*side)(segment);
    return 1;
}
