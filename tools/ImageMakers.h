// The pictures of the game textures, one maker each. A maker returns false after printing what
// failed (only the ones that render words can fail: the font may be missing).
#pragma once

#include "Image.h"

// The picture of game texture `slot` (0..16), by the slot's role (device/GameTextures.h).
bool MakeGameTexture(int slot, Image& out);

// Course surfaces and scenery.
bool MakeTreeTexture(Image& out);      // billboard tree, alpha cut-out
bool MakeRoadTexture(Image& out);      // asphalt; also the course-3 hillside
bool MakeGrassTexture(Image& out);     // verge
bool MakeWallTexture(Image& out);      // course-1 wall, one panel per segment
bool MakeKerbTexture(Image& out);      // red and white kerb of courses 1 and 2
bool MakeRailTexture(Image& out);      // course-3 guard rail, alpha between rail and ground
bool MakeGatePostTexture(Image& out);  // chequered start-gate post
bool MakeBannerTexture(Image& out);    // chequered start banner
bool MakeParticleTexture(Image& out);  // soft dust puff, alpha falling off to the rim
bool MakeBankTexture(Image& out);      // layered sandstone of the course-2 banks

// In-race display.
bool MakeTachometerDial(Image& out);
bool MakeSpeedometerDial(Image& out);
bool MakeNeedle(Image& out);
bool MakeHudSheet(Image& out);

// Word sheets.
bool MakeGlyphAtlas(Image& out);
bool MakeTransmissionSelector(Image& out);
bool MakeTitle(Image& out);

// Makes every alpha value fully opaque or fully clear (at one half), for pictures drawn with
// depth writes where a half-transparent rim would hide what lies behind it.
void HardenAlpha(Image& image);
