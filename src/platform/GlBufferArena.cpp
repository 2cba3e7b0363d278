/*
 * Hands out aligned byte ranges of one GL buffer and replaces that buffer by a larger one when
 * they run out. Place takes a range from the freed blocks or from the space after `end`, Write
 * fills it, and Free gives it back. Grow copies the contents to the same offsets, so ranges
 * already handed out stay valid while the buffer's name and serial change. Place has to come
 * before the first Write, because Grow is what makes the GL buffer.
 */
#include "platform/GlBufferArena.h"

#include <algorithm>
#include <iterator>

namespace {

// Starts at 1, so that serial 0 means an arena that has made no buffer yet.
uint64_t nextArenaSerial = 1;

constexpr size_t kFirstCapacity = 1 << 20;

// Works for an alignment that is no power of two, such as a vertex size: 100 aligned to 24 gives
// 123 / 24 * 24 = 120. The alignment must not be 0.
size_t RoundUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

void GlBufferArena::Release() {
    if (name != 0) glDeleteBuffers(1, &name);
    name = 0;
}

// First fit among the freed blocks, else after the last block.
size_t GlBufferArena::Place(size_t size, size_t alignment) {
    for (auto block = freeBlocks.begin(); block != freeBlocks.end(); ++block) {
        const size_t start = RoundUp(block->first, alignment), blockEnd = block->first + block->second;
        if (start + size > blockEnd) continue;
        // What is left on either side stays free. Taking 48 bytes aligned to 24 from the block
        // 100..200 starts at 120 and leaves 20 bytes at 100 and 32 at 168.
        const size_t before = start - block->first, after = blockEnd - start - size;
        freeBlocks.erase(block);
        if (before > 0) freeBlocks[start - before] = before;
        if (after > 0) freeBlocks[start + size] = after;
        return start;
    }
    const size_t start = RoundUp(end, alignment);
    if (start + size > capacity) Grow(start + size);
    // Records the alignment gap as free while `end` still has its old value; were `end` moved
    // first, the gap could not be told from the space after the last block.
    if (start > end) Free(end, start - end);
    end = start + size;
    return start;
}

// Joins the freed block with its neighbours; a block at the end shortens the arena.
void GlBufferArena::Free(size_t offset, size_t size) {
    auto next = freeBlocks.lower_bound(offset);
    if (next != freeBlocks.end() && offset + size == next->first) {
        size += next->second;
        next = freeBlocks.erase(next);
    }
    if (next != freeBlocks.begin()) {
        auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            offset = previous->first;
            size += previous->second;
            freeBlocks.erase(previous);
        }
    }
    if (offset + size == end) end = offset;
    else freeBlocks[offset] = size;
}

void GlBufferArena::Write(size_t offset, const void* bytes, size_t size) {
    Bind();
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), bytes);
}

void GlBufferArena::Bind() { glBindBuffer(target, name); }

// A buffer twice as large (or as large as needed) with the blocks copied over.
void GlBufferArena::Grow(size_t needed) {
    // Doubling keeps the number of copies small when many blocks are placed one after another.
    const size_t grown = std::max({needed, 2 * capacity, kFirstCapacity});
    GLuint larger = 0;
    glGenBuffers(1, &larger);
    glBindBuffer(GL_COPY_WRITE_BUFFER, larger);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(grown), nullptr, GL_STATIC_DRAW);
    if (name != 0) {
        glBindBuffer(GL_COPY_READ_BUFFER, name);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(end));
        glDeleteBuffers(1, &name);
    }
    name = larger;
    capacity = grown;
    serial = nextArenaSerial++;
}
