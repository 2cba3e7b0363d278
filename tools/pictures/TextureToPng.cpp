// vmq_texture_to_png IN OUT.png: writes a texture file as the game decodes it (DDS, BMP, TGA,
// PNG, JPEG or PPM) as a PNG picture with its alpha, so that the generated art can be looked at.
#include <cstdio>
#include <vector>

#include "Image.h"
#include "platform/ImageDecode.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vmq_texture_to_png IN OUT.png\n");
        return 2;
    }
    FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::fprintf(stderr, "vmq_texture_to_png: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    DecodedImage decoded;
    if (!DecodeImage(bytes.data(), bytes.size(), decoded)) {
        std::fprintf(stderr, "vmq_texture_to_png: %s is not a texture the game can load\n", argv[1]);
        return 1;
    }
    Image picture;
    picture.width = int(decoded.width);
    picture.height = int(decoded.height);
    picture.argb = decoded.argb;
    return WritePng(argv[2], picture) ? 0 : 1;
}
