// The multimedia file reader for RIFF files (chunks of a four-character id, a 32-bit
// little-endian size and the data, padded to an even length), and the wave format
// structure that wave files and sound buffers share. Every read stays inside the file.
#pragma once

#include <cstdint>
#include <cstdio>  // SEEK_SET, SEEK_CUR, SEEK_END for mmioSeek

#include "platform/mmsystem.h"

typedef DWORD FOURCC;
constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return (FOURCC)(uint8_t)a | ((FOURCC)(uint8_t)b << 8) | ((FOURCC)(uint8_t)c << 16) |
           ((FOURCC)(uint8_t)d << 24);
}
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

struct MmioFile;
typedef MmioFile* HMMIO;
struct MMIOINFO;

// One chunk: its id, data size, form type (RIFF and LIST only) and where its data starts.
struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
};

#define MMIO_READ 0x00000000u
#define MMIO_ALLOCBUF 0x00010000u
#define MMIO_FINDCHUNK 0x0010u
#define MMIO_FINDRIFF 0x0020u
#define MMIO_FINDLIST 0x0040u

#define MMSYSERR_NOERROR 0
#define MMIOERR_CANNOTSEEK 260
#define MMIOERR_CHUNKNOTFOUND 265

// Opens a file for reading; null when it cannot be opened. No other mode exists.
HMMIO mmioOpenA(LPCSTR fileName, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Reads up to count bytes from the current position; returns the bytes read, -1 on error.
LONG mmioRead(HMMIO file, char* buffer, LONG count);
// Moves the position (SEEK_SET, SEEK_CUR, SEEK_END); returns the new position, -1 when it
// would leave the file.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Reads the chunk header at the current position, or with a FIND flag searches forward
// for a matching chunk inside the parent (or the file), and leaves the position at its data.
MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
// Moves to the end of a chunk that mmioDescend entered (past its pad byte).
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT flags);

// The wave format of files and sound buffers.
#define WAVE_FORMAT_PCM 1
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "a wave format is 18 bytes");
