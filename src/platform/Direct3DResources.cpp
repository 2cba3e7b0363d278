/*
 * Holds the CPU copies of vertex declarations, buffers and textures and brings them to GL when a
 * draw needs them. Locking hands out pointers into these copies; unlocking a texture marks it
 * dirty, and unlocking a vertex buffer or texture also forgets what was worked out from its
 * contents. Send and Bind upload only dirty data, and the questions about alpha and position boxes
 * are answered from the CPU copy and remembered until the next unlock.
 */
#include "platform/Direct3DResources.h"

#include <algorithm>
#include <cstring>

#include "platform/Direct3DFaults.h"
#include "platform/Direct3DOpaqueDraws.h"

// Vertex declarations.

namespace {

// Translates one element, or returns false for a type, usage or usage index outside the ones
// listed; the attribute may then be partly filled.
bool AttributeFor(const D3DVERTEXELEMENT9& element, VertexAttribute& attribute) {
    attribute.offset = element.Offset;
    attribute.normalized = GL_FALSE;
    attribute.type = GL_FLOAT;
    switch (element.Type) {
        case D3DDECLTYPE_FLOAT1: attribute.size = 1; break;
        case D3DDECLTYPE_FLOAT2: attribute.size = 2; break;
        case D3DDECLTYPE_FLOAT3: attribute.size = 3; break;
        case D3DDECLTYPE_FLOAT4: attribute.size = 4; break;
        case D3DDECLTYPE_D3DCOLOR:
            // ARGB in a little-endian word: bytes B, G, R, A.
            attribute.size = GL_BGRA;
            // GL accepts the BGRA order only with a type such as unsigned bytes and with
            // normalizing on; a byte of 128 reads as 128 / 255, about 0.5.
            attribute.type = GL_UNSIGNED_BYTE;
            attribute.normalized = GL_TRUE;
            break;
        default: return false;
    }
    if (element.UsageIndex != 0) return false;
    switch (element.Usage) {
        case D3DDECLUSAGE_POSITION: attribute.location = kPositionInput; break;
        case D3DDECLUSAGE_NORMAL: attribute.location = kNormalInput; break;
        case D3DDECLUSAGE_COLOR: attribute.location = kColorInput; break;
        case D3DDECLUSAGE_TEXCOORD: attribute.location = kTexcoordInput; break;
        default: return false;
    }
    return true;
}

}  // namespace

bool VertexDeclaration::Parse(const D3DVERTEXELEMENT9* elements) {
    // The list must end with an element of stream 0xFF, as D3DDECL_END supplies; nothing else
    // stops the loop. On failure the attributes parsed so far stay in the vector.
    for (const D3DVERTEXELEMENT9* element = elements; element->Stream != 0xFF; ++element) {
        VertexAttribute attribute;
        if (element->Stream != 0 || element->Method != D3DDECLMETHOD_DEFAULT) return false;
        if (!AttributeFor(*element, attribute)) return false;
        attributes.push_back(attribute);
    }
    return true;
}

bool VertexDeclaration::Has(GLuint location) const {
    return std::any_of(attributes.begin(), attributes.end(),
                       [location](const VertexAttribute& a) { return a.location == location; });
}

// Buffers.

GlBuffer::GlBuffer(std::shared_ptr<GlContextLink> link_, UINT length) : bytes(length), link(std::move(link_)) {}

// Draws the device still holds back may read the block, which is free for others afterwards.
GlBuffer::~GlBuffer() {
    // A buffer that was never sent has no block to give back.
    if (arena == nullptr || !link->Activate()) return;
    link->DrawHeldBack();
    arena->Free(offset, bytes.size());
}

HRESULT GlBuffer::Lock(UINT offset_, UINT size, void** data) {
    if (data == nullptr || offset_ > bytes.size()) return D3DERR_INVALIDCALL;
    // Subtracting cannot wrap, since the offset was checked above, while offset plus size could.
    // In 100 bytes, offset 60 allows a size up to 40; size 0 passes at any offset up to the end.
    if (size != 0 && size > bytes.size() - offset_) return D3DERR_INVALIDCALL;
    *data = bytes.data() + offset_;
    return S_OK;
}

