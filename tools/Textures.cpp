// The game textures "Texture0.dds" to "Texture16.dds" (one maker per slot, in slot order) and
// the course maps "map1.dds" to "map3.dds".
#include "Content.h"
#include "DdsWriter.h"
#include "ImageMakers.h"
#include "MapWriter.h"

namespace {

using Maker = bool (*)(Image&);

const Maker kTextureMakers[17] = {
    MakeTreeTexture,     MakeRoadTexture,     MakeGrassTexture,  MakeWallTexture,     MakeKerbTexture,
    MakeRailTexture,     MakeGatePostTexture, MakeBannerTexture, MakeTachometerDial,  MakeSpeedometerDial,
    MakeNeedle,          MakeHudSheet,        MakeGlyphAtlas,    MakeParticleTexture, MakeTransmissionSelector,
    MakeTitle,           MakeBankTexture,
};

}  // namespace

bool MakeGameTexture(int slot, Image& out) { return slot >= 0 && slot < 17 && kTextureMakers[slot](out); }

bool WriteTextures(const std::string& dataDir) {
    for (int slot = 0; slot < 17; ++slot) {
        Image image;
        if (!MakeGameTexture(slot, image)) return false;
        if (!WriteDds(dataDir + "/Texture" + std::to_string(slot) + ".dds", image)) return false;
    }
    for (int course = 1; course <= 3; ++course)
        if (!WriteCourseMap(dataDir, course)) return false;
    return true;
}
