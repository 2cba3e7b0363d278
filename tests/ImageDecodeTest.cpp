// Texture file decoding: each accepted format from a small fixture built here, and refusal of
// truncated, oversized and unknown files.
#include "platform/ImageDecode.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <png.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the low eight bits and drops the rest, which lets Put16 pass v and v >> 8 unmasked.
void Put8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
// Low byte first, as DDS, BMP and TGA store their fields: 0x7C1F goes out as 1F 7C. A value above
// 65535 loses its upper bits without notice.
void Put16(Bytes& b, uint32_t v) {
    Put8(b, v);
    Put8(b, v >> 8);
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}
// Adds no terminating zero, so "BM" takes exactly two bytes.
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void PutBytes(Bytes& b, std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }

// ---- fixture writers -----------------------------------------------------------------

constexpr uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCC = 0x4, kLuminance = 0x20000;

// Writes 128 bytes: the signature and a 124-byte structure whose size field leaves the signature
// out. The order of the calls is the file layout, so a value added or dropped shifts everything
// after it. The caller appends the pixels with Concat.
Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t formatFlags, uint32_t fourCC, uint32_t bits,
                uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Bytes d;
    PutText(d, "DDS ");
    Put32(d, 124);
    Put32(d, 0x100F);  // caps, height, width, pitch, pixel format
    Put32(d, height);
    Put32(d, width);
    // Bytes in a row, rounded up: two 16-bit pixels give (32 + 7) / 8 = 4. The FourCC cases pass 0
    // bits and get a pitch of 0.
    Put32(d, (width * bits + 7) / 8);
    Put32(d, 0);  // depth
    Put32(d, 1);  // mip levels
    for (int i = 0; i < 11; ++i) Put32(d, 0);
    // Size of the nested pixel format block, the eight words from here to the alpha mask.
    Put32(d, 32);
    Put32(d, formatFlags);
    Put32(d, fourCC);
    Put32(d, bits);
    Put32(d, r);
    Put32(d, g);
    Put32(d, b);
    Put32(d, a);
    Put32(d, 0x1000);  // texture
    for (int i = 0; i < 4; ++i) Put32(d, 0);
    return d;
}

// Puts the first character in the low byte, so that Put32 writes the four letters in reading
// order.
uint32_t FourCC(const char* s) { return uint32_t(s[0]) | (s[1] << 8) | (s[2] << 16) | (uint32_t(s[3]) << 24); }

