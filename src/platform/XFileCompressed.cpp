// Compressed .x models inflated with zlib, block by block, each block with the plain data
// before it as its history, as MSZIP keeps it.
#include "platform/XFileCompressed.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t kHeaderBytes = 16;               // "xof 0303", the format, the real's bits
constexpr size_t kSizeBytes = 4;                  // the plain file's size
constexpr size_t kBlockHeadBytes = 4;             // the two sizes of a block
constexpr uint32_t kLargestPlainFile = 64u << 20;  // far more than any model holds
constexpr size_t kHistoryBytes = 32768;           // how far back deflate data reaches

// The little-endian number of `count` bytes at `at`.
uint32_t Little(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int k = count - 1; k >= 0; --k) value = value << 8 | uint8_t(bytes[at + k]);
    return value;
}

// A raw inflate stream for the blocks, one after another.
class BlockInflater {
public:
    BlockInflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~BlockInflater() {
        if (ready) inflateEnd(&stream);
    }
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // Appends to `plain` the `size` bytes that `packed` inflates to, with the data that
    // `plain` holds after its header as history. False when `packed` does not inflate to
    // exactly that many bytes, or holds more than the deflate data.
    bool Inflate(const char* packed, size_t packedSize, size_t size, std::string& plain) {
        if (!ready || inflateReset(&stream) != Z_OK) return false;
        const size_t history = std::min(plain.size() - kHeaderBytes, kHistoryBytes);
        if (history > 0 &&
            inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(plain.data() + plain.size() - history),
                                 uInt(history)) != Z_OK)
            return false;
        const size_t start = plain.size();
        plain.resize(start + size);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
        stream.avail_in = uInt(packedSize);
        stream.next_out = reinterpret_cast<Bytef*>(plain.data() + start);
        stream.avail_out = uInt(size);
        // The end of the deflate data in exactly the room that the block says it fills.
        return inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    }

private:
    z_stream stream{};
    bool ready = false;
};

bool InflateBlocks(const std::string& bytes, uint32_t plainSize, std::string& plain) {
    BlockInflater inflater;
    size_t at = kHeaderBytes + kSizeBytes;
    while (at < bytes.size()) {
        if (bytes.size() - at < kBlockHeadBytes + 2) return false;
        const uint32_t size = Little(bytes, at, 2), packed = Little(bytes, at + 2, 2);
        at += kBlockHeadBytes;
        if (packed < 2 || packed > bytes.size() - at || bytes.compare(at, 2, "CK") != 0) return false;
        if (size > plainSize - plain.size()) return false;
        if (!inflater.Inflate(bytes.data() + at + 2, packed - 2, size, plain)) return false;
        at += packed;
    }
    return plain.size() == plainSize;
}

}  // namespace

bool InflateXFile(const std::string& bytes, std::string& plain) {
    plain.clear();
    if (bytes.size() < kHeaderBytes + kSizeBytes || bytes.compare(0, 4, "xof ") != 0) return false;
    const std::string format = bytes.substr(8, 4);
    if (format != "tzip" && format != "bzip") return false;
    const uint32_t plainSize = Little(bytes, kHeaderBytes, 4);
    if (plainSize < kHeaderBytes || plainSize > kLargestPlainFile) return false;
    plain = bytes.substr(0, kHeaderBytes);
    plain.replace(8, 4, format == "tzip" ? "txt " : "bin ");
    if (!InflateBlocks(bytes, plainSize, plain)) {
        plain.clear();
        return false;
    }
    return true;
}
