/*
 * Reads the live device's picture and gives the test driver a reader for it that accepts just one
 * size, 640 by 480.
 */
#include "platform/Direct3DBackBuffer.h"

#include "platform/Direct3DDevice.h"
#include "platform/TestHooks.h"

bool ReadBackBuffer(BackBufferPicture& picture) {
    Direct3DDevice* device = CurrentDevice();
    if (device == nullptr) return false;
    picture.rgb = device->ReadBackBuffer(picture.width, picture.height);
    return true;
}

void OfferBackBufferToTestDriver() {
    SetBackBufferReader([](std::vector<uint8_t>& rgb) {
        BackBufferPicture picture;
        // A refused picture leaves the caller's rgb untouched.
        if (!ReadBackBuffer(picture) || picture.width != 640 || picture.height != 480) return false;
        rgb = std::move(picture.rgb);
        return true;
    });
}
