/*
 * Packs 921600 RGB bytes (640 x 480 x 3) into opaque ARGB pixels for WritePng; any other size
 * returns false with nothing written.
 */
#include "FramePicture.h"

#include "Image.h"

bool WriteFramePicture(const std::string& path, const std::vector<uint8_t>& rgb) {
    Image picture(640, 480);
    if (rgb.size() != picture.argb.size() * 3) return false;
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        const uint8_t* p = &rgb[i * 3];
        picture.argb[i] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return WritePng(path, picture);
}