// The table is a palette or a set of channel masks; either stands between the 40-byte info header
// and the pixels. The pixel offset is therefore 54 plus the table size, 66 with three masks.
// Callers pad the rows to four bytes themselves.
Bytes Bmp(int32_t width, int32_t height, uint32_t bits, uint32_t compression, const Bytes& table, const Bytes& pixels) {
    Bytes d;
    PutText(d, "BM");
    Put32(d, uint32_t(14 + 40 + table.size() + pixels.size()));
    Put32(d, 0);
    Put32(d, uint32_t(14 + 40 + table.size()));
    Put32(d, 40);
    Put32(d, uint32_t(width));
    Put32(d, uint32_t(height));
    Put16(d, 1);
    Put16(d, bits);
    Put32(d, compression);
    Put32(d, uint32_t(pixels.size()));
    Put32(d, 2835);
    Put32(d, 2835);
    // A palette entry takes 4 bytes. At 16 bits the table holds masks, which must not be counted
    // as colours.
    Put32(d, bits <= 8 ? uint32_t(table.size() / 4) : 0);  // palette entries
    Put32(d, 0);
    d.insert(d.end(), table.begin(), table.end());
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

// Writes an 18-byte header with no signature, then the map and the pixels. An empty colourMap
// clears the map flag, length and entry size together, so they can't contradict each other.
Bytes Tga(uint32_t imageType, uint32_t width, uint32_t height, uint32_t bits, uint32_t descriptor,
          const Bytes& colourMap, uint32_t mapEntryBits, const Bytes& pixels) {
    Bytes d;
    Put8(d, 0);
    Put8(d, colourMap.empty() ? 0 : 1);
    Put8(d, imageType);
    Put16(d, 0);
    // Counts entries, not bytes: six bytes at 24 bits an entry give 6 / 3 = 2.
    Put16(d, colourMap.empty() ? 0 : uint32_t(colourMap.size() / ((mapEntryBits + 7) / 8)));
    Put8(d, colourMap.empty() ? 0 : mapEntryBits);
    Put16(d, 0);
    Put16(d, 0);
    Put16(d, width);
    Put16(d, height);
    Put8(d, bits);
    Put8(d, descriptor);
    d.insert(d.end(), colourMap.begin(), colourMap.end());
    d.insert(d.end(), pixels.begin(), pixels.end());
    return d;
}

Bytes Png(uint32_t width, uint32_t height, uint32_t format, const Bytes& pixels) {
    png_image image;
    // libpng expects a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    // This pass only measures. It is a macro that takes the address of its arguments, so size is
    // filled in although it is passed by name. The second pass writes the file and sets the size
    // really used, hence the resize.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    Bytes d(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, d.data(), &size, 0, pixels.data(), 0, nullptr));
    d.resize(size);
    return d;
}

Bytes Jpeg(uint32_t width, uint32_t height, const Bytes& rgb) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and leaves it to the caller to free. Pointer and
    // size are final only after jpeg_finish_compress, so the copy into d has to wait until then.
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space already set, and resets the sampling factors, so those are
    // changed after it and before compression starts.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int i = 0; i < info.num_components; ++i)  // no chroma subsampling
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // jpeg_write_scanlines advances next_scanline, which makes it both the loop counter and
        // the row index. The cast only satisfies a parameter type without const.
        JSAMPROW row = const_cast<JSAMPLE*>(&rgb[size_t(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes d(memory, memory + size);
    jpeg_destroy_compress(&info);
    free(memory);
    return d;
}

// ---- accepted formats ------------------------------------------------------------------

struct FormatCase {
    const char* name;
    Bytes file;
    uint32_t width, height;
    // Expected pixels as 0xAARRGGBB, top row first, whatever row order the file uses. Formats that
    // store no alpha expect 255.
    std::vector<uint32_t> argb;
};

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<FormatCase> DdsCases() {
    std::vector<FormatCase> cases;
    // Makes a 2x1 picture without a FourCC. Pixels are little-endian, so the bytes 20 40 FF 80
    // read as 0x80FF4020.
    auto add = [&](const char* name, uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b,
                   uint32_t a, Bytes pixels, std::vector<uint32_t> argb) {
        cases.push_back({name, Concat(DdsHeader(2, 1, flags, 0, bits, r, g, b, a), pixels), 2, 1, argb});
    };
    add("DDS A8R8G8B8", kRgb | kAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u,
        {0x20, 0x40, 0xFF, 0x80, 0x01, 0x02, 0x03, 0x00}, {0x80FF4020u, 0x00030201u});
    // With no alpha mask the fourth byte must be ignored: the second pixel holds 0x77 there and
    // still comes out opaque.
    add("DDS X8R8G8B8", kRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0, {0x20, 0x40, 0xFF, 0x00, 0x01, 0x02, 0x03, 0x77},
        {0xFFFF4020u, 0xFF030201u});
    add("DDS R8G8B8", kRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0, {0x20, 0x40, 0xFF, 0x01, 0x02, 0x03},
        {0xFFFF4020u, 0xFF030201u});
    // 5-bit channels: 31 -> 255, 8 -> 66, 4 -> 33; the top bit is alpha or unused.
    add("DDS A1R5G5B5", kRgb | kAlphaPixels, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, {0x04, 0xFD, 0x00, 0x7C},
        {0xFFFF4221u, 0x00FF0000u});
    add("DDS X1R5G5B5", kRgb, 16, 0x7C00, 0x3E0, 0x1F, 0, {0x04, 0x7D, 0x1F, 0x00}, {0xFFFF4221u, 0xFF0000FFu});
    add("DDS R5G6B5", kRgb, 16, 0xF800, 0x7E0, 0x1F, 0, {0x00, 0xF8, 0xE0, 0x07}, {0xFFFF0000u, 0xFF00FF00u});
    // Four-bit channels widen by a factor of 17: 0xF80F has alpha 15, red 8, green 0 and blue 15,
    // giving FF, 88, 00 and FF.
    add("DDS A4R4G4B4", kRgb | kAlphaPixels, 16, 0xF00, 0xF0, 0xF, 0xF000, {0x0F, 0xF8, 0x30, 0x01},
        {0xFF8800FFu, 0x00113300u});
    add("DDS L8", kLuminance, 8, 0xFF, 0, 0, 0, {0x80, 0xFF}, {0xFF808080u, 0xFFFFFFFFu});
    add("DDS A8L8", kLuminance | kAlphaPixels, 16, 0xFF, 0, 0, 0xFF00, {0x80, 0x40, 0x00, 0xFF},
        {0x40808080u, 0xFF000000u});
    add("DDS A8", kAlphaOnly, 8, 0, 0, 0, 0xFF, {0x80, 0x00}, {0x80000000u, 0x00000000u});

    // DXT: one 4x4 block with end colours red and blue; the 2x2 picture keeps its top-left
    // quarter, indices 0, 1 (first row) and 2, 3 (second row).
    Bytes colourBlock = {0x00, 0xF8, 0x1F, 0x00, 0x04, 0x0E, 0x00, 0x00};
    // The two in-between colours lie at thirds: 255 * 2 / 3 = 170 = 0xAA and 255 / 3 = 85 = 0x55.
    uint32_t twoThirdsRed = 0xAA0055, twoThirdsBlue = 0x5500AA;
    cases.push_back({"DDS DXT1 four colours", Concat(DdsHeader(2, 2, kFourCC, FourCC("DXT1"), 0, 0, 0, 0, 0), colourBlock),
                     2, 2, {0xFFFF0000u, 0xFF0000FFu, 0xFF000000u | twoThirdsRed, 0xFF000000u | twoThirdsBlue}});
    // In this mode index 2 is the average of the end colours, 255 / 2 cut to 127 = 0x7F.
    Bytes threeColour = {0x1F, 0x00, 0x00, 0xF8, 0x04, 0x0E, 0x00, 0x00};  // blue < red: index 3 transparent
    cases.push_back({"DDS DXT1 transparent", Concat(DdsHeader(2, 2, kFourCC, FourCC("DXT1"), 0, 0, 0, 0, 0), threeColour),
                     2, 2, {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00000000u}});
    // DXT3: explicit 4-bit alpha per texel (row 0: 15, 8; row 1: 0, 4).
    Bytes dxt3 = Concat({0x8F, 0x00, 0x40, 0x00, 0, 0, 0, 0}, colourBlock);
    // The low nibble is the left texel, so 0x8F means 15 then 8. Alpha 8 widens to 0x88 and 4 to
    // 0x44.
    cases.push_back({"DDS DXT3", Concat(DdsHeader(2, 2, kFourCC, FourCC("DXT3"), 0, 0, 0, 0, 0), dxt3), 2, 2,
                     {0xFFFF0000u, 0x880000FFu, 0x00000000u | twoThirdsRed, 0x44000000u | twoThirdsBlue}});
    // DXT5: end alphas 255 and 0 with 8 steps; texel indices 0, 1 (row 0) and 2, 7 (row 1).
    Bytes dxt5 = Concat({0xFF, 0x00, 0x08, 0xA0, 0x03, 0, 0, 0}, colourBlock);
    // Indices take three bits each: 08 A0 03 is 0x03A008, with 0 and 1 in the lowest six bits and
    // 2 and 7 from bit 12 on, where the second row starts. Index 2 gives 255 * 6 / 7 = 218 and
    // index 7 gives 255 / 7 = 36, both cut to whole numbers.
    cases.push_back({"DDS DXT5", Concat(DdsHeader(2, 2, kFourCC, FourCC("DXT5"), 0, 0, 0, 0, 0), dxt5), 2, 2,
                     {0xFFFF0000u, 0x000000FFu, (218u << 24) | twoThirdsRed, (36u << 24) | twoThirdsBlue}});
    return cases;
}

std::vector<FormatCase> BmpCases() {
    std::vector<FormatCase> cases;
    // 2x2, bottom row first, rows padded to 4 bytes.
    cases.push_back({"BMP 24-bit", Bmp(2, 2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 0x20, 0x40, 0xFF, 0, 0, 0, 0, 0}), 2, 2,
                     {0xFFFF4020u, 0xFF000000u, 0xFF030201u, 0xFF060504u}});
    // The same pixel bytes as the case before; the negative height alone turns the rows over.
    cases.push_back({"BMP 24-bit top-down", Bmp(2, -2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 0x20, 0x40, 0xFF, 0, 0, 0, 0, 0}),
                     2, 2, {0xFF030201u, 0xFF060504u, 0xFFFF4020u, 0xFF000000u}});
    // The fourth byte is 0, yet the pixel must come out opaque.
    cases.push_back({"BMP 32-bit", Bmp(1, 1, 32, 0, {}, {0x20, 0x40, 0xFF, 0x00}), 1, 1, {0xFFFF4020u}});
    cases.push_back({"BMP 16-bit 555", Bmp(1, 1, 16, 0, {}, {0x1F, 0x7C, 0, 0}), 1, 1, {0xFFFF00FFu}});
    Bytes masks565;
    Put32(masks565, 0xF800);
    Put32(masks565, 0x7E0);
    Put32(masks565, 0x1F);
    cases.push_back({"BMP 16-bit bit fields", Bmp(1, 1, 16, 3, masks565, {0xE0, 0x07, 0, 0}), 1, 1, {0xFF00FF00u}});
    Bytes palette = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};  // red, blue
    cases.push_back({"BMP 8-bit palette", Bmp(3, 1, 8, 0, palette, {1, 0, 1, 0}), 3, 1,
                     {0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}});
    // The high nibble is the left pixel, so 0x10 0x10 reads 1, 0, 1 and a spare 0. The 1-bit case
    // likewise starts at the top bit: 0xA0 is 101.
    cases.push_back({"BMP 4-bit palette", Bmp(3, 1, 4, 0, palette, {0x10, 0x10, 0, 0}), 3, 1,
                     {0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}});
    cases.push_back({"BMP 1-bit palette", Bmp(3, 1, 1, 0, palette, {0xA0, 0, 0, 0}), 3, 1,
                     {0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}});
    // Drops the 14-byte file header of the 32-bit case, leaving the info header in front. The
    // index counts on the order above: a case inserted before it would change what is cut.
    Bytes dib(cases[2].file.begin() + 14, cases[2].file.end());
    cases.push_back({"DIB 32-bit", dib, 1, 1, {0xFFFF4020u}});
    return cases;
}

