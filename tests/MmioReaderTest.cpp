// The RIFF reader: chunk search with and without search flags, and reads and seeks that
// never leave the file whatever the chunk sizes claim.
#include <gtest/gtest.h>

#include "WaveFixtures.h"
#include "platform/mmio.h"

namespace {
// Owns the handle for one scope. A failed open leaves it null, and then there is nothing to close.
struct OpenFile {
    explicit OpenFile(const std::string& path) : file(mmioOpenA(path.c_str(), nullptr, MMIO_READ)) {}
    ~OpenFile() {
        if (file != nullptr) mmioClose(file, 0);
    }
    HMMIO file;
};

// The search reads its target from the structure: ckid for a plain chunk, fccType for a RIFF form.
// Descending overwrites the structure with what was found.
MMCKINFO Wanted(FOURCC id, FOURCC type = 0) {
    MMCKINFO chunk = {};
    chunk.ckid = id;
    chunk.fccType = type;
    return chunk;
}
}  // namespace

// Asking for write access is refused even though the file exists, while the buffer flag is
// accepted along with reading.
TEST(MmioReader, OpensOnlyExistingFilesForReading) {
    TempFolder folder;
    std::string path = folder.Write("a.wav", "RIFF");
    EXPECT_EQ(mmioOpenA((folder.path + "/missing.wav").c_str(), nullptr, MMIO_READ), nullptr);
    EXPECT_EQ(mmioOpenA(path.c_str(), nullptr, 0x1 /* write */), nullptr);
    HMMIO file = mmioOpenA(path.c_str(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(mmioClose(file, 0), (MMRESULT)MMSYSERR_NOERROR);
}

TEST(MmioReader, FindsTheRiffFormAndItsChunksSkippingOthersAndPadBytes) {
    TempFolder folder;
    std::string body = Chunk("abc ", "odd") + Chunk("fmt ", "0123456789abcdef") + Chunk("data", "xyzw");
    // The first form takes 12 bytes (id, size and type), so the wanted one starts at 12 and its
    // data at 20. Its size counts the four type bytes as well as the body.
    OpenFile f(folder.Write("a.wav", Riff("AVI ", "") + Riff("WAVE", body)));

    MMCKINFO riff = Wanted(0, mmioFOURCC('W', 'A', 'V', 'E'));
    ASSERT_EQ(mmioDescend(f.file, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.cksize, 4 + body.size());
    EXPECT_EQ(riff.dwDataOffset, 12u + 8u);

    // With no search flag and an empty request, the next chunk is taken whatever its id. It holds
    // three bytes, so ascending has to step over a pad byte as well, or the search that follows
    // would start at an odd offset and miss the headers.
    MMCKINFO first = {};
    ASSERT_EQ(mmioDescend(f.file, &first, &riff, 0), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(first.ckid, mmioFOURCC('a', 'b', 'c', ' '));
    ASSERT_EQ(mmioAscend(f.file, &first, 0), (MMRESULT)MMSYSERR_NOERROR);

    MMCKINFO data = Wanted(mmioFOURCC('d', 'a', 't', 'a'));
    ASSERT_EQ(mmioDescend(f.file, &data, &riff, MMIO_FINDCHUNK), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, 4u);
    char bytes[8] = {};
    EXPECT_EQ(mmioRead(f.file, bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "xyzw");
}

// The data chunk comes after the end of the RIFF form, so it is in the file but not in the parent.
// Passing the parent has to limit the search.
TEST(MmioReader, SearchStaysInsideTheParentChunk) {
    TempFolder folder;
    OpenFile f(folder.Write("a.wav", Riff("WAVE", Chunk("fmt ", "ab")) + Chunk("data", "1234")));
    MMCKINFO riff = Wanted(0, mmioFOURCC('W', 'A', 'V', 'E'));
    ASSERT_EQ(mmioDescend(f.file, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMSYSERR_NOERROR);
    MMCKINFO data = Wanted(mmioFOURCC('d', 'a', 't', 'a'));
    EXPECT_EQ(mmioDescend(f.file, &data, &riff, MMIO_FINDCHUNK), (MMRESULT)MMIOERR_CHUNKNOTFOUND);
}

TEST(MmioReader, LyingAndCutOffSizesNeverLeadOutsideTheFile) {
    TempFolder folder;
    // The explicit lengths keep the zero bytes, at which a plain C string would stop. A chunk
    // header needs 8 bytes, so 7 cut it off, and 8 leave no room for the form type. The size
    // 0xFFFFFFFF is odd, and adding its pad byte in 32 bits would give 0 and lead the search back
    // into the chunk's own data.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut-off header", std::string("RIFF\x10\0\0", 7)},
        {"form type missing", std::string("RIFF\x04\0\0\0", 8)},
        {"skipped chunk claims too much", Riff("WAVE", Chunk("junk", "ab", 0x7FFFFFF0) + Chunk("data", "12"))},
        {"skipped chunk size wraps", Riff("WAVE", Chunk("junk", "ab", 0xFFFFFFFF) + Chunk("data", "12"))},
    };
    for (const Case& c : cases) {
        OpenFile f(folder.Write("a.wav", c.bytes));
        MMCKINFO riff = Wanted(0, mmioFOURCC('W', 'A', 'V', 'E'));
        // A file whose form is not found is a valid outcome here and ends the case. That would
        // also let the cut-off header pass unchecked, which is why it is tested by name after the
        // loop.
        if (mmioDescend(f.file, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) continue;
        MMCKINFO data = Wanted(mmioFOURCC('d', 'a', 't', 'a'));
        EXPECT_EQ(mmioDescend(f.file, &data, &riff, MMIO_FINDCHUNK), (MMRESULT)MMIOERR_CHUNKNOTFOUND) << c.name;
    }
    OpenFile cut(folder.Write("b.wav", cases[0].bytes));
    MMCKINFO riff = Wanted(0, mmioFOURCC('W', 'A', 'V', 'E'));
    EXPECT_EQ(mmioDescend(cut.file, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMIOERR_CHUNKNOTFOUND);
}

// The file is 22 bytes long: 12 for the form, 8 for the chunk header and 2 of data, although the
// chunk claims 1000. A read therefore gives 2 bytes and then 0, and the ascent to 20 + 1000 is
// refused. From position 22, a step of -23 would land at -1 and is refused too.
TEST(MmioReader, ReadsSeeksAndAscentsEndAtTheFileEnd) {
    TempFolder folder;
    OpenFile f(folder.Write("a.wav", Riff("WAVE", Chunk("fmt ", "ab", 1000))));
    MMCKINFO riff = Wanted(0, mmioFOURCC('W', 'A', 'V', 'E'));
    ASSERT_EQ(mmioDescend(f.file, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMSYSERR_NOERROR);
    MMCKINFO format = {};
    ASSERT_EQ(mmioDescend(f.file, &format, &riff, 0), (MMRESULT)MMSYSERR_NOERROR);
    EXPECT_EQ(format.cksize, 1000u);
    char bytes[32];
    EXPECT_EQ(mmioRead(f.file, bytes, sizeof bytes), 2);
    EXPECT_EQ(mmioRead(f.file, bytes, sizeof bytes), 0);
    EXPECT_EQ(mmioAscend(f.file, &format, 0), (MMRESULT)MMIOERR_CANNOTSEEK);
    EXPECT_EQ(mmioSeek(f.file, 0, SEEK_END), 22);
    EXPECT_EQ(mmioSeek(f.file, 1, SEEK_END), -1);
    EXPECT_EQ(mmioSeek(f.file, -23, SEEK_CUR), -1);
    EXPECT_EQ(mmioSeek(f.file, 4, SEEK_SET), 4);
}
