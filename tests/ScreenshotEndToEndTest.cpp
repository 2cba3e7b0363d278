// The test driver's screenshot of the real game: the presented 640 x 480 back buffer is
// written as a PNG file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "RunGame.h"
#include "platform/ImageDecode.h"

TEST(ScreenshotEndToEnd, ShotWritesThePresentedBackBuffer) {
    TempFolder folder;
    std::string picture = folder.path + "/frame.png";
    GameProcess game(folder, "game", "shot 3 " + picture + "\nquit 4\n");
    ASSERT_EQ(game.Wait(), 0) << game.Errors();
    EXPECT_EQ(game.Errors().find("shot 3"), std::string::npos) << game.Errors();

    std::ifstream file(picture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
}
