// The real game under the offscreen video driver, played by a test script through a
// versus race and its pause menu back to the main menu, which closes it.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace {

TEST(VersusEndToEnd, MainMenuToARaceToThePauseMenuAndBackCloses) {
    TempFolder folder;
    const char* script =
        "key 2 down 45     # Accel: versus\n"
        "key 4 up 45\n"
        "key 6 down 45     # the car\n"
        "key 8 up 45\n"
        "key 10 down 45    # the course: the race starts\n"
        "key 300 down 1    # Menu: pause\n"
        "key 302 up 1\n"
        "key 302 up 45\n"
        "key 304 down 208  # Down twice: quit\n"
        "key 306 up 208\n"
        "key 308 down 208\n"
        "key 310 up 208\n"
        "key 312 down 45   # quit to the car select\n"
        "key 314 up 45\n"
        "key 316 down 44   # Brake: the main menu\n"
        "key 318 up 44\n"
        "key 320 down 1    # Menu closes the game\n"
        "quit 400\n";
    GameProcess game(folder, "game", script);
    EXPECT_EQ(game.Wait(), 0);
    const std::string errors = game.Errors();
    EXPECT_NE(errors.find("test driver: 320 frame steps, 0 timers running, 0 windows open"), std::string::npos)
        << errors;
}

}  // namespace
