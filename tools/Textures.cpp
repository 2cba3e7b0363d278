// The game textures "Texture0.dds" to "Texture16.dds" (one maker per slot, by the slot's role)
// and the course maps "map1.dds" to "map3.dds".
#include <iterator>

#include "Content.h"
#include "DdsWriter.h"
#include "ImageMakers.h"
#include "MapWriter.h"
#include "device/GameTextures.h"

namespace {

// The slot number serves only the compile-time order check; at run time a maker is found by its
// index.
struct SlotMaker {
    GameTextureSlot slot;
    bool (*make)(Image&);
};

// Rows must follow the slot values from 0 upwards: a row out of place stops the build.
constexpr SlotMaker kTextureMakers[] = {
    {kTreeTexture, MakeTreeTexture},
    {kRoadTexture, MakeRoadTexture},
    {kVergeTexture, MakeGrassTexture},
    {kWallTexture, MakeWallTexture},
    {kKerbTexture, MakeKerbTexture},
    {kCourse3KerbTexture, MakeRailTexture},
    {kGatePostTexture, MakeGatePostTexture},
    {kBannerTexture, MakeBannerTexture},
    {kTachometerTexture, MakeTachometerDial},
    {kSpeedometerTexture, MakeSpeedometerDial},
    {kNeedleTexture, MakeNeedle},
    {kHudSheetTexture, MakeHudSheet},
    {kGlyphAtlasTexture, MakeGlyphAtlas},
    {kParticleTexture, MakeParticleTexture},
    {kSelectorTexture, MakeTransmissionSelector},
    {kTitleTexture, MakeTitle},
    {kBankTexture, MakeBankTexture},
};

// Every slot has its maker, at its own index.
constexpr bool InSlotOrder() {
    // The loop sees only the rows present, so a missing last row passes it and is caught by the
    // count below.
    for (uint32_t i = 0; i < std::size(kTextureMakers); ++i)
        if (kTextureMakers[i].slot != i) return false;
    return std::size(kTextureMakers) == kGameTextureCount;
}
static_assert(InSlotOrder());

}  // namespace

// The range test comes first and guards the index; a slot outside it returns false and leaves
// `out` untouched.
bool MakeGameTexture(int slot, Image& out) {
    return slot >= 0 && slot < kGameTextureCount && kTextureMakers[slot].make(out);
}

bool WriteTextures(const std::string& dataDir) {
    // Each slot starts from a fresh image. The first failure ends the run, leaving the files
    // already written in place.
    for (int slot = 0; slot < kGameTextureCount; ++slot) {
        Image image;
        if (!MakeGameTexture(slot, image)) return false;
        if (!WriteDds(dataDir + "/Texture" + std::to_string(slot) + ".dds", image)) return false;
    }
    // Courses count from 1, unlike texture slots.
    for (int course = 1; course <= 3; ++course)
        if (!WriteCourseMap(dataDir, course)) return false;
    return true;
}
