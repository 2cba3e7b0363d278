// The device's resources: vertex declarations, managed vertex and index buffers and
// textures. Each keeps its contents in memory and sends them to GL the first time it is
// used after a change.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Direct3DViewCulling.h"
#include "platform/GlBufferArena.h"
#include "platform/GlSurface.h"
#include "platform/LiveObjects.h"
#include "platform/RefCounted.h"
#include "platform/d3d9.h"

// One attribute of a vertex declaration as GL reads it.
struct VertexAttribute {
    GLuint location;
    GLint size;  // components, or GL_BGRA for a packed colour
    GLenum type;
    GLboolean normalized;
    GLuint offset;
    bool operator==(const VertexAttribute&) const = default;
};

// Shader input locations.
enum : GLuint { kPositionInput = 0, kNormalInput = 1, kColorInput = 2, kTexcoordInput = 3, kPointSizeInput = 4 };

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
public:
    // False when an element is of a type or usage this layer does not draw.
    bool Parse(const D3DVERTEXELEMENT9* elements);
    bool Has(GLuint location) const;

    std::vector<VertexAttribute> attributes;
    LiveObject<LayerObject::VertexDeclaration> live;
};

// The memory copy of a vertex or index buffer and its block in one of the device's arenas.
class GlBuffer {
public:
    GlBuffer(std::shared_ptr<GlContextLink> link, UINT length);
    ~GlBuffer();
    HRESULT Lock(UINT offset, UINT size, void** data);
    void Unlock() { dirty = true; }
    // True when the next send writes over bytes sent before.
    bool SendOverwrites() const { return arena != nullptr && dirty; }
    // Sends the bytes when they changed, to a new block at a multiple of `alignment` the first
    // time; returns the block's offset.
    size_t Send(GlBufferArena& arena, size_t alignment);

    std::vector<uint8_t> bytes;

private:
    std::shared_ptr<GlContextLink> link;
    GlBufferArena* arena = nullptr;
    size_t offset = 0;
    bool dirty = true;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(std::shared_ptr<GlContextLink> link, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    // True when the declaration's vertex colours, in the vertices `stride` bytes apart from
    // `offset` on, all have alpha 255; the answer is kept until the next Unlock.
    bool ColorsOpaque(const VertexDeclaration& declaration, UINT offset, UINT stride);
    // The box of the positions the declaration reads in those vertices, or null when it reads
    // none it can box; the answer is kept until the next Unlock.
    const PositionBox* Box(const VertexDeclaration& declaration, UINT offset, UINT stride);

    GlBuffer buffer;
    D3DVERTEXBUFFER_DESC desc;
    LiveObject<LayerObject::VertexBuffer> live;

private:
    struct ColorsChecked {
        std::vector<VertexAttribute> attributes;
        UINT phase = 0, stride = 0;
        bool opaque = false;
    };
    std::optional<ColorsChecked> colorsChecked;
    struct Boxed {
        std::vector<VertexAttribute> attributes;
        UINT phase = 0, stride = 0;
        bool found = false;
        PositionBox box{};
    };
    std::optional<Boxed> boxed;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(std::shared_ptr<GlContextLink> link, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    UINT IndexSize() const { return desc.Format == D3DFMT_INDEX32 ? 4 : 2; }

    GlBuffer buffer;
    D3DINDEXBUFFER_DESC desc;
    LiveObject<LayerObject::IndexBuffer> live;
};

// A texture of 32-bit A8R8G8B8 or X8R8G8B8 pixels with its mip levels.
class Texture final : public RefCounted<IDirect3DTexture9> {
public:
    Texture(std::shared_ptr<GlContextLink> link, UINT width, UINT height, UINT levels, D3DFORMAT format,
            D3DPOOL pool);
    ~Texture() override;
    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;
    // Binds the texture to the active unit, sending its pixels first when they changed.
    void Bind();
    // True when the pixels changed since they were last sent.
    bool Changed() const { return dirty; }
    // True when every texel of every level reads with alpha 255.
    bool Opaque();
    // True when every texel of level 0, or of every level, reads with alpha 0 or 255.
    bool AlphaZeroOrFull(bool allLevels);

    struct Level {
        UINT width, height;
        std::vector<uint32_t> pixels;
    };
    std::vector<Level> levels;
    // Names this texture among all made in the process, so that the device can tell whether GL
    // has it bound (a GL name is reused once deleted).
    const uint64_t serial;

private:
    std::shared_ptr<GlContextLink> link;
    D3DFORMAT format;
    D3DPOOL pool;
    GLuint name = 0;
    bool dirty = true;
    // Known until the next UnlockRect.
    std::optional<bool> opaque, zeroOrFullAtLevel0, zeroOrFullAtAllLevels;
    LiveObject<LayerObject::Texture> live;
};

// The full mip chain length of a width x height picture.
UINT FullMipLevelCount(UINT width, UINT height);
