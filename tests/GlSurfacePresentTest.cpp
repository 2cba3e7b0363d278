// Presenting: the 640 x 480 picture fills the window as far as its aspect allows, centred,
// and the back buffer still holds the presented picture for screenshots.
#include "DeviceFixture.h"
#include "platform/GlSurface.h"

TEST(GlSurfacePresent, PictureFitsTheWindowWithItsAspectKept) {
    struct Case {
        int windowWidth, windowHeight;
        ShownArea expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},        // windowed: one to one
        {1920, 1080, {240, 0, 1440, 1080}},  // wide desktop: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // tall desktop: bars above and below
        {800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        ShownArea shown = FitWithAspect(c.windowWidth, c.windowHeight, 640, 480);
        EXPECT_EQ(shown.left, c.expected.left) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(shown.bottom, c.expected.bottom) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(shown.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(shown.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

class Presenting : public DeviceTest {};

TEST_F(Presenting, BackBufferKeepsThePresentedPicture) {
    ClearTo(0xFF336699);
    ASSERT_GE(device->Present(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_PIXEL(At(0, 0), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_PIXEL(At(639, 479), (Rgb{0x33, 0x66, 0x99}));

    FailD3dCall(D3dCall::Present);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
}
