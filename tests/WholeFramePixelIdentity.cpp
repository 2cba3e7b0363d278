// Whole frames look the same, pixel for pixel, whether the Direct3D device takes its shortcuts
// (draws joined, vertex inputs and states kept, a program for each set of choices) or draws
// every call plainly as it comes: for each state group of the frame benchmark, on each course,
// at LEVEL 20 with dust in the air. What a frame changes (cameras, cars, particles) is put back
// before the second drawing, so both draw the same frame.
#include "../bench/FrameCases.h"
#include "FrameInputs.h"
#include "RenderFixtures.h"

namespace {

class WholeFramePixelIdentity : public RenderTest {
protected:
    void TearDown() override {
        UseDeviceShortcuts(true);
        RenderTest::TearDown();
    }

    BackBufferPicture Draw(bool shortcuts) {
        UseDeviceShortcuts(shortcuts);
        RenderFrame();
        return Frame();
    }
};

}  // namespace

TEST_F(WholeFramePixelIdentity, EveryStateGroupLooksTheSameWithoutTheDevicesShortcuts) {
    for (int32_t course = 1; course <= 3; ++course) {
        for (const frame_cases::StateGroup& group : frame_cases::stateGroups) {
            ASSERT_TRUE(frame_cases::EnterCase(group, course, 20)) << course;
            frame_cases::FillPoolWithDust();
            // A frame first, so that the cameras have settled as they do in play.
            RenderFrame();
            frame_cases::FillPoolWithDust();
            const FrameInputs inputs = FrameInputs::Now();
            const BackBufferPicture quick = Draw(true);
            inputs.PutBack();
            const BackBufferPicture plain = Draw(false);
            ASSERT_EQ(quick.rgb.size(), plain.rgb.size());
            size_t differing = 0;
            for (size_t i = 0; i < quick.rgb.size(); ++i) differing += quick.rgb[i] != plain.rgb[i];
            EXPECT_EQ(differing, 0u) << group.name << " on course " << course;
            // Not a black picture: the frame drew something to compare.
            EXPECT_GT(Count(quick, 0, 0, 640, 480, [](const Rgb& c) { return !Black(c); }), 640 * 480 / 2)
                << group.name << " on course " << course;
        }
    }
}
