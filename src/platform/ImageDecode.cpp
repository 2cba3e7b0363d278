// Texture file decoding (being written).
#include "platform/ImageDecode.h"

bool DecodeImage(const uint8_t*, size_t, DecodedImage&) { return false; }
