// The RIFF reader. The file's size is known from the start, and no read, seek or chunk
// search goes past it, whatever sizes the chunks claim.
#include <cstdio>

#include "platform/mmio.h"

struct MmioFile {
    FILE* stream;
    uint32_t size;
    uint32_t position;
};

namespace {
constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kFormTypeBytes = 4;

bool ReadWord(HMMIO file, uint32_t* word) {
    uint8_t b[4];
    if (mmioRead(file, reinterpret_cast<char*>(b), 4) != 4) return false;
    *word = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
    return true;
}

bool SeekTo(HMMIO file, uint64_t position) {
    if (position > file->size) return false;
    if (std::fseek(file->stream, (long)position, SEEK_SET) != 0) return false;
    file->position = (uint32_t)position;
    return true;
}

bool HasFormType(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }

bool Matches(const MMCKINFO& found, const MMCKINFO& wanted, UINT flags) {
    if (flags & MMIO_FINDRIFF) return found.ckid == FOURCC_RIFF && found.fccType == wanted.fccType;
    if (flags & MMIO_FINDLIST) return found.ckid == FOURCC_LIST && found.fccType == wanted.fccType;
    if (flags & MMIO_FINDCHUNK) return found.ckid == wanted.ckid;
    return true;
}

// Reads the header at the current position, if it lies wholly before `end`.
bool ReadHeader(HMMIO file, uint64_t end, MMCKINFO* found) {
    if (file->position + (uint64_t)kHeaderBytes > end) return false;
    if (!ReadWord(file, &found->ckid) || !ReadWord(file, &found->cksize)) return false;
    found->dwDataOffset = file->position;
    found->fccType = 0;
    found->dwFlags = 0;
    if (!HasFormType(found->ckid)) return true;
    if (file->position + (uint64_t)kFormTypeBytes > end) return false;
    return ReadWord(file, &found->fccType);
}
}  // namespace

HMMIO mmioOpenA(LPCSTR fileName, MMIOINFO*, DWORD flags) {
    if (fileName == nullptr || (flags & 0x3u) != MMIO_READ) return nullptr;
    FILE* stream = std::fopen(fileName, "rb");
    if (stream == nullptr) return nullptr;
    long size = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    if (size < 0 || size > 0x7FFFFFFF || std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return new MmioFile{stream, (uint32_t)size, 0};
}

MMRESULT mmioClose(HMMIO file, UINT) {
    if (file == nullptr) return MMIOERR_CANNOTSEEK;
    std::fclose(file->stream);
    delete file;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char* buffer, LONG count) {
    if (file == nullptr || buffer == nullptr || count < 0) return -1;
    uint32_t available = file->size - file->position;
    uint32_t wanted = (uint32_t)count < available ? (uint32_t)count : available;
    size_t got = std::fread(buffer, 1, wanted, file->stream);
    file->position += (uint32_t)got;
    return (LONG)got;
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
    if (file == nullptr) return -1;
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? file->position : file->size;
    int64_t target = base + offset;
    if (target < 0 || !SeekTo(file, (uint64_t)target)) return -1;
    return (LONG)file->position;
}

// Searches from the current position to the end of the parent chunk (or the file); a
// chunk that does not match is skipped by its size and pad byte.
MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
    if (file == nullptr || chunk == nullptr) return MMIOERR_CHUNKNOTFOUND;
    uint64_t end = file->size;
    if (parent != nullptr && (uint64_t)parent->dwDataOffset + parent->cksize < end)
        end = (uint64_t)parent->dwDataOffset + parent->cksize;
    for (;;) {
        MMCKINFO found;
        if (!ReadHeader(file, end, &found)) return MMIOERR_CHUNKNOTFOUND;
        if (Matches(found, *chunk, flags)) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        uint64_t next = (uint64_t)found.dwDataOffset + found.cksize + (found.cksize & 1u);
        if (next >= end || !SeekTo(file, next)) return MMIOERR_CHUNKNOTFOUND;
    }
}

// The chunk's data must lie inside the file; a missing pad byte at the very end is allowed.
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT) {
    if (file == nullptr || chunk == nullptr) return MMIOERR_CANNOTSEEK;
    uint64_t dataEnd = (uint64_t)chunk->dwDataOffset + chunk->cksize;
    if (dataEnd > file->size) return MMIOERR_CANNOTSEEK;
    uint64_t padded = dataEnd + (chunk->cksize & 1u);
    if (!SeekTo(file, padded <= file->size ? padded : dataEnd)) return MMIOERR_CANNOTSEEK;
    return MMSYSERR_NOERROR;
}
