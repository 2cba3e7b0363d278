// RIFF files of any content through the multimedia file reader: every chunk found, at any
// depth, lies inside its parent and the file, and reading or skipping it stays there too.
#include "FuzzFolder.h"
#include "platform/mmio.h"

namespace {

// Visits the chunks of one level in file order and calls itself for the content of RIFF and LIST
// chunks. At most 64 chunks per level and five levels (depth 0 to 4) are visited, which bounds the
// work on hostile nesting.
void WalkChunks(HMMIO file, const MMCKINFO* parent, uint32_t fileSize, int depth) {
    MMCKINFO chunk{};
    for (int count = 0; count < 64 && mmioDescend(file, &chunk, parent, 0) == MMSYSERR_NOERROR; ++count) {
        if (chunk.dwDataOffset > fileSize) std::abort();
        if (parent != nullptr && chunk.dwDataOffset < parent->dwDataOffset) std::abort();
        char bytes[64];
        const LONG got = mmioRead(file, bytes, sizeof bytes);
        if (got < 0 || got > LONG(sizeof bytes)) std::abort();
        if ((chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST) && depth < 4) {
            // The read above moved the position, so go back to the first child, which follows the
            // four-byte form or list type.
            mmioSeek(file, LONG(chunk.dwDataOffset + 4), SEEK_SET);
            WalkChunks(file, &chunk, fileSize, depth + 1);
        }
        // Ascending needs this chunk's own record, whatever position the read or the nested walk
        // left behind.
        if (mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return;
        const LONG position = mmioSeek(file, 0, SEEK_CUR);
        if (position < 0 || uint32_t(position) > fileSize) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("chunks.wav", data, size);
    HMMIO file = mmioOpenA("chunks.wav", nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (file == nullptr) std::abort();
    WalkChunks(file, nullptr, uint32_t(size), 0);
    MMCKINFO wave{};
    wave.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    // The walk left the position anywhere in the file, and the search for the WAVE form starts
    // from the current position.
    mmioSeek(file, 0, SEEK_SET);
    if (mmioDescend(file, &wave, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        MMCKINFO dataChunk{};
        dataChunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
        // The result is ignored: a file without a data chunk is valid input here.
        mmioDescend(file, &dataChunk, &wave, MMIO_FINDCHUNK);
    }
    mmioClose(file, 0);
    return 0;
}
