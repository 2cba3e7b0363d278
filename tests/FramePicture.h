// Writes a 640 x 480 RGB frame (3 bytes a pixel, top row first) as a PNG picture to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WriteFramePicture(const std::string& path, const std::vector<uint8_t>& rgb);
