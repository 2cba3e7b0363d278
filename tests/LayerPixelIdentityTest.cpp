// The device's pictures stay the same, pixel for pixel, whatever the layer does to draw them
// faster: the scenes of the device benchmark are drawn and compared exactly with pictures
// taken of them before any such change (tests/data/layer-*.png), and with the pictures the
// device draws without its shortcuts. Each scene is drawn twice, after the other one, so
// that state the layer carries from draw to draw and frame to frame is covered. With
// VMQ_LAYER_PICTURES naming a folder, the pictures drawn are written there.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "../bench/LayerScenes.h"
#include "DeviceFixture.h"
#include "FramePicture.h"
#include "platform/ImageDecode.h"
#include "platform/TestHooks.h"

namespace {

struct Scene {
    const char* name;
    void (layer_scenes::LayerScenes::*draw)();
};

const Scene kScenes[] = {
    {"course-sized", &layer_scenes::LayerScenes::DrawCourseSized},
    {"state-changes", &layer_scenes::LayerScenes::DrawStateChanges},
};

bool ReadReference(const std::string& name, DecodedImage& picture) {
    std::ifstream file(std::string(VMQ_SOURCE_DIR) + "/tests/data/layer-" + name + ".png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !bytes.empty() && DecodeImage(bytes.data(), bytes.size(), picture);
}

class LayerPixelIdentity : public DeviceTest {
protected:
    void TearDown() override {
        UseDeviceShortcuts(true);
        DeviceTest::TearDown();
    }

    std::vector<uint8_t> Drawn() {
        BackBufferPicture drawn;
        EXPECT_TRUE(ReadBackBuffer(drawn));
        return drawn.rgb;
    }

    void DrawFrame(const Scene& scene, layer_scenes::LayerScenes& scenes) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF102030, 1.0f, 0);
        ASSERT_GE(device->BeginScene(), 0);
        (scenes.*scene.draw)();
        device->EndScene();
        ASSERT_GE(device->Present(nullptr, nullptr, nullptr, nullptr), 0);
    }

    void ExpectReference(const Scene& scene, int round) {
        BackBufferPicture drawn;
        ASSERT_TRUE(ReadBackBuffer(drawn));
        if (const char* folder = std::getenv("VMQ_LAYER_PICTURES"))
            WriteFramePicture(std::string(folder) + "/layer-" + scene.name + ".png", drawn.rgb);
        DecodedImage reference;
        ASSERT_TRUE(ReadReference(scene.name, reference)) << scene.name;
        ASSERT_EQ(reference.width, drawn.width);
        ASSERT_EQ(reference.height, drawn.height);
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < reference.argb.size(); ++i) {
            uint32_t argb = reference.argb[i];
            const uint8_t* p = &drawn.rgb[i * 3];
            bool same = p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF);
            if (!same && differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0u) << scene.name << " round " << round << ": first at (" << first % drawn.width
                                 << ", " << first / drawn.width << ")";
    }
};

}  // namespace

TEST_F(LayerPixelIdentity, ScenesMatchTheirPicturesFrameAfterFrame) {
    layer_scenes::LayerScenes scenes(device);
    for (int round = 1; round <= 2; ++round) {
        for (const Scene& scene : kScenes) {
            DrawFrame(scene, scenes);
            ExpectReference(scene, round);
        }
    }
}

TEST_F(LayerPixelIdentity, ScenesLookTheSameWithoutTheShortcuts) {
    layer_scenes::LayerScenes scenes(device);
    const Scene strips = {"strips", &layer_scenes::LayerScenes::DrawStrips};
    for (const Scene& scene : {kScenes[0], kScenes[1], strips}) {
        UseDeviceShortcuts(true);
        DrawFrame(scene, scenes);
        const std::vector<uint8_t> quick = Drawn();
        UseDeviceShortcuts(false);
        DrawFrame(scene, scenes);
        EXPECT_TRUE(Drawn() == quick) << scene.name;
    }
}