std::vector<FormatCase> TgaCases() {
    std::vector<FormatCase> cases;
    // Default origin is bottom-left; descriptor bit 5 puts the first row at the top.
    cases.push_back({"TGA 24-bit", Tga(2, 1, 2, 24, 0, {}, 0, {0x20, 0x40, 0xFF, 1, 2, 3}), 1, 2,
                     {0xFF030201u, 0xFFFF4020u}});
    cases.push_back({"TGA 32-bit top-left", Tga(2, 2, 1, 32, 0x28, {}, 0, {0x20, 0x40, 0xFF, 0x80, 1, 2, 3, 4}), 2, 1,
                     {0x80FF4020u, 0x04030201u}});
    // The descriptor's low four bits count the alpha bits, here one. 0x7C1F has its top bit clear
    // and becomes transparent magenta; 0x8000 is opaque black.
    cases.push_back({"TGA 16-bit with alpha bit", Tga(2, 2, 1, 16, 0x21, {}, 0, {0x1F, 0x7C, 0x00, 0x80}), 2, 1,
                     {0x00FF00FFu, 0xFF000000u}});
    cases.push_back({"TGA grey", Tga(3, 2, 1, 8, 0x20, {}, 0, {0x80, 0x10}), 2, 1, {0xFF808080u, 0xFF101010u}});
    cases.push_back({"TGA colour-mapped", Tga(1, 2, 1, 8, 0x20, {0, 0, 0xFF, 0xFF, 0, 0}, 24, {1, 0}), 2, 1,
                     {0xFF0000FFu, 0xFFFF0000u}});
    // Run-length: a run of three red pixels, then one raw green pixel.
    cases.push_back({"TGA run-length", Tga(10, 4, 1, 24, 0x20, {}, 0, {0x82, 0, 0, 0xFF, 0x00, 0, 0xFF, 0}), 4, 1,
                     {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u}});
    // The top bit of a packet byte marks a run and the rest is the count less one: 0x81 repeats
    // 0x40 twice, 0x00 brings one raw pixel.
    cases.push_back({"TGA run-length grey", Tga(11, 3, 1, 8, 0x20, {}, 0, {0x81, 0x40, 0x00, 0x90}), 3, 1,
                     {0xFF404040u, 0xFF404040u, 0xFF909090u}});
    return cases;
}

