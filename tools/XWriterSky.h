// The sky model "sora.x" and its picture "sora.jpg".
#pragma once

#include <string>

#include "XWriter.h"

// The game draws the sky at three times its size about the eye; the far plane lies 500 render
// units away, so the sphere's radius keeps 3 x radius plus the in-car eye's 2 units inside it.
constexpr float kSkyRadius = 160.0f;

XMesh BuildSkyDome();   // a whole sphere, seen from inside, the picture wrapped once round
Image MakeSkyPicture(); // 2048 x 1024, zenith on the top row, horizon across the middle

bool WriteSky(const std::string& dataDir);
