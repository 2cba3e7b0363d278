// Texture file decoding: the type is recognised from the first bytes of the file and the
// file handed to that format's decoder.
#include "platform/ImageDecode.h"

#include <cstring>

#include "platform/ImageFormats.h"

namespace image_decode {

namespace {

bool SideAllowed(int64_t side) { return side > 0 && side <= kMaxImageSide; }

// Picks the decoder from the first bytes; TGA has no signature and comes last.
bool DecodeByType(const ByteReader& in, DecodedImage& out) {
    if (in.data == nullptr || !in.Has(0, 4)) return false;
    const uint8_t* d = in.data;
    if (std::memcmp(d, "DDS ", 4) == 0) return DecodeDds(in, out);
    if (in.Has(0, 8) && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(in, out);
    if (d[0] == 0xFF && d[1] == 0xD8) return DecodeJpeg(in, out);
    if (d[0] == 'B' && d[1] == 'M') return DecodeBmp(in, out);
    if (d[0] == 'P' && (d[1] == '6' || d[1] == '3')) return DecodePpm(in, out);
    uint32_t dibHeader = in.U32(0);
    if (dibHeader == 40 || dibHeader == 108 || dibHeader == 124) return DecodeDib(in, out);
    return DecodeTga(in, out);
}

}  // namespace

bool StartImage(DecodedImage& out, int64_t width, int64_t height) {
    if (!SideAllowed(width) || !SideAllowed(height)) return false;
    out.width = uint32_t(width);
    out.height = uint32_t(height);
    out.argb.assign(size_t(width) * size_t(height), 0);
    return true;
}

}  // namespace image_decode

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    bool decoded = image_decode::DecodeByType(image_decode::ByteReader{data, size}, out);
    if (!decoded) out = DecodedImage{};
    return decoded;
}