std::vector<FormatCase> PpmCases() {
    std::vector<FormatCase> cases;
    Bytes binary;
    PutText(binary, "P6\n# made for a test\n2 1\n255\n");
    PutBytes(binary, {0xFF, 0x40, 0x20, 1, 2, 3});
    cases.push_back({"PPM binary", binary, 2, 1, {0xFFFF4020u, 0xFF010203u}});
    Bytes wide;
    // Exactly one whitespace byte ends the header; the samples follow at once, two bytes each with
    // the high byte first, so 80 00 becomes 0x80.
    PutText(wide, "P6 1 1 65535 ");
    PutBytes(wide, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00});
    cases.push_back({"PPM binary 16-bit", wide, 1, 1, {0xFFFF0080u}});
    Bytes text;
    // Samples scale from the stated maximum: 15 of 15 becomes 255.
    PutText(text, "P3\n2 1 15\n15 0 0  0 15 0\n");
    cases.push_back({"PPM text", text, 2, 1, {0xFFFF0000u, 0xFF00FF00u}});
    return cases;
}

std::vector<FormatCase> PngCases() {
    std::vector<FormatCase> cases;
    // The second pixel is fully transparent but must keep its colour 01 02 03.
    cases.push_back({"PNG RGBA", Png(2, 1, PNG_FORMAT_RGBA, {0xFF, 0x40, 0x20, 0x80, 1, 2, 3, 0}), 2, 1,
                     {0x80FF4020u, 0x00010203u}});
    cases.push_back({"PNG RGB", Png(1, 2, PNG_FORMAT_RGB, {0xFF, 0x40, 0x20, 1, 2, 3}), 1, 2,
                     {0xFFFF4020u, 0xFF010203u}});
    cases.push_back({"PNG grey", Png(2, 1, PNG_FORMAT_GRAY, {0x80, 0x10}), 2, 1, {0xFF808080u, 0xFF101010u}});
    return cases;
}

