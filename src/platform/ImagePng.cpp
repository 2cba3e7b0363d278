// PNG textures through libpng's simplified reader.
#include <cstring>

#include <png.h>

#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

// libpng stops reading once the pixels are complete; a file must also hold every chunk
// whole up to its end chunk to count as complete.
bool PngChunksComplete(const ByteReader& in) {
    size_t at = 8;
    while (in.Has(at, 12)) {
        uint64_t length = (uint64_t(in.U16BE(at)) << 16) | in.U16BE(at + 2);
        if (!in.Has(at + 8, length + 4)) return false;
        if (std::memcmp(in.data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

}  // namespace

bool DecodePng(const ByteReader& in, DecodedImage& out) {
    if (!PngChunksComplete(in)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, in.data, in.size)) return false;
    if (!StartImage(out, image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // B, G, R, A bytes are one little-endian A8R8G8B8 word.
    image.format = PNG_FORMAT_BGRA;
    bool ok = png_image_finish_read(&image, nullptr, out.argb.data(), int32_t(out.width * 4), nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace image_decode
