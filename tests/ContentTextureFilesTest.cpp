// The data folder holds the 17 game textures as uncompressed A8R8G8B8 DDS files, each exactly
// the picture its maker draws.
#include <gtest/gtest.h>

#include <string>

#include "ContentImageHelpers.h"
#include "ImageMakers.h"

TEST(TextureFiles, EverySlotIsWrittenAsItsPicture) {
    for (int slot = 0; slot < 17; ++slot) {
        SCOPED_TRACE(slot);
        Image fromFile, made;
        ASSERT_TRUE(ReadArgbDds(std::string(VMQ_RUN_DIR) + "/data/Texture" + std::to_string(slot) + ".dds", fromFile));
        ASSERT_TRUE(MakeGameTexture(slot, made));
        EXPECT_EQ(fromFile.width, made.width);
        EXPECT_EQ(fromFile.height, made.height);
        EXPECT_TRUE(fromFile.argb == made.argb);
    }
}

TEST(TextureFiles, ThereAreSeventeenSlots) {
    Image image;
    EXPECT_FALSE(MakeGameTexture(17, image));
    EXPECT_FALSE(MakeGameTexture(-1, image));
}