void ExpectDecodes(const FormatCase& c) {
    SCOPED_TRACE(c.name);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    // Has to stop the function on a mismatch, since the loop indexes both vectors by the expected
    // size.
    ASSERT_EQ(image.argb.size(), c.argb.size());
    for (size_t i = 0; i < c.argb.size(); ++i)
        EXPECT_EQ(image.argb[i], c.argb[i]) << "pixel " << i << std::hex << " got " << image.argb[i];
}

// Every shorter prefix of the file is refused.
void ExpectTruncationRefused(const FormatCase& c) {
    SCOPED_TRACE(c.name);
    // Runs from the empty file to one byte short. This demands fixtures without spare bytes at the
    // end, because cutting those would leave a whole picture; BMP row padding counts as part of
    // the file.
    for (size_t length = 0; length < c.file.size(); ++length) {
        Bytes prefix(c.file.begin(), c.file.begin() + length);
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(prefix.data(), prefix.size(), image)) << "length " << length;
        EXPECT_TRUE(image.argb.empty());
    }
}

// PpmCases is left out: its text picture ends in a newline after the last sample, so cutting one
// byte there takes no sample away.
std::vector<FormatCase> BinaryCases() {
    std::vector<FormatCase> all;
    for (auto* make : {DdsCases, BmpCases, TgaCases, PngCases})
        for (FormatCase& c : make()) all.push_back(std::move(c));
    return all;
}

TEST(ImageDecode, DecodesEachFormat) {
    for (auto* make : {DdsCases, BmpCases, TgaCases, PpmCases, PngCases})
        for (const FormatCase& c : make()) ExpectDecodes(c);
}

TEST(ImageDecode, RefusesEveryTruncatedBinaryFile) {
    for (const FormatCase& c : BinaryCases()) ExpectTruncationRefused(c);
}

TEST(ImageDecode, RefusesTextPpmMissingSamples) {
    Bytes text;
    // Five samples where 2 x 1 pixels need six.
    PutText(text, "P3\n2 1 15\n15 0 0  0 15\n");
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(text.data(), text.size(), image));
    Bytes overRange;
    // All three samples are present, but 16 exceeds the stated maximum of 15.
    PutText(overRange, "P3 1 1 15 16 0 0\n");
    EXPECT_FALSE(DecodeImage(overRange.data(), overRange.size(), image));
}

