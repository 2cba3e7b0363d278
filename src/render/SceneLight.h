// Light 0, the scene's only light: directional, shining down and toward -z, with the frame's
// two working colours. Every change of a colour hands the whole record to the device.
#pragma once

#include "platform/d3d9.h"

// The working colours, one value in all four channels.
extern D3DCOLORVALUE lightDiffuse;
extern D3DCOLORVALUE lightAmbient;

// Rebuilds the record for a new frame with diffuse 0.6 and ambient 0.7, and switches the
// light on.
void StartSceneLight();
// Sets both working colours and hands the light to the device.
void SetSceneLight(float diffuse, float ambient);
