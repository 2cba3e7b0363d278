// PNG (libpng) and JPEG (libjpeg) files of generated pictures: the textures that models name.
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <png.h>

#include "Image.h"

namespace {

// Closes the file on every return path. The result of fclose is dropped here, so the writers below
// call fflush themselves to learn whether the data went out.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) std::fprintf(stderr, "vmq_content: cannot write %s\n", path.c_str());
    return file;
}

// The caller owns the row buffer, at least 4 * width bytes, because a libpng error leaves by
// longjmp, which must not skip the destructor of a vector created in here.
bool WritePngRows(FILE* file, const Image& image, std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp first returns 0; a later libpng error jumps back here with a nonzero value, so a
    // failed allocation and a failed write share this cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.Pixel(x, y);
            // The pixel is packed with alpha in the top byte, while PNG wants R, G, B, A:
            // 0x80FF2010 becomes FF 20 10 80.
            row[4 * x] = png_byte(p >> 16);
            row[4 * x + 1] = png_byte(p >> 8);
            row[4 * x + 2] = png_byte(p);
            row[4 * x + 3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image) {
    File file = OpenForWriting(path);
    if (!file) return false;
    std::vector<png_byte> row(size_t(image.width) * 4);
    // Flushing forces buffered bytes out, so a full disk counts as a failure.
    if (WritePngRows(file.get(), image, row) && std::fflush(file.get()) == 0) return true;
    std::fprintf(stderr, "vmq_content: cannot write %s\n", path.c_str());
    return false;
}

bool WriteJpeg(const std::string& path, const Image& image, int quality) {
    File file = OpenForWriting(path);
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows, since the
    // defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(image.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which makes it the loop's counter.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = int(cinfo.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.Pixel(x, y);
            // JPEG has no alpha, so the top byte is dropped.
            row[3 * x] = JSAMPLE(p >> 16);
            row[3 * x + 1] = JSAMPLE(p >> 8);
            row[3 * x + 2] = JSAMPLE(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes out the remaining compressed data, so it has to precede the flush.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fflush(file.get()) == 0) return true;
    std::fprintf(stderr, "vmq_content: cannot write %s\n", path.c_str());
    return false;
}
