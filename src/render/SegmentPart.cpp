// The part-adding procedure that every segment builder follows.
#include "device/GraphicsDevice.h"
#include "game/ShellState.h"
#include "render/SegmentMesh.h"

namespace {

// Taking the pointer by reference lets the slot itself be nulled, so a second call does nothing.
template <class Buffer>
void ReleaseBuffer(Buffer*& buffer) {
    if (buffer == nullptr) return;
    buffer->Release();
    buffer = nullptr;
}

}  // namespace

// The part is built in the slot just past the last counted one, and partCount rises only at the
// end. Draw and Release therefore never reach a half-built part, and a failure has to free its own
// buffers.
int SegmentMesh::AddPart(uint32_t texture, uint32_t vertices, uint32_t indices, const VertexWriter& writeVertices,
                         IndexWriter writeIndices) {
    if (device == nullptr || partCount >= kSegmentPartCapacity) return 0;
    const uint32_t k = partCount;
    // A failed step releases what this part already holds, so the slot is free for the next.
    auto fail = [this, k](const char* text) {
        ReleaseBuffer(indexBuffer[k]);
        ReleaseBuffer(vertexBuffer[k]);
        MessageBoxA(mainWindow, text, "Error", MB_OK);
        return 0;
    };
    // Both pointers start null so that a failure in the vertex stage does not release a leftover
    // index buffer pointer.
    vertexBuffer[k] = nullptr;
    indexBuffer[k] = nullptr;
    if (FAILED(device->CreateVertexBuffer(sizeof(SegmentVertex) * vertices, 0, 0, D3DPOOL_MANAGED, &vertexBuffer[k],
                                          nullptr))) {
        vertexBuffer[k] = nullptr;
        return fail("CreateVertexBuffer Error");
    }
    void* lockedVertices = nullptr;
    if (FAILED(vertexBuffer[k]->Lock(0, 0, &lockedVertices, 0))) return fail("VertexBuffer Lock Error");
    SegmentVertex* vertex = static_cast<SegmentVertex*>(lockedVertices);
    // A new buffer's contents are undefined, so the writer must set x, y, z, u and v of every
    // vertex.
    for (uint32_t n = 0; n < vertices; ++n) {
        vertex[n].nx = vertex[n].ny = vertex[n].nz = 0;
        vertex[n].color = 0xFFFFFFFF;
    }
    writeVertices(vertex);
    vertexBuffer[k]->Unlock();

    // Two bytes per index, matching the 16-bit format.
    if (FAILED(device->CreateIndexBuffer(2 * indices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer[k],
                                         nullptr))) {
        indexBuffer[k] = nullptr;
        return fail("CreateIndexBuffer Error");
    }
    void* lockedIndices = nullptr;
    if (FAILED(indexBuffer[k]->Lock(0, 0, &lockedIndices, 0))) return fail("IndexBuffer Lock Error");
    writeIndices(static_cast<uint16_t*>(lockedIndices), indices);
    indexBuffer[k]->Unlock();

    // Three indices make a triangle: the gate posts' 48 indices give 16.
    primitiveCount[k] = indices / 3;
    vertexCount[k] = vertices;
    textureId[k] = texture;
    partCount += 1;
    return 1;
}