// Returns where the contents start in the arena. The arena and alignment count only on the first
// call; later calls keep that place whatever stride the draw has.
size_t GlBuffer::Send(GlBufferArena& to, size_t alignment) {
    if (arena == nullptr) {
        arena = &to;
        offset = arena->Place(bytes.size(), alignment);
    }
    if (dirty) {
        arena->Write(offset, bytes.data(), bytes.size());
        dirty = false;
    }
    return offset;
}

VertexBuffer::VertexBuffer(std::shared_ptr<GlContextLink> link, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : buffer(std::move(link), length),
      desc{D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf} {}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    if (D3dCallFails(D3dCall::LockVertexBuffer)) return D3DERR_INVALIDCALL;
    return buffer.Lock(offset, size, data);
}

HRESULT VertexBuffer::Unlock() {
    buffer.Unlock();
    // Both answers were read from the bytes that may just have changed.
    colorsChecked.reset();
    boxed.reset();
    return S_OK;
}

bool VertexBuffer::ColorsOpaque(const VertexDeclaration& declaration, UINT offset, UINT stride) {
    // The scan covers the whole buffer from the phase on, so draws starting at different vertices
    // share one answer: with stride 24, offsets 48 and 96 both have phase 0. One translucent
    // colour anywhere makes it false for all of them.
    const UINT phase = stride == 0 ? offset : offset % stride;
    if (!colorsChecked || colorsChecked->attributes != declaration.attributes || colorsChecked->phase != phase ||
        colorsChecked->stride != stride) {
        const bool opaque = VertexColorsOpaque(declaration, buffer.bytes.data(), buffer.bytes.size(), phase, stride);
        // Only the latest layout is remembered, so draws that alternate between two layouts scan
        // the buffer each time.
        colorsChecked = ColorsChecked{declaration.attributes, phase, stride, opaque};
    }
    return colorsChecked->opaque;
}

const PositionBox* VertexBuffer::Box(const VertexDeclaration& declaration, UINT offset, UINT stride) {
    const UINT phase = stride == 0 ? offset : offset % stride;
    if (!boxed || boxed->attributes != declaration.attributes || boxed->phase != phase || boxed->stride != stride) {
        // A failed search is remembered as well. The pointer returned leads into this record, so
        // it holds only until Unlock or a call with another layout.
        boxed = Boxed{declaration.attributes, phase, stride, false, {}};
        boxed->found = BoxOfPositions(declaration, buffer.bytes.data(), buffer.bytes.size(), phase, stride, boxed->box);
    }
    return boxed->found ? &boxed->box : nullptr;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = desc;
    return S_OK;
}

IndexBuffer::IndexBuffer(std::shared_ptr<GlContextLink> link, UINT length, DWORD usage, D3DFORMAT format,
                         D3DPOOL pool)
    : buffer(std::move(link), length),
      desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length} {}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    if (D3dCallFails(D3dCall::LockIndexBuffer)) return D3DERR_INVALIDCALL;
    return buffer.Lock(offset, size, data);
}

HRESULT IndexBuffer::Unlock() {
    buffer.Unlock();
    return S_OK;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = desc;
    return S_OK;
}

// Textures.

namespace {

// Serials count up and are not handed out again when a texture dies, unlike addresses and GL
// names.
uint64_t nextTextureSerial = 1;

// True when every texel of the first `count` levels holds.
bool AllTexels(const std::vector<Texture::Level>& levels, size_t count, bool (*holds)(uint32_t argb)) {
    // A count beyond the last level is cut down to the levels there are.
    return std::all_of(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(std::min(count, levels.size())),
                       [&](const Texture::Level& l) { return std::all_of(l.pixels.begin(), l.pixels.end(), holds); });
}

}  // namespace

