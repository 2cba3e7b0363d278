// The drawable parts of one course segment; one mesh per segment of the largest course.
//
// A part is one managed vertex buffer and one 16-bit index buffer, drawn as a textured
// indexed triangle list with one game texture. Every builder adds its parts through
// AddPart, which fills the normals and colours and leaves the positions and texture
// coordinates to the builder.
#pragma once

#include <cstdint>
#include <functional>

#include "course/Course.h"
#include "platform/d3d9.h"

// The vertex of every segment mesh, 36 bytes, laid out as vertex declaration 1 describes.
struct SegmentVertex {
    float x, y, z;
    float nx, ny, nz;  // always (0, 0, 0)
    D3DCOLOR color;    // always 0xFFFFFFFF
    float u, v;
};
static_assert(sizeof(SegmentVertex) == 36);

constexpr uint32_t kSegmentPartCapacity = 20;

class SegmentMesh {
public:
    SegmentMesh();
    ~SegmentMesh();

    // Builds segment `segment` of the loaded course: its road, then its plus side, then its
    // minus side. Variants 0, 2, 4 are the ordinary segments of courses 1, 2, 3, variants
    // 1, 3, 5 their start segment with the start gate; a variant above 5 adds nothing.
    // Returns 1; a failed part shows its own message.
    int Build(int segment, unsigned variant);
    // Releases every part's buffers (index buffer first) and leaves the mesh empty.
    void Release();
    // Draws every part with its texture; the caller has set the vertex declaration and the
    // world transform. Returns 1.
    int Draw();

    // The road adders.
    int AddRoad(int segment);
    int AddStartRoad(int segment);
    // The side adders of each course: plus is the course direction + 90 degrees, minus - 90.
    int AddCourse1SidePlus(int segment);
    int AddCourse1SideMinus(int segment);
    int AddCourse2SidePlus(int segment);
    int AddCourse2SideMinus(int segment);
    int AddCourse3SidePlus(int segment);
    int AddCourse3SideMinus(int segment);

    uint32_t partCount;
    uint32_t textureId[kSegmentPartCapacity];
    uint32_t primitiveCount[kSegmentPartCapacity];
    uint32_t vertexCount[kSegmentPartCapacity];
    IDirect3DVertexBuffer9* vertexBuffer[kSegmentPartCapacity];
    IDirect3DIndexBuffer9* indexBuffer[kSegmentPartCapacity];

private:
    // Writes the positions and texture coordinates of a part's vertices.
    using VertexWriter = std::function<void(SegmentVertex* vertices)>;
    // Writes a part's 16-bit indices (indexCount of them).
    using IndexWriter = void (*)(uint16_t* indices, uint32_t indexCount);

    // Adds one part in slot partCount: creates, locks and fills its vertex buffer (normals
    // and colours here, the rest by writeVertices), then its index buffer. 1 when the part
    // was added. 0 without a device or with all 20 slots taken (nothing done, nothing shown),
    // or after a failed creation or lock, whose message it shows; the buffers made for the
    // failed part are released at once.
    int AddPart(uint32_t texture, uint32_t vertices, uint32_t indices, const VertexWriter& writeVertices,
                IndexWriter writeIndices);

    int AddCourse1Side(int segment, int quarterTurn);
    int AddCourse2Side(int segment, int quarterTurn);
    int AddCourse3Side(int segment, int quarterTurn);
};

// As many meshes as a course has points, so that every segment of the largest course has one.
constexpr int32_t segmentMeshCapacity = kCoursePointCapacity;
extern SegmentMesh segmentMeshes[segmentMeshCapacity];
