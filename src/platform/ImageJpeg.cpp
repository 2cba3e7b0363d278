// JPEG textures through libjpeg. Errors jump back to the decoder; any warning (such as data
// that ends early) refuses the file rather than returning a picture padded with grey.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

// libjpeg hands its callbacks only the manager pointer, so `manager` must stay the first member
// for the cast in JpegFail to reach `escape`.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); }
// Negative levels are warnings, counted for the check at the end of DecodeJpeg; trace messages are
// dropped and nothing is printed.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
}

}  // namespace

bool DecodeJpeg(const ByteReader& in, DecodedImage& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    std::vector<JSAMPLE> row;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    // Must be set before the first libjpeg call that can fail, since JpegFail jumps here.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<uint8_t*>(in.data), static_cast<unsigned long>(in.size));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in the default colour space, so this choice has to follow it and
    // precede jpeg_start_decompress.
    info.out_color_space = JCS_RGB;
    if (!StartImage(out, info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    row.resize(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before jpeg_read_scanlines, which advances output_scanline.
        uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < out.width; ++x)
            out.argb[size_t(y) * out.width + x] = Argb(255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    // Read after jpeg_finish_decompress, which runs on to the end marker and can still raise
    // warnings.
    bool clean = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return clean;
}

}  // namespace image_decode
