#include "platform/Direct3DBackBuffer.h"

#include "platform/Direct3DDevice.h"

bool ReadBackBuffer(BackBufferPicture& picture) {
    Direct3DDevice* device = CurrentDevice();
    if (device == nullptr) return false;
    picture.rgb = device->ReadBackBuffer(picture.width, picture.height);
    return true;
}
