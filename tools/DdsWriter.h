// DDS texture files: one uncompressed A8R8G8B8 surface, no mip levels (the loader builds them).
#pragma once

#include <string>

#include "Image.h"

// False after printing which file could not be written.
bool WriteDds(const std::string& path, const Image& image);
