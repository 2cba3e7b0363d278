// A few large GL buffers hold the contents of all managed vertex and index buffers, so that
// draws from different buffers can read their vertices through one set of vertex inputs and
// go to GL as one multi-draw. Each buffer gets a block of its own, placed on its first upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include <epoxy/gl.h>

class GlBufferArena {
public:
    explicit GlBufferArena(GLenum target) : target(target) {}
    // Frees the GL buffer; the context must be current.
    void Release();
    // The offset of a new block of `size` bytes, a multiple of `alignment`.
    size_t Place(size_t size, size_t alignment);
    void Free(size_t offset, size_t size);
    // Writes bytes into a block, with the buffer bound to the arena's target.
    void Write(size_t offset, const void* bytes, size_t size);
    void Bind();
    // Names the GL buffer now in use among all made in the process (it is replaced when it grows).
    uint64_t Serial() const { return serial; }

private:
    void Grow(size_t needed);

    GLenum target;
    GLuint name = 0;
    size_t capacity = 0, end = 0;
    std::map<size_t, size_t> freeBlocks;  // offset -> size, none touching another
    uint64_t serial = 0;
};
