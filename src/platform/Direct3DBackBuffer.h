// Reading the picture: the back buffer of the live Direct3D device, as the test driver's
// screenshots and the layer's pixel tests see it.
#pragma once

#include <cstdint>
#include <vector>

struct BackBufferPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, top row first
};

// False when no device is alive.
bool ReadBackBuffer(BackBufferPicture& picture);

// Offers the back buffer to the test driver's screenshots; done when a device is created.
void OfferBackBufferToTestDriver();