TEST(ImageDecode, DecodesJpegClosely) {
    // A 16x8 picture, one solid 8x8 block orange, one blue; JPEG is lossy, so within a margin.
    Bytes rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            PutBytes(rgb, x < 8 ? std::initializer_list<uint8_t>{240, 128, 16} : std::initializer_list<uint8_t>{16, 32, 224});
    // Jpeg keeps chroma at full resolution, so each 8x8 block holds a single colour. With halved
    // chroma, orange and blue would share a block and could blur across the edge beyond the
    // margin.
    Bytes file = Jpeg(16, 8, rgb);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), image));
    ASSERT_EQ(image.width, 16u);
    ASSERT_EQ(image.height, 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t p = image.argb[y * 16 + x];
            // The source is R, G, B bytes in the same row order, while p carries red in bits 16 to
            // 23.
            const uint8_t* want = &rgb[(y * 16 + x) * 3];
            EXPECT_EQ(p >> 24, 255u);
            EXPECT_NEAR(double((p >> 16) & 255), want[0], 4);
            EXPECT_NEAR(double((p >> 8) & 255), want[1], 4);
            EXPECT_NEAR(double(p & 255), want[2], 4);
        }
    for (size_t length = 0; length < file.size(); length += 7) {
        Bytes prefix(file.begin(), file.begin() + length);
        EXPECT_FALSE(DecodeImage(prefix.data(), prefix.size(), image)) << "length " << length;
    }
    // Steps of seven can miss the longest prefix, so it is tried by itself; it lacks the second
    // byte of the end marker.
    Bytes lastByteMissing(file.begin(), file.end() - 1);
    EXPECT_FALSE(DecodeImage(lastByteMissing.data(), lastByteMissing.size(), image));
}

TEST(ImageDecode, RefusesPicturesLargerThanTheLimit) {
    // One pixel over the limit in width only. The value must stay within 16 bits, as Tga stores it
    // with Put16 and a wrapped width would no longer test the limit, and within what libjpeg
    // agrees to write.
    const uint32_t tooWide = kMaxImageSide + 1;
    Bytes dds = Concat(DdsHeader(tooWide, 1, kRgb, 0, 8, 0xFF, 0, 0, 0), Bytes(tooWide, 0));
    // Same format at exactly the limit; its success below shows that the width, not the 8-bit
    // red-only layout, gets the wider file refused.
    Bytes ddsAtLimit = Concat(DdsHeader(kMaxImageSide, 1, kRgb, 0, 8, 0xFF, 0, 0, 0), Bytes(kMaxImageSide, 0));
    Bytes bmp = Bmp(int32_t(tooWide), 1, 8, 0, {0, 0, 0, 0}, Bytes((tooWide + 3) / 4 * 4, 0));
    Bytes tga = Tga(3, tooWide, 1, 8, 0, {}, 0, Bytes(tooWide, 0));
    Bytes ppm;
    PutText(ppm, "P6 " + std::to_string(tooWide) + " 1 255\n");
    ppm.resize(ppm.size() + tooWide * 3);
    Bytes png = Png(tooWide, 1, PNG_FORMAT_GRAY, Bytes(tooWide, 0));
    Bytes jpeg = Jpeg(tooWide, 1, Bytes(size_t(tooWide) * 3, 0));
    DecodedImage image;
    for (const Bytes* file : {&dds, &bmp, &tga, &ppm, &png, &jpeg}) {
        EXPECT_FALSE(DecodeImage(file->data(), file->size(), image)) << "file " << (file - &dds);
        EXPECT_TRUE(image.argb.empty());
    }
    ASSERT_TRUE(DecodeImage(ddsAtLimit.data(), ddsAtLimit.size(), image));
    EXPECT_EQ(image.width, kMaxImageSide);
}

TEST(ImageDecode, RefusesUnknownAndMalformedFiles) {
    Bytes text;
    PutText(text, "plain text, not a picture");
    Bytes zeroSized = DdsHeader(0, 4, kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // One complete 16-byte block for 4x4 pixels, so the file isn't short of data and only its code
    // is unknown.
    Bytes unknownFourCC = Concat(DdsHeader(4, 4, kFourCC, FourCC("ATI2"), 0, 0, 0, 0, 0), Bytes(16, 0));
    // Four bytes are more than one 12-bit pixel needs, which leaves the bit depth as the reason to
    // refuse.
    Bytes oddBits = Concat(DdsHeader(1, 1, kRgb, 0, 12, 0xF00, 0xF0, 0xF, 0), Bytes(4, 0));
    // A run of three pixels in a picture that has only two.
    Bytes runPastEnd = Tga(10, 2, 1, 24, 0, {}, 0, {0x82, 1, 2, 3});
    // Compression 1 is run-length coding; the data is a well-formed run of one pixel followed by
    // the end mark.
    Bytes bmpRle = Bmp(1, 1, 8, 1, {0, 0, 0, 0}, {1, 0, 0, 1});
    DecodedImage image;
    for (const Bytes* file : {&text, &zeroSized, &unknownFourCC, &oddBits, &runPastEnd, &bmpRle})
        EXPECT_FALSE(DecodeImage(file->data(), file->size(), image));
    EXPECT_FALSE(DecodeImage(nullptr, 0, image));
}

}  // namespace