UINT FullMipLevelCount(UINT width, UINT height) {
    UINT count = 1;
    // The longer side decides: 256 by 64 halves eight times to reach 1, which gives 9 levels.
    for (UINT side = std::max(width, height); side > 1; side /= 2) ++count;
    return count;
}

Texture::Texture(std::shared_ptr<GlContextLink> link_, UINT width, UINT height, UINT levelCount, D3DFORMAT format_,
                 D3DPOOL pool_)
    : serial(nextTextureSerial++), link(std::move(link_)), format(format_), pool(pool_) {
    for (UINT level = 0; level < levelCount; ++level) {
        levels.push_back({width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)});
        // Each side stops at 1 while the other goes on halving: 8 by 2, then 4 by 1, 2 by 1, 1 by
        // 1.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
}

Texture::~Texture() {
    // The name stays 0 until the first Bind, so a texture never bound needs no context here.
    if (name != 0 && link->Activate()) glDeleteTextures(1, &name);
}

DWORD Texture::GetLevelCount() { return static_cast<DWORD>(levels.size()); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levels.size()) return D3DERR_INVALIDCALL;
    *desc = {format, D3DRTYPE_SURFACE, 0, pool, levels[level].width, levels[level].height};
    return S_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (locked == nullptr || level >= levels.size()) return D3DERR_INVALIDCALL;
    // Draws the device still holds back may read these texels as they are now.
    link->DrawHeldBack();
    Level& l = levels[level];
    LONG left = 0, top = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(l.width) ||
            rect->bottom > static_cast<LONG>(l.height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
    }
    // The pitch is that of the whole level even for a part of it. In a level 64 texels wide the
    // pitch is 256 bytes, and a rectangle at left 8, top 2 starts at texel 2 * 64 + 8 = 136.
    locked->Pitch = static_cast<INT>(l.width * 4);
    locked->pBits = l.pixels.data() + static_cast<size_t>(top) * l.width + left;
    return S_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels.size()) return D3DERR_INVALIDCALL;
    // One flag serves all levels, so the next Bind uploads the whole texture even if a single
    // level was locked.
    dirty = true;
    opaque.reset();
    zeroOrFullAtLevel0.reset();
    zeroOrFullAtAllLevels.reset();
    return S_OK;
}

bool Texture::Opaque() {
    // The X format is opaque whatever its top byte holds, so its texels are not read.
    if (!opaque)
        opaque = format == D3DFMT_X8R8G8B8 ||
                 AllTexels(levels, levels.size(), [](uint32_t argb) { return (argb >> 24) == 0xFF; });
    return *opaque;
}

bool Texture::AlphaZeroOrFull(bool allLevels) {
    // The two answers are kept apart, because level 0 may have only alphas 0 and 255 while a
    // smaller level has values between.
    std::optional<bool>& known = allLevels ? zeroOrFullAtAllLevels : zeroOrFullAtLevel0;
    if (!known) {
        const auto zeroOrFull = [](uint32_t argb) { return (argb >> 24) == 0 || (argb >> 24) == 0xFF; };
        known = Opaque() || AllTexels(levels, allLevels ? levels.size() : 1, zeroOrFull);
    }
    return *known;
}

void Texture::Bind() {
    if (name == 0) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The texture is bound by now even when there is nothing to upload.
    if (!dirty) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t level = 0; level < levels.size(); ++level) {
        const Level& l = levels[level];
        // The reversed packed type reads each texel as a whole ARGB word, whatever the byte order
        // of the machine: 0xFF0000FF is opaque blue.
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(l.width),
                     static_cast<GLsizei>(l.height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, l.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is 1000; without this a texture with a short chain would be
    // incomplete when sampled with mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
    // An X8R8G8B8 texel's alpha reads as opaque.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, format == D3DFMT_X8R8G8B8 ? GL_ONE : GL_ALPHA);
    dirty = false;
}
