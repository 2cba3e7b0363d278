// Managed vertex and index buffers: Lock reads back what was written, the contents reach the
// GPU on the next draw after Unlock, and indexed triangle lists draw from them.
#include <cstring>

#include "ColorQuad.h"

namespace {

// Checks vertex and index buffers from both ends: pixels after a draw, and memory seen through
// Lock. Most tests call MakeQuad, which creates and fills both buffers, and then Draw, which binds
// and draws them; WriteColor refills a vertex buffer that already exists. All helpers share the
// two buffer pointers, and TearDown releases whatever they still hold. A test that releases a
// buffer itself must therefore leave its pointer null or replaced.
class Buffers : public ColorDrawingTest {
protected:
    void TearDown() override {
        // Either pointer can be null here: a test may not have made that buffer, or may have had
        // its creation fail.
        if (vertexBuffer != nullptr) vertexBuffer->Release();
        if (indexBuffer != nullptr) indexBuffer->Release();
        ColorDrawingTest::TearDown();
    }

    // A screen-filling quad of four vertices and six 16-bit indices.
    void MakeQuad(D3DCOLOR color) {
        ASSERT_GE(device->CreateVertexBuffer(4 * sizeof(ColorVertex), 0, 0, D3DPOOL_MANAGED, &vertexBuffer, nullptr),
                  0);
        ASSERT_GE(device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr), 0);
        WriteColor(color);
        void* data = nullptr;
        ASSERT_GE(indexBuffer->Lock(0, 0, &data, 0), 0);
        // The second triangle winds opposite to the first, so the whole quad shows only while
        // neither winding is culled.
        const uint16_t indices[6] = {0, 1, 2, 1, 2, 3};
        std::memcpy(data, indices, sizeof indices);
        indexBuffer->Unlock();
    }

    void WriteColor(D3DCOLOR color) {
        void* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        ASSERT_GE(vertexBuffer->Lock(0, 0, &data, 0), 0);
        ColorVertex quad[4] = {{-1, 1, 0.5f, color}, {1, 1, 0.5f, color}, {-1, -1, 0.5f, color}, {1, -1, 0.5f, color}};
        std::memcpy(data, quad, sizeof quad);
        vertexBuffer->Unlock();
    }

    void Draw() {
        device->SetStreamSource(0, vertexBuffer, 0, sizeof(ColorVertex));
        device->SetIndices(indexBuffer);
        ASSERT_GE(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), 0);
    }

    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
};

}  // namespace

TEST_F(Buffers, IndexedTriangleListDrawsFromManagedBuffers) {
    MakeQuad(0xFF20C040);
    Draw();
    EXPECT_PIXEL(At(5, 5), (Rgb{32, 192, 64}));
    // The first pixel lies in triangle 0, 1, 2 and this one in triangle 1, 2, 3, so both must have
    // been drawn.
    EXPECT_PIXEL(At(634, 474), (Rgb{32, 192, 64}));
}

TEST_F(Buffers, RewrittenContentsAreDrawnAfterUnlock) {
    MakeQuad(0xFF20C040);
    // Drawing once before the rewrite matters: a copy of the contents kept from this draw would
    // show up as the old colour below.
    Draw();
    WriteColor(0xFFFF0000);
    Draw();
    EXPECT_PIXEL(At(320, 240), (Rgb{255, 0, 0}));
}

TEST_F(Buffers, LockReadsBackWhatWasWritten) {
    MakeQuad(0xFF20C040);
    Draw();
    void* data = nullptr;
    ASSERT_GE(vertexBuffer->Lock(0, 0, &data, 0), 0);
    const ColorVertex* vertices = static_cast<const ColorVertex*>(data);
    EXPECT_FLOAT_EQ(vertices[3].x, 1.0f);
    EXPECT_EQ(vertices[3].color, 0xFF20C040u);
    vertexBuffer->Unlock();
    // The offset is in bytes: 2 skips one 16-bit index, so element 0 of the locked range is the
    // second index, 1.
    ASSERT_GE(indexBuffer->Lock(2, 4, &data, 0), 0);
    EXPECT_EQ(static_cast<const uint16_t*>(data)[0], 1u);
    indexBuffer->Unlock();
    // Bytes 10 to 14 run past the 12 bytes that six indices take.
    EXPECT_LT(indexBuffer->Lock(10, 4, &data, 0), 0);

    D3DVERTEXBUFFER_DESC desc;
    vertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 4 * sizeof(ColorVertex));
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
}

TEST_F(Buffers, IndexRangeBeyondTheBufferIsRefused) {
    MakeQuad(0xFF20C040);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(ColorVertex));
    device->SetIndices(indexBuffer);
    // Two triangles from index 3 need indices 3 to 8, but the buffer ends at index 5.
    EXPECT_LT(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), 0);
    EXPECT_PIXEL(At(320, 240), (Rgb{0, 0, 0}));
}

TEST_F(Buffers, InjectedFaultsFailTheNextCreation) {
    FailD3dCall(D3dCall::CreateVertexBuffer);
    EXPECT_LT(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertexBuffer, nullptr), 0);
    EXPECT_EQ(vertexBuffer, nullptr);
    // The same call now succeeds, so the fault was used up by one failure.
    EXPECT_GE(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertexBuffer, nullptr), 0);

    FailD3dCall(D3dCall::CreateIndexBuffer, 1, 1);  // the second one fails
    EXPECT_GE(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr), 0);
    indexBuffer->Release();
    EXPECT_LT(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr), 0);
    // The pointer still held the released buffer before the failed call; unless that call nulls
    // it, TearDown would release the buffer twice.
    EXPECT_EQ(indexBuffer, nullptr);
}

TEST_F(Buffers, InjectedFaultsFailTheNextLock) {
    MakeQuad(0xFF20C040);
    void* data = nullptr;
    // Armed only after MakeQuad, whose own locks would otherwise take the fault.
    FailD3dCall(D3dCall::LockVertexBuffer);
    EXPECT_LT(vertexBuffer->Lock(0, 0, &data, 0), 0);
    EXPECT_GE(vertexBuffer->Lock(0, 0, &data, 0), 0);
    vertexBuffer->Unlock();
    FailD3dCall(D3dCall::LockIndexBuffer);
    EXPECT_LT(indexBuffer->Lock(0, 0, &data, 0), 0);
    EXPECT_GE(indexBuffer->Lock(0, 0, &data, 0), 0);
    indexBuffer->Unlock();
}

TEST_F(Buffers, BuffersOutliveTheirDevice) {
    MakeQuad(0xFF20C040);
    Draw();
    device->Release();
    device = nullptr;
    void* data = nullptr;
    ASSERT_GE(vertexBuffer->Lock(0, 0, &data, 0), 0);
    EXPECT_EQ(static_cast<const ColorVertex*>(data)[0].color, 0xFF20C040u);
    vertexBuffer->Unlock();
}

TEST_F(Buffers, DrawingFromMemoryUnbindsStreamZeroAsDirect3DDoes) {
    MakeQuad(0xFF20C040);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(ColorVertex));
    device->SetIndices(indexBuffer);
    DrawQuad(0xFF0000FF);
    // The indexed draw that follows has no stream of its own: it fails and draws nothing.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // Had the failed draw still used the old stream, this pixel would be 32, 192, 64.
    EXPECT_PIXEL(At(5, 5), (Rgb{0, 0, 255}));
    Draw();
    EXPECT_PIXEL(At(5, 5), (Rgb{32, 192, 64}));
}
